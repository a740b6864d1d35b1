/*
 * Runs LONGYIToday against a local fake service and checks which requests a run sends, which
 * leader rows it emits and how often the user is told of a failure. A run reads the plate ranking
 * page by page, asks for the stock list of the plates it found and hands over the collected rows
 * in one LongyiFinish signal. Tests set their routes first, then start a worker through the event
 * loop and wait for that signal. The fake service and the failure counter are shared, so init()
 * empties both before the next test.
 */
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/vrnapi.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/longyitoday.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;
// Lets a BoardFlags value travel in a QVariant, which the "flags" test data column needs.
Q_DECLARE_METATYPE(BoardFlags)

namespace {
// A plate's stock list whose first stock has the given code, name and leader mark.
QByteArray firstStock(const QString &code, const QString &name, const QString &mark)
{
    // The array is filled to 51 entries first because operator[] of QJsonArray only takes an index
    // that already exists; the highest one written below is 40.
    QJsonArray stock;
    for (int i = 0; i < 51; ++i)
        stock.append(0);
    stock[0] = code;
    stock[1] = name;
    stock[4] = QStringLiteral("机器人");
    stock[5] = 12.5;
    stock[6] = -2.314;
    stock[13] = QStringLiteral("123456789");
    stock[24] = mark;
    stock[40] = 3;
    return QJsonDocument(QJsonObject{{"list", QJsonArray{stock}}}).toJson(QJsonDocument::Compact);
}

// One ranking page with five plates. The "&" in the last id would start a new query parameter if
// it were pasted into a request, so a run must leave that plate out and ask for four.
const QByteArray RANKING = R"({"list":[["801001"],["801002"],["801003"],["801004"],["80100&x"]]})";
}

// QtTest calls the private slots by name: a slot ending in _data feeds the test of the same name,
// and init() runs before each data row as well as before each plain test.
class TestLongyiToday : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void leaderRowColumns();
    void liveAndHistoryQueries_data();
    void liveAndHistoryQueries();
    void oneRowPerCodeAndBoardFilters_data();
    void oneRowPerCodeAndBoardFilters();
    void emptyOrFailedRankingEmitsEmpty();

private:
    void routeLeaders(const QString &path);
    Rows runLongyi(bool jxNew, const BoardFlags &flags = BoardFlags());
    FakeService service;
    // Notices that reached the presenter since the last init().
    int failures = 0;
};

void TestLongyiToday::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    // Counts the notices instead of showing them, so a test can compare the number.
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    // Fixed at 10:32 in UTC+8, whatever the machine's own time and zone; at this time the live
    // leader query is expected to carry REnd=1030.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 32), Qt::OffsetFromUTC, 8 * 3600));
}

void TestLongyiToday::cleanupTestCase()
{
    Clock::reset();
}

void TestLongyiToday::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Without this, a notice from an earlier test could hold back the one that the next test
    // counts.
    FailureNotifier::resetThrottle();
    failures = 0;
}

// Serves four plates that lead to two rows: 600519 from 801001 and 801002 counts once, 801003
// gives none, and 801004 gives 688001.
void TestLongyiToday::routeLeaders(const QString &path)
{
    // 801002 reports the leader of 801001 again; 801003's first stock is no "龙一".
    service.route(path, {{"PlateID", "801001"}}, firstStock("600519", u8"贵州茅台", u8"龙一"));
    service.route(path, {{"PlateID", "801002"}}, firstStock("600519", u8"贵州茅台", u8"龙一"));
    service.route(path, {{"PlateID", "801003"}}, firstStock("300750", u8"宁德时代", u8"龙二"));
    // This stock tests three rules at once: the mark only contains "龙一", the name has "st" in
    // lower case, and the code belongs to the STAR board.
    service.route(path, {{"PlateID", "801004"}}, firstStock("688001", u8"*st华兴", u8"板块龙一"));
}

// Returns the rows of one run. QCOMPARE cannot be used here because it returns without a value, so
// a missing or second signal comes back as a row of plain text that makes the caller's comparison
// fail.
Rows TestLongyiToday::runLongyi(bool jxNew, const BoardFlags &flags)
{
    testsupport::OnThread<LONGYIToday> worker;
    // Connected before the run is queued, so the signal cannot be missed.
    QSignalSpy spy(worker.get(), &LONGYIToday::LongyiFinish);
    LONGYIToday *w = worker.get();
    // The queued call runs in the thread the worker lives in. The lambda holds copies of the
    // flags, not a reference into this stack frame.
    QMetaObject::invokeMethod(w, [=] {
        w->run({"801999"}, "2024-05-17", jxNew, flags.st, flags.kc, flags.cy, flags.zhuban);
    }, Qt::QueuedConnection);
    if (!testsupport::received(spy, 20000))
        return {{"no result"}};
    // A second result could only come of the run, and it has ended.
    workerwaits::runsEnded(w);
    if (spy.size() != 1)
        return {{"emitted more than once"}};
    return spy.at(0).at(0).value<Rows>();
}

void TestLongyiToday::leaderRowColumns()
{
    const QJsonArray stock = QJsonDocument::fromJson(firstStock("600519", u8"贵州茅台", u8"龙一")).object()
                                 .value("list").toArray().at(0).toArray();
    const QStringList row = vrnapi::leaderRow(stock);
    QCOMPARE(row.size(), 24);
    QCOMPARE(row.mid(0, 5), (QStringList{"600519", u8"贵州茅台", u8"龙一", "3", "12.5"}));
    // -2.314 is shown with two decimals; below, the text 123456789 divided by 1e8 becomes 1.23亿.
    QCOMPARE(row.at(int(vrnapi::LyCol::Change)), QStringLiteral("-2.31"));
    // An amount sent as text is read too.
    QCOMPARE(row.at(int(vrnapi::LyCol::MainNet)), QStringLiteral("1.23亿"));
    QCOMPARE(row.at(int(vrnapi::LyCol::Plate)), QStringLiteral("机器人"));
    // A plate without stocks has no leader and must not yield a row of blanks.
    QVERIFY(longyitoday::leaderOf(QJsonArray()).isEmpty());
}

void TestLongyiToday::liveAndHistoryQueries_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("rankingPath");
    QTest::addColumn<QString>("leaderPath");
    QTest::addColumn<QByteArray>("rankingTail");
    QTest::addColumn<QByteArray>("leaderQuery");
    // End of the leader query in both modes, written for plate 801001, the one request that is
    // compared whole.
    const QByteArray account = "&UserID=1000001&Token=" + testsupport::testToken(1).toUtf8() + "&PlateID=801001";
    // Live runs ask two different paths and send a time window, RStart to REnd, but no date.
    QTest::newRow("live") << true << sectorhosts::QUOTE2 << sectorhosts::WINDOW << QByteArray()
                          << "Order=1&a=ZhiShuStockList_W8&st=1&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1"
                             "&IsZZ=0&Index=0&REnd=1030&Type=6&IsKZZType=0" + account;
    // History runs send ranking and leader queries to the same path, both with the date in place
    // of the time window.
    QTest::newRow("history") << false << sectorhosts::HISTORY << sectorhosts::HISTORY
                             << QByteArray("&Date=2024-05-17")
                             << "Order=1&a=ZhiShuStockList_W8&st=1&c=ZhiShuRanking&PhoneOSNew=1&old=1&IsZZ=0"
                                "&Index=0&Date=2024-05-17&Type=6&IsKZZType=0" + account;
}

void TestLongyiToday::liveAndHistoryQueries()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, rankingPath);
    QFETCH(QString, leaderPath);
    QFETCH(QByteArray, rankingTail);
    QFETCH(QByteArray, leaderQuery);
    service.route(rankingPath, {{"a", "RealRankingInfo"}}, R"({"list":[]})");
    // Only the page at Index 0 holds plates. The next page gets the empty list routed above, which
    // ends the paging.
    service.route(rankingPath, {{"a", "RealRankingInfo"}, {"Index", "0"}}, RANKING);
    routeLeaders(leaderPath);
    const Rows rows = runLongyi(jxNew);
    QCOMPARE(testsupport::codesOf(rows), (QStringList{"600519", "688001"}));
    QCOMPARE(rows.at(1).at(2), QStringLiteral("板块龙一"));

    QByteArrayList ranking;
    QList<RecordedRequest> leaders;
    // Sorted by the "a" parameter and not by path, since in history mode both kinds share one
    // path.
    for (const RecordedRequest &r : service.requests()) {
        if (r.queryValue("a") == "RealRankingInfo")
            ranking << r.target;
        else
            leaders << r;
    }
    const QByteArray head = rankingPath.toUtf8() + "?Order=1&a=RealRankingInfo&st=60&Type=1&c=ZhiShuRanking"
                                                   "&PhoneOSNew=1&Index=";
    // Exactly two pages in this order: 60 entries are asked for at a time, so the second starts at
    // 60. The targets are compared as text, which makes the order of the parameters part of the
    // check.
    QCOMPARE(ranking, (QByteArrayList{head + "0&ZSType=7" + rankingTail, head + "60&ZSType=7" + rankingTail}));
    // The id that is no number is not asked.
    QCOMPARE(leaders.size(), 4);
    QByteArrayList plates;
    for (const RecordedRequest &r : leaders) {
        plates << r.queryValue("PlateID");
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
        if (r.queryValue("PlateID") == "801001")
            QCOMPARE(r.target, leaderPath.toUtf8() + "?" + leaderQuery);
    }
    // Sorted so that the check does not depend on the order in which the plates were asked.
    std::sort(plates.begin(), plates.end());
    QCOMPARE(plates, (QByteArrayList{"801001", "801002", "801003", "801004"}));
    QCOMPARE(failures, 0);
}

// A flag that is set drops its kind of stock: with the first one, "*st华兴" goes and only 600519 is
// left.
void TestLongyiToday::oneRowPerCodeAndBoardFilters_data()
{
    QTest::addColumn<BoardFlags>("flags");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("none") << BoardFlags() << QStringList{"600519", "688001"};
    QTest::newRow("ST in lower case") << BoardFlags{true, false, false, false, false} << QStringList{"600519"};
    QTest::newRow("STAR") << BoardFlags{false, true, false, false, false} << QStringList{"600519"};
    // A leader the filter drops stays out when a second plate reports it.
    QTest::newRow("main board") << BoardFlags{false, false, false, true, false} << QStringList{"688001"};
}

void TestLongyiToday::oneRowPerCodeAndBoardFilters()
{
    QFETCH(BoardFlags, flags);
    QFETCH(QStringList, codes);
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}}, R"({"list":[]})");
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Index", "0"}}, RANKING);
    routeLeaders(sectorhosts::HISTORY);
    QCOMPARE(testsupport::codesOf(runLongyi(false, flags)), codes);
}

void TestLongyiToday::emptyOrFailedRankingEmitsEmpty()
{
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}}, R"({"list":[]})");
    QVERIFY(runLongyi(false).isEmpty());
    // An empty first page is a valid answer: no second page, no leader query and no notice to the
    // user.
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(failures, 0);
    // A failed ranking ends the run with what came, and the user hears of it once.
    init();
    testsupport::LogCapture log;
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}}, "busy", 503);
    // The first page succeeds and the 503 above hits the page at Index 60, so the four plates
    // already read are still asked for their leaders.
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Index", "0"}}, RANKING);
    routeLeaders(sectorhosts::HISTORY);
    {
        testsupport::OnThread<LONGYIToday> worker;
        QSignalSpy spy(worker.get(), &LONGYIToday::LongyiFinish);
        LONGYIToday *w = worker.get();
        // The plate list is empty here and the result is still the two leaders, so the plates come
        // from the ranking.
        QMetaObject::invokeMethod(w, [=] { w->run({}, "2024-05-17", false, false, false, false, false); },
                                  Qt::QueuedConnection);
        QVERIFY(testsupport::received(spy, 20000));
        QCOMPARE(testsupport::codesOf(spy.at(0).at(0).value<Rows>()), (QStringList{"600519", "688001"}));
    }
    QCOMPARE(failures, 1);
}

// The class is defined in a .cpp file, so its moc output has to be included here for Q_OBJECT to
// link.
QTEST_MAIN(TestLongyiToday)
#include "tst_longyitoday.moc"
