/*
 * Runs the worker on a thread of its own against a local fake service and checks the requests it
 * sends, the rows it delivers and the failure notices it causes. A live run reads pool pages,
 * looks up each stock's plates and then asks for each plate's list; a history run finds code and
 * plate id in one page and goes straight to the lists. init() restores empty default replies and a
 * zero notice count before every test, and a test then adds narrower routes. The builders at the
 * top produce reply bodies and the exact targets the worker must ask for.
 */
#include <algorithm>

#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/auction/ztgjj.h"

using Rows = QList<QStringList>;

namespace {
// Counts presented notices. It sits at namespace level because the presenter lambda captures
// nothing, and init() zeroes it so that counts do not carry over between tests.
int notified = 0;
const QString POOL = QStringLiteral("/dataapi/limit_up/limit_up_pool");
const QString TODAY = QStringLiteral("2024-02-07");
const QString PAST = QStringLiteral("2024-02-06");

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QString code(int n)
{
    // Pads to six digits, the form a stock code needs to be put in a query: 7 becomes "000007" and
    // 129 becomes "000129".
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// A stock line of a plate list: `size` elements, the code first, the main-force net at 13.
QJsonArray line(const QString &stockCode, int size = 51, double mainNet = 1000000)
{
    QJsonArray l;
    // Filling with zeros first makes every index exist, since assigning through operator[] needs a
    // valid position. The three assignments below are not guarded, so size must be at least 5.
    for (int i = 0; i < size; ++i)
        l.append(0);
    l[0] = stockCode;
    l[1] = QStringLiteral("名") + stockCode;
    l[4] = QStringLiteral("机器人");
    if (size > 13)
        l[13] = mainNet;
    return l;
}

// Lines in a list of their own: a braced single array argument would be taken as the list itself.
QByteArray plateList(std::initializer_list<QJsonArray> lines)
{
    QJsonArray list;
    for (const QJsonArray &l : lines)
        list.append(l);
    return json({{"list", list}});
}

// The codes sit under data.info. An empty list gives a well-formed page without stocks, which is
// how the live run learns that the paging is over.
QByteArray poolPage(const QStringList &codes)
{
    QJsonArray info;
    for (const QString &c : codes)
        info.append(QJsonObject{{"code", c}});
    return json({{"data", QJsonObject{{"info", info}}}});
}

// With no plates the reply still has one List entry with an empty ZSCode array. That shape means a
// stock in no plate and counts as a success, unlike a reply that lacks ZSCode.
QByteArray lookup(const QStringList &plates)
{
    return json({{"List", QJsonArray{QJsonObject{{"ZSCode", QJsonArray::fromStringList(plates)}}}}});
}

// A history item carries the code at 0 and its plate id at 26, so no lookup is needed. Item 7
// gives "000007" and "800007"; the tests route the plate lists by that same 800000 + i rule.
QByteArray historyPage(int first, int count)
{
    QJsonArray list;
    for (int i = first; i < first + count; ++i) {
        QJsonArray item;
        for (int k = 0; k < 27; ++k)
            item.append(QString());
        item[0] = code(i);
        item[26] = QString::number(800000 + i);
        list.append(item);
    }
    return json({{"list", list}});
}

QString account()
{
    return QStringLiteral("UserID=1000001&Token=") + testsupport::testToken(1);
}

// Targets are compared as whole strings, so the order of the query parameters is part of what is
// checked here and in the target builders below.
QString lookupTarget(const QString &stock)
{
    return sectorhosts::QUOTE + "?a=GetKLineZhangTing&apiv=w35&c=StockLineData&StockID=" + stock
           + "&PhoneOSNew=1&DeviceID=dev1-0000-0000-0000-000000000000&VerSion=5.13.0.2&" + account();
}

// The end is passed in because it depends on the clock: with the time fixed at 10:32:40 the worker
// has to send 1030.
QString liveListTarget(const QString &plate, const QString &end)
{
    return sectorhosts::WINDOW
           + "?Order=1&a=ZhiShuStockList_W8&st=30&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1"
             "&DeviceID=dev1-0000-0000-0000-000000000000&VerSion=5.13.0.2&IsZZ=0&Index=0&REnd="
           + end + "&apiv=w35&Type=6&IsKZZType=0&" + account() + "&PlateID=" + plate;
}

QString historyListTarget(const QString &plate)
{
    return sectorhosts::HISTORY
           + "?Order=1&a=ZhiShuStockList_W8&st=45&c=ZhiShuRanking&PhoneOSNew=1&old=1&IsZZ=0&Index=0&Type=6"
             "&IsKZZType=0&"
           + account() + "&PlateID=" + plate + "&Date=" + PAST;
}

// The index is the offset of the first item, not a page number: 0, 60, 120 and so on. The first
// arg() fills %1 and the second fills %2 with the dashed day.
QString historyPageTarget(int index)
{
    return sectorhosts::HISTORY
           + QStringLiteral("?Order=1&a=HisDaBanList&st=60&c=HisHomeDingPan&PhoneOSNew=1&Index=%1&Is_st=1&PidType=1"
                            "&Type=9&FilterMotherboard=0&Filter=0&FilterTIB=0&Day=%2&FilterGem=0&")
                 .arg(index)
                 .arg(PAST);
}

QString poolTarget(int page)
{
    return POOL
           + QStringLiteral("?page=%1&limit=200&field=199112,10,9001,330323,330324,330325,9002,330329,133971,"
                            "133970,1968584,3475914,9003,9004&filter=HS,GEM2STAR&order_field=133970&order_type=0"
                            "&date=20240207&_=1707267293877")
                 .arg(page);
}

// Takes its list by value, so the caller's list keeps its order. It is used where replies to
// parallel requests may change the order of requests or rows.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}
}

// Qt Test calls initTestCase() once, then init() and cleanup() around each test, and around each
// data row where a _data slot supplies rows. The one service is shared by all of them, so routes
// and recorded requests have to be cleared in between.
class TestZtgjj : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void liveChainAsksPoolPlatesAndLists();
    void historyDayOf130StocksAsksEveryPage();
    void onlyLongLinesOfTheStockMatch();
    void stockInThreePlatesGivesOneRow();
    void emptyFirstPageGivesAnEmptyResult_data();
    void emptyFirstPageGivesAnEmptyResult();
    void lookupsStillOutDeliverOnceWithTheRows_data();
    void lookupsStillOutDeliverOnceWithTheRows();
    void rowCells();
    void aStartDuringARunWaitsAndKeepsItsOwnRows();
    void poolIgnoringThePageStopsAtTheRepeat();
    void failedListStillCountsAndSaysSo();
    void valuesOutOfFormAreNotSent();
    void aLookupOfAnotherShapeIsAFailedLookup_data();
    void aLookupOfAnotherShapeIsAFailedLookup();

private:
    QList<Rows> runWorker(const QString &date, bool jxNew);
    FakeService service;
};

void TestZtgjj::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none of them runs without a
    // listening service.
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([](const QString &, int) { ++notified; });
    // Fixes the day to the one in TODAY and the time to 10:32:40, from which the expected list
    // window end of 1030 follows.
    Clock::setNow(QDateTime(QDate(2024, 2, 7), QTime(10, 32, 40)));
}

void TestZtgjj::cleanupTestCase()
{
    Clock::reset();
}

void TestZtgjj::init()
{
    // The broad routes below answer whatever a test leaves unrouted with an empty but well-formed
    // reply. The tests count on a route with more query conditions winning over one with fewer,
    // whichever was added first.
    service.clearRoutes();
    service.clearRequests();
    service.route(POOL, {}, poolPage({}));
    service.route(sectorhosts::HISTORY, {}, "{\"list\":[]}");
    service.route(sectorhosts::WINDOW, {}, "{\"list\":[]}");
    service.route(sectorhosts::QUOTE, {}, lookup({}));
    // Notices are throttled across the process, so without this one shown in an earlier test could
    // hold back one that the next test counts.
    FailureNotifier::resetThrottle();
    notified = 0;
}

// Runs even when a test stops at a failed check, so a shortened worker deadline does not leak into
// the next test.
void TestZtgjj::cleanup()
{
    requestlimits::reset();
}

// Every delivery of one run.
QList<Rows> TestZtgjj::runWorker(const QString &date, bool jxNew)
{
    testsupport::OnThread<ZTGJJ> worker;
    // The spy is attached before run is queued; otherwise an early delivery could be missed.
    QSignalSpy spy(worker.get(), &ZTGJJ::ztgjjFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew));
    // The run is over when its last reply is handled.
    ZTGJJ *w = worker.get();
    // Reads the state on the worker's own thread, where it changes, rather than across threads.
    // The blocking call returns after the lambda has run, so the reference to the local busy stays
    // valid; it would deadlock if the worker lived on the calling thread.
    const auto running = [w] {
        bool busy = true;
        QMetaObject::invokeMethod(w, [w, &busy] { busy = w->running(); }, Qt::BlockingQueuedConnection);
        return busy;
    };
    // A first delivery does not prove the end of the run, as more replies may be out, so both
    // conditions are awaited, for up to 30 seconds apiece. A timeout gives an empty list, which
    // differs from one delivery without rows.
    if (!testsupport::received(spy, 30000) || !testsupport::waitUntil([&running] { return !running(); }, 30000))
        return {};
    worker.join();
    QList<Rows> out;
    for (const QList<QVariant> &args : spy)
        out.append(args.at(0).value<Rows>());
    return out;
}

void TestZtgjj::liveChainAsksPoolPlatesAndLists()
{
    service.route(POOL, {{"page", "1"}}, poolPage({"600001", "300002"}));
    // This stock is in two plates, but 801001 keeps the default empty list, so its row has to come
    // from 801002.
    service.route(sectorhosts::QUOTE, {{"StockID", "600001"}}, lookup({"801001", "801002"}));
    service.route(sectorhosts::QUOTE, {{"StockID", "300002"}}, lookup({"801003"}));
    service.route(sectorhosts::WINDOW, {{"PlateID", "801002"}}, plateList({line("600001")}));
    // The foreign stock 000009 comes first in this list and must be passed over to reach 300002.
    service.route(sectorhosts::WINDOW, {{"PlateID", "801003"}}, plateList({line("000009"), line("300002")}));
    const QList<Rows> deliveries = runWorker(TODAY, true);
    QVERIFY(!deliveries.isEmpty());
    // The last delivery is the one to check, because it holds the rows gathered over the whole
    // run.
    QCOMPARE(sorted(testsupport::codesOf(deliveries.last())), (QStringList{"300002", "600001"}));
    // The pool takes the day without dashes; the window end of the lists comes from the day with them.
    QCOMPARE(service.targetsTo(POOL), (QStringList{poolTarget(1), poolTarget(2)}));
    QCOMPARE(sorted(service.targetsTo(sectorhosts::QUOTE)), sorted({lookupTarget("600001"), lookupTarget("300002")}));
    QCOMPARE(sorted(service.targetsTo(sectorhosts::WINDOW)),
             sorted({liveListTarget("801001", "1030"), liveListTarget("801002", "1030"),
                     liveListTarget("801003", "1030")}));
    const RecordedRequest pool = service.requestsTo(POOL).at(0);
    QCOMPARE(pool.header("content-type"), QByteArray("application/json"));
    QCOMPARE(pool.header("user-agent"), MOBILE_USER_AGENT);
    // Unlike the pool request, these two must go out without a content type, while the user agent
    // is the same.
    for (const QString &path : {sectorhosts::QUOTE, sectorhosts::WINDOW}) {
        const RecordedRequest r = service.requestsTo(path).at(0);
        QCOMPARE(r.header("content-type"), QByteArray());
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    // The empty list of 801001 is a valid answer, so it must not cause a notice.
    QCOMPARE(notified, 0);
}

void TestZtgjj::historyDayOf130StocksAsksEveryPage()
{
    service.route(sectorhosts::HISTORY, {{"a", "HisDaBanList"}, {"Index", "0"}}, historyPage(0, 60));
    service.route(sectorhosts::HISTORY, {{"a", "HisDaBanList"}, {"Index", "60"}}, historyPage(60, 60));
    // A short page does not end the paging. After these 10 items the worker still asks at index
    // 180, and the empty list there stops it.
    service.route(sectorhosts::HISTORY, {{"a", "HisDaBanList"}, {"Index", "120"}}, historyPage(120, 10));
    service.route(sectorhosts::HISTORY, {{"a", "HisDaBanList"}}, "{\"list\":[]}");
    // Every plate list holds its own stock.
    for (int i = 0; i < 130; ++i)
        service.route(sectorhosts::HISTORY, {{"PlateID", QString::number(800000 + i)}}, plateList({line(code(i))}));
    const QList<Rows> deliveries = runWorker(PAST, false);
    QVERIFY(!deliveries.isEmpty());
    QCOMPARE(deliveries.last().size(), 130);
    QStringList pagesAsked, lists;
    // The conditional picks one of the two lists by reference, and the target is appended to it.
    // Page requests keep their order for the exact comparison below.
    for (const QString &t : service.targetsTo(sectorhosts::HISTORY))
        (t.contains("HisDaBanList") ? pagesAsked : lists) << t;
    QCOMPARE(pagesAsked, (QStringList{historyPageTarget(0), historyPageTarget(60), historyPageTarget(120),
                                     historyPageTarget(180)}));
    QCOMPARE(lists.size(), 130);
    // Plate 800129 belongs to the last item of the third page, so finding it shows that the final
    // stock was followed too.
    QVERIFY(lists.contains(historyListTarget("800129")));
    QCOMPARE(service.requestsTo(sectorhosts::HISTORY).at(0).header("content-type"), QByteArray("application/json"));
    QVERIFY(service.requestsTo(POOL).isEmpty());
    QVERIFY(service.requestsTo(sectorhosts::QUOTE).isEmpty());
}

void TestZtgjj::onlyLongLinesOfTheStockMatch()
{
    // The first line has the right code but 50 elements, and the second has another code, so the
    // third must win. Its net of -123456789 divided by 100000000 and cut to two decimals gives
    // -1.23亿 in cell 7.
    QJsonArray lines{line("600001", 50, 1), line("600002"), line("600001", 51, -123456789)};
    QCOMPARE(ztgjj::rowFor(lines, "600001").at(7), QStringLiteral("-1.23亿"));
    QVERIFY(ztgjj::rowFor(QJsonArray{line("600001", 50)}, "600001").isEmpty());
    QVERIFY(ztgjj::rowFor(QJsonArray{line("600003")}, "600001").isEmpty());
    // Through the worker: the 50-element line of the stock is passed over.
    service.route(sectorhosts::HISTORY, {{"a", "HisDaBanList"}, {"Index", "0"}}, historyPage(1, 2));
    service.route(sectorhosts::HISTORY, {{"PlateID", "800001"}}, plateList({line(code(1), 50)}));
    // The 52-element line matches as well, so 51 is a minimum length and not an exact one.
    service.route(sectorhosts::HISTORY, {{"PlateID", "800002"}}, plateList({line(code(2), 50), line(code(2), 52)}));
    const QList<Rows> deliveries = runWorker(PAST, false);
    QCOMPARE(testsupport::codesOf(deliveries.last()), QStringList{code(2)});
}

void TestZtgjj::stockInThreePlatesGivesOneRow()
{
    service.route(POOL, {{"page", "1"}}, poolPage({"600001"}));
    service.route(sectorhosts::QUOTE, {{"StockID", "600001"}}, lookup({"801001", "801002", "801003"}));
    // This route names no plate, so all three plates answer with the same stock.
    service.route(sectorhosts::WINDOW, {{"a", "ZhiShuStockList_W8"}}, plateList({line("600001")}));
    const QList<Rows> deliveries = runWorker(TODAY, true);
    // A match in one plate does not save the requests for the others; the duplicates are dropped
    // when rows are gathered.
    QCOMPARE(service.requestsTo(sectorhosts::WINDOW).size(), 3);
    QCOMPARE(testsupport::codesOf(deliveries.last()), QStringList{"600001"});
    // Intermediate deliveries are checked too, so a duplicate that is removed later would still
    // fail.
    for (const Rows &rows : deliveries)
        QVERIFY(rows.size() <= 1);
}

void TestZtgjj::emptyFirstPageGivesAnEmptyResult_data()
{
    QTest::addColumn<bool>("live");
    QTest::newRow("live") << true;
    QTest::newRow("history") << false;
}

void TestZtgjj::emptyFirstPageGivesAnEmptyResult()
{
    QFETCH(bool, live);
    testsupport::LogCapture log;
    const QList<Rows> deliveries = runWorker(live ? TODAY : PAST, live);
    // A run without stocks must still deliver once, so that a receiver waiting for the signal
    // learns it has ended. The single request shows that neither a second page nor a list was
    // asked for.
    QCOMPARE(deliveries.size(), 1);
    QVERIFY(deliveries.at(0).isEmpty());
    QCOMPARE(service.requests().size(), 1);
    QVERIFY(log.contains(QStringLiteral("第一页返回空，任务完成。")));
}

void TestZtgjj::lookupsStillOutDeliverOnceWithTheRows_data()
{
    // How late each stock's plate lookup answers; page 2 answers empty at once.
    QTest::addColumn<int>("firstLate");
    QTest::addColumn<int>("secondLate");
    // Here the paging is over while no list request exists yet. A worker that counted only open
    // lists would take the run as finished and deliver nothing.
    QTest::newRow("page 2 empty before any lookup") << 600 << 600;
    // Here the first list is complete while the second lookup is still out. Ending at that moment
    // would deliver one row and then need a second delivery.
    QTest::newRow("one list in before the other lookup") << 0 << 800;
}

void TestZtgjj::lookupsStillOutDeliverOnceWithTheRows()
{
    QFETCH(int, firstLate);
    QFETCH(int, secondLate);
    service.route(POOL, {{"page", "1"}}, poolPage({"600001", "300002"}));
    service.routeLate(sectorhosts::QUOTE, {{"StockID", "600001"}}, lookup({"801001"}), firstLate);
    service.routeLate(sectorhosts::QUOTE, {{"StockID", "300002"}}, lookup({"801002"}), secondLate);
    service.route(sectorhosts::WINDOW, {{"PlateID", "801001"}}, plateList({line("600001")}));
    service.route(sectorhosts::WINDOW, {{"PlateID", "801002"}}, plateList({line("300002")}));
    const QList<Rows> deliveries = runWorker(TODAY, true);
    QCOMPARE(service.targetsTo(POOL), (QStringList{poolTarget(1), poolTarget(2)}));
    QCOMPARE(deliveries.size(), 1);
    QCOMPARE(sorted(testsupport::codesOf(deliveries.at(0))), (QStringList{"300002", "600001"}));
    QCOMPARE(notified, 0);
}

void TestZtgjj::rowCells()
{
    QJsonArray l = line("300001", 51);
    // The pairs are element index and value, in the order of the output cells after the code. The
    // odd ones cover text in place of numbers, negative amounts and an amount just under 10000.
    const QList<QPair<int, QJsonValue>> values{
        {1, "甲科技"}, {34, 0.35}, {35, 123456789.4}, {36, -0.5}, {29, 9999}, {28, "250000000"}, {13, -123456789},
        {50, 12345.0}, {7, 2500000000.0}, {8, 12.3456789}, {11, 3000000}, {12, "x"}, {15, "1.5"}, {16, 2.0},
        {14, 1234567.0}, {4, "机器人、芯片"}};
    for (const auto &v : values)
        l[v.first] = v.second;
    // 12345 becomes 1.23万 and 3000000 becomes 300.0万, while 9999, "x" and "1.5" each give 0. The
    // text "250000000" is read as a number and gives 2.50亿. Plain figures keep six significant
    // digits, so 1234567 shows as 1.23457e+06.
    QCOMPARE(ztgjj::row(l), (QStringList{"300001", "甲科技", "0.35", "1.23亿", "-0.5", "0", "2.50亿", "-1.23亿",
                                         "1.23万", "25.00亿", "12.3457", "300.0万", "0", "0", "2", "1.23457e+06",
                                         "机器人、芯片"}));
}

void TestZtgjj::aStartDuringARunWaitsAndKeepsItsOwnRows()
{
    // The first day's list is slow; the second start comes while it is out.
    requestlimits::setWorkerDeadlineMs(1500);
    service.route(sectorhosts::HISTORY, {{"a", "HisDaBanList"}, {"Index", "0"}, {"Day", PAST}}, historyPage(1, 2));
    service.route(sectorhosts::HISTORY, {{"PlateID", "800001"}}, plateList({line(code(1))}));
    // This list never answers, so the first run can end only through the shortened worker deadline
    // set above.
    service.hang(sectorhosts::HISTORY, {{"PlateID", "800002"}});
    const QString earlier = QStringLiteral("2024-02-05");
    service.route(sectorhosts::HISTORY, {{"a", "HisDaBanList"}, {"Index", "0"}, {"Day", earlier}},
                  historyPage(7, 1));
    service.route(sectorhosts::HISTORY, {{"PlateID", "800007"}}, plateList({line(code(7))}));
    testsupport::OnThread<ZTGJJ> worker;
    QSignalSpy spy(worker.get(), &ZTGJJ::ztgjjFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, PAST), Q_ARG(bool, false));
    // Four requests are the pages at index 0 and 60 and the lists of 800001 and 800002. Waiting
    // for them makes sure the first run is stuck on the hanging list when the second start is
    // queued.
    QVERIFY(service.waitForRequests(4));
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, earlier),
                              Q_ARG(bool, false));
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && testsupport::codesOf(spy.last().at(0).value<Rows>())
                                                   == QStringList{code(7)}, 20000);
    // The first run's rows all came before the second run's, which holds none of them.
    QCOMPARE(testsupport::codesOf(spy.at(0).at(0).value<Rows>()), QStringList{code(1)});
    worker.join();
    // The list that ran into the deadline gives the one notice; the second run adds none.
    QTRY_COMPARE(notified, 1);
}

void TestZtgjj::poolIgnoringThePageStopsAtTheRepeat()
{
    // Drops the default routes so that the pool answers every page number with the same stock and
    // never with an empty page.
    service.clearRoutes();
    service.route(POOL, {}, poolPage({"600001"}));
    service.route(sectorhosts::QUOTE, {{"StockID", "600001"}}, lookup({"801001"}));
    service.route(sectorhosts::WINDOW, {{"PlateID", "801001"}}, plateList({line("600001")}));
    const QList<Rows> deliveries = runWorker(TODAY, true);
    // Page 2 brings nothing new, so page 3 is not asked; without that stop the paging would have
    // no end. The row is still delivered, and the repeat is told as one notice.
    QCOMPARE(service.targetsTo(POOL), (QStringList{poolTarget(1), poolTarget(2)}));
    QCOMPARE(testsupport::codesOf(deliveries.last()), QStringList{"600001"});
    QTRY_COMPARE(notified, 1);
}

void TestZtgjj::failedListStillCountsAndSaysSo()
{
    service.route(POOL, {{"page", "1"}}, poolPage({"600001", "600002"}));
    service.route(sectorhosts::QUOTE, {{"StockID", "600001"}}, lookup({"801001"}));
    service.route(sectorhosts::QUOTE, {{"StockID", "600002"}}, lookup({"801002"}));
    // A failed list must still be counted as answered, or the run would wait for it forever. Its
    // stock goes without a row, and the other stock keeps its own.
    service.route(sectorhosts::WINDOW, {{"PlateID", "801001"}}, "<html>busy</html>", 502, "text/html");
    service.route(sectorhosts::WINDOW, {{"PlateID", "801002"}}, plateList({line("600002")}));
    const QList<Rows> deliveries = runWorker(TODAY, true);
    QCOMPARE(testsupport::codesOf(deliveries.last()), QStringList{"600002"});
    QTRY_COMPARE(notified, 1);
}

void TestZtgjj::valuesOutOfFormAreNotSent()
{
    // Codes and plate ids from replies go into queries only in their forms.
    service.route(POOL, {{"page", "1"}}, poolPage({"600001&x=1", "60000", "600003"}));
    // Of the four ids just 801001 is six digits. The others hold a space, an extra parameter or
    // nothing, and must be dropped without stopping the good one.
    service.route(sectorhosts::QUOTE, {{"StockID", "600003"}}, lookup({"801001", "80 1", "801002&Token=0", ""}));
    runWorker(TODAY, true);
    QCOMPARE(service.targetsTo(sectorhosts::QUOTE), QStringList{lookupTarget("600003")});
    QCOMPARE(service.targetsTo(sectorhosts::WINDOW), QStringList{liveListTarget("801001", "1030")});
    // A day out of form asks nothing and still delivers.
    service.clearRequests();
    // The appended &page=9 would change the query if the day were sent as it is.
    const QList<Rows> deliveries = runWorker(QStringLiteral("2024-02-07&page=9"), true);
    QCOMPARE(deliveries.size(), 1);
    QVERIFY(service.requests().isEmpty());
}

void TestZtgjj::aLookupOfAnotherShapeIsAFailedLookup_data()
{
    // The lookup of the second stock; the first one's lists its plate.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("notices");
    QTest::newRow("data null") << QByteArray(R"({"data":null})") << 1;
    QTest::newRow("an empty object") << QByteArray("{}") << 1;
    QTest::newRow("the list an object") << QByteArray(R"({"List":{"ZSCode":["801002"]}})") << 1;
    QTest::newRow("the list of lists") << QByteArray(R"({"List":[["801002"]]})") << 1;
    QTest::newRow("ids of letters") << QByteArray(R"({"List":[{"ZSCode":["abc"]}]})") << 1;
    QTest::newRow("the ids a text") << QByteArray(R"({"List":[{"ZSCode":"801002"}]})") << 1;
    QTest::newRow("no ids") << QByteArray(R"({"List":[{"Name":"x"}]})") << 1;
    QTest::newRow("a list of nothing") << QByteArray("[]") << 1;
    QTest::newRow("an HTML page") << QByteArray("<html>busy</html>") << 1;
    // A stock in no plate is no failure.
    QTest::newRow("in no plate") << QByteArray(R"({"List":[]})") << 0;
    // Differs from the "no ids" row: there ZSCode is absent, here it is present and empty, which
    // is a valid answer.
    QTest::newRow("no plate ids") << lookup({}) << 0;
}

void TestZtgjj::aLookupOfAnotherShapeIsAFailedLookup()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, notices);
    service.route(POOL, {{"page", "1"}}, poolPage({"600001", "300002"}));
    service.route(sectorhosts::QUOTE, {{"StockID", "600001"}}, lookup({"801001"}));
    service.route(sectorhosts::QUOTE, {{"StockID", "300002"}}, reply);
    service.route(sectorhosts::WINDOW, {{"PlateID", "801001"}}, plateList({line("600001")}));
    // Plate 801002 is routed although it must not be asked. If the worker accepted a misshapen
    // reply that names it, 300002 would appear in the rows and the comparison below would fail.
    service.route(sectorhosts::WINDOW, {{"PlateID", "801002"}}, plateList({line("300002")}));
    const QList<Rows> deliveries = runWorker(TODAY, true);
    QCOMPARE(deliveries.size(), 1);
    QCOMPARE(testsupport::codesOf(deliveries.at(0)), QStringList{"600001"});
    // Told once, when the run is over: its notice was posted before the run ended.
    QCoreApplication::processEvents();
    // With 0 expected this passes at once, so the pending events have to be handled first or a
    // surplus notice would go unseen.
    QTRY_COMPARE(notified, notices);
}

QTEST_MAIN(TestZtgjj)
#include "tst_ztgjj.moc"
