/*
 * Checks the main window's own controls by calling its handlers, or emitting its workers' signals,
 * and reading the widgets afterwards. One window is built against a fake service in initTestCase
 * and kept until cleanupTestCase, so a test that changes the page, the box or a progress pointer
 * puts it back for the next. Key events are built by hand and passed straight to handleWindowKey,
 * whose result says whether the key was consumed. The progress tests lend the window a dialog of
 * their own in place of one a scan would open. The selection and scroll tests work on small tables
 * of their own.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "workers/sectors/ag.h"
#include "workers/screening/aggdrs.h"
#include "workers/screening/tdxslb.h"
#include "support/testsupport.h"

// Lets QList of this type be stored in a QVariant, which QTest::addColumn and QFETCH need for the
// ranges column.
Q_DECLARE_METATYPE(QTableWidgetSelectionRange)

class TestWindowControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void selectionText_data();
    void selectionText();
    void copyKeyPutsSelectionOnClipboard();
    void f5RefreshesAndIsConsumed();
    void otherKeysPassOn_data();
    void otherKeysPassOn();
    void stayOnTopFollowsTheBox();
    void progressAdvancesAndCloses_data();
    void progressAdvancesAndCloses();
    void scanEndClosesTheDialog_data();
    void scanEndClosesTheDialog();
    void coupledTablesScrollTogether();

private:
    FakeService service;
    // Has no parent, so cleanupTestCase deletes it. The service is a member and outlives it.
    Widget *window = nullptr;
};

// The order matters: the hosts are pointed at the service once it runs, and both come before the
// window is built, since building it already sends requests. The empty presenter keeps failure
// notices from opening over the tests.
void TestWindowControls::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    window = new Widget;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestWindowControls::cleanupTestCase()
{
    delete window;
}

void TestWindowControls::selectionText_data()
{
    // A range is top, left, bottom, right, all inclusive: {0, 0, 1, 2} is rows 0 to 1 and columns
    // 0 to 2. Fields are joined by commas and each row ends in a newline, the last one too.
    QTest::addColumn<QList<QTableWidgetSelectionRange>>("ranges");
    QTest::addColumn<QString>("text");
    QTest::newRow("two rows, three columns")
        << QList<QTableWidgetSelectionRange> {{0, 0, 1, 2}} << QStringLiteral("a0,b0,c0\na1,b1,c1\n");
    QTest::newRow("missing item gives an empty field")
        << QList<QTableWidgetSelectionRange> {{2, 0, 2, 2}} << QStringLiteral("a2,,c2\n");
    QTest::newRow("one cell") << QList<QTableWidgetSelectionRange> {{1, 1, 1, 1}} << QStringLiteral("b1\n");
    // Ranges are written one after the other with nothing extra between them: cell (0, 0) gives
    // "a0\n", then row 1, column 2 gives "c1\n".
    QTest::newRow("two ranges follow each other")
        << QList<QTableWidgetSelectionRange> {{0, 0, 0, 0}, {1, 2, 1, 2}} << QStringLiteral("a0\nc1\n");
    QTest::newRow("nothing selected") << QList<QTableWidgetSelectionRange> {} << QString();
}

void TestWindowControls::selectionText()
{
    QFETCH(QList<QTableWidgetSelectionRange>, ranges);
    QFETCH(QString, text);
    QTableWidget table(3, 3);
    // Each cell names its place, column letter first: row 1, column 2 holds "c1". Cell (2, 1) gets
    // no item at all, so item() returns null there and the text must still keep its empty field.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(r == 2 && c == 1))
                table.setItem(r, c, new QTableWidgetItem(QString(QChar('a' + c)) + QString::number(r)));
    for (const QTableWidgetSelectionRange &range : ranges)
        table.setRangeSelected(range, true);
    QCOMPARE(Widget::selectionText(&table), text);
}

void TestWindowControls::copyKeyPutsSelectionOnClipboard()
{
    auto *table = window->ui->tableWidget2;
    table->setRowCount(1);
    table->setColumnCount(2);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("600000")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("浦发银行")));
    table->setRangeSelected({0, 0, 0, 1}, true);
    table->setFocus();
    // Focus may arrive only after the event loop has run, so the test waits for it before sending
    // the key.
    QTRY_COMPARE(QApplication::focusWidget(), table);
    QApplication::clipboard()->clear();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    // Copying does not consume the key: the handler returns false although the clipboard is
    // filled.
    QVERIFY(!window->handleWindowKey(&copy));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("600000,浦发银行\n"));
}

void TestWindowControls::f5RefreshesAndIsConsumed()
{
    // Drops what was recorded earlier, such as the start-up requests, so that the count of 1 below
    // belongs to F5 alone.
    service.clearRequests();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QVERIFY(window->handleWindowKey(&f5));
    QCOMPARE(service.requestsTo(QStringLiteral("/w1/api/index.php")).size(), 1);
}

void TestWindowControls::otherKeysPassOn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("page");
    QTest::newRow("Return on page 0") << int(Qt::Key_Return) << 0;
    QTest::newRow("Return on smart pick") << int(Qt::Key_Return) << 46;
    QTest::newRow("Return on natural-language pick") << int(Qt::Key_Return) << 56;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << 0;
}

void TestWindowControls::otherKeysPassOn()
{
    QFETCH(int, key);
    QFETCH(int, page);
    // Captures from before the key is handled, because Qt only logs a warning when a method
    // invoked by name does not exist.
    testsupport::LogCapture log;
    window->pageStack->setCurrentIndex(page);
    service.clearRequests();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QVERIFY(!window->handleWindowKey(&event));
    QVERIFY(service.requestsTo(QStringLiteral("/w1/api/index.php")).isEmpty());
    QVERIFY2(!log.contains(QStringLiteral("No such method")), qPrintable(log.lines().join('\n')));
    window->pageStack->setCurrentIndex(0);
}

void TestWindowControls::stayOnTopFollowsTheBox()
{
    QCheckBox *box = window->ui->checkBox_ckzd;
    // The flag is read from the QWindow the window already has, so the change must reach that one
    // and not a newly made handle.
    QWindow *handle = window->windowHandle();
    QVERIFY(handle);
    box->setChecked(true);
    QVERIFY(handle->flags() & Qt::WindowStaysOnTopHint);
    box->setChecked(false);
    QVERIFY(!(handle->flags() & Qt::WindowStaysOnTopHint));
    // A disabled box still emits its signals when set from code, yet the window must not follow
    // it. It is unchecked again before it is enabled, so it ends as it began.
    box->setEnabled(false);
    box->setChecked(true);
    QVERIFY(!(handle->flags() & Qt::WindowStaysOnTopHint));
    box->setChecked(false);
    box->setEnabled(true);
}

void TestWindowControls::progressAdvancesAndCloses_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("num");
    QTest::addColumn<bool>("closed");
    for (int which = 0; which < 3; ++which) {
        const QByteArray name = QByteArray::number(which);
        QTest::newRow(name + ": 5999 advances") << which << 5999 << false;
        // A stock file of 6,000 stocks and more counts on: only the scan's end closes.
        QTest::newRow(name + ": 6000 advances") << which << 6000 << false;
        QTest::newRow(name + ": 6001 advances") << which << 6001 << false;
        QTest::newRow(name + ": 0 advances") << which << 0 << false;
    }
}

void TestWindowControls::progressAdvancesAndCloses()
{
    QFETCH(int, which);
    QFETCH(int, num);
    QFETCH(bool, closed);
    // The maximum of 7000 lies above the largest count tested, 6001. A QProgressDialog resets
    // itself on reaching its maximum, which would hide whether the handler had closed it.
    QProgressDialog dialog(QStringLiteral("数据进度"), QStringLiteral("取消"), 0, 7000);
    dialog.setMinimumDuration(0);
    dialog.setValue(1);
    // Indexed by which, in the same order as the handlers below. The window's pointer is cleared
    // at the end because the dialog lives on this test's stack.
    QProgressDialog **slot[] = {&window->agProgress, &window->tdxslbProgress, &window->aggdrsProgress};
    *slot[which] = &dialog;
    if (which == 0)
        window->getjdFinished(num);
    else if (which == 1)
        window->getjdslbFinished(num);
    else
        window->getjdaggdrsFinished(num);
    // For which 1 and num 6001, getjdslbFinished must leave the dialog open with its value at
    // 6001.
    QCOMPARE(dialog.wasCanceled(), closed);
    if (!closed)
        QCOMPARE(dialog.value(), num);
    *slot[which] = nullptr;
    // Without a dialog nothing happens.
    window->getjdFinished(num);
}

void TestWindowControls::scanEndClosesTheDialog_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("scanned");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QStringList>("told");
    for (int which = 0; which < 3; ++which) {
        const QByteArray name = QByteArray::number(which);
        QTest::newRow(name + ": whole") << which << 6000 << 6000 << QStringList();
        // Only a scan that fell short is told to the user: 69 of 5604 gives the message, while
        // 6000 of 6000 and 0 of 0 close the dialog silently.
        QTest::newRow(name + ": stopped") << which << 69 << 5604 << QStringList{u8"扫描未完成，已扫描 69/5604"};
        QTest::newRow(name + ": empty file") << which << 0 << 0 << QStringList();
    }
}

void TestWindowControls::scanEndClosesTheDialog()
{
    QFETCH(int, which);
    QFETCH(int, scanned);
    QFETCH(int, asked);
    QFETCH(QStringList, told);
    QProgressDialog dialog(QStringLiteral("数据进度"), QStringLiteral("取消"), 0, 7000);
    dialog.setMinimumDuration(0);
    dialog.setValue(1);
    QProgressDialog **slot[] = {&window->agProgress, &window->tdxslbProgress, &window->aggdrsProgress};
    *slot[which] = &dialog;
    // Closes messages left from earlier, so that they cannot mix with this row's.
    testsupport::closeTimedMessages();
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages shown;
    // The signal is emitted on the window's own worker, so the window's connection to it is tested
    // along with the handler. No scan runs.
    if (which == 0)
        emit window->agWorker->scanEnded(scanned, asked);
    else if (which == 1)
        emit window->tdxslbWorker->scanEnded(scanned, asked);
    else
        emit window->aggdrsWorker->scanEnded(scanned, asked);
    // The scan's end closes the dialog by cancelling it, unlike the counts above. The wait allows
    // for a close that comes through the event loop.
    QTRY_VERIFY(dialog.wasCanceled());
    QCOMPARE(shown.texts(), told);
    testsupport::closeTimedMessages();
    *slot[which] = nullptr;
}

void TestWindowControls::coupledTablesScrollTogether()
{
    QTableWidget left(5, 30);
    QTableWidget right(5, 10);
    left.resize(200, 200);
    right.resize(200, 200);
    // Shown so that the tables are laid out and their scroll bars have real ranges. With 30
    // columns against 10 at the same width, the left one scrolls further.
    left.show();
    right.show();
    window->coupleHorizontalScroll(&left, &right);
    // With a smaller range the right bar would clamp the 3 and the comparison below would fail for
    // the wrong reason.
    QVERIFY(right.horizontalScrollBar()->maximum() > 3);
    left.horizontalScrollBar()->setValue(3);
    QCOMPARE(right.horizontalScrollBar()->value(), 3);
    right.horizontalScrollBar()->setValue(1);
    QCOMPARE(left.horizontalScrollBar()->value(), 1);
    // Beyond the partner's range the partner clamps and the first bar follows back.
    left.horizontalScrollBar()->setValue(left.horizontalScrollBar()->maximum());
    // The two-way coupling comes to rest here because a scroll bar emits valueChanged only when
    // its value really changes.
    QCOMPARE(left.horizontalScrollBar()->value(), right.horizontalScrollBar()->maximum());
}

QTEST_MAIN(TestWindowControls)
#include "tst_windowcontrols.moc"
