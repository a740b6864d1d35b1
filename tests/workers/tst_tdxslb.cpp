#include <QSignalSpy>
#include <QRegularExpression>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "stockqueuetest.h"
#include "support/testsupport.h"
#include "workers/screening/tdxslb.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
const QString RISK_PATH = QStringLiteral("/site/pcwebcall_static/bxb/json/%1.json");
// A risk document that counts and lists one triggered item.
const QByteArray ONE_RISK = R"({"num":1,"total":30,"data":[{"rows":[{"trig":1,"lx":"担保","fs":4}]}]})";

// The codes 600001.. under names that keep their queue order (the stock object orders its keys).
QJsonObject stocks(int count, int first = 1)
{
    QJsonObject out;
    for (int i = first; i < first + count; ++i)
        out.insert(QStringLiteral("股票%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("6000%1").arg(i, 2, 10, QLatin1Char('0')));
    return out;
}

// Progress values and "rows:<n>" in the order the worker sent them.
struct Events
{
    QStringList log;
    Rows rows;
    int ends() const { return log.filter(QRegularExpression("^end ")).size(); }
};

// Records the worker's progress, rows and end into events, for as long as context lives.
void watch(QObject *context, TDXSLB *worker, Events *events)
{
    QObject::connect(worker, &TDXSLB::jdslbFinished, context, [events](int num) { events->log << QString::number(num); });
    QObject::connect(worker, &TDXSLB::tdxslbFinished, context, [events](const Rows &rows) {
        events->log << QStringLiteral("rows:%1").arg(rows.size());
        events->rows = rows;
    });
    QObject::connect(worker, &TDXSLB::scanEnded, context, [events](int scanned, int asked) {
        events->log << QStringLiteral("end %1/%2").arg(scanned).arg(asked);
    });
}

// A scan on its own thread, its events watched and its notices counted while it lives.
struct Scan
{
    explicit Scan(QObject *context)
    {
        FailureNotifier::resetThrottle();
        FailureNotifier::setPresenter([this](const QString &, int) { ++told; });
        watch(context, worker.get(), &events);
    }
    ~Scan() { FailureNotifier::setPresenter([](const QString &, int) {}); }
    void run(const QJsonObject &all)
    {
        TDXSLB *w = worker.get();
        QMetaObject::invokeMethod(w, [=] { w->run(all); }, Qt::QueuedConnection);
    }
    int told = 0;
    testsupport::OnThread<TDXSLB> worker;
    Events events;
};
}

class TestTdxslb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void riskRows_data();
    void riskRows();
    void countsThatAreNoNumbersAreNoRiskDocument_data();
    void countsThatAreNoNumbersAreNoRiskDocument();
    void nothingExaminedIsTheEmptyForm_data();
    void nothingExaminedIsTheEmptyForm();
    void requestsAndProgressCountStocks();
    void tenInFlightAndStopEndsAtOnce();
    void stoppedRunNeverReachesTheNext();
    void emptyOrFailedRunsStillEnd();
    void aSilentServiceEndsTheScanAfterThreeFailures();
    void stocksWithoutDataAndFailedStocks_data();
    void stocksWithoutDataAndFailedStocks();
    void stocksWithoutDataGiveTheSameRowsEveryRun();
    void failuresCountInTheOrderAsked_data();
    void failuresCountInTheOrderAsked();
    void goodAnswersInBeforeAStreakAreKept_data();
    void goodAnswersInBeforeAStreakAreKept();

private:
    FakeService service;
};

void TestTdxslb::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestTdxslb::init()
{
    service.clearRoutes();
    service.clearRequests();
}

void TestTdxslb::cleanup()
{
    requestlimits::reset();
}

void TestTdxslb::riskRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("row"); // after code and name; empty: no row
    QTest::newRow("nothing triggered scores 100")
        << u8"平安银行" << QByteArray(R"({"num":0,"total":30,"data":[{"rows":[{"trig":0,"lx":"a","fs":5}]}]})")
        << QStringList{"100", "0", "30", ""};
    QTest::newRow("triggered items deduct and list their texts")
        << u8"平安银行"
        << QByteArray(R"({"num":2,"total":30,"data":[{"rows":[{"trig":1,"lx":"质押","fs":10},{"trig":0,"lx":"x","fs":9}]},)"
                      R"({"rows":[{"trig":1,"lx":"减持","fs":"15"}]}]})")
        << QStringList{"75", "2", "28", u8"质押，减持，"};
    QTest::newRow("sub-items stand for their item")
        << u8"平安银行"
        << QByteArray(R"({"num":1,"total":5,"data":[{"rows":[{"trig":1,"lx":"own","fs":50,)"
                      R"("commonlxid":[{"trig":1,"lx":"诉讼","fs":3},{"trig":0,"lx":"y","fs":7}]}]}]})")
        << QStringList{"97", "1", "4", u8"诉讼，"};
    QTest::newRow("a triggered item whose sub-items are all untriggered is scored as its own weight")
        << u8"平安银行"
        << QByteArray(R"({"num":1,"total":30,"data":[{"rows":[{"trig":1,"lx":"业绩亏损","fs":10,"commonlxid":[)"
                      R"({"trig":0,"lx":"x","fs":3},{"trig":0,"lx":"y","fs":4},{"trig":0,"lx":"z","fs":5}]}]}]})")
        << QStringList{"90", "1", "29", u8"业绩亏损，"};
    QTest::newRow("an empty sub-item list leaves the item's own")
        << u8"平安银行" << QByteArray(R"({"num":1,"total":5,"data":[{"rows":[{"trig":1,"lx":"own","fs":4,"commonlxid":[]}]}]})")
        << QStringList{"96", "1", "4", u8"own，"};
    QTest::newRow("a text trig counts nothing, a missing lx and fs add only the separator")
        << u8"平安银行" << QByteArray(R"({"num":1,"total":5,"data":[{"rows":[{"trig":"1","lx":"a","fs":9},{"trig":1}]}]})")
        << QStringList{"100", "1", "4", u8"，"};
    QTest::newRow("deductions of 100 or more score 1")
        << u8"平安银行" << QByteArray(R"({"num":2,"total":5,"data":[{"rows":[{"trig":1,"lx":"a","fs":60},{"trig":1,"lx":"b","fs":70}]}]})")
        << QStringList{"1", "2", "3", u8"a，b，"};
    // The service counts an item whose sub-items are triggered once, and lists each sub-item.
    QTest::newRow("more items listed than counted")
        << u8"平安银行"
        << QByteArray(R"({"num":3,"total":36,"data":[{"rows":[{"trig":1,"lx":"a","fs":2},{"trig":1,"lx":"own","fs":9,)"
                      R"("commonlxid":[{"trig":1,"lx":"b","fs":3},{"trig":1,"lx":"c","fs":4}]}]},)"
                      R"({"rows":[{"trig":0,"lx":"x","fs":9},{"trig":1,"lx":"d","fs":5}]}]})")
        << QStringList{"86", "3", "33", u8"a，b，c，d，"};
    QTest::newRow("no safe item: no row") << u8"平安银行" << QByteArray(R"({"num":5,"total":5})") << QStringList{};
    QTest::newRow("counts as numeric texts") << u8"平安银行" << QByteArray(R"({"num":"3","total":"36"})")
                                             << QStringList{"100", "3", "33", ""};
    QTest::newRow("a count as text and one as a number") << u8"平安银行" << QByteArray(R"({"num":"1","total":9})")
                                                         << QStringList{"100", "1", "8", ""};
    QTest::newRow("empty reply: no row") << u8"平安银行" << QByteArray("{}") << QStringList{};
    QTest::newRow("*ST: no row") << u8"*ST康美" << QByteArray(R"({"num":0,"total":9})") << QStringList{};
    QTest::newRow("lower-case st: no row") << u8"st中天" << QByteArray(R"({"num":0,"total":9})") << QStringList{};
    QTest::newRow("St inside: no row") << u8"万St" << QByteArray(R"({"num":0,"total":9})") << QStringList{};
}

void TestTdxslb::riskRows()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, row);
    const QStringList expected = row.isEmpty() ? QStringList() : QStringList{"000001", name} + row;
    QCOMPARE(tdxslb::parseRisk("000001", name, QJsonDocument::fromJson(reply).object()), expected);
}

void TestTdxslb::countsThatAreNoNumbersAreNoRiskDocument_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("holds");
    QTest::newRow("numbers") << ONE_RISK << true;
    QTest::newRow("numeric texts") << QByteArray(R"({"num":"1","total":"36","data":[{"rows":[{"trig":1,"lx":"a","fs":4}]}]})")
                                   << true;
    QTest::newRow("no risk count") << QByteArray(R"({"total":5})") << true;
    QTest::newRow("no risk counted, none triggered")
        << QByteArray(R"({"num":0,"total":30,"data":[{"rows":[{"trig":0,"lx":"a","fs":4}]}]})") << true;
    QTest::newRow("counts of letters") << QByteArray(R"({"num":"abc","total":"abc","data":[]})") << false;
    QTest::newRow("a total of letters") << QByteArray(R"({"num":1,"total":"abc"})") << false;
    QTest::newRow("a risk count of letters") << QByteArray(R"({"num":"abc","total":3})") << false;
    QTest::newRow("a risk count that is an object") << QByteArray(R"({"num":{},"total":3})") << false;
    QTest::newRow("no total") << QByteArray(R"({"num":1})") << false;
    // Items in a list of another kind would read as none: a risky stock with a perfect score.
    QTest::newRow("items in an object") << QByteArray(R"({"num":1,"total":3,"data":{"rows":[{"trig":1,"lx":"late","fs":4}]}})")
                                        << false;
    QTest::newRow("items in lists of lists")
        << QByteArray(R"({"num":1,"total":3,"data":[[{"trig":1,"lx":"late","fs":4}]]})") << false;
    QTest::newRow("a group's rows in an object")
        << QByteArray(R"({"num":1,"total":3,"data":[{"rows":{"trig":1,"lx":"late","fs":4}}]})") << false;
    QTest::newRow("a group's rows of numbers") << QByteArray(R"({"num":1,"total":3,"data":[{"rows":[1,2]}]})") << false;
    QTest::newRow("items as a text") << QByteArray(R"({"num":1,"total":3,"data":"late"})") << false;
    // An entry of another kind beside the items would be a deduction lost.
    QTest::newRow("groups among entries of another kind")
        << QByteArray(R"({"num":1,"total":3,"data":[1,{"rows":[2,{"trig":1,"lx":"late","fs":4}]}]})") << false;
    QTest::newRow("items in a list beside an empty object")
        << QByteArray(R"({"num":1,"total":3,"data":[[{"trig":1,"lx":"late","fs":4}],{}]})") << false;
    QTest::newRow("a group's items in a list beside an empty object")
        << QByteArray(R"({"num":1,"total":3,"data":[{"rows":[[{"trig":1,"lx":"late","fs":4}],{}]}]})") << false;
    QTest::newRow("a group beside a list of items")
        << QByteArray(R"({"num":1,"total":3,"data":[{"rows":[{"trig":1,"lx":"a","fs":4}]},[{"trig":1,"lx":"b","fs":4}]]})")
        << false;
    QTest::newRow("an item beside a list of items")
        << QByteArray(R"({"num":1,"total":3,"data":[{"rows":[{"trig":1,"lx":"a","fs":4},[{"trig":1,"lx":"b","fs":4}]]}]})")
        << false;
    QTest::newRow("sub-items beside a list of sub-items")
        << QByteArray(R"({"num":1,"total":3,"data":[{"rows":[{"trig":1,"lx":"a","fs":4,)"
                      R"("commonlxid":[{"trig":1,"lx":"b","fs":4},[{"trig":1,"lx":"c","fs":4}]]}]}]})")
        << false;
    QTest::newRow("sub-items in an object")
        << QByteArray(R"({"num":1,"total":3,"data":[{"rows":[{"trig":1,"lx":"a","fs":4,"commonlxid":{"trig":1}}]}]})")
        << false;
    // Risk items counted and none to read: the stock would show the perfect score.
    QTest::newRow("a risk counted, no item") << QByteArray(R"({"num":1,"total":30})") << false;
    QTest::newRow("a risk counted, a group without its rows") << QByteArray(R"({"num":1,"total":3,"data":[{}]})") << false;
    QTest::newRow("a risk counted, none triggered")
        << QByteArray(R"({"num":2,"total":3,"data":[{"rows":[{"trig":0,"lx":"a","fs":4},{"trig":"1","lx":"b","fs":4}]}]})")
        << false;
    QTest::newRow("a risk counted, a triggered item whose sub-items are not triggered")
        << QByteArray(R"({"num":1,"total":3,"data":[{"rows":[{"trig":1,"lx":"a","fs":4,"commonlxid":[{"trig":0}]}]}]})")
        << true;
    QTest::newRow("a risk counted, an untriggered item whose sub-items are not triggered")
        << QByteArray(R"({"num":1,"total":3,"data":[{"rows":[{"trig":0,"lx":"a","fs":4,"commonlxid":[{"trig":0}]}]}]})")
        << false;
    QTest::newRow("more items listed than counted")
        << QByteArray(R"({"num":3,"total":36,"data":[{"rows":[{"trig":1,"lx":"a","fs":2},{"trig":1,"lx":"own","fs":9,)"
                      R"("commonlxid":[{"trig":1,"lx":"b","fs":3},{"trig":1,"lx":"c","fs":4}]}]},)"
                      R"({"rows":[{"trig":1,"lx":"d","fs":5}]}]})")
        << true;
    QTest::newRow("empty sub-items and null ones")
        << QByteArray(R"({"num":1,"total":3,"data":[{"rows":[{"trig":1,"lx":"a","fs":4,"commonlxid":[]},{"trig":0,"commonlxid":null}]}]})")
        << true;
    QTest::newRow("empty lists") << QByteArray(R"({"num":0,"total":3,"data":[{"rows":[]}]})") << true;
    QTest::newRow("null lists") << QByteArray(R"({"num":0,"total":3,"data":[{"rows":null}]})") << true;
}

void TestTdxslb::nothingExaminedIsTheEmptyForm_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("empty");
    QTest::newRow("counts of 0, no item") << QByteArray(R"({"num":0,"total":0,"data":[]})") << true;
    QTest::newRow("counts of 0 as texts") << QByteArray(R"({"num":"0","total":"0"})") << true;
    QTest::newRow("a total of 0 alone") << QByteArray(R"({"total":0})") << true;
    QTest::newRow("items examined, none risky") << QByteArray(R"({"num":0,"total":30,"data":[]})") << false;
    QTest::newRow("no safe item") << QByteArray(R"({"num":5,"total":5})") << false;
    QTest::newRow("counts of 0 beside an empty group") << QByteArray(R"({"num":0,"total":0,"data":[{"rows":[]}]})") << true;
}

void TestTdxslb::nothingExaminedIsTheEmptyForm()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, empty);
    QCOMPARE(tdxslb::withoutItems(QJsonDocument::fromJson(reply).object()), empty);
}

void TestTdxslb::countsThatAreNoNumbersAreNoRiskDocument()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, holds);
    QCOMPARE(tdxslb::holdsRisk(QJsonDocument::fromJson(reply).object()), holds);
}


void TestTdxslb::requestsAndProgressCountStocks()
{
    // A tie between routes goes to the one added first.
    service.route(RISK_PATH.arg("600003"), {}, R"({"num":0,"total":0})");
    service.route("*", {}, R"({"num":1,"total":3,"data":[{"rows":[{"trig":1,"lx":"担保","fs":4}]}]})");
    QJsonObject all = stocks(12);
    all.insert(u8"坏代码", "60000/");
    testsupport::OnThread<TDXSLB> worker;
    Events events;
    watch(this, worker.get(), &events);
    TDXSLB *w = worker.get();
    QMetaObject::invokeMethod(w, [=] { w->run(all); }, Qt::QueuedConnection);
    QTRY_COMPARE(events.ends(), 1);
    // Whatever order the replies come in, progress counts the stocks read; then the rows, then the end.
    QCOMPARE(events.log,
             (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "rows:11", "end 12/12"}));
    QVERIFY(events.rows.contains(QStringList{"600001", u8"股票01", "96", "1", "2", u8"担保，"}));

    QByteArrayList targets;
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
        targets << r.target;
    }
    std::sort(targets.begin(), targets.end());
    QByteArrayList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("/site/pcwebcall_static/bxb/json/6000%1.json").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
    QCOMPARE(targets, expected);
}

void TestTdxslb::tenInFlightAndStopEndsAtOnce()
{
    service.route(RISK_PATH.arg("600001"), {}, R"({"num":0,"total":3})");
    service.hang("*");
    testsupport::OnThread<TDXSLB> worker;
    Events events;
    watch(this, worker.get(), &events);
    TDXSLB *w = worker.get();
    const QJsonObject all = stocks(15);
    QMetaObject::invokeMethod(w, [=] { w->run(all); }, Qt::QueuedConnection);
    // The one that answers hands its place to the eleventh; the others never answer. The network layer opens at
    // most six connections to one host, so the fake sees fewer at once than the worker keeps out (under load it
    // may see a request again on a new connection, so only the worker's own count is exact).
    QVERIFY(service.waitForRequests(7));
    QTRY_COMPARE(events.log, QStringList{"1"});
    // The count is taken on the worker's thread, after it has handled that answer whole and sent the eleventh.
    QCOMPARE(testsupport::unfinishedReplies(w), 10);
    QMetaObject::invokeMethod(w, &StockQueue::stopWork, Qt::QueuedConnection);
    QTRY_COMPARE(events.log, (QStringList{"1", "rows:1", "end 1/15"}));
    const int seen = service.requests().size();
    // The stopped run has ended and dropped what it had out.
    QVERIFY(workerwaits::runsEnded(w));
    // Nothing is asked after the stop.
    QCOMPARE(service.requests().size(), seen);
    QCOMPARE(testsupport::unfinishedReplies(w), 0);
    QCOMPARE(events.log.size(), 3);
}

void TestTdxslb::stoppedRunNeverReachesTheNext()
{
    // The first run's stocks answer late; the second run's at once.
    for (int i = 1; i <= 3; ++i)
        service.routeFileLate(RISK_PATH.arg(QStringLiteral("60000%1").arg(i)), {}, "tdxslb/late_risk.json", 400);
    service.route("*", {}, R"({"num":0,"total":2})");
    testsupport::OnThread<TDXSLB> worker;
    Events events;
    watch(this, worker.get(), &events);
    TDXSLB *w = worker.get();
    const QJsonObject first = stocks(3);
    const QJsonObject second = stocks(2, 20);
    QMetaObject::invokeMethod(w, [=] {
        w->run(first);
        w->stopWork();
        w->run(second);
    }, Qt::QueuedConnection);
    QTRY_COMPARE(events.ends(), 2);
    // Both runs have ended, and the first run's late answers were dropped with its stop.
    QVERIFY(workerwaits::runsEnded(w));
    QTRY_COMPARE(testsupport::unfinishedReplies(w), 0);
    workerwaits::handled(w);
    QCOMPARE(events.log, (QStringList{"rows:0", "end 0/3", "1", "2", "rows:2", "end 2/2"}));
    for (const QStringList &row : events.rows)
        QVERIFY2(row.at(0).startsWith("6000") && row.at(0).toInt() >= 600020, qPrintable(row.join(',')));
}

void TestTdxslb::emptyOrFailedRunsStillEnd()
{
    testsupport::OnThread<TDXSLB> worker;
    Events events;
    watch(this, worker.get(), &events);
    TDXSLB *w = worker.get();
    // An empty stock file, and a file without one six-digit code, end at once and ask nothing.
    const QJsonObject none;
    const QJsonObject bad{{u8"坏", "12345"}, {u8"坏2", 600000}};
    QMetaObject::invokeMethod(w, [=] { w->run(none); }, Qt::QueuedConnection);
    QTRY_COMPARE(events.log, (QStringList{"rows:0", "end 0/0"}));
    QMetaObject::invokeMethod(w, [=] { w->run(bad); }, Qt::QueuedConnection);
    QTRY_COMPARE(events.log, (QStringList{"rows:0", "end 0/0", "rows:0", "end 0/0"}));
    QVERIFY(service.requests().isEmpty());
    // Every reply failing: the progress moves for each stock asked, an empty result, the end with none scanned.
    service.route("*", {}, "oops", 500);
    events.log.clear();
    const QJsonObject three = stocks(3);
    QMetaObject::invokeMethod(w, [=] { w->run(three); }, Qt::QueuedConnection);
    QTRY_COMPARE(events.log, (QStringList{"1", "2", "3", "rows:0", "end 0/3"}));
    QCOMPARE(service.requests().size(), 3);
}

void TestTdxslb::aSilentServiceEndsTheScanAfterThreeFailures()
{
    constexpr int DEADLINE_MS = 300;
    requestlimits::setWorkerDeadlineMs(DEADLINE_MS);
    service.hang("*");
    QJsonObject all;
    for (int i = 0; i < 5000; ++i)
        all.insert(QStringLiteral("股票%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("6%1").arg(i, 5, 10, QLatin1Char('0')));
    Scan scan(this);
    Events &events = scan.events;
    TDXSLB *w = scan.worker.get();
    scan.run(all);
    // The ten in flight reach their deadline together; the third of them ends the scan, with the progress moved for
    // each and the rows it has (none).
    // The end says how far it got: none of the 5,000 scanned.
    QTRY_VERIFY_WITH_TIMEOUT(events.ends() == 1, 20 * DEADLINE_MS);
    QCOMPARE(events.log, (QStringList{"1", "2", "3", "rows:0", "end 0/5000"}));
    // The run has ended and the others in flight were dropped with it: no reply is left to answer.
    QVERIFY(workerwaits::runsEnded(scan.worker.get()));
    QCOMPARE(testsupport::unfinishedReplies(w), 0);
    workerwaits::handled(w);
    QCOMPARE(events.log.size(), 5);
    QCOMPARE(testsupport::unfinishedReplies(w), 0);
    // Never more than the ten of the first round are asked (the fake may see one again on a new connection).
    QVERIFY2(service.requests().size() <= 20, qPrintable(QString::number(service.requests().size())));
    QCOMPARE(scan.told, 1);
}

void TestTdxslb::stocksWithoutDataAndFailedStocks_data()
{
    // One letter per stock, in queue order: G a risk document, X one whose counts are numeric texts, N a 404 (the
    // service keeps no file for the stock), E an empty object, H an HTML page with a success code, W a JSON object
    // of another shape, T counts that are no numbers, O and L items in an object and in lists of lists, Z nothing
    // examined (counts of 0, no item), R a risk counted and a group without its rows, K the item in a list beside an
    // empty object, Q the same inside a group's rows.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("notices");
    QTest::newRow("five without data before good ones") << "NNNNNGGGGGGG" << 7 << "end 12/12" << 0;
    QTest::newRow("empty answers between good ones") << "GEGEGEGEGEGE" << 6 << "end 12/12" << 0;
    QTest::newRow("every second an HTML page") << "GHGHGHGHGHGH" << 6 << "end 6/12" << 1;
    QTest::newRow("every second of another shape") << "GWGWGWGWGWGW" << 6 << "end 6/12" << 1;
    QTest::newRow("failures broken by stocks without data") << "HNHNHHNHHGGG" << 3 << "end 6/12" << 1;
    QTest::newRow("three failures in a row stop") << "GHHHGGGGGGGG" << 1 << "end 1/12" << 1;
    // No stock of the market is without a risk file: a scan in which none had data is a failure, none scanned.
    QTest::newRow("every answer a 404") << "NNNNNNNNNNNN" << 0 << "end 0/12" << 1;
    QTest::newRow("every answer empty") << "EEEEEEEEEEEE" << 0 << "end 0/12" << 1;
    QTest::newRow("404s and empty answers") << "NENENENENENE" << 0 << "end 0/12" << 1;
    QTest::newRow("one stock with data among empty ones") << "EEEEEEGEEEEE" << 1 << "end 12/12" << 0;
    QTest::newRow("counts as numeric texts") << "XXXXXXXXXXXX" << 12 << "end 12/12" << 0;
    QTest::newRow("counts that are no numbers") << "TTTTTTTTTTTT" << 0 << "end 0/12" << 1;
    // Items of another kind are no risk document: each stock failed, and three in a row stop the scan.
    QTest::newRow("every answer's items in an object") << "OOOOOOOOOOOO" << 0 << "end 0/12" << 1;
    QTest::newRow("every answer's items in lists of lists") << "LLLLLLLLLLLL" << 0 << "end 0/12" << 1;
    QTest::newRow("every second answer's items in an object") << "GOGOGOGOGOGO" << 6 << "end 6/12" << 1;
    // Nothing examined is a stock without data; a market of only that is no market of perfect scores.
    QTest::newRow("every answer nothing examined") << "ZZZZZZZZZZZZ" << 0 << "end 0/12" << 1;
    QTest::newRow("one risk document among nothing examined") << "ZZZZZGZZZZZZ" << 1 << "end 12/12" << 0;
    // A risk counted and none to read, or an item beside an entry of another kind: no stock shows a perfect score.
    QTest::newRow("every answer a group without its rows") << "RRRRRRRRRRRR" << 0 << "end 0/12" << 1;
    QTest::newRow("every answer's item beside an empty object") << "KKKKKKKKKKKK" << 0 << "end 0/12" << 1;
    QTest::newRow("every answer's item beside an empty object in the rows") << "QQQQQQQQQQQQ" << 0 << "end 0/12" << 1;
    QTest::newRow("one answer a group without its rows") << "GGGGGRGGGGGG" << 11 << "end 11/12" << 1;
}

void TestTdxslb::stocksWithoutDataAndFailedStocks()
{
    QFETCH(QString, answers);
    QFETCH(int, rows);
    QFETCH(QString, end);
    QFETCH(int, notices);
    const QMap<QChar, QPair<int, QByteArray>> replies{{'G', {200, ONE_RISK}},
                                                      {'X', {200, R"({"num":"1","total":"30","data":[{"rows":[{"trig":1,"fs":"4"}]}]})"}},
                                                      {'T', {200, R"({"num":"abc","total":"abc","data":[]})"}},
                                                      {'N', {404, "{}"}},
                                                      {'E', {200, "{}"}},
                                                      {'H', {200, "<html><body>busy</body></html>"}},
                                                      {'W', {200, R"({"code":-1,"msg":"busy"})"}},
                                                      {'O', {200, R"({"num":1,"total":3,"data":{"rows":[{"trig":1,"lx":"late","fs":4}]}})"}},
                                                      {'L', {200, R"({"num":1,"total":3,"data":[[{"trig":1,"lx":"late","fs":4}]]})"}},
                                                      {'Z', {200, R"({"num":0,"total":0,"data":[]})"}},
                                                      {'R', {200, R"({"num":1,"total":3,"data":[{}]})"}},
                                                      {'K', {200, R"({"num":1,"total":3,"data":[[{"trig":1,"lx":"late","fs":4}],{}]})"}},
                                                      {'Q', {200, R"({"num":1,"total":3,"data":[{"rows":[[{"trig":1,"lx":"late","fs":4}],{}]}]})"}}};
    // Ten are in flight: each answer comes a step after the one before it, so they arrive in queue order.
    for (int i = 0; i < answers.size(); ++i) {
        const auto reply = replies.value(answers.at(i));
        service.routeLate(RISK_PATH.arg(QStringLiteral("6000%1").arg(i + 1, 2, 10, QLatin1Char('0'))), {}, reply.second,
                          100 * (i + 1), reply.first);
    }
    Scan scan(this);
    Events &events = scan.events;
    int &told = scan.told;
    const QJsonObject all = stocks(answers.size());
    scan.run(all);
    QTRY_VERIFY_WITH_TIMEOUT(events.ends() == 1, 20000);
    QCOMPARE(events.log.last(), end);
    QCOMPARE(events.rows.size(), rows);
    // The rows are those of the good answers that came before any stop.
    for (const QStringList &row : events.rows)
        QVERIFY(QStringLiteral("GX").contains(answers.at(row.at(0).right(2).toInt() - 1)));
    QTRY_COMPARE(told, notices);
    QVERIFY(workerwaits::runsEnded(scan.worker.get()));
    QCOMPARE(told, notices);
}

void TestTdxslb::stocksWithoutDataGiveTheSameRowsEveryRun()
{
    // Half the stocks have no file; all answer at once, in whatever order they come.
    for (int i : {4, 5, 6, 10, 11, 12})
        service.route(RISK_PATH.arg(QStringLiteral("6000%1").arg(i, 2, 10, QLatin1Char('0'))), {}, R"({"num":0,"total":5})");
    Scan scan(this);
    Events &events = scan.events;
    int &told = scan.told;
    const QJsonObject all = stocks(12);
    QStringList counts;
    for (int run = 1; run <= 6; ++run) {
        scan.run(all);
        QTRY_VERIFY_WITH_TIMEOUT(events.ends() == run, 20000);
        counts << QStringLiteral("%1 %2").arg(events.rows.size()).arg(events.log.last());
    }
    QStringList expected;
    for (int run = 1; run <= 6; ++run)
        expected << QStringLiteral("6 end 12/12");
    QCOMPARE(counts, expected);
    QCOMPARE(told, 0);
}

void TestTdxslb::failuresCountInTheOrderAsked_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("failStatus");
    QTest::addColumn<QByteArray>("failBody");
    QTest::addColumn<bool>("evenGood"); // else every stock fails at once
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("end");
    const QByteArray html = "<html><body>busy</body></html>";
    QTest::newRow("odd a 500 at once, even late") << 12 << 500 << QByteArray("down") << true << 6 << "end 6/12";
    QTest::newRow("odd a 429 at once, even late") << 12 << 429 << QByteArray("slow down") << true << 6 << "end 6/12";
    QTest::newRow("odd an HTML page at once, even late") << 12 << 200 << html << true << 6 << "end 6/12";
    QTest::newRow("a dead service") << 60 << 500 << QByteArray("down") << false << 0 << "end 0/60";
}

void TestTdxslb::failuresCountInTheOrderAsked()
{
    QFETCH(int, count);
    QFETCH(int, failStatus);
    QFETCH(QByteArray, failBody);
    QFETCH(bool, evenGood);
    QFETCH(int, rows);
    QFETCH(QString, end);
    // Ten in flight: the short error answers come back long before the good ones asked beside them.
    for (int i = 1; i <= count; ++i) {
        const QString path = RISK_PATH.arg(QStringLiteral("6000%1").arg(i, 2, 10, QLatin1Char('0')));
        if (evenGood && i % 2 == 0)
            service.routeLate(path, {}, ONE_RISK, 500);
        else
            service.route(path, {}, failBody, failStatus);
    }
    Scan scan(this);
    Events &events = scan.events;
    int &told = scan.told;
    const QJsonObject all = stocks(count);
    scan.run(all);
    QTRY_VERIFY_WITH_TIMEOUT(events.ends() == 1, 20000);
    QCOMPARE(events.log.last(), end);
    QCOMPARE(events.rows.size(), rows);
    for (const QStringList &row : events.rows)
        QCOMPARE(row.at(0).right(2).toInt() % 2, 0);
    // A dead service is not asked through the market: the first three asked end the scan.
    QVERIFY2(service.requests().size() <= 20, qPrintable(QString::number(service.requests().size())));
    // The scan's run has ended, and the notice it gave at its end has been delivered.
    QVERIFY(workerwaits::runsEnded(scan.worker.get()));
    QCOMPARE(told, 1);
}

void TestTdxslb::goodAnswersInBeforeAStreakAreKept_data()
{
    // Ten in flight: the first three asked fail late, the next seven answer at once; the stocks after the first ten
    // never answer.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("end");
    QTest::newRow("ten stocks") << 10 << "end 7/10";
    QTest::newRow("twenty stocks, the last ten unanswered") << 20 << "end 7/20";
}

void TestTdxslb::goodAnswersInBeforeAStreakAreKept()
{
    QFETCH(int, count);
    QFETCH(QString, end);
    // Late enough that the seven good answers are in first on a crowded machine.
    constexpr int FAILURES_LATE_MS = 1500;
    for (int i = 1; i <= count; ++i) {
        const QString path = RISK_PATH.arg(QStringLiteral("6000%1").arg(i, 2, 10, QLatin1Char('0')));
        if (i <= 3)
            service.routeLate(path, {}, "down", FAILURES_LATE_MS, 500);
        else if (i <= 10)
            service.route(path, {}, ONE_RISK);
        else
            service.hang(path);
    }
    Scan scan(this);
    Events &events = scan.events;
    TDXSLB *w = scan.worker.get();
    scan.run(stocks(count));
    QTRY_VERIFY_WITH_TIMEOUT(events.ends() == 1, 20000);
    // A stopped scan keeps what it has: the seven good answers are rows and scanned; the run is told partial.
    QCOMPARE(events.log.last(), end);
    QCOMPARE(events.rows.size(), 7);
    for (const QStringList &row : events.rows) {
        const int n = row.at(0).right(2).toInt();
        QVERIFY2(n >= 4 && n <= 10, qPrintable(row.join(',')));
    }
    // The asking stopped at the streak: nothing is out, and no stock went out after its third failure. The first two
    // may each have freed a place for one more stock (18, 19) as they ended: the three come apart on a crowded machine.
    QCOMPARE(testsupport::unfinishedReplies(w), 0);
    const int last = 600000 + qMin(count, 19);
    for (const RecordedRequest &r : service.requests())
        QVERIFY2(QString::fromUtf8(r.target).mid(RISK_PATH.indexOf('%'), 6).toInt() <= last, r.target.constData());
    QTRY_COMPARE(scan.told, 1);
}

QTEST_MAIN(TestTdxslb)
#include "tst_tdxslb.moc"
