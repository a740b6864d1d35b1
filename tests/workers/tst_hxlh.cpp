/*
 * Checks the HXLH worker, which fetches three datasets (plates, deals and a ladder) and emits them
 * together in one signal. The parsers are tested alone on fixtures and on JSON built in place;
 * runWorker drives whole runs on a worker thread and packs the emission into a Result. Two fake
 * services play the live and the history host, so a test can see which one was asked. Before each
 * test init gives both the same answers and sets the notice counter back to zero.
 */
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "dragontigertest.h"
#include "workers/dragontiger/hxlh.h"

using dragontigertest::fixture;
using dragontigertest::Rows;

namespace {
// One run as the tests see it. When no signal came in time it stays at its defaults, so zero
// emissions tells a silent run from one that emitted empty datasets.
struct Result
{
    Rows plates;
    Rows deals;
    QJsonObject ladder;
    int emissions = 0;
};
}

class TestHxlh : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void plateRows();
    void groupLabels_data();
    void groupLabels();
    void dealRows();
    void dealSides_data();
    void dealSides();
    void ladderLevels();
    void entriesOfAnotherType();
    void threeRequestsInOrderOnTheirHost_data();
    void threeRequestsInOrderOnTheirHost();
    void aFailedRequestLeavesOnlyItsDatasetEmpty();
    void dateThatIsNoDateIsNotSent();
    void onlyTheNewerOfTwoStartsIsShown();

private:
    Result runWorker(const QString &date, bool jxNew);
    FakeService live;
    FakeService history;
    int notices = 0;
};

void TestHxlh::initTestCase()
{
    QVERIFY(live.start());
    QVERIFY(history.start());
    testsupport::useFakeHosts(live);
    // The history host gets a service of its own. If both hosts led to one service, a request to
    // the wrong host would go unnoticed.
    Services::setValue(Keys::VRN_HISTORY_HOST, history.baseUrl());
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestHxlh::init()
{
    // Both services answer alike, so a run that asks the wrong host still gets data and is caught
    // by the check of the requests, not by a timeout.
    for (FakeService *service : {&live, &history}) {
        service->clearRoutes();
        service->clearRequests();
        // The answer for any other request on this path: a valid reply with an empty list.
        service->route(vrn::PATH, {}, "{\"List\":[]}");
        service->routeFile(vrn::PATH, {{"a", "GetYTFP_BKHX"}}, "dragontiger/hxlh_plates.json");
        service->routeFile(vrn::PATH, {{"a", "GetYTFP_LHBDX"}}, "dragontiger/hxlh_deals.json");
        service->routeFile(vrn::PATH, {{"a", "GetYTFP_SCTD"}}, "dragontiger/hxlh_ladder.json");
    }
    FailureNotifier::resetThrottle();
    notices = 0;
}

// Runs one start on a fresh worker. The spy is set up before the call is queued, so the emission
// cannot slip by, and its three arguments are read in the signal's order: plates, deals, ladder.
Result TestHxlh::runWorker(const QString &date, bool jxNew)
{
    testsupport::OnThread<HXLH> worker;
    QSignalSpy spy(worker.get(), &HXLH::hxlhFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew));
    Result result;
    if (!testsupport::received(spy, 20000))
        return result;
    result.plates = spy.at(0).at(0).value<Rows>();
    result.deals = spy.at(0).at(1).value<Rows>();
    result.ladder = spy.at(0).at(2).toJsonObject();
    result.emissions = spy.size();
    return result;
}

// Every row has five cells. A plate's header fills the first; a group's row leaves that empty,
// puts its label second and has room for three stocks, each written as code, name and, if present,
// the tip in brackets.
void TestHxlh::plateRows()
{
    const Rows rows = hxlh::parsePlateCore(fixture("dragontiger/hxlh_plates.json"));
    const Rows expected {
        {"机器人:5只", "", "", "", ""},
        {"", "2板", "600001甲(首板)", "", ""},
        // Five stocks: the first three; empty tips add nothing.
        {"", "10板", "600002乙", "600003丙", "600004丁"},
        {"", "反包", "", "", ""},
        {"", "妖股", "300001庚", "", ""},
        {"", "打开高度", "", "", ""},
        // A count that is no text reads as empty; a plate without groups gives only its header.
        {"算力:只", "", "", "", ""},
    };
    QCOMPARE(rows, expected);
}

// 0, 8 and 9 have names of their own; other types are the text followed by 板. Type 10 shows that
// the whole text is compared and not its first digit, and an empty type leaves the bare suffix.
void TestHxlh::groupLabels_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << "0" << "反包";
    QTest::newRow("1") << "1" << "1板";
    QTest::newRow("8") << "8" << "妖股";
    QTest::newRow("9") << "9" << "打开高度";
    QTest::newRow("10") << "10" << "10板";
    QTest::newRow("empty") << "" << "板";
}

void TestHxlh::groupLabels()
{
    QFETCH(QString, type);
    QFETCH(QString, label);
    QCOMPARE(hxlh::groupLabel(type), label);
}

// Each trader gives a name row, the bought rows and the sold rows, with four stocks to a row and
// the side's total in the first cell of its first row. Here 1.25亿 + 9000万 + 5.20万 + 0 - 1.10亿 =
// 1.05亿, so negative amounts lower the total.
void TestHxlh::dealRows()
{
    const Rows rows = hxlh::parseDragonTiger(fixture("dragontiger/hxlh_deals.json"));
    const Rows expected {
        {"章盟主", "", "", "", ""},
        // Five bought entries give two rows; the total is the sum of the amounts.
        {"买入:1.05亿", "600001甲(1.25亿)", "600002乙(9000万)", "600003丙(5.20万)", "600004丁(0)"},
        {"", "600005戊(-1.10亿)", "", "", ""},
        // An empty side still has its row.
        {"卖出:0", "", "", "", ""},
        {"赵老哥卖出", "", "", "", ""},
        {"买入:0", "", "", "", ""},
        {"卖出:3000万", "300001庚(3000万)", "", "", ""},
    };
    QCOMPARE(rows, expected);
}

// The bought side takes one row per four entries, rounded up, but at least one. Nine entries need
// three rows, and with the name and the sold row that makes five.
void TestHxlh::dealSides_data()
{
    QTest::addColumn<int>("bought");
    QTest::addColumn<int>("rows");
    // Rows of the whole entry: its name, the bought rows and the one sold row.
    QTest::newRow("none bought") << 0 << 3;
    QTest::newRow("four bought") << 4 << 3;
    QTest::newRow("five bought") << 5 << 4;
    QTest::newRow("eight bought") << 8 << 4;
    QTest::newRow("nine bought") << 9 << 5;
}

void TestHxlh::dealSides()
{
    QFETCH(int, bought);
    QFETCH(int, rows);
    QJsonArray buy;
    // Each entry is worth 10000, which is 1万, so the total in 万 equals the number of entries: nine
    // give 9.00万. None at all gives a plain 0 without decimals.
    for (int i = 0; i < bought; ++i)
        buy.append(QJsonObject{{"Sto", "600001"}, {"StoN", "甲"}, {"Money", 10000}});
    // The entry has no sold side at all, and its row is still expected.
    const QJsonObject reply {{"List", QJsonArray{QJsonObject{{"BName", "x"}, {"Buy", buy}}}}};
    const Rows out = hxlh::parseDragonTiger(reply);
    QCOMPARE(out.size(), rows);
    for (const QStringList &row : out)
        QCOMPARE(row.size(), 5);
    QCOMPARE(out.value(1).value(0), QStringLiteral("买入:%1").arg(bought == 0 ? "0" : QString("%1.00万").arg(bought)));
}

// QJsonObject returns its keys sorted as text, which is why "10" stands before "2" here. Code that
// shows the levels by height has to sort them as numbers itself.
void TestHxlh::ladderLevels()
{
    const QJsonObject ladder = hxlh::parseMarketLadder(fixture("dragontiger/hxlh_ladder.json"));
    QCOMPARE(ladder.keys(), (QStringList{"0", "1", "10", "2"}));
    // A level that comes again replaces the earlier one.
    QCOMPARE(ladder.value("1").toArray(), (QJsonArray{QJsonArray{"600050", "替"}}));
    QCOMPARE(ladder.value("10").toArray(), (QJsonArray{QJsonArray{"600010", "高"}}));
}

// A plate, group, trader or level whose name or key is of another type heads no rows; the good ones stand.
void TestHxlh::entriesOfAnotherType()
{
    // This stock has no tip, so its cell is just the code and name, without brackets.
    const QJsonObject stock{{"StockID", "600001"}, {"StockName", "甲"}};
    // The first plate's name is a number, so the whole plate goes, including its otherwise good
    // group of type 2. In the second plate only the group with the numeric type is dropped.
    const QJsonObject plates{{"List", QJsonArray{
        QJsonObject{{"ZSName", 1e300}, {"Count", "abc"}, {"TD", QJsonArray{QJsonObject{{"TDType", "2"}}}}},
        QJsonObject{{"ZSName", "机器人"}, {"Count", "1"},
                    {"TD", QJsonArray{QJsonObject{{"TDType", 1e300}, {"Stock", QJsonArray{stock}}},
                                      QJsonObject{{"TDType", "2"}, {"Stock", QJsonArray{stock}}}}}}}}};
    QCOMPARE(hxlh::parsePlateCore(plates), (Rows{{"机器人:1只", "", "", "", ""}, {"", "2板", "600001甲", "", ""}}));
    const QJsonObject deals{{"List", QJsonArray{QJsonObject{{"BName", 1e300}}, QJsonObject{{"BName", "章盟主"}}}}};
    QCOMPARE(hxlh::parseDragonTiger(deals).value(0), (QStringList{"章盟主", "", "", "", ""}));
    // Three rows are the name, bought and sold rows of the one good trader; the bad one adds none.
    QCOMPARE(hxlh::parseDragonTiger(deals).size(), 3);
    // For the ladder it is the other way round: Tip has to be a number, and the text "abc" is
    // skipped.
    const QJsonObject ladder{{"List", QJsonArray{QJsonObject{{"Tip", "abc"}}, QJsonObject{{"Tip", 2}}}}};
    QCOMPARE(hxlh::parseMarketLadder(ladder).keys(), QStringList{"2"});
    QCOMPARE(notices, 0);
}

// The live host is asked without a date even though one is passed to the run; the history host
// gets it as the last field of each query.
void TestHxlh::threeRequestsInOrderOnTheirHost_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("newest day: second live host") << true << "";
    QTest::newRow("earlier day: history host") << false << "&Date=2024-05-15";
}

void TestHxlh::threeRequestsInOrderOnTheirHost()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, suffix);
    const Result result = runWorker("2024-05-15", jxNew);
    const FakeService &used = jxNew ? live : history;
    const FakeService &unused = jxNew ? history : live;
    // The full targets are compared in the order received, so this fixes the sequence plates,
    // deals, ladder as well as the queries.
    QCOMPARE(used.targets(),
             (QStringList{"/w1/api/index.php?a=GetYTFP_BKHX&c=FuPanLa&PhoneOSNew=1" + suffix,
                          "/w1/api/index.php?a=GetYTFP_LHBDX&c=FuPanLa&PhoneOSNew=1" + suffix,
                          "/w1/api/index.php?a=GetYTFP_SCTD&c=FuPanLa&PhoneOSNew=1" + suffix}));
    QVERIFY(unused.requests().isEmpty());
    for (const RecordedRequest &r : used.requests()) {
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    QCOMPARE(result.emissions, 1);
    QCOMPARE(result.plates.size(), 7);
    QCOMPARE(result.deals.size(), 7);
    QCOMPARE(result.ladder.size(), 4);
}

// The deals request gets a page that is no JSON, though with status 200. The requests after it
// must still be sent, the other two datasets stay whole, and the user gets one notice, not one per
// dataset.
void TestHxlh::aFailedRequestLeavesOnlyItsDatasetEmpty()
{
    // Added on top of the routes from init and naming one more field, so that it is this one that
    // answers the deals request.
    history.route(vrn::PATH, {{"a", "GetYTFP_LHBDX"}, {"c", "FuPanLa"}}, "<html>busy</html>", 200, "text/html");
    const Result result = runWorker("2024-05-15", false);
    QCOMPARE(history.requests().size(), 3);
    QCOMPARE(result.emissions, 1);
    QCOMPARE(result.plates.size(), 7);
    QVERIFY(result.deals.isEmpty());
    QCOMPARE(result.ladder.size(), 4);
    QTRY_COMPARE(notices, 1);
}

void TestHxlh::dateThatIsNoDateIsNotSent()
{
    // Put into the query unchecked, this date would add a second "a" field. History mode is used
    // because only there does the date become part of the request. The result still arrives, with
    // all three datasets empty.
    const Result result = runWorker("2024-05-15&a=x", false);
    QCOMPARE(result.emissions, 1);
    QVERIFY(result.plates.isEmpty() && result.deals.isEmpty() && result.ladder.isEmpty());
    QVERIFY(history.requests().isEmpty());
    QVERIFY(live.requests().isEmpty());
}

// The second start replaces the first, so one emission is left. The two starts use different
// hosts, which makes the three requests on the live service those of the newer run. How many the
// older one sent before it was replaced is left open.
void TestHxlh::onlyTheNewerOfTwoStartsIsShown()
{
    using Start = std::function<void(HXLH &)>;
    const QList<Rows> emitted = dragontigertest::runStarts<HXLH>(
        &HXLH::hxlhFinished,
        QList<Start>{[](HXLH &w) { w.run("2024-05-15", false); }, [](HXLH &w) { w.run("2024-05-16", true); }});
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(live.requests().size(), 3);
}

QTEST_MAIN(TestHxlh)
#include "tst_hxlh.moc"
