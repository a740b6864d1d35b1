/*
 * Checks how the FPLZTYY worker turns a reply of plates and their stocks into one flat table,
 * where a caption row heads the stock rows of its plate. The parsing functions are tested on small
 * JSON texts, and whole runs go through runWorker() to two fake services. One service stands for
 * the live host and the other for the history host, so a test can tell which of them was asked.
 * init() leaves both without routes, so each test that expects a reply sets its own.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/fplztyy.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
// A caption row is as wide as a stock row: ten empty cells, then the caption at index 10, the
// eleventh.
QStringList plateRowWith(const QString &caption)
{
    QStringList row;
    for (int i = 0; i < 10; ++i)
        row << QString();
    return row << caption;
}

// Text that does not parse gives an empty object, not an error, so a typo in a test's JSON shows
// up as missing rows.
QJsonObject jsonObject(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
}

class TestFplztyy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void plateCaption_data();
    void plateCaption();
    void stockRowColumns_data();
    void stockRowColumns();
    void plateWithoutStockListStandsAlone();
    void platesOfAnotherTypeHeadNothing();
    void liveRunAsksTheSecondLiveHostOnce();
    void historyRunAsksTheHistoryHostWithTheDate();
    void emptyAndFailedRepliesGiveNoRows_data();
    void emptyAndFailedRepliesGiveNoRows();
    void dateThatIsNoDateIsNotSent();
    void repeatedRunDoesNotCarryRowsOver();

private:
    Rows runWorker(const QString &date, bool jxNew);
    FakeService live;
    FakeService history;
};

void TestFplztyy::initTestCase()
{
    QVERIFY(live.start());
    QVERIFY(history.start());
    testsupport::useFakeHosts(live);
    // Set after useFakeHosts(), so that the history host ends up at the second service whatever
    // that call put there.
    Services::setValue(Keys::VRN_HISTORY_HOST, history.baseUrl());
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestFplztyy::init()
{
    for (FakeService *s : {&live, &history}) {
        s->clearRoutes();
        s->clearRequests();
    }
}

Rows TestFplztyy::runWorker(const QString &date, bool jxNew)
{
    testsupport::OnThread<FPLZTYY> worker;
    QSignalSpy spy(worker.get(), &FPLZTYY::fplztyyFinished);
    // Here run takes the date first and then the flag; the lookup is by name and type at run time.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew));
    // Both markers are rows no reply would give, so a missing or doubled result also fails the
    // tests that expect an empty table.
    if (!testsupport::received(spy, 20000))
        return {QStringList{"no emission"}};
    // A second result could only come of the run, and it has ended.
    workerwaits::runsEnded(worker.get());
    if (spy.size() != 1)
        return {QStringList{"more than one emission"}};
    return spy.at(0).at(0).value<Rows>();
}

void TestFplztyy::plateCaption_data()
{
    QTest::addColumn<QByteArray>("plate");
    QTest::addColumn<QString>("caption");
    // A caption is the group, a space, the name, five spaces, the number and 家涨停. An empty or
    // missing group still leaves its space at the front.
    QTest::newRow("empty group") << QByteArray(R"({"GroupStr":"","ZSName":"机器人","num":5})")
                                 << QString(" 机器人     5家涨停");
    QTest::newRow("with group") << QByteArray(R"({"GroupStr":"10:30","ZSName":"芯片","num":12})")
                                << QString("10:30 芯片     12家涨停");
    QTest::newRow("num missing") << QByteArray(R"({"ZSName":"电力"})") << QString(" 电力     0家涨停");
    // The number counts only as a whole JSON number: 2.5 and the text "5" both read as 0.
    QTest::newRow("num not whole") << QByteArray(R"({"GroupStr":"g","ZSName":"x","num":2.5})")
                                   << QString("g x     0家涨停");
    QTest::newRow("num as text") << QByteArray(R"({"GroupStr":"g","ZSName":"x","num":"5"})")
                                 << QString("g x     0家涨停");
}

void TestFplztyy::plateCaption()
{
    QFETCH(QByteArray, plate);
    QFETCH(QString, caption);
    QCOMPARE(fplztyy::plateRow(QJsonDocument::fromJson(plate).object()), plateRowWith(caption));
}

void TestFplztyy::stockRowColumns_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    // The columns do not follow the order of the array. Positions 0, 1, 6, 9 and 12 to 16 fill
    // columns 0 to 8, then position 11 gives column 9 and position 17 column 10. In the last text
    // the comma becomes a full-width one and the line break is dropped, so "a,b\r\nc" reads
    // "a，bc".
    QTest::newRow("full") << QByteArray(R"(["300024","机器人A",0,0,0,0,1710466200,0,0,"2连板",0,"机器人、减速器",)"
                                        R"(150000000,123456789,12.345678,8765432100,"人形机器人","a,b\r\nc"])")
                          << QStringList{"300024", "机器人A", "1710466200", "2连板", "1.50亿", "1.23亿", "12.3457",
                                         "87.65亿", "人形机器人", "机器人、减速器", "a，bc"};
    // Time and amounts may come as digit texts: "98765432" gives 9877万. An amount of 1234 is too
    // small for the 万 form and gives "0", and a turnover of 3 gets no decimals.
    QTest::newRow("digit texts, small amounts, whole turnover")
        << QByteArray(R"(["002527","新时达",0,0,0,0,"1710468000",0,0,"首板",0,"机器人",-23456789,1234,3,"98765432","订单","单行"])")
        << QStringList{"002527", "新时达", "1710468000", "首板", "-2346万", "0", "3", "9877万", "订单", "机器人", "单行"};
    // 1710469800.6 goes up to 1710469801. The array ends there, so the columns after it take their
    // empty forms.
    QTest::newRow("time with a fraction is rounded")
        << QByteArray(R"(["688981","中芯国际",0,0,0,0,1710469800.6])")
        << QStringList{"688981", "中芯国际", "1710469801", "", "0", "0", "0", "0", "", "", ""};
    QTest::newRow("short array") << QByteArray(R"(["600000","浦发银行"])")
                                 << QStringList{"600000", "浦发银行", "0", "", "0", "0", "0", "0", "", "", ""};
    // A number where a text belongs gives an empty cell, and a text that is no number gives "0";
    // the row keeps its eleven columns.
    QTest::newRow("wrong types") << QByteArray(R"([1,2,0,0,0,0,"x",0,0,9,0,[],"a","b","c","d",7,8])")
                                 << QStringList{"", "", "0", "", "0", "0", "0", "0", "", "", ""};
}

void TestFplztyy::stockRowColumns()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(fplztyy::stockRow(QJsonDocument::fromJson(stock).array()), row);
}

void TestFplztyy::plateWithoutStockListStandsAlone()
{
    // The first plate has no StockList and gives its caption alone; the second gives a caption and
    // one stock, three rows in all.
    const Rows rows = fplztyy::parsePlates(jsonObject(R"({"list":[{"GroupStr":"","ZSName":"重组","num":1},
        {"GroupStr":"","ZSName":"电力","num":1,"StockList":[["600900","长江电力"]]}]})"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), plateRowWith(" 重组     1家涨停"));
    QCOMPARE(rows.at(1), plateRowWith(" 电力     1家涨停"));
    QCOMPARE(rows.at(2).at(0), QStringLiteral("600900"));
}

// A plate whose group or name is of another type heads nothing, and its stocks do not stand under another plate.
void TestFplztyy::platesOfAnotherTypeHeadNothing()
{
    // Read in full, three plates of one stock each would make six rows. The numeric name and the
    // numeric group each drop their plate together with its stock, which leaves two. The text in
    // num is not the cause, since plateCaption() shows such a number reading as 0.
    const Rows rows = fplztyy::parsePlates(jsonObject(R"({"list":[
        {"GroupStr":"","ZSName":1e300,"num":"abc","StockList":[["600100","甲"]]},
        {"GroupStr":7,"ZSName":"算力","num":1,"StockList":[["600200","乙"]]},
        {"GroupStr":"","ZSName":"电力","num":1,"StockList":[["600900","长江电力"]]}]})"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), plateRowWith(" 电力     1家涨停"));
    QCOMPARE(rows.at(1).at(0), QStringLiteral("600900"));
}

void TestFplztyy::liveRunAsksTheSecondLiveHostOnce()
{
    live.routeFile(vrn::PATH, {{"c", "DailyLimitResumption"}}, "fplztyy/live_plates.json");
    // The date is passed but must not show up in the live query below.
    const Rows rows = runWorker("2024-03-15", true);
    const QList<RecordedRequest> sent = live.requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(history.requests().size(), 0);
    QCOMPARE(sent.at(0).method, QByteArray("GET"));
    // The closing "&" is part of the expected target; the history query has its Date in that
    // place.
    QCOMPARE(sent.at(0).target,
             QByteArray("/w1/api/index.php?a=GetPlateInfo_w38&st=100&c=DailyLimitResumption&PhoneOSNew=1&Index=0&"));
    QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.at(0).header("user-agent"), MOBILE_USER_AGENT);
    // Two plates of two and three stocks: each caption row before its stocks, in the order of the reply.
    QCOMPARE(rows.size(), 7);
    // The 5 is the num of the reply, not a count of the stocks that follow, which are two here.
    QCOMPARE(rows.at(0), plateRowWith(" 机器人     5家涨停"));
    QCOMPARE(rows.at(1).at(0), QStringLiteral("300024"));
    QCOMPARE(rows.at(1).at(10), QStringLiteral("a，bc"));
    QCOMPARE(rows.at(2).at(0), QStringLiteral("002527"));
    QCOMPARE(rows.at(3), plateRowWith("10:30 芯片     3家涨停"));
    QCOMPARE(rows.at(4).at(5), QStringLiteral("50.00亿"));
    QCOMPARE(rows.at(5), (QStringList{"600000", "浦发银行", "0", "", "0", "0", "0", "0", "", "", ""}));
    QCOMPARE(rows.at(6).at(3), QStringLiteral("3天2板"));
    // Caption and stock rows must share one width, since they stand in the same table.
    for (const QStringList &row : rows)
        QCOMPARE(row.size(), fplztyy::COLUMNS);
}

void TestFplztyy::historyRunAsksTheHistoryHostWithTheDate()
{
    // The route asks for the date as well, so a query with another day would not get this reply.
    history.routeFile(vrn::PATH, {{"c", "HisLimitResumption"}, {"Date", "2024-03-11"}}, "fplztyy/history_plates.json");
    const Rows rows = runWorker("2024-03-11", false);
    QCOMPARE(live.requests().size(), 0);
    const QList<RecordedRequest> sent = history.requests();
    QCOMPARE(sent.size(), 1);
    // This query keeps the dashes of the date.
    QCOMPARE(sent.at(0).target, QByteArray("/w1/api/index.php?a=GetPlateInfo_w38&st=100&c=HisLimitResumption"
                                           "&PhoneOSNew=1&Index=0&Date=2024-03-11"));
    QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.at(0).header("user-agent"), MOBILE_USER_AGENT);
    // Amounts have no unit above 亿, so a very large one stays 7000.00亿.
    QCOMPARE(rows, (Rows{plateRowWith(" 重组     0家涨停"), plateRowWith("早盘 电力     1家涨停"),
                         {"600900", "长江电力", "1710120600", "首板", "1.00亿", "2.00亿", "0.5", "7000.00亿", "来水偏丰",
                          "电力", "水电，稳健"}}));
}

void TestFplztyy::emptyAndFailedRepliesGiveNoRows_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("empty list") << QByteArray(R"({"list":[]})") << 200;
    QTest::newRow("no list") << QByteArray(R"({"errcode":"0"})") << 200;
    QTest::newRow("empty body") << QByteArray() << 200;
    QTest::newRow("not json") << QByteArray("<html></html>") << 200;
    // The list in this body is complete, so it must be the status that keeps its rows out.
    QTest::newRow("server error with a list") << FakeService::fixture("fplztyy/live_plates.json") << 502;
}

void TestFplztyy::emptyAndFailedRepliesGiveNoRows()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    live.route(vrn::PATH, {}, body, status);
    QCOMPARE(runWorker("2024-03-15", true), Rows());
    // One request even after a failure: the worker does not ask again.
    QCOMPARE(live.requests().size(), 1);
}

void TestFplztyy::dateThatIsNoDateIsNotSent()
{
    // The route is there on purpose: a request that did go out would bring rows and fail the first
    // check.
    history.routeFile(vrn::PATH, {}, "fplztyy/history_plates.json");
    // The date without dashes is refused too, although its digits form a real day.
    for (const QString &date : {QString("2024-03-11&Index=60"), QString("20240311"), QString()}) {
        QVERIFY2(runWorker(date, false).isEmpty(), qPrintable(date));
        // No clearing is needed between the turns, because the first request found here ends the
        // test.
        QVERIFY2(history.requests().isEmpty(), qPrintable(date));
    }
}

void TestFplztyy::repeatedRunDoesNotCarryRowsOver()
{
    live.routeFile(vrn::PATH, {}, "fplztyy/live_plates.json");
    // One worker serves both runs, unlike in runWorker(), which makes a new one for each call.
    // Rows kept inside the object could be seen only this way.
    testsupport::OnThread<FPLZTYY> worker;
    QSignalSpy spy(worker.get(), &FPLZTYY::fplztyyFinished);
    for (int i = 0; i < 2; ++i) {
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "2024-03-15"),
                                  Q_ARG(bool, true));
        // The next run is queued once this result is in, so spy entry i belongs to run i.
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), i + 1, 20000);
    }
    QCOMPARE(spy.at(1).at(0).value<Rows>(), spy.at(0).at(0).value<Rows>());
    // Rows carried over would make fourteen here, and the fixed number also rules out two equal
    // but empty tables.
    QCOMPARE(spy.at(1).at(0).value<Rows>().size(), 7);
    QCOMPARE(live.requests().size(), 2);
}

QTEST_MAIN(TestFplztyy)
#include "tst_fplztyy.moc"
