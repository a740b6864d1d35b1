#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/ag.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
// What one run sent out, in the order it happened: "rows:<n>" for the result, else the progress values.
struct Run
{
    QStringList events;
    Rows rows;
};
}

class TestAg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void suffixes_data();
    void suffixes();
    void plateRowsAndRequests();
    void fiveInFlightAndStopEndsAtOnce();
    void emptyStockObjectEndsAtOnce();
    void aPlateIsToldByItsName_data();
    void aPlateIsToldByItsName();
    void stocksWithoutDataAndFailedStocks_data();
    void stocksWithoutDataAndFailedStocks();

private:
    Run runAg(const QJsonObject &stocks, int waitMs = 20000);
    FakeService service;
};

void TestAg::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestAg::init()
{
    service.clearRoutes();
    service.clearRequests();
}

void TestAg::cleanup()
{
    requestlimits::reset();
}

void TestAg::suffixes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("suffixed");
    QTest::newRow("Shanghai") << "600000" << "600000.SH";
    QTest::newRow("STAR") << "688001" << "688001.SH";
    QTest::newRow("Shenzhen") << "000001" << "000001.SZ";
    QTest::newRow("ChiNext") << "300750" << "300750.SZ";
    QTest::newRow("39") << "399001" << "399001.BJ";
    QTest::newRow("Beijing 8") << "830799" << "830799.BJ";
    QTest::newRow("Beijing 92") << "920002" << "920002.BJ";
    QTest::newRow("4") << "430047" << "430047.BJ";
    QTest::newRow("empty") << "" << ".BJ";
}

void TestAg::suffixes()
{
    QFETCH(QString, code);
    QFETCH(QString, suffixed);
    QCOMPARE(ag::suffixedCode(code), suffixed);
}

Run TestAg::runAg(const QJsonObject &stocks, int waitMs)
{
    Run run;
    testsupport::OnThread<AG> worker;
    connect(worker.get(), &AG::jdFinished, this, [&run](int num) { run.events << QString::number(num); });
    connect(worker.get(), &AG::agFinished, this, [&run](const Rows &rows) {
        run.events << QStringLiteral("rows:%1").arg(rows.size());
        run.rows = rows;
    });
    connect(worker.get(), &AG::scanEnded, this,
            [&run](int scanned, int asked) { run.events << QStringLiteral("end %1/%2").arg(scanned).arg(asked); });
    AG *w = worker.get();
    QMetaObject::invokeMethod(w, [=] { w->run(stocks); }, Qt::QueuedConnection);
    // The end comes last, after the rows.
    testsupport::waitUntil([&run] { return !run.events.filter(QStringLiteral("end ")).isEmpty(); }, waitMs);
    return run;
}

void TestAg::plateRowsAndRequests()
{
    service.route(sectorhosts::QUOTE2, {{"a", "GetStockIDPlate"}}, R"({"ListJX":[]})");
    service.route(sectorhosts::QUOTE2, {{"a", "GetStockIDPlate"}, {"StockID", "600519"}}, R"({"ListJX":[["1","白酒"],["2","消费"]]})");
    service.route(sectorhosts::QUOTE2, {{"a", "GetStockIDPlate"}, {"StockID", "300750"}}, R"({"ListJX":[["3","锂电池"]]})");
    service.route(sectorhosts::QUOTE2, {{"a", "GetStockIDPlate"}, {"StockID", "830799"}}, R"({"ListJX":[["4","北交所"]]})");
    // Keys in order: 宁德时代, 艾融软件, 贵州茅台, 坏代码, 平安银行, 无概念 (by their UTF-16 order).
    const QJsonObject stocks{{u8"贵州茅台", "600519"}, {u8"宁德时代", "300750"}, {u8"艾融软件", "830799"},
                             {u8"平安银行", "000001"}, {u8"坏代码", "1234&x"}, {u8"无概念", "000002"},
                             {u8"数字代码", 600000}};
    const Run run = runAg(stocks);
    Rows rows = run.rows;
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, (Rows{{"300750.SZ", u8"宁德时代", u8"锂电池"}, {"600519.SH", u8"贵州茅台", u8"白酒，消费"},
                         {"830799.BJ", u8"艾融软件", u8"北交所"}}));
    // A progress value for each stock asked, the rows, then the end: every stock of six digits was scanned.
    QCOMPARE(run.events.size(), 7);
    QCOMPARE(run.events.mid(5), (QStringList{"rows:3", "end 5/5"}));

    const QList<RecordedRequest> sent = service.requests();
    QByteArrayList targets;
    for (const RecordedRequest &r : sent) {
        targets << r.target;
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    std::sort(targets.begin(), targets.end());
    const QByteArray tail = "&PhoneOSNew=1&UserID=1000001&Token=" + testsupport::testToken(1).toUtf8();
    QByteArrayList expected;
    for (const char *code : {"000001", "000002", "300750", "600519", "830799"})
        expected << sectorhosts::QUOTE2.toUtf8() + "?a=GetStockIDPlate&Type=2&c=StockL2Data&StockID=" + code + tail;
    QCOMPARE(targets, expected);
}

void TestAg::fiveInFlightAndStopEndsAtOnce()
{
    service.route(sectorhosts::QUOTE2, {{"a", "GetStockIDPlate"}, {"StockID", "600001"}}, R"({"ListJX":[["1","银行"]]})");
    service.hang(sectorhosts::QUOTE2, {{"a", "GetStockIDPlate"}});
    QJsonObject stocks;
    for (int i = 1; i <= 9; ++i)
        stocks.insert(QStringLiteral("股票%1").arg(i), QStringLiteral("60000%1").arg(i));
    testsupport::OnThread<AG> worker;
    QStringList events;
    connect(worker.get(), &AG::jdFinished, this, [&events](int num) { events << QString::number(num); });
    connect(worker.get(), &AG::agFinished, this,
            [&events](const Rows &rows) { events << QStringLiteral("rows:%1").arg(rows.size()); });
    connect(worker.get(), &AG::scanEnded, this,
            [&events](int scanned, int asked) { events << QStringLiteral("end %1/%2").arg(scanned).arg(asked); });
    AG *w = worker.get();
    QMetaObject::invokeMethod(w, [=] { w->run(stocks); }, Qt::QueuedConnection);
    // The first stock answers and its slot goes to the sixth; the other four and the sixth never answer.
    QVERIFY(service.waitForRequests(6));
    // The first answer has been handled whole: its progress shown and its place handed to the sixth. The others
    // hang, so nothing more is asked.
    workerwaits::handled(w);
    QCOMPARE(service.requests().size(), 6);
    QCOMPARE(events, QStringList{"0"});
    QMetaObject::invokeMethod(w, &AG::stopWork, Qt::QueuedConnection);
    // The stop says how far the scan got: one stock of nine.
    QTRY_COMPARE(events, (QStringList{"0", "rows:1", "end 1/9"}));
    // The stopped run has ended: nothing more is asked or emitted.
    QVERIFY(workerwaits::runsEnded(w));
    QCOMPARE(service.requests().size(), 6);
    QCOMPARE(events.size(), 3);
}

void TestAg::emptyStockObjectEndsAtOnce()
{
    const Run run = runAg(QJsonObject());
    QCOMPARE(run.events, (QStringList{"rows:0", "end 0/0"}));
    QVERIFY(service.requests().isEmpty());
}

void TestAg::aPlateIsToldByItsName_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("names of another type") << QByteArray(R"({"ListJX":[["801001",1e300,"abc"],["802",7]]})") << false
                                           << QStringList{};
    QTest::newRow("a plate among them") << QByteArray(R"({"ListJX":[["801",1],["802","B"],5]})") << true
                                        << QStringList{"600001.SH", u8"甲", "B"};
    QTest::newRow("the code is not read") << QByteArray(R"({"ListJX":[[801,"A"]]})") << true
                                          << QStringList{"600001.SH", u8"甲", "A"};
    QTest::newRow("no plate") << QByteArray(R"({"ListJX":[]})") << true << QStringList{};
    QTest::newRow("a list that is no list") << QByteArray(R"({"ListJX":"x"})") << false << QStringList{};
    // A nameless plate is still a plate of the list, but no separator of its own in the joined names.
    QTest::newRow("a nameless plate among them") << QByteArray(R"({"ListJX":[["801",null],["802","B"],["803",""],["804","C"]]})")
                                                 << true << QStringList{"600001.SH", u8"甲", u8"B，C"};
    QTest::newRow("a nameless plate first") << QByteArray(R"({"ListJX":[["801",null],["802","B"]]})") << true
                                            << QStringList{"600001.SH", u8"甲", "B"};
    // Plates of the list, and nothing the row shows: the stock's "no data".
    QTest::newRow("every plate nameless") << QByteArray(R"({"ListJX":[["801001",null,1.5],["801002",null,2]]})") << true
                                          << QStringList{};
    QTest::newRow("every plate's name empty") << QByteArray(R"({"ListJX":[["801001","",1.5],["801002",null,2]]})")
                                              << true << QStringList{};
}

void TestAg::aPlateIsToldByItsName()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, holds);
    QFETCH(QStringList, row);
    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    QCOMPARE(ag::holdsPlates(object), holds);
    if (!holds)
        return;
    QCOMPARE(ag::plateRow("600001", u8"甲", object), row);
    // A reply whose row shows nothing is the stock's "no data".
    QCOMPARE(ag::withoutPlates(object), row.isEmpty());
}

void TestAg::stocksWithoutDataAndFailedStocks_data()
{
    // One letter per stock, in queue order: G plates, N a 404, E an empty object, Z an empty plate list, T plates
    // whose names are numbers, U plates without names.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("notices");
    // No stock of the market is without plates: a scan in which none had data is a failure.
    QTest::newRow("every answer empty") << "EEEEEEE" << 0 << "end 0/7" << 1;
    QTest::newRow("every answer an empty plate list") << "ZZZZZZZ" << 0 << "end 0/7" << 1;
    QTest::newRow("one stock with plates among empty ones") << "ZENGZEZ" << 1 << "end 7/7" << 0;
    QTest::newRow("names of another type") << "TTTTTTT" << 0 << "end 0/7" << 1;
    QTest::newRow("names of another type among plates") << "GTGTGTG" << 4 << "end 4/7" << 1;
    // Plates without names show nothing: a market of them has no data.
    QTest::newRow("every answer's plates nameless") << "UUUUUUU" << 0 << "end 0/7" << 1;
    QTest::newRow("one stock with plates among nameless ones") << "UUUGUUU" << 1 << "end 7/7" << 0;
}

void TestAg::stocksWithoutDataAndFailedStocks()
{
    QFETCH(QString, answers);
    QFETCH(int, rows);
    QFETCH(QString, end);
    QFETCH(int, notices);
    const QMap<QChar, QByteArray> replies{{'G', R"({"ListJX":[["801","银行"]]})"},
                                          {'E', "{}"},
                                          {'Z', R"({"ListJX":[]})"},
                                          {'T', R"({"ListJX":[["801001",1e300,"abc"]]})"},
                                          {'U', R"({"ListJX":[["801001",null,1.5],["801002",null,2]]})"}};
    QJsonObject stocks;
    for (int i = 0; i < answers.size(); ++i) {
        const QString code = QStringLiteral("60000%1").arg(i + 1);
        stocks.insert(QStringLiteral("股票%1").arg(i + 1), code);
        if (replies.contains(answers.at(i)))
            service.route(sectorhosts::QUOTE2, {{"a", "GetStockIDPlate"}, {"StockID", code}},
                          replies.value(answers.at(i)));
    }
    int told = 0;
    FailureNotifier::resetThrottle();
    FailureNotifier::setPresenter([&told](const QString &, int) { ++told; });
    const Run run = runAg(stocks);
    QCOMPARE(run.events.last(), end);
    QCOMPARE(run.rows.size(), rows);
    for (const QStringList &row : run.rows) {
        QCOMPARE(answers.at(row.at(0).mid(5, 1).toInt() - 1), QChar('G'));
        QCOMPARE(row.at(2), QString::fromUtf8(u8"银行"));
    }
    // runAg joined the worker's thread: a notice of its run has been delivered.
    QCOMPARE(told, notices);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

QTEST_MAIN(TestAg)
#include "tst_ag.moc"
