/*
 * Drives a JX worker against a fake HTTP service and checks its plate ranking: the queries for
 * live and history days, paging, filters by name, failure reports and the stock counts fetched per
 * plate. Most tests set routes, fill a Run with the arguments and pass it to runJx(), which starts
 * the worker in its own thread and gathers its signals into a Result. Row layout and time parsing
 * are checked directly on the vrnapi functions. Routes, recorded requests and the failure counter
 * are shared, so init() clears them before each test. The last two tests look at timing: counts
 * that belong to an earlier run, and a count that fails while the ranking is still loading.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "common/vrnapi.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "stockqueuetest.h"
#include "workers/sectors/jx.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;
using Counts = QMap<QString, int>;

namespace {
// The queries are kept as whole texts because the tests compare them byte for byte, parameter
// order included. %1 is the page's start index, filled in by at().
const QByteArray RANKING_LIVE = "Order=1&a=RealRankingInfo&st=60&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=%1&ZSType=7";
const QByteArray RANKING_LIVE_WINDOW =
    "Order=1&a=RealRankingInfo&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&DeviceID=dev1-0000-0000-0000-000000000000"
    "&VerSion=5.14.0.0&Index=%1&REnd=1030&apiv=w36&Type=1&ZSType=7";
// The fixed date equals the default date of Run, and the window times in the two longer queries
// equal the ones eachModeSendsItsQuery() passes in. Change them together.
const QByteArray RANKING_HISTORY =
    "Order=1&a=RealRankingInfo&st=60&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=%1&ZSType=7&Date=2024-05-17";
// The trailing & is part of the expected text.
const QByteArray RANKING_HISTORY_WINDOW = "Order=1&a=RealRankingInfo&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925"
                                          "&Index=%1&Date=2024-05-17&REnd=1030&Type=1&ZSType=7&";

// Takes the query by value because replace() changes the array in place; the shared constants keep
// their %1 for the next page.
QByteArray at(QByteArray query, int index)
{
    return query.replace("%1", QByteArray::number(index));
}

// The arguments of one JX::run() call, in its parameter order. The defaults describe a live auto
// refresh without filters or window: sx true means that no count requests follow, jxNew false asks
// the history host, and start and end matter when begin is true.
struct Run
{
    bool sx = true;
    bool st = false;
    bool bj = false;
    bool jxNew = true;
    QString date = QStringLiteral("2024-05-17");
    bool begin = false;
    QString start;
    QString end;
};
}

class TestJx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void rankingRowColumns();
    void windowTimes_data();
    void windowTimes();
    void eachModeSendsItsQuery_data();
    void eachModeSendsItsQuery();
    void boardFilters_data();
    void boardFilters();
    void pagingStopsAtCap();
    void repeatedPageIsPartial();
    void failedFirstPageIsReportedAndEmpty();
    void badWindowSendsNothing();
    void countsFollowTheirRanking();
    void countsOfAnEarlierRunAreDropped();
    void aCountFailedMeanwhileLeavesTheRowsGood();

private:
    void routeRanking(const QString &path);
    FakeService service;
    int failures = 0;
};

void TestJx::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    // Wednesday 10:32 in China; the machine's zone is another.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 32), Qt::OffsetFromUTC, 8 * 3600));
}

void TestJx::cleanupTestCase()
{
    // Ends the fixed time set in initTestCase().
    Clock::reset();
}

// Also called by hand inside failedFirstPageIsReportedAndEmpty(), which needs a fresh state for
// each reply it tries.
void TestJx::init()
{
    service.clearRoutes();
    service.clearRequests();
    FailureNotifier::resetThrottle();
    failures = 0;
}

// Index 0 gets the filled page and other indexes the empty one, so a run ends by itself after its
// second request.
void TestJx::routeRanking(const QString &path)
{
    service.routeFile(path, {{"a", "RealRankingInfo"}}, "sectors/ranking_empty.json");
    service.routeFile(path, {{"a", "RealRankingInfo"}, {"Index", "0"}}, "sectors/ranking_p1.json");
}

// What runJx() has gathered from the signals. counts keeps each counts signal as its own map, and
// order records how they were interleaved with the ranking.
struct Result
{
    bool done = false;
    bool failed = false;
    Rows rows;
    QStringList codes;
    QJsonObject names;
    QList<Counts> counts;
    QStringList order; // "ranking" and "counts" as they arrived
};

// Starts one run and waits in two steps: first for the ranking, then for whatever the test still
// needs. Tests that read counts pass a condition in until; the others wait for the run to end.
static Result runJx(JX *worker, const Run &r, std::function<bool(const Result &)> until = nullptr)
{
    Result result;
    // The context object of the connections. It lives in the test's thread, so the slots run there
    // while qWaitFor() spins the event loop and need no lock. It is declared after result and so
    // destroyed before it, which cuts the connections before the captured reference goes stale.
    QObject guard;
    QObject::connect(worker, &JX::jxFailed, &guard, [&] { result.failed = true; });
    QObject::connect(worker, &JX::scrapyFinished, &guard, [&](Rows rows, QStringList codes, QJsonObject names) {
        result.done = true;
        result.rows = rows;
        result.codes = codes;
        result.names = names;
        result.order << "ranking";
    });
    QObject::connect(worker, &JX::ScrapyJxNumTJfFinished, &guard, [&](Counts counts) {
        result.counts << counts;
        result.order << "counts";
    });
    // Queued, so that run() executes in the worker's thread. The eight arguments are matched by
    // type and position; the neighbouring bools would be swapped without any complaint.
    QMetaObject::invokeMethod(worker, "run", Qt::QueuedConnection, Q_ARG(bool, r.sx), Q_ARG(bool, r.st),
                              Q_ARG(bool, r.bj), Q_ARG(bool, r.jxNew), Q_ARG(QString, r.date), Q_ARG(bool, r.begin),
                              Q_ARG(QString, r.start), Q_ARG(QString, r.end));
    (void)QTest::qWaitFor([&] { return result.done; }, 20000);
    // The ranking is not the last signal of a run, since counts can follow it. Returning at once
    // would lose them.
    if (until)
        (void)QTest::qWaitFor([&] { return until(result); }, 20000);
    else
        workerwaits::runsEnded(worker);
    return result;
}

void TestJx::rankingRowColumns()
{
    const QJsonArray element = QJsonDocument::fromJson(FakeService::fixture("sectors/ranking_p1.json"))
                                   .object().value("list").toArray().at(0).toArray();
    // The code comes first in the reply's element but last in the row, and the name moves to
    // column 0. Column 3 has no value yet and reads 0.
    QCOMPARE(vrnapi::rankingRow(element),
             (QStringList{"机器人", "12345.7", "3.46", "0", "0.50", "3500万", "1235亿", "-9800万", "5.00亿", "6.00亿",
                          "1.23", "9877亿", "801001"}));
    // Missing positions read as empty texts and zeros; numbers sent as texts are read as numbers.
    QCOMPARE(vrnapi::rankingRow(QJsonArray{"801009"}),
             (QStringList{"", "0", "0.00", "0", "0.00", "0", "0", "0", "0", "0", "0.00", "0", "801009"}));
    // The text "2.5" is read as a number, while "1e400" is too large for a double and falls back
    // to 0.00. mid(1, 2) picks just those two columns.
    QCOMPARE(vrnapi::rankingRow(QJsonArray{"1", "x", "2.5", "1e400"}).mid(1, 2), (QStringList{"2.5", "0.00"}));
}

void TestJx::windowTimes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent"); // empty: refused
    QTest::newRow("colon") << "09:25" << "0925";
    QTest::newRow("full-width colon") << u8"09：25" << "0925";
    QTest::newRow("dash") << "09-25" << "0925";
    // An hour with one digit is refused, not padded to 0925.
    QTest::newRow("three digits") << "9:25" << "";
    QTest::newRow("no time") << "25:70" << "";
    QTest::newRow("text") << "0925&x=1" << "";
    QTest::newRow("empty") << "" << "";
}

void TestJx::windowTimes()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QString hhmm;
    // The return value tells whether the text was accepted, and an empty "sent" stands for
    // refused. The output text is looked at only after an acceptance.
    QCOMPARE(vrnapi::windowTime(typed, &hhmm), !sent.isEmpty());
    if (!sent.isEmpty())
        QCOMPARE(hhmm, sent);
}

void TestJx::eachModeSendsItsQuery_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<bool>("begin");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("query");
    // jxNew picks the host and begin picks the form with a time window, which gives four
    // combinations.
    QTest::newRow("live day") << true << false << sectorhosts::QUOTE << RANKING_LIVE;
    QTest::newRow("live window") << true << true << sectorhosts::QUOTE << RANKING_LIVE_WINDOW;
    QTest::newRow("history day") << false << false << sectorhosts::HISTORY << RANKING_HISTORY;
    QTest::newRow("history window") << false << true << sectorhosts::HISTORY << RANKING_HISTORY_WINDOW;
}

void TestJx::eachModeSendsItsQuery()
{
    QFETCH(bool, jxNew);
    QFETCH(bool, begin);
    QFETCH(QString, path);
    QFETCH(QByteArray, query);
    routeRanking(path);
    testsupport::OnThread<JX> worker;
    Run r;
    r.jxNew = jxNew;
    r.begin = begin;
    // One time has a full-width colon and the other a plain one; both must arrive as four digits.
    // They are also set for the modes without a window, whose expected queries leave them out.
    r.start = u8"09：25";
    r.end = "10:30";
    const Result result = runJx(worker.get(), r);
    const QList<RecordedRequest> sent = service.requests();
    // The first page, then the empty second page ends the run.
    QCOMPARE(sent.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Pages advance by 60: the first request carries Index=0, the second Index=60.
        QCOMPARE(sent.at(i).target, path.toUtf8() + "?" + at(query, i * 60));
        QCOMPARE(sent.at(i).header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.at(i).header("user-agent"), MOBILE_USER_AGENT);
    }
    QVERIFY(!result.failed);
    QCOMPARE(result.codes, (QStringList{"801001", "801002", "801003", "801004"}));
    QCOMPARE(result.rows.size(), 4);
    // The names object maps a plate's name to its code.
    QCOMPARE(result.names.value(u8"芯片").toString(), QStringLiteral("801002"));
    // Auto refresh sends no count requests.
    QVERIFY(result.counts.isEmpty());
    for (const QStringList &row : result.rows)
        QCOMPARE(row.at(3), QStringLiteral("0"));
}

void TestJx::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("bj");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("none") << false << false << QStringList{"801001", "801002", "801003", "801004"};
    // In the fixture, plate 801003 is the one that the ST filter drops and 801004 the one that the
    // BJ filter drops, so both together leave two.
    QTest::newRow("ST") << true << false << QStringList{"801001", "801002", "801004"};
    QTest::newRow("BJ") << false << true << QStringList{"801001", "801002", "801003"};
    QTest::newRow("both") << true << true << QStringList{"801001", "801002"};
}

void TestJx::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, bj);
    QFETCH(QStringList, codes);
    routeRanking(sectorhosts::QUOTE);
    testsupport::OnThread<JX> worker;
    Run r;
    r.st = st;
    r.bj = bj;
    QCOMPARE(runJx(worker.get(), r).codes, codes);
    // Small letters count too.
    QVERIFY(vrnapi::dropsPlate(u8"st概念", true, false));
    // The two characters by themselves are not enough for the BJ filter to drop a plate.
    QVERIFY(!vrnapi::dropsPlate(u8"北交", false, true));
}

void TestJx::pagingStopsAtCap()
{
    // Routes 101 pages, indexes 0 to 6000, one more than the worker may fetch. So it is the cap
    // that ends the run, not a lack of data. Each page has a code of its own, or the check for
    // repeated pages would stop the run early.
    for (int index = 0; index <= 6000; index += 60)
        service.route(sectorhosts::QUOTE, {{"a", "RealRankingInfo"}, {"Index", QString::number(index)}},
                      QStringLiteral("{\"list\":[[\"%1\",\"p%1\",1]]}").arg(index).toUtf8());
    testsupport::OnThread<JX> worker;
    const Result result = runJx(worker.get(), Run());
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 100);
    // The hundredth page starts at 99 * 60 = 5940.
    QCOMPARE(sent.last().queryValue("Index"), QByteArray("5940"));
    QCOMPARE(result.rows.size(), 100);
    // Stopping at the cap is a partial result.
    QVERIFY(result.failed);
    QCOMPARE(failures, 1);
}

void TestJx::repeatedPageIsPartial()
{
    // The route ignores Index, so the second page equals the first. The worker must notice this
    // after two requests, keep the four rows once and report the result as partial.
    service.routeFile(sectorhosts::QUOTE, {{"a", "RealRankingInfo"}}, "sectors/ranking_p1.json");
    testsupport::OnThread<JX> worker;
    const Result result = runJx(worker.get(), Run());
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(result.rows.size(), 4);
    QVERIFY(result.failed);
    QCOMPARE(failures, 1);
}

void TestJx::failedFirstPageIsReportedAndEmpty()
{
    // The first body is valid JSON without a list, the second is no JSON at all. Both differ from
    // an empty list, which would be a normal end of paging.
    for (const QByteArray &body : {QByteArray("{}"), QByteArray("<html>busy</html>")}) {
        // Clears the previous round's routes, counter and notice throttle; otherwise the second
        // round could not count exactly one failure.
        init();
        service.route(sectorhosts::QUOTE, {{"a", "RealRankingInfo"}}, body);
        testsupport::OnThread<JX> worker;
        const Result result = runJx(worker.get(), Run());
        QVERIFY2(result.failed && result.rows.isEmpty() && result.names.isEmpty(), body.constData());
        QCOMPARE(failures, 1);
    }
    init();
    // The body alone would pass as an empty page, so the status 500 is what makes this a failure.
    // The single request also shows that it is not tried again.
    service.route(sectorhosts::QUOTE, {{"a", "RealRankingInfo"}}, "{\"list\":[]}", 500);
    testsupport::OnThread<JX> worker;
    testsupport::LogCapture log;
    const Result result = runJx(worker.get(), Run());
    QVERIFY(result.failed);
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(failures, 1);
}

void TestJx::badWindowSendsNothing()
{
    routeRanking(sectorhosts::QUOTE);
    testsupport::OnThread<JX> worker;
    Run r;
    // The window has to be switched on for its times to matter. The start text begins with valid
    // digits but carries an extra parameter, and it must be refused as a whole, not cut to 0925.
    r.begin = true;
    r.start = "0925&Index=0";
    r.end = "10:30";
    const Result result = runJx(worker.get(), r);
    QVERIFY(service.requests().isEmpty());
    QVERIFY(result.rows.isEmpty());
    // Not a failure of the network: the page says the window is wrong.
    QVERIFY(!result.failed);
}

void TestJx::countsFollowTheirRanking()
{
    routeRanking(sectorhosts::HISTORY);
    service.routeFile(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801001"}},
                      "sectors/count_801001.json");
    service.routeFile(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801002"}},
                      "sectors/count_801002.json");
    // Plate 801003 fails; 801004 lists stocks that all count.
    service.route(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801003"}}, "{}", 502);
    service.routeFile(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801004"}},
                      "sectors/count_801004.json");
    testsupport::OnThread<JX> worker;
    testsupport::LogCapture log;
    Run r;
    // Switches the count requests on; with the default of true just the ranking would be fetched.
    r.sx = false;
    r.jxNew = false;
    // Counts may come in several signals, so the wait looks at the latest map. Three entries are
    // the full result here, since the failed plate 801003 gets none.
    const Result result = runJx(worker.get(), r, [](const Result &now) {
        return !now.counts.isEmpty() && now.counts.last().size() == 3;
    });
    QCOMPARE(result.order.first(), QStringLiteral("ranking"));
    // A plate with no counted stocks is present with 0, while a plate whose request failed is
    // absent. The two cases stay distinguishable.
    QCOMPARE(result.counts.last(), (Counts{{"801001", 1}, {"801002", 0}, {"801004", 2}}));
    const QList<RecordedRequest> counts = service.requestsTo(sectorhosts::HISTORY);
    QByteArray target;
    // The list also holds the ranking requests to the same host, and the order of the count
    // requests is not relied on, so the target is picked by its PlateID.
    for (const RecordedRequest &req : counts)
        if (req.queryValue("PlateID") == "801001")
            target = req.target;
    // The double & in the middle and the single one at the end belong to the expected text.
    QCOMPARE(target, sectorhosts::HISTORY.toUtf8()
                         + "?Order=1&TSZB=0&a=ZhiShuStockList_W8&st=40&c=ZhiShuRanking&PhoneOSNew=1&old=1&&IsZZ=0"
                           "&Index=0&Date=2024-05-17&Type=6&IsKZZType=0&PlateID=801001&TSZB_Type=0&filterType=0&");
    // Unlike the ranking requests, the count requests carry no content type.
    for (const RecordedRequest &req : counts)
        if (req.queryValue("a") == "ZhiShuStockList_W8") {
            QVERIFY(!req.hasHeader("content-type"));
            QCOMPARE(req.header("user-agent"), MOBILE_USER_AGENT);
        }
}

void TestJx::countsOfAnEarlierRunAreDropped()
{
    // Day 1 ranks plate 801001, day 2 plate 801002; each plate's count replies carry their own stocks.
    service.routeFile(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}}, "sectors/ranking_empty.json");
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Index", "0"}, {"Date", "2024-05-16"}},
                  "{\"list\":[[\"801001\",\"a\",1]]}");
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Index", "0"}, {"Date", "2024-05-17"}},
                  "{\"list\":[[\"801002\",\"b\",1]]}");
    service.routeFile(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801001"}},
                      "sectors/count_801001.json");
    service.routeFile(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801002"}},
                      "sectors/count_801002.json");
    testsupport::OnThread<JX> worker;
    QStringList order;
    QList<Counts> counts;
    // The connections are made here instead of through runJx(), because one log has to span both
    // runs to show how their signals interleave.
    QObject guard;
    connect(worker.get(), &JX::scrapyFinished, &guard,
            [&](Rows, QStringList codes, QJsonObject) { order << "ranking " + codes.join(","); });
    connect(worker.get(), &JX::ScrapyJxNumTJfFinished, &guard, [&](Counts c) {
        order << "counts " + QStringList(c.keys()).join(",");
        counts << c;
    });
    // Both starts are queued back to back, so the second is already waiting while the first run is
    // at work.
    for (const char *date : {"2024-05-16", "2024-05-17"})
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(bool, false), Q_ARG(bool, false),
                                  Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(QString, date), Q_ARG(bool, false),
                                  Q_ARG(QString, QString()), Q_ARG(QString, QString()));
    QTRY_VERIFY_WITH_TIMEOUT(order.contains("counts 801002"), 20000);
    // The first run's count, late or not, has been answered and read: the worker holds no open reply.
    QVERIFY(workerwaits::runsEnded(worker.get()));
    // Waits until a late reply of the first run can no longer add to the log. Checking earlier
    // could pass simply because a stray count had not arrived yet.
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::unfinishedReplies(worker.get()), 0, 20000);
    workerwaits::handled(worker.get());
    // Splits the log at the second ranking. After it come just the second run's counts; before it
    // no counts entry may name plate 801002. The position must be above 0 because the first run
    // logs something earlier.
    const int second = order.indexOf("ranking 801002");
    QVERIFY(second > 0);
    for (int i = second + 1; i < order.size(); ++i)
        QCOMPARE(order.at(i), QStringLiteral("counts 801002"));
    for (int i = 0; i < second; ++i)
        QVERIFY2(!order.at(i).contains("801002") || order.at(i).startsWith("ranking"), qPrintable(order.join("|")));
}

// A plate's count that fails while the ranking still waits for a page fails the run (one notice), but the ranking's
// rows are a good answer: the window keeps them through a later failed run.
void TestJx::aCountFailedMeanwhileLeavesTheRowsGood()
{
    routeRanking(sectorhosts::HISTORY);
    // The second ranking page is held back for 1500 ms. That leaves time for the counts of the
    // first page's plates to be answered, including the 502 for plate 801003, before the ranking
    // is complete.
    service.routeFileLate(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Index", "60"}},
                          "sectors/ranking_empty.json", 1500);
    service.routeFile(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}}, "sectors/count_801001.json");
    service.route(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801003"}}, "{}", 502);
    testsupport::OnThread<JX> worker;
    testsupport::LogCapture log;
    // Filled in the worker's thread, because the state given by emitting() belongs to the signal
    // being sent. The direct connection reads it during the emit; a queued slot would run after
    // it. The list is compared once runJx() has returned.
    QList<bool> failedAtEmit;
    QObject guard;
    QObject::connect(worker.get(), &JX::scrapyFinished, &guard,
                     [&] { failedAtEmit << SerialRuns::emitting().failed; }, Qt::DirectConnection);
    Run r;
    r.sx = false;
    r.jxNew = false;
    const Result result = runJx(worker.get(), r);
    QVERIFY(!result.rows.isEmpty());
    QVERIFY(!result.failed);
    QCOMPARE(failedAtEmit, QList<bool>{false});
    // The failed count still produces its notice, which can arrive after the run, so it is waited
    // for.
    QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 20000);
}

QTEST_MAIN(TestJx)
#include "tst_jx.moc"
