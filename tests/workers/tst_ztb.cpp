/*
 * Tests the ZTB worker, which reads a paged pool of stocks and asks for a reason for each stock,
 * against a fake HTTP service. A run takes a pool page, requests the reasons of its stocks one
 * after the other, and then goes on to the next page until one is empty. It ends with one signal
 * that carries the rows and an object of leaders by code, and a second signal reports failures.
 * The tests compare these with the recorded requests, whose order is part of the expectation.
 * Query texts, row columns and reason parsing are also checked directly.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/ztb.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
const QString POOL = QStringLiteral("/dataapi/limit_up/limit_up_pool");

QJsonObject json(const QByteArray &text)
{
    // Text that is no JSON yields an empty object, so the "not json" rows below reach the parser
    // in the same state as "{}".
    return QJsonDocument::fromJson(text).object();
}

QString poolTarget(int page, const QString &compactDate)
{
    // The arguments are filled into the literal before POOL is put in front. The value of _ is a
    // constant, which allows the whole target to be compared as text. The date has no dashes here,
    // unlike in the reason queries.
    return POOL + QStringLiteral("?page=%1&limit=200&field=199112,10,9001,330323,330324,330325,9002,330329,133971,"
                                 "133970,1968584,3475914,9003,9004&filter=HS,GEM2STAR&order_field=133970&order_type=0"
                                 "&date=%2&_=1707267293877")
                      .arg(page)
                      .arg(compactDate);
}

QByteArray poolOf(int stocks, int firstCode)
{
    // Codes are padded to six digits, so poolOf(200, 1) runs from 000001 to 000200. The stocks
    // have a code and a name only.
    QJsonArray info;
    for (int i = 0; i < stocks; ++i)
        info.append(QJsonObject{{"code", QStringLiteral("%1").arg(firstCode + i, 6, 10, QLatin1Char('0'))},
                                {"name", QStringLiteral("股%1").arg(i)}});
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"info", info}}}}).toJson(QJsonDocument::Compact);
}
}

class TestZtb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void poolQueryText();
    void rowColumns_data();
    void rowColumns();
    void todayReason_data();
    void todayReason();
    void historyReason_data();
    void historyReason();
    void liveRunRequestsReasonsOneByOne();
    void historyRunPagesOnWithTheDate();
    void emptyDaySendsNoReasonRequest();
    void fullPageAsksForTheNextOne();
    void failuresStillGiveRows_data();
    void failuresStillGiveRows();
    void refusedValuesAreNotSent();
    void duplicateCodesKeepOneLeader();
    void pagingStopsAtARepeatedPageAndAtTheCap();
    void startsDuringARunDoNotMix();

private:
    struct Result
    {
        Rows rows;
        QJsonObject leaders;
        // Stays at -1 when the finished signal does not arrive, so a timed-out run matches neither
        // an expected 0 nor an expected 1, even where empty rows are expected.
        int failures = -1;
    };
    Result runWorker(const QString &date, bool jxNew);
    FakeService service;
};

void TestZtb::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestZtb::init()
{
    service.clearRoutes();
    service.clearRequests();
}

TestZtb::Result TestZtb::runWorker(const QString &date, bool jxNew)
{
    testsupport::OnThread<ZTB> worker;
    QSignalSpy spy(worker.get(), &ZTB::ztbFinished);
    QSignalSpy failed(worker.get(), &ZTB::ztbFailed);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew));
    Result result;
    // A timeout returns the untouched result; the arguments of the spy may be read only after an
    // emission has come in.
    if (!testsupport::received(spy, 60000))
        return result;
    result.rows = spy.at(0).at(0).value<Rows>();
    result.leaders = spy.at(0).at(1).toJsonObject();
    // Counted at the moment the finished signal is in, so the worker has to report its failures
    // before that.
    result.failures = failed.size();
    return result;
}

void TestZtb::poolQueryText()
{
    // Cuts off the path and the question mark, because poolQuery() gives the query alone. It also
    // turns 2024-03-15 into 20240315, whereas the history reason query keeps the dashes.
    QCOMPARE(ztb::poolQuery(1, "2024-03-15"), poolTarget(1, "20240315").mid(POOL.size() + 1));
    QCOMPARE(ztb::poolQuery(12, "2024-03-15"), poolTarget(12, "20240315").mid(POOL.size() + 1));
    QCOMPARE(ztb::todayReasonQuery("000001"), QStringLiteral("a=GetKLineZhangTing&c=StockLineData&PhoneOSNew=1&StockID=000001"));
    QCOMPARE(ztb::historyReasonQuery("2024-03-15", "000001"),
             QStringLiteral("a=KLineZhangTingReason&c=HisLimitResumption&PhoneOSNew=1&Date=2024-03-15&StockID=000001"));
}

void TestZtb::rowColumns_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    // The third and the last column come from the reason passed in, not from the stock. The price
    // keeps its short form 12.3, while the rates always get two decimals, so 10 becomes 10.00.
    QTest::newRow("numbers and texts")
        << QByteArray(R"({"code":"000001","name":"平安银行","latest":12.3,"change_rate":10,"turnover_rate":1.234,
                          "order_amount":123456789,"currency_value":98765432100,"first_limit_up_time":1710466200,
                          "last_limit_up_time":1710469800,"open_num":2,"high_days":"2天2板"})")
        << QStringList{"000001", "平安银行", "原因", "12.3", "10.00", "1.23", "1.23亿", "987.65亿", "1710466200",
                       "1710469800", "2", "2天2板", "分析"};
    // Amounts and times are taken as numbers or as text of digits: "56789" / 10000 gives 5.68万,
    // and the time 1710470000.4 loses its fraction. An amount of 1234.6 is below 10000 and reads
    // 0, and so does an open_num that is not whole.
    QTest::newRow("times and amounts as digit strings")
        << QByteArray(R"({"code":"300750","name":"宁德时代","latest":180.5,"order_amount":"56789",
                          "currency_value":1234.6,"first_limit_up_time":"1710470000","last_limit_up_time":1710470000.4,
                          "open_num":1.5,"high_days":""})")
        << QStringList{"300750", "宁德时代", "原因", "180.5", "0.00", "0.00", "5.68万", "0", "1710470000",
                       "1710470000", "0", "首板", "分析"};
    // Text in latest and an exponent form in order_amount read 0. A high_days that is no text
    // gives 首板, just like the empty text in the row before.
    QTest::newRow("missing fields")
        << QByteArray(R"({"latest":"12","order_amount":"1.5e9","high_days":3})")
        << QStringList{"", "", "原因", "0", "0.00", "0.00", "0", "0", "0", "0", "0", "首板", "分析"};
}

void TestZtb::rowColumns()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    // The leader is in the reason but in no column of the row; it travels in the separate object
    // of the finished signal.
    QCOMPARE(ztb::row(json(stock), ztb::Reason{"原因", "分析", "龙头"}), row);
}

void TestZtb::todayReason_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("analysis");
    QTest::addColumn<QString>("leader");
    // The reason ends at the first ；, so the second part is dropped here. The analysis comes from
    // GNSM, a field of its own.
    QTest::newRow("two parts") << QByteArray(R"({"List":[{"Reason":"银行走强；业绩预增","GNSM":"息差","SCLT":"龙头"}]})")
                               << "银行走强" << "息差" << "龙头";
    QTest::newRow("empty reason is other") << QByteArray(R"({"List":[{"Reason":"","GNSM":"储能"}]})") << "其他"
                                           << "储能" << "";
    // The text before the separator is empty, which is treated like an empty reason.
    QTest::newRow("leading separator is other") << QByteArray(R"({"List":[{"Reason":"；业绩"}]})") << "其他" << ""
                                                << "";
    // Commas become full-width ones and line breaks vanish without a space. 日内 is removed wherever
    // it stands in the leader text, in front as well as behind.
    QTest::newRow("commas and line breaks")
        << QByteArray(R"({"List":[{"Reason":"a","GNSM":"x,\r\ny,z","SCLT":"日内龙头日内"}]})") << "a" << "x，y，z"
        << "龙头";
    QTest::newRow("no list") << QByteArray("{}") << "其他" << "" << "";
    QTest::newRow("not json") << QByteArray("<html>") << "其他" << "" << "";
}

void TestZtb::todayReason()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, reason);
    QFETCH(QString, analysis);
    QFETCH(QString, leader);
    const ztb::Reason r = ztb::todayReason(json(reply));
    QCOMPARE(r.reason, reason);
    QCOMPARE(r.analysis, analysis);
    QCOMPARE(r.leader, leader);
}

void TestZtb::historyReason_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("analysis");
    QTest::addColumn<QString>("leader");
    // The reply has one text for both: the reason is the part before the ；, the analysis the whole
    // text after the same clean-up of commas and line breaks.
    QTest::newRow("two parts, whole text as analysis")
        << QByteArray(R"({"info":{"reason":"银行走强；业绩,\n预增","autoLt":"日内龙头"}})") << "银行走强"
        << "银行走强；业绩，预增" << "龙头";
    // Here an empty reason does not turn into 其他, which is a rule of the live form only.
    QTest::newRow("empty reason stays empty") << QByteArray(R"({"info":{"reason":""}})") << "" << "" << "";
    QTest::newRow("no info") << QByteArray("{}") << "" << "" << "";
}

void TestZtb::historyReason()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, reason);
    QFETCH(QString, analysis);
    QFETCH(QString, leader);
    const ztb::Reason r = ztb::historyReason(json(reply));
    QCOMPARE(r.reason, reason);
    QCOMPARE(r.analysis, analysis);
    QCOMPARE(r.leader, leader);
}

void TestZtb::liveRunRequestsReasonsOneByOne()
{
    // Answers the pool pages that have no route of their own, so page 2 comes back empty and ends
    // the run.
    service.routeFile(POOL, {}, "ztb/pool_empty.json");
    service.routeFile(POOL, {{"page", "1"}}, "ztb/pool_page1.json");
    service.routeFile(vrn::PATH, {{"a", "GetKLineZhangTing"}, {"StockID", "000001"}}, "ztb/today_000001.json");
    service.routeFile(vrn::PATH, {{"a", "GetKLineZhangTing"}, {"StockID", "300750"}}, "ztb/today_300750.json");
    const Result result = runWorker("2024-03-15", true);
    // Page 1 holds only two stocks and page 2 is still requested: a short page does not end the
    // pool. The reasons of a page come before the next page.
    QCOMPARE(service.targets(), (QStringList{
        poolTarget(1, "20240315"),
        "/w1/api/index.php?a=GetKLineZhangTing&c=StockLineData&PhoneOSNew=1&StockID=000001",
        "/w1/api/index.php?a=GetKLineZhangTing&c=StockLineData&PhoneOSNew=1&StockID=300750",
        poolTarget(2, "20240315")}));
    const QList<RecordedRequest> sent = service.requests();
    // Positions 0 and 3 are the pool requests, 1 and 2 the reasons. Only the pool requests carry a
    // content type; the user agent is the same for both.
    for (int i : {0, 3}) {
        QCOMPARE(sent.at(i).header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.at(i).header("user-agent"), MOBILE_USER_AGENT);
    }
    for (int i : {1, 2}) {
        QVERIFY2(!sent.at(i).hasHeader("content-type"), sent.at(i).target.constData());
        QCOMPARE(sent.at(i).header("user-agent"), MOBILE_USER_AGENT);
    }
    QCOMPARE(result.rows, (Rows{
        {"000001", "平安银行", "银行走强", "12.3", "10.00", "1.23", "1.23亿", "987.65亿", "1710466200", "1710469800",
         "2", "2天2板", "息差改善，资产质量稳定，估值修复"},
        {"300750", "宁德时代", "其他", "180.5", "20.00", "3.50", "5.68万", "0", "1710470000", "1710470000", "0",
         "首板", "储能"}}));
    QCOMPARE(result.leaders, (QJsonObject{{"000001", "龙头"}, {"300750", "跟风"}}));
    QCOMPARE(result.failures, 0);
}

void TestZtb::historyRunPagesOnWithTheDate()
{
    service.routeFile(POOL, {}, "ztb/pool_empty.json");
    service.routeFile(POOL, {{"page", "1"}}, "ztb/pool_page1.json");
    service.routeFile(POOL, {{"page", "2"}}, "ztb/pool_one.json");
    service.routeFile(vrn::PATH, {{"a", "KLineZhangTingReason"}, {"StockID", "000001"}}, "ztb/history_000001.json");
    // The middle stock fails on purpose: the requests after it show that the run goes on, and its
    // row stays in the result.
    service.route(vrn::PATH, {{"a", "KLineZhangTingReason"}, {"StockID", "300750"}}, "busy", 503);
    service.routeFile(vrn::PATH, {{"a", "KLineZhangTingReason"}, {"StockID", "600519"}}, "ztb/history_600519.json");
    const Result result = runWorker("2024-03-15", false);
    const QString reason = "/w1/api/index.php?a=KLineZhangTingReason&c=HisLimitResumption&PhoneOSNew=1&Date=2024-03-15"
                           "&StockID=";
    QCOMPARE(service.targets(), (QStringList{poolTarget(1, "20240315"), reason + "000001", reason + "300750",
                                     poolTarget(2, "20240315"), reason + "600519", poolTarget(3, "20240315")}));
    // Position 4 is the reason for 600519, after two pool pages and two other reasons.
    QVERIFY(!service.requests().at(4).hasHeader("content-type"));
    QCOMPARE(result.rows.size(), 3);
    QCOMPARE(result.rows.at(0).at(2), QStringLiteral("银行走强"));
    QCOMPARE(result.rows.at(0).at(12), QStringLiteral("银行走强；业绩预增，分红提升"));
    // A failed history reason leaves the reason and the analysis empty, not "其他".
    QCOMPARE(result.rows.at(1).at(2), QString());
    QCOMPARE(result.rows.at(1).at(12), QString());
    QCOMPARE(result.rows.at(2), (QStringList{"600519", "贵州茅台", "", "8", "9.98", "0.50", "100.0万", "2000.00亿",
                                             "1710471000", "1710471000", "1", "首板", ""}));
    // A stock without a leader has an empty entry and is not left out, so each listed code can be
    // looked up.
    QCOMPARE(result.leaders, (QJsonObject{{"000001", "龙头"}, {"300750", ""}, {"600519", ""}}));
    // One failed reason request is enough for the run to report a failure, although all three rows
    // are there.
    QCOMPARE(result.failures, 1);
}

void TestZtb::emptyDaySendsNoReasonRequest()
{
    service.routeFile(POOL, {}, "ztb/pool_empty.json");
    const Result result = runWorker("2024-03-15", true);
    QCOMPARE(service.targets(), QStringList{poolTarget(1, "20240315")});
    QVERIFY(result.rows.isEmpty());
    QVERIFY(result.leaders.isEmpty());
    // An empty info list on the first page is a regular day without stocks; the missing info in
    // failuresStillGiveRows is not.
    QCOMPARE(result.failures, 0);
}

void TestZtb::fullPageAsksForTheNextOne()
{
    service.routeFile(POOL, {}, "ztb/pool_empty.json");
    service.route(POOL, {{"page", "1"}}, poolOf(ztb::PAGE_SIZE, 1));
    service.route(vrn::PATH, {}, "{}");
    const Result result = runWorker("2024-03-15", true);
    QCOMPARE(service.requestsTo(POOL).size(), 2);
    // The reasons make one request for each stock, so a full page costs PAGE_SIZE requests on top
    // of the two for the pool.
    QCOMPARE(service.requestsTo(vrn::PATH).size(), ztb::PAGE_SIZE);
    QCOMPARE(result.rows.size(), ztb::PAGE_SIZE);
    // The codes start at 1, so this line ties PAGE_SIZE to 200, the limit in the pool query.
    QCOMPARE(result.rows.last().at(0), QStringLiteral("000200"));
}

void TestZtb::failuresStillGiveRows_data()
{
    QTest::addColumn<QByteArray>("page1");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rows");
    QTest::newRow("server error") << QByteArray("{}") << 500 << 0;
    QTest::newRow("not json") << QByteArray("<html>busy</html>") << 200 << 0;
    // A null data object counts as a failure, not as the end of the list.
    QTest::newRow("no info") << QByteArray(R"({"data":null})") << 200 << 0;
}

void TestZtb::failuresStillGiveRows()
{
    QFETCH(QByteArray, page1);
    QFETCH(int, status);
    QFETCH(int, rows);
    service.route(POOL, {{"page", "1"}}, page1, status);
    const Result result = runWorker("2024-03-15", true);
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(result.rows.size(), rows);
    QCOMPARE(result.failures, 1);

    // A failed second page keeps the first page's rows; a failed today reason gives "其他".
    init();
    service.routeFile(POOL, {{"page", "1"}}, "ztb/pool_one.json");
    service.route(POOL, {{"page", "2"}}, page1, status);
    service.route(vrn::PATH, {}, "down", 502);
    const Result partial = runWorker("2024-03-15", true);
    // Page 1, the reason for its one stock, and page 2.
    QCOMPARE(service.requests().size(), 3);
    QCOMPARE(partial.rows.size(), 1);
    QCOMPARE(partial.rows.at(0).at(2), QStringLiteral("其他"));
    QCOMPARE(partial.rows.at(0).at(12), QString());
    // Both the reason and the second page fail in this run, yet it reports one failure: the signal
    // comes once for a run, not once for a request.
    QCOMPARE(partial.failures, 1);
}

void TestZtb::refusedValuesAreNotSent()
{
    // No routes are set and none are needed, since the date is refused before the first request. A
    // failure count of 1 also shows that the run did finish.
    const Result bad = runWorker("2024-3-15&x=1", true);
    QCOMPARE(service.requests().size(), 0);
    QVERIFY(bad.rows.isEmpty());
    QCOMPARE(bad.failures, 1);

    // A code from the pool that is no stock code is asked for nothing and stands for no stock: a pool of nothing
    // else is of the wrong shape.
    service.routeFile(POOL, {}, "ztb/pool_empty.json");
    service.route(POOL, {{"page", "1"}}, R"({"data":{"info":[{"code":"00001&a=x","name":"坏"}]}})");
    const Result result = runWorker("2024-03-15", false);
    QCOMPARE(service.requestsTo(vrn::PATH).size(), 0);
    QVERIFY(result.rows.isEmpty());
    QCOMPARE(result.failures, 1);
}

void TestZtb::duplicateCodesKeepOneLeader()
{
    service.routeFile(POOL, {}, "ztb/pool_empty.json");
    // Both stocks of this pool have the same code but different names. The rows keep both and each
    // has its own reason request; the leaders are keyed by code and end up with one entry.
    service.route(POOL, {{"page", "1"}}, R"({"data":{"info":[{"code":"000001","name":"甲"},{"code":"000001","name":"乙"}]}})");
    service.route(vrn::PATH, {}, R"({"List":[{"SCLT":"龙头"}]})");
    const Result result = runWorker("2024-03-15", true);
    QCOMPARE(service.requestsTo(vrn::PATH).size(), 2);
    QCOMPARE(result.rows.size(), 2);
    QCOMPARE(result.rows.at(1).at(1), QStringLiteral("乙"));
    QCOMPARE(result.leaders, (QJsonObject{{"000001", "龙头"}}));
}

void TestZtb::pagingStopsAtARepeatedPageAndAtTheCap()
{
    // A service that ignores the page number: the first page's rows once, as a partial result.
    service.routeFile(POOL, {}, "ztb/pool_one.json");
    service.route(vrn::PATH, {}, "{}");
    Result result = runWorker("2024-03-15", true);
    // The second answer equals the first, which stops the run. Its stock is not added twice, in
    // contrast to a code repeated within one page.
    QCOMPARE(service.requestsTo(POOL).size(), 2);
    QCOMPARE(result.rows.size(), 1);
    QCOMPARE(result.failures, 1);

    // Pages that differ and never end: the cap.
    service.clearRequests();
    // One page beyond the cap is registered, so the run does not end for want of pages. Each page
    // has a stock of its own, because a repeated one would stop the run early.
    for (int n = 1; n <= ztb::MAX_POOL_PAGES + 1; ++n)
        service.route(POOL, {{"page", QString::number(n)}},
                      QStringLiteral(R"({"data":{"info":[{"code":"%1","name":"甲"}]}})")
                          .arg(n, 6, 10, QLatin1Char('0')).toUtf8());
    result = runWorker("2024-03-15", true);
    QCOMPARE(service.requestsTo(POOL).size(), ztb::MAX_POOL_PAGES);
    QCOMPARE(service.requestsTo(POOL).last().queryValue("page"), QByteArray::number(ztb::MAX_POOL_PAGES));
    QCOMPARE(result.rows.size(), ztb::MAX_POOL_PAGES);
    QCOMPARE(result.failures, 1);
}

void TestZtb::startsDuringARunDoNotMix()
{
    service.routeFile(POOL, {}, "ztb/pool_empty.json");
    service.routeFile(POOL, {{"page", "1"}}, "ztb/pool_page1.json");
    service.route(vrn::PATH, {}, "{}");
    testsupport::OnThread<ZTB> worker;
    QSignalSpy spy(worker.get(), &ZTB::ztbFinished);
    // All three starts use the history form, whose reason requests carry the date; that makes each
    // request traceable to its run.
    for (const char *date : {"2024-03-15", "2024-03-14", "2024-03-13"})
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, QString::fromLatin1(date)),
                                  Q_ARG(bool, false));
    // Asks for at least two results, not exactly three, so the checks below must hold for any
    // number of completed runs.
    QTRY_VERIFY_WITH_TIMEOUT(spy.size() >= 2, 20000);
    // The requests are divided into runs below, which works only if no run is half done when they
    // are read.
    QVERIFY(workerwaits::runsEnded(worker.get()));
    // Each result holds the two stocks of one run; the requests of one run come together.
    for (const QList<QVariant> &args : spy)
        QCOMPARE(args.at(0).value<Rows>().size(), 2);
    const QList<RecordedRequest> sent = service.requests();
    // A run sends four requests: page 1, two reasons and the empty page 2. A remainder would mean
    // an incomplete or a mixed run.
    QCOMPARE(sent.size() % 4, 0);
    for (int i = 0; i < sent.size(); i += 4) {
        const QByteArray day = sent.at(i).queryValue("date");
        // The reasons send the date with dashes and the pool without, so 2024-03-15 has to become
        // 20240315 before the two can be compared.
        for (int j = i + 1; j < i + 3; ++j)
            QCOMPARE(sent.at(j).queryValue("Date").replace("-", ""), day);
        QCOMPARE(sent.at(i + 3).queryValue("date"), day);
    }
}

QTEST_MAIN(TestZtb)
#include "tst_ztb.moc"
