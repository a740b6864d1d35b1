/*
 * Drives three pages of one window against a fake HTTP service: the hot spots (page 31), the live
 * watch (37) and the plate intersection (38). Some tests register canned replies, press a page's
 * radio button and wait until the rows arrive; others hand rows straight to a handler such as
 * getxgbrdjdFinished and read back order, texts and colours. The window lives from initTestCase to
 * cleanupTestCase, so sort columns, kept rows and ticked plates carry over from test to test, and
 * several tests set or restore them for that reason. Routes and recorded requests start empty for
 * each test.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QtTest>

#include "common/clock.h"
#include "common/serialruns.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"

namespace {
const QString SURGE_PLATES = QStringLiteral("/api/surge_stock/plates");
const QString SURGE_STOCKS = QStringLiteral("/api/surge_stock/stocks");
// 2024-05-17 00:00 on the exchange's clock; 09:31:05 that day.
const QString MAY17 = QStringLiteral("1715875200");
// MAY17 plus 34265 seconds: 9 × 3600 + 31 × 60 + 5.
const QString AT_0931_05 = QStringLiteral("1715909465");

// A hot-spot row: code, plate, board text, market value, limit-up seconds.
QStringList hotRow(const QString &code, const QString &plate, const QString &boards, const QString &value = "1.00亿",
                   const QString &time = "0")
{
    // Eleven cells, one for each column of xgbrdjdTable. The name takes the code's last two
    // digits, so 600001 becomes 股01. The change is fixed at -1.20, which lets a test tell a colour
    // that belongs to the column from one chosen by sign.
    return {code, "股" + code.right(2), plate, "理由", boards, "9.90", "-1.20", time, "3.00", value, "解读"};
}

// Thirteen cells in the column order of ssdpjjypTable. The arguments land where the tests look:
// auction in column 3, change in 4, end in 9. An empty auction is allowed and has a colour rule of
// its own to check.
QStringList forecastRow(const QString &code, const QString &change, const QString &end,
                        const QString &auction = "+1.00")
{
    return {code, "股" + code.right(2), "1000万", auction, change, "1亿", "2亿", "3亿", "4亿", end, "芯片", "9.9", "50亿"};
}

// Twelve cells in the column order of ssdpbkTable: strength in column 2, turnover in 6, buy in 8.
// The name ends in the code's last digit, 板块1 for 801001, so that a sort by name has a known
// result.
QStringList plateRow(const QString &code, const QString &strength, const QString &turnover, const QString &buy)
{
    return {code, "板块" + code.right(1), strength, "-1.5", "3", "0.2", turnover, "-1亿", buy, "-2亿", "1亿", "1.2"};
}

// Builds the 24 cells of a bkdjTable row: ten are given, fourteen are filled with "1", and three
// of those are then overwritten by index. Both column 7 and column 8 hold negative amounts, so
// different colours there can't come from the sign.
QStringList bkdjRow(const QString &code, const QString &change, const QString &total, const QString &net = "1亿",
                    const QString &share = "3.1")
{
    QStringList row{code, "股" + code.right(2), "10", change, "0.1", "主力", net, "-5000万", "-3000万", "10亿"};
    // The row must reach its full 24 cells before the indexed writes below, because QStringList's
    // operator[] doesn't grow the list.
    for (int c = 10; c < 24; ++c)
        row << "1";
    row[13] = total;
    row[18] = share;
    row[23] = "机器人,芯片";
    return row;
}

// Joins tick state and label in list order, as in "[x]机器人", so that one comparison covers which
// boxes exist, their order and which are ticked.
QStringList checkedNames(const QList<QCheckBox *> &boxes)
{
    QStringList out;
    for (const QCheckBox *box : boxes)
        out << (box->isChecked() ? "[x]" : "[ ]") + box->text();
    return out;
}
}

// QObject has to be the first base for moc. The fixture is a private base that lends its members,
// such as window and service, to the tests without making them part of this class's interface.
class TestPagesPlates : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Qt Test runs the slots in the order declared here. The three construction tests check a
    // page's initial sort indicator, and the intersection one an empty chooser too, so each must
    // stay ahead of the tests that sort or fill its page.
    void hotSpotPageConstruction();
    void hotSpotPageFromService();
    void hotSpotColoursAndTimes();
    void hotSpotBoardCountOrderAndKeptSort();
    void hotSpotPlateClick_data();
    void hotSpotPlateClick();
    void hotSpotEmptyResult();

    void liveWatchPageConstruction();
    void liveWatchFromServiceKeepsTheCount();
    void liveWatchEmptyDayEmptiesAFailedOneKeeps();
    void liveWatchColoursAndSorts();
    void liveWatchPlateClickAsksForItsStocks();

    void intersectionPageConstruction();
    void chooserKeepsTheSelection();
    void intersectionFromService();
    void intersectionColoursSortAndEmpty();
};

void TestPagesPlates::initTestCase()
{
    // If this check fails, Qt Test runs none of the test functions, so the tests below may rely on
    // the fixture and on window being there.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(17, 0))));
    newWindow();
    // The two lists run in opposite directions: historyDates newest first, recentDates oldest
    // first. 2024-05-17, the day most tests choose, is in recentDates but not in historyDates.
    window->historyDates = QStringList{"2024-05-16", "2024-05-15", "2024-05-14"};
    window->recentDates = QStringList{"2024-05-14", "2024-05-15", "2024-05-16", "2024-05-17"};
    clearBoardFlags();
}

void TestPagesPlates::init()
{
    // Runs before each test and before each data row, so a reply or a recorded request can't leak
    // from one into the next and falsify a comparison of the requests sent. The window's own state
    // is not reset here.
    service.clearRoutes();
    service.clearRequests();
}

void TestPagesPlates::cleanup()
{
    // Runs after a failed test too, so a message left open doesn't stay for the test that follows.
    closeTimedMessages();
    checkConnections();
}

void TestPagesPlates::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesPlates::hotSpotPageConstruction()
{
    QVERIFY(window->xgbrdjdGroupBox->isAncestorOf(window->xgbrdjdTable));
    QVERIFY(window->xgbrdjdPlateGroupBox->isAncestorOf(window->xgbrdjdPlateTable));
    QVERIFY(window->pageWidget(31)->isAncestorOf(window->xgbrdjdGroupBox));
    // The title is empty only until the first result arrives; hotSpotPageFromService then expects
    // the chosen date in it.
    QVERIFY(window->xgbrdjdGroupBox->title().isEmpty());
    QCOMPARE(window->xgbrdjdTable->columnCount(), 11);
    QCOMPARE(window->xgbrdjdTable->horizontalHeaderItem(6)->text(), QStringLiteral("涨跌幅"));
    QCOMPARE(window->xgbrdjdTable->columnWidth(3), 337);
    QCOMPARE(window->xgbrdjdTable->columnWidth(10), 540);
    // Column 4, the board count, descending is the order later hot-spot tests start from, which is
    // why hotSpotBoardCountOrderAndKeptSort puts it back at its end.
    QCOMPARE(window->xgbrdjdTable->horizontalHeader()->sortIndicatorSection(), 4);
    QCOMPARE(window->xgbrdjdTable->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(window->xgbrdjdTable->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(window->xgbrdjdPlateTable->columnCount(), 2);
    QCOMPARE(window->xgbrdjdPlateTable->horizontalHeaderItem(0)->text(), QStringLiteral("板块"));
    QCOMPARE(window->xgbrdjdPlateTable->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(window->xgbrdjdPlateTable->contextMenuPolicy(), Qt::DefaultContextMenu);
    QVERIFY(!window->xgbrdjdPlateTable->horizontalHeader()->isSortIndicatorShown());
}

void TestPagesPlates::hotSpotPageFromService()
{
    // The two services take the same day in different forms: the plates as the second at which it
    // begins in China, the stocks as yyyyMMdd.
    service.routeFile(SURGE_PLATES, {{"date", MAY17}}, "xgbrdjd/plates.json");
    service.routeFile(SURGE_STOCKS, {{"date", "20240517"}}, "xgbrdjd/stocks.json");
    // A day that is no trading day is asked for too: the service says what it has.
    choose(window->ui->radioButton_xgbrdjd, QStringLiteral("2024-05-17"));
    // The replies come through the event loop, so the test polls for up to 20 seconds. Everything
    // after this line relies on the stock rows being there.
    QTRY_COMPARE_WITH_TIMEOUT(window->xgbrdjdRows.size(), 6, 20000);
    QCOMPARE(window->pageStack->currentIndex(), 31);
    // Joins the targets path by path, so this proves the query strings and that nothing else went
    // to either path, but not which request came first.
    QCOMPARE(targetsTo(SURGE_PLATES) + targetsTo(SURGE_STOCKS),
             (QStringList{SURGE_PLATES + "?date=" + MAY17, SURGE_STOCKS + "?date=20240517&normal=true&uplimit=true"}));
    QStringList surgeOrder;
    // Walks the requests in the order they were recorded to show that the plates are asked for
    // before the stocks.
    for (const RecordedRequest &r : service.requests())
        if (r.path.startsWith("/api/surge_stock/"))
            surgeOrder << QString::fromUtf8(r.path);
    QCOMPARE(surgeOrder, (QStringList{SURGE_PLATES, SURGE_STOCKS}));
    QCOMPARE(window->xgbrdjdGroupBox->title(), QStringLiteral("2024-05-17"));
    QCOMPARE(window->xgbrdjdPlateGroupBox->title(), QStringLiteral("2024-05-17"));
    // One row per stock and plate; the count is of rows.
    QCOMPARE(column(window->xgbrdjdTable, 0),
             (QStringList{"600001", "600001", "600001", "830002", "300001", "688001"}));
    // 600001 belongs to three plates and counts three times: six rows from four different codes.
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("6"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    QCOMPARE(column(window->xgbrdjdPlateTable, 0), (QStringList{"光伏", "机器人", "军工", "芯片"}));
    QCOMPARE(column(window->xgbrdjdPlateTable, 1), (QStringList{"2", "2", "1", "1"}));
    QCOMPARE(window->xgbrdjdTable->item(0, 7)->text(), QStringLiteral("09:31:05"));
    // The table shows -- for a stock without a time, while the kept row still holds the raw 0.
    // Only the cell's text is converted; the stored value stays a number that can be sorted.
    QCOMPARE(window->xgbrdjdTable->item(4, 7)->text(), QStringLiteral("--"));
    QCOMPARE(window->xgbrdjdRows.at(4).at(7), QStringLiteral("0"));
}

void TestPagesPlates::hotSpotColoursAndTimes()
{
    window->getxgbrdjdFinished(Rows{hotRow("300001", "A", "3", "1.00亿", AT_0931_05), hotRow("301002", "A", "2"),
                                    hotRow("310003", "A", "1"), hotRow("600004", "A", "")},
                               Rows{{"A", "4"}});
    QCOMPARE(column(window->xgbrdjdTable, 0), (QStringList{"300001", "301002", "310003", "600004"}));
    // Codes starting 300 and 301 get an orange name. 310003 shares just the first digit with them
    // and stays plain, so a test of the leading 3 alone would be too wide.
    QCOMPARE(foreground(window->xgbrdjdTable, 0, 1), ORANGE);
    QCOMPARE(foreground(window->xgbrdjdTable, 1, 1), ORANGE);
    // An invalid QColor stands for a cell without a colour of its own, which the view draws in its
    // default.
    QCOMPARE(foreground(window->xgbrdjdTable, 2, 1), QColor());
    QCOMPARE(foreground(window->xgbrdjdTable, 3, 1), QColor());
    // Price and change are red whatever their sign; the rest keeps the default colour.
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(foreground(window->xgbrdjdTable, r, 5), RED);
        QCOMPARE(foreground(window->xgbrdjdTable, r, 6), RED);
        QCOMPARE(foreground(window->xgbrdjdTable, r, 8), QColor());
        QCOMPARE(foreground(window->xgbrdjdTable, r, 9), QColor());
    }
    QCOMPARE(column(window->xgbrdjdTable, 7), (QStringList{"09:31:05", "--", "--", "--"}));
    QCOMPARE(window->xgbrdjdPlateTable->item(0, 1)->text(), QStringLiteral("4"));
}

void TestPagesPlates::hotSpotBoardCountOrderAndKeptSort()
{
    // The handler sorts by two pieces of state, the remembered column and the header's direction,
    // so both are set before rows are handed in.
    window->xgbrdjdSortColumn = 4;
    window->xgbrdjdTable->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
    window->getxgbrdjdFinished(Rows{hotRow("600001", "A", ""), hotRow("600002", "A", "首板"),
                                    hotRow("600003", "A", "5天3板"), hotRow("600004", "A", "10天8板")},
                               {});
    // The count is the number before 板: 8, 3, then 首板 as 1 and an empty text as 0. Compared as
    // text, 首板 would come first and 5天3板 would stand above 10天8板.
    QCOMPARE(column(window->xgbrdjdTable, 0), (QStringList{"600004", "600003", "600002", "600001"}));

    // The user's sort by market value, ascending, holds for the next result.
    // A new column starts descending; the second click follows the header's order.
    window->sortTableByColumnXGBRDJD(9);
    // Calling the sort slot directly skips what QHeaderView does on a real click, which is to turn
    // its indicator. The test therefore sets the direction by hand before the second call.
    window->xgbrdjdTable->horizontalHeader()->setSortIndicator(9, Qt::AscendingOrder);
    window->sortTableByColumnXGBRDJD(9);
    QCOMPARE(window->xgbrdjdSortColumn, 9);
    window->getxgbrdjdFinished(Rows{hotRow("600001", "A", "", "1.20亿"), hotRow("600002", "A", "", "8000万"),
                                    hotRow("600003", "A", "", "35.00亿")},
                               {});
    // Units count: 8000万 is 0.8亿 and so comes before 1.20亿. By the bare numbers it would come
    // last. The kept rows take the same order as the table.
    QCOMPARE(column(window->xgbrdjdTable, 9), (QStringList{"8000万", "1.20亿", "35.00亿"}));
    QCOMPARE(codesOf(window->xgbrdjdRows), (QStringList{"600002", "600001", "600003"}));
    // Later tests use the same window, so the default sort goes back; the plate-click test relies
    // on it for its order of 600001 before 600003.
    window->xgbrdjdSortColumn = 4;
    window->xgbrdjdTable->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
}

void TestPagesPlates::hotSpotPlateClick_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("codes");
    // Each list has four entries because the table keeps its four rows after a click and blanks
    // those it doesn't need.
    QTest::newRow("plate with two stocks") << 0 << 0 << QStringList{"600001", "600003", "", ""};
    // 机器人板块 contains 机器人, yet the row above expects only the two stocks whose plate is exactly
    // 机器人. The match is on the whole name.
    QTest::newRow("plate of one") << 1 << 0 << QStringList{"600002", "", "", ""};
    // A count cell names no plate.
    QTest::newRow("count cell") << 0 << 1 << QStringList{"", "", "", ""};
}

void TestPagesPlates::hotSpotPlateClick()
{
    QFETCH(int, row);
    // This local hides the helper function column, which is why the calls below are qualified with
    // testsupport.
    QFETCH(int, column);
    QFETCH(QStringList, codes);
    window->getxgbrdjdFinished(Rows{hotRow("600001", "机器人", "3", "1.00亿", AT_0931_05), hotRow("600002", "机器人板块", "2"),
                                    hotRow("600003", "机器人", "1"), hotRow("600004", "芯片", "")},
                               Rows{{"机器人", "2"}, {"机器人板块", "1"}, {"芯片", "1"}});
    // Emitting the table's signal runs the connected slot as a click would, without needing the
    // window to be shown or a mouse position.
    emit window->xgbrdjdPlateTable->itemClicked(window->xgbrdjdPlateTable->item(row, column));
    QCOMPARE(testsupport::column(window->xgbrdjdTable, 0), codes);
    // An empty string equals QString(), so the blanks are taken off: for the first data row 4 - 2
    // = 2. The field thus counts matches, not table rows.
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(codes.size() - codes.count(QString())));
    // The click filters what is shown and leaves the kept rows whole; the header click at the end
    // needs them to bring the full list back.
    QCOMPARE(window->xgbrdjdRows.size(), 4);
    // Skipped for the count cell, whose click leaves no filled row to look at. In the other cases
    // the first row is 600001 with a time or 600002 with 0.
    if (!codes.first().isEmpty()) {
        QCOMPARE(foreground(window->xgbrdjdTable, 0, 5), RED);
        QCOMPARE(window->xgbrdjdTable->item(0, 7)->text(), row == 0 ? QStringLiteral("09:31:05") : QStringLiteral("--"));
    }
    // A header click lists every kept row again.
    window->sortTableByColumnXGBRDJD(4);
    QCOMPARE(testsupport::column(window->xgbrdjdTable, 0).count(QString()), 0);
}

void TestPagesPlates::hotSpotEmptyResult()
{
    // Fills both tables first, so that the empty result has something to remove.
    window->getxgbrdjdFinished(Rows{hotRow("600001", "A", "3")}, Rows{{"A", "1"}});
    window->getxgbrdjdFinished({}, {});
    QCOMPARE(window->xgbrdjdTable->rowCount(), 0);
    QCOMPARE(window->xgbrdjdPlateTable->rowCount(), 0);
    QVERIFY(window->xgbrdjdRows.isEmpty());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
}

void TestPagesPlates::liveWatchPageConstruction()
{
    QVERIFY(window->pageWidget(37)->isAncestorOf(window->ssdpGroupBox));
    QCOMPARE(window->ssdpGroupBox->title(), QStringLiteral("实时盯盘09:25开始"));
    QCOMPARE(window->jjypGroupBox->title(), QStringLiteral("竞价预判09:15开始"));
    QVERIFY(window->ssdpGroupBox->isAncestorOf(window->ssdpbkTable));
    QVERIFY(window->ssdpGroupBox->isAncestorOf(window->ssdpggTable));
    QVERIFY(window->jjypGroupBox->isAncestorOf(window->ssdpjjypTable));
    // One entry per table: column count, sorted column and width of the first column. All three
    // start in descending order, so that is checked in the loop for each.
    const struct { QTableWidget *table; int columns; int sorted; int width0; } tables[] = {
        {window->ssdpbkTable, 12, 2, 67}, {window->ssdpggTable, 9, 5, 74}, {window->ssdpjjypTable, 13, 4, 100}};
    for (const auto &t : tables) {
        QCOMPARE(t.table->columnCount(), t.columns);
        QCOMPARE(t.table->horizontalHeader()->sortIndicatorSection(), t.sorted);
        QCOMPARE(t.table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(t.table->columnWidth(0), t.width0);
    }
    QCOMPARE(window->ssdpbkTable->horizontalHeaderItem(4)->text(), QStringLiteral("涨停\n数"));
    QCOMPARE(window->ssdpjjypTable->horizontalHeaderItem(7)->text(), QStringLiteral("隔夜单/首开额"));
    QCOMPARE(window->ssdpjjypTable->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The plate table opens no menu; the stock tables do.
    QCOMPARE(window->ssdpbkTable->contextMenuPolicy(), Qt::DefaultContextMenu);
    QCOMPARE(window->ssdpggTable->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(window->ssdpjjypTable->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestPagesPlates::liveWatchFromServiceKeepsTheCount()
{
    service.routeFile("/lhbapp/zhangting/index", {}, "ssdp/limitup.json");
    // The wide route answers a ranking page with an empty list, the one for Index 0 with the first
    // page's plates. Paging therefore runs into an empty page after the first.
    service.routeFile(vrn::PATH, {{"a", "RealRankingInfo"}}, "ssdp/empty.json");
    service.routeFile(vrn::PATH, {{"a", "RealRankingInfo"}, {"Index", "0"}}, "ssdp/ranking_p0.json");
    service.routeFile(vrn::PATH, {{"a", "GetPlate_Info_QJ"}, {"PlateID", "801001"}}, "ssdp/info_801001.json");
    service.routeFile(vrn::PATH, {{"a", "GetPlate_Info_QJ"}, {"PlateID", "801002"}}, "ssdp/info_801002.json");
    // A value the page wouldn't produce: finding 17 again at the end shows that this page leaves
    // the count field alone.
    window->ui->lineEdit_num->setText(QStringLiteral("17"));
    choose(window->ui->radioButton_ssdp, QStringLiteral("2024-05-17"));
    QTRY_COMPARE_WITH_TIMEOUT(window->ssdpBkRows.size(), 3, 20000);
    // The page's other tables come from runs of their own.
    QVERIFY(testsupport::settleRuns(service));
    QCOMPARE(window->pageStack->currentIndex(), 37);
    // Strongest first; the forecast by its live change.
    QCOMPARE(column(window->ssdpbkTable, 0), (QStringList{"801001", "801002", "80100x"}));
    // Of the three plates only 801001 has a limit-up number; for the other two the cell stays
    // empty instead of showing 0.
    QCOMPARE(column(window->ssdpbkTable, 4), (QStringList{"12", "", ""}));
    // The limit-up entry that names no code is no stock's row.
    QCOMPARE(window->ssdpjjypTable->rowCount(), 2);
    QCOMPARE(window->ssdpjjypTable->item(0, 0)->text(), QStringLiteral("600001"));
    QCOMPARE(window->ssdpjjypTable->item(0, 1)->text(), QStringLiteral("甲股份"));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("17"));
    QVERIFY(targetsTo(vrn::PATH, "RealRankingInfo").contains(
        "/w1/api/index.php?Order=1&a=RealRankingInfo&st=60&&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=0&ZSType=7"));
}

void TestPagesPlates::liveWatchEmptyDayEmptiesAFailedOneKeeps()
{
    // Only the ranking's first page has plates, and one file answers for whatever plate is asked
    // about, since this test looks at row counts and not at plate details.
    const auto routeGoodDay = [this] {
        service.clearRoutes();
        service.routeFile("/lhbapp/zhangting/index", {}, "ssdp/limitup.json");
        service.routeFile(vrn::PATH, {{"a", "RealRankingInfo"}}, "ssdp/empty.json");
        service.routeFile(vrn::PATH, {{"a", "RealRankingInfo"}, {"Index", "0"}}, "ssdp/ranking_p0.json");
        service.routeFile(vrn::PATH, {{"a", "GetPlate_Info_QJ"}}, "ssdp/info_801001.json");
    };
    routeGoodDay();
    choose(window->ui->radioButton_ssdp, QStringLiteral("2024-05-17"));
    QTRY_COMPARE_WITH_TIMEOUT(window->ssdpbkTable->rowCount(), 3, 20000);
    // The runs of the good day must be over before the routes change; otherwise a late request of
    // theirs would get the bad replies.
    QVERIFY(testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 20000));

    // A failed first page keeps both tables.
    service.clearRoutes();
    service.clearRequests();
    service.route("/lhbapp/zhangting/index", {}, "{}", 200);
    service.route(vrn::PATH, {{"a", "RealRankingInfo"}}, "<html>", 502);
    // Taken before the page is chosen. Nothing being under way is also true before the new run
    // starts, so the wait below needs the higher number as proof that a run has begun and ended.
    const quint64 begun = SerialRuns::begunSoFar();
    choose(window->ui->radioButton_ssdp, QStringLiteral("2024-05-17"));
    QVERIFY(testsupport::waitUntil(
        [begun] { return SerialRuns::begunSoFar() > begun && SerialRuns::underWay() == 0; }, 20000));
    // Lets events still queued for the window be handled, so that a result that emptied the tables
    // would show before they are compared.
    QCoreApplication::processEvents();
    QCOMPARE(window->ssdpbkTable->rowCount(), 3);
    // The limit-up list's two stocks; its entry without a code names none.
    QCOMPARE(window->ssdpjjypTable->rowCount(), 2);

    // A good reply of an empty ranking empties the plates and shows the limit-up list that came.
    service.clearRoutes();
    service.routeFile("/lhbapp/zhangting/index", {}, "ssdp/limitup.json");
    service.routeFile(vrn::PATH, {{"a", "RealRankingInfo"}}, "ssdp/empty.json");
    // The forecast still holds two rows from the good day. With rows and table emptied, the two
    // found below can only come from the new reply.
    window->jjypRows.clear();
    window->ssdpjjypTable->setRowCount(0);
    choose(window->ui->radioButton_ssdp, QStringLiteral("2024-05-17"));
    QTRY_COMPARE_WITH_TIMEOUT(window->ssdpbkTable->rowCount(), 0, 20000);
    QVERIFY(window->ssdpBkRows.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(window->ssdpjjypTable->rowCount(), 2, 20000);
    QCOMPARE(column(window->ssdpjjypTable, 0), (QStringList{"600001", "300002"}));
}

void TestPagesPlates::liveWatchColoursAndSorts()
{
    // Both live-watch tables get their default sort before the rows arrive, so the expected orders
    // don't depend on what ran earlier.
    window->ssdpBkSortColumn = 2;
    window->ssdpbkTable->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    window->jjypSortColumn = 4;
    window->ssdpjjypTable->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
    window->getssdpFinished(Rows{plateRow("801001", "90", "9800万", "3.2亿"), plateRow("801002", "120", "12.5亿", "0")},
                            {},
                            Rows{forecastRow("600001", "-1.30", "09:20:03"), forecastRow("300002", "+2.15", "09:24:58"),
                                 forecastRow("600003", "0.00", "--"), forecastRow("600004", "-5.00", "09:15:00", "")});
    // Strength compares as a number: 120 before 90, where text would put 90 first. Row 0 is
    // therefore 801002, whose buy amount is 0, and row 1 is 801001 with 3.2亿.
    QCOMPARE(column(window->ssdpbkTable, 0), (QStringList{"801002", "801001"}));
    QCOMPARE(foreground(window->ssdpbkTable, 1, 8), RED);
    // Zero counts as not positive and is green, like the negative -1.5 in column 3.
    QCOMPARE(foreground(window->ssdpbkTable, 0, 8), GREEN);
    QCOMPARE(foreground(window->ssdpbkTable, 0, 3), GREEN);
    QCOMPARE(foreground(window->ssdpbkTable, 0, 6), QColor());
    QCOMPARE(column(window->ssdpjjypTable, 4), (QStringList{"+2.15", "0.00", "-1.30", "-5.00"}));
    QCOMPARE(foreground(window->ssdpjjypTable, 0, 4), RED);
    QCOMPARE(foreground(window->ssdpjjypTable, 0, 3), RED);
    // A change without its plus sign is green, an empty one too.
    QCOMPARE(foreground(window->ssdpjjypTable, 3, 3), GREEN);
    QCOMPARE(foreground(window->ssdpjjypTable, 0, 1), ORANGE);
    for (int r = 1; r < 4; ++r)
        QCOMPARE(foreground(window->ssdpjjypTable, r, 4), GREEN);

    window->sortTableByColumnjjyp(9);
    // A column not sorted before starts descending, so the latest time leads, and the row without
    // a time goes last.
    QCOMPARE(column(window->ssdpjjypTable, 9), (QStringList{"09:24:58", "09:20:03", "09:15:00", "--"}));
    QCOMPARE(window->jjypRows.at(0).at(0), QStringLiteral("300002"));
    window->sortTableByColumnssdpBK(6);
    // 12.5亿 outranks 9800万 although 9800 is the larger bare number.
    QCOMPARE(column(window->ssdpbkTable, 6), (QStringList{"12.5亿", "9800万"}));
    window->sortTableByColumnssdpBK(1);
    // The second call on the same column follows the header, so turning the indicator here is what
    // makes the names ascend.
    window->ssdpbkTable->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    window->sortTableByColumnssdpBK(1);
    QCOMPARE(column(window->ssdpbkTable, 1), (QStringList{"板块1", "板块2"}));
    window->ssdpBkSortColumn = 2;
    window->ssdpbkTable->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    window->jjypSortColumn = 4;
    window->ssdpjjypTable->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
}

void TestPagesPlates::liveWatchPlateClickAsksForItsStocks()
{
    service.routeFile(vrn::PATH, {{"a", "ZhiShuStockList_W8"}}, "ssdp/stocks.json");
    window->getssdpFinished(Rows{plateRow("801001", "90", "1亿", "1亿")}, {}, {});
    window->ui->lineEdit_num->setText(QStringLiteral("5"));
    chooseDay(QStringLiteral("2024-05-16"));
    // Column 3 holds the plate's change, not its code, yet the request below carries
    // PlateID=801001: the plate is taken from the clicked row, whichever cell is hit.
    emit window->ssdpbkTable->clicked(window->ssdpbkTable->model()->index(0, 3));
    QTRY_COMPARE_WITH_TIMEOUT(window->ssdpGgRows.size(), 4, 20000);
    const QStringList sent = targetsTo(vrn::PATH, "ZhiShuStockList_W8");
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.at(0).contains("&REnd=1500&Type=6&IsKZZType=0&PlateID=801001&"));
    // By main-force net amount, largest first; the count stays.
    QCOMPARE(column(window->ssdpggTable, 0), (QStringList{"600001", "688003", "000004", "300002"}));
    QCOMPARE(foreground(window->ssdpggTable, 3, 1), ORANGE);
    QCOMPARE(foreground(window->ssdpggTable, 3, 2), GREEN);
    QCOMPARE(foreground(window->ssdpggTable, 0, 2), RED);
    QCOMPARE(foreground(window->ssdpggTable, 3, 5), GREEN);
    QCOMPARE(foreground(window->ssdpggTable, 0, 5), RED);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("5"));

    // The answer for a plate clicked before the last click is not shown.
    window->getssdpggAnswered(QStringLiteral("801009"));
    window->getssdpggFinished(Rows{{"600009", "旧"}});
    QCOMPARE(window->ssdpGgRows.size(), 4);
    window->getssdpggAnswered(QStringLiteral("801001"));
    // An empty answer for the plate that was clicked is a valid result and clears the table.
    window->getssdpggFinished({});
    QCOMPARE(window->ssdpggTable->rowCount(), 0);
}

void TestPagesPlates::intersectionPageConstruction()
{
    QVERIFY(window->pageWidget(38)->isAncestorOf(window->bkdjTable));
    QVERIFY(window->pageWidget(38)->isAncestorOf(window->bkdjStartButton));
    QCOMPARE(window->bkdjStartButton->text(), QStringLiteral("开始获取"));
    QCOMPARE(window->bkdjTable->columnCount(), 24);
    QCOMPARE(window->bkdjTable->horizontalHeaderItem(23)->text(), QStringLiteral("板块名称"));
    QCOMPARE(window->bkdjTable->columnWidth(23), 135);
    QCOMPARE(window->bkdjTable->horizontalHeader()->sortIndicatorSection(), 3);
    QVERIFY(window->bkdjNamesEdit->text().isEmpty());
    QVERIFY(window->bkdjbkCheckBoxes.isEmpty());
}

void TestPagesPlates::chooserKeepsTheSelection()
{
    // Plates come as pairs of id and name. The names carry the selection over to the next list;
    // the ids are what the request will send.
    window->getbkdjbkFinished(Rows{{"801001", "机器人"}, {"801002", "芯片"}, {"801003", "军工"}});
    QCOMPARE(window->bkdjbkCheckBoxes.size(), 3);
    QVERIFY(window->bkdjPlateLayout->itemAt(0)->widget()->isAncestorOf(window->bkdjbkCheckBoxes.at(0)));
    // The third, then the first: the ids follow the list, not the clicks.
    window->bkdjbkCheckBoxes.at(2)->click();
    window->bkdjbkCheckBoxes.at(0)->click();
    QCOMPARE(window->bkdjSelectedIds, QStringLiteral("801001,801003"));
    QCOMPARE(window->bkdjNamesEdit->text(), QStringLiteral("机器人,军工"));

    // Another day's list without 军工: the rest comes back ticked, the ids stay until the next click.
    window->getbkdjbkFinished(Rows{{"801002", "芯片"}, {"801001", "机器人"}});
    // The old boxes go with their deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Removed widgets wait for deleteLater, which an ordinary event loop would serve. With that
    // done by hand, one item is left in the layout: the new list's container.
    QCOMPARE(window->bkdjPlateLayout->count(), 1);
    QCOMPARE(checkedNames(window->bkdjbkCheckBoxes), (QStringList{"[ ]芯片", "[x]机器人"}));
    QCOMPARE(window->bkdjSelectedIds, QStringLiteral("801001,801003"));
    QCOMPARE(window->bkdjNamesEdit->text(), QStringLiteral("机器人,军工"));
    // A click rebuilds the ids from the boxes now shown: 芯片 joins in list order, and 801003, which
    // has no box any more, drops out.
    window->bkdjbkCheckBoxes.at(0)->click();
    QCOMPARE(window->bkdjSelectedIds, QStringLiteral("801002,801001"));

    // An empty list empties the chooser and leaves the names shown.
    window->getbkdjbkFinished({});
    QVERIFY(window->bkdjbkCheckBoxes.isEmpty());
    QCOMPARE(window->bkdjNamesEdit->text(), QStringLiteral("芯片,机器人"));
    // 芯片 was still among the chosen names, so its box comes back ticked and the click unticks it.
    // With nothing ticked, ids, text, codes and the names field are all empty.
    window->getbkdjbkFinished(Rows{{"801002", "芯片"}});
    window->bkdjbkCheckBoxes.at(0)->click();
    QVERIFY(window->bkdjSelectedIds.isEmpty());
    QVERIFY(window->bkdjSelectedText.isEmpty());
    QVERIFY(window->bkdjSelectedCodes.isEmpty());
    QVERIFY(window->bkdjNamesEdit->text().isEmpty());
}

void TestPagesPlates::intersectionFromService()
{
    service.routeFile(vrn::PATH, {{"a", "RealRankingInfo"}}, "bkdj/plates.json");
    service.routeFile(vrn::PATH, {{"a", "PlateIntersection"}}, "bkdj/intersection.json");
    service.routeFile(vrn::PATH, {{"a", "RefreshStockList_W8"}}, "bkdj/quotes.json");
    window->bkdjSelectedCodes.clear();
    choose(window->ui->radioButton_bkdj, QStringLiteral("2024-05-16"));
    QTRY_COMPARE_WITH_TIMEOUT(window->bkdjbkCheckBoxes.size(), 4, 20000);
    QCOMPARE(targetsTo(vrn::PATH, "RealRankingInfo"),
             QStringList{"/w1/api/index.php?Order=1&a=RealRankingInfo&st=60&Type=1&c=ZhiShuRanking&PhoneOSNew=1"
                         "&Index=0&ZSType=7&Date=2024-05-16"});
    // Third box before first, as in the test above; the request still lists 801001 before 801003.
    window->bkdjbkCheckBoxes.at(2)->click();
    window->bkdjbkCheckBoxes.at(0)->click();
    window->bkdjStartButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->bkdjRows.size(), 5, 20000);
    const QString account = "&UserID=1000001&Token=" + testsupport::testToken(1);
    QCOMPARE(targetsTo(vrn::PATH, "PlateIntersection"),
             QStringList{"/w1/api/index.php?a=PlateIntersection&c=ZhiShuRanking&PhoneOSNew=1" + account
                         + "&Plate=801001,801003"});
    // Four codes go into the one quote request although five rows are shown, so the rows can't be
    // matched to it one to one.
    QCOMPARE(targetsTo(vrn::PATH, "RefreshStockList_W8"),
             QStringList{"/w1/api/index.php?a=RefreshStockList_W8&c=UserSelectStock"
                         "&StockIDList=600001,300002,688003,000004&PhoneOSNew=1" + account});
    QVERIFY(window->bkdjHasData);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("5"));
    // By change, largest first.
    QCOMPARE(column(window->bkdjTable, 3).first(), QStringLiteral("3.1"));
}

void TestPagesPlates::intersectionColoursSortAndEmpty()
{
    window->bkdjSortColumn = 3;
    window->bkdjTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    // The rows mix signs and zeros so that columns 3, 6 and 18 each meet a positive, a zero and a
    // negative value.
    window->getbkdjFinished(Rows{bkdjRow("600001", "-2.5", "980亿", "-1亿", "-12.5"),
                                 bkdjRow("300002", "3.1", "9500万", "0", "0"),
                                 bkdjRow("600003", "0", "1200亿", "2亿", "3.1")});
    QCOMPARE(column(window->bkdjTable, 0), (QStringList{"300002", "600003", "600001"}));
    for (int r = 0; r < 3; ++r) {
        // Columns 7 and 8 are both negative in each row, yet one is red and the other green: the
        // colour goes with the column here.
        QCOMPARE(foreground(window->bkdjTable, r, 7), RED);
        QCOMPARE(foreground(window->bkdjTable, r, 8), GREEN);
        QCOMPARE(foreground(window->bkdjTable, r, 9), QColor());
    }
    QCOMPARE(foreground(window->bkdjTable, 0, 1), ORANGE);
    // Row 0 is 300002 with a net amount of 0, which is green; only the 2亿 of 600003 in row 1 is
    // red.
    QCOMPARE(foreground(window->bkdjTable, 0, 6), GREEN);
    QCOMPARE(foreground(window->bkdjTable, 1, 6), RED);
    QCOMPARE(foreground(window->bkdjTable, 2, 6), GREEN);
    QCOMPARE(column(window->bkdjTable, 18), (QStringList{"0", "3.1", "-12.5"}));
    QCOMPARE(foreground(window->bkdjTable, 0, 18), GREEN);
    QCOMPARE(foreground(window->bkdjTable, 1, 18), RED);
    QCOMPARE(foreground(window->bkdjTable, 2, 18), GREEN);
    QCOMPARE(foreground(window->bkdjTable, 1, 3), GREEN);

    window->sortTableByColumnBKDJ(13);
    // 1200亿, 980亿, 9500万: the unit is weighed before the number, and the kept rows move along with
    // the table.
    QCOMPARE(column(window->bkdjTable, 13), (QStringList{"1200亿", "980亿", "9500万"}));
    QCOMPARE(codesOf(window->bkdjRows), (QStringList{"600003", "600001", "300002"}));

    window->getbkdjFinished({});
    // An empty result also takes back the flag that intersectionFromService saw set.
    QVERIFY(!window->bkdjHasData);
    QCOMPARE(window->bkdjTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    window->bkdjSortColumn = 3;
    window->bkdjTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
}

// Supplies main() with the application object the widgets need. The class is declared in a .cpp,
// so its moc output has to be included here; without it the meta-object would be undefined at link
// time.
QTEST_MAIN(TestPagesPlates)
#include "tst_pages-plates.moc"
