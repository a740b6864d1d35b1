/*
 * Checks four limit-up pages of one window, fed by a fake service: the pools in ztbTable,
 * zhabanTable, thsztTable and xgbztTable. The page tests choose a day, wait for the rows and
 * compare the exact request targets; the others pass rows directly to the result handlers and
 * check order, times, colours and the count field. All share the window, so remembered sort
 * columns, header directions and the limitUpSource tag survive from one test to the next. Tests
 * that depend on such state therefore set it first, often to a value the page must replace or must
 * leave alone.
 */
#include <ctime>
#include <memory>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"

using testsupport::row;

namespace {
const QString THS_POOL = QStringLiteral("/dataapi/limit_up/limit_up_pool");
const QString XGB_POOL = QStringLiteral("/api/pool/detail");

// The seal times of the fixtures, 2024-03-15 in China time.
const QString T0930 = QStringLiteral("1710466200");
// One hour, 3600 seconds, after T0930.
const QString T1030 = QStringLiteral("1710469800");

// The exact target of one page of the ztb request, for a date already packed as yyyyMMdd.
// Parameters are compared as text, so their order counts too. It differs from thsPoolTarget in the
// filter, the order field and the last number.
QString ztbPoolTarget(int page, const QString &compactDate)
{
    return THS_POOL + QStringLiteral("?page=%1&limit=200&field=199112,10,9001,330323,330324,330325,9002,330329,"
                                     "133971,133970,1968584,3475914,9003,9004&filter=HS,GEM2STAR&order_field=133970"
                                     "&order_type=0&date=%2&_=1707267293877")
                          .arg(page)
                          .arg(compactDate);
}

// Same path as ztbPoolTarget, but with ST and NEW in the filter and ordered by field 199112.
// Keeping the two apart lets a test notice when one page sends the other's query.
QString thsPoolTarget(int page, const QString &compactDate)
{
    return THS_POOL + QStringLiteral("?page=%1&limit=200&field=199112,10,9001,330323,330324,330325,9002,330329,"
                                     "133971,133970,1968584,3475914,9003,9004&filter=HS,GEM2STAR,ST,NEW"
                                     "&order_field=199112&order_type=0&date=%2&_=1716690511551")
                          .arg(page)
                          .arg(compactDate);
}

}

// QObject comes first because moc requires it; the private fixture base lends window and service
// to the tests.
class TestPagesPools : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Has to stay ahead of the other tests, since Qt Test follows the declaration order: later
    // ones move the sort indicators, and a ztb result changes its header's alignment from centre
    // to left.
    void pagesAtStart_data();
    void pagesAtStart();
    void ztbPageFillsForNewestAndHistoryDay_data();
    void ztbPageFillsForNewestAndHistoryDay();
    void zhabanPageFillsForNewestAndHistoryDay_data();
    void zhabanPageFillsForNewestAndHistoryDay();
    void thsztPageFillsForNewestAndHistoryDay_data();
    void thsztPageFillsForNewestAndHistoryDay();
    void xgbztPageFillsForNewestAndHistoryDay_data();
    void xgbztPageFillsForNewestAndHistoryDay();
    void nonTradingDay_data();
    void nonTradingDay();

    void ztbResultCells();
    void freshRowsFollowTheRememberedColumn_data();
    void freshRowsFollowTheRememberedColumn();
    void zhabanChangeColours_data();
    void zhabanChangeColours();
    void thsztResultCells();
    void zeroTimesShowNoTime_data();
    void zeroTimesShowNoTime();
    void xgbztPlatesAndPlateClick();
    void headerClickAfterPlateClick();
    void emptyResults_data();
    void emptyResults();

private:
    void setTradingDays();
    // The page's own requests of a path: the header asks the same services for its figures.
    QStringList poolTargets(const QString &path) const;
};

void TestPagesPools::initTestCase()
{
    // Friday 2024-03-15 is the newest day for the tests below; the days before it are history, and
    // the 16th is a Saturday.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 3, 15), QTime(10, 30))));
    newWindow();
}

void TestPagesPools::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesPools::init()
{
    // The day lists are renewed before each test and each data row, because the pages decide from
    // them whether a day was traded and whether it is the newest.
    setTradingDays();
    service.clearRoutes();
    service.clearRequests();
    closeTimedMessages();
}

void TestPagesPools::cleanup()
{
    // Repeats the call in init so that messages of the last test are closed as well, before the
    // fixture is left.
    closeTimedMessages();
}

// Four consecutive trading days, newest first in historyDates and oldest first in recentDates. A
// date outside them, such as 2024-03-16, is a day without trading for the pages.
void TestPagesPools::setTradingDays()
{
    window->historyDates = QStringList{"2024-03-15", "2024-03-14", "2024-03-13", "2024-03-12"};
    window->recentDates = QStringList{"2024-03-12", "2024-03-13", "2024-03-14", "2024-03-15"};
}

// Leaves the page unchecked first, so every choice runs the page as a click does.
// The header's market figures ask the same services as the pages (its broken-board count without a content type,
// its day review on the VRN path); only the page's own requests count here.
QStringList TestPagesPools::poolTargets(const QString &path) const
{
    QStringList targets;
    for (const RecordedRequest &r : service.requestsTo(path)) {
        const QString target = QString::fromUtf8(r.target);
        // The page's own requests to this path carry a content type and the header's don't, which
        // is the only mark used to tell them apart here.
        if (path == XGB_POOL && !r.hasHeader("content-type"))
            continue;
        // Both reason requests, GetKLineZhangTing and KLineZhangTingReason, contain this word, so
        // one test keeps them and drops the day review. The comparison is case-sensitive.
        if (path == vrn::PATH && !target.contains(QLatin1String("ZhangTing")))
            continue;
        targets.append(target);
    }
    return targets;
}

void TestPagesPools::pagesAtStart_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("columns");
    // The sorted column is named by its header label rather than its number, so the check covers
    // label and position together.
    QTest::addColumn<QString>("indicatorLabel");
    // Qt::Alignment is held as an int, a type Qt Test can store and print without further
    // registration.
    QTest::addColumn<int>("alignment");
    QTest::newRow("limit-up pool") << "ztbTable" << 8 << 13 << u8"封单额" << int(Qt::AlignCenter);
    QTest::newRow("broken boards") << "zhabanTable" << 9 << 14 << u8"涨幅" << int(Qt::AlignLeft);
    QTest::newRow("tonghuashun pool") << "thsztTable" << 15 << 15 << u8"涨幅" << int(Qt::AlignLeft);
    QTest::newRow("xuangubao pool") << "xgbztTable" << 29 << 14 << u8"连板" << int(Qt::AlignLeft);
}

void TestPagesPools::pagesAtStart()
{
    QFETCH(QString, table);
    QFETCH(int, page);
    QFETCH(int, columns);
    QFETCH(QString, indicatorLabel);
    QFETCH(int, alignment);
    auto *shown = window->findChild<QTableWidget *>(table);
    // A null pointer ends the test here with the table's name in the message, before the lines
    // below use it.
    QVERIFY2(shown, qPrintable(table));
    QVERIFY(window->pageWidget(page)->isAncestorOf(shown));
    QCOMPARE(shown->columnCount(), columns);
    QHeaderView *header = shown->horizontalHeader();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Looks up the label of whichever column carries the indicator; for ztbTable that has to be
    // 封单额.
    QCOMPARE(shown->horizontalHeaderItem(header->sortIndicatorSection())->text(), indicatorLabel);
    QCOMPARE(int(header->defaultAlignment()), alignment);
    QVERIFY(header->sectionsMovable());
}

void TestPagesPools::ztbPageFillsForNewestAndHistoryDay_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("reasonTarget");
    QTest::addColumn<QString>("reason");
    // The two days use different calls for the reasons: the newest day's has no date, the history
    // day's names the day.
    QTest::newRow("newest day: today's reasons")
        << "2024-03-15" << "/w1/api/index.php?a=GetKLineZhangTing&c=StockLineData&PhoneOSNew=1&StockID=000001"
        << u8"银行走强";
    QTest::newRow("history day: the day's reasons")
        << "2024-03-14"
        << "/w1/api/index.php?a=KLineZhangTingReason&c=HisLimitResumption&PhoneOSNew=1&Date=2024-03-14&StockID=000001"
        << u8"银行走强";
}

void TestPagesPools::ztbPageFillsForNewestAndHistoryDay()
{
    QFETCH(QString, date);
    QFETCH(QString, reasonTarget);
    QFETCH(QString, reason);
    // The first route covers any page, the second page 1 only, so page 2 comes back empty.
    service.routeFile(THS_POOL, {}, "ztb/pool_empty.json");
    service.routeFile(THS_POOL, {{"page", "1"}}, "ztb/pool_page1.json");
    service.routeFile(vrn::PATH, {{"a", "GetKLineZhangTing"}, {"StockID", "000001"}}, "ztb/today_000001.json");
    service.routeFile(vrn::PATH, {{"a", "GetKLineZhangTing"}, {"StockID", "300750"}}, "ztb/today_300750.json");
    service.routeFile(vrn::PATH, {{"a", "KLineZhangTingReason"}, {"StockID", "000001"}}, "ztb/history_000001.json");
    // An empty object gives 300750 no reason on the history day; the stock must still appear as
    // one of the two rows.
    service.route(vrn::PATH, {{"a", "KLineZhangTingReason"}, {"StockID", "300750"}}, "{}");
    // Rows of the previous data row would satisfy the wait at once, before the new day has been
    // fetched. The tag is emptied for the same reason: the page has to set it.
    window->ztbRows.clear();
    window->limitUpSource.clear();

    choose(window->ui->radioButton_ztb, date);
    QTRY_COMPARE_WITH_TIMEOUT(window->ztbRows.size(), 2, 20000);
    // remove() changes the string it is called on, so it works on a copy: 2024-03-15 becomes
    // 20240315 and date stays usable below.
    const QString compact = QString(date).remove('-');
    // Two requests for one page of stocks: paging goes on until a page brings nothing, and then
    // stops.
    QCOMPARE(poolTargets(THS_POOL), (QStringList{ztbPoolTarget(1, compact), ztbPoolTarget(2, compact)}));
    // value(0) gives an empty string when no reason was asked for, so the comparison fails cleanly
    // where at(0) would assert.
    QCOMPARE(poolTargets(vrn::PATH).value(0), reasonTarget);
    // True for the newest day alone, the same choice that picks between the two reason calls.
    QCOMPARE(window->jxNew, date == QLatin1String("2024-03-15"));
    QCOMPARE(window->pageStack->currentIndex(), 8);
    // Largest seal amount first: 1.23亿 before 5.68万.
    QCOMPARE(column(window->ztbTable, 0), (QStringList{"000001", "300750"}));
    QCOMPARE(window->ztbTable->item(0, 2)->text(), reason);
    QCOMPARE(window->ztbTable->item(0, 8)->text(), QStringLiteral("09:30:00"));
    QCOMPARE(window->ztbLtgData.value("000001").toString().isEmpty(), false);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));
    QCOMPARE(window->limitUpSource, QStringLiteral("ztb"));
}

void TestPagesPools::zhabanPageFillsForNewestAndHistoryDay_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("target");
    // For the newest day the target has no date and asks for the live pool; a history day adds its
    // date with the dashes left in.
    QTest::newRow("newest day: live pool") << "2024-03-15" << "/api/pool/detail?pool_name=limit_up_broken";
    QTest::newRow("history day") << "2024-03-13" << "/api/pool/detail?pool_name=limit_up_broken&date=2024-03-13";
}

void TestPagesPools::zhabanPageFillsForNewestAndHistoryDay()
{
    QFETCH(QString, date);
    QFETCH(QString, target);
    service.routeFile(XGB_POOL, {{"pool_name", "limit_up_broken"}}, "zhaban/pool.json");
    // Emptied so that the wait below can't be met by the six rows of the data row before.
    window->zhabanRows.clear();
    // Set to another page's tag, so that the last check can show this page doesn't touch it.
    window->limitUpSource = QStringLiteral("ztb");

    choose(window->ui->radioButton_zb, date);
    QTRY_COMPARE_WITH_TIMEOUT(window->zhabanRows.size(), 6, 20000);
    QCOMPARE(poolTargets(XGB_POOL), QStringList{target});
    QCOMPARE(window->pageStack->currentIndex(), 9);
    // Largest change first; the change column coloured by sign.
    QCOMPARE(window->zhabanTable->item(0, 0)->text(), QStringLiteral("600001"));
    QCOMPARE(window->zhabanTable->item(0, 9)->text(), QStringLiteral("11:40:00"));
    QCOMPARE(window->zhabanTable->rowCount(), 6);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("6"));
    // The broken-board page is no limit-up list.
    QCOMPARE(window->limitUpSource, QStringLiteral("ztb"));
}

void TestPagesPools::thsztPageFillsForNewestAndHistoryDay_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("newest day") << "2024-03-15";
    QTest::newRow("history day") << "2024-03-12";
}

void TestPagesPools::thsztPageFillsForNewestAndHistoryDay()
{
    QFETCH(QString, date);
    // Pages 1 and 2 have stocks and any further page is empty, so the run is expected to ask for
    // exactly three.
    service.routeFile(THS_POOL, {}, "thsztjj/empty.json");
    service.routeFile(THS_POOL, {{"page", "1"}}, "thsztjj/page1.json");
    service.routeFile(THS_POOL, {{"page", "2"}}, "thsztjj/page2.json");
    window->thsztjjRows.clear();
    window->limitUpSource.clear();

    choose(window->ui->radioButton_thszt, date);
    QTRY_COMPARE_WITH_TIMEOUT(window->thsztjjRows.size(), 5, 20000);
    const QString compact = QString(date).remove('-');
    // The third request is the one that finds no more stocks. A run that stopped at the first
    // short page would send fewer.
    QCOMPARE(poolTargets(THS_POOL),
             (QStringList{thsPoolTarget(1, compact), thsPoolTarget(2, compact), thsPoolTarget(3, compact)}));
    QCOMPARE(window->pageStack->currentIndex(), 15);
    // Greatest change first: the Beijing stock at 30 %, then 乙科技 at 19.996.
    QCOMPARE(column(window->thsztTable, 0).mid(0, 2), (QStringList{"830004", "300001"}));
    QCOMPARE(window->thsztTable->rowCount(), 5);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("5"));
    QCOMPARE(window->limitUpSource, QStringLiteral("ths"));
}

void TestPagesPools::xgbztPageFillsForNewestAndHistoryDay_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("targets");
    // Each day takes two requests in a fixed order: the day itself, then the day before it, which
    // the plate table needs for its comparison.
    QTest::newRow("newest day: live pool, the day before for the plates")
        << "2024-03-15"
        << QStringList{"/api/pool/detail?pool_name=limit_up", "/api/pool/detail?pool_name=limit_up&date=2024-03-14"};
    QTest::newRow("history day")
        << "2024-03-14"
        << QStringList{"/api/pool/detail?pool_name=limit_up&date=2024-03-14",
                       "/api/pool/detail?pool_name=limit_up&date=2024-03-13"};
}

void TestPagesPools::xgbztPageFillsForNewestAndHistoryDay()
{
    QFETCH(QString, date);
    QFETCH(QStringList, targets);
    // The route without a date serves the live pool. For the history day both dated routes give
    // the same file, since that case is about the targets and not about the figures.
    service.routeFile(XGB_POOL, {{"pool_name", "limit_up"}}, "xgbzt/today.json");
    service.routeFile(XGB_POOL, {{"pool_name", "limit_up"}, {"date", "2024-03-14"}}, "xgbzt/yesterday.json");
    service.routeFile(XGB_POOL, {{"pool_name", "limit_up"}, {"date", "2024-03-13"}}, "xgbzt/yesterday.json");
    window->xgbztRows.clear();
    window->limitUpSource.clear();
    // Cleared so that the date found in the title later must have been written by this run.
    window->xgbztGroupBox->setTitle(QString());

    choose(window->ui->radioButton_xgbzt, date);
    // Waits for some rows instead of a number; the checks below then compare table and count field
    // with what was kept.
    QTRY_VERIFY_WITH_TIMEOUT(!window->xgbztRows.isEmpty(), 20000);
    QCOMPARE(poolTargets(XGB_POOL), targets);
    QCOMPARE(window->pageStack->currentIndex(), 29);
    QCOMPARE(window->xgbztGroupBox->title(), date);
    QCOMPARE(window->xgbztPlateGroupBox->title(), date);
    QCOMPARE(window->xgbztTable->rowCount(), window->xgbztRows.size());
    QVERIFY(window->xgbztPlateTable->rowCount() > 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(window->xgbztRows.size()));
    QCOMPARE(window->limitUpSource, QStringLiteral("xgb"));
}

void TestPagesPools::nonTradingDay_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("table");
    // Tells whether the page empties its table on such a day: the first two do, the other two
    // leave the old rows in place.
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QString>("message");
    QTest::newRow("limit-up pool") << "radioButton_ztb" << "ztbTable" << true << u8"时间不在开盘日期内!";
    QTest::newRow("broken boards") << "radioButton_zb" << "zhabanTable" << true << u8"周末和节假日为非开盘时间!";
    QTest::newRow("tonghuashun pool") << "radioButton_thszt" << "thsztTable" << false
                                      << u8"周末和节假日为非开盘时间!";
    QTest::newRow("xuangubao pool") << "radioButton_xgbzt" << "xgbztTable" << false
                                    << u8"周末和节假日为非开盘时间!";
}

void TestPagesPools::nonTradingDay()
{
    QFETCH(QString, radio);
    QFETCH(QString, table);
    QFETCH(bool, cleared);
    QFETCH(QString, message);
    auto *shown = window->findChild<QTableWidget *>(table);
    // Plants one stock as old content. The table takes ownership of the item, so it needs no
    // delete.
    shown->setRowCount(1);
    shown->setItem(0, 0, new QTableWidgetItem(QStringLiteral("600001")));

    choose(window->findChild<QRadioButton *>(radio), QStringLiteral("2024-03-16"));
    QVERIFY2(timedMessages().contains(message), qPrintable(timedMessages().join('|')));
    // item() returns null both when the cell was emptied and when the row is gone, so this works
    // for either way of clearing.
    QCOMPARE(shown->item(0, 0) == nullptr, cleared);
    QVERIFY(testsupport::startsAnswered(window.get()));
    // The page turns the day down before asking: neither pool path gets a request, although the
    // message appears.
    QVERIFY(poolTargets(THS_POOL).isEmpty());
    QVERIFY(poolTargets(XGB_POOL).isEmpty());
}

void TestPagesPools::ztbResultCells()
{
    // The handler sorts by the remembered column in the header's direction, so both are set to the
    // seal amount, descending.
    window->ztbSortColumn = 6;
    window->ztbTable->horizontalHeader()->setSortIndicator(6, Qt::DescendingOrder);
    // An earlier result has already moved the header to the left; centring it again lets the later
    // check show that the handler itself aligns it.
    window->ztbTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // row() takes the number of cells and the values by index. The rows come in ascending order of
    // seal amount, 0, 9800万, 1.2亿, so the result has to turn them round.
    const Rows rows{
        row(13, {{0, "688001"}, {1, u8"科创"}, {6, "0"}, {8, "0"}, {9, T1030}}),
        row(13, {{0, "301002"}, {1, u8"创业"}, {6, u8"9800万"}, {8, T0930}, {9, T1030}}),
        row(13, {{0, "600003"}, {1, u8"主板"}, {6, u8"1.2亿"}, {8, "abc"}, {9, T1030}, {12, "<b>analysis</b>"}}),
    };
    const QJsonObject leaders{{"600003", u8"龙头"}};
    window->getZtbFinished(rows, leaders);
    QCOMPARE(column(window->ztbTable, 0), (QStringList{"600003", "301002", "688001"}));
    QCOMPARE(codesOf(window->ztbRows), (QStringList{"600003", "301002", "688001"}));
    QCOMPARE(window->ztbLtgData, leaders);
    // Three kinds of time: seconds become a clock time, 0 becomes --, and a text that is no number
    // is shown as it came.
    QCOMPARE(column(window->ztbTable, 8), (QStringList{"abc", "09:30:00", "--"}));
    // Row 1 is 301002, whose name is orange. 688001 in the row below keeps the default colour.
    QCOMPARE(foreground(window->ztbTable, 1, 1), ORANGE);
    QCOMPARE(foreground(window->ztbTable, 2, 1), QColor());
    QCOMPARE(foreground(window->ztbTable, 0, 6), QColor());
    // The cell keeps the markup as plain characters; no tag is removed or turned into formatting
    // on the way into the table.
    QCOMPARE(window->ztbTable->item(0, 12)->text(), QStringLiteral("<b>analysis</b>"));
    QVERIFY(!(window->ztbTable->item(0, 0)->flags() & Qt::ItemIsEditable));
    QCOMPARE(int(window->ztbTable->horizontalHeader()->defaultAlignment()), int(Qt::AlignLeft));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    QCOMPARE(window->limitUpSource, QStringLiteral("ztb"));
}

// Second 0, or a time the service left out, is no clock time: every time column shows "--" for it.
void TestPagesPools::zeroTimesShowNoTime_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("timeColumn");
    QTest::addColumn<QStringList>("times");
    // Each case zeroes a single time and gives a neighbouring one real seconds, so a handler
    // reading the wrong column would show a clock time.
    QTest::newRow("broken boards, last break")
        << "zhabanTable" << Rows{row(14, {{0, "600001"}, {7, T0930}, {8, T1030}, {9, "0"}})} << 9 << QStringList{"--"};
    QTest::newRow("broken boards, first seal")
        << "zhabanTable" << Rows{row(14, {{0, "600001"}, {7, "0"}, {8, T1030}, {9, T1030}})} << 7 << QStringList{"--"};
    QTest::newRow("xuangubao pool, first seal")
        << "xgbztTable" << Rows{row(14, {{0, "600001"}, {10, "0"}, {11, T0930}})} << 10 << QStringList{"--"};
    QTest::newRow("xuangubao pool, last seal left out")
        << "xgbztTable" << Rows{row(14, {{0, "600001"}, {10, T0930}, {11, "0"}})} << 11 << QStringList{"--"};
}

void TestPagesPools::zeroTimesShowNoTime()
{
    QFETCH(QString, table);
    QFETCH(Rows, rows);
    QFETCH(int, timeColumn);
    QFETCH(QStringList, times);
    QTableWidget *shown = window->findChild<QTableWidget *>(table);
    QVERIFY(shown);
    // The handlers differ in their arguments: the xgbzt one also takes plate rows, left empty here
    // because only the stock table is read.
    if (table == QLatin1String("zhabanTable"))
        window->getzhabanFinished(rows);
    else
        window->getxgbztFinished(rows, {});
    QCOMPARE(column(shown, timeColumn), times);
}

void TestPagesPools::freshRowsFollowTheRememberedColumn_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("order");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("codes");
    // The expected order follows the pinyin: guangfu, jungong, xinpian.
    QTest::newRow("ztb reasons ascending, collated")
        << "ztbTable" << 2 << int(Qt::AscendingOrder)
        << Rows{row(13, {{0, "600001"}, {2, u8"光伏"}}), row(13, {{0, "600002"}, {2, u8"芯片"}}),
                row(13, {{0, "600003"}, {2, u8"军工"}})}
        << QStringList{"600001", "600003", "600002"};
    // Boards count, days don't: 5天3板 is 3, 2天2板 is 2 and 首板 is 1.
    QTest::newRow("ztb board count descending: 首板 below 3板")
        << "ztbTable" << 11 << int(Qt::DescendingOrder)
        << Rows{row(13, {{0, "600001"}, {11, u8"首板"}}), row(13, {{0, "600002"}, {11, u8"5天3板"}}),
                row(13, {{0, "600003"}, {11, u8"2天2板"}})}
        << QStringList{"600002", "600003", "600001"};
    QTest::newRow("zhaban market value ascending: 亿 after 万")
        << "zhabanTable" << 5 << int(Qt::AscendingOrder)
        << Rows{row(14, {{0, "600001"}, {5, u8"1.2亿"}}), row(14, {{0, "600002"}, {5, u8"9800万"}}),
                row(14, {{0, "600003"}, {5, "0"}})}
        << QStringList{"600003", "600002", "600001"};
    // As China time the two values are 13:02:00 and 09:45:10, so the second row goes first when
    // ascending.
    QTest::newRow("zhaban last break by its seconds")
        << "zhabanTable" << 9 << int(Qt::AscendingOrder)
        << Rows{row(14, {{0, "600001"}, {9, "1710478920"}}), row(14, {{0, "600002"}, {9, "1710467110"}})}
        << QStringList{"600002", "600001"};
    // 1.23亿 is 12300万 and stays above 98.77万, although its bare number is far smaller.
    QTest::newRow("thszt seal amount descending: 亿, 万, then 0")
        << "thsztTable" << 11 << int(Qt::DescendingOrder)
        << Rows{row(15, {{0, "600001"}, {11, "0"}}), row(15, {{0, "600002"}, {11, u8"98.77万"}}),
                row(15, {{0, "600003"}, {11, u8"1.23亿"}})}
        << QStringList{"600003", "600002", "600001"};
    // The number before 板 decides: 3, 2, and 首板 as 1.
    QTest::newRow("thszt days and boards by the last number")
        << "thsztTable" << 9 << int(Qt::DescendingOrder)
        << Rows{row(15, {{0, "600001"}, {9, u8"首板"}}), row(15, {{0, "600002"}, {9, u8"3天2板"}}),
                row(15, {{0, "600003"}, {9, u8"4天3板"}})}
        << QStringList{"600003", "600002", "600001"};
    QTest::newRow("xgbzt circulating value descending")
        << "xgbztTable" << 8 << int(Qt::DescendingOrder)
        << Rows{row(14, {{0, "600001"}, {8, "0"}}), row(14, {{0, "600002"}, {8, u8"1.2亿"}}),
                row(14, {{0, "600003"}, {8, u8"9800万"}})}
        << QStringList{"600002", "600003", "600001"};
    // 10, 2, 1 as numbers; as text, 2 would come before 10.
    QTest::newRow("xgbzt default: boards as numbers")
        << "xgbztTable" << 2 << int(Qt::DescendingOrder)
        << Rows{row(14, {{0, "600001"}, {2, "2"}}), row(14, {{0, "600002"}, {2, "10"}}),
                row(14, {{0, "600003"}, {2, "1"}})}
        << QStringList{"600002", "600001", "600003"};
}

// Feeds rows to each page as a new result and checks that the user's earlier choice of column and
// direction still rules, both in the table and in the rows kept behind it.
void TestPagesPools::freshRowsFollowTheRememberedColumn()
{
    QFETCH(QString, table);
    QFETCH(int, sortColumn);
    QFETCH(int, order);
    QFETCH(Rows, rows);
    QFETCH(QStringList, codes);
    auto *shown = window->findChild<QTableWidget *>(table);
    // The direction lives in the header alone, while the column is also remembered in a member.
    // Both have to agree before the handler runs, as they would after a click.
    shown->horizontalHeader()->setSortIndicator(sortColumn, Qt::SortOrder(order));
    Rows kept;
    if (table == QLatin1String("ztbTable")) {
        window->ztbSortColumn = sortColumn;
        window->getZtbFinished(rows, {});
        kept = window->ztbRows;
    } else if (table == QLatin1String("zhabanTable")) {
        window->zhabanSortColumn = sortColumn;
        window->getzhabanFinished(rows);
        kept = window->zhabanRows;
    } else if (table == QLatin1String("thsztTable")) {
        window->thsztjjSortColumn = sortColumn;
        window->getthsztjjFinished(rows);
        kept = window->thsztjjRows;
    } else {
        window->xgbztSortColumn = sortColumn;
        window->getxgbztFinished(rows, {});
        kept = window->xgbztRows;
    }
    QCOMPARE(column(shown, 0), codes);
    // Table and kept rows must stay in step, because later sorts and plate clicks work from the
    // kept rows.
    QCOMPARE(codesOf(kept), codes);
    QCOMPARE(shown->horizontalHeader()->sortIndicatorSection(), sortColumn);
}

void TestPagesPools::zhabanChangeColours_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QColor>("colour");
    // Green takes negative values and the exact text 0; other values are red, which includes 0.00.
    QTest::newRow("-1.20") << "-1.20" << GREEN;
    QTest::newRow("0") << "0" << GREEN;
    QTest::newRow("0.00 is no exact 0") << "0.00" << RED;
    QTest::newRow("5.23") << "5.23" << RED;
}

void TestPagesPools::zhabanChangeColours()
{
    QFETCH(QString, change);
    QFETCH(QColor, colour);
    // One row is enough, since the colour depends only on its own cell. The code starts with 300,
    // so the name's orange is checked along the way.
    window->getzhabanFinished(Rows{row(14, {{0, "300001"}, {1, u8"乙"}, {3, change}, {7, T0930}})});
    QCOMPARE(foreground(window->zhabanTable, 0, 3), colour);
    QCOMPARE(foreground(window->zhabanTable, 0, 1), ORANGE);
    QCOMPARE(foreground(window->zhabanTable, 0, 4), QColor());
    QCOMPARE(window->zhabanTable->item(0, 7)->text(), QStringLiteral("09:30:00"));
    // The last of the fourteen columns takes up the width that is left, and must still do so after
    // a result.
    QCOMPARE(window->zhabanTable->horizontalHeader()->sectionResizeMode(13), QHeaderView::Stretch);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("1"));
}

void TestPagesPools::thsztResultCells()
{
    window->thsztjjSortColumn = 2;
    window->thsztTable->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    // 600001 has 0 as its first seal time and 688001 has none given; both must show --.
    window->getthsztjjFinished(Rows{row(15, {{0, "600001"}, {2, "10.00"}, {5, "0"}, {6, T1030}}),
                                    row(15, {{0, "300001"}, {2, "19.99"}, {5, T0930}, {6, T1030}}),
                                    row(15, {{0, "688001"}, {2, "-2.5"}})});
    QCOMPARE(column(window->thsztTable, 0), (QStringList{"300001", "600001", "688001"}));
    QCOMPARE(column(window->thsztTable, 5), (QStringList{"09:30:00", "--", "--"}));
    QCOMPARE(foreground(window->thsztTable, 0, 1), ORANGE);
    QCOMPARE(foreground(window->thsztTable, 2, 1), QColor());
    // No colour by sign on this page.
    QCOMPARE(foreground(window->thsztTable, 2, 2), QColor());
    QCOMPARE(window->limitUpSource, QStringLiteral("ths"));
}

void TestPagesPools::xgbztPlatesAndPlateClick()
{
    window->xgbztSortColumn = 2;
    window->xgbztTable->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    // The first two stocks contain 光伏 in different ways, as one plate of a joined list and as the
    // start of a longer name, to show how wide the plate click matches.
    const Rows stocks{
        row(14, {{0, "600001"}, {1, u8"甲"}, {2, "3"}, {3, u8"光伏+芯片"}, {10, T0930}, {11, T1030}}),
        row(14, {{0, "300002"}, {1, u8"乙"}, {2, "2"}, {3, u8"光伏设备"}, {10, T0930}, {11, T1030}}),
        row(14, {{0, "000003"}, {1, u8"丙"}, {2, "1"}, {3, u8"军工"}, {10, T0930}, {11, T1030}}),
    };
    const Rows plates{{u8"光伏", "2", "+3"}, {u8"芯片", "1", "0"}, {u8"军工", "1", "-1"}};
    window->getxgbztFinished(stocks, plates);
    QCOMPARE(column(window->xgbztTable, 0), (QStringList{"600001", "300002", "000003"}));
    QCOMPARE(foreground(window->xgbztTable, 1, 1), ORANGE);
    // Columns 4 and 5 are red for the column's sake: these rows give no value there, so no sign
    // could have chosen it.
    QCOMPARE(foreground(window->xgbztTable, 0, 4), RED);
    QCOMPARE(foreground(window->xgbztTable, 0, 5), RED);
    QCOMPARE(foreground(window->xgbztTable, 0, 6), QColor());
    QCOMPARE(window->xgbztTable->item(0, 11)->text(), QStringLiteral("10:30:00"));
    QCOMPARE(column(window->xgbztPlateTable, 0), (QStringList{u8"光伏", u8"芯片", u8"军工"}));
    // In the plate table the sign does decide: +3 is red, while 0 and -1 are green.
    QCOMPARE(foreground(window->xgbztPlateTable, 0, 2), RED);
    QCOMPARE(foreground(window->xgbztPlateTable, 1, 2), GREEN);
    QCOMPARE(foreground(window->xgbztPlateTable, 2, 2), GREEN);
    QCOMPARE(window->limitUpSource, QStringLiteral("xgb"));

    // 光伏 matches a longer plate name too; the table keeps its three rows.
    window->limitUpSource = QStringLiteral("ths");
    emit window->xgbztPlateTable->itemClicked(window->xgbztPlateTable->item(0, 0));
    QCOMPARE(window->xgbztTable->rowCount(), 3);
    // The match is by containing text, so 光伏 finds 光伏+芯片 and 光伏设备. The third row stays in the
    // table but is blank.
    QCOMPARE(column(window->xgbztTable, 0), (QStringList{"600001", "300002", ""}));
    // After a plate click 300002 loses the orange name it had in the full list, while column 4
    // keeps its red.
    QCOMPARE(foreground(window->xgbztTable, 1, 1), QColor());
    QCOMPARE(foreground(window->xgbztTable, 1, 4), RED);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));
    QCOMPARE(codesOf(window->xgbztRows), (QStringList{"600001", "300002", "000003"}));
    QCOMPARE(window->limitUpSource, QStringLiteral("ths"));

    // A count cell matches by its text; a text in no plate list leaves empty rows and 0.
    window->xgbbkztShow(window->xgbztPlateTable->item(2, 1));
    QCOMPARE(column(window->xgbztTable, 0), (QStringList{"", "", ""}));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    // Finds 000003 although the table was just blanked: a click searches the kept rows, not the
    // cells on show.
    window->xgbbkztShow(window->xgbztPlateTable->item(2, 0));
    QCOMPARE(column(window->xgbztTable, 0), (QStringList{"000003", "", ""}));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("1"));
}

void TestPagesPools::headerClickAfterPlateClick()
{
    window->xgbztSortColumn = 2;
    window->xgbztTable->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    window->getxgbztFinished(Rows{row(14, {{0, "600001"}, {2, "3"}, {3, u8"光伏"}, {5, "9.9"}}),
                                 row(14, {{0, "300002"}, {2, "2"}, {3, u8"芯片"}, {5, "20"}}),
                                 row(14, {{0, "000003"}, {2, "1"}, {3, u8"军工"}, {5, "10"}})},
                             Rows{{u8"芯片", "1", "0"}});
    window->xgbbkztShow(window->xgbztPlateTable->item(0, 0));
    QCOMPARE(column(window->xgbztTable, 0), (QStringList{"300002", "", ""}));
    // A header click shows every kept stock again, in the clicked order.
    window->xgbztTable->horizontalHeader()->setSortIndicator(5, Qt::AscendingOrder);
    window->sortTableByColumnXGBZT(5);
    // A column that wasn't the remembered one starts descending whatever the header says, so the
    // order is 20, 10, 9.9. As text, 9.9 would have come first.
    QCOMPARE(column(window->xgbztTable, 0), (QStringList{"300002", "000003", "600001"}));
    QCOMPARE(window->xgbztSortColumn, 5);
    // The full listing colours names again, unlike the listing after a plate click.
    QCOMPARE(foreground(window->xgbztTable, 0, 1), ORANGE);
    QCOMPARE(codesOf(window->xgbztRows), (QStringList{"300002", "000003", "600001"}));
}

void TestPagesPools::emptyResults_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("source");
    QTest::newRow("limit-up pool") << "ztbTable" << "ztb";
    // Expects the tag the test itself puts in, because a broken-board result isn't a limit-up
    // list. The other three pages set their own tag even when they have no rows.
    QTest::newRow("broken boards keep the tag") << "zhabanTable" << "keep";
    QTest::newRow("tonghuashun pool") << "thsztTable" << "ths";
    QTest::newRow("xuangubao pool") << "xgbztTable" << "xgb";
}

void TestPagesPools::emptyResults()
{
    QFETCH(QString, table);
    QFETCH(QString, source);
    auto *shown = window->findChild<QTableWidget *>(table);
    // Two blank rows stand in for old content that the empty result has to remove.
    shown->setRowCount(2);
    window->limitUpSource = QStringLiteral("keep");
    // Given an entry so that the ztb case can show that an empty result clears the leaders along
    // with the rows.
    window->ztbLtgData = QJsonObject{{"600001", "x"}};
    if (table == QLatin1String("ztbTable")) {
        window->getZtbFinished({}, {});
        QVERIFY(window->ztbRows.isEmpty());
        QVERIFY(window->ztbLtgData.isEmpty());
    } else if (table == QLatin1String("zhabanTable")) {
        window->getzhabanFinished({});
        QVERIFY(window->zhabanRows.isEmpty());
    } else if (table == QLatin1String("thsztTable")) {
        window->getthsztjjFinished({});
        QVERIFY(window->thsztjjRows.isEmpty());
    } else {
        window->getxgbztFinished({}, {});
        QVERIFY(window->xgbztRows.isEmpty());
        // With no plates passed either, the second table on this page must end up empty as well.
        QCOMPARE(window->xgbztPlateTable->rowCount(), 0);
    }
    QCOMPARE(shown->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    QCOMPARE(window->limitUpSource, source);
}

// Supplies main() with the application object that widgets need; the moc output included after it
// defines the meta-object of the class above.
QTEST_MAIN(TestPagesPools)
#include "tst_pages-pools.moc"
