/*
 * Checks how the main window fills, sorts, colours and narrows two limit-up pages, each made of a
 * stock table and a plate table. The page tests go the whole way: canned answers are routed in the
 * fake service, a day is chosen, the page's radio slot runs, and both the tables and the request
 * targets are compared. The display tests skip the network and hand rows straight to the slots
 * that receive finished results. One window serves the whole run, so rows, sort columns and header
 * indicators carry over from test to test unless a test resets them.
 */
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <memory>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"
#include "workers/limitup/clszt.h"

using PlateMap = QMap<QString, QStringList>;

namespace {
// Used both to route the canned answers and to build the expected request targets, so the two
// cannot drift apart.
const QString CLS_PATH = QStringLiteral("/v2/quote/a/plate/up_down_analysis");

// An item whose colour was never set returns an invalid variant for this role, which tells
// "uncoloured" apart from any real colour. A missing item also gives false.
bool hasForeground(const QTableWidget *table, int r, int c)
{
    const QTableWidgetItem *item = table->item(r, c);
    return item && item->data(Qt::ForegroundRole).isValid();
}

// A VRN stock row: code, name, reason, first and last limit-up time, boards, main net amount, the rest.
QStringList vrnRow(const QString &code, const QString &reason, const QString &boards, const QString &net = "1.00亿",
                   const QString &time = "1715909400")
{
    // The 13 fields match the 13 columns of the stock table, so an index into a row is also a
    // column number: 2 is the reason, 3 and 4 the times, 5 the boards, 6 the net amount. Both
    // times take the same value.
    return {code, "名" + code, reason, time, time, boards, net, "2.00亿", "3.5", "40.00亿", "5000万", "6000万", "分析"};
}

// A Cailianshe stock row: code, name, price, change, time, value, boards, reason, analysis.
QStringList clsRow(const QString &code, const QString &change, const QString &boards, const QString &reason = "芯片")
{
    // Nine fields for nine columns; the tests lean on 3 for the change, 6 for the boards and 7 for
    // the reason.
    return {code, "名" + code, "10", change, "09:31:05", "12.35亿", boards, reason, "分析"};
}
}

// QtTest runs the private slots in the order they are declared and calls a slot ending in _data
// first to supply the rows for its namesake. init() and cleanup() run around each data row, not
// just around each function.
class TestPagesVrnCls : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pageConstruction();
    void vrnPageFillsFromService_data();
    void vrnPageFillsFromService();
    void vrnNonTradingDayStartsNothing();
    void clsPageFillsFromService_data();
    void clsPageFillsFromService();

    void vrnDisplaySortsByRememberedColumn_data();
    void vrnDisplaySortsByRememberedColumn();
    void vrnDisplayCellsAndCount();
    void vrnHeaderClickKeepsClockTimes();
    void vrnPlateClickNarrows_data();
    void vrnPlateClickNarrows();
    void clsDisplayColoursAndOrder();
    void clsBoardCountSortsAsNumbers();
    void clsPlateClickNarrows_data();
    void clsPlateClickNarrows();
    void clsEmptyResultClears();

private:
    void routeVrnLive();
    void routeVrnHistory();
    QList<QByteArray> rawTargetsTo(const QString &path) const;
};

void TestPagesVrnCls::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(17, 0))));
    newWindow();
    // This list runs newest first and leaves out 2024-05-17, the day the fixture is entered with;
    // recentDates runs oldest first and includes it. 2024-05-18 is in neither, which is what the
    // non-trading and weekend cases use.
    window->historyDates = QStringList{"2024-05-16", "2024-05-15", "2024-05-14"};
    window->recentDates = QStringList{"2024-05-14", "2024-05-15", "2024-05-16", "2024-05-17"};
    window->stFlag = false;
}

void TestPagesVrnCls::init()
{
    // Requests are compared as complete lists, so those recorded for an earlier data row must not
    // remain.
    service.clearRoutes();
    service.clearRequests();
}

void TestPagesVrnCls::cleanup()
{
    closeTimedMessages();
    checkConnections();
}

void TestPagesVrnCls::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesVrnCls::routeVrnLive()
{
    // The live page needs one pool answer plus five lists that differ only in PidType, each with
    // its own file.
    service.routeFile("/api/pool/detail", {{"pool_name", "limit_up"}}, "vrnzt/pool.json");
    for (int n = 1; n <= 5; ++n)
        service.routeFile(vrn::PATH, {{"a", "DailyLimitPerformance"}, {"PidType", QString::number(n)}},
                          QStringLiteral("vrnzt/live%1.json").arg(n));
}

void TestPagesVrnCls::routeVrnHistory()
{
    service.routeFile(vrn::PATH, {{"a", "GetPlateInfo"}}, "vrnzt/plates.json");
    // This route has no Index, so it also covers the pages after the first and answers them with
    // an empty list. A request with Index=0 fits both this route and the next, and the test needs
    // the file to be the one served.
    service.route(vrn::PATH, {{"a", "HisDaBanList"}}, "{\"list\":[]}");
    service.routeFile(vrn::PATH, {{"a", "HisDaBanList"}, {"Index", "0"}}, "vrnzt/history_page1.json");
    // Reasons are fetched stock by stock, so both codes expected for the history day need their
    // own answer.
    service.routeFile(vrn::PATH, {{"a", "KLineZhangTingReason"}, {"StockID", "000001"}}, "vrnzt/reason_000001.json");
    service.routeFile(vrn::PATH, {{"a", "KLineZhangTingReason"}, {"StockID", "300750"}}, "vrnzt/reason_300750.json");
}

// Returns the targets as they were sent, query included and in recorded order, so callers can
// compare parameter order as well as values.
QList<QByteArray> TestPagesVrnCls::rawTargetsTo(const QString &path) const
{
    QList<QByteArray> out;
    for (const RecordedRequest &r : service.requests())
        if (r.path == path.toUtf8())
            out << r.target;
    return out;
}

void TestPagesVrnCls::pageConstruction()
{
    QVERIFY(window->pageWidget(24)->isAncestorOf(window->vrnztTable));
    QVERIFY(window->vrnztGroupBox->isAncestorOf(window->vrnztTable));
    QVERIFY(window->vrnztPlateGroupBox->isAncestorOf(window->vrnztPlateTable));
    QCOMPARE(window->vrnztTable->columnCount(), 13);
    QCOMPARE(window->vrnztTable->horizontalHeaderItem(5)->text(), QStringLiteral("连板"));
    // Boards descending is the starting sort. The tests that change it put it back, because later
    // ones count on it.
    QCOMPARE(window->vrnztTable->horizontalHeader()->sortIndicatorSection(), 5);
    QCOMPARE(window->vrnztTable->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(window->vrnztTable->columnWidth(12), 607);
    QCOMPARE(window->vrnztPlateTable->columnCount(), 2);
    QCOMPARE(window->vrnztPlateTable->horizontalHeaderItem(1)->text(), QStringLiteral("数量"));
    QCOMPARE(window->vrnztPlateTable->contextMenuPolicy(), Qt::DefaultContextMenu);

    QVERIFY(window->pageWidget(54)->isAncestorOf(window->clsztTable));
    QVERIFY(window->pageWidget(54)->isAncestorOf(window->clsztPlateTable));
    QCOMPARE(window->clsztTable->columnCount(), 9);
    QCOMPARE(window->clsztTable->horizontalHeader()->sortIndicatorSection(), 3);
    QCOMPARE(window->clsztTable->columnWidth(8), 945);
    QCOMPARE(window->clsztPlateTable->columnCount(), 3);
    QCOMPARE(window->clsztPlateTable->horizontalHeaderItem(2)->text(), QStringLiteral("与昨对比"));
    QVERIFY(!window->clsztPlateTable->horizontalHeader()->isSortIndicatorShown());
}

void TestPagesVrnCls::vrnPageFillsFromService_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("byRadio");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("firstTimes");
    QTest::addColumn<Rows>("plates");
    // Newest day: live lists, shown by boards, most first.
    QTest::newRow("newest day") << "2024-05-17" << true << QStringList{"688004", "300001", "600002", "000003"}
                                << QStringList{} << Rows{{"芯片", "12"}, {"重组", "6"}, {"机器人", "5"}};
    QTest::newRow("history day") << "2024-05-16" << false << QStringList{"000001", "300750"}
                                 << QStringList{"09:30:00", "09:31:40"} << Rows{{"机器人", "5"}, {"芯片", "0"}};
}

// The two rows take different routes through the window: the newest day uses the pool and the five
// live lists, while the history day uses the plate list, the paged stock list and a reason per
// stock.
void TestPagesVrnCls::vrnPageFillsFromService()
{
    QFETCH(QString, day);
    QFETCH(bool, byRadio);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, firstTimes);
    QFETCH(Rows, plates);
    routeVrnLive();
    routeVrnHistory();
    // The wait below looks only at the row count, so rows left by an earlier result must go first
    // or they could end it too early.
    window->vrnztRows.clear();
    window->vrnztTable->setRowCount(0);
    chooseDay(day);
    // setChecked emits toggled only when the state changes, and the radio may still be checked
    // from the previous data row. The other branch therefore calls the slot directly.
    if (byRadio)
        window->ui->radioButton_vrnzt->setChecked(true);
    else
        QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_vrnzt_toggled", Q_ARG(bool, true)));

    QTRY_COMPARE_WITH_TIMEOUT(window->vrnztTable->rowCount(), codes.size(), 20000);
    QCOMPARE(window->pageStack->currentIndex(), 24);
    QCOMPARE(window->vrnztGroupBox->title(), day);
    QCOMPARE(window->vrnztPlateGroupBox->title(), day);
    QCOMPARE(column(window->vrnztTable, 0), codes);
    QCOMPARE(window->vrnztRows.size(), codes.size());
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(codes.size()));
    QCOMPARE(window->limitUpSource, QStringLiteral("vrn"));
    // The newest-day row passes an empty list, so this loop checks clock times for the history day
    // only.
    for (int r = 0; r < firstTimes.size(); ++r)
        QCOMPARE(window->vrnztTable->item(r, 3)->text(), firstTimes.at(r));
    Rows shownPlates;
    for (int r = 0; r < window->vrnztPlateTable->rowCount(); ++r)
        shownPlates << QStringList{window->vrnztPlateTable->item(r, 0)->text(), window->vrnztPlateTable->item(r, 1)->text()};
    QCOMPARE(shownPlates, plates);

    // The header refresh may ask the same app for its own figures; only the page's requests are checked.
    QList<QByteArray> sent;
    const QStringList pageActions{"DailyLimitPerformance", "GetPlateInfo", "HisDaBanList", "KLineZhangTingReason"};
    for (const RecordedRequest &r : service.requestsTo(vrn::PATH))
        if (pageActions.contains(QString::fromUtf8(r.queryValue("a"))))
            sent << r.target;
    QList<QByteArray> pool;
    for (const RecordedRequest &r : service.requestsTo("/api/pool/detail"))
        if (r.queryValue("pool_name") == "limit_up")
            pool << r.target;
    // Targets are compared byte for byte, so parameter order and even a trailing "&" count. Of the
    // five live requests only the first is compared in full; the others are just counted.
    if (byRadio) {
        QCOMPARE(pool, QList<QByteArray>{"/api/pool/detail?pool_name=limit_up"});
        QCOMPARE(sent.size(), 5);
        QCOMPARE(sent.at(0), QByteArray("/w1/api/index.php?Order=0&a=DailyLimitPerformance&st=2000&Type=4"
                                        "&c=HomeDingPan&PhoneOSNew=1&Index=0&PidType=1"));
    } else {
        QVERIFY(pool.isEmpty());
        // value() gives an empty array when the index is out of range, so a request that was not
        // sent shows up as a failed comparison instead of an assertion. The plate list has to be
        // asked for before the stock list.
        QCOMPARE(sent.value(0), QByteArray("/w1/api/index.php?a=GetPlateInfo&st=100&c=HisLimitResumption&PhoneOSNew=1"
                                           "&Index=0&Date=2024-05-16"));
        QCOMPARE(sent.value(1), QByteArray("/w1/api/index.php?Order=1&a=HisDaBanList&st=60&c=HisHomeDingPan"
                                           "&PhoneOSNew=1&Index=0&Is_st=1&PidType=1&Type=9&FilterMotherboard=0"
                                           "&Filter=0&FilterTIB=0&Day=2024-05-16&FilterGem=0&"));
    }
}

void TestPagesVrnCls::vrnNonTradingDayStartsNothing()
{
    routeVrnHistory();
    // Puts one known row on the page and then blanks the title, so that a slot which went on to
    // title the page or replace its rows would be noticed.
    window->getvrnztFinished(Rows{vrnRow("600001", "银行(3)", "2")}, Rows{{"银行", "1"}});
    window->vrnztGroupBox->setTitle(QString());
    chooseDay("2024-05-18");
    // Must exist before the slot runs, since the message is expected during that call.
    const testsupport::ShownMessages shown;
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_vrnzt_toggled", Q_ARG(bool, true)));
    QVERIFY(testsupport::startsAnswered(window.get()));
    QCOMPARE(shown.texts().count(QStringLiteral("时间不在开盘期内!")), 1);
    for (const RecordedRequest &r : service.requestsTo(vrn::PATH))
        QVERIFY2(r.queryValue("a") != "HisDaBanList" && r.queryValue("a") != "GetPlateInfo", r.target.constData());
    QVERIFY(window->vrnztGroupBox->title().isEmpty());
    // The page names no table to clear: the last result stays.
    QCOMPARE(window->vrnztTable->rowCount(), 1);
}

void TestPagesVrnCls::clsPageFillsFromService_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("byRadio");
    QTest::addColumn<QString>("previous");
    QTest::newRow("newest day") << "2024-05-17" << true << "2024-05-16";
    QTest::newRow("history day") << "2024-05-15" << false << "2024-05-14";
    // No trading day: still fetched, against the newest history day.
    QTest::newRow("weekend") << "2024-05-18" << false << "2024-05-16";
}

// Two answers feed the page: the chosen day's analysis, and that of the trading day before it,
// from which the plate table's comparison column is worked out.
void TestPagesVrnCls::clsPageFillsFromService()
{
    QFETCH(QString, day);
    QFETCH(bool, byRadio);
    QFETCH(QString, previous);
    // remove() edits the string in place, so it works on a copy: "2024-05-17" becomes "20240517"
    // for the service, while chooseDay still gets the dashed form.
    const QString day8 = QString(day).remove('-');
    const QString previous8 = QString(previous).remove('-');
    service.routeFile(CLS_PATH, {{"date", day8}}, "clszt/analysis.json");
    service.routeFile(CLS_PATH, {{"date", previous8}}, "clszt/previous.json");
    // All three data rows expect four stocks, so without this the previous row's table would
    // satisfy the wait at once.
    window->clsztTable->setRowCount(0);
    // The sort lives in two places: the column in the window's field, the direction in the
    // header's indicator. Both are set so the order does not depend on earlier tests.
    window->clsztSortColumn = 3;
    window->clsztTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    chooseDay(day);
    if (byRadio)
        window->ui->radioButton_clszt->setChecked(true);
    else
        QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_clszt_toggled", Q_ARG(bool, true)));

    QTRY_COMPARE_WITH_TIMEOUT(window->clsztTable->rowCount(), 4, 20000);
    QCOMPARE(window->pageStack->currentIndex(), 54);
    // The chosen day is requested first and the previous day second, with nothing else sent to
    // this path.
    QCOMPARE(rawTargetsTo(CLS_PATH), (QList<QByteArray>{(CLS_PATH + "?" + clszt::analysisQuery(day8)).toUtf8(),
                                                     (CLS_PATH + "?" + clszt::analysisQuery(previous8)).toUtf8()}));
    // Highest change first.
    QCOMPARE(column(window->clsztTable, 3), (QStringList{"20", "10.02", "10.02", "5"}));
    // The order is numeric: as text, "5" would come before "20". Only the first code is checked,
    // because two stocks tie at 10.02.
    QCOMPARE(column(window->clsztTable, 0).first(), QStringLiteral("300002"));
    QCOMPARE(column(window->clsztPlateTable, 0), (QStringList{"机器人", "芯片", "银行"}));
    QCOMPARE(column(window->clsztPlateTable, 2), (QStringList{"+5", "-3", "0"}));
    QCOMPARE(window->clsBkData.value("芯片"), (QStringList{"600001", "688003"}));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("4"));
    QCOMPARE(window->limitUpSource, QStringLiteral("cls"));
}

void TestPagesVrnCls::vrnDisplaySortsByRememberedColumn_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("codes");
    // By number 10连板 leads 3连板, though as text "3" sorts above "1". 首板 carries no digit and ranks
    // below 2连板.
    QTest::newRow("boards descending, as numbers") << 5 << int(Qt::DescendingOrder)
                                                   << QStringList{"000004", "000002", "000003", "000001"};
    QTest::newRow("boards ascending") << 5 << int(Qt::AscendingOrder)
                                      << QStringList{"000001", "000003", "000002", "000004"};
    // The whole count in the parentheses, "(123)" included; equal counts by their text.
    QTest::newRow("reason count descending") << 2 << int(Qt::DescendingOrder)
                                             << QStringList{"000003", "000004", "000002", "000001"};
    // Sign and unit both count: -500万, 0, 1.00亿, 2.00亿.
    QTest::newRow("net amount ascending") << 6 << int(Qt::AscendingOrder)
                                          << QStringList{"000002", "000001", "000004", "000003"};
}

// The remembered column picks the sort key and the header's indicator gives the direction, as the
// two boards rows show: they differ only in the indicator.
void TestPagesVrnCls::vrnDisplaySortsByRememberedColumn()
{
    QFETCH(int, sortColumn);
    QFETCH(int, order);
    QFETCH(QStringList, codes);
    // The arrival order matches none of the expected orders, so an unsorted display fails for each
    // data row.
    const Rows rows{vrnRow("000001", "银行(3)", "首板", "0"), vrnRow("000002", "芯片(12)", "3连板", "-500万"),
                    vrnRow("000003", "电池(123)", "2连板", "2.00亿"), vrnRow("000004", "银行(12)", "10连板", "1.00亿")};
    window->vrnztSortColumn = sortColumn;
    window->vrnztTable->horizontalHeader()->setSortIndicator(sortColumn, Qt::SortOrder(order));
    window->getvrnztFinished(rows, {});
    QCOMPARE(column(window->vrnztTable, 0), codes);
    // The kept rows must be in the same order as the table, not in the order they arrived.
    QStringList kept;
    for (const QStringList &row : window->vrnztRows)
        kept << row.at(0);
    QCOMPARE(kept, codes);
    // Back to boards descending: the next test expects its 2连板 stock on the first line without
    // setting a sort itself.
    window->vrnztSortColumn = 5;
    window->vrnztTable->horizontalHeader()->setSortIndicator(5, Qt::DescendingOrder);
}

void TestPagesVrnCls::vrnDisplayCellsAndCount()
{
    const Rows rows{vrnRow("300001", "机器人(2)", "2连板", "1.00亿", "1715909400"),
                    vrnRow("600001", "银行(3)", "首板", "-500万", "--"), vrnRow("600002", "银行(3)", "首板", "0", "")};
    // Blanked so that the count read below can only come from this call.
    window->ui->lineEdit_num->clear();
    window->getvrnztFinished(rows, Rows{{"机器人", "1", "多余"}, {"银行", "2"}});
    QCOMPARE(window->vrnztTable->rowCount(), 3);
    // The raw time is in Unix seconds: 1715909400 is 01:30:00 UTC, shown as 09:30:00 China time.
    // Text that is not a time passes through, so "--" stays "--" and an empty string stays empty.
    QCOMPARE(window->vrnztTable->item(0, 3)->text(), QStringLiteral("09:30:00"));
    QCOMPARE(window->vrnztTable->item(0, 4)->text(), QStringLiteral("09:30:00"));
    QCOMPARE(window->vrnztTable->item(1, 3)->text(), QStringLiteral("--"));
    QCOMPARE(window->vrnztTable->item(2, 3)->text(), QString());
    // The kept rows hold the times as they came.
    QCOMPARE(window->vrnztRows.at(0).at(3), QStringLiteral("1715909400"));
    // Only an amount above zero is red; zero is green, the same as a negative amount.
    QCOMPARE(foreground(window->vrnztTable, 0, 6), RED);
    QCOMPARE(foreground(window->vrnztTable, 1, 6), GREEN);
    QCOMPARE(foreground(window->vrnztTable, 2, 6), GREEN);
    // The colour of the name depends on the stock: 300001 gets orange, while 600001 keeps the
    // default.
    QCOMPARE(foreground(window->vrnztTable, 0, 1), ORANGE);
    QVERIFY(!hasForeground(window->vrnztTable, 1, 1));
    QVERIFY(!hasForeground(window->vrnztTable, 0, 7));
    QVERIFY(!(window->vrnztTable->item(0, 0)->flags() & Qt::ItemIsEditable));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    QCOMPARE(window->limitUpSource, QStringLiteral("vrn"));
    QCOMPARE(window->vrnztPlateTable->rowCount(), 2);
    // The first plate row brought a third field, but the table has two columns, so the extra one
    // must be dropped.
    QVERIFY(!window->vrnztPlateTable->item(0, 2));
    QCOMPARE(window->vrnztPlateTable->item(1, 0)->text(), QStringLiteral("银行"));

    // An empty result is still a result: it empties both tables and the kept rows, and the count
    // reads "0" rather than staying at 3.
    window->getvrnztFinished({}, {});
    QCOMPARE(window->vrnztTable->rowCount(), 0);
    QCOMPARE(window->vrnztPlateTable->rowCount(), 0);
    QVERIFY(window->vrnztRows.isEmpty());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

// A re-sort has to write the cells again from rows that hold raw seconds, so the conversion to
// clock time must happen there as well as on the first display.
void TestPagesVrnCls::vrnHeaderClickKeepsClockTimes()
{
    window->getvrnztFinished(Rows{vrnRow("600001", "银行(3)", "首板", "1.00亿", "1715909400"),
                                  vrnRow("600002", "银行(5)", "2连板", "1.00亿", "1715909500")},
                             {});
    // Stands in for a header click: the indicator is set first because the sort slot is given only
    // the column.
    window->vrnztTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    window->sortTableByColumnVRNZT(3);
    QCOMPARE(window->vrnztSortColumn, 3);
    // 1715909500 is 100 seconds after 1715909400, hence 09:31:40 against 09:30:00.
    QCOMPARE(column(window->vrnztTable, 3), (QStringList{"09:31:40", "09:30:00"}));
    QCOMPARE(window->vrnztRows.at(0).at(3), QStringLiteral("1715909500"));
    window->vrnztSortColumn = 5;
    window->vrnztTable->horizontalHeader()->setSortIndicator(5, Qt::DescendingOrder);
}

void TestPagesVrnCls::vrnPlateClickNarrows_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("count");
    // The two matches keep the display order, 3连板 before 首板, and the unused lines read as empty
    // strings.
    QTest::newRow("plate") << "银行" << QStringList{"600001", "600003", "", ""} << 2;
    // A longer name holding the plate's name is another plate.
    QTest::newRow("longer plate") << "银行板块" << QStringList{"600002", "", "", ""} << 1;
    // A click can also land on the plate table's count column. Its text names no plate, so nothing
    // is listed and the count is 0.
    QTest::newRow("count cell") << "2" << QStringList{"", "", "", ""} << 0;
}

// The match is on the reason's text before the parenthesis, and it must be whole: 银行 takes 银行(2)
// but not 银行板块(1).
void TestPagesVrnCls::vrnPlateClickNarrows()
{
    QFETCH(QString, clicked);
    QFETCH(QStringList, codes);
    QFETCH(int, count);
    window->getvrnztFinished(Rows{vrnRow("600001", "银行(2)", "3连板"), vrnRow("600002", "银行板块(1)", "2连板"),
                                  vrnRow("600003", "银行(2)", "首板"), vrnRow("300004", "芯片(1)", "首板")},
                             Rows{{"银行", "2"}, {"银行板块", "1"}, {"芯片", "1"}});
    // The item belongs to no table, so the slot has only its text to go by.
    QTableWidgetItem item(clicked);
    window->vrnbkztShow(&item);
    QCOMPARE(column(window->vrnztTable, 0), codes);
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(count));
    // Narrowing changes the view alone; the four kept rows remain for the next click.
    QCOMPARE(window->vrnztRows.size(), 4);
}

void TestPagesVrnCls::clsDisplayColoursAndOrder()
{
    window->clsztSortColumn = 3;
    window->clsztTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    window->getclsztFinished(Rows{{"芯片", "2", "+2"}, {"银行", "1", "0"}, {"电池", "1", "-1"}},
                             Rows{clsRow("600001", "9.5", "首板"), clsRow("300002", "20", "2连板"),
                                  clsRow("600003", "abc", "首板")},
                             PlateMap{{"芯片", {"600001", "300002"}}});
    // The change is compared as a number, and text that is not one goes last: 20, 9.5, abc. A
    // descending text sort would give the reverse.
    QCOMPARE(column(window->clsztTable, 0), (QStringList{"300002", "600001", "600003"}));
    QCOMPARE(foreground(window->clsztTable, 0, 1), ORANGE);
    QVERIFY(!hasForeground(window->clsztTable, 1, 1));
    QVERIFY(!hasForeground(window->clsztTable, 0, 3));
    // Same rule as for net amounts: "+2" is red, while "0" and "-1" are green. The plates stay in
    // the order they were passed.
    QCOMPARE(foreground(window->clsztPlateTable, 0, 2), RED);
    QCOMPARE(foreground(window->clsztPlateTable, 1, 2), GREEN);
    QCOMPARE(foreground(window->clsztPlateTable, 2, 2), GREEN);
    QVERIFY(!hasForeground(window->clsztPlateTable, 0, 0));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QCOMPARE(window->limitUpSource, QStringLiteral("cls"));
}

void TestPagesVrnCls::clsBoardCountSortsAsNumbers()
{
    window->clsztSortColumn = 3;
    window->clsztTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    // Change and boards are chosen to give different orders. By change the codes run 600003,
    // 600002, 600001; by boards they run 600002, 600001, 600003.
    window->getclsztFinished({}, Rows{clsRow("600001", "1", "9连板"), clsRow("600002", "2", "10连板"),
                                      clsRow("600003", "3", "首板")},
                             {});
    // A click on a new column sorts it descending.
    window->clsztTable->horizontalHeader()->setSortIndicator(6, Qt::DescendingOrder);
    window->sortTableByColumnCLSZT(6);
    QCOMPARE(column(window->clsztTable, 6), (QStringList{"10连板", "9连板", "首板"}));
    QCOMPARE(window->clsztSortColumn, 6);
    // The kept rows stay as the display slot ordered them; exports and the plate list do not follow the click.
    QCOMPARE(window->clsztRows.at(0).at(0), QStringLiteral("600003"));
    QCOMPARE(window->clsztRows.at(2).at(0), QStringLiteral("600001"));
    // Restores the change column, descending, for the tests that share this window.
    window->clsztSortColumn = 3;
    window->clsztTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
}

void TestPagesVrnCls::clsPlateClickNarrows_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("codes");
    // Listed by change, highest first: 99, then the 600011 row of this plate at 97, then 96 and
    // 95.
    QTest::newRow("plate of four") << "芯片" << QStringList{"300010", "600011", "600012", "600013"};
    QTest::newRow("longer name is another plate") << "芯片设计" << QStringList{"600014"};
    QTest::newRow("count cell") << "4" << QStringList{};
    // A stock of two plates is listed once, by its row of the clicked plate.
    QTest::newRow("stock of two plates") << "机器人" << QStringList{"600011"};
}

// Here a plate's stocks come from the map passed with the result. 600011 is in the map under two
// plates and has a row for each, so the code alone does not settle which row to show.
void TestPagesVrnCls::clsPlateClickNarrows()
{
    QFETCH(QString, clicked);
    QFETCH(QStringList, codes);
    Rows rows;
    // Filler with codes 600100 to 600159 and changes from 0 to 6, so it sorts below the six named
    // rows, whose changes run from 94 to 99. Its plate 其他 is not in the map, so no click may list
    // it.
    for (int i = 0; i < 60; ++i)
        rows << clsRow(QString::number(600100 + i), QString::number(i % 7), "首板", "其他");
    rows << clsRow("300010", "99", "2连板") << clsRow("600011", "98", "首板", "机器人") << clsRow("600011", "97", "首板")
         << clsRow("600012", "96", "首板") << clsRow("600013", "95", "首板") << clsRow("600014", "94", "首板", "芯片设计");
    const PlateMap map{{"芯片", {"300010", "600011", "600012", "600013"}},
                       {"芯片设计", {"600014"}},
                       {"机器人", {"600011"}}};
    window->clsztSortColumn = 3;
    window->clsztTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    window->getclsztFinished(Rows{{"芯片", "4", "+1"}}, rows, map);
    QCOMPARE(window->clsztTable->rowCount(), 66);

    QTableWidgetItem item(clicked);
    window->clsbkztShow(&item);
    // Narrowing does not shrink the table: matches move to the top and the lines below have no
    // item at all. That gives 60 filler rows plus 6 named ones, before and after the click.
    QCOMPARE(window->clsztTable->rowCount(), 66);
    for (int r = 0; r < 66; ++r) {
        const QTableWidgetItem *cell = window->clsztTable->item(r, 0);
        // A missing cell is read as an empty string, so it fails the comparison instead of
        // dereferencing null.
        if (r < codes.size())
            QCOMPARE(cell ? cell->text() : QString(), codes.at(r));
        else
            QVERIFY2(!cell, qPrintable(QString::number(r)));
    }
    // Of the two 600011 rows, the one whose reason is the clicked plate must be shown, not its 芯片
    // row.
    if (clicked == QStringLiteral("机器人"))
        QCOMPARE(window->clsztTable->item(0, 7)->text(), QStringLiteral("机器人"));
    // Only the 芯片 click puts 300010 on top; it shows that the narrowed view colours names as the
    // full one does.
    if (!codes.isEmpty() && codes.first().startsWith("30"))
        QCOMPARE(foreground(window->clsztTable, 0, 1), ORANGE);
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(codes.size()));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    // The kept rows stay whole for the next click or sort.
    QCOMPARE(window->clsztRows.size(), 66);
}

void TestPagesVrnCls::clsEmptyResultClears()
{
    // Fills the page first, so that the clearing that follows has something to remove.
    window->getclsztFinished(Rows{{"芯片", "1", "+1"}}, Rows{clsRow("600001", "1", "首板")},
                             PlateMap{{"芯片", {"600001"}}});
    window->getclsztFinished({}, {}, {});
    QCOMPARE(window->clsztTable->rowCount(), 0);
    QCOMPARE(window->clsztPlateTable->rowCount(), 0);
    QVERIFY(window->clsztRows.isEmpty());
    QVERIFY(window->clsBkData.isEmpty());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    // This plate was in the previous map. After the empty result, a click on its name must find no
    // stocks and leave the count at 0.
    QTableWidgetItem item(QStringLiteral("芯片"));
    window->clsbkztShow(&item);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

// Supplies main() with the application object that widgets need. As the Q_OBJECT class is defined
// in a .cpp file, its moc output has to be included after the class.
QTEST_MAIN(TestPagesVrnCls)
#include "tst_pages-vrn-cls.moc"
