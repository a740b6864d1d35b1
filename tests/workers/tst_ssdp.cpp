/*
 * Tests two workers against a fake service: SSDP, which ranks plates and joins in a list of
 * limit-up stocks, and SSDPGG, which lists the stocks of one clicked plate. SSDP reads ranking
 * pages until an empty one and asks for details of each plate with a numeric code; what it emits
 * depends on whether those details arrive before or after the ranking ends. SSDPGG lets a newer
 * click overtake older ones. The clock is fixed and the request deadline shortened, because the
 * expected requests and the dripping replies depend on them. Many tests wait for the expected
 * number of emissions, then for the runs to end, and count again to catch a surplus one.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/ssdp.h"
#include "workers/sectors/ssdpgg.h"
#include "workerwaits.h"

using testsupport::codesOf;

using Rows = QList<QStringList>;

namespace {
const QString LIMIT_UP = QStringLiteral("/lhbapp/zhangting/index");
// Compared as it stands with the recorded query. It is never passed through arg(), so the percent
// sign near its end stays literal.
const QString LIMIT_UP_QUERY = QStringLiteral(
    "pagecount=200&page=1&type=7&apiversion=8.9&backgroundcolor=white&use_self_dns=0"
    "&device_id=wuxiaolhb00000-0000-0000-0000-000000000000&oaid=&vaid=&dxwappid=dxw88888"
    "&dxwsign=5151515151515151515151515151515a%27");
// The %1 takes the index of the page's first entry. The doubled ampersand is part of the expected
// text, since queries are compared character by character.
const QString RANKING = QStringLiteral("Order=1&a=RealRankingInfo&st=60&&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=%1"
                                       "&ZSType=7");
// The date stays empty, which is why the late routes below match on an empty "Date".
const QString INFO = QStringLiteral("a=GetPlate_Info_QJ&c=ZhiShuRanking&PhoneOSNew=1&PlateID=%1&Date=&");

QJsonArray array(const QByteArray &text)
{
    // Text that is not a JSON array gives an empty array, not an error, so a typing slip in a test
    // row would look like a row without cells.
    return QJsonDocument::fromJson(text).array();
}

// Plate codes of an emission.
QStringList platesOf(const QVariantList &emission)
{
    QStringList out = codesOf(emission.at(0).value<Rows>());
    // Sorted because the plates' details may be answered in any order; the callers check which
    // plates are present, not their sequence.
    out.sort();
    return out;
}
}

class TestSsdp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void limitUpRowColumns_data();
    void limitUpRowColumns();
    void plateRowColumns();
    void requestsAndOneEmissionPerLateReply();
    void repliesBeforeTheRankingEndedEmitOnce();
    void emptyFirstPageEmitsNothingAndEnds();
    void emptyRankingOfAGoodReplyEmitsOnce();
    void failedLimitUpListStillRanks();
    void plateStocks_data();
    void plateStocks();
    void plateStocksRequestAndRefusedCode();
    void newerClickReplacesAWaitingOne();

private:
    // Pass false to leave the limit-up list without a route, so that a test can supply its own
    // reply for it.
    void routeRanking(bool withLimitUps = true);
    QStringList queriesTo(const QString &path) const;
    FakeService service;
    int failures = 0;
};

void TestSsdp::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    // A trading afternoon: the window ends at the last five minutes.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(14, 7)));
}

void TestSsdp::init()
{
    // No default replies are set here: each test that runs a worker routes what it needs.
    service.clearRoutes();
    service.clearRequests();
    service.setDripIntervalMs(10);
    // A dripping reply ends at the whole-request deadline; a short one keeps the run quick.
    requestlimits::setWorkerDeadlineMs(2000);
    FailureNotifier::resetThrottle();
    failures = 0;
}

void TestSsdp::cleanupTestCase()
{
    // The deadline and the clock are set for the process, not for this object, so both are put
    // back once the last test has run.
    requestlimits::reset();
    Clock::reset();
}

void TestSsdp::routeRanking(bool withLimitUps)
{
    if (withLimitUps)
        service.routeFile(LIMIT_UP, {}, "ssdp/limitup.json");
    // This reply answers any ranking page without a narrower route. Index 0 gets a real page
    // below, so the page at 60 comes back empty, and that ends the ranking.
    service.routeFile(sectorhosts::QUOTE2, {{"a", "RealRankingInfo"}}, "ssdp/empty.json");
    service.routeFile(sectorhosts::QUOTE2, {{"a", "RealRankingInfo"}, {"Index", "0"}}, "ssdp/ranking_p0.json");
    service.routeFile(sectorhosts::QUOTE2, {{"a", "GetPlate_Info_QJ"}, {"PlateID", "801001"}}, "ssdp/info_801001.json");
    service.routeFile(sectorhosts::QUOTE2, {{"a", "GetPlate_Info_QJ"}, {"PlateID", "801002"}}, "ssdp/info_801002.json");
}

QStringList TestSsdp::queriesTo(const QString &path) const
{
    QStringList out;
    // Keeps the order of the recorded requests. A target without "?" would be returned whole, as
    // indexOf() gives -1 and the cut then starts at 0.
    for (const RecordedRequest &r : service.requestsTo(path))
        out << QString::fromUtf8(r.target.mid(r.target.indexOf('?') + 1));
    return out;
}

void TestSsdp::limitUpRowColumns_data()
{
    QTest::addColumn<QByteArray>("cells");
    QTest::addColumn<QStringList>("row");
    // The first cell is split at "#" into name and code, which swap places in the row. Then come
    // cells 12, 2, 3, 1, 4 to 9 and 13; cells 10 and 11 are not used, and the percent signs of
    // cells 2 and 3 are removed.
    QTest::newRow("name#code, percent signs")
        << QByteArray(R"([{"text":"甲#600001"},{"text":"1"},{"text":"+2.15%"},{"text":"-1.30%"},{"text":"4"},
                          {"text":"5"},{"text":"6"},{"text":"09:24:58"},{"text":"8"},{"text":"9"},{"text":"10"},
                          {"text":"11"},{"text":"12"},{"text":"13"}])")
        << QStringList{"600001", "甲", "12", "+2.15", "-1.30", "1", "4", "5", "6", "09:24:58", "8", "9", "13"};
    // Without "#" the cell names no code; missing cells are empty.
    QTest::newRow("no #, short") << QByteArray(R"([{"text":"甲"},{"text":"1"}])")
                                 << QStringList{"", "甲", "", "", "", "1", "", "", "", "", "", "", ""};
    // Elements that are not objects count as empty cells, so the row still has its thirteen
    // columns and can be read by position.
    QTest::newRow("not cells") << QByteArray(R"([1, "x", null])")
                               << QStringList{"", "", "", "", "", "", "", "", "", "", "", "", ""};
}

void TestSsdp::limitUpRowColumns()
{
    QFETCH(QByteArray, cells);
    QFETCH(QStringList, row);
    QCOMPARE(ssdp::limitUpRow(array(cells)), row);
}

void TestSsdp::plateRowColumns()
{
    // The columns follow item positions 0 to 3, then the count passed as second argument, then
    // positions 4 to 8, 12 and 9. So 120000000, sent last, is shown as 1.20 before 1.236, which
    // closes the row as "1.24". The amount sent as text is formatted like the numbers.
    const QJsonArray item = array(R"(["801001","机器人",1234.5678,2.345,0.5,1200000000,-350000000,"800000000",
                                      450000000,1.236,0,0,120000000])");
    QCOMPARE(ssdp::plateRow(item, "12"), (QStringList{"801001", "机器人", "1234.57", "2.35", "12", "0.50", "12.00亿",
                                                      "-3.50亿", "8.00亿", "4.50亿", "1.20亿", "1.24"}));
    // An empty item still gives twelve columns: the third and the amounts read "0", the rates
    // "0.00", and the texts and the count stay empty.
    QCOMPARE(ssdp::plateRow(array("[]"), ""),
             (QStringList{"", "", "0", "0.00", "", "0.00", "0", "0", "0", "0", "0", "0.00"}));
    // The count is the sixth entry of the list. A list that is too short gives an empty string,
    // not "0", so an unknown count can be told from none.
    QCOMPARE(ssdp::limitUpCount(QJsonDocument::fromJson(R"({"List":["a",1,2,3,4,12]})").object()), QStringLiteral("12"));
    QCOMPARE(ssdp::limitUpCount(QJsonDocument::fromJson(R"({"List":["a"]})").object()), QString());
}

// Covers details that arrive once the ranking is complete: each late reply then causes an emission
// of its own, holding the plates known so far.
void TestSsdp::requestsAndOneEmissionPerLateReply()
{
    routeRanking();
    // The plates' information comes late, after the ranking has ended, one plate after the other.
    service.routeFileLate(sectorhosts::QUOTE2, {{"a", "GetPlate_Info_QJ"}, {"PlateID", "801001"}, {"Date", ""}},
                          "ssdp/info_801001.json", 1000);
    service.routeFileLate(sectorhosts::QUOTE2, {{"a", "GetPlate_Info_QJ"}, {"PlateID", "801002"}, {"Date", ""}},
                          "ssdp/info_801002.json", 1500);
    testsupport::OnThread<SSDP> worker;
    QSignalSpy spy(worker.get(), &SSDP::ssdpFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    // Two emissions are awaited, then the end of the run, and the count is checked once more, so a
    // third emission would be noticed.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    QVERIFY(workerwaits::runsEnded(worker.get()));
    QCOMPARE(spy.size(), 2);

    QCOMPARE(queriesTo(LIMIT_UP), QStringList{LIMIT_UP_QUERY});
    QStringList ranking;
    QStringList infos;
    // Page requests and detail requests share one path, so they are told apart by their text
    // before each group is compared.
    for (const QString &q : queriesTo(sectorhosts::QUOTE2))
        (q.contains("RealRankingInfo") ? ranking : infos) << q;
    // The second index is 60 because a page holds 60 entries (st=60). These stay in the order
    // sent, as a page is asked for only after the one before it.
    QCOMPARE(ranking, (QStringList{RANKING.arg(0), RANKING.arg(60)}));
    // The details may be requested in either order, so they are sorted, unlike the pages.
    infos.sort();
    // The plate whose code is no number is not asked for.
    QCOMPARE(infos, (QStringList{INFO.arg("801001"), INFO.arg("801002")}));
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    // The first emission holds the unasked plate and the first reply; the second all three.
    QCOMPARE(spy.at(0).at(0).value<Rows>().size(), 2);
    QCOMPARE(platesOf(spy.at(1)), (QStringList{"801001", "801002", "80100x"}));
    const Rows plates = spy.at(1).at(0).value<Rows>();
    for (const QStringList &row : plates) {
        // Only this plate's details carry a limit-up count, 12, shown in column 4. For the others
        // the column must be empty: one was never asked about and the other's reply gives no
        // count.
        if (row.at(0) == "801001")
            QCOMPARE(row, (QStringList{"801001", "机器人", "1234.5", "2.35", "12", "0.51", "12.00亿", "3.50亿",
                                       "8.00亿", "4.50亿", "1.20亿", "1.23"}));
        else
            QCOMPARE(row.at(4), QString());
    }
    // Both emissions carry the same forecast list in their third argument, so the limit-up stocks
    // do not wait for the last plate. The second argument is empty in each.
    for (const QVariantList &emission : spy) {
        QVERIFY(emission.at(1).value<Rows>().isEmpty());
        const Rows forecast = emission.at(2).value<Rows>();
        // An entry that names no code is no stock's.
        QCOMPARE(codesOf(forecast), (QStringList{"600001", "300002"}));
        QCOMPARE(forecast.at(0), (QStringList{"600001", "甲股份", "2.50亿", "+2.15", "+5.30", "1.20亿", "8000万",
                                              "500万", "300万", "09:24:58", "机器人", "12.30", "45.60亿"}));
    }
    // The thread is ended before the notices are counted, so that the run can add none after the
    // check.
    worker.join();
    QCOMPARE(failures, 0);
}

// The reverse of the test above: details that are in before the ranking ends are held back and go
// out together in one emission.
void TestSsdp::repliesBeforeTheRankingEndedEmitOnce()
{
    routeRanking();
    // The empty page comes last: every plate is in, and the page gets them once.
    service.fault(sectorhosts::QUOTE2, {{"a", "RealRankingInfo"}, {"Index", "60"}}, Fault::Drip);
    testsupport::OnThread<SSDP> worker;
    QSignalSpy spy(worker.get(), &SSDP::ssdpFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 20000);
    QVERIFY(workerwaits::runsEnded(worker.get()));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(platesOf(spy.at(0)), (QStringList{"801001", "801002", "80100x"}));
}

// A failed first page is no ranking, so nothing is emitted, not even the limit-up list that did
// arrive.
void TestSsdp::emptyFirstPageEmitsNothingAndEnds()
{
    service.routeFile(LIMIT_UP, {}, "ssdp/limitup.json");
    service.route(sectorhosts::QUOTE2, {{"a", "RealRankingInfo"}}, "<html>", 502);
    testsupport::OnThread<SSDP> worker;
    QSignalSpy spy(worker.get(), &SSDP::ssdpFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    // A run makes two requests here, one for the limit-up list and one for the first page. The
    // total of four awaited below therefore proves that the second start was carried out and not
    // ignored.
    QVERIFY(service.waitForRequests(2));
    // The run has ended: another start asks again.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    QVERIFY(service.waitForRequests(4));
    QVERIFY(workerwaits::runsEnded(worker.get()));
    QCOMPARE(spy.size(), 0);
    QCOMPARE(queriesTo(sectorhosts::QUOTE2), (QStringList{RANKING.arg(0), RANKING.arg(0)}));
    worker.join();
    // Both runs failed, yet a single notice is counted.
    QCOMPARE(failures, 1);
}

// A good reply without plates is an answer, unlike the failed page above: the page is told that
// there are none and still gets the forecast.
void TestSsdp::emptyRankingOfAGoodReplyEmitsOnce()
{
    service.routeFile(LIMIT_UP, {}, "ssdp/limitup.json");
    service.routeFile(sectorhosts::QUOTE2, {{"a", "RealRankingInfo"}}, "ssdp/empty.json");
    testsupport::OnThread<SSDP> worker;
    QSignalSpy spy(worker.get(), &SSDP::ssdpFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    QVERIFY(testsupport::received(spy, 20000));
    // The run has ended: another start asks again, and emits once again.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    // The spy keeps the first run's emission, so the count to wait for is 2 in total, not one
    // more.
    QVERIFY(testsupport::received(spy, 20000, 2));
    QVERIFY(workerwaits::runsEnded(worker.get()));
    QCOMPARE(spy.size(), 2);
    for (const QVariantList &emission : spy) {
        QVERIFY(emission.at(0).value<Rows>().isEmpty());
        // The list's entry without a code names no stock and is left out.
        QCOMPARE(codesOf(emission.at(2).value<Rows>()), (QStringList{"600001", "300002"}));
    }
    QCOMPARE(queriesTo(sectorhosts::QUOTE2), (QStringList{RANKING.arg(0), RANKING.arg(0)}));
    worker.join();
    QCOMPARE(failures, 0);
}

void TestSsdp::failedLimitUpListStillRanks()
{
    routeRanking(false);
    // The status is good but the object holds no list, and that counts as a failure: one notice,
    // no forecast, and the ranking carries on.
    service.route(LIMIT_UP, {}, "{}", 200);
    testsupport::OnThread<SSDP> worker;
    QSignalSpy spy(worker.get(), &SSDP::ssdpFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    // The number of emissions is left open, because it depends on how many details arrive before
    // the ranking ends. The last emission holds all the plates either way.
    QTRY_VERIFY_WITH_TIMEOUT(spy.size() >= 1, 20000);
    QVERIFY(workerwaits::runsEnded(worker.get()));
    QVERIFY(spy.last().at(2).value<Rows>().isEmpty());
    QCOMPARE(platesOf(spy.last()), (QStringList{"801001", "801002", "80100x"}));
    worker.join();
    QCOMPARE(failures, 1);
}

void TestSsdp::plateStocks_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    // A flag that is true removes its group from the list, so with none set all four stocks stay,
    // in the order of the reply.
    QTest::newRow("none") << false << false << false << false
                          << QStringList{"600001", "300002", "688003", "000004"};
    // Setting zhuban removes 600001 and 000004 and leaves the other two boards.
    QTest::newRow("main board") << false << false << false << true << QStringList{"300002", "688003"};
    // Only 300002 is removed, so the st flag goes by something other than the board.
    QTest::newRow("st, lower case") << true << false << false << false << QStringList{"600001", "688003", "000004"};
    QTest::newRow("chinext and star") << false << true << true << false << QStringList{"600001", "000004"};
}

void TestSsdp::plateStocks()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    const QJsonObject reply = QJsonDocument::fromJson(FakeService::fixture("ssdp/stocks.json")).object();
    // The flags are passed in the order st, kc, cy, zhuban. All four are plain bools, so a swapped
    // pair would compile and filter the wrong stocks.
    const Rows rows = ssdpgg::stockRows(reply, BoardFlags::of(st, kc, cy, zhuban));
    QCOMPARE(codesOf(rows), codes);
    // Only the unfiltered row has four codes, and only there are the first two rows known to be
    // 600001 and 300002.
    if (codes.size() == 4) {
        // The fifth column is the net buy rate, the sixth column divided by the seventh: 1.50 /
        // 50.00 gives 0.03.
        QCOMPARE(rows.at(0), (QStringList{"600001", "甲股份", "10.01", "首板", "0.03", "1.50亿", "50.00亿", "32.00亿",
                                          "机器人"}));
        // No market value: the net buy rate is 0.00, never inf or nan.
        QCOMPARE(rows.at(1).mid(2, 6), (QStringList{"-3.5", "2连板", "0.00", "-3000万", "0", "9.00亿"}));
    }
}

void TestSsdp::plateStocksRequestAndRefusedCode()
{
    service.routeFile(sectorhosts::WINDOW, {{"a", "ZhiShuStockList_W8"}}, "ssdp/stocks.json");
    testsupport::OnThread<SSDPGG> worker;
    QSignalSpy spy(worker.get(), &SSDPGG::ssdpggFinished);
    QSignalSpy answered(worker.get(), &SSDPGG::ssdpggAnswered);
    int expected = 0;
    for (const QString &day : {QStringLiteral("2024-05-17"), QStringLiteral("2024-05-16")}) {
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, day),
                                  Q_ARG(QString, "801001"), Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false),
                                  Q_ARG(bool, false));
        ++expected;
        // The first day is answered before the second is started; queued together, the newer start
        // would take the place of the older one.
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), expected, 20000);
    }
    // REnd and the second Token vary; the rest is fixed, including the earlier Token=0, so the
    // name occurs twice in the expected query.
    const QString query = QStringLiteral(
        "Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&Token=0&Index=0"
        "&REnd=%1&Type=6&IsKZZType=0&PlateID=801001&Isst=1&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0"
        "&FilterGem=0&UserID=1000004&Token=%2");
    // Today follows the clock; a past day asks for the live list up to 15:00.
    QCOMPARE(queriesTo(sectorhosts::WINDOW), (QStringList{query.arg("1405", testsupport::testToken(4)),
                                                          query.arg("1500", testsupport::testToken(4))}));
    QCOMPARE(spy.at(0).at(0).value<Rows>().size(), 4);
    QCOMPARE(answered.at(0).at(0).toString(), QStringLiteral("801001"));

    // The two good requests are forgotten here, so the empty list checked at the end speaks for
    // the refused code alone.
    service.clearRequests();
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "2024-05-17"),
                              Q_ARG(QString, "801001&x=1"), Q_ARG(bool, false), Q_ARG(bool, false),
                              Q_ARG(bool, false), Q_ARG(bool, false));
    // A refused plate code still brings an emission, the third, with no rows, so the page can
    // clear its table without any request having been sent.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 3, 20000);
    QVERIFY(spy.at(2).at(0).value<Rows>().isEmpty());
    QVERIFY(service.requests().isEmpty());
}

void TestSsdp::newerClickReplacesAWaitingOne()
{
    service.routeFile(sectorhosts::WINDOW, {{"a", "ZhiShuStockList_W8"}}, "ssdp/stocks.json");
    service.route(sectorhosts::WINDOW, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801001"}}, "{\"list\":[]}");
    // The reply for the first plate trickles in until the shortened deadline, which keeps that run
    // busy while the other two starts are queued behind it.
    service.fault(sectorhosts::WINDOW, {{"PlateID", "801001"}}, Fault::Drip);
    testsupport::OnThread<SSDPGG> worker;
    QSignalSpy spy(worker.get(), &SSDPGG::ssdpggFinished);
    QSignalSpy answered(worker.get(), &SSDPGG::ssdpggAnswered);
    for (const QString &plate : {QStringLiteral("801001"), QStringLiteral("801002"), QStringLiteral("801003")})
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "2024-05-17"),
                                  Q_ARG(QString, plate), Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false),
                                  Q_ARG(bool, false));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 30000);
    QVERIFY(workerwaits::runsEnded(worker.get()));
    // The first run was overtaken by newer clicks and the middle one replaced: only the last plate is answered.
    QCOMPARE(spy.size(), 1);
    // The second signal is checked as well, since it names the plate that the rows belong to;
    // neither signal may be sent for a run that was overtaken.
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.at(0).at(0).toString(), QStringLiteral("801003"));
    QStringList plates;
    for (const RecordedRequest &r : service.requestsTo(sectorhosts::WINDOW))
        plates << QString::fromUtf8(r.queryValue("PlateID"));
    // The first plate was asked for before the newer clicks were seen, so its request is on record
    // though its result is dropped. The middle plate never reached the service.
    QCOMPARE(plates, (QStringList{"801001", "801003"}));
}

QTEST_MAIN(TestSsdp)
#include "tst_ssdp.moc"
