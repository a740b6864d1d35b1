/*
 * Drives one main window through its pages 7 and 26 with Qt Test and checks the tables, dialogs
 * and messages shown as well as the requests sent. A test either hands finished rows straight to
 * the window's result slots or sets routes on the fake service, chooses the page and waits for the
 * outcome. The window is built once and keeps its rows and sort state from test to test, while
 * routes, recorded requests and the failure count start fresh before each one. A test therefore
 * sets or clears the window state it depends on, and one that changes the sorting puts it back.
 */
#include <functional>

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/stocklistgate.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"

using testsupport::ProgressSeen;

namespace {
// Compared channel by channel, so 254 matters: a cell painted 255, 0, 255 would not match.
const QColor MAGENTA(254, 0, 254);

// A today's-leaders row: 24 cells, the given ones set.
QStringList leader(const QString &code, const QString &change, const QMap<int, QString> &cells = {})
{
    // The name takes the last two digits of the code, so 600001 becomes 股01. The change lands in
    // cell 8, the column the table sorts by at first.
    QStringList row{code, "股" + code.right(2), u8"龙一", "2",   "10.50", "1.2", "800万", "1.50", change, "首板",
                    "0.3", "1.20亿",            "-300万",  "2.00亿", "8000万", "机器人", "5.1", "12.00亿", "90.00亿",
                    "6.5", "3.2",               "1.8",     "1.00亿", "2.00亿"};
    // Runs last, so a given cell wins over the default, even over `change` at key 8. Keys must lie
    // within 0 to 23, because indexing does not grow the list.
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
        row[it.key()] = it.value();
    return row;
}

// A plate's stock list whose first stock leads it, as the VRN app sends it.
QByteArray leaderList(const QString &code, const QString &name, const QString &mark, double change)
{
    // Filled with 51 zeros first because a QJsonArray can only be assigned at places that exist;
    // the highest one set below is 40.
    QJsonArray stock;
    for (int i = 0; i < 51; ++i)
        stock.append(0);
    stock[0] = code;
    stock[1] = name;
    stock[4] = QStringLiteral("机器人");
    stock[5] = 12.5;
    stock[6] = change;
    stock[24] = mark;
    stock[40] = 2;
    return QJsonDocument(QJsonObject{{"list", QJsonArray{stock}}}).toJson(QJsonDocument::Compact);
}
}

// Qt Test runs the private slots in the order declared here, with init() before each one and
// before each data row. tablesAsBuilt() comes first so that it sees the sort state before another
// test has touched it.
class TestPagesLeaders : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void tablesAsBuilt();
    void leadersSortedColouredAndCounted();
    void leadersFollowTheHeaderClick();
    void leadersPageAsksTheDay_data();
    void leadersPageAsksTheDay();
    void leadersPageOnAWeekendAsksNothing();

    void conceptRowsKeepTheirOrder();
    void scanShowsItsProgressAndCloses();
    void emptyStockFileStartsNoScan();
    void cancelStopsTheScanWithTheRowsSoFar();
    void completeScanIsNotRepeated();

private:
    // Chooses page 26 and, while its dialog is open, records it and runs `whileOpen` once it shows.
    ProgressSeen scanWith(std::function<void(QProgressDialog *)> whileOpen = {});
    // Raised by the presenter that initTestCase() installs and set to zero by init(), so a test
    // reads only its own failures.
    int failures = 0;
};

void TestPagesLeaders::initTestCase()
{
    // 10:32 in China, within trading hours.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(10, 32), Qt::OffsetFromUTC, 8 * 3600)));
    // Failures are counted here instead of being presented, which lets a test assert that there
    // were none.
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    newWindow();
    // 2024-05-17 stands only in recentDates, as its newest day, while 2024-05-16 is in both lists.
    // The live and history cases of leadersPageAsksTheDay() are built on these two dates.
    window->historyDates = QStringList{"2024-05-16", "2024-05-15"};
    window->recentDates = QStringList{"2024-05-15", "2024-05-16", "2024-05-17"};
    clearBoardFlags();
}

void TestPagesLeaders::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesLeaders::init()
{
    // Clearing the routes also drops the catch-all, so it is set again right after. A request that
    // a test has no route for then gets an empty object as its answer.
    service.clearRoutes();
    service.clearRequests();
    service.route("*", {}, "{}");
    FailureNotifier::resetThrottle();
    failures = 0;
    testsupport::closeTimedMessages();
}

void TestPagesLeaders::tablesAsBuilt()
{
    QTableWidget *jrly = window->jrlyTable;
    QVERIFY(window->pageWidget(7)->isAncestorOf(jrly));
    QCOMPARE(jrly->columnCount(), 24);
    QCOMPARE(jrly->horizontalHeaderItem(3)->text(), QStringLiteral("领涨\n次数"));
    QCOMPARE(jrly->horizontalHeaderItem(12)->text(), QStringLiteral(">300w\n大单净额"));
    QCOMPARE(jrly->horizontalHeaderItem(23)->text(), QStringLiteral("最大封单"));
    QCOMPARE(jrly->horizontalHeader()->sortIndicatorSection(), 8);
    QCOMPARE(jrly->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(window->todayLongyiSortColumn, 8);

    QTableWidget *ag = window->agTable;
    QVERIFY(window->pageWidget(26)->isAncestorOf(ag));
    QCOMPARE(ag->columnCount(), 3);
    QCOMPARE(ag->horizontalHeaderItem(2)->text(), QStringLiteral("所属概念板块"));
    QCOMPARE(ag->contextMenuPolicy(), Qt::DefaultContextMenu);
    // Not sortable: a header click leaves the rows as they came.
    window->getagFinished({{"600519.SH", u8"贵州茅台", "B"}, {"000001.SZ", u8"平安银行", "A"}});
    // Emits the header's signal directly, as a click would. An ascending sort on this column would
    // bring 000001.SZ to the top, since its text is A and the other row's is B.
    ag->horizontalHeader()->sectionClicked(2);
    QCOMPARE(column(ag, 0), (QStringList{"600519.SH", "000001.SZ"}));
}

void TestPagesLeaders::leadersSortedColouredAndCounted()
{
    // The changes read as 2, -1.5, 0 and 0. The two zeros tie, so only the first and last places
    // are certain and the middle rows are never checked by position.
    const Rows rows{leader("600001", "2.00"), leader("300002", "-1.50", {{7, "-0.5"}, {12, "0"}}),
                    leader("000003", "", {{11, "-2.00亿"}}), leader("600004", "0", {{11, ""}})};
    window->getTodayLongyi(rows);
    // By change, highest first; the empty text reads as 0 and the sort is not stable.
    QCOMPARE(column(window->jrlyTable, 0).first(), QStringLiteral("600001"));
    QCOMPARE(column(window->jrlyTable, 0).last(), QStringLiteral("300002"));
    // The kept rows must be in the same order as the table, not in the order they were passed in.
    QCOMPARE(testsupport::codesOf(window->todayLongyiRows), column(window->jrlyTable, 0));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("4"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));

    // Finds a row by its code after sorting, because the tied rows may come out either way round.
    auto at = [&](const QString &code) { return column(window->jrlyTable, 0).indexOf(code); };
    const int chinext = at("300002");
    QCOMPARE(foreground(window->jrlyTable, chinext, 1), ORANGE);
    // An invalid QColor is what a cell without a foreground of its own gives: the 300 code is
    // orange in this column, the 600 code is left plain.
    QCOMPARE(foreground(window->jrlyTable, at("600001"), 1), QColor());
    for (int r = 0; r < 4; ++r)
        QCOMPARE(foreground(window->jrlyTable, r, 2), MAGENTA);
    QCOMPARE(foreground(window->jrlyTable, chinext, 7), GREEN);
    QCOMPARE(foreground(window->jrlyTable, chinext, 8), GREEN);
    // "0" is red here, and an empty text green.
    QCOMPARE(foreground(window->jrlyTable, chinext, 12), RED);
    // Sorting and colouring treat these two rows differently: "0" and an empty change rank equal,
    // yet "0" is painted red and the empty text green.
    QCOMPARE(foreground(window->jrlyTable, at("600004"), 8), RED);
    QCOMPARE(foreground(window->jrlyTable, at("600004"), 11), GREEN);
    QCOMPARE(foreground(window->jrlyTable, at("000003"), 8), GREEN);
    QCOMPARE(foreground(window->jrlyTable, at("000003"), 11), GREEN);
    // The unit does not get in the way of the sign: 1.20亿 is red here, while -2.00亿 above is
    // green.
    QCOMPARE(foreground(window->jrlyTable, at("600001"), 11), RED);
    // Columns without a colour of their own.
    QCOMPARE(foreground(window->jrlyTable, at("600001"), 13), QColor());
    QCOMPARE(foreground(window->jrlyTable, chinext, 15), QColor());
    QVERIFY(!(window->jrlyTable->item(0, 0)->flags() & Qt::ItemIsEditable));

    // An empty result must replace the earlier one entirely, leaving no old rows in the table, the
    // kept list or the count.
    window->getTodayLongyi({});
    QCOMPARE(window->jrlyTable->rowCount(), 0);
    QVERIFY(window->todayLongyiRows.isEmpty());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

void TestPagesLeaders::leadersFollowTheHeaderClick()
{
    // Columns 6, 8 and 9 each put these rows in a different order or rest on a different way of
    // reading the text, so sorting by the wrong one shows up.
    const Rows rows{leader("600001", "1.00", {{6, "900万"}, {9, "2连板"}}),
                    leader("600002", "3.00", {{6, "1.10亿"}, {9, "首板"}}),
                    leader("600003", "2.00", {{6, "-50万"}, {9, "4天3板"}})};
    window->getTodayLongyi(rows);
    QCOMPARE(column(window->jrlyTable, 0), (QStringList{"600002", "600003", "600001"}));
    // The auction amount, as amounts: 1.10亿 above 900万.
    window->jrlyTable->horizontalHeader()->setSortIndicator(6, Qt::DescendingOrder);
    // The call names only the column, so the direction has to be set on the header beforehand.
    window->sortTableByColumnJRLY(6);
    QCOMPARE(window->todayLongyiSortColumn, 6);
    // Read without units, 900 would beat 1.10. As amounts they are 110,000,000, then 9,000,000,
    // then -500,000.
    QCOMPARE(column(window->jrlyTable, 0), (QStringList{"600002", "600001", "600003"}));
    QCOMPARE(testsupport::codesOf(window->todayLongyiRows), (QStringList{"600002", "600001", "600003"}));
    // The next result follows the remembered column, in the header's order.
    window->jrlyTable->horizontalHeader()->setSortIndicator(6, Qt::AscendingOrder);
    // The same rows go in again with no sort call after them, so the ascending order can only come
    // from the remembered column 6 and the header.
    window->getTodayLongyi(rows);
    QCOMPARE(column(window->jrlyTable, 0), (QStringList{"600003", "600001", "600002"}));
    // Board counts by their number of boards.
    window->jrlyTable->horizontalHeader()->setSortIndicator(9, Qt::DescendingOrder);
    window->sortTableByColumnJRLY(9);
    // These count as 3, 2 and 1 boards; 首板 has no digit and still ranks as one.
    QCOMPARE(column(window->jrlyTable, 9), (QStringList{"4天3板", "2连板", "首板"}));

    // The window is shared, and leadersPageAsksTheDay() later expects its rows by change, highest
    // first, so column 8 and the descending order are put back.
    window->todayLongyiSortColumn = 8;
    window->jrlyTable->horizontalHeader()->setSortIndicator(8, Qt::DescendingOrder);
}

void TestPagesLeaders::leadersPageAsksTheDay_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("live");
    QTest::newRow("newest day, live") << "2024-05-17" << true;
    QTest::newRow("history day") << "2024-05-16" << false;
}

void TestPagesLeaders::leadersPageAsksTheDay()
{
    QFETCH(QString, date);
    QFETCH(bool, live);
    // Index 0 answers with two plates and any other index with an empty list, which is how the
    // ranking is asked exactly twice below.
    service.route(vrn::PATH, {{"a", "RealRankingInfo"}}, R"({"list":[]})");
    service.route(vrn::PATH, {{"a", "RealRankingInfo"}, {"Index", "0"}}, R"({"list":[["801001"],["801002"]]})");
    // The first plate's leader has the lower change, so the expected order cannot simply be the
    // order of the plates. The two marks differ as well, and both stocks must be taken as leaders.
    service.route(vrn::PATH, {{"PlateID", "801001"}}, leaderList("300750", u8"宁德时代", u8"龙一", -1.234));
    service.route(vrn::PATH, {{"PlateID", "801002"}}, leaderList("600519", u8"贵州茅台", u8"板块龙一", 3.5));
    // Without this, the second data row would find the two rows of the first still in the table,
    // and the wait below would end before any new answer arrived.
    window->jrlyTable->setRowCount(0);
    choose(window->ui->radioButton_todayLy, date);
    QCOMPARE(window->pageStack->currentIndex(), 7);
    QTRY_COMPARE_WITH_TIMEOUT(window->jrlyTable->rowCount(), 2, 20000);
    QCOMPARE(column(window->jrlyTable, 0), (QStringList{"600519", "300750"}));
    // Changes are shown with two decimals: 3.5 becomes 3.50 and -1.234 becomes -1.23.
    QCOMPARE(column(window->jrlyTable, 8), (QStringList{"3.50", "-1.23"}));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));

    const QStringList ranking = targetsTo(vrn::PATH, "RealRankingInfo");
    QCOMPARE(ranking.size(), 2);
    // A live request carries no date at all; a history request must name its day. Both requests
    // are checked, not just the first.
    for (const QString &target : ranking)
        QCOMPARE(target.contains("&Date=" + date), !live);
    const QStringList leaders = targetsTo(vrn::PATH, "ZhiShuStockList_W8");
    QCOMPARE(leaders.size(), 2);
    for (const QString &target : leaders) {
        QCOMPARE(target.contains("&Date=" + date), !live);
        // Live, the leaders are those of the day so far.
        QCOMPARE(target.contains("&RStart=0925&"), live);
    }
    QCOMPARE(failures, 0);
}

void TestPagesLeaders::leadersPageOnAWeekendAsksNothing()
{
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages shown;
    // 2024-05-18 is a Saturday. The message recorder above has to exist before this choice, or the
    // box could come and go unrecorded.
    choose(window->ui->radioButton_todayLy, "2024-05-18");
    QTRY_VERIFY(shown.texts().contains(QStringLiteral("时间不再开盘时间内")));
    // Waited for before looking at the requests: an empty list read too early could merely mean
    // that nothing had been sent yet.
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY(targetsTo(vrn::PATH, "RealRankingInfo").isEmpty());
}

void TestPagesLeaders::conceptRowsKeepTheirOrder()
{
    // The codes are in neither ascending nor descending order, so a sort by code in either
    // direction would be noticed.
    const Rows rows{{"300750.SZ", u8"宁德时代", u8"锂电池，储能，固态电池"}, {"000001.SZ", u8"平安银行", u8"银行"},
                    {"600519.SH", u8"贵州茅台", u8"白酒"}};
    window->getagFinished(rows);
    QCOMPARE(window->agRows, rows);
    QCOMPARE(column(window->agTable, 0), (QStringList{"300750.SZ", "000001.SZ", "600519.SH"}));
    QCOMPARE(window->agTable->item(0, 2)->text(), QStringLiteral("锂电池，储能，固态电池"));
    // Unlike in the leaders table, a 300 code gets no colour here.
    QCOMPARE(foreground(window->agTable, 0, 1), QColor());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    // A short row leaves its missing cells empty.
    window->getagFinished({{"600000.SH"}});
    QCOMPARE(window->agTable->rowCount(), 1);
    QVERIFY(!window->agTable->item(0, 2) || window->agTable->item(0, 2)->text().isEmpty());
    window->getagFinished({});
    QCOMPARE(window->agTable->rowCount(), 0);
    QVERIFY(window->agRows.isEmpty());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

ProgressSeen TestPagesLeaders::scanWith(std::function<void(QProgressDialog *)> whileOpen)
{
    // The day is always the live one. With an empty `whileOpen`, the caller just gets the record
    // of what the dialog showed.
    return chooseWatchingProgress(window->ui->radioButton_A, "2024-05-17", whileOpen);
}

void TestPagesLeaders::scanShowsItsProgressAndCloses()
{
    // The answer for a stock without a route of its own, here 000001: it is asked for but yields
    // no row, hence three requests and two rows below.
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}}, R"({"ListJX":[]})");
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}, {"StockID", "600519"}}, R"({"ListJX":[["1","白酒"],["2","消费"]]})");
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}, {"StockID", "300750"}}, R"({"ListJX":[["3","锂电池"]]})");
    window->stockDataJson = QJsonObject{{u8"贵州茅台", "600519"}, {u8"宁德时代", "300750"}, {u8"平安银行", "000001"}};
    // A list that already holds a whole market is not scanned again, as
    // completeScanIsNotRepeated() shows, so the kept rows are emptied to let the scan start.
    window->agRows.clear();
    QVector<int> values;
    const ProgressSeen seen = scanWith([&](QProgressDialog *dialog) {
        connect(dialog, &QProgressDialog::canceled, this, [&values, dialog] { values << dialog->value(); });
    });
    QVERIFY(seen.opened);
    QVERIFY(!seen.stuck);
    QCOMPARE(seen.label, QStringLiteral("数据进度"));
    QCOMPARE(seen.cancel, QStringLiteral("取消"));
    QCOMPARE(seen.minimum, 0);
    // The places of the stock file.
    QCOMPARE(seen.maximum, 3);
    QCOMPARE(seen.size, QSize(600, 100));
    QVERIFY(seen.modal);
    // The slot has returned: the dialog has closed, the rows are shown.
    QCOMPARE(window->pageStack->currentIndex(), 26);
    QVERIFY(!window->agProgress->isVisible());
    QCOMPARE(window->agRows.size(), 2);
    QCOMPARE(window->agTable->rowCount(), 2);
    // Compares a sorted copy, so the test does not depend on the order in which the stocks' rows
    // were added.
    Rows sorted = window->agRows;
    std::sort(sorted.begin(), sorted.end());
    // The second entry of each plate is its name, and several names are joined with a full-width
    // comma. The codes gain their market: .SZ for 300750, .SH for 600519.
    QCOMPARE(sorted, (Rows{{"300750.SZ", u8"宁德时代", u8"锂电池"}, {"600519.SH", u8"贵州茅台", u8"白酒，消费"}}));
    QCOMPARE(targetsTo(vrn::PATH, "GetStockIDPlate").size(), 3);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));
    QCOMPARE(failures, 0);
}

void TestPagesLeaders::emptyStockFileStartsNoScan()
{
    window->stockDataJson = QJsonObject();
    window->agRows.clear();
    // Clearing agRows leaves the table itself alone, so its row count is noted here to prove later
    // that no empty result was put in its place.
    const int shown = window->agTable->rowCount();
    const testsupport::ShownMessages messages;
    const ProgressSeen seen = scanWith();
    // No scan of a market of nothing: no dialog, no empty result, the word of its own.
    QVERIFY(!seen.opened);
    QCOMPARE(messages.texts(), QStringList{stocklistgate::EMPTY_LIST});
    QVERIFY(testsupport::startsAnswered(window.get()));
    QCOMPARE(window->agTable->rowCount(), shown);
    QVERIFY(targetsTo(vrn::PATH, "GetStockIDPlate").isEmpty());
    QCOMPARE(failures, 0);
}

void TestPagesLeaders::cancelStopsTheScanWithTheRowsSoFar()
{
    // Only 600001 is answered; the other stocks wait without end. The test needs this narrower
    // route to win even though the broader one is registered after it.
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}, {"StockID", "600001"}}, R"({"ListJX":[["1","银行"]]})");
    service.hang(vrn::PATH, {{"a", "GetStockIDPlate"}});
    QJsonObject stocks;
    // Stopping at 9 keeps the codes at six digits and the names in the same order as the codes,
    // since QJsonObject sorts its keys. 600001 therefore comes first.
    for (int i = 1; i <= 9; ++i)
        stocks.insert(QStringLiteral("股票%1").arg(i), QStringLiteral("60000%1").arg(i));
    window->stockDataJson = stocks;
    window->agRows.clear();
    const ProgressSeen seen = scanWith([this](QProgressDialog *dialog) {
        // Once the first stock has answered and the sixth is asked, the user cancels: the sixth is asked after the
        // first answer is kept, and the cancel reaches the worker after that.
        QTRY_VERIFY_WITH_TIMEOUT(targetsTo(vrn::PATH, "GetStockIDPlate").size() >= 6, 20000);
        // Takes the first push button found in the dialog, which is right as long as the cancel
        // button is its only one.
        dialog->findChild<QPushButton *>()->click();
    });
    QVERIFY(seen.opened);
    QVERIFY(!seen.stuck);
    QVERIFY(!window->agProgress->isVisible());
    QTRY_COMPARE(window->agRows, (Rows{{"600001.SH", u8"股票1", u8"银行"}}));
    // The stopped scan has ended: it asks nothing more.
    QVERIFY(testsupport::runsEnded());
    // One answered and five still hanging make six. A seventh request would mean that the scan
    // went on after the cancel, so the count is read only once the runs have ended.
    QCOMPARE(targetsTo(vrn::PATH, "GetStockIDPlate").size(), 6);
    // Fewer rows than a whole market: the next visit scans again.
    service.clearRoutes();
    // Clearing removed the hanging route, so the new scan can finish, but also the catch-all from
    // init(), which has to be set again.
    service.route("*", {}, "{}");
    window->stockDataJson = QJsonObject{{u8"银行", "600001"}};
    const ProgressSeen again = scanWith();
    QVERIFY(again.opened);
    QVERIFY(!again.stuck);
}

void TestPagesLeaders::completeScanIsNotRepeated()
{
    window->stockDataJson = QJsonObject{{u8"贵州茅台", "600519"}};
    Rows complete;
    // 5000 rows are enough to count as a whole market, even though they are all alike and the
    // stock file names a single stock.
    for (int i = 0; i < 5000; ++i)
        complete << QStringList{"600000.SH", u8"浦发银行", u8"银行"};
    window->agRows = complete;
    // Taken before the next scan replaces window->agProgress. A QPointer turns null by itself once
    // its dialog is deleted, which the last check waits for.
    const QPointer<QProgressDialog> earlier = window->agProgress;
    const ProgressSeen seen = scanWith();
    QVERIFY(!seen.opened);
    QCOMPARE(window->pageStack->currentIndex(), 26);
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY(targetsTo(vrn::PATH, "GetStockIDPlate").isEmpty());
    QCOMPARE(window->agRows.size(), 5000);

    // One row short: a new scan with a new dialog; the one of the earlier scan is gone.
    window->agRows = complete.mid(1);
    const ProgressSeen next = scanWith();
    QVERIFY(next.opened);
    QVERIFY(!next.stuck);
    // One stock in the file means one request. None came from the first visit, which was checked
    // above, so this one belongs to the new scan.
    QCOMPARE(targetsTo(vrn::PATH, "GetStockIDPlate").size(), 1);
    QTRY_VERIFY(earlier.isNull());
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestPagesLeaders)
#include "tst_pages-leaders.moc"
