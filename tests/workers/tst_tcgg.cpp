/*
 * Runs the TCGG worker on its own thread against a fake service and checks both what it asks and
 * what it emits. A test first sets the routes the fake answers; runIds then queues one run per
 * theme id and logs the two forms of the detail signal and the change signal in a Run, in the
 * order they arrive. The assertions compare that log and the service's recorded requests with the
 * expected values. Two data-driven tests leave the worker out and call the parsing and
 * quote-address functions directly.
 */
#include <functional>

#include <QElapsedTimer>
#include <QJsonDocument>

#include "common/request.h"
#include "common/vrn.h"
#include "dragontigertest.h"
#include "stockqueuetest.h"
#include "workerwaits.h"
#include "workers/news/tcgg.h"

using dragontigertest::Rows;

namespace {
using Detail6 = void (TCGG::*)(QList<QStringList>, int, QString, QString, QList<QStringList>, QStringList);
using Detail5 = void (TCGG::*)(QList<QStringList>, QString, QString, QList<QStringList>, QStringList);
// tcggFinished is overloaded, so its bare address would be ambiguous in connect. The pointer type
// picks the overload: the six-parameter one carries an int in second place, the five-parameter one
// does not.
const Detail6 WITH_TABLE = &TCGG::tcggFinished;
const Detail5 WITHOUT_TABLE = &TCGG::tcggFinished;

// Text that is no JSON object gives an empty object, not an error, so a slip in a test's JSON
// shows up only as a failed comparison later.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// Fields are separated by ~ and the change is the sixth. quote("sh600001", "600001", "10.01")
// gives v_s_sh600001="1~名~600001~7.50~0.05~10.01~1000~2000~~"; with the market prefix only in the
// variable's name.
QByteArray quote(const QString &prefixed, const QString &code, const QString &change)
{
    return QStringLiteral("v_s_%1=\"1~名~%2~7.50~0.05~%3~1000~2000~~\";").arg(prefixed, code, change).toUtf8();
}

// Five entries but four codes, as 000002 is listed twice under different tags. HotNum comes as a
// number, as a text and not at all, one stock has two tags and one has none, so a single reply
// covers these forms.
const QByteArray THEME = R"({"BriefIntro":"低空经济简介","Introduction":"<p>低空</p>",
 "StockList":[
  {"StockID":"600001","prod_name":"甲","HotNum":90,"Tag":[{"Name":"整机","Reason":"无人机"},{"Name":"x"}]},
  {"StockID":"000002","prod_name":"乙","HotNum":"70","Tag":[{"Name":"空管","Reason":"雷达"}]},
  {"StockID":"830001","prod_name":"丙","Tag":[]},
  {"StockID":"000002","prod_name":"乙","HotNum":70,"Tag":[{"Name":"整机","Reason":"复现"}]},
  {"StockID":"300003","prod_name":"丁","HotNum":10,"Tag":[{"Name":"材料","Reason":"碳纤维"}]}],
 "ZT":{"600001":1,"300003":1},
 "Table":[{"Level1":{"Name":"整机","Stocks":[{"StockID":"600001","prod_name":"甲"}]}}]})";

// qWait keeps this thread's event loop running, without which queued signals would never be
// delivered. The condition is tested once more after the time is up, and a timeout is only
// returned, not reported: the caller's later comparison has to catch it.
bool waitUntil(const std::function<bool()> &done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(20);
    return done();
}

struct Run
{
    QStringList order;             // "detail6", "detail5", "change" as they arrived
    // The arguments of each detail in signal order. A detail5 has no status, so the brief text is
    // at index 2 of a detail6 and at index 1 of a detail5, and what follows is shifted likewise.
    QList<QList<QVariant>> details;
    QList<QJsonObject> changes;
};
}

class TestTcgg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void gridShapes_data();
    void gridShapes();
    void quotesGoToTheStocksMarket_data();
    void quotesGoToTheStocksMarket();
    void detailThenQuotesThenChanges();
    void themeWithoutStructureGivesTheShortForm();
    void structureWithoutStocksAsksNoQuotes();
    void emptyOrFailedTheme_data();
    void emptyOrFailedTheme();
    void aLaterClickWins();
    void quotesOfAnEarlierThemeNeverCount();

private:
    Run runIds(const QStringList &ids, bool oneAfterTheOther = false);
    dragontigertest::Service fake;
    FakeService &service = fake.fake;
};

void TestTcgg::initTestCase()
{
    QVERIFY(fake.start());
}

// QtTest calls this before each test function and before each data row. The exact counts rely on
// it: emptyOrFailedTheme expects one notice in each of its five rows, not a growing total.
void TestTcgg::init()
{
    fake.reset(vrn::PATH, "{}");
}

// By default all ids are queued at once, so a later run can overtake an earlier one. With
// oneAfterTheOther the next id is queued only when the previous one has given its detail, though
// its quotes may still be open.
Run TestTcgg::runIds(const QStringList &ids, bool oneAfterTheOther)
{
    Run out;
    // Declared after out and before the worker's block: the slots write into out, so they must be
    // disconnected before it goes, and the worker must be gone before its receiver is.
    QObject context;
    {
        testsupport::OnThread<TCGG> worker;
        TCGG *w = worker.get();
        // Queued to this thread, so the log keeps the order of emission.
        connect(w, WITH_TABLE, &context, [&out](QList<QStringList> allData, int status, QString jj, QString html,
                                                QList<QStringList> ml, QStringList zt) {
            out.order << "detail6";
            // The nested lists have no implicit conversion to QVariant, so they are wrapped with
            // fromValue and read back with value<Rows>().
            out.details << QList<QVariant>{QVariant::fromValue(allData), status, jj, html, QVariant::fromValue(ml), zt};
        });
        connect(w, WITHOUT_TABLE, &context,
                [&out](QList<QStringList> data, QString jj, QString html, QList<QStringList> ml, QStringList zt) {
                    out.order << "detail5";
                    out.details << QList<QVariant>{QVariant::fromValue(data), jj, html, QVariant::fromValue(ml), zt};
                });
        connect(w, &TCGG::tcggZFFinished, &context, [&out](QJsonObject changes) {
            out.order << "change";
            out.changes << changes;
        });
        for (const QString &id : ids) {
            QMetaObject::invokeMethod(w, [w, id] { w->run(id); }, Qt::QueuedConnection);
            // The count waited for comes from the id's first position in the list, so the ids must
            // differ: a repeated id would not be waited for.
            if (oneAfterTheOther)
                waitUntil([&] { return out.details.size() == ids.indexOf(id) + 1; });
        }
        // One detail is enough here. An overtaken run gives none, so waiting for one per id would
        // sit out the full 20 seconds in aLaterClickWins.
        waitUntil([&] { return !out.details.isEmpty(); });
        // Every run ended and every quote answered and read (or dropped with its theme): nothing more can come.
        workerwaits::runsEnded(w);
        waitUntil([w] { return testsupport::unfinishedReplies(w) == 0; });
        workerwaits::handled(w);
    }
    return out;
}

// A grid row has six cells: the first-level name, the second-level name and four stocks, each code
// and name joined. Six stocks therefore take two rows, 4 + 2, with the names left blank on the
// second and the empty places padded.
void TestTcgg::gridShapes_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<Rows>("grid");
    QTest::newRow("six stocks, no second level")
        << QByteArray(R"([{"Level1":{"Name":"整机","Stocks":[{"StockID":"600001","prod_name":"甲"},
            {"StockID":"600002","prod_name":"乙"},{"StockID":"600003","prod_name":"丙"},
            {"StockID":"600004","prod_name":"丁"},{"StockID":"600005","prod_name":"戊"},
            {"StockID":"600006","prod_name":"己"}]}}])")
        << Rows{{u8"整机", "", u8"600001甲", u8"600002乙", u8"600003丙", u8"600004丁"},
                {"", "", u8"600005戊", u8"600006己", "", ""}};
    // Once there are second levels, the first level's own stocks are not shown: 600009 appears
    // nowhere in the grid. The first-level name stands only on the first of its rows.
    QTest::newRow("two second levels")
        << QByteArray(R"([{"Level1":{"Name":"空管","Stocks":[{"StockID":"600009","prod_name":"不用"}]},
            "Level2":[{"Name":"雷达","Stocks":[{"StockID":"000001","prod_name":"甲"}]},
                      {"Name":"通信","Stocks":[{"StockID":"000002","prod_name":"乙"}]}]}])")
        << Rows{{u8"空管", u8"雷达", u8"000001甲", "", "", ""}, {"", u8"通信", u8"000002乙", "", "", ""}};
    QTest::newRow("a group without stocks keeps its row")
        << QByteArray(R"([{"Level1":{"Name":"材料"}},{"Level1":{"Name":"整机","Stocks":[]},"Level2":[{"Name":"旋翼"}]}])")
        << Rows{{u8"材料", "", "", "", "", ""}, {u8"整机", u8"旋翼", "", "", "", ""}};
}

void TestTcgg::gridShapes()
{
    QFETCH(QByteArray, table);
    QFETCH(Rows, grid);
    // The table is the document's only key, so the grid must come out without a StockList or any
    // of the texts.
    const tcgg::Theme theme = tcgg::parseTheme(json(R"({"Table":)" + table + "}"));
    QVERIFY(!theme.shortForm);
    QCOMPARE(theme.allData, grid);
}

// In these rows a leading 6 gives sh, 8 gives bj, and 0, 3 and 4 give sz. The 400004 row keeps the
// last from being sent to another market.
void TestTcgg::quotesGoToTheStocksMarket_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("path");
    QTest::newRow("Shanghai") << "600001" << "/q=s_sh600001";
    QTest::newRow("Beijing") << "830001" << "/q=s_bj830001";
    QTest::newRow("Shenzhen main") << "000002" << "/q=s_sz000002";
    QTest::newRow("ChiNext") << "300003" << "/q=s_sz300003";
    QTest::newRow("old third board") << "400004" << "/q=s_sz400004";
}

void TestTcgg::quotesGoToTheStocksMarket()
{
    QFETCH(QString, code);
    QFETCH(QString, path);
    const ApiRequest request = tcgg::quoteRequest(code);
    QCOMPARE(request.path, path);
    // The /q= part looks like a query but belongs to the path, so nothing may be left in the query
    // itself.
    QVERIFY(request.query.isEmpty());
}

void TestTcgg::detailThenQuotesThenChanges()
{
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "301"}}, THEME);
    service.route("/q=s_sh600001", {}, quote("sh600001", "600001", "10.01"), 200, "text/plain");
    service.route("/q=s_sz000002", {}, quote("sz000002", "000002", "-2.30"), 200, "text/plain");
    service.route("/q=s_bj830001", {}, quote("bj830001", "830001", "0"), 200, "text/plain");
    service.route("/q=s_sz300003", {}, quote("sz300003", "300003", "0.00"), 200, "text/plain");
    const Run run = runIds({"301"});
    // last() below needs a non-empty list. Only the final change is compared, so how many signals
    // led up to it is left open.
    QVERIFY(!run.changes.isEmpty());
    QCOMPARE(run.order.first(), QStringLiteral("detail6"));
    QCOMPARE(run.order.count("detail6"), 1);

    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(QString::fromUtf8(sent.first().target),
             QStringLiteral("/w1/api/index.php?a=InfoGet&c=Theme&PhoneOSNew=1&UserID=1000006&Token=")
                 + testsupport::testToken(6) + QStringLiteral("&ID=301"));
    QCOMPARE(sent.first().header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.first().header("user-agent"), MOBILE_USER_AGENT);
    // One quote per code, over plain http, without the app's headers (the framework's own agent only); the code
    // listed twice is asked once.
    QStringList quoteTargets;
    for (int i = 1; i < sent.size(); ++i) {
        quoteTargets << QString::fromUtf8(sent.at(i).target);
        QCOMPARE(sent.at(i).method, QByteArray("GET"));
        QVERIFY(!sent.at(i).hasHeader("content-type"));
        QCOMPARE(sent.at(i).header("user-agent"), QByteArray("Mozilla/5.0"));
    }
    // The quotes may reach the service in any order, so they are sorted before the comparison.
    quoteTargets.sort();
    QCOMPARE(quoteTargets, (QStringList{"/q=s_bj830001", "/q=s_sh600001", "/q=s_sz000002", "/q=s_sz300003"}));

    const QList<QVariant> &detail = run.details.first();
    QCOMPARE(detail.at(0).value<Rows>(), (Rows{{u8"整机", "", u8"600001甲", "", "", ""}}));
    QCOMPARE(detail.at(1).toInt(), 2);
    QCOMPARE(detail.at(2).toString(), QString::fromUtf8(u8"低空经济简介"));
    QCOMPARE(detail.at(3).toString(), QString::fromUtf8(u8"<p>低空</p>"));
    // Only a stock's first tag is used, so the tag "x" of 600001 is missing. HotNum becomes text
    // whether it was 90 or "70", and "0" when absent. The repeated 000002 keeps both rows, each
    // with its own tag, although it is quoted once.
    QCOMPARE(detail.at(4).value<Rows>(),
             (Rows{{u8"整机", "600001", u8"甲", "90", "", u8"无人机"},
                   {u8"空管", "000002", u8"乙", "70", "", u8"雷达"},
                   {"", "830001", u8"丙", "0", "", ""},
                   {u8"整机", "000002", u8"乙", "70", "", u8"复现"},
                   {u8"材料", "300003", u8"丁", "10", "", u8"碳纤维"}}));
    // A QJsonObject holds its keys sorted, so 300003 comes before 600001 whatever their order in
    // the reply.
    QCOMPARE(detail.at(5).toStringList(), (QStringList{"300003", "600001"}));
    // The theme lists four codes, one of them twice: four answers make the change column whole.
    QCOMPARE(run.changes.last(), (QJsonObject{{"600001", "10.01"}, {"000002", "-2.30"}, {"830001", "0"},
                                              {"300003", "0.00"}}));
}

// An empty Table selects the five-argument signal, whose rows come from Stocks as code, name and
// reason. The numeric StockID 600002 must still become the text "600002", and a missing reason an
// empty cell.
void TestTcgg::themeWithoutStructureGivesTheShortForm()
{
    service.route(vrn::PATH, {{"a", "InfoGet"}},
                  R"({"BriefIntro":"b","Introduction":"<b>i</b>","Table":[],"ZT":{"600001":1},
                      "Stocks":[{"StockID":"600001","prod_name":"甲","Reason":"龙头"},{"StockID":600002,"prod_name":"乙"}],
                      "StockList":[]})");
    const Run run = runIds({"7"});
    QCOMPARE(run.order, QStringList{"detail5"});
    const QList<QVariant> &detail = run.details.first();
    QCOMPARE(detail.at(0).value<Rows>(), (Rows{{"600001", u8"甲", u8"龙头"}, {"600002", u8"乙", ""}}));
    QCOMPARE(detail.at(1).toString(), QStringLiteral("b"));
    QCOMPARE(detail.at(2).toString(), QStringLiteral("<b>i</b>"));
    QVERIFY(detail.at(3).value<Rows>().isEmpty());
    QCOMPARE(detail.at(4).toStringList(), QStringList{"600001"});
}

// Quotes follow StockList alone: 600001 stands in the grid, yet the theme request stays the only
// one.
void TestTcgg::structureWithoutStocksAsksNoQuotes()
{
    service.route(vrn::PATH, {{"a", "InfoGet"}},
                  R"({"Table":[{"Level1":{"Name":"整机","Stocks":[{"StockID":"600001","prod_name":"甲"}]}}],"StockList":[]})");
    const Run run = runIds({"7"});
    QCOMPARE(run.order, QStringList{"detail6"});
    QCOMPARE(service.requests().size(), 1);
}

void TestTcgg::emptyOrFailedTheme_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("requests");
    QTest::newRow("failed") << "301" << QByteArray("down") << 502 << 1;
    QTest::newRow("no JSON") << "301" << QByteArray("<html/>") << 200 << 1;
    QTest::newRow("no stock list") << "301" << QByteArray(R"({"errcode":"1"})") << 200 << 1;
    // Placed in the query as it is, this id would bring a second ID parameter, so it must be
    // refused before anything is sent. Like the empty id, it still ends in an empty detail and a
    // notice.
    QTest::newRow("an id that would add a key") << "301&ID=1" << QByteArray("{}") << 200 << 0;
    QTest::newRow("no id") << "" << QByteArray("{}") << 200 << 0;
}

void TestTcgg::emptyOrFailedTheme()
{
    QFETCH(QString, id);
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(int, requests);
    service.route(vrn::PATH, {{"a", "InfoGet"}}, reply, status);
    const Run run = runIds({id});
    QCOMPARE(run.order, QStringList{"detail5"});
    // Indexes 0 and 3 hold Rows and index 4 a QStringList. Each is read as both types, and the
    // reading in its own type is the one that would show content.
    for (int i : {0, 3, 4})
        QVERIFY(run.details.first().at(i).value<Rows>().isEmpty() && run.details.first().at(i).toStringList().isEmpty());
    QVERIFY(run.details.first().at(1).toString().isEmpty());
    QCOMPARE(service.requests().size(), requests);
    QCOMPARE(fake.notices, 1);
}

void TestTcgg::aLaterClickWins()
{
    // The 600 ms keep the first theme unanswered while the second run starts, so its reply arrives
    // when it is no longer wanted.
    service.routeFileLate(vrn::PATH, {{"a", "InfoGet"}, {"ID", "1"}}, "tcgg/theme_a.json", 600);
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "2"}}, R"({"BriefIntro":"乙题材","Table":[],"StockList":[]})");
    const Run run = runIds({"1", "2"});
    QCOMPARE(run.order, QStringList{"detail5"});
    QCOMPARE(run.details.first().at(1).toString(), QString::fromUtf8(u8"乙题材"));
    // The first theme's stock was never quoted.
    QVERIFY(service.requestsTo("/q=s_sh600001").isEmpty());
}

// The second theme has two codes but only one usable quote, so its changes stay incomplete. The
// first theme's quote comes 700 ms late, after the second has taken over; counted by mistake, it
// would be the second answer and set off a change signal.
void TestTcgg::quotesOfAnEarlierThemeNeverCount()
{
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "1"}}, FakeService::fixture("tcgg/theme_a.json"));
    service.routeFileLate("/q=s_sh600001", {}, "tcgg/quote_600001.txt", 700);
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "2"}},
                  R"({"Table":[],"StockList":[{"StockID":"600002","prod_name":"乙"},{"StockID":"600003","prod_name":"丙"}]})");
    service.route("/q=s_sh600002", {}, quote("sh600002", "600002", "1.00"), 200, "text/plain");
    // No quote for the third stock: a reply without fields.
    service.route("/q=s_sh600003", {}, "v_pv_none_match=\"1\";", 200, "text/plain");
    const Run run = runIds({"1", "2"}, true);
    QCOMPARE(run.details.size(), 2);
    QVERIFY(!run.order.contains("change"));
}

QTEST_MAIN(TestTcgg)
#include "tst_tcgg.moc"
