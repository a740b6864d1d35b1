/*
 * Drives the main window's stock-list pages against a fake service and a set clock, and checks
 * what each page asks for, shows, sorts, colours and keeps. One window is built before the first
 * test and shared by the tests after it. Most tests route an answer, choose a radio button with a
 * date, wait for the rows, then compare the logged requests with the table, the kept rows and the
 * sort indicator. Others call a finish handler or emit a header signal directly, with no request
 * in between. Dates, clock, routes and the request log are reset before each run, but rows,
 * remembered sort columns and table contents carry over, so a test that depends on them must set
 * them itself.
 */
#include <memory>

#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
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
#include "workers/dragontiger/thslhb.h"

namespace {
// The background expected on deal cells that name the clicked stock.
const QColor HIGHLIGHT(239, 147, 1);
// NEWEST is the day the clock stands on, a Friday, and ends recentDates. OLDER is in both date
// lists. WEEKEND_DAY is the Saturday after and is in neither.
const QString NEWEST = QStringLiteral("2024-05-17");
const QString OLDER = QStringLiteral("2024-05-16");
const QString WEEKEND_DAY = QStringLiteral("2024-05-18");

// Gives one colour per row, top to bottom, so an expected list must have as many entries as the
// table has rows. Cells expected to be plain are compared with an invalid QColor().
QList<QColor> colours(const QTableWidget *table, int c)
{
    QList<QColor> out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << foreground(table, r, c);
    return out;
}

QStringList filled(int columns)
{
    QStringList row;
    for (int i = 0; i < columns; ++i)
        row << QStringLiteral("x");
    return row;
}

}

// Qt Test runs the private slots in the order they are declared and pairs a test with its data by
// the "_data" suffix, so moving a slot changes the state the next one starts from.
class TestPagesDragonTiger : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // These come first because they check the window as built: column widths and sort indicators
    // would no longer be the starting ones after a page has run or a header test has set them.
    void tablesAtStart_data();
    void tablesAtStart();
    void reviewPageAtStart();

    void seatListByNetBuy();
    void seatListEmptyOrFailed_data();
    void seatListEmptyOrFailed();
    void seatListHeaderClicks();
    void dayWithoutAListStartsNothing_data();
    void dayWithoutAListStartsNothing();

    void hotMoneyListLiveAndHistory_data();
    void hotMoneyListLiveAndHistory();
    void hotMoneyEmptyListClearsThePage();

    void tonghuashunListAnyDay();
    void tonghuashunFreshRowsFollowTheRememberedColumn();

    void reviewPageFills();
    void reviewLadderLabels();
    void reviewDealsHighlightTheSameStock();
};

void TestPagesDragonTiger::initTestCase()
{
    // Five past five on a trading Friday is later than the closing-time limits the pages warn
    // about, so today's lists count as out. A failure here stops the whole class before any test
    // runs.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(17, 5))));
    newWindow();
}

void TestPagesDragonTiger::cleanupTestCase()
{
    leaveFixture();
}

// Runs before each test function and again before each data row, so rows of one test do not see
// each other's routes or requests.
void TestPagesDragonTiger::init()
{
    // The two lists run in opposite directions: historyDates newest first and without the current
    // day, recentDates oldest first and ending with it.
    window->historyDates = QStringList{OLDER, "2024-05-15", "2024-05-14"};
    window->recentDates = QStringList{"2024-05-14", "2024-05-15", OLDER, NEWEST};
    clearBoardFlags();
    // Set again each time because dayWithoutAListStartsNothing moves the clock to earlier hours.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 5)));
    service.clearRoutes();
    // The tests compare the complete list of requests for an action, so one left from an earlier
    // run would break the comparison.
    service.clearRequests();
    // Well-formed empty answers are the fallback for requests a test does not route. Tests add
    // narrower routes afterwards and rely on those being used instead.
    service.route(vrn::PATH, {}, "{\"list\":[],\"List\":[]}");
    service.route(thslhb::PATH, {}, "{\"data\":{\"items\":[]}}");
    // A box still open from an earlier test would fail the check that a good seat list shows no
    // message.
    closeTimedMessages();
}

// Leaves the page unchecked first, so every choice runs the page as a click does.
void TestPagesDragonTiger::tablesAtStart_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("indicator");
    // Labels and widths are read by the same index, so a new column needs an entry in both. The
    // last number is the column that carries the sort indicator at start, here 2, the change in
    // percent.
    QTest::newRow("hot-money list")
        << "yzlhTable" << 5
        << QStringList{"代码", "名称", "涨幅", "净买入", "关联数", "成交额", "总市值", "流通市值", "振幅", "换手率",
                       "风口概念"}
        << QList<int>{74, 87, 67, 87, 54, 87, 101, 101, 74, 60, 1351} << 2;
    // The indicator starts on column 9, net buy, the same column that fresh rows are sorted by.
    QTest::newRow("seat list")
        << "lhxwtTable" << 19
        << QStringList{"代码", "名称", "涨幅", "几板", "买入席位", "卖出席位", "席位T", "涨停原因", "所属板块",
                       "净买入", "成交额", "总市值", "流通市值", "振幅", "换手率"}
        << QList<int>{81, 81, 81, 81, 300, 300, 81, 81, 81, 94, 94, 94, 94, 81, 81} << 9;
    QTest::newRow("tonghuashun list")
        << "thslhbTable" << 43
        << QStringList{"代码", "名称", "席位", "涨幅", "机构净买入", "游资净买入", "所属概念", "同花顺人气",
                       "买方金额", "卖方金额", "净买金额", "涨跌原因"}
        << QList<int>{67, 67, 243, 54, 81, 81, 243, 74, 67, 67, 67, 243} << 3;
}

void TestPagesDragonTiger::tablesAtStart()
{
    QFETCH(QString, table);
    QFETCH(int, page);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, widths);
    QFETCH(int, indicator);
    // Looked up by object name, so renaming the widget makes this null; the check on the next line
    // reports the name before the pointer is used.
    auto *shown = window->findChild<QTableWidget *>(table);
    QVERIFY2(shown, qPrintable(table));
    QVERIFY(window->pageWidget(page)->isAncestorOf(shown));
    // Compared before the loop, which would otherwise read header items that do not exist when a
    // column is missing.
    QCOMPARE(shown->columnCount(), labels.size());
    for (int c = 0; c < labels.size(); ++c) {
        QCOMPARE(shown->horizontalHeaderItem(c)->text(), labels.at(c));
        QCOMPARE(shown->columnWidth(c), widths.at(c));
    }
    QHeaderView *header = shown->horizontalHeader();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), indicator);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Both sides are cast to int so that QCOMPARE gets two values of one type, as one is a set of
    // flags and the other a single enum value.
    QCOMPARE(int(header->defaultAlignment()), int(Qt::AlignLeft));
    QVERIFY(header->sectionsMovable());
    QCOMPARE(shown->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestPagesDragonTiger::reviewPageAtStart()
{
    // Each entry holds a table, the title of the group box around it and its column count.
    const QList<QPair<QTableWidget *, QPair<QString, int>>> tables {
        {window->hxlhbkTable, {"核心板块", 5}}, {window->hxlhscdxTable, {"市场梯队", 4}}, {window->hxlhTable, {"核心龙虎榜", 5}}};
    for (const auto &t : tables) {
        QTableWidget *table = t.first;
        QVERIFY(window->pageWidget(18)->isAncestorOf(table));
        QCOMPARE(table->columnCount(), t.second.second);
        QVERIFY(table->horizontalHeader()->isHidden());
        QVERIFY(table->verticalHeader()->isHidden());
        // The group box must be the table's direct parent; a widget put between them makes the
        // cast null.
        auto *box = qobject_cast<QGroupBox *>(table->parentWidget());
        QVERIFY(box);
        QCOMPARE(box->title(), t.second.first);
    }
    // Side by side, the deals widest.
    auto *row = qobject_cast<QHBoxLayout *>(window->pageWidget(18)->layout());
    QVERIFY(row);
    // The stretches add up to 7, so the third box gets about three sevenths of the width, as far
    // as size limits allow.
    QCOMPARE(row->stretch(0), 2);
    QCOMPARE(row->stretch(1), 2);
    QCOMPARE(row->stretch(2), 3);
}

void TestPagesDragonTiger::seatListByNetBuy()
{
    // The route matches on type and date. A request with another date would get the empty
    // fallback, and the wait for four rows would run out.
    service.routeFile(vrn::PATH, {{"a", "GetStockList"}, {"Type", "2"}, {"Time", OLDER}},
                      "dragontiger/lhxw_order.json");
    // A marker: this page must leave the count field alone, which is checked at the end.
    window->ui->lineEdit_num->setText("x");
    // Column 2 ascending is deliberately not the expected result, so the later checks on column 9
    // descending show that the page reset both.
    window->lhxwSortColumn = 2;
    window->lhxwtTable->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    choose(window->ui->radioButton_lhxw, OLDER);
    // The answer arrives through the event loop, so the test polls and goes on as soon as the four
    // rows are there.
    QTRY_COMPARE_WITH_TIMEOUT(window->lhxwRows.size(), 4, 20000);
    // The target is compared as one string, so the order of the query parameters matters as well
    // as their values, and a second request would fail too.
    QCOMPARE(targetsTo(vrn::PATH, "GetStockList"),
             QStringList{"/w1/api/index.php?a=GetStockList&st=500&c=LongHuBang&PhoneOSNew=1&UserID=1000001&Token="
                         + testsupport::testToken(1) + "&Time=2024-05-16&Index=0&Type=2"});
    QCOMPARE(window->pageStack->currentIndex(), 19);
    QTableWidget *t = window->lhxwtTable;
    // Sorted by amount, not by text: 2.50亿 is 250 million and stands above 9000万, which is 90
    // million, although "9" sorts after "2" as text.
    QCOMPARE(column(t, 9), (QStringList{"2.50亿", "9000万", "0", "-1.10亿"}));
    // Zero counts as red on this page, for net buy and for change alike. The hot-money list
    // colours a zero net buy green.
    QCOMPARE(colours(t, 9), (QList<QColor>{RED, RED, RED, GREEN}));
    // The changes are out of order here, which confirms that the rows follow net buy.
    QCOMPARE(column(t, 2), (QStringList{"5.5", "10.01", "0", "-3.20"}));
    QCOMPARE(colours(t, 2), (QList<QColor>{RED, RED, RED, GREEN}));
    QCOMPARE(colours(t, 1), (QList<QColor>{QColor(), QColor(), ORANGE, QColor()}));
    QCOMPARE(column(t, 4), (QStringList{"", "A、B、", "", ""}));
    for (int c : {3, 6, 7, 8})
        QCOMPARE(column(t, c), (QStringList{"", "", "", ""}));
    QCOMPARE(colours(t, 10), (QList<QColor>{QColor(), QColor(), QColor(), QColor()}));
    // The kept rows must stand in the same order as the table, since they are what an export
    // writes.
    QCOMPARE(codesOf(window->lhxwRows), column(t, 0));
    // Fresh lists come by net buy; the header says so.
    QCOMPARE(window->lhxwSortColumn, 9);
    QCOMPARE(t->horizontalHeader()->sortIndicatorSection(), 9);
    QCOMPARE(t->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("x"));
    QVERIFY(timedMessages().isEmpty());
}

void TestPagesDragonTiger::seatListEmptyOrFailed_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("messages");
    // The failed runs first: after a good answer for the same day a failed run keeps what that answer showed.
    QTest::newRow("failed request") << QByteArray("") << 503 << QStringList{};
    // An answer without the list is treated like a failed request and stays silent; a list that is
    // present but empty brings the message that it is too early.
    QTest::newRow("wrong shape") << QByteArray("{\"msg\":\"busy\"}") << 200 << QStringList{};
    QTest::newRow("not published yet") << QByteArray("{\"list\":[]}") << 200 << QStringList{"16:30左右,时间未到!"};
}

void TestPagesDragonTiger::seatListEmptyOrFailed()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QStringList, messages);
    // Each row is a first run of the day: what an earlier row showed is no good run of it.
    window->forgetShownRuns();
    // Leftovers of an earlier day: one kept row and one table row, both of which the run has to
    // remove.
    window->lhxwRows = {filled(15)};
    window->lhxwtTable->setRowCount(1);
    // No date in the match, so the body answers whichever day is asked for.
    service.route(vrn::PATH, {{"a", "GetStockList"}, {"Type", "2"}}, body, status);
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages told;
    choose(window->ui->radioButton_lhxw, OLDER);
    // The earlier day's rows go with the table, so an export cannot write them.
    QTRY_VERIFY_WITH_TIMEOUT(window->lhxwRows.isEmpty(), 20000);
    QCOMPARE(window->lhxwtTable->rowCount(), 0);
    // Polled, because the message may come a moment after the rows are cleared.
    QTRY_COMPARE(told.texts(), messages);
}

void TestPagesDragonTiger::seatListHeaderClicks()
{
    window->lhxwRows = {{"600001", "甲", "5", "", "", "", "", "", "", "1.00亿", "0", "0", "0", "3.00", "1.00"},
                        {"300002", "乙", "-2", "", "", "", "", "", "", "-5.00万", "0", "0", "0", "9.00", "2.00"}};
    // Column 9 is remembered and marked in the header, so the loop below can show that clicks on
    // other columns leave it as it was.
    window->lhxwSortColumn = 9;
    QHeaderView *header = window->lhxwtTable->horizontalHeader();
    header->setSortIndicator(9, Qt::DescendingOrder);
    // Code, name and the seat columns do not sort.
    for (int c : {0, 1, 4, 8}) {
        emit header->sectionClicked(c);
        QCOMPARE(window->lhxwSortColumn, 9);
        QCOMPARE(codesOf(window->lhxwRows), (QStringList{"600001", "300002"}));
    }
    // On a real click Qt moves the indicator before it emits sectionClicked. The signal is emitted
    // by hand here, so the indicator has to be set first.
    header->setSortIndicator(13, Qt::AscendingOrder);
    emit header->sectionClicked(13);
    QCOMPARE(window->lhxwSortColumn, 13);
    // The kept rows take the clicked order; the row count follows them.
    QCOMPARE(codesOf(window->lhxwRows), (QStringList{"300002", "600001"}));
    // The test never filled the table itself, so these two rows show that the click handler
    // rewrites it from the kept rows.
    QCOMPARE(column(window->lhxwtTable, 0), (QStringList{"300002", "600001"}));
    // Row 0 is now 300002, with its orange name and its negative net buy of -5.00万 in green.
    QCOMPARE(foreground(window->lhxwtTable, 0, 1), ORANGE);
    QCOMPARE(foreground(window->lhxwtTable, 0, 9), GREEN);
}

void TestPagesDragonTiger::dayWithoutAListStartsNothing_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("message");
    // Names the tables that must end up without items. An empty list means that the contents are
    // not checked for that run.
    QTest::addColumn<QStringList>("cleared");
    QTest::newRow("seat list, weekend") << "radioButton_lhxw" << WEEKEND_DAY << QTime(17, 5) << "时间不在开盘日期内!"
                                        << QStringList{"lhxwtTable"};
    // One minute before the limit named in the message.
    QTest::newRow("seat list, today before 16:30")
        << "radioButton_lhxw" << NEWEST << QTime(16, 29) << "未到收盘时间16:30左右！" << QStringList{};
    QTest::newRow("hot-money list, weekend") << "radioButton_lhb" << WEEKEND_DAY << QTime(17, 5)
                                             << "周末和节假日为非开盘时间!" << QStringList{"yzlhTable"};
    QTest::newRow("review, weekend") << "radioButton_hxlh" << WEEKEND_DAY << QTime(17, 5) << "时间不在开盘日期内!"
                                     << QStringList{"hxlhbkTable", "hxlhscdxTable", "hxlhTable"};
    QTest::newRow("review, today before 16:30")
        << "radioButton_hxlh" << NEWEST << QTime(15, 0) << "未到收盘时间16:00左右！" << QStringList{};
}

void TestPagesDragonTiger::dayWithoutAListStartsNothing()
{
    QFETCH(QString, radio);
    QFETCH(QString, date);
    QFETCH(QTime, time);
    QFETCH(QString, message);
    QFETCH(QStringList, cleared);
    // Only the hour varies. The date stays the 17th, so NEWEST is today and WEEKEND_DAY is
    // tomorrow.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), time));
    for (const QString &name : cleared) {
        auto *table = window->findChild<QTableWidget *>(name);
        // The row has to exist before setItem, which ignores a position outside the table. The
        // table takes ownership of the item.
        table->setRowCount(1);
        table->setItem(0, 0, new QTableWidgetItem("x"));
    }
    window->lhxwRows = {filled(15)};
    window->yzlhRows = {filled(11)};
    // Made before the choice so that it catches a message shown while the click is still being
    // handled.
    const testsupport::ShownMessages shown;
    choose(window->findChild<QRadioButton *>(radio), date);
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY2(shown.texts().contains(message), qPrintable(shown.texts().join(", ")));
    // Both list pages send GetStockList, and GetYTFP_BKHX is the first of the three review
    // requests, so these two checks cover each page in the data.
    QVERIFY(targetsTo(vrn::PATH, "GetStockList").isEmpty());
    QVERIFY(targetsTo(vrn::PATH, "GetYTFP_BKHX").isEmpty());
    for (const QString &name : cleared) {
        // Looks for items, not rows, so a page may keep empty rows and still pass.
        QVERIFY2(!hasAnyItem(window->findChild<QTableWidget *>(name)), qPrintable(name));
        if (name == "lhxwtTable")
            QVERIFY(window->lhxwRows.isEmpty());
        if (name == "yzlhTable")
            QVERIFY(window->yzlhRows.isEmpty());
    }
}

void TestPagesDragonTiger::hotMoneyListLiveAndHistory_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("newest");
    // For the newest day the request carries an empty Time and the page marks itself as new; for
    // an earlier day Time holds that date.
    QTest::newRow("newest day: no date") << NEWEST << "" << true;
    QTest::newRow("earlier day") << OLDER << OLDER << false;
}

void TestPagesDragonTiger::hotMoneyListLiveAndHistory()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(bool, newest);
    // The seat list sends the same action with user 1000001, so the user id is what tells the two
    // apart. Time is left out of the match because both data rows share this file.
    service.routeFile(vrn::PATH, {{"a", "GetStockList"}, {"UserID", "1000002"}}, "dragontiger/yzlh_list.json");
    // Without this the second data row would find the three rows of the first and pass the wait
    // before its own answer arrived.
    window->yzlhRows.clear();
    window->yzlhSortColumn = 5;
    // Set to the opposite of what is expected, so the later check shows that the page itself wrote
    // the flag.
    window->jxNew = !newest;
    choose(window->ui->radioButton_lhb, date);
    QTRY_COMPARE_WITH_TIMEOUT(window->yzlhRows.size(), 3, 20000);
    QCOMPARE(targetsTo(vrn::PATH, "GetStockList"),
             QStringList{"/w1/api/index.php?st=500&a=GetStockList&c=LongHuBang&PhoneOSNew=1&Token="
                         + testsupport::testToken(2) + "&Time=" + time + "&Index=0&Type=2&UserID=1000002&"});
    QCOMPARE(window->jxNew, newest);
    QCOMPARE(window->pageStack->currentIndex(), 5);
    QTableWidget *t = window->yzlhTable;
    // By change, greatest first, whatever column was remembered.
    QCOMPARE(column(t, 2), (QStringList{"10.01", "9.98", "-2.5"}));
    QCOMPARE(window->yzlhSortColumn, 2);
    QCOMPARE(t->horizontalHeader()->sortIndicatorSection(), 2);
    QCOMPARE(column(t, 3), (QStringList{"0", "-5.20万", "1.23亿"}));
    // Zero is green for net buy here: of 0, -5.20万 and 1.23亿 only the last is red.
    QCOMPARE(colours(t, 3), (QList<QColor>{GREEN, GREEN, RED}));
    QCOMPARE(colours(t, 2), (QList<QColor>{RED, RED, GREEN}));
    QCOMPARE(colours(t, 1), (QList<QColor>{ORANGE, QColor(), QColor()}));
    QCOMPARE(column(t, 10), (QStringList{"", "算力、机器人", ""}));
    QVERIFY(t->horizontalHeader()->stretchLastSection());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
}

void TestPagesDragonTiger::hotMoneyEmptyListClearsThePage()
{
    window->yzlhRows = {filled(11)};
    // Calls the finish handler directly with no rows, as the empty case needs no request.
    window->getYzlhFinished({});
    QVERIFY(window->yzlhRows.isEmpty());
    QCOMPARE(window->yzlhTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

void TestPagesDragonTiger::tonghuashunListAnyDay()
{
    // The Saturday is chosen on purpose: this page asks for any day, while the other pages refuse
    // a weekend with a message.
    service.routeFile(thslhb::PATH, {{"date", WEEKEND_DAY}}, "dragontiger/thslhb_list.json");
    // This page sorts by the remembered column, so it is fixed here to keep the expected order
    // independent of earlier tests.
    window->thslhbSortColumn = 3;
    window->thslhbTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    choose(window->ui->radioButton_thslhb, WEEKEND_DAY);
    QTRY_COMPARE_WITH_TIMEOUT(window->thslhbRows.size(), 3, 20000);
    QCOMPARE(targetsTo(thslhb::PATH).size(), 1);
    QCOMPARE(service.requestsTo(thslhb::PATH).first().queryValue("date"), WEEKEND_DAY.toUtf8());
    QCOMPARE(window->pageStack->currentIndex(), 43);
    QTableWidget *t = window->thslhbTable;
    QCOMPARE(column(t, 3), (QStringList{"5.32", "0.00", "-10.00"}));
    // The same zero is coloured differently by column: a change of 0.00 is red, while a net amount
    // of 0 in column 10 is green.
    QCOMPARE(colours(t, 3), (QList<QColor>{RED, RED, GREEN}));
    QCOMPARE(column(t, 10), (QStringList{"0", "0", "-1.10亿"}));
    QCOMPARE(colours(t, 10), (QList<QColor>{GREEN, GREEN, GREEN}));
    QCOMPARE(colours(t, 4), (QList<QColor>{RED, GREEN, GREEN}));
    QCOMPARE(colours(t, 1), (QList<QColor>{QColor(), QColor(), ORANGE}));
    QCOMPARE(colours(t, 8), (QList<QColor>{QColor(), QColor(), QColor()}));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
}

void TestPagesDragonTiger::tonghuashunFreshRowsFollowTheRememberedColumn()
{
    window->thslhbSortColumn = 7;
    window->thslhbTable->horizontalHeader()->setSortIndicator(7, Qt::AscendingOrder);
    Rows rows;
    // The rows differ only in the rank at index 7. Sorted as numbers they come out as 1, 5, 12;
    // sorted as text they would be 1, 12, 5.
    for (const char *rank : {"5", "12", "1"})
        rows << QStringList{"600001", "甲", "", "1.00", "0", "0", "", rank, "0", "0", "0", ""};
    window->getthslhbFinished(rows);
    QCOMPARE(column(window->thslhbTable, 7), (QStringList{"1", "5", "12"}));
    // The kept rows are sorted along with the table, not just the view.
    QCOMPARE(window->thslhbRows.first().value(7), QStringLiteral("1"));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    // An empty list empties the table and the count.
    window->getthslhbFinished({});
    QCOMPARE(window->thslhbTable->rowCount(), 0);
    QVERIFY(window->thslhbRows.isEmpty());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

void TestPagesDragonTiger::reviewPageFills()
{
    service.routeFile(vrn::PATH, {{"a", "GetYTFP_BKHX"}}, "dragontiger/hxlh_plates.json");
    service.routeFile(vrn::PATH, {{"a", "GetYTFP_LHBDX"}}, "dragontiger/hxlh_deals.json");
    service.routeFile(vrn::PATH, {{"a", "GetYTFP_SCTD"}}, "dragontiger/hxlh_ladder.json");
    // Starts as true so that the check after the run shows an earlier day resets it.
    window->jxNew = true;
    // Empties the table the wait below looks at, so that seven rows can only come from this run.
    window->hxlhTable->setRowCount(0);
    choose(window->ui->radioButton_hxlh, OLDER);
    QTRY_COMPARE_WITH_TIMEOUT(window->hxlhTable->rowCount(), 7, 20000);
    QStringList review;
    // Other requests may use the same path, so only those of the review controller are kept. Their
    // order is checked too: plates, deals, ladder.
    for (const QString &target : targetsTo(vrn::PATH))
        if (target.contains("FuPanLa"))
            review << target;
    QCOMPARE(review, (QStringList{"/w1/api/index.php?a=GetYTFP_BKHX&c=FuPanLa&PhoneOSNew=1&Date=2024-05-16",
                                  "/w1/api/index.php?a=GetYTFP_LHBDX&c=FuPanLa&PhoneOSNew=1&Date=2024-05-16",
                                  "/w1/api/index.php?a=GetYTFP_SCTD&c=FuPanLa&PhoneOSNew=1&Date=2024-05-16"}));
    QVERIFY(!window->jxNew);
    QCOMPARE(window->pageStack->currentIndex(), 18);
    // Plates: headers red, ladder groups plain.
    QTableWidget *plates = window->hxlhbkTable;
    QCOMPARE(column(plates, 0).first(), QStringLiteral("机器人:5只"));
    QCOMPARE(foreground(plates, 0, 0), RED);
    QCOMPARE(foreground(plates, 1, 2), QColor());
    QCOMPARE(column(plates, 1).at(2), QStringLiteral("10板"));
    // Deals: totals and amounts red, a negative amount green, "卖出:0" red, a bare "买入:0" plain.
    QTableWidget *deals = window->hxlhTable;
    // The seven rows are two traders' blocks, each with a name row followed by its buy and sell
    // rows; an empty label continues the row above.
    QCOMPARE(column(deals, 0), (QStringList{"章盟主", "买入:1.05亿", "", "卖出:0", "赵老哥卖出", "买入:0", "卖出:3000万"}));
    QCOMPARE(foreground(deals, 0, 0), QColor());
    QCOMPARE(foreground(deals, 1, 0), RED);
    QCOMPARE(foreground(deals, 2, 1), GREEN);
    QCOMPARE(foreground(deals, 3, 0), RED);
    QCOMPARE(foreground(deals, 4, 0), RED);
    QCOMPARE(foreground(deals, 5, 0), QColor());
    QCOMPARE(column(window->hxlhscdxTable, 0), (QStringList{"2板", "7板以上", "1板", "反包"}));
    QCOMPARE(deals->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(plates->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(window->hxlhscdxTable->horizontalHeader()->sectionResizeMode(1), QHeaderView::ResizeToContents);
}

void TestPagesDragonTiger::reviewLadderLabels()
{
    QJsonObject ladder;
    // Five levels with four stocks each, plus level 8 below with a single one. The rows come out
    // in the page's own order, not in the order of insertion.
    for (const char *key : {"0", "1", "2", "10", "11"})
        ladder.insert(key, QJsonArray{QJsonArray{"600001", "甲"}, QJsonArray{"600002", "乙"},
                                      QJsonArray{"600003", "丙"}, QJsonArray{"600004", "丁"}});
    ladder.insert("8", QJsonArray{QJsonArray{"600009", "妖"}});
    // The arguments are plates, deals and ladder; the first two are left empty here.
    window->gethxlhFinished({}, {}, ladder);
    QTableWidget *t = window->hxlhscdxTable;
    // A level without a name shows its stocks under an empty label; a fourth stock is not shown.
    QCOMPARE(column(t, 0), (QStringList{"妖股", "2板", "", "7板以上", "1板", "反包"}));
    QCOMPARE(column(t, 1).at(2), QStringLiteral("600001甲"));
    // The table has four columns, a label and three stocks, so 600003 takes the last one and
    // 600004 has no place.
    QCOMPARE(column(t, 3).at(2), QStringLiteral("600003丙"));
    // The top row is the level with one stock, so its second stock cell is empty.
    QCOMPARE(column(t, 2).at(0), QString());
    // The empty plates argument also removes the rows that the previous test left in that table.
    QCOMPARE(window->hxlhbkTable->rowCount(), 0);
}

void TestPagesDragonTiger::reviewDealsHighlightTheSameStock()
{
    window->gethxlhFinished({}, {{"章盟主", "", "", "", ""},
                                 {"买入:1.00亿", "600001甲(5000万)", "600002乙(5000万)", "", ""},
                                 {"卖出:0", "600001甲x(1.00亿)", "", "", ""}},
                            {});
    QTableWidget *t = window->hxlhTable;
    // Emits the signal a click would send. Cell (1, 1) is 600001甲(5000万) and cell (2, 1) is
    // 600001甲x(1.00亿): name and amount differ, but the code in front is the same.
    emit t->itemClicked(t->item(1, 1));
    // The same six leading characters name the same stock.
    QCOMPARE(t->item(1, 1)->background().color(), HIGHLIGHT);
    QCOMPARE(t->item(2, 1)->background().color(), HIGHLIGHT);
    // A different code, 600002, in the same row must stay without any background brush.
    QCOMPARE(t->item(1, 2)->background().style(), Qt::NoBrush);
}

// Creates the application object and runs the class. The moc file has to be included below because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPagesDragonTiger)
#include "tst_pages-dragontiger.moc"
