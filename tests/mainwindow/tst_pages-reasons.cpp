/*
 * Runs a real main window against a fake HTTP service and checks three pages of it, at stack
 * indexes 16, 36 and 39, that list stocks with reasons for their moves. Some tests open a page
 * through its radio button and follow the request, the parsed reply and the filled table; others
 * hand rows or JSON straight to the window's finished methods and look at the resulting cells. The
 * window lives for the whole run, so table contents, kept rows and the checked button carry over
 * from one test to the next. Routes, recorded requests, the clock and the failure count are set
 * anew before each test, and a test that waits for a change first puts the window in a different
 * state.
 */
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"

using testsupport::columnWidths;
using testsupport::headerLabels;

namespace {
// Used both to parse the test dates and to compare the date edit's text, so dates in the data rows
// need zero-padded months and days.
const QString DAY = QStringLiteral("yyyy-MM-dd");
// The header bar requests this same path, so a request count on the path alone would mix both
// sources; platesRequests() picks out the page's own.
const QString VRN_PATH = QStringLiteral("/w1/api/index.php");
const QString FIELD_PATH = QStringLiteral("/jystock-app/api/v1/action/field");
const QString REASONS_PATH = QStringLiteral("/AGztyy/");
// Compared as a whole text. It belongs to a reply that was good but held no themes, and must stay
// away when the request failed.
const QString NOT_YET = QStringLiteral("时间还未到,请稍等会!");

// 2024-03-15 (a Friday) is the newest trading day and not yet in the history.
const QByteArray REVIEW_INDEX = R"({"toDayDate":"2024-03-15",
    "allhistoryData1":["2024-03-14","2024-03-13","2024-03-12"],
    "allhistoryData2":["2024-03-11","2024-03-08"]})";
// The value of "data" is expected unchanged as the cookie header of the request that page 16
// sends.
const QByteArray COOKIE_REPLY = R"({"data":"sid=abc123; uid=77"})";

// Expected behind plate labels on page 39 as well as behind title cells on page 16.
const QColor GROUP_BACK(251, 100, 75);

// The header bar refreshes its market figures on every page visit; answered quietly so that only the page's own
// requests can fail.
const char *const HEADER_PATHS[] = {"/w1/api/index.php", "/api/getLiveByStrong", "/appstock/app/minute/query",
                                    "/api/pool/detail", "/fuyao/market_analysis_api/chart/v1/get_chart_data"};

// Keeps the requests whose "a" parameter is the plate query. The header bar's calls to the same
// path are recorded too and would spoil the checks for exactly one request or none.
QList<RecordedRequest> platesRequests(const FakeService &service)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &request : service.requestsTo(QStringLiteral("/w1/api/index.php")))
        if (request.queryValue("a") == "GetPlateInfo_w38")
            out.append(request);
    return out;
}

QStringList columnTexts(QTableWidget *table, int column)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *item = table->item(r, column);
        texts.append(item ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
}

// Builds one table row from UTF-8 literals. The row may be shorter than the table is wide, and
// several tests pass such short rows on purpose.
QStringList row(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out.append(QString::fromUtf8(text));
    return out;
}

// Builds the row that heads a plate's stocks on page 39: ten empty cells, then the label at index
// 10, the last of the 11 columns. Column 0 of such a row is therefore an empty text.
QStringList plateRow(const char *label)
{
    QStringList out;
    for (int i = 0; i < 10; ++i)
        out.append(QString());
    out.append(QString::fromUtf8(label));
    return out;
}
}

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first to get the rows for its namesake. The order matters here, because tablesAsBuilt() has to
// see page 16 before a result has changed its column widths.
class TestPagesReasons : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void tablesAsBuilt_data();
    void tablesAsBuilt();
    void headerClickDoesNotSort();

    void communityPageFillsForDay_data();
    void communityPageFillsForDay();
    void communityPageOnNonTradingDayStartsNothing();
    void communityFailureIsNoNotYetMessage_data();
    void communityFailureIsNoNotYetMessage();
    void reasonsPageFillsFromService();
    void reasonsPageFetchesOnlyUntilComplete();
    void platePageFillsForDay_data();
    void platePageFillsForDay();
    void platePageWaitsForClose();

    void agztyyShowsEveryEntry_data();
    void agztyyShowsEveryEntry();
    void fplztyyCells_data();
    void fplztyyCells();
    void fplztyyKeepsRowsAndCountsGroups();
    void jcydjxCells_data();
    void jcydjxCells();
    void jcydjxThemeReasonsAndCount();
    void jcydjxEmptyResult_data();
    void jcydjxEmptyResult();

private:
    void showPage(QRadioButton *radio, const char *slot);
    void setDate(const QString &date);

    // Raised by the presenter set in initTestCase() and zeroed in init(). Notices arrive through
    // the event loop, so a test expecting one has to wait for the count and not read it at once.
    int failures = 0;
};

// Routes the trading days and the cookie before the window is created, since init() clears the
// routes ahead of the first test. Later tests depend on the window having taken both over by then.
void TestPagesReasons::initTestCase()
{
    // 17:00 is late enough for page 39 to load the newest day; at 16:29:59 it refuses, as
    // platePageWaitsForClose() shows.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 3, 15), QTime(17, 0))));
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    service.route(QStringLiteral("/vrnGetCode/"), {}, REVIEW_INDEX);
    service.route(QStringLiteral("/jcydCookies/"), {}, COOKIE_REPLY);
    newWindow();
    showWindow();
    checkConnections();
}

void TestPagesReasons::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesReasons::init()
{
    // The quiet header replies go in after the clearing and before a test adds its own routes. A
    // test's route for the path shared with the header has to win over the "{}" set here.
    service.clearRoutes();
    for (const char *path : HEADER_PATHS)
        service.route(QString::fromLatin1(path), {}, "{}");
    service.clearRequests();
    // Without this, a failure counted in one test could hold back the notice that the next test
    // waits for.
    FailureNotifier::resetThrottle();
    failures = 0;
    // platePageWaitsForClose() turns the clock back, so the time is restored for whichever test
    // follows.
    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(17, 0)));
}

void TestPagesReasons::cleanup()
{
    // Messages left open would show up in the next test's timedMessages(), where several tests
    // expect an empty list.
    checkConnections();
    closeTimedMessages();
}

// Checks the radio button when it is not checked yet, else calls its slot with true as a repeated click or an
// auto-refresh tick does.
void TestPagesReasons::showPage(QRadioButton *radio, const char *slot)
{
    // Calling setChecked(true) on a checked button emits no toggled signal, so the page would not
    // run again. That happens from the second data row of a page test on, hence the direct call of
    // the slot. A failing QVERIFY in this helper leaves only the helper; the calling test goes on.
    if (!radio->isChecked())
        radio->setChecked(true);
    else
        QVERIFY(QMetaObject::invokeMethod(window.get(), slot, Q_ARG(bool, true)));
}

// The day only; the page is run by the test itself.
void TestPagesReasons::setDate(const QString &date)
{
    // Keeps the date edit's own signals from starting a page load, which could add a second
    // request where the tests count exactly one. The block ends with this function.
    QSignalBlocker block(window->ui->dateEdit);
    window->ui->dateEdit->setDate(QDate::fromString(date, DAY));
    // QDateEdit ignores an invalid date and limits one outside its range, so a mistyped test date
    // would leave another day in place unnoticed. Comparing the text reveals that.
    QCOMPARE(window->ui->dateEdit->text(), date);
}

void TestPagesReasons::tablesAsBuilt_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<bool>("headerShown");
    QTest::addColumn<bool>("movable");
    QTest::addColumn<Qt::ContextMenuPolicy>("menu");

    // Page 16 has no widths of its own until a result is shown, so the expected value is read from
    // the live header. jcydjxThemeReasonsAndCount() checks the widths that a result sets.
    const int d = window->jcydTable->horizontalHeader()->defaultSectionSize();
    // No labels are expected because the header is hidden; the column titles of this page arrive
    // as ordinary rows within the data.
    QTest::newRow("page 16") << "jcydTable" << 16 << QStringList{} << QList<int>{d, d, d, d, d, d, d, d} << false
                             << false << Qt::CustomContextMenu;
    QTest::newRow("page 36") << "agztyyTable" << 36
                             << QStringList{"代码", "名称", "涨停原因", "涨停分析"} << QList<int>{108, 108, 270, 2702}
                             << true << false << Qt::DefaultContextMenu;
    QTest::newRow("page 39") << "fplztyyTable" << 39
                             << QStringList{"代码", "名称", "涨停时间", "几板", "主力净额", "成交额", "实际换手率",
                                            "实际流通", "涨停原因", "所属板块", "涨停分析"}
                             << QList<int>{67, 67, 67, 67, 67, 67, 67, 67, 67, 94, 1080} << true << true
                             << Qt::CustomContextMenu;
}

void TestPagesReasons::tablesAsBuilt()
{
    QFETCH(QString, table);
    QFETCH(int, page);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, widths);
    QFETCH(bool, headerShown);
    QFETCH(bool, movable);
    QFETCH(Qt::ContextMenuPolicy, menu);

    // The lookup goes by object name, which would also find a table on another page; the ancestor
    // check after it ties the table to the expected one.
    auto *widget = window->findChild<QTableWidget *>(table);
    QVERIFY2(widget, qPrintable(table));
    QVERIFY(window->pageWidget(page)->isAncestorOf(widget));
    // The number of widths doubles as the expected number of columns, so each data row must list
    // one width per column.
    QCOMPARE(widget->columnCount(), widths.size());
    if (!labels.isEmpty())
        QCOMPARE(headerLabels(widget), labels);
    if (headerShown)
        QCOMPARE(widget->horizontalHeader()->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(columnWidths(widget), widths);
    QCOMPARE(widget->horizontalHeader()->isHidden(), !headerShown);
    QCOMPARE(widget->horizontalHeader()->sectionsMovable(), movable);
    QCOMPARE(widget->contextMenuPolicy(), menu);
    QVERIFY(!widget->horizontalHeader()->isSortIndicatorShown());
    QVERIFY(!widget->isSortingEnabled());
    QCOMPARE(widget->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(widget->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// Sorting would tear the stocks away from the plate row above them. The codes are given in falling
// order, 600001 before 600000, so an ascending sort would change the result. The header signal is
// emitted directly, which needs no mouse position.
void TestPagesReasons::headerClickDoesNotSort()
{
    window->getfplztyyFinished({plateRow("早盘 电力     2家涨停"), row({"600001", "乙", "", "首板"}),
                                row({"600000", "甲", "", "2板"})});
    QTableWidget *table = window->fplztyyTable;
    emit table->horizontalHeader()->sectionClicked(0);
    emit table->horizontalHeader()->sectionClicked(1);
    QCOMPARE(columnTexts(table, 0), (QStringList{"", "600001", "600000"}));
    QVERIFY(!table->horizontalHeader()->isSortIndicatorShown());
}

void TestPagesReasons::communityPageFillsForDay_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("newest day") << "2024-03-15";
    QTest::newRow("history day") << "2024-03-13";
}

void TestPagesReasons::communityPageFillsForDay()
{
    QFETCH(QString, date);
    service.routeFile(FIELD_PATH, {}, "jcydjx/field.json");
    // The run before may have left 11 rows here, and the wait below would then succeed before the
    // new reply is in. The source mark is emptied for the same reason.
    window->jcydTable->setRowCount(0);
    window->limitUpSource.clear();
    setDate(date);

    showPage(window->ui->radioButton_jiucai, "on_radioButton_jiucai_toggled");
    QCOMPARE(window->pageStack->currentIndex(), 16);
    // Two themes after the overview: theme row, title row and 3 stocks, then theme row, title row and 4 stocks.
    QTRY_COMPARE(window->jcydTable->rowCount(), 11);

    // Looked at after the table has filled, so the request is certain to be recorded by now. A
    // size of 1 also rules out a doubled start.
    const QList<RecordedRequest> sent = service.requestsTo(FIELD_PATH);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).method, QByteArray("POST"));
    QCOMPARE(sent.at(0).target, FIELD_PATH.toUtf8());
    QCOMPARE(sent.at(0).header("cookie"), QByteArray("sid=abc123; uid=77"));
    const QJsonObject body = QJsonDocument::fromJson(sent.at(0).body).object();
    QCOMPARE(body.value("date").toString(), date);
    QCOMPARE(body.value("pc").toInt(), 1);

    // The kept rows match the table one to one, theme and title rows included: 1 + 1 + 3 = 5 for
    // the first theme and 1 + 1 + 4 = 6 for the second.
    QCOMPARE(window->jcydjxRows.size(), 11);
    QCOMPARE(window->jcydjxRows.at(0).value(0), QStringLiteral("机器人(12)"));
    QCOMPARE(window->jcydjxRows.at(2).value(0), QStringLiteral("sz300024"));
    QCOMPARE(window->jcydjxReasons, (QStringList{"政策利好", "涨价"}));
    QCOMPARE(window->jcydTable->item(0, 0)->text(), QStringLiteral("机器人(12)"));
    QCOMPARE(window->jcydTable->item(1, 7)->text(), QStringLiteral("异动解析"));
    QCOMPARE(window->jcydTable->item(2, 1)->text(), QStringLiteral("机器人A"));
    // Counts stocks only, 3 + 4 = 7, although the table has 11 rows. Page 39 differs and counts
    // its plate rows too.
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("7"));
    QCOMPARE(window->limitUpSource, QStringLiteral("jc"));
    QVERIFY(timedMessages().isEmpty());
}

void TestPagesReasons::communityPageOnNonTradingDayStartsNothing()
{
    service.routeFile(FIELD_PATH, {}, "jcydjx/field.json");
    // Puts a known result on the page, so that the last check can tell an untouched table from one
    // that was cleared.
    window->getjcydjxFinished({row({"光伏(1)", "2024-03-14"}), row({"sz002129", "TCL中环"})}, 1, {"涨价"});
    // A Sunday.
    setDate(QStringLiteral("2024-03-10"));

    showPage(window->ui->radioButton_jiucai, "on_radioButton_jiucai_toggled");
    // That no request was sent can be judged only after the work started by the visit has had its
    // time; checked right away, the list would be empty in any case.
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY(service.requestsTo(FIELD_PATH).isEmpty());
    // Only the header bar's own note on the day.
    QVERIFY(!timedMessages().contains(NOT_YET));
    // Nothing is cleared either: the last result stays.
    QCOMPARE(window->jcydTable->item(1, 1)->text(), QStringLiteral("TCL中环"));
}

void TestPagesReasons::communityFailureIsNoNotYetMessage_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("notYet");
    QTest::newRow("server error") << QByteArray("{}") << 500 << false;
    QTest::newRow("no JSON") << QByteArray("<html>login</html>") << 200 << false;
    // A valid reply holding just the overview entry has no theme in it, which counts as an empty
    // day and not as a failure.
    QTest::newRow("analysis not out yet") << QByteArray(R"({"data":[{"name":"总览"}]})") << 200 << true;
}

void TestPagesReasons::communityFailureIsNoNotYetMessage()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, notYet);
    service.route(FIELD_PATH, {}, body, status);
    // Leaves one row in the table and, with the next line, an empty count field. The awaited
    // values 0 and "0" can then come only from the new reply.
    window->getjcydjxFinished({row({"光伏(1)", "2024-03-14"})}, 1, {"涨价"});
    window->ui->lineEdit_num->clear();
    setDate(QStringLiteral("2024-03-14"));

    // The message closes itself, maybe before the count is shown on a busy machine.
    const testsupport::ShownMessages shown;
    showPage(window->ui->radioButton_jiucai, "on_radioButton_jiucai_toggled");
    QTRY_COMPARE(window->jcydTable->rowCount(), 0);
    QCOMPARE(service.requestsTo(FIELD_PATH).size(), 1);
    QTRY_COMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    // A failed request must not tell the user to wait for data; that text is right only when the
    // service answered and had nothing yet.
    QCOMPARE(shown.texts().contains(NOT_YET), notYet);
    // The header's own workers answer this page's empty stand-ins with a notice of their own, so only the failed
    // field is counted here.
    if (!notYet)
        QTRY_COMPARE(failures, 1);
    QVERIFY(window->jcydjxRows.isEmpty());
}

void TestPagesReasons::reasonsPageFillsFromService()
{
    service.routeFile(REASONS_PATH, {}, "agztyy/reasons.json");
    // The page fetches only while it holds too few rows, so the kept rows are emptied to make sure
    // this visit sends a request.
    window->agztyyRows.clear();
    setDate(QStringLiteral("2024-03-12"));

    showPage(window->ui->radioButton_agvrnztyy, "on_radioButton_agvrnztyy_toggled");
    QCOMPARE(window->pageStack->currentIndex(), 36);
    QTRY_COMPARE(window->agztyyRows.size(), 2);
    const QList<RecordedRequest> sent = service.requestsTo(REASONS_PATH);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).method, QByteArray("GET"));
    // The target is the bare path: the day chosen above appears nowhere in the request.
    QCOMPARE(sent.at(0).target, REASONS_PATH.toUtf8());
    QCOMPARE(window->agztyyRows.at(1), (QStringList{"300024", "机器人", "人形机器人", "减速器订单落地。"}));
    QCOMPARE(columnTexts(window->agztyyTable, 0), (QStringList{"600519", "300024"}));
    QCOMPARE(window->agztyyTable->item(0, 3)->text(), QStringLiteral("一季度净利润同比增长。"));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));
    QVERIFY(timedMessages().isEmpty());
}

// Pins the limit from both sides. With 5000 kept rows a visit sends nothing and leaves them alone;
// with 4999 it fetches once, and the 2 rows of the reply replace the old ones instead of being
// added to them.
void TestPagesReasons::reasonsPageFetchesOnlyUntilComplete()
{
    service.routeFile(REASONS_PATH, {}, "agztyy/reasons.json");
    QList<QStringList> complete;
    for (int i = 0; i < 5000; ++i)
        complete.append(QStringList{"600000", "浦发银行", "", ""});
    window->agztyyRows = complete;

    showPage(window->ui->radioButton_agvrnztyy, "on_radioButton_agvrnztyy_toggled");
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY(service.requestsTo(REASONS_PATH).isEmpty());
    QCOMPARE(window->agztyyRows.size(), 5000);

    // Drops one row, which leaves 4999.
    window->agztyyRows = complete.mid(1);
    showPage(window->ui->radioButton_agvrnztyy, "on_radioButton_agvrnztyy_toggled");
    QTRY_COMPARE(window->agztyyRows.size(), 2);
    QCOMPARE(service.requestsTo(REASONS_PATH).size(), 1);
}

void TestPagesReasons::platePageFillsForDay_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("controller");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("jxNew");
    QTest::newRow("newest day") << "2024-03-15" << "DailyLimitResumption" << "fplztyy/live_plates.json" << true;
    QTest::newRow("history day") << "2024-03-13" << "HisLimitResumption" << "fplztyy/history_plates.json"
                                 << false;
    // A Sunday is asked from the history controller with its own date. Page 16 behaves differently
    // and starts nothing on such a day.
    QTest::newRow("weekend day") << "2024-03-10" << "HisLimitResumption" << "fplztyy/history_plates.json"
                                 << false;
}

void TestPagesReasons::platePageFillsForDay()
{
    QFETCH(QString, date);
    QFETCH(QString, controller);
    QFETCH(QString, fixture);
    QFETCH(bool, jxNew);
    // The route answers only the expected controller. A request to the other one falls back to the
    // quiet "{}", so no rows arrive and the wait below fails.
    service.routeFile(VRN_PATH, {{"c", controller}}, fixture);
    window->fplztyyRows.clear();
    window->fplztyyTable->setRowCount(0);
    // Set to the opposite of what is expected, so the later comparison passes only if the page
    // itself sets the flag.
    window->jxNew = !jxNew;
    setDate(date);

    showPage(window->ui->radioButton_fplztyy, "on_radioButton_fplztyy_toggled");
    QCOMPARE(window->pageStack->currentIndex(), 39);
    QTRY_VERIFY(!window->fplztyyRows.isEmpty());
    QCOMPARE(window->jxNew, jxNew);

    const QList<RecordedRequest> sent = platesRequests(service);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).path, VRN_PATH.toUtf8());
    QCOMPARE(sent.at(0).queryValue("c"), controller.toUtf8());
    QCOMPARE(sent.at(0).queryValue("a"), QByteArray("GetPlateInfo_w38"));
    // The newest day is requested without a Date parameter, which reads as an empty value here;
    // other days send the chosen date.
    QCOMPARE(sent.at(0).queryValue("Date"), jxNew ? QByteArray() : date.toUtf8());

    // The expected row count is worked out from the same fixture the service sends: one label row
    // per plate plus its stocks. Plates with 2 and 3 stocks would give 3 + 4 = 7.
    const QByteArray reply = FakeService::fixture(fixture);
    const QJsonArray plates = QJsonDocument::fromJson(reply).object().value("list").toArray();
    int rows = 0;
    for (const QJsonValue &plate : plates)
        rows += 1 + plate.toObject().value("StockList").toArray().size();
    QCOMPARE(window->fplztyyRows.size(), rows);
    QCOMPARE(window->fplztyyTable->rowCount(), rows);
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(rows));
    QVERIFY(window->fplztyyTable->item(0, 10)->text().endsWith(QStringLiteral("家涨停")));
    QCOMPARE(window->fplztyyTable->item(0, 10)->background().color(), GROUP_BACK);
}

void TestPagesReasons::platePageWaitsForClose()
{
    service.routeFile(VRN_PATH, {}, "fplztyy/live_plates.json");
    // The newest day at 16:29:59 is still refused, while the 17:00 set by init() lets
    // platePageFillsForDay() load it.
    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(16, 29, 59)));
    window->jxNew = false;
    setDate(QStringLiteral("2024-03-15"));

    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages shown;
    showPage(window->ui->radioButton_fplztyy, "on_radioButton_fplztyy_toggled");
    QTRY_VERIFY(shown.texts().contains(QStringLiteral("还未收盘!")));
    // Waits before looking for requests, since a plate query still on its way would otherwise be
    // missed.
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY(platesRequests(service).isEmpty());
}

void TestPagesReasons::agztyyShowsEveryEntry_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("tableRows");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("keptRows");

    QTest::newRow("two entries") << QByteArray(R"({"data":[{"code":"600519","name":"贵州茅台","reason":"业绩",
        "detail":"预增"},{"code":"300024","name":"机器人","reason":"机器人","detail":"-1.5%"}]})")
                                 << 2 << QStringList{"600519", "300024"} << 2;
    // The number 7 takes up a table row but gets no items, and it is not kept: 3 rows are shown
    // and 2 are stored.
    QTest::newRow("entry that is no object") << QByteArray(R"({"data":[{"code":"600519"},7,{"code":"000001"}]})")
                                             << 3 << QStringList{"600519", "<none>", "000001"} << 2;
    // A missing member becomes an item with empty text, unlike the entry above that has no item at
    // all.
    QTest::newRow("missing members") << QByteArray(R"({"data":[{"name":"无代码"}]})") << 1 << QStringList{""} << 1;
    QTest::newRow("failed request") << QByteArray("{}") << 0 << QStringList{} << 0;
    QTest::newRow("data no array") << QByteArray(R"({"data":{"code":"600519"}})") << 0 << QStringList{} << 0;
}

void TestPagesReasons::agztyyShowsEveryEntry()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, tableRows);
    QFETCH(QStringList, codes);
    QFETCH(int, keptRows);
    // An old row is in place so that each reply, the failed one included, has to replace what was
    // kept before.
    window->agztyyRows = {QStringList{"old"}};

    window->getagztyyFinished(QJsonDocument::fromJson(reply).object());
    QCOMPARE(window->agztyyTable->rowCount(), tableRows);
    QCOMPARE(columnTexts(window->agztyyTable, 0), codes);
    QCOMPARE(window->agztyyRows.size(), keptRows);
    // The count follows the table and not the kept rows, so with the non-object entry it reads 3
    // while 2 rows are stored.
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(tableRows));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    // No value colours on this page, also not for a text with "-" or a ChiNext name.
    for (int r = 0; r < window->agztyyTable->rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            if (const QTableWidgetItem *item = window->agztyyTable->item(r, c)) {
                // NoBrush means that no text colour was set on the item, which is stricter than
                // comparing with black.
                QCOMPARE(item->foreground().style(), Qt::NoBrush);
                QCOMPARE(item->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
                QVERIFY(!(item->flags() & Qt::ItemIsEditable));
            }
}

void TestPagesReasons::fplztyyCells_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("foreground"); // invalid: none set
    QTest::addColumn<bool>("group");

    const QString clock = QStringLiteral("09:30:00"); // 1710120600 on the exchange's clock
    const QString epoch = QStringLiteral("08:00:00");
    const QStringList stock = row({"300024", "机器人", "1710120600", "首板", "1.2亿", "3亿", "5.1", "20亿", "减速器",
                                   "机器人", "订单落地"});

    QTest::newRow("group label") << plateRow("早盘 电力     3家涨停") << 10 << "早盘 电力     3家涨停"
                                 << QColor(255, 255, 255) << true;
    QTest::newRow("time as clock") << stock << 2 << clock << QColor() << false;
    QTest::newRow("ChiNext name orange") << stock << 1 << "机器人" << QColor(254, 69, 0) << false;
    QTest::newRow("main board name plain") << row({"600900", "长江电力"}) << 1 << "长江电力" << QColor() << false;
    QTest::newRow("negative amount not coloured") << row({"600900", "长江电力", "", "", "-1.2亿"}) << 4 << "-1.2亿"
                                                  << QColor() << false;
    // An empty time must not be read as 0 seconds, which would show as 08:00:00 on the exchange's
    // clock.
    QTest::newRow("empty time stays empty") << row({"600900", "长江电力", ""}) << 2 << "" << QColor() << false;
    QTest::newRow("time no number") << row({"600900", "长江电力", "abc"}) << 2 << QStringLiteral("abc") << QColor() << false;
    // The mark 家涨停 counts only in column 10. The same text in column 8 stays plain, while the next
    // case puts it in column 10 of an ordinary stock row and gets the group style.
    QTest::newRow("reason with mark plain")
        << row({"600900", "长江电力", "", "", "", "", "", "", "5家涨停"}) << 8 << "5家涨停" << QColor() << false;
    QTest::newRow("analysis with mark grouped")
        << row({"600900", "长江电力", "", "", "", "", "", "", "", "", "板块5家涨停"}) << 10 << "板块5家涨停"
        << QColor(255, 255, 255) << true;
}

void TestPagesReasons::fplztyyCells()
{
    QFETCH(QStringList, input);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QColor, foreground);
    QFETCH(bool, group);

    // One row is enough, because each cell is styled from its own row. Rows of two or three cells
    // are accepted, and the tested column lies within the given cells.
    window->getfplztyyFinished({input});
    const QTableWidgetItem *item = window->fplztyyTable->item(0, column);
    QVERIFY(item);
    QCOMPARE(item->text(), text);
    // An invalid colour in the data row stands for no colour set, so the brush style is checked
    // instead of a colour value.
    if (foreground.isValid())
        QCOMPARE(item->foreground().color(), foreground);
    else
        QCOMPARE(item->foreground().style(), Qt::NoBrush);
    QCOMPARE(item->background().style() != Qt::NoBrush, group);
    if (group) {
        QCOMPARE(item->background().color(), GROUP_BACK);
        // Group labels use 20 points on this page; the title cells of page 16 use 10.
        QCOMPARE(item->font().pointSize(), 20);
    }
    QCOMPARE(item->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QVERIFY(!(item->flags() & Qt::ItemIsEditable));
}

void TestPagesReasons::fplztyyKeepsRowsAndCountsGroups()
{
    // Three plates with ten stocks in all count 13.
    QList<QStringList> data;
    const int stocks[] = {5, 3, 2};
    for (int p = 0; p < 3; ++p) {
        data.append(plateRow("板块     家涨停"));
        for (int s = 0; s < stocks[p]; ++s)
            data.append(row({"600000", "浦发银行", "1710120600"}));
    }
    window->getfplztyyFinished(data);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("13"));
    QCOMPARE(window->fplztyyTable->rowCount(), 13);
    // The kept rows keep the seconds.
    QCOMPARE(window->fplztyyRows, data);

    // An empty result clears table, rows and count without a message, whereas page 16 tells the
    // user that the data is not out yet.
    window->getfplztyyFinished({});
    QCOMPARE(window->fplztyyTable->rowCount(), 0);
    QVERIFY(window->fplztyyRows.isEmpty());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    QVERIFY(timedMessages().isEmpty());
}

void TestPagesReasons::jcydjxCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("title");

    QTest::newRow("theme name") << 0 << "光伏(5)" << "光伏(5)" << true;
    // A cell is styled as a title when it holds both an ASCII opening and closing parenthesis, in
    // column 7 just as in column 0. The next two cases show that full-width parentheses or a
    // single opening one do not do it.
    QTest::newRow("analysis with ASCII parentheses") << 7 << "储能(海外)放量" << "储能(海外)放量" << true;
    QTest::newRow("full-width parentheses") << 7 << "储能（海外）放量" << "储能（海外）放量" << false;
    QTest::newRow("only an opening parenthesis") << 6 << "储能(海外" << "储能(海外" << false;
    QTest::newRow("line feeds removed") << 7 << "1、龙头\n2、扩产\n" << "1、龙头2、扩产" << false;
    QTest::newRow("negative change not coloured") << 4 << "-5.23" << "-5.23" << false;
}

void TestPagesReasons::jcydjxCells()
{
    QFETCH(int, column);
    QFETCH(QString, cell);
    QFETCH(QString, shown);
    QFETCH(bool, title);

    // None of these cells has parentheses, a line feed or a minus sign, so what the test sees
    // comes from the one cell replaced below.
    QStringList stock = row({"sz300274", "阳光电源", "88", "首板", "20", "09:30:00", "储能", "放量"});
    stock[column] = cell;
    window->getjcydjxFinished({stock}, 1, {});
    const QTableWidgetItem *item = window->jcydTable->item(0, column);
    QVERIFY(item);
    QCOMPARE(item->text(), shown);
    QCOMPARE(item->background().style() != Qt::NoBrush, title);
    if (title) {
        QCOMPARE(item->background().color(), GROUP_BACK);
        QCOMPARE(item->foreground().color(), QColor(255, 255, 255));
        QCOMPARE(item->font().pointSize(), 10);
    } else {
        QCOMPARE(item->foreground().style(), Qt::NoBrush);
    }
    QVERIFY(!(item->flags() & Qt::ItemIsEditable));
    // The kept rows are as received.
    QCOMPARE(window->jcydjxRows.value(0).value(column), cell);
}

// Reasons are handed out to the theme rows in order: row 0 gets the first and row 4 the second.
// The analysis in row 2 has parentheses and looks like a title cell, but it must neither be
// overwritten nor use up a reason, or row 4 would be left without its own.
void TestPagesReasons::jcydjxThemeReasonsAndCount()
{
    const QStringList titles = row({"代码", "名称", "最新价", "几天几板", "涨跌幅", "涨停时间", "个股异动原因", "异动解析"});
    const QList<QStringList> data{
        row({"机器人(2)", "2024-03-15", "", "", "", "", "", ""}), titles,
        row({"sz300024", "机器人A", "12.34", "3天2板", "10.01", "09:35:00", "减速器", "订单(大额)落地"}),
        row({"sz002527", "新时达", "10", "首板", "-5.23", "10:01:02", "", "要点"}),
        row({"光伏(1)", "2024-03-15", "", "", "", "", "", ""}), titles,
        row({"sh601012", "隆基绿能", "0.125", "首板", "9.98", "14:00:00", "硅料", "涨价"})};
    // Starts from another source mark, so that "jc" afterwards proves the result has overwritten
    // it.
    window->limitUpSource = QStringLiteral("ztb");

    window->getjcydjxFinished(data, 3, {"政策利好", "涨价"});
    QTableWidget *table = window->jcydTable;
    QCOMPARE(table->rowCount(), 7);
    // Shows the count passed in, which is the 2 + 1 stocks, and not the 7 table rows.
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QCOMPARE(window->limitUpSource, QStringLiteral("jc"));
    QCOMPARE(window->jcydjxRows, data);
    QCOMPARE(window->jcydjxReasons, (QStringList{"政策利好", "涨价"}));
    // Each theme row shows its own reason; the stock's analysis keeps its text.
    QCOMPARE(columnTexts(table, 7),
             (QStringList{"政策利好", "异动解析", "订单(大额)落地", "要点", "涨价", "异动解析", "涨价"}));
    QCOMPARE(columnWidths(table), (QList<int>{108, 108, 60, 60, 67, 60, 337, 2702}));
    QVERIFY(table->verticalHeader()->isHidden());
    QVERIFY(table->horizontalHeader()->isHidden());
    QVERIFY(timedMessages().isEmpty());
}

void TestPagesReasons::jcydjxEmptyResult_data()
{
    QTest::addColumn<bool>("failed");
    QTest::newRow("not published yet") << false;
    QTest::newRow("failed request") << true;
}

void TestPagesReasons::jcydjxEmptyResult()
{
    QFETCH(bool, failed);
    window->getjcydjxFinished({row({"光伏(1)", "2024-03-15"})}, 1, {"涨价"});
    window->limitUpSource.clear();

    // The failure call comes first and marks the result that follows. The finished call still runs
    // after it, since that one empties the table and decides whether the message is shown.
    if (failed)
        window->getjcydjxFailed();
    window->getjcydjxFinished({}, 0, {});
    QCOMPARE(window->jcydTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    QCOMPARE(timedMessages(), failed ? QStringList() : QStringList{NOT_YET});
    if (failed) {
        // The notice is posted and not shown directly, so the count may still be 0 when the
        // finished call returns.
        QTRY_COMPARE(failures, 1);
    } else {
        // A notice is posted to the event loop: delivered by the time the runs have ended and their posts are in.
        QVERIFY(testsupport::runsEnded());
        QCOMPARE(failures, 0);
    }
    QVERIFY(window->jcydjxRows.isEmpty());
    QVERIFY(window->jcydjxReasons.isEmpty());
    // Even an empty or failed result takes over the source mark, which was cleared above.
    QCOMPARE(window->limitUpSource, QStringLiteral("jc"));

    // The failure belongs to one result only: the next empty day shows the message again.
    closeTimedMessages();
    // In the failed case this shows that the mark was used up by the first result. In the other
    // case the earlier message was closed just before, so the one found is new.
    window->getjcydjxFinished({}, 0, {});
    QCOMPARE(timedMessages(), QStringList{NOT_YET});
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestPagesReasons)
#include "tst_pages-reasons.moc"
