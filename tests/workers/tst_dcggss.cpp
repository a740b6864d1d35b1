/*
 * Tests the DCGGSS worker, which asks three addresses in a fixed order for one stock and emits a
 * single signal with plate rows and text paragraphs. The paragraphs are those of the live reply
 * followed by those of the history reply; the plates come from the third reply. A reply that fails
 * empties only its own part and raises one notice, counted in failures through the presenter.
 * Routes, requests and the counter are shared by the tests and reset in init.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/screening/dcggss.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
// Each paragraph is the day in brackets, two blanks, the plate, then the board text and the reason
// on lines of their own and an empty line. A missing part leaves its place empty, like the plate
// of the second entry.
const QString LIVE_PARAGRAPHS[] = {
    u8"【2024-05-16】  机器人\n首板\n公司为人形机器人关节供应商\n\n",
    u8"【2024-04-02】  \n2连板\n低空经济概念走强\n\n",
    u8"【2024-03-01】  算力\n首板\n数据中心\n\n",
};
// The first day is also in the live list, with another reason, so merging by day would be noticed.
// The second entry has no reason and so ends in three line breaks.
const QString HISTORY_PARAGRAPHS[] = {
    u8"【2024-05-16】  机器人\n首板\n人形机器人概念\n\n",
    u8"【2023-11-20】  华为\n3连板\n\n\n",
};
}

class TestDcggss : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void threeRequestsInOrder();
    void emptyAndFailedReplies_data();
    void emptyAndFailedReplies();
    void onlyStockCodesAreAskedFor_data();
    void onlyStockCodesAreAskedFor();
    void clicksDuringALoadEndOnTheLastStock();

private:
    void routeAll();
    FakeService service;
    int failures = 0;
};

void TestDcggss::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestDcggss::init()
{
    service.clearRoutes();
    service.clearRequests();
    // The tests compare exact numbers of notices, so one held back on account of an earlier case
    // would make them fail.
    FailureNotifier::resetThrottle();
    failures = 0;
}

// The routes name only the action, so any stock code gets these fixtures, and a test can still add
// a route for one particular stock.
void TestDcggss::routeAll()
{
    service.routeFile(sectorhosts::QUOTE2, {{"a", "GetKLineZhangTing"}}, "screening/dcggss_live.json");
    service.routeFile(sectorhosts::HISTORY, {{"a", "GetDayZhangTing"}}, "screening/dcggss_history.json");
    service.routeFile(sectorhosts::QUOTE, {{"a", "GetFeaturedSection"}}, "screening/dcggss_featured.json");
}

void TestDcggss::threeRequestsInOrder()
{
    routeAll();
    testsupport::OnThread<DCGGSS> worker;
    QSignalSpy spy(worker.get(), &DCGGSS::dcggssFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "300024"));
    QVERIFY(testsupport::received(spy, 20000));

    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 3);
    // The live request uses account 1, the history request account 6, and the plate request
    // carries no account at all.
    const QString account1 = "UserID=1000001&Token=" + testsupport::testToken(1);
    QCOMPARE(QString::fromUtf8(sent.at(0).target),
             sectorhosts::QUOTE2 + "?a=GetKLineZhangTing&c=StockLineData&StockID=300024&PhoneOSNew=1&" + account1);
    // The full text is compared, including the & that ends this request, so the order of the pairs
    // is fixed as well.
    QCOMPARE(QString::fromUtf8(sent.at(1).target),
             sectorhosts::HISTORY + "?a=GetDayZhangTing&st=25&c=HisLimitResumption&PhoneOSNew=1"
                                    "&DeviceID=dev3-0000-0000-0000-000000000000&VerSion=5.21.0.2&Token=" +
                 testsupport::testToken(6) + "&Index=0&apiv=w42&StockID=300024&UserID=1000006&");
    QCOMPARE(QString::fromUtf8(sent.at(2).target),
             sectorhosts::QUOTE + "?a=GetFeaturedSection&c=StockL2Data&StockID=300024&PhoneOSNew=1");
    for (const RecordedRequest &r : sent) {
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }

    // A day in both replies shows twice, the live one first; a plate change sent as a number keeps its digits,
    // an entry short of elements gives empty texts.
    const Rows plates = spy.at(0).at(0).value<Rows>();
    QCOMPARE(plates, (Rows{{u8"机器人", "3.5", u8"中大力德", "10.02"}, {u8"减速器", "-1.2", u8"双环传动", ""}}));
    QStringList paragraphs;
    for (const QString &p : LIVE_PARAGRAPHS)
        paragraphs << p;
    for (const QString &p : HISTORY_PARAGRAPHS)
        paragraphs << p;
    QCOMPARE(spy.at(0).at(1).toStringList(), paragraphs);
    worker.join();
    QCOMPARE(failures, 0);
}

void TestDcggss::emptyAndFailedReplies_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // The fixtures hold 2 plates, 3 live and 2 history paragraphs. The expected numbers are what
    // remains of these when one reply is lost.
    QTest::addColumn<int>("plates");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("notices");
    const QByteArray html = "<html>";
    // Without the live reply 0 + 2 paragraphs are left, and the 2 plates are untouched.
    QTest::newRow("live fails") << sectorhosts::QUOTE2 << html << 500 << 2 << 2 << 1;
    QTest::newRow("history fails") << sectorhosts::HISTORY << html << 500 << 2 << 3 << 1;
    QTest::newRow("featured fails") << sectorhosts::QUOTE << html << 500 << 0 << 5 << 1;
    QTest::newRow("nothing fails") << QString() << QByteArray() << 200 << 2 << 5 << 0;
    // Entries of another kind are skipped; a list of nothing else is a failure.
    QTest::newRow("live without a reason") << sectorhosts::QUOTE2 << QByteArray(R"({"List":[1,"x"]})") << 200 << 2 << 2
                                           << 1;
    // Of the four entries only the inner array is a plate. The other three are skipped without a
    // notice, because one usable entry remains.
    QTest::newRow("featured among others") << sectorhosts::QUOTE
                                           << QByteArray(R"({"info":[5,[801001,"机器人",3.5,0,"甲"],"x",{}]})") << 200
                                           << 1 << 5 << 0;
}

// All three requests carry StockID and PhoneOSNew=1, so one form of route fits whichever address
// is to fail.
void TestDcggss::emptyAndFailedReplies()
{
    QFETCH(QString, failing);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, plates);
    QFETCH(int, paragraphs);
    QFETCH(int, notices);
    // The routes with more keys win over the ones of routeAll.
    if (!failing.isEmpty())
        service.route(failing, {{"StockID", "600519"}, {"PhoneOSNew", "1"}}, body, status, "text/html");
    routeAll();
    // Declared outside the block so that the values outlive the spy; the worker is gone before
    // failures is compared.
    Rows rows;
    QStringList texts;
    {
        testsupport::OnThread<DCGGSS> worker;
        QSignalSpy spy(worker.get(), &DCGGSS::dcggssFinished);
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "600519"));
        QVERIFY(testsupport::received(spy, 20000));
        rows = spy.at(0).at(0).value<Rows>();
        texts = spy.at(0).at(1).toStringList();
    }
    // A failed reply does not stop the run: the requests after it are still sent.
    QCOMPARE(service.requests().size(), 3);
    QCOMPARE(rows.size(), plates);
    QCOMPARE(texts.size(), paragraphs);
    QCOMPARE(failures, notices);
}

void TestDcggss::onlyStockCodesAreAskedFor_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("name") << u8"贵州茅台";
    // Begins with a valid code, so the whole text has to be checked and not just its start.
    QTest::newRow("query text") << "600519&a=x";
    QTest::newRow("five digits") << "60051";
    QTest::newRow("empty") << "";
}

void TestDcggss::onlyStockCodesAreAskedFor()
{
    QFETCH(QString, code);
    // With the routes in place, a request sent by mistake would be answered and fill the panels.
    routeAll();
    testsupport::OnThread<DCGGSS> worker;
    QSignalSpy spy(worker.get(), &DCGGSS::dcggssFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, code));
    // A refused code still brings the finished signal, with both lists empty.
    QVERIFY(testsupport::received(spy, 20000));
    QVERIFY(service.requests().isEmpty());
    QVERIFY(spy.at(0).at(0).value<Rows>().isEmpty());
    QVERIFY(spy.at(0).at(1).toStringList().isEmpty());
}

void TestDcggss::clicksDuringALoadEndOnTheLastStock()
{
    // The delay of 500 ms keeps the first load busy while the other two clicks arrive.
    service.routeFileLate(sectorhosts::QUOTE2, {{"a", "GetKLineZhangTing"}, {"StockID", "000001"}},
                          "screening/dcggss_live.json", 500);
    service.routeFile(sectorhosts::QUOTE2, {{"a", "GetKLineZhangTing"}}, "screening/dcggss_empty.json");
    service.routeFile(sectorhosts::HISTORY, {{"a", "GetDayZhangTing"}}, "screening/dcggss_empty.json");
    // Only 000001 has paragraphs and only 000003 has plates, so the content of a result shows
    // which stock it belongs to.
    service.routeFile(sectorhosts::QUOTE, {{"a", "GetFeaturedSection"}, {"StockID", "000003"}},
                      "screening/dcggss_featured.json");
    service.routeFile(sectorhosts::QUOTE, {{"a", "GetFeaturedSection"}}, "screening/dcggss_empty.json");
    testsupport::OnThread<DCGGSS> worker;
    QSignalSpy spy(worker.get(), &DCGGSS::dcggssFinished);
    for (const char *code : {"000001", "000002", "000003"})
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, code));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    // A third result could still follow the second, so the count is checked again once the runs
    // have ended.
    QVERIFY(workerwaits::runsEnded(worker.get()));
    QCOMPARE(spy.size(), 2);
    // The first stock's panels, then the last one's: the middle click is passed over, nothing mixes.
    QCOMPARE(spy.at(0).at(1).toStringList().size(), 3);
    QVERIFY(spy.at(0).at(0).value<Rows>().isEmpty());
    QVERIFY(spy.at(1).at(1).toStringList().isEmpty());
    QCOMPARE(spy.at(1).at(0).value<Rows>().size(), 2);
    // The middle stock must not cause even one request, which the number of signals alone would
    // not show.
    for (const RecordedRequest &r : service.requests())
        QVERIFY2(r.queryValue("StockID") != "000002", r.target.constData());
}

// The test needs an event loop but no window system, so it runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestDcggss)
#include "tst_dcggss.moc"
