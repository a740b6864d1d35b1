/*
 * Drives one main window through its popularity, trend and new-high pages and checks what their
 * tables, titles and requests become. Some tests choose a page's radio button and wait while
 * workers fetch canned replies from a fake service; others hand made-up rows straight to the
 * window's result slots. The window, the service and the clock are shared by the tests, so the
 * setup before each test resets the dates, the clock, the routes and the recorded requests. Table
 * contents and the remembered sort column live on from test to test, and a test that depends on
 * them sets or clears them itself.
 */
#include <memory>

#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"

using RowTables = QList<QList<QStringList>>;

namespace {
// The market's clock: UTC+8.
QDateTime marketTime(int day, int hour, int minute)
{
    // The offset is part of the value, so the result is the same instant whatever zone the machine
    // is in: marketTime(20, 17, 0) is 17:00 on 2024-05-20, which is 09:00 UTC. Year and month are
    // fixed, the day is of May 2024.
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute), Qt::OffsetFromUTC, 8 * 3600);
}
}

// Qt Test runs the private slots in the order declared here, with init() before each test and
// again before each row of a _data table. pagesAtStart() comes first and so sees the window before
// a test has sorted or filled it.
class TestPagesSentiment : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pagesAtStart();
    void popularityPageFillsFromFiveSources();
    void popularityColours_data();
    void popularityColours();
    void anEmptySourceEmptiesOnlyItsTable();
    void trendPageFills_data();
    void trendPageFills();
    void trendRowsFollowTheRememberedColumn();
    void newHighDays_data();
    void newHighDays();
    void newHighTitlesAndShortRows();
    void overlappingNewHighStartsGiveOneSuffix();
    void groupClickFillsTheClickedDays();
    void overtakenDetailResultIsDropped();
};

void TestPagesSentiment::initTestCase()
{
    // The clock is set before the window exists, so whatever the window reads from it while being
    // built is already the fixture's day. A failed check returns here and no window is made.
    QVERIFY(enterFixture(marketTime(20, 17, 0)));
    newWindow();
}

void TestPagesSentiment::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesSentiment::init()
{
    // Both lists hold the same nine days, the first ascending and the second newest first. The
    // weekends of the 11th and the 18th are left out. Counting seven listed days back from
    // 2024-05-17 ends at 2024-05-09, so the list is long enough for the new-high page when it
    // starts one day earlier.
    window->recentDates = QStringList{"2024-05-08", "2024-05-09", "2024-05-10", "2024-05-13", "2024-05-14",
                                      "2024-05-15", "2024-05-16", "2024-05-17", "2024-05-20"};
    window->historyDates = QStringList{"2024-05-20", "2024-05-17", "2024-05-16", "2024-05-15", "2024-05-14",
                                       "2024-05-13", "2024-05-10", "2024-05-09", "2024-05-08"};
    clearBoardFlags();
    // newHighDays() moves the clock to 10:00 for one of its rows; this brings it back.
    Clock::setNow(marketTime(20, 17, 0));
    service.clearRoutes();
    // Tests count the recorded requests, so those of the test before must be gone.
    service.clearRequests();
    closeTimedMessages();
}

void TestPagesSentiment::pagesAtStart()
{
    QTableWidget *trend = window->zqfktTable;
    QVERIFY(window->pageWidget(4)->isAncestorOf(trend));
    QCOMPARE(trend->columnCount(), 9);
    QCOMPARE(trend->horizontalHeaderItem(3)->text(), QStringLiteral("跌涨幅%"));
    QCOMPARE(trend->columnWidth(8), 1080);
    // Column 2 descending is the starting order. The tests that sort by another column go back to
    // it, as header and window are shared.
    QCOMPARE(trend->horizontalHeader()->sortIndicatorSection(), 2);
    QCOMPARE(trend->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QVERIFY(trend->horizontalHeader()->sectionsMovable());

    // Left to right: the community, Tongdaxin, the VRN app, Tonghuashun, East Money.
    auto *row = qobject_cast<QHBoxLayout *>(window->pageWidget(3)->layout());
    QVERIFY(row);
    const QList<QTableWidget *> order{window->rqbtgbtTable, window->rqbtdxtTable, window->rqbvrntTable,
                                      window->rqbthstTable, window->rqbwctTable};
    // The position in the layout is compared, not the geometry, so the window need not be shown.
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(row->itemAt(i)->widget(), order.at(i));
    QCOMPARE(window->rqbthstTable->columnCount(), 4);
    QCOMPARE(window->rqbvrntTable->horizontalHeaderItem(3)->text(), QStringLiteral("排名\n变化"));
    QCOMPARE(window->rqbtgbtTable->columnWidth(4), 162);
    QVERIFY(!window->rqbvrntTable->horizontalHeader()->sectionsMovable());

    // The lists run in parallel: index i is the same day in each of them. Loops over the days use
    // one index for all four, which holds only while the sizes agree.
    QCOMPARE(window->brxgTables.size(), 7);
    QCOMPARE(window->brxgxzTables1.size(), 7);
    QCOMPARE(window->brxgxzTables2.size(), 7);
    QCOMPARE(window->brxgGroupBoxes.size(), 7);
    QVERIFY(window->pageWidget(34)->isAncestorOf(window->brxgxzTables2.last()));
    QCOMPARE(window->brxgxzGroupBox->title(), QStringLiteral("今日新增个股"));
    QCOMPARE(window->brxgxzAllGroupBox->title(), QStringLiteral("全部个股"));
}

// Six routes serve five sources, as the last one needs a ranking and then the quotes for it. The
// VRN route is also matched by its "a" parameter because other pages send their requests to the
// same path.
void TestPagesSentiment::popularityPageFillsFromFiveSources()
{
    service.routeFile("/new/nrnt/getNoticeStock", {}, "rqb/tgb.json");
    service.routeFile("/TQLEX", {}, "rqb/tdx.json");
    service.routeFile(vrn::PATH, {{"a", "GetHotPHB"}}, "rqb/vrn.json");
    service.routeFile("/open/api/hot_list/v1/hot_stock/a/hour/data.txt", {}, "rqb/ths.json");
    service.routeFile("/stockrank/getAllCurrentList", {}, "rqb/dc_rank.json");
    service.routeFile("/api/qt/ulist.np/get", {}, "rqb/dc_quotes.json");
    // Any day: the rankings are the current ones.
    choose(window->ui->radioButton_rq, "2024-05-18");
    QCOMPARE(window->pageStack->currentIndex(), 3);
    // The sources answer independently and in no fixed order, so the test waits on the kept rows
    // of each. The other four are awaited as one sum: 3 VRN, 2 THS, 2 TGB and 2 TDX rows make 9.
    QTRY_COMPARE_WITH_TIMEOUT(window->rqbDcRows.size(), 3, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->rqbVrnRows.size() + window->rqbThsRows.size() + window->rqbTgbRows.size()
                                  + window->rqbTdxRows.size(),
                              9, 20000);
    QCOMPARE(column(window->rqbwctTable, 1), (QStringList{"600519", "000001", "830799"}));
    QCOMPARE(column(window->rqbtgbtTable, 4), (QStringList{"银行、 破净", ""}));
    QCOMPARE(column(window->rqbvrntTable, 3), (QStringList{"5↑ ", "3↓ ", "0↓ "}));
    QCOMPARE(column(window->rqbthstTable, 3), (QStringList{"汽车整车, 锂电池", ""}));
    QCOMPARE(column(window->rqbtdxtTable, 0), (QStringList{"1", "2"}));
    // The worker's order stands; the VRN header shows its indicator on the rank change.
    QCOMPARE(window->rqbvrntTable->horizontalHeader()->sortIndicatorSection(), 3);
    QVERIFY(window->rqbvrntTable->verticalHeader()->isHidden());
}

// Each case is a single row for the table named by the tag, and the colour expected in one of its
// cells. Zero sits on the green side in the VRN, TDX and DC cases, so red there needs a change
// above 0 or, for TDX, an empty text.
void TestPagesSentiment::popularityColours_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour"); // invalid: the table's own colour
    // The arrow decides, not the number before it: "0↓ " is green just as a larger fall would be.
    QTest::newRow("VRN rise mark") << "VRN" << QStringList{"1", "600000", "a", "5↑ ", "1"} << 3 << RED;
    QTest::newRow("VRN fall mark") << "VRN" << QStringList{"1", "600000", "a", "0↓ ", "1"} << 3 << GREEN;
    QTest::newRow("VRN change above 0") << "VRN" << QStringList{"1", "600000", "a", "1↓ ", "0.5"} << 4 << RED;
    QTest::newRow("VRN change 0") << "VRN" << QStringList{"1", "600000", "a", "1↓ ", "0"} << 4 << GREEN;
    QTest::newRow("TDX negative") << "TDX" << QStringList{"1", "600000", "a", "-1.2", ""} << 3 << GREEN;
    QTest::newRow("TDX zero") << "TDX" << QStringList{"1", "600000", "a", "0", ""} << 3 << GREEN;
    QTest::newRow("TDX positive") << "TDX" << QStringList{"1", "600000", "a", "2.5", ""} << 3 << RED;
    // An empty text is not taken as zero: "0" gives green, no text gives red.
    QTest::newRow("TDX empty") << "TDX" << QStringList{"1", "600000", "a", "", ""} << 3 << RED;
    // The price cell takes its colour from the change beside it. The price is 10 in both price
    // cases; a change of 1.5 turns it red and -1 turns it green.
    QTest::newRow("DC price of a rise") << "DC" << QStringList{"1", "600000", "a", "10", "1.5"} << 3 << RED;
    QTest::newRow("DC change of a rise") << "DC" << QStringList{"1", "600000", "a", "10", "1.5"} << 4 << RED;
    QTest::newRow("DC price of a fall") << "DC" << QStringList{"1", "600000", "a", "10", "-1"} << 3 << GREEN;
    QTest::newRow("DC unchanged") << "DC" << QStringList{"1", "600000", "a", "10", "0"} << 4 << GREEN;
    // The name's colour comes from the code in column 1: 300001 makes it orange, while 688001
    // leaves the table's colour.
    QTest::newRow("ChiNext name") << "THS" << QStringList{"1", "300001", "a", "x"} << 2 << ORANGE;
    QTest::newRow("STAR name") << "TGB" << QStringList{"1", "688001", "a", "x", "y"} << 2 << QColor();
    QTest::newRow("rank") << "VRN" << QStringList{"1", "300001", "a", "1↑ ", "1"} << 0 << QColor();
}

void TestPagesSentiment::popularityColours()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, row);
    QFETCH(int, column);
    QFETCH(QColor, colour);
    // Calling the result slot directly skips the service and the worker, so the outcome depends on
    // nothing but the row and the tag.
    window->getRqbFinished({row}, tag);
    const QMap<QString, QTableWidget *> tables{{"VRN", window->rqbvrntTable}, {"TDX", window->rqbtdxtTable},
                                               {"THS", window->rqbthstTable}, {"DC", window->rqbwctTable},
                                               {"TGB", window->rqbtgbtTable}};
    // A tag missing from the map would give a null table here, so a new data row needs one of
    // these five tags.
    QCOMPARE(foreground(tables.value(tag), 0, column), colour);
}

void TestPagesSentiment::anEmptySourceEmptiesOnlyItsTable()
{
    // Two tables are filled first, so the empty THS result can be seen to clear its own table and
    // leave the TGB row alone.
    window->getRqbFinished({{"1", "600000", "a", "x"}, {"2", "600001", "b", "y"}}, "THS");
    window->getRqbFinished({{"1", "600000", "a", "x", "y"}}, "TGB");
    window->getRqbFinished({}, "THS");
    QCOMPARE(window->rqbthstTable->rowCount(), 0);
    QVERIFY(window->rqbThsRows.isEmpty());
    QCOMPARE(window->rqbtgbtTable->rowCount(), 1);
    // The number box shows the size of the latest result, here 0, and not a sum over the five
    // tables.
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    // A tag of no table changes none, and still shows its count.
    window->getRqbFinished({{"1"}, {"2"}}, "vrn");
    // Tags are matched with their case: "vrn" is not "VRN", so its two rows reach no table
    // although the count becomes 2.
    QCOMPARE(window->rqbtgbtTable->rowCount(), 1);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));
}

// The empty key stands for the live day and serves twice: as the expected "Day" value and as the
// switch for what else the request must carry.
void TestPagesSentiment::trendPageFills_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dayKey");
    QTest::newRow("newest day: live, no day sent") << "2024-05-20" << QString();
    QTest::newRow("history day: its eight digits") << "2024-05-15" << "20240515";
}

void TestPagesSentiment::trendPageFills()
{
    QFETCH(QString, date);
    QFETCH(QString, dayKey);
    service.routeFile(vrn::PATH, {{"a", "GetFengKListBest"}}, "fengkou/list.json");
    // Both data rows get the same four-row reply. Rows left by the first would satisfy the wait
    // below at once in the second, before its request was even sent.
    window->fengKouRows.clear();
    // The remembered column and the header's indicator are separate state, so both are put back to
    // column 2.
    window->fengKouSortColumn = 2;
    window->zqfktTable->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    // Set before the page is chosen, so that it is in force when the rows arrive: the STAR stock
    // is then left out and four rows remain.
    window->kcFlag = true;
    choose(window->ui->radioButton_fk, date);
    QCOMPARE(window->pageStack->currentIndex(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(window->fengKouRows.size(), 4, 20000);
    // The path is shared by several actions, so the trend requests are picked out before they are
    // counted.
    QList<RecordedRequest> requests;
    for (const RecordedRequest &r : service.requestsTo(vrn::PATH))
        if (r.queryValue("a") == "GetFengKListBest")
            requests.append(r);
    QCOMPARE(requests.size(), 1);
    // A live request has no day and no PhoneOSNew parameter; a history request has both. An empty
    // and a null QString compare equal, so the null key matches the empty value of the live case.
    QCOMPARE(QString::fromUtf8(requests.at(0).queryValue("Day")), dayKey);
    QCOMPARE(requests.at(0).query.contains("PhoneOSNew"), !dayKey.isEmpty());
    QCOMPARE(window->jxNew, dayKey.isEmpty());
    // The strongest first, the STAR stock dropped; times at the market's clock.
    QCOMPARE(column(window->zqfktTable, 0), (QStringList{"600001", "300001", "000001", "830001"}));
    QCOMPARE(column(window->zqfktTable, 7), (QStringList{"09:40", "10:10", "--", "--"}));
    // The kept row holds raw seconds while the table shows a clock time: 1715910000 is 01:40 UTC
    // on 2024-05-17, shown as 09:40 at UTC+8.
    QCOMPARE(window->fengKouRows.at(0).at(7), QStringLiteral("1715910000"));
    QCOMPARE(foreground(window->zqfktTable, 0, 3), RED);
    QCOMPARE(foreground(window->zqfktTable, 1, 3), GREEN);
    QCOMPARE(foreground(window->zqfktTable, 2, 3), GREEN);
    QCOMPARE(foreground(window->zqfktTable, 1, 1), ORANGE);
    QCOMPARE(foreground(window->zqfktTable, 0, 4), QColor());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("4"));
}

void TestPagesSentiment::trendRowsFollowTheRememberedColumn()
{
    // The amounts carry units, 万 for ten thousand and 亿 for a hundred million, so they must be
    // sorted by value: 120,000,000, then 80,000,000, then -5,000,000. By the bare numbers 8000
    // would come before 1.2.
    const Rows rows{{"000001", "a", "1", "1", "-500万", "0", "0", "100", ""},
                    {"000002", "b", "2", "1", "1.2亿", "0", "0", "300", ""},
                    {"000003", "c", "3", "1", "8000万", "0", "0", "200", ""}};
    window->fengKouSortColumn = 4;
    window->zqfktTable->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
    // A new result is sorted by the remembered column when it arrives; no click is needed.
    window->getFengKouFinished(rows);
    QCOMPARE(column(window->zqfktTable, 4), (QStringList{"1.2亿", "8000万", "-500万"}));
    // A click on the time column: the latest first.
    window->zqfktTable->horizontalHeader()->setSortIndicator(7, Qt::AscendingOrder);
    // The slot is called directly, with the indicator already on column 7. The kept rows are
    // reordered too, by their raw times 300, 200 and 100, and column 7 is remembered for the next
    // result.
    window->sortTableByColumnZQFK(7);
    QCOMPARE(testsupport::codesOf(window->fengKouRows), (QStringList{"000002", "000003", "000001"}));
    QCOMPARE(window->fengKouSortColumn, 7);
    window->getFengKouFinished({});
    QCOMPARE(window->zqfktTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    // The window outlives this test, so the starting order is put back.
    window->fengKouSortColumn = 2;
    window->zqfktTable->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
}

// The last two rows expect the same seven days for different reasons: once today is skipped
// because of the hour, once the chosen day is itself the older one. "live" tells whether the first
// request must go out as the live one.
void TestPagesSentiment::newHighDays_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("live");
    const QStringList newest{"2024-05-20", "2024-05-17", "2024-05-16", "2024-05-15", "2024-05-14", "2024-05-13",
                             "2024-05-10"};
    const QStringList before{"2024-05-17", "2024-05-16", "2024-05-15", "2024-05-14", "2024-05-13", "2024-05-10",
                             "2024-05-09"};
    QTest::newRow("newest day after close") << "2024-05-20" << 17 << newest << true;
    // Before the close today's list is not complete: the seven days before it, all stored.
    QTest::newRow("newest day at 10:00") << "2024-05-20" << 10 << before << false;
    QTest::newRow("older day") << "2024-05-17" << 17 << before << false;
}

// Follows one page choice through to its seven day requests. Index 0 is the newest day and index 6
// the oldest, in the titles, the tables and the requests alike.
void TestPagesSentiment::newHighDays()
{
    QFETCH(QString, date);
    QFETCH(int, hour);
    QFETCH(QStringList, titles);
    QFETCH(bool, live);
    Clock::setNow(marketTime(20, hour, 0));
    service.routeFile(vrn::PATH, {{"a", "GroupCount_w28"}}, "brxg/history.json");
    // A live request matches this route and the one above. The replies differ in their totals, so
    // the count in the first title, 20 for live and 17 for history, shows which one was served.
    service.routeFile(vrn::PATH, {{"a", "GroupCount_w28"}, {"apiv", "w36"}}, "brxg/live.json");
    window->brxgTables.at(3)->setColumnCount(3);
    window->brxgTables.at(3)->setRowCount(1);
    window->brxgTables.at(3)->setItem(0, 0, new QTableWidgetItem("old"));
    choose(window->ui->radioButton_brxg, date);
    QCOMPARE(window->pageStack->currentIndex(), 34);
    // The same days as before keep their titles until the answer comes: wait for the answer itself.
    QTRY_COMPARE_WITH_TIMEOUT(column(window->brxgTables.at(3), 0), (QStringList{"机器人 概念", "光伏"}), 20000);
    // The count is added to a title with the answer, so a '|' in the last box shows that its day
    // has arrived as well.
    QTRY_VERIFY_WITH_TIMEOUT(window->brxgGroupBoxes.at(6)->title().contains('|'), 20000);
    QStringList shown;
    // Only the date before the '|' is compared here: "2024-05-20|新高数量20" gives "2024-05-20".
    for (QGroupBox *box : window->brxgGroupBoxes)
        shown << box->title().section('|', 0, 0);
    QCOMPARE(shown, titles);
    QList<RecordedRequest> requests;
    for (const RecordedRequest &r : service.requestsTo(vrn::PATH))
        if (r.queryValue("a") == "GroupCount_w28")
            requests.append(r);
    // One request per day. Were a day asked twice, the positions checked below would no longer
    // match the titles.
    QCOMPARE(requests.size(), 7);
    QCOMPARE(requests.at(0).queryValue("apiv") == "w36", live);
    QCOMPARE(requests.at(6).queryValue("Date"), titles.at(6).toUtf8());
    QCOMPARE(window->brxgGroupBoxes.at(0)->title(), titles.at(0) + (live ? "|新高数量20" : "|新高数量17"));
    QCOMPARE(column(window->brxgTables.at(3), 0), (QStringList{"机器人 概念", "光伏"}));
}

void TestPagesSentiment::newHighTitlesAndShortRows()
{
    // The slot adds its count to the date already in each title, so the dates must be there first.
    // They run from 2024-05-20 down to 2024-05-14.
    for (int i = 0; i < 7; ++i)
        window->brxgGroupBoxes.at(i)->setTitle(QStringLiteral("2024-05-%1").arg(20 - i));
    // A row holds id, name, total and today's number. The first day's totals are 12, 5 and 3,
    // which makes the 20 in its title. Only two days are given for seven boxes.
    RowTables days{{{"885", "机器人", "12", "3"}, {"886", "芯片", "5", ""}, {"887", "算力", "3", "1"}},
                   {{"888", "光伏"}, {"889", "储能", "x", ""}}};
    window->getbrxgFinished(QVariant::fromValue(days));
    QCOMPARE(window->brxgGroupBoxes.at(0)->title(), QStringLiteral("2024-05-20|新高数量20"));
    // A row of two texts adds nothing, a total that is no number neither.
    QCOMPARE(window->brxgGroupBoxes.at(1)->title(), QStringLiteral("2024-05-19|新高数量0"));
    // A day for which the payload has no list still gets its count, 0.
    QCOMPARE(window->brxgGroupBoxes.at(6)->title(), QStringLiteral("2024-05-14|新高数量0"));
    QTableWidget *first = window->brxgTables.at(0);
    QCOMPARE(first->horizontalHeaderItem(1)->text(), QStringLiteral("总"));
    // The given widths hold, also under the header's own minimum section size.
    QCOMPARE(first->columnWidth(0), 74);
    QCOMPARE(first->columnWidth(1), 36);
    QCOMPARE(first->columnWidth(2), 33);
    QCOMPARE(column(first, 0), (QStringList{"机器人", "芯片", "算力"}));
    // The group's id is not shown but kept with the name cell; it is the value that later goes out
    // as the GroupID of a stock request.
    QCOMPARE(first->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("885"));
    QCOMPARE(column(first, 2), (QStringList{"3", "", "1"}));
    // Short rows stay in the table with blank cells, although they add nothing to the count.
    QCOMPARE(column(window->brxgTables.at(1), 0), (QStringList{"光伏", "储能"}));
    QCOMPARE(column(window->brxgTables.at(1), 1), (QStringList{"", "x"}));
    // A payload of another type shows nothing.
    window->getbrxgFinished(QVariant(QStringLiteral("x")));
    QCOMPARE(window->brxgTables.at(0)->rowCount(), 0);
}

// Two starts 200 ms apart while the history replies are slow: each title carries one count, of the newer start's days.
void TestPagesSentiment::overlappingNewHighStartsGiveOneSuffix()
{
    Clock::setNow(marketTime(20, 17, 0));
    // The hung request never answers, so the first run can end only at its deadline. 1.5 seconds
    // keeps that well inside the waits of 20 seconds below.
    requestlimits::setWorkerDeadlineMs(1500);
    service.routeFile(vrn::PATH, {{"a", "GroupCount_w28"}}, "brxg/history.json");
    // The run from 2024-05-17 reaches this day; the run from 2024-05-15 goes back in time and
    // never asks for it.
    service.hang(vrn::PATH, {{"a", "GroupCount_w28"}, {"Date", "2024-05-16"}});
    window->startBrxgDays(QStringLiteral("2024-05-17"), false);
    // The second start comes while the first run waits on its slow day.
    const auto slowDayAsked = [this] {
        for (const RecordedRequest &r : service.requestsTo(vrn::PATH))
            if (r.queryValue("Date") == "2024-05-16")
                return true;
        return false;
    };
    // Without this wait the second start could come before the first run had sent its slow
    // request, and the two would not overlap as intended.
    QTRY_VERIFY_WITH_TIMEOUT(slowDayAsked(), 20000);
    window->startBrxgDays(QStringLiteral("2024-05-15"), false);
    QTRY_VERIFY_WITH_TIMEOUT(window->brxgGroupBoxes.at(0)->title().contains('|'), 20000);
    // The older run ended at its deadline; the newer one, which asks nothing slow, shows alone.
    QTRY_VERIFY_WITH_TIMEOUT(window->brxgGroupBoxes.at(6)->title().contains('|'), 20000);
    // Once the runs have ended, no late result can add a second count, so the check that follows
    // is final.
    QVERIFY(testsupport::runsEnded());
    for (QGroupBox *box : window->brxgGroupBoxes)
        QCOMPARE(box->title().count(QStringLiteral("|新高数量")), 1);
    QCOMPARE(window->brxgGroupBoxes.at(0)->title(), QStringLiteral("2024-05-15|新高数量17"));
    requestlimits::reset();
}

// Day d has the title date 20 - d. Group 885 is present on days 0, 2 and 5, day 1 has only group
// 886, and the remaining days are empty. A click on 885 must therefore mark and fill exactly three
// days.
void TestPagesSentiment::groupClickFillsTheClickedDays()
{
    for (int i = 0; i < 7; ++i)
        window->brxgGroupBoxes.at(i)->setTitle(QStringLiteral("2024-05-%1").arg(20 - i));
    RowTables days;
    for (int i = 0; i < 7; ++i)
        days.append(Rows());
    // Group 885 is in the second row, so the click below has to go by the clicked row and not by
    // the first one.
    for (int d : {0, 2, 5})
        days[d] = {{"886", "芯片", "5", ""}, {"885", "机器人", "12", "3"}};
    days[1] = {{"886", "芯片", "5", ""}};
    window->getbrxgFinished(QVariant::fromValue(days));
    service.routeFile(vrn::PATH, {{"a", "GetGroupStock_ByGroup_W28"}}, "brxg/stocks.json");
    QTableWidgetItem *clicked = window->brxgTables.at(2)->item(1, 0);
    // The signal is emitted by hand; no mouse event or visible window is needed.
    emit window->brxgTables.at(2)->itemClicked(clicked);
    QCOMPARE(window->brxgHighlightRows, (QVector<int>{0, 2, 5}));
    // The same group becomes the current item in the other marked tables too, here in that of day
    // 5.
    QCOMPARE(window->brxgTables.at(5)->currentItem()->text(), QStringLiteral("机器人"));
    QTRY_COMPARE_WITH_TIMEOUT(window->brxgxzTables2.at(5)->rowCount(), 3, 20000);
    QList<QByteArray> dates;
    for (const RecordedRequest &r : service.requestsTo(vrn::PATH))
        if (r.queryValue("a") == "GetGroupStock_ByGroup_W28") {
            QCOMPARE(r.queryValue("GroupID"), QByteArray("885"));
            // The dates are those of the titles: day 2 gives 2024-05-18, which is not among the
            // listed days, and day 5 gives 2024-05-15.
            dates << r.queryValue("Date");
        }
    // Today's list from the quote host, without a date.
    QCOMPARE(dates, (QList<QByteArray>{"", "2024-05-18", "2024-05-15"}));
    // Both detail tables of a day go together: the first holds one stock, the second three, and
    // the days without the group show none.
    for (int d = 0; d < 7; ++d) {
        const bool shown = d == 0 || d == 2 || d == 5;
        QCOMPARE(window->brxgxzTables1.at(d)->rowCount(), shown ? 1 : 0);
        QCOMPARE(window->brxgxzTables2.at(d)->rowCount(), shown ? 3 : 0);
    }
    QTableWidget *all = window->brxgxzTables2.at(0);
    QCOMPARE(all->horizontalHeaderItem(2)->text(), QStringLiteral("涨幅"));
    QCOMPARE(column(all, 2), (QStringList{"-3.45679", "5", "0"}));
    // Only the change column is coloured, and 0 counts as green along with the falls.
    QCOMPARE(foreground(all, 0, 2), GREEN);
    QCOMPARE(foreground(all, 1, 2), RED);
    QCOMPARE(foreground(all, 2, 2), GREEN);
    QCOMPARE(foreground(all, 0, 1), QColor());
    QVERIFY(all->verticalHeader()->isHidden());
    // A click on a stock selects its name in every detail table.
    emit all->itemClicked(all->item(1, 1));
    // The stock is found by its text in the table of another day, not by its row number there.
    QCOMPARE(window->brxgxzTables2.at(2)->currentItem()->text(), QStringLiteral("丙股份"));
    QVERIFY(window->brxgxzTables2.at(2)->styleSheet().contains("red"));
}

// Sets the asked days and group by hand and then reports an answer for others. A result counts
// only if the answer announced just before it matches what was asked last.
void TestPagesSentiment::overtakenDetailResultIsDropped()
{
    window->brxgHighlightRows = {1};
    window->brxgxzAsked = {{"2024-05-17"}, "886"};
    window->getbrxgxzAnswered({"2024-05-20", "2024-05-16"}, "885");
    window->getbrxgxzFinished(QVariant::fromValue(RowTables{{{"600001", "a", "1"}}, {}}),
                              QVariant::fromValue(RowTables{{{"600001", "a", "1"}}, {}}));
    // These are fourteen tables, among them those of days 0, 2 and 5 that the test before filled
    // in this same window. They must be empty as well.
    for (QTableWidget *table : window->brxgxzTables1 + window->brxgxzTables2)
        QCOMPARE(table->rowCount(), 0);
    // Now the answer matches the request, so the next result is accepted.
    window->getbrxgxzAnswered({"2024-05-17"}, "886");
    // A shorter result than the clicked days reads no missing list.
    window->brxgHighlightRows = {1, 4};
    // List n belongs to the n-th marked day: the single list goes to day 1, and day 4 has none and
    // stays empty. The second argument is an invalid QVariant and stands for no lists at all.
    window->getbrxgxzFinished(QVariant::fromValue(RowTables{{{"600001", "a", "1"}}}), QVariant());
    QCOMPARE(window->brxgxzTables1.at(1)->rowCount(), 1);
    QCOMPARE(window->brxgxzTables1.at(4)->rowCount(), 0);
}

// The class is defined in a .cpp file, so the moc output must be included here for its slots and
// meta-object to be compiled in.
QTEST_MAIN(TestPagesSentiment)
#include "tst_pages-sentiment.moc"
