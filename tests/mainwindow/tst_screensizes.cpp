#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QHeaderView>
#include <QStackedLayout>
#include <QtTest>

#include "app/programsetup.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "support/windowfixture.h"

// The window on common screens, in the program's own interface font: every control of the header, the page buttons
// and the bottom bar shows its whole caption and lies inside the window, and the window fits the screen.
class TestScreenSizes : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void barsStayWholeOnTheScreen_data();
    void barsStayWholeOnTheScreen();
    void newHighTablesKeepTheirRowsOnTheSmallScreen();
    void aDraggedHandleKeepsItsPlace();

private:
    // The visible controls of the bars: every control of the window that no page holds.
    QList<QWidget *> barControls() const;
};

void TestScreenSizes::initTestCase()
{
    // The captions are cut in the CJK font the program uses, set up as main() does it, not in the test default.
    programsetup::afterApplication();
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(15, 30))));
    newWindow();
    showWindow();
}

void TestScreenSizes::cleanupTestCase()
{
    leaveFixture();
}

QList<QWidget *> TestScreenSizes::barControls() const
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window.get() || !w->isVisibleTo(window.get()))
            continue;
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLabel *>(w) && !qobject_cast<QLineEdit *>(w)
            && !qobject_cast<QComboBox *>(w))
            continue;
        // The line edits inside the date edit and the combo boxes count with their owner.
        if (qobject_cast<QLineEdit *>(w)
            && (qobject_cast<QAbstractSpinBox *>(w->parent()) || qobject_cast<QComboBox *>(w->parent())))
            continue;
        bool inPage = false;
        for (int i = 0; i < PAGE_COUNT && !inPage; ++i)
            inPage = window->pageWidget(i)->isAncestorOf(w);
        if (!inPage)
            controls.append(w);
    }
    return controls;
}

void TestScreenSizes::barsStayWholeOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("figuresPoints");
    QTest::newRow("1366 x 768") << QSize(1366, 768) << 12;
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 15;
}

void TestScreenSizes::barsStayWholeOnTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, figuresPoints);
    Ui_Widget *ui = window->ui;
    const auto countLine = [&] {
        window->layout()->activate();
        QCoreApplication::processEvents();
        return ui->lineEdit_num->mapTo(window.get(), QPoint(0, 0)).y();
    };
    for (QLabel *figure : {ui->label_szNum, ui->label_lnNum, ui->label_fblNum, ui->label_yclnData})
        figure->clear();
    // A window manager's title bar and borders, as measured on such a screen.
    const QMargins frame(1, 25, 1, 1);
    window->fitToScreen(QRect(QPoint(0, 0), screen), frame);
    const int beforeFigures = countLine();
    testsupport::showBusyDayFigures(window.get());
    // The header keeps its lines when the day's figures arrive: no jump under auto refresh.
    QCOMPARE(countLine(), beforeFigures);
    // The whole window, its frame included, is on the screen: the bottom bar is not cut off.
    const QSize outer = window->size().grownBy(frame);
    QVERIFY2(outer.width() <= screen.width() && outer.height() <= screen.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(outer.width()).arg(outer.height())));

    QStringList cut;
    const QList<QWidget *> controls = barControls();
    for (const char *known : {"pushButton_wex_aboutme", "radioButton_jx", "radioButton_tzrl", "lineEdit_num",
                              "pushButton_rqsjd", "label_waring", "jxStartTimeEdit"})
        QVERIFY2(controls.contains(window->findChild<QWidget *>(QLatin1String(known))), known);
    for (QWidget *w : controls) {
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->objectName();
        const QRect inWindow(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        // The page buttons scroll up and down in their list: whole within its width.
        const auto *list = window->findChild<QScrollArea *>(QStringLiteral("pageList"));
        if (list && list->widget()->isAncestorOf(w)) {
            const QRect inList(w->mapTo(list->widget(), QPoint(0, 0)), w->size());
            if (!list->widget()->rect().contains(inList) || list->widget()->width() > list->viewport()->width())
                cut << name + QStringLiteral(" outside its list");
        } else if (!window->rect().contains(inWindow)) {
            cut << name + QStringLiteral(" outside the window");
        }
        int needed = 0;
        // A folder's path or a file name may be longer than any screen: their edits scroll.
        const bool anyLength = w == window->ui->lineEdit_path || w == window->ui->lineEdit_fileName;
        if (anyLength)
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            const QString text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
            // The sheets' border and padding and the edit's own margins besides the text.
            needed = text.isEmpty() ? 0 : edit->fontMetrics().horizontalAdvance(text) + 12;
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            needed = label->wordWrap() || label->text().isEmpty() ? 0 : label->sizeHint().width();
        } else if (auto *box = qobject_cast<QComboBox *>(w)) {
            needed = box->minimumSizeHint().width();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            needed = button->text().isEmpty() ? 0 : button->sizeHint().width();
        }
        if (w->width() < needed)
            cut << QStringLiteral("%1 %2 of %3").arg(name).arg(w->width()).arg(needed);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));

    // The wide screen keeps the form's large figures; a narrow one sets them smaller.
    QCOMPARE(ui->label_qingxu->font().pointSize(), figuresPoints);
}

void TestScreenSizes::newHighTablesKeepTheirRowsOnTheSmallScreen()
{
    window->fitToScreen(QRect(0, 0, 1366, 768), QMargins(1, 25, 1, 1));
    window->pageStack->setCurrentIndex(34);
    window->layout()->activate();
    QCoreApplication::processEvents();
    // Ten rows of each day, two of each day's stocks.
    for (QTableWidget *table : window->brxgTables + window->brxgxzTables1 + window->brxgxzTables2) {
        const int rows = table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
        const int least = window->brxgTables.contains(table) ? 10 : 2;
        QVERIFY2(rows >= least, qPrintable(QStringLiteral("%1: %2 rows").arg(table->objectName()).arg(rows)));
    }
    // The window stays on the screen: the page scrolls instead.
    QVERIFY(window->height() <= 768 - 26);
}

void TestScreenSizes::aDraggedHandleKeepsItsPlace()
{
    window->fitToScreen(QRect(0, 0, 1366, 768), QMargins(1, 25, 1, 1));
    window->pageStack->setCurrentIndex(28);
    auto *splitter = window->findChild<QSplitter *>(QStringLiteral("bkztldSplitter"));
    QVERIFY(splitter);
    QTRY_VERIFY(splitter->isVisible() && splitter->sizes().first() > 0);
    const QList<int> shared = splitter->sizes();
    // The trader drags the handle up by a fifth of the upper table.
    QSplitterHandle *handle = splitter->handle(1);
    const QPoint from = handle->rect().center();
    const QPoint to = from - QPoint(0, shared.first() / 5);
    auto send = [handle](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapTo(handle->window(), at), handle->mapToGlobal(at), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QTRY_VERIFY(splitter->sizes().first() < shared.first());
    const QList<int> dragged = splitter->sizes();
    // Another page and back: the shares are the trader's, not set again.
    window->pageStack->setCurrentIndex(30);
    QTRY_VERIFY(!splitter->isVisible());
    window->pageStack->setCurrentIndex(28);
    QTRY_VERIFY(splitter->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(splitter->sizes(), dragged);
}

QTEST_MAIN(TestScreenSizes)
#include "tst_screensizes.moc"
