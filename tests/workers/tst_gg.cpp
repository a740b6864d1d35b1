/*
 * Runs the GG worker against a local fake service and checks the requests it sends and the rows it
 * emits. Tests of one step call the parsing functions directly on fixture JSON, while tests of a
 * whole run go through runGg, which queues a start on the worker's thread, waits for its result
 * and hands back the rows. The fake service, the pinned clock and the failure counter are shared
 * by all tests, so init has to clear routes, requests and counter before each one. Data functions
 * supply the rows that the test of the same name fetches.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrnapi.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/gg.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;
// QTest::addColumn and QFETCH carry a column through QVariant, so the flags must be a known
// metatype before boardFilters_data uses them.
Q_DECLARE_METATYPE(BoardFlags)

namespace {
struct Args
{
    QString code = QStringLiteral("801001");
    BoardFlags flags;
    // Chooses the host: true asks sectorhosts::WINDOW, false asks sectorhosts::HISTORY. The date
    // goes into the query only for the history host.
    bool jxNew = true;
    QString date = QStringLiteral("2024-05-17");
    // For history, true adds RStart and REnd to the query. The live query has them either way;
    // there, true leaves out the Isst, Filter and Ratio fields instead.
    bool begin = false;
    QString start;
    QString end;
};
}

class TestGg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void stockRowColumns();
    void boardFilters_data();
    void boardFilters();
    void eachModeSendsItsQuery_data();
    void eachModeSendsItsQuery();
    void shortPageIsTheLast_data();
    void shortPageIsTheLast();
    void failedPageEmitsWhatArrived();
    void unsafeInputsSendNothing_data();
    void unsafeInputsSendNothing();
    void answersOnlyItsOwnRequest();
    void anUnsetAccountTellsTheUser();

private:
    Rows runGg(const Args &a, GG *worker = nullptr);
    FakeService service;
    int failures = 0;
};

void TestGg::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    // The presenter stands in for a visible notice and only counts, so a test can demand an exact
    // number of notices.
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    // 10:32 in China.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 32), Qt::OffsetFromUTC, 8 * 3600));
}

void TestGg::cleanupTestCase()
{
    Clock::reset();
}

// Qt Test calls this before every test and every data row. failedPageEmitsWhatArrived also calls
// it by hand between its two halves, so it must stay free of one-time setup.
void TestGg::init()
{
    service.clearRoutes();
    service.clearRequests();
    FailureNotifier::resetThrottle();
    failures = 0;
}

// Gives the rows of exactly one emission. A timeout or a second emission comes back as a single
// marker row instead, which is never empty, so a test that expects no rows cannot pass merely
// because nothing was emitted. The caller's worker is used if one is given, otherwise one that
// lives for this call.
Rows TestGg::runGg(const Args &a, GG *given)
{
    testsupport::OnThread<GG> owned;
    GG *worker = given ? given : owned.get();
    // The spy has to exist before the start is queued, or a quick result could be missed.
    QSignalSpy spy(worker, &GG::GGFinished);
    // The entry takes eleven arguments, one more than invokeMethod passes by name.
    QMetaObject::invokeMethod(worker, [=] {
        // The lambda holds its own copies of the arguments and the pointer, since it runs later,
        // on the worker's thread.
        worker->run(a.code, a.flags.st, a.flags.kc, a.flags.cy, a.flags.zhuban, a.flags.bj, a.jxNew, a.date, a.begin,
                    a.start, a.end);
    }, Qt::QueuedConnection);
    if (!testsupport::received(spy, 20000))
        return {{"no result"}};
    // A second result could only come of the run, and it has ended.
    workerwaits::runsEnded(worker);
    if (spy.size() != 1)
        return {{"emitted twice"}};
    return spy.at(0).at(0).value<Rows>();
}

// Pins the order and the text form of the 27 columns for the first fixture stock, then the
// defaults for an element that is no array. Column 2 then falls back to "0" and column 4 to
// "0.00", so the fallback depends on the column's format.
void TestGg::stockRowColumns()
{
    const QJsonArray element = QJsonDocument::fromJson(FakeService::fixture("sectors/gg_filters.json"))
                                   .object().value("list").toArray().at(0).toArray();
    QCOMPARE(vrnapi::plateStockRow(element),
             (QStringList{"300750", u8"宁德时代", "-1.2", u8"2连板", "0.46", u8"龙一", u8"主力A", "3", "12.34", "2.5",
                          u8"3457万", "0.35", u8"2469万", u8"1.23亿", u8"9877万", u8"5.23亿", "15.678", u8"-450.0万",
                          u8"45.68亿", "3.21", "-2.5", "1.23", "0", u8"1.56亿", u8"机器人", "123456", "-12"}));
    // Not an array: empty texts and zeros, which no code filter drops.
    const QStringList empty = vrnapi::plateStockRow(QJsonArray());
    QCOMPARE(empty.size(), 27);
    QCOMPARE(empty.mid(0, 5), (QStringList{"", "", "0", "", "0.00"}));
    QVERIFY(!vrnapi::dropsPlateStock(BoardFlags{true, true, true, true, true}, empty.at(0), empty.at(1)));
    // A fraction is no count of leading days.
    QJsonArray fraction = element;
    // Element 40 of the reply feeds column 7: the fixture gives "3" there, and 2.5 must become "0"
    // rather than be rounded or cut to 2.
    fraction[40] = 2.5;
    QCOMPARE(vrnapi::plateStockRow(fraction).at(7), QStringLiteral("0"));
}

// A set flag drops its group, so each row lists the codes that remain. The flags stand in the
// order ST, STAR, ChiNext, main board, Beijing.
void TestGg::boardFilters_data()
{
    QTest::addColumn<BoardFlags>("flags");
    QTest::addColumn<QStringList>("codes");
    const QStringList all{"300750", "688001", "600519", "000001", "830799", "920002", "900901", "002001", "601001"};
    QTest::newRow("none") << BoardFlags() << all;
    // Drops 002001 and 601001. The filter goes by the stock's name here, as the codes alone mark
    // them as ordinary main board stocks.
    QTest::newRow("ST, any case") << BoardFlags{true, false, false, false, false}
                                  << QStringList{"300750", "688001", "600519", "000001", "830799", "920002", "900901"};
    QTest::newRow("STAR") << BoardFlags{false, true, false, false, false}
                          << QStringList{"300750", "600519", "000001", "830799", "920002", "900901", "002001", "601001"};
    QTest::newRow("ChiNext") << BoardFlags{false, false, true, false, false}
                             << QStringList{"688001", "600519", "000001", "830799", "920002", "900901", "002001", "601001"};
    // Setting this flag removes the main board: 600519, 000001, 002001 and 601001 go, while 900901
    // stays although it is no STAR, ChiNext or Beijing code.
    QTest::newRow("main board only") << BoardFlags{false, false, false, true, false}
                                     << QStringList{"300750", "688001", "830799", "920002", "900901"};
    // 830799 and 920002 go. 900901 shows that a leading 9 is not enough; the second digit counts
    // too.
    QTest::newRow("Beijing: 8 and 92, not 90") << BoardFlags{false, false, false, false, true}
                                               << QStringList{"300750", "688001", "600519", "000001", "900901",
                                                              "002001", "601001"};
}

void TestGg::boardFilters()
{
    QFETCH(BoardFlags, flags);
    QFETCH(QStringList, codes);
    const QJsonArray list =
        QJsonDocument::fromJson(FakeService::fixture("sectors/gg_filters.json")).object().value("list").toArray();
    QCOMPARE(testsupport::codesOf(gg::parsePage(list, flags)), codes);
}

// One row for each pairing of host and window. The queries are compared as exact text, so the
// order of the fields, the doubled "&&" and the trailing "&" of the history day all matter. Live
// pages ask for st=60, history pages for st=45.
void TestGg::eachModeSendsItsQuery_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<bool>("begin");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("query");
    const QByteArray account = "UserID=1000001&Token=" + testsupport::testToken(1).toUtf8();
    QTest::newRow("live day")
        << true << false << sectorhosts::WINDOW
        << "Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&Token=0&Index=0"
           "&REnd=1030&Type=6&IsKZZType=0&PlateID=801001&Isst=1&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0"
           "&FilterGem=0&" + account;
    QTest::newRow("live window")
        << true << true << sectorhosts::WINDOW
        << "Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&" + account
               + "&Index=0&REnd=1030&Type=6&IsKZZType=0&PlateID=801001";
    QTest::newRow("history day")
        << false << false << sectorhosts::HISTORY
        << "Order=1&TSZB=0&a=ZhiShuStockList_W8&st=45&c=ZhiShuRanking&PhoneOSNew=1&old=1&&IsZZ=0&" + account
               + "&Index=0&Date=2024-05-17&Type=6&IsKZZType=0&PlateID=801001&TSZB_Type=0&filterType=0&";
    QTest::newRow("history window")
        << false << true << sectorhosts::HISTORY
        << "Order=1&TSZB=0&a=ZhiShuStockList_W8&st=45&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&" + account
               + "&Index=0&Date=2024-05-17&REnd=1030&Type=6&IsKZZType=0&PlateID=801001&TSZB_Type=0&filterType=0";
}

void TestGg::eachModeSendsItsQuery()
{
    QFETCH(bool, jxNew);
    QFETCH(bool, begin);
    QFETCH(QString, path);
    QFETCH(QByteArray, query);
    service.routeFile(path, {{"a", "ZhiShuStockList_W8"}}, "sectors/gg_filters.json");
    Args a;
    a.jxNew = jxNew;
    a.begin = begin;
    // Both spellings must end up as RStart=0925: a full-width colon in the live rows, a hyphen in
    // the history rows. The end time, with a plain colon, becomes REnd=1030.
    a.start = jxNew ? u8"09：25" : "09-25";
    a.end = "10:30";
    const Rows rows = runGg(a);
    const QList<RecordedRequest> sent = service.requests();
    // Nine stocks are few enough to end the list on either host, so no second page may be asked
    // for.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).target, path.toUtf8() + "?" + query);
    QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.at(0).header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(rows.size(), 9);
}

// Index is the offset of the page's first stock and moves on by the page size: 0 then 45 for
// history, 0 then 60 live. Nine stocks end the list at once, whereas a full 45, and also 59 live
// stocks, are followed by one more request.
void TestGg::shortPageIsTheLast_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("firstPage");
    QTest::addColumn<QByteArrayList>("indexes");
    QTest::addColumn<int>("rows");
    QTest::newRow("history, 9 stocks") << false << "sectors/gg_filters.json" << QByteArrayList{"0"} << 9;
    QTest::newRow("history, a full 45") << false << "sectors/gg_full45.json" << QByteArrayList{"0", "45"} << 45;
    QTest::newRow("live, 59 of 60") << true << "sectors/gg_page59.json" << QByteArrayList{"0", "60"} << 59;
}

void TestGg::shortPageIsTheLast()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, firstPage);
    QFETCH(QByteArrayList, indexes);
    QFETCH(int, rows);
    const QString path = jxNew ? sectorhosts::WINDOW : sectorhosts::HISTORY;
    // Answers every page after the first with an empty list; the next route covers Index=0 alone.
    // An empty page is a normal end, hence no notice is expected.
    service.routeFile(path, {{"a", "ZhiShuStockList_W8"}}, "sectors/gg_empty.json");
    service.routeFile(path, {{"a", "ZhiShuStockList_W8"}, {"Index", "0"}}, firstPage);
    Args a;
    a.jxNew = jxNew;
    QCOMPARE(runGg(a).size(), rows);
    QByteArrayList sent;
    for (const RecordedRequest &r : service.requests())
        sent << r.queryValue("Index");
    QCOMPARE(sent, indexes);
    QCOMPARE(failures, 0);
}

// The first page of 45 arrives and the second, at Index=45, gets a 503. The worker must still emit
// the 45 rows it has and give one notice.
void TestGg::failedPageEmitsWhatArrived()
{
    service.route(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}}, "busy", 503);
    service.routeFile(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}, {"Index", "0"}}, "sectors/gg_full45.json");
    testsupport::LogCapture log;
    Args a;
    a.jxNew = false;
    QCOMPARE(runGg(a).size(), 45);
    // Polls while the event loop turns, because the notice may reach this thread after the rows
    // do.
    QTRY_COMPARE(failures, 1);
    // A page equal to the one before ends the list too.
    init();
    // Now every Index gets the same 45 stocks. The second request repeats the first page, so the
    // run stops after two requests, drops the repeat (45 rows, not 90) and gives one notice.
    service.routeFile(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}}, "sectors/gg_full45.json");
    QCOMPARE(runGg(a).size(), 45);
    QCOMPARE(service.requests().size(), 2);
    QTRY_COMPARE(failures, 1);
}

// Each row spoils one input and leaves the others good, so the rejection can only come from that
// one. "2024-5-17" lacks the padded month, and "10.30" uses a separator that is not accepted,
// unlike the colon and hyphen in eachModeSendsItsQuery.
void TestGg::unsafeInputsSendNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("end");
    QTest::newRow("code with a query") << "801001&Index=0" << "2024-05-17" << "10:30";
    QTest::newRow("empty code") << "" << "2024-05-17" << "10:30";
    QTest::newRow("no date") << "801001" << "2024-5-17" << "10:30";
    QTest::newRow("no window time") << "801001" << "2024-05-17" << "10.30";
}

void TestGg::unsafeInputsSendNothing()
{
    QFETCH(QString, code);
    QFETCH(QString, date);
    QFETCH(QString, end);
    Args a;
    a.code = code;
    // History with a window is the mode whose query contains the code, the date and both times, so
    // each bad value would otherwise reach the request.
    a.jxNew = false;
    a.date = date;
    a.begin = true;
    a.start = "09:25";
    a.end = end;
    // A result is still emitted, only without rows; runGg would return a marker row if none came.
    QVERIFY(runGg(a).isEmpty());
    QVERIFY(service.requests().isEmpty());
}

// Two starts are queued back to back on one worker. The first is answered and the second is
// dropped: one emission, one request, and the nine rows of 801001.
void TestGg::answersOnlyItsOwnRequest()
{
    // Only 801001 has a route, so rows cannot have come from a request for 801002.
    service.routeFile(sectorhosts::WINDOW, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801001"}},
                      "sectors/gg_filters.json");
    testsupport::OnThread<GG> worker;
    QSignalSpy spy(worker.get(), &GG::GGFinished);
    GG *gg = worker.get();
    for (const QString code : {"801001", "801002"})
        QMetaObject::invokeMethod(gg, [=] {
            gg->run(code, false, false, false, false, false, true, "2024-05-17", false, QString(), QString());
        }, Qt::QueuedConnection);
    QVERIFY(testsupport::received(spy, 20000));
    // The second start came while the first run was under way; that run has ended.
    QVERIFY(workerwaits::runsEnded(gg));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<Rows>().size(), 9);
    QCOMPARE(service.requests().size(), 1);
}

// With no token stored for the account, the run sends nothing, emits an empty result and gives one
// notice.
void TestGg::anUnsetAccountTellsTheUser()
{
    const QString token = Services::value(Keys::accountTokenKey(vrnapi::PLATE_ACCOUNT));
    Services::setValue(Keys::accountTokenKey(vrnapi::PLATE_ACCOUNT), QString());
    const Rows rows = runGg(Args());
    // Restored before the checks, because a failing QVERIFY returns at once and would leave the
    // later tests without a token.
    Services::setValue(Keys::accountTokenKey(vrnapi::PLATE_ACCOUNT), token);
    QVERIFY(rows.isEmpty());
    QVERIFY(service.requests().isEmpty());
    QCOMPARE(failures, 1);
}

// The Q_OBJECT class is declared in this source file, so its moc output has to be included after
// it, or the build fails to link.
QTEST_MAIN(TestGg)
#include "tst_gg.moc"
