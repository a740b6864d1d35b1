/*
 * Runs a JJQC worker in its own thread against a fake HTTP service, then compares the requests it
 * sent and the three row lists its finished signal carries. The service, its routes and the notice
 * counter are shared by the test functions, so init() puts them back before each one. Most tests
 * add routes for the replies they care about, call runWorker() and read the returned lists; the
 * reading of single values is checked by calling the row builders directly, without a thread. The
 * last test starts two runs on one worker to see that they do not mix.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/auction/jjqc.h"

using Rows = QList<QStringList>;

namespace {
// Raised by the presenter that initTestCase() installs, and zeroed in init(), so a test can tell
// how many failure notices its own runs raised.
int notified = 0;

// Reads one JSON value of any kind. Not every Qt version takes a bare number or string as a
// document, so the text is wrapped first: 12.5 becomes [12.5] and element 0 is returned.
QJsonValue json(const QString &text)
{
    return QJsonDocument::fromJson(("[" + text + "]").toUtf8()).array().at(0);
}

QByteArray body(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A plate element: code, name and the value at `at`.
QJsonArray plate(const QString &code, const QString &name, int at = -1, const QJsonValue &value = QJsonValue())
{
    QJsonArray e{code, name, 1.5, 2000000, 0, 3000000};
    // The default of -1 leaves the element as built. A position past the end is first padded with
    // nulls, because assigning to an array index needs the element to exist.
    if (at >= 0) {
        while (e.size() <= at)
            e.append(QJsonValue());
        e[at] = value;
    }
    return e;
}

// The account number forms the last digit of the UserID, so user(1) gives UserID=1000001 and
// user(7) gives UserID=1000007, followed by that account's test token.
QString user(int account)
{
    return QStringLiteral("UserID=100000%1&Token=%2").arg(account).arg(testsupport::testToken(account));
}

// The members stand in the order of the signal's arguments, which runWorker() relies on when it
// fills them by position.
struct Result
{
    Rows plates, stocks, grabs;
};
}

class TestJjqc : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void queriesLiveAndHistory_data();
    void queriesLiveAndHistory();
    void valueReadings_data();
    void valueReadings();
    void plateGroupsAreTitledInListOrder();
    void signalCarriesPlatesStocksGrabs();
    void failedOrWrongShapedReplyEmptiesOnlyItsList();
    void emptyRepliesGiveThreeEmptyLists();
    void historyDayThatIsNoDateIsNotSent();
    void aStartDuringARunWaitsAndKeepsItsOwnRows();

private:
    Result runWorker(const QString &date, bool jxNew);
    FakeService service;
};

void TestJjqc::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([](const QString &, int) { ++notified; });
}

void TestJjqc::init()
{
    service.clearRoutes();
    service.clearRequests();
    // One empty body serves the three requests, since it has both keys that the replies are read
    // by. A test's own route, narrowed by the query's "a" value, answers in place of this one, and
    // the requests it leaves alone still get a well-formed reply.
    for (const QString &path : {sectorhosts::QUOTE, sectorhosts::QUOTE2, sectorhosts::HISTORY})
        service.route(path, {}, "{\"List\":[],\"List1\":[]}");
    // Notices are throttled across runs. Without this a notice from one test could hold back the
    // one that the next test counts.
    FailureNotifier::resetThrottle();
    notified = 0;
}

// Performs one complete run on a fresh worker and unpacks the signal. The date is handed over even
// for a live run, where the expected queries show that it must not appear.
Result TestJjqc::runWorker(const QString &date, bool jxNew)
{
    testsupport::OnThread<JJQC> worker;
    QSignalSpy spy(worker.get(), &JJQC::jjqcFinished);
    // The call is queued so that run() executes in the worker's thread. It is looked up by name at
    // run time, so the Q_ARG types must match the slot's parameters exactly.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew));
    if (!testsupport::received(spy, 30000))
        return {};
    // The thread is finished before the spy is read, so nothing is being recorded while the
    // arguments are taken out.
    worker.join();
    return {spy.at(0).at(0).value<Rows>(), spy.at(0).at(1).value<Rows>(), spy.at(0).at(2).value<Rows>()};
}

void TestJjqc::queriesLiveAndHistory_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<QStringList>("targets");
    // Targets are listed in sending order: plates, grabs, stocks. The signal orders its lists
    // differently, as plates, stocks, grabs. The first two requests use account 1, the third
    // account 7.
    QTest::newRow("live: no day") << true << QStringList{
        sectorhosts::QUOTE + "?Order=1&st=60&a=GetBKJJ_w36&c=StockBidYiDong&PhoneOSNew=1&Index=0&Type=1&" + user(1),
        sectorhosts::QUOTE2 + "?Order=1&a=GetWPQC&st=1000&c=StockBidYiDong&PhoneOSNew=1&" + user(1)
            + "&Index=0&Type=1",
        sectorhosts::QUOTE2 + "?PhoneOSNew=2&c=StockBidYiDong&a=GetBidYiDongListW27&Type=1&" + user(7)};
    // The stock anomalies take the day without dashes, before the account.
    QTest::newRow("history: the two day forms") << false << QStringList{
        sectorhosts::HISTORY + "?Order=1&st=60&a=GetBKJJ_w36&c=StockBidYiDong&PhoneOSNew=1&Index=0&Type=1&" + user(1)
            + "&Day=2024-03-15",
        sectorhosts::HISTORY + "?Order=1&a=GetWPQC&st=1000&c=StockBidYiDong&PhoneOSNew=1&Index=0&Type=1&" + user(1)
            + "&Day=2024-03-15",
        sectorhosts::HISTORY + "?PhoneOSNew=2&c=StockBidYiDong&a=GetBidYiDongListW27&Type=1&Day=20240315&"
            + user(7)};
}

void TestJjqc::queriesLiveAndHistory()
{
    QFETCH(bool, live);
    runWorker(QStringLiteral("2024-03-15"), live);
    QStringList sent;
    for (const RecordedRequest &r : service.requests()) {
        sent << QString::fromUtf8(r.target);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    // Whole lists are compared, so a missing, extra or reordered request fails as well as a
    // changed parameter or a different parameter order.
    QTEST(sent, "targets");
    QCOMPARE(notified, 0);
}

void TestJjqc::valueReadings_data()
{
    QTest::addColumn<QString>("list");  // plate, grab or stock
    QTest::addColumn<QString>("field"); // a position or a key
    QTest::addColumn<QString>("value"); // JSON
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    // Plate: position 2 a number in six digits, 3 and 5 whole yuan; position 4 is never shown.
    QTest::newRow("plate value g6") << "plate" << "2" << "12.3456789" << 2 << "12.3457";
    // Text is read differently by position: here "3.5" gives 0, while an amount at position 3
    // accepts text made of whole digits but gives 0 for "12345.6".
    QTest::newRow("plate value as text") << "plate" << "2" << "\"3.5\"" << 2 << "0";
    QTest::newRow("plate amount rounded") << "plate" << "3" << "123456789.6" << 3 << "1.23亿";
    QTest::newRow("plate amount digits text") << "plate" << "3" << "\"250000000\"" << 3 << "2.50亿";
    QTest::newRow("plate amount decimal text") << "plate" << "3" << "\"12345.6\"" << 3 << "0";
    // The shown row leaves out position 4, so source position 5 lands in column 4: -5000000 /
    // 10000 gives -500.0万.
    QTest::newRow("plate net from position 5") << "plate" << "5" << "-5000000" << 4 << "-500.0万";
    // Column 4 keeps the 3000000 that plate() puts at position 5, hence 300.0万; the large number
    // at position 4 must leave no trace.
    QTest::newRow("plate position 4 unread") << "plate" << "4" << "999999999" << 4 << "300.0万";
    QTest::newRow("plate code number") << "plate" << "0" << "801001" << 0 << "";
    QTest::newRow("plate huge value") << "plate" << "2" << "12345678" << 2 << "1.23457e+07";
    // Grab: position 16 always two decimals, 15 in six digits.
    QTest::newRow("grab share f2") << "grab" << "16" << "12.3456" << 5 << "12.35";
    QTest::newRow("grab share zero") << "grab" << "16" << "null" << 5 << "0.00";
    QTest::newRow("grab range g6") << "grab" << "15" << "12.3456" << 4 << "12.3456";
    QTest::newRow("grab amount 11") << "grab" << "11" << "9999" << 2 << "0";
    // Amounts are scaled by 万 (10,000) or 亿 (100,000,000), and in the 万 range the decimals shrink
    // as the value grows: 56789 gives 5.68万, 1000000 gives 100.0万 and 20000000 gives 2000万. The
    // 9999 in the row for position 11 shows as 0.
    QTest::newRow("grab matched 12") << "grab" << "12" << "56789" << 3 << "5.68万";
    QTest::newRow("grab change 5") << "grab" << "5" << "-2.5" << 6 << "-2.5";
    QTest::newRow("grab plate 4") << "grab" << "4" << "\"机器人\"" << 7 << "机器人";
    QTest::newRow("grab main net 10") << "grab" << "10" << "-123456789" << 8 << "-1.23亿";
    QTest::newRow("grab buy 8") << "grab" << "8" << "1000000" << 9 << "100.0万";
    QTest::newRow("grab sell 9") << "grab" << "9" << "20000000" << 10 << "2000万";
    QTest::newRow("grab turnover 6") << "grab" << "6" << "300000000" << 11 << "3.00亿";
    QTest::newRow("grab float 7") << "grab" << "7" << "5000000000" << 12 << "50.00亿";
    // Stock: a code sent as a number is still text; a change sent as text reads only where numeric text counts.
    QTest::newRow("stock code number") << "stock" << "StockID" << "2" << 0 << "2";
    QTest::newRow("stock code text") << "stock" << "StockID" << "\"300750\"" << 0 << "300750";
    QTest::newRow("stock auction change text") << "stock" << "increase_rateJJ" << "\"3.25\"" << 3 << "3.25";
    QTest::newRow("stock change text") << "stock" << "zhangfu" << "\"3.25\"" << 5 << "0";
    QTest::newRow("stock change number") << "stock" << "zhangfu" << "-1.5" << 5 << "-1.5";
    QTest::newRow("stock grab amount") << "stock" << "QCJE" << "35000000.4" << 2 << "3500万";
    QTest::newRow("stock turnover") << "stock" << "TurJJ" << "\"1.5e8\"" << 4 << "0";
    QTest::newRow("stock plate") << "stock" << "PlateName" << "\"芯片\"" << 6 << "芯片";
    QTest::newRow("stock name not text") << "stock" << "prod_name" << "7" << 1 << "";
}

void TestJjqc::valueReadings()
{
    QFETCH(QString, list);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, column);
    // For plates and grabs the field is an array position and is turned into a number below; for
    // stocks it is an object key.
    const QJsonValue v = json(value);
    QStringList row;
    if (list == QLatin1String("plate")) {
        row = jjqc::plateRow(plate("801001", "机器人", field.toInt(), v), QStringLiteral("今日新增异动"));
    } else if (list == QLatin1String("grab")) {
        // Seventeen nulls cover positions 0 to 16, the highest one tested. With one position
        // filled, a cell other than the empty or zero default can come from that position alone.
        QJsonArray e;
        for (int i = 0; i < 17; ++i)
            e.append(QJsonValue());
        e[field.toInt()] = v;
        row = jjqc::grabRow(e);
    } else {
        row = jjqc::stockRow(QJsonObject{{field, v}});
    }
    // The width is checked first, so that the column lookup below stays within the row.
    QCOMPARE(row.size(), list == QLatin1String("plate") ? 6 : list == QLatin1String("grab") ? 13 : 7);
    QTEST(row.at(column), "cell");
}

void TestJjqc::plateGroupsAreTitledInListOrder()
{
    // Keys in the reply's own order do not matter: List1, List2, List3 always.
    service.route(sectorhosts::QUOTE, {{"a", "GetBKJJ_w36"}},
                  body({{"List3", QJsonArray{plate("801003", "丙")}},
                        {"List2", QJsonArray{plate("801001", "甲"), plate("801002", "乙")}},
                        {"List1", QJsonArray()}}));
    // The empty List1 adds no row and no title. The two plates of List2 share one title and the
    // plate of List3 gets another, so the titles follow the list and not the plate.
    const Result r = runWorker(QStringLiteral("2024-03-15"), true);
    QCOMPARE(testsupport::codesOf(r.plates), (QStringList{"801001", "801002", "801003"}));
    QStringList types;
    for (const QStringList &row : r.plates)
        types << row.at(5);
    QCOMPARE(types, (QStringList{"昨日延续异动", "昨日延续异动", "其他异动板块"}));
    // An element of the wrong type still gives a row of empty texts and zeros.
    QCOMPARE(jjqc::plateRow(QJsonArray(), QStringLiteral("其他异动板块")),
             (QStringList{"", "", "0", "0", "0", "其他异动板块"}));
}

// Each reply holds one row with a code of its own, so two lists swapped in the signal would show
// up as a wrong code.
void TestJjqc::signalCarriesPlatesStocksGrabs()
{
    service.route(sectorhosts::QUOTE, {{"a", "GetBKJJ_w36"}}, body({{"List1", QJsonArray{plate("801001", "甲")}}}));
    QJsonArray grab;
    for (int i = 0; i < 17; ++i)
        grab.append(QJsonValue());
    grab[0] = "600001";
    grab[1] = "抢筹股";
    service.route(sectorhosts::QUOTE2, {{"a", "GetWPQC"}}, body({{"List", QJsonArray{grab}}}));
    service.route(sectorhosts::QUOTE2, {{"a", "GetBidYiDongListW27"}},
                  body({{"List", QJsonArray{QJsonObject{{"StockID", "300001"}, {"prod_name", "异动股"}}}}}));
    const Result r = runWorker(QStringLiteral("2024-03-15"), true);
    QCOMPARE(testsupport::codesOf(r.plates), QStringList{"801001"});
    QCOMPARE(testsupport::codesOf(r.stocks), QStringList{"300001"});
    QCOMPARE(testsupport::codesOf(r.grabs), QStringList{"600001"});
    QCOMPARE(r.grabs.at(0).size(), 13);
    QCOMPARE(r.stocks.at(0).size(), 7);
}

void TestJjqc::failedOrWrongShapedReplyEmptiesOnlyItsList()
{
    // Two kinds of bad reply in one run: an error status with HTML, and valid JSON whose "List" is
    // an object where an array is expected. The third reply is good and its row must survive.
    service.route(sectorhosts::QUOTE, {{"a", "GetBKJJ_w36"}}, "<html>busy</html>", 502, "text/html");
    service.route(sectorhosts::QUOTE2, {{"a", "GetWPQC"}}, "{\"List\":{\"0\":1}}");
    service.route(sectorhosts::QUOTE2, {{"a", "GetBidYiDongListW27"}},
                  body({{"List", QJsonArray{QJsonObject{{"StockID", "000001"}}}}}));
    const Result r = runWorker(QStringLiteral("2024-03-15"), true);
    QCOMPARE(service.requests().size(), 3);
    QVERIFY(r.plates.isEmpty());
    QVERIFY(r.grabs.isEmpty());
    QCOMPARE(testsupport::codesOf(r.stocks), QStringList{"000001"});
    // One notice for the run.
    QTRY_COMPARE(notified, 1);
}

void TestJjqc::emptyRepliesGiveThreeEmptyLists()
{
    // Runs on the default routes from init(). A list that is present but empty counts as a good
    // answer, so no notice is raised.
    const Result r = runWorker(QStringLiteral("2024-03-15"), false);
    QCOMPARE(service.requests().size(), 3);
    QVERIFY(r.plates.isEmpty() && r.stocks.isEmpty() && r.grabs.isEmpty());
    QCOMPARE(notified, 0);
}

void TestJjqc::historyDayThatIsNoDateIsNotSent()
{
    // The cases are a real date with an extra parameter behind it, a date in another format and a
    // null string. Requests are cleared per round so that the check speaks for the current date.
    for (const QString &date : {QStringLiteral("2024-03-15&Index=5"), QStringLiteral("15.03.2024"), QString()}) {
        service.clearRequests();
        const Result r = runWorker(date, false);
        QVERIFY2(r.plates.isEmpty() && r.stocks.isEmpty() && r.grabs.isEmpty(), qPrintable(date));
        QVERIFY2(service.requests().isEmpty(), qPrintable(date));
    }
}

// A start while the live lists wait on a reply runs after them: each run's rows come whole and apart, in order.
void TestJjqc::aStartDuringARunWaitsAndKeepsItsOwnRows()
{
    // Shortens the time a run may take, because the hanging request below never gets a reply and
    // the second run cannot start before the first gives up. The setting outlives the worker, so
    // the end of the test resets it.
    requestlimits::setWorkerDeadlineMs(1500);
    service.route(sectorhosts::QUOTE, {{"a", "GetBKJJ_w36"}}, body({{"List1", QJsonArray{plate("801001", "甲")}}}));
    service.hang(sectorhosts::QUOTE2, {{"a", "GetWPQC"}});
    service.route(sectorhosts::HISTORY, {{"a", "GetBKJJ_w36"}},
                  body({{"List1", QJsonArray{plate("801009", "旧")}}}));
    testsupport::OnThread<JJQC> worker;
    QSignalSpy spy(worker.get(), &JJQC::jjqcFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, QStringLiteral("2024-03-15")),
                              Q_ARG(bool, true));
    // Two requests seen means that the plates were asked for and the hanging one is open. The
    // second start therefore falls inside the first run.
    QVERIFY(service.waitForRequests(2));
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, QStringLiteral("2024-03-14")),
                              Q_ARG(bool, false));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    QCOMPARE(testsupport::codesOf(spy.at(0).at(0).value<Rows>()), QStringList{"801001"});
    QCOMPARE(testsupport::codesOf(spy.at(1).at(0).value<Rows>()), QStringList{"801009"});
    worker.join();
    // Counted again after the thread has ended, to show that no late third signal follows. The
    // single notice below belongs to the hanging request; the history run adds none.
    QCOMPARE(spy.size(), 2);
    QTRY_COMPARE(notified, 1);
    requestlimits::reset();
}

QTEST_MAIN(TestJjqc)
#include "tst_jjqc.moc"
