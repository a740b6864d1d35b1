#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "stockqueuetest.h"
#include "support/testsupport.h"
#include "workers/screening/aggdrs.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

class TestAggdrs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shareholderRows_data();
    void shareholderRows();
    void aStockWithoutFiguresIsNoFailure_data();
    void aStockWithoutFiguresIsNoFailure();
    void aReplyHoldingNoCountIsTheEmptyForm_data();
    void aReplyHoldingNoCountIsTheEmptyForm();
    void oneAtATimeInQueueOrder();
    void stopWhileOneIsOut();
    void stocksWithoutDataAndFailedStocks_data();
    void stocksWithoutDataAndFailedStocks();

private:
    FakeService service;
};

void TestAggdrs::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestAggdrs::init()
{
    service.clearRoutes();
    service.clearRequests();
}

void TestAggdrs::cleanup()
{
    requestlimits::reset();
}

void TestAggdrs::shareholderRows_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("row"); // after code and name; empty: no row
    QTest::newRow("latest period")
        << QByteArray(R"({"GuDong":{"JSQBH":"-3.25%","JSQBH3":"12.4%","GDRS":[)"
                      R"({"GDRS":52311,"CMJZ":1.236,"Day":"2024-09-30","Price":10.5},{"GDRS":1,"Day":"old"}]}})")
        << QStringList{"52311", "-3.25", "12.4", "1.24", "10.50", "2024-09-30"};
    QTest::newRow("numbers as texts and as numbers")
        << QByteArray(R"({"GuDong":{"JSQBH":0,"JSQBH3":"0.00%","GDRS":[{"GDRS":"8000","CMJZ":"2","Day":20240930,"Price":"7.1"}]}})")
        << QStringList{"8000", "0", "0.00", "2.00", "7.10", ""};
    QTest::newRow("missing changes, concentration and price")
        << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":9}]}})") << QStringList{"9", "", "", "0.00", "0.00", ""};
    QTest::newRow("count 0: no row") << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":0,"Price":3}]}})") << QStringList{};
    QTest::newRow("negative count: no row") << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":-5}]}})") << QStringList{};
    QTest::newRow("no periods: no row") << QByteArray(R"({"GuDong":{"GDRS":[]}})") << QStringList{};
    QTest::newRow("a period that is no object: no row") << QByteArray(R"({"GuDong":{"GDRS":[5]}})") << QStringList{};
    QTest::newRow("empty reply: no row") << QByteArray("{}") << QStringList{};
}

void TestAggdrs::shareholderRows()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, row);
    const QStringList expected = row.isEmpty() ? QStringList() : QStringList{"600519", u8"贵州茅台"} + row;
    QCOMPARE(aggdrs::parseShareholders("600519", u8"贵州茅台", QJsonDocument::fromJson(reply).object()), expected);
}

void TestAggdrs::aStockWithoutFiguresIsNoFailure_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("holds");
    QTest::newRow("figures") << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":9}]}})") << true;
    QTest::newRow("no periods") << QByteArray(R"({"GuDong":{"GDRS":[]}})") << true;
    // The service writes an empty map as an empty list: a stock it has nothing for, not a failing service.
    QTest::newRow("an empty map written as a list") << QByteArray(R"({"errcode":"0","GuDong":[]})") << true;
    QTest::newRow("an error object") << QByteArray(R"({"errcode":"1001","errmsg":"busy"})") << false;
    QTest::newRow("figures of another type") << QByteArray(R"({"GuDong":"9"})") << false;
    QTest::newRow("a list of figures") << QByteArray(R"({"GuDong":[{"GDRS":9}]})") << false;
    QTest::newRow("a count of letters") << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":"abc","Day":"2024-05-10"}]}})")
                                        << false;
    QTest::newRow("a count as text") << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":"9"}]}})") << true;
    // Counts in a list of another kind would read as a stock without figures.
    QTest::newRow("counts as lists") << QByteArray(R"({"GuDong":{"JSQBH":"-3.25%","GDRS":[[18555,15.59,"2024-05-10",2.6]]}})")
                                     << false;
    QTest::newRow("counts as a map") << QByteArray(R"({"GuDong":{"GDRS":{"GDRS":18555,"Day":"2024-05-10"}}})") << false;
    QTest::newRow("counts as a text") << QByteArray(R"({"GuDong":{"GDRS":"18555"}})") << false;
    QTest::newRow("no counts") << QByteArray(R"({"GuDong":{"JSQBH":"1.2%"}})") << true;
}

void TestAggdrs::aReplyHoldingNoCountIsTheEmptyForm_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("empty");
    QTest::newRow("an empty map written as a list") << QByteArray(R"({"GuDong":[]})") << true;
    QTest::newRow("an empty map") << QByteArray(R"({"GuDong":{}})") << true;
    QTest::newRow("no periods") << QByteArray(R"({"GuDong":{"GDRS":[]}})") << true;
    QTest::newRow("changes and no count") << QByteArray(R"({"GuDong":{"JSQBH":"1.2%","GDRS":[]}})") << true;
    QTest::newRow("figures") << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":9}]}})") << false;
    // Nothing the row shows: a latest period without a count above 0, whatever stands beside it.
    QTest::newRow("a count of 0") << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":0}]}})") << true;
    QTest::newRow("a count of 0 beside a price") << QByteArray(R"({"GuDong":{"JSQBH":"1%","GDRS":[{"GDRS":0,"Price":3}]}})")
                                                 << true;
    QTest::newRow("a count entry without a count") << QByteArray(R"({"GuDong":{"JSQBH":"1.40%","GDRS":[{}]}})") << true;
    QTest::newRow("a count as text") << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":"9"}]}})") << false;
}

void TestAggdrs::aReplyHoldingNoCountIsTheEmptyForm()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, empty);
    QCOMPARE(aggdrs::withoutFigures(QJsonDocument::fromJson(reply).object()), empty);
}

void TestAggdrs::aStockWithoutFiguresIsNoFailure()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, holds);
    QCOMPARE(aggdrs::holdsShareholders(QJsonDocument::fromJson(reply).object()), holds);
}

void TestAggdrs::oneAtATimeInQueueOrder()
{
    service.route(vrn::PATH, {{"a", "GetGuDong"}}, R"({"GuDong":{"GDRS":[]}})");
    service.route(vrn::PATH, {{"a", "GetGuDong"}, {"StockID", "600519"}},
                  R"({"GuDong":{"JSQBH":"-1.5%","JSQBH3":"4%","GDRS":[{"GDRS":150000,"CMJZ":3.5,"Day":"2024-09-30","Price":1500}]}})");
    service.route(vrn::PATH, {{"a", "GetGuDong"}, {"StockID", "000001"}}, "not json");
    service.route(vrn::PATH, {{"a", "GetGuDong"}, {"StockID", "300750"}}, "", 500);
    // Key order: 宁德时代 300750, 平安银行 000001, 无股东 000002, 贵州茅台 600519.
    const QJsonObject stocks{{u8"贵州茅台", "600519"}, {u8"宁德时代", "300750"}, {u8"平安银行", "000001"},
                             {u8"无股东", "000002"}};
    testsupport::OnThread<AGGDRS> worker;
    QStringList events;
    Rows rows;
    connect(worker.get(), &AGGDRS::jdFinished, this, [&events](int num) { events << QString::number(num); });
    connect(worker.get(), &AGGDRS::aggdrsFinished, this, [&](const Rows &r) {
        events << QStringLiteral("rows:%1").arg(r.size());
        rows = r;
    });
    connect(worker.get(), &AGGDRS::scanEnded, this,
            [&events](int scanned, int asked) { events << QStringLiteral("end %1/%2").arg(scanned).arg(asked); });
    AGGDRS *w = worker.get();
    QMetaObject::invokeMethod(w, [=] { w->run(stocks); }, Qt::QueuedConnection);
    QTRY_VERIFY(events.contains("end 2/4"));
    // Every stock asked moves the progress, the failed one and the one that is no JSON too; those two are not
    // scanned.
    QCOMPARE(events, (QStringList{"1", "2", "3", "4", "rows:1", "end 2/4"}));
    QCOMPARE(rows, (Rows{{"600519", u8"贵州茅台", "150000", "-1.5", "4", "3.50", "1500.00", "2024-09-30"}}));
    QByteArrayList targets;
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
        targets << r.target;
    }
    QByteArrayList expected;
    for (const char *code : {"300750", "000001", "000002", "600519"})
        expected << QByteArray("/w1/api/index.php?a=GetGuDong&Type=2&c=YiDianCangWei&PhoneOSNew=1&StockID=") + code;
    QCOMPARE(targets, expected);
}

void TestAggdrs::stopWhileOneIsOut()
{
    service.route(vrn::PATH, {{"a", "GetGuDong"}, {"StockID", "600001"}}, R"({"GuDong":{"GDRS":[{"GDRS":10}]}})");
    service.hang(vrn::PATH);
    const QJsonObject stocks{{"a", "600001"}, {"b", "600002"}, {"c", "600003"}};
    testsupport::OnThread<AGGDRS> worker;
    QStringList events;
    connect(worker.get(), &AGGDRS::jdFinished, this, [&events](int num) { events << QString::number(num); });
    connect(worker.get(), &AGGDRS::aggdrsFinished, this,
            [&events](const Rows &r) { events << QStringLiteral("rows:%1").arg(r.size()); });
    connect(worker.get(), &AGGDRS::scanEnded, this,
            [&events](int scanned, int asked) { events << QStringLiteral("end %1/%2").arg(scanned).arg(asked); });
    AGGDRS *w = worker.get();
    QMetaObject::invokeMethod(w, [=] { w->run(stocks); }, Qt::QueuedConnection);
    // One at a time: the second goes out only after the first answered, and the third never while it hangs.
    QVERIFY(service.waitForRequests(2));
    // The first answer has been handled whole: its progress shown and the second sent in its place. The second
    // hangs, so nothing more is asked.
    QTRY_COMPARE(events, QStringList{"1"});
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(testsupport::unfinishedReplies(w), 1);
    QCOMPARE(events, QStringList{"1"});
    QMetaObject::invokeMethod(w, &StockQueue::stopWork, Qt::QueuedConnection);
    QTRY_COMPARE(events, (QStringList{"1", "rows:1", "end 1/3"}));
    // The stopped run has ended: nothing more is asked.
    QVERIFY(workerwaits::runsEnded(w));
    QCOMPARE(service.requests().size(), 2);
}

void TestAggdrs::stocksWithoutDataAndFailedStocks_data()
{
    // One letter per stock, in queue order: G the figures, N a 404, E an empty object, Z the service's empty form
    // (an empty map written as a list), H an HTML page with a success code, L and M counts as lists and as a map,
    // P no periods (no count at all), C a count entry without a count beside a change, O a count of 0.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("notices");
    QTest::newRow("five without data before good ones") << "NNNNNGGGGGGG" << 7 << "end 12/12" << 0;
    QTest::newRow("every second an HTML page") << "GHGHGHGHGHGH" << 6 << "end 6/12" << 1;
    // No stock of the market is without a shareholder count: a scan in which none had data is a failure.
    QTest::newRow("every answer a 404") << "NNNNNNNNNNNN" << 0 << "end 0/12" << 1;
    QTest::newRow("every answer empty") << "EEEEEEEEEEEE" << 0 << "end 0/12" << 1;
    QTest::newRow("every answer the empty form") << "ZZZZZZZZZZZZ" << 0 << "end 0/12" << 1;
    QTest::newRow("one stock with figures among empty forms") << "ZZZZZEZZGZZN" << 1 << "end 12/12" << 0;
    // Counts of another kind are failed stocks; a reply holding no count is a stock without data.
    QTest::newRow("every answer's counts as lists") << "LLLLLLLLLLLL" << 0 << "end 0/12" << 1;
    QTest::newRow("every answer's counts as a map") << "MMMMMMMMMMMM" << 0 << "end 0/12" << 1;
    QTest::newRow("every second answer's counts as lists") << "GLGLGLGLGLGL" << 6 << "end 6/12" << 1;
    QTest::newRow("every answer without periods") << "PPPPPPPPPPPP" << 0 << "end 0/12" << 1;
    // Nothing the row shows is a stock without data, however many figures stand beside it.
    QTest::newRow("every answer a count entry without a count") << "CCCCCCCCCCCC" << 0 << "end 0/12" << 1;
    QTest::newRow("every answer a count of 0") << "OOOOOOOOOOOO" << 0 << "end 0/12" << 1;
    QTest::newRow("one stock with figures among counts of 0") << "OCOCOGOCOCOC" << 1 << "end 12/12" << 0;
}

void TestAggdrs::stocksWithoutDataAndFailedStocks()
{
    QFETCH(QString, answers);
    QFETCH(int, rows);
    QFETCH(QString, end);
    QFETCH(int, notices);
    QJsonObject stocks;
    for (int i = 0; i < answers.size(); ++i) {
        const QString code = QStringLiteral("6000%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        stocks.insert(QStringLiteral("股票%1").arg(i + 1, 2, 10, QLatin1Char('0')), code);
        const QMap<QString, QString> keys{{"a", "GetGuDong"}, {"StockID", code}};
        if (answers.at(i) == 'G')
            service.route(vrn::PATH, keys, R"({"GuDong":{"GDRS":[{"GDRS":10}]}})");
        else if (answers.at(i) == 'H')
            service.route(vrn::PATH, keys, "<html><body>busy</body></html>", 200, "text/html");
        else if (answers.at(i) == 'E')
            service.route(vrn::PATH, keys, "{}");
        else if (answers.at(i) == 'Z')
            service.route(vrn::PATH, keys, R"({"errcode":"0","GuDong":[]})");
        else if (answers.at(i) == 'L')
            service.route(vrn::PATH, keys, R"({"GuDong":{"JSQBH":"-3.25%","GDRS":[[18555,15.59,"2024-05-10",2.6]]}})");
        else if (answers.at(i) == 'M')
            service.route(vrn::PATH, keys, R"({"GuDong":{"GDRS":{"GDRS":18555,"Day":"2024-05-10"}}})");
        else if (answers.at(i) == 'P')
            service.route(vrn::PATH, keys, R"({"GuDong":{"GDRS":[]}})");
        else if (answers.at(i) == 'C')
            service.route(vrn::PATH, keys, R"({"GuDong":{"JSQBH":"1.40%","GDRS":[{}]}})");
        else if (answers.at(i) == 'O')
            service.route(vrn::PATH, keys, R"({"GuDong":{"GDRS":[{"GDRS":0}]}})");
    }
    int told = 0;
    FailureNotifier::resetThrottle();
    FailureNotifier::setPresenter([&told](const QString &, int) { ++told; });
    testsupport::OnThread<AGGDRS> worker;
    QStringList events;
    Rows got;
    connect(worker.get(), &AGGDRS::aggdrsFinished, this, [&got](const Rows &r) { got = r; });
    connect(worker.get(), &AGGDRS::scanEnded, this,
            [&events](int scanned, int asked) { events << QStringLiteral("end %1/%2").arg(scanned).arg(asked); });
    AGGDRS *w = worker.get();
    QMetaObject::invokeMethod(w, [=] { w->run(stocks); }, Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, 20000);
    QCOMPARE(events, QStringList{end});
    QCOMPARE(got.size(), rows);
    for (const QStringList &row : got)
        QCOMPARE(answers.at(row.at(0).right(2).toInt() - 1), QChar('G'));
    // The scan's run has ended, and the notice it gave at its end has been delivered.
    QVERIFY(workerwaits::runsEnded(w));
    QCOMPARE(told, notices);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

QTEST_MAIN(TestAggdrs)
#include "tst_aggdrs.moc"
