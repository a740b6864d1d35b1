/*
 * Tests a worker that fetches five hot-stock lists over HTTP and emits each one as rows of texts
 * with a tag. The first tests hand JSON straight to the parsing functions in the rqb namespace;
 * the later ones run the worker on its own thread and look at its requests and signals. The DC
 * source needs two requests in turn, because its rank list supplies the codes for the quote
 * request. The fake service, its request log and the notice count are shared and cleared by
 * init(), and replies have to be routed before start() is called.
 */
#include <QMutex>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/sentiment/rqb.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
const QString TGB_PATH = QStringLiteral("/new/nrnt/getNoticeStock");
const QString TDX_PATH = QStringLiteral("/TQLEX");
const QString THS_PATH = QStringLiteral("/open/api/hot_list/v1/hot_stock/a/hour/data.txt");
const QString RANK_PATH = QStringLiteral("/stockrank/getAllCurrentList");
const QString QUOTE_PATH = QStringLiteral("/api/qt/ulist.np/get");
const QByteArray BROWSER =
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/89.0.4389.114 Safari/537.36";

// Text that is malformed or holds an array gives an empty object here, without an error. Replies
// that are arrays are therefore parsed without this helper.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// Each emission as tag -> rows, in the order they came.
QList<QPair<QString, Rows>> emissions(const QSignalSpy &spy)
{
    QList<QPair<QString, Rows>> out;
    // The signal carries the rows first and the tag second; the pair turns them round.
    for (const QList<QVariant> &args : spy)
        out.append({args.at(1).toString(), args.at(0).value<Rows>()});
    return out;
}

// Takes the first emission with this tag. A tag that never came and one that came with no rows
// both give an empty list, so a test that must tell them apart has to count the emissions.
Rows rowsOf(const QSignalSpy &spy, const QString &tag)
{
    for (const auto &e : emissions(spy))
        if (e.first == tag)
            return e.second;
    return {};
}
}

class TestRqb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rankChangeText_data();
    void rankChangeText();
    void appRowNumberForms();
    void tgbRows();
    void tdxRowsSkipTheHeadElements();
    void tdxRowsByTheirColumnNames_data();
    void tdxRowsByTheirColumnNames();
    void dcSecidsAndRankOrder();
    void allFiveInFlightTogether();
    void eachSourceEmitsItsRowsWithItsTag();
    void emptyOrFailedSourcesEmptyTheirTables_data();
    void emptyOrFailedSourcesEmptyTheirTables();
    void entriesOfAnotherKindAreSkipped();
    void aSecondStartWaitsForTheFirstRun();

private:
    void routeAll();
    void start(RQB *worker);
    FakeService service;
    int notices = 0;
};

void TestRqb::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // The global id comes back in the body of the rank request, and the value below it as "ut" in
    // the quote request.
    Services::setValue(Keys::EASTMONEY_GLOBAL_ID, QStringLiteral("0a1d-0000"));
    Services::setValue(Keys::EASTMONEY_QUOTE_UT, QStringLiteral("7e000000"));
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestRqb::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Without this, a notice shown in one test could hold back the one the next test waits for.
    FailureNotifier::resetThrottle();
    notices = 0;
}

// Gives every source a good reply. A test that wants another reply for one source has to route
// that one before calling this.
void TestRqb::routeAll()
{
    service.routeFile(TGB_PATH, {}, "rqb/tgb.json");
    service.routeFile(TDX_PATH, {}, "rqb/tdx.json");
    // The path alone does not tell which list is asked for, so the route also names the "a" pair.
    service.routeFile(vrn::PATH, {{"a", "GetHotPHB"}}, "rqb/vrn.json");
    service.routeFile(THS_PATH, {}, "rqb/ths.json");
    service.routeFile(RANK_PATH, {}, "rqb/dc_rank.json");
    service.routeFile(QUOTE_PATH, {}, "rqb/dc_quotes.json");
}

// Only queues the run and returns at once; the work happens later on the worker's thread. A spy
// must be attached before this call to be sure of every signal.
void TestRqb::start(RQB *worker)
{
    QMetaObject::invokeMethod(worker, "run", Qt::QueuedConnection);
}

void TestRqb::rankChangeText_data()
{
    QTest::addColumn<qint64>("change");
    QTest::addColumn<QString>("text");
    // The sign turns into the arrow and the number is printed without it, so -3 gives "3↓ ". The
    // space at the end is part of the text.
    QTest::newRow("rise") << qint64(5) << QStringLiteral("5↑ ");
    QTest::newRow("fall") << qint64(-3) << QStringLiteral("3↓ ");
    QTest::newRow("unchanged counts as a fall") << qint64(0) << QStringLiteral("0↓ ");
}

void TestRqb::rankChangeText()
{
    QFETCH(qint64, change);
    QFETCH(QString, text);
    QCOMPARE(rqb::rankChangeText(change), text);
}

void TestRqb::appRowNumberForms()
{
    // A row is the rank, code, name, rank change and change figure, all as texts. The reply has
    // them in another order, with the rank last.
    const Rows rows = rqb::appRows(json(FakeService::fixture("rqb/vrn.json")));
    QCOMPARE(rows, (Rows{{"1", "000001", "平安银行", "5↑ ", "10"},
                         {"2", "300059", "东方财富", "3↓ ", "-1.23457"},
                         {"3", "688001", "华兴源创", "0↓ ", "0.5"}}));
    // A short entry reads as empty texts and zeros.
    QCOMPARE(rqb::appRows(json("{\"List\":[[\"000002\"]]}")), (Rows{{"0", "000002", "", "0↓ ", "0"}}));
}

void TestRqb::tgbRows()
{
    // The second stock has nothing for the last column, which stays as an empty text so that every
    // row keeps five columns.
    QCOMPARE(rqb::tgbRows(json(FakeService::fixture("rqb/tgb.json"))),
             (Rows{{"1", "600000", "浦发银行", "2天2板", "银行、 破净"}, {"2", "300001", "特锐德", "首板", ""}}));
}

void TestRqb::tdxRowsSkipTheHeadElements()
{
    // This reply is an array at its top level, so json() would turn it into an empty object.
    const QJsonArray reply = QJsonDocument::fromJson(FakeService::fixture("rqb/tdx.json")).array();
    QCOMPARE(rqb::tdxRows(reply),
             (Rows{{"1", "600519", "贵州茅台", "1.25", "3天2板"}, {"2", "300750", "宁德时代", "-0.80", ""}}));
    // The first three elements are the head and never become rows; stocks start at the fourth.
    QVERIFY(rqb::tdxRows(QJsonArray{1, 2, 3}).isEmpty());
    // A value sent as a number reads as its text; one of another kind as empty.
    QCOMPARE(rqb::tdxRows(QJsonArray{1, 2, 3, QJsonArray{0, 600000, "x"}}), (Rows{{"", "600000", "x", "", ""}}));
    // A code sent as a number below 100000 keeps its leading zeros, as the stock lists pad it.
    QCOMPARE(rqb::tdxRows(QJsonArray{1, 2, 3, QJsonArray{0, 1, "x"}}), (Rows{{"", "000001", "x", "", ""}}));
    // Without column names the places count from 0: code 1, name 2, change 3, board-run text 8,
    // rank 10. Here 7 at place 10 becomes the rank and 1.5 at place 8 the last text, while the
    // array, the boolean and the object at 1 to 3 read as empty.
    QCOMPARE(rqb::tdxRows(QJsonArray{1, 2, 3, QJsonArray{0, QJsonArray(), true, QJsonObject(), 0, 0, 0, 0, 1.5, 0, 7}}),
             (Rows{{"7", "", "", "", "1.5"}}));
}

void TestRqb::tdxRowsByTheirColumnNames_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Rows>("rows");
    // Named columns in another order: code, name, change and rank by name, the board-run text at its place.
    QTest::newRow("names in the second element")
        << QByteArray(R"([["head"],["ranking","sec_code","chg","x","stock_name","y","z","w","v"],["more"],
                          ["1","600519","1.25","","贵州茅台","","","","3天2板"],
                          [2,300750,-0.8,"","宁德时代","","","",""]])")
        << Rows{{"1", "600519", "贵州茅台", "1.25", "3天2板"}, {"2", "300750", "宁德时代", "-0.8", ""}};
    // The code and name are found by name at places 0 and 1. The change and rank have no name here
    // and fall back to places 3 and 10, which hold 1.25 and 1.
    QTest::newRow("names in the first element, some missing")
        << QByteArray(R"([["sec_code","stock_name"],[],[],
                          ["600519","贵州茅台","","1.25","","","","","3天2板","","1"]])")
        << Rows{{"1", "600519", "贵州茅台", "1.25", "3天2板"}};
    // "code" and "name" are not the names looked for, so this element changes nothing and the
    // fixed places apply.
    QTest::newRow("no names: the places")
        << QByteArray(R"([["head"],["code","name"],["more"],["x","600519","贵州茅台","1.25","","","","","3天2板","","1"]])")
        << Rows{{"1", "600519", "贵州茅台", "1.25", "3天2板"}};
}

void TestRqb::tdxRowsByTheirColumnNames()
{
    QFETCH(QByteArray, reply);
    QFETCH(Rows, rows);
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    // A slip in a row's JSON would otherwise turn into an empty array and show up as a misleading
    // difference in the rows.
    QVERIFY(document.isArray());
    QCOMPARE(rqb::tdxRows(document.array()), rows);
}

void TestRqb::dcSecidsAndRankOrder()
{
    const QStringList codes = rqb::dcRankCodes(json(FakeService::fixture("rqb/dc_rank.json")));
    // The entry of another form stays out of the next request.
    QCOMPARE(codes, (QStringList{"SH600519", "SZ000001", "BJ830799"}));
    // Beijing stocks are quoted under Shenzhen's market number.
    QCOMPARE(rqb::dcSecids(codes), QStringLiteral("1.600519,0.000001,0.830799,"));
    QCOMPARE(rqb::dcSecids({"BJ920099", "SH688496"}), QStringLiteral("0.920099,1.688496,"));
    // No codes give an empty text, without a lone comma.
    QCOMPARE(rqb::dcSecids({}), QString());
    // The quotes come in another order; the rank list decides.
    QCOMPARE(rqb::dcRows(json(FakeService::fixture("rqb/dc_quotes.json")), codes),
             (Rows{{"1", "600519", "贵州茅台", "1688", "0"},
                   {"2", "000001", "平安银行", "10.52", "1.25"},
                   {"3", "830799", "艾融软件", "30.5", "-2.1"}}));
    // A ranked stock the quote reply does not know is left out; the ranks stay.
    QCOMPARE(rqb::dcRows(json("{\"data\":{\"diff\":[{\"f12\":\"000001\",\"f14\":\"平安银行\",\"f2\":1,\"f3\":2}]}}"),
                         codes),
             (Rows{{"2", "000001", "平安银行", "1", "2"}}));
}

void TestRqb::allFiveInFlightTogether()
{
    // Nothing answers: all five first requests must still go out.
    service.hang(TGB_PATH);
    service.hang(TDX_PATH);
    service.hang(vrn::PATH);
    service.hang(THS_PATH);
    service.hang(RANK_PATH);
    testsupport::OnThread<RQB> worker;
    start(worker.get());
    QVERIFY(service.waitForRequests(5));
    QMap<QString, RecordedRequest> byPath;
    // A second request to the same path would replace the first in the map, so the size of five
    // below shows five different paths.
    for (const RecordedRequest &r : service.requests())
        byPath.insert(QString::fromUtf8(r.path), r);
    QCOMPARE(byPath.size(), 5);

    const RecordedRequest tgb = byPath.value(TGB_PATH);
    QCOMPARE(tgb.method, QByteArray("GET"));
    QCOMPARE(tgb.target, QByteArray("/new/nrnt/getNoticeStock?type=H"));
    // No header of its own: the framework's default agent only.
    QCOMPARE(tgb.header("user-agent"), QByteArray("Mozilla/5.0"));
    QVERIFY(!tgb.hasHeader("content-type"));

    const RecordedRequest tdx = byPath.value(TDX_PATH);
    QCOMPARE(tdx.method, QByteArray("POST"));
    QCOMPARE(tdx.target, QByteArray("/TQLEX?Entry=JNLPSE.hotStockList&RI="));
    // The spaces after the colons and the comma are part of the expected bytes.
    QCOMPARE(tdx.body, QByteArray("[{\"listType\": \"0\", \"cycle\": \"0\"}]"));
    QCOMPARE(tdx.header("content-type"), QByteArray("application/json"));
    QCOMPARE(tdx.header("user-agent"), BROWSER);

    const RecordedRequest app = byPath.value(vrn::PATH);
    QCOMPARE(app.method, QByteArray("GET"));
    // The pairs are compared in the order sent, with the "&" at the end.
    QCOMPARE(QString::fromUtf8(app.target),
             QStringLiteral("/w1/api/index.php?Order=1&st=100&a=GetHotPHB&c=StockBidYiDong&PhoneOSNew=1&Token=%1"
                            "&Index=0&Type=1&UserID=1000002&")
                 .arg(testsupport::testToken(2)));
    QCOMPARE(app.header("content-type"), QByteArray("application/json"));
    QCOMPARE(app.header("user-agent"), MOBILE_USER_AGENT);

    const RecordedRequest ths = byPath.value(THS_PATH);
    QCOMPARE(ths.target, QByteArray("/open/api/hot_list/v1/hot_stock/a/hour/data.txt"));
    QCOMPARE(ths.header("user-agent"), QByteArray("Mozilla/5.0"));
    QVERIFY(!ths.hasHeader("content-type"));

    const RecordedRequest rank = byPath.value(RANK_PATH);
    QCOMPARE(rank.method, QByteArray("POST"));
    QCOMPARE(rank.target, QByteArray("/stockrank/getAllCurrentList"));
    QCOMPARE(rank.header("user-agent"), BROWSER);
    // The indented form of QJsonDocument, with the keys in the alphabetical order that QJsonObject
    // gives them.
    QCOMPARE(rank.body, QByteArray("{\n    \"appId\": \"appId01\",\n    \"globalId\": \"0a1d-0000\",\n"
                                   "    \"marketType\": \"\",\n    \"pageNo\": 1,\n    \"pageSize\": 100\n}\n"));
}

void TestRqb::eachSourceEmitsItsRowsWithItsTag()
{
    routeAll();
    testsupport::OnThread<RQB> worker;
    QSignalSpy spy(worker.get(), &RQB::RqbFinished);
    start(worker.get());
    // The order of the five signals depends on which reply comes first, so the tags are compared
    // as a set and the rows looked up by tag.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 5, 10000);
    QSet<QString> tags;
    for (const auto &e : emissions(spy))
        tags.insert(e.first);
    QCOMPARE(tags, (QSet<QString>{"VRN", "DC", "THS", "TGB", "TDX"}));
    QCOMPARE(rowsOf(spy, "THS"), (Rows{{"1", "002594", "比亚迪", "汽车整车, 锂电池"}, {"2", "300308", "中际旭创", ""}}));
    QCOMPARE(rowsOf(spy, "TGB").size(), 2);
    QCOMPARE(rowsOf(spy, "TDX").size(), 2);
    QCOMPARE(rowsOf(spy, "VRN").size(), 3);
    // codesOf() gives the first column, which in these rows is the rank and not the stock code.
    QCOMPARE(testsupport::codesOf(rowsOf(spy, "DC")), (QStringList{"1", "2", "3"}));
    // The quote request follows the rank reply, with the checked codes of the rank list.
    const QList<RecordedRequest> quotes = service.requestsTo(QUOTE_PATH);
    QCOMPARE(quotes.size(), 1);
    // The commas between the fields are percent-encoded, while those in the secids are sent as
    // they are.
    QCOMPARE(QString::fromUtf8(quotes.at(0).target),
             QStringLiteral("/api/qt/ulist.np/get?ut=7e000000&fltt=2&invt=2&fields=f14%2Cf148%2Cf3%2Cf12%2Cf2%2Cf13%2Cf29"
                            "&secids=1.600519,0.000001,0.830799,"));
    QCOMPARE(quotes.at(0).header("user-agent"), QByteArray("Mozilla/5.0"));
}

void TestRqb::emptyOrFailedSourcesEmptyTheirTables_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("tag");
    // Failed: the source emits an empty list as a failed answer of its own (its table keeps what an earlier good run
    // showed) and the user is told once.
    QTest::addColumn<bool>("failed");
    // These four replies have the right form but hold no stock, so their tables become empty
    // without a notice. For TDX, an array of just the three head elements counts as such an empty
    // list.
    QTest::newRow("empty VRN") << vrn::PATH << QByteArray("{\"List\":[]}") << 200 << "VRN" << false;
    QTest::newRow("empty THS") << THS_PATH << QByteArray("{\"data\":{\"stock_list\":[]}}") << 200 << "THS" << false;
    QTest::newRow("empty TGB") << TGB_PATH << QByteArray("{\"dto\":[]}") << 200 << "TGB" << false;
    QTest::newRow("TDX of three elements") << TDX_PATH << QByteArray("[1,2,3]") << 200 << "TDX" << false;
    QTest::newRow("TDX object") << TDX_PATH << QByteArray("{\"a\":1}") << 200 << "TDX" << true;
    // Something follows the head here, but none of it is a stock row. That makes it a failure,
    // unlike the three bare elements above.
    QTest::newRow("TDX without a stock") << TDX_PATH << QByteArray("[1,2,3,4,\"x\"]") << 200 << "TDX" << true;
    QTest::newRow("failed TGB") << TGB_PATH << QByteArray("{\"dto\":[{\"ranking\":1}]}") << 500 << "TGB" << true;
    QTest::newRow("TGB html") << TGB_PATH << QByteArray("<html>busy</html>") << 200 << "TGB" << true;
    QTest::newRow("TGB empty body") << TGB_PATH << QByteArray() << 200 << "TGB" << true;
    QTest::newRow("VRN error code") << vrn::PATH << QByteArray("{\"status_code\":-1}") << 200 << "VRN" << true;
    QTest::newRow("VRN list that is no list") << vrn::PATH << QByteArray("{\"List\":\"x\"}") << 200 << "VRN" << true;
    QTest::newRow("VRN list without a row") << vrn::PATH << QByteArray("{\"List\":[1,{}]}") << 200 << "VRN" << true;
    QTest::newRow("THS denied") << THS_PATH << QByteArray("{\"message\":\"denied\"}") << 200 << "THS" << true;
    QTest::newRow("rank without data") << RANK_PATH << QByteArray("{}") << 200 << "DC" << true;
    // The rank list arrives well and only the second of the two DC requests fails; the source
    // still emits once, with no rows.
    QTest::newRow("failed quotes") << QUOTE_PATH << QByteArray("oops") << 503 << "DC" << true;
}

void TestRqb::emptyOrFailedSourcesEmptyTheirTables()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, tag);
    QFETCH(bool, failed);
    // The first of equal routes answers.
    service.route(path, path == vrn::PATH ? QMap<QString, QString>{{"a", "GetHotPHB"}} : QMap<QString, QString>(), body,
                  status);
    routeAll();
    FailureNotifier::resetThrottle();
    notices = 0;
    testsupport::OnThread<RQB> worker;
    QSignalSpy spy(worker.get(), &RQB::RqbFinished);
    // Each emit answers its own source, failed or not by that source alone (read on the worker's thread).
    QMutex lock;
    // Maps each emitted tag to the source named by SerialRuns and its failed flag.
    QMap<QString, QPair<QString, bool>> answers;
    // The direct connection runs the lambda on the thread that emits, where SerialRuns::emitting()
    // has to be read. The test's thread reads the same map later, hence the mutex.
    QVERIFY(connect(
        worker.get(), &RQB::RqbFinished, worker.get(),
        [&](const QList<QStringList> &, const QString &emitted) {
            const SerialRuns::Emission e = SerialRuns::emitting();
            const QMutexLocker locked(&lock);
            answers.insert(emitted, {e.source, e.failed});
        },
        Qt::DirectConnection));
    start(worker.get());
    // The run's end tells of a failure, after the last source.
    if (failed)
        QTRY_COMPARE_WITH_TIMEOUT(notices, 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 5, 10000);
    // A notice comes only at the end of the run, after the fifth signal. Comparing the count
    // before that end could miss a notice that should not be there.
    QVERIFY(workerwaits::runsEnded(worker.get()));
    QCOMPARE(spy.size(), 5);
    QCOMPARE(notices, failed ? 1 : 0);
    // Counted one by one because rowsOf() would also give an empty list if the tag had never been
    // emitted.
    int found = 0;
    for (const auto &e : emissions(spy)) {
        if (e.first != tag)
            continue;
        ++found;
        QVERIFY(e.second.isEmpty());
    }
    QCOMPARE(found, 1);
    const QMutexLocker locked(&lock);
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        // Each tag must match its own source, and the failed flag may be set only for the source
        // this row spoils.
        QCOMPARE(it->first, it.key());
        QCOMPARE(it->second, failed && it.key() == tag);
    }
    // The other sources fill their tables.
    for (const QString &other : QStringList{"VRN", "THS", "TGB", "TDX", "DC"})
        if (other != tag)
            QVERIFY2(!rowsOf(spy, other).isEmpty(), qPrintable(other));
}

void TestRqb::entriesOfAnotherKindAreSkipped()
{
    // Of the four entries only the array is a stock: code, name, figure 1.5, change 2 and rank 1.
    // It becomes the row 1, 600000, 甲, "2↑ ", 1.5.
    service.route(vrn::PATH, {{"a", "GetHotPHB"}}, R"({"List":[7,["600000","甲",1.5,2,1],"x",{"a":1}]})");
    service.route(THS_PATH, {}, R"({"data":{"stock_list":[1,{"order":1,"code":"002594","name":"比亚迪"}]}})");
    routeAll();
    testsupport::OnThread<RQB> worker;
    QSignalSpy spy(worker.get(), &RQB::RqbFinished);
    start(worker.get());
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 5, 10000);
    QCOMPARE(rowsOf(spy, "VRN"), (Rows{{"1", "600000", "甲", u8"2↑ ", "1.5"}}));
    QCOMPARE(testsupport::codesOf(rowsOf(spy, "THS")), QStringList{"1"});
    // One usable entry is enough for a good answer. A list whose entries are all of another kind
    // is a failure, as the row "VRN list without a row" shows.
    QCOMPARE(notices, 0);
}

void TestRqb::aSecondStartWaitsForTheFirstRun()
{
    routeAll();
    testsupport::OnThread<RQB> worker;
    QSignalSpy spy(worker.get(), &RQB::RqbFinished);
    start(worker.get());
    // Queued right behind the first start, before its replies can have been handled.
    start(worker.get());
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 10, 10000);
    // Every tag once in each run's five, the second run's requests sent only after the first run's last reply.
    QSet<QString> first, second;
    for (int i = 0; i < 5; ++i) {
        first.insert(spy.at(i).at(1).toString());
        second.insert(spy.at(i + 5).at(1).toString());
    }
    // Five signals with five different tags mean that no source emitted twice within a run and the
    // two runs did not mix.
    QCOMPARE(first.size(), 5);
    QCOMPARE(second.size(), 5);
    // Both runs fetch for themselves, down to the quote request that depends on the rank reply;
    // the second start is neither dropped nor answered from the first run's data.
    QCOMPARE(service.requestsTo(TGB_PATH).size(), 2);
    QCOMPARE(service.requestsTo(QUOTE_PATH).size(), 2);
}

QTEST_MAIN(TestRqb)
#include "tst_rqb.moc"
