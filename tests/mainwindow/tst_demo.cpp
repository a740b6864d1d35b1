#include <algorithm>

#include <QDateEdit>
#include <QDir>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

// The demo as a user sees it: the window against the demo's routes on its newest day. Every stock page shows a
// trading day's worth of rows, each with its code and name.
class TestDemo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void stockPagesLookLikeATradingDay_data();
    void stockPagesLookLikeATradingDay();

private:
    FakeService service;
    QTemporaryDir folder;
    QString previous;
    std::unique_ptr<Widget> window;
};

namespace {
bool isCode(const QString &text)
{
    return text.size() == 6 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

QString cell(const QTableWidget *table, int r, int c)
{
    const QTableWidgetItem *item = table->item(r, c);
    return item ? item->text() : QString();
}

// The stock rows of a table; a row with a code but no name, or with cells but neither code nor label, is bad.
int stockRows(const QTableWidget *table, QStringList *bad)
{
    int count = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString first = cell(table, r, 0);
        bool other = false;
        for (int c = 1; c < table->columnCount() && !other; ++c)
            other = !cell(table, r, c).isEmpty();
        if (isCode(first)) {
            ++count;
            if (cell(table, r, 1).trimmed().isEmpty())
                *bad << QStringLiteral("%1 row %2: code %3 without a name").arg(table->objectName()).arg(r).arg(first);
        } else if (first.isEmpty() && other) {
            *bad << QStringLiteral("%1 row %2: cells without code").arg(table->objectName()).arg(r);
        }
    }
    return count;
}
}

void TestDemo::initTestCase()
{
    QVERIFY(folder.isValid());
    previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(service.loadRoutes(FakeService::fixtureDir() + QStringLiteral("/demo-routes.json")));
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    // The evening of the demo's newest day: every review page fetches.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 0)));
    window.reset(new Widget);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestDemo::cleanupTestCase()
{
    window.reset();
    Clock::reset();
    QDir::setCurrent(previous);
}

void TestDemo::stockPagesLookLikeATradingDay_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("date");
    const QString newest = QStringLiteral("2024-05-17");
    QTest::newRow("1 ladder") << "radioButton_lbtt" << QStringList{"lbtt1Table", "lbtt2Table"} << newest;
    // On the newest day page 47 asks what page 24 asks, of another host, for another shape: the demo serves both
    // from one place, so the ladder is looked at on the day before.
    QTest::newRow("47 board ladder, day before")
        << "radioButton_ltjj"
        << QStringList{"ltjj1Table", "ltjj2Table", "ltjj3Table", "ltjj4Table", "ltjjmoreTable", "ltjj1_Table",
                       "ltjj2_Table", "ltjj3_Table", "ltjj4_Table", "ltjjmore_Table"}
        << QStringLiteral("2024-05-16");
    QTest::newRow("2 yesterday's limit-ups") << "radioButton_zrzt" << QStringList{"zrztTable"} << newest;
    QTest::newRow("8 limit-up pool") << "radioButton_ztb" << QStringList{"ztbTable"} << newest;
    QTest::newRow("9 broken boards") << "radioButton_zb" << QStringList{"zhabanTable"} << newest;
    QTest::newRow("10 limit-down pool") << "radioButton_dtb" << QStringList{"dtbTable"} << newest;
    QTest::newRow("24 vrn limit-ups") << "radioButton_vrnzt" << QStringList{"vrnztTable"} << newest;
    QTest::newRow("29 Xuangubao limit-ups") << "radioButton_xgbzt" << QStringList{"xgbztTable"} << newest;
    QTest::newRow("4 trend stocks") << "radioButton_fk" << QStringList{"zqfktTable"} << newest;
}

void TestDemo::stockPagesLookLikeATradingDay()
{
    QFETCH(QString, radio);
    QFETCH(QStringList, tables);
    QFETCH(QString, date);
    {
        // The day is set without running the page shown: the click below runs the page.
        const QSignalBlocker blocker(window->ui->dateEdit);
        window->ui->dateEdit->setDate(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")));
    }
    auto *button = window->findChild<QRadioButton *>(radio);
    QVERIFY(button);
    button->click();
    QList<QTableWidget *> shown;
    for (const QString &name : tables) {
        auto *table = window->findChild<QTableWidget *>(name);
        QVERIFY2(table, qPrintable(name));
        shown << table;
    }
    QStringList bad;
    auto total = [&] {
        bad.clear();
        int n = 0;
        for (const QTableWidget *table : qAsConst(shown))
            n += stockRows(table, &bad);
        return n;
    };
    for (int waited = 0; waited < 20000 && total() < 30; waited += 100)
        QTest::qWait(100);
    QTest::qWait(300);
    QVERIFY2(total() >= 30, qPrintable(QString::number(total())));
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
