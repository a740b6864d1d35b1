/*
 * Checks the vrnzt worker in its two modes, a live pass and a history pass, against a fake HTTP
 * service, and its row, pool and plate functions directly with small inputs. A test routes the
 * answers of one mode with routeLive or routeHistory and calls runWorker, which starts the worker
 * on its own thread and returns the rows and plates of the first emission. The recorded requests
 * then show what was asked and in which order. The service is shared by the tests and cleared in
 * init, so routes must be set again in each test that runs the worker.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/services.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/vrnzt.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

class TestVrnzt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void liveRowColumns();
    void poolSkipsCapitalStAndEmptyPlates();
    void platesAreDistinctAndSortedByCount();
    void livePassSendsSixRequestsAndEmitsOnce();
    void livePassBoardFilters_data();
    void livePassBoardFilters();
    void historyPassPagesWithReasons();
    void historyPassStopsAtARepeatedPage();
    void failedHistoryPageEmitsWhatWasGathered();
    void startsDuringARunDoNotMix();

private:
    void routeLive();
    void routeHistory();
    Rows runWorker(const QString &date, bool jxNew, BoardFlags flags, Rows *plates = nullptr);
    FakeService service;
};

void TestVrnzt::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // Drops notices, since failing answers are part of these tests; the test that counts notices
    // puts in its own presenter and then sets this one back.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestVrnzt::init()
{
    service.clearRoutes();
    service.clearRequests();
}

// A live pass needs the pool and five lists. The lists share one path and differ only in PidType,
// so each number from 1 to 5 gets its own file.
void TestVrnzt::routeLive()
{
    service.routeFile("/api/pool/detail", {{"pool_name", "limit_up"}}, "vrnzt/pool.json");
    for (int n = 1; n <= 5; ++n)
        service.routeFile(vrn::PATH, {{"a", "DailyLimitPerformance"}, {"PidType", QString::number(n)}},
                          QStringLiteral("vrnzt/live%1.json").arg(n));
}

// The list route without an Index answers the later pages with an empty list, which ends the
// paging, and the one for Index 0 gives the first page. This relies on the route that matches more
// parameters winning.
void TestVrnzt::routeHistory()
{
    service.routeFile(vrn::PATH, {{"a", "GetPlateInfo"}}, "vrnzt/plates.json");
    service.route(vrn::PATH, {{"a", "HisDaBanList"}}, "{\"list\":[]}");
    service.routeFile(vrn::PATH, {{"a", "HisDaBanList"}, {"Index", "0"}}, "vrnzt/history_page1.json");
    service.routeFile(vrn::PATH, {{"a", "KLineZhangTingReason"}, {"StockID", "000001"}}, "vrnzt/reason_000001.json");
    service.routeFile(vrn::PATH, {{"a", "KLineZhangTingReason"}, {"StockID", "300750"}}, "vrnzt/reason_300750.json");
}

// jxNew chooses the pass: true is live, false is history. When nothing arrives within 20 seconds
// the result is empty and plates is left as it was.
Rows TestVrnzt::runWorker(const QString &date, bool jxNew, BoardFlags flags, Rows *plates)
{
    testsupport::OnThread<VRNZT> worker;
    QSignalSpy spy(worker.get(), &VRNZT::vrnztFinished);
    // The four flags are plain bools in a row, so nothing but this order (st, kc, cy, zhuban) ties
    // them to the parameters of run.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew),
                              Q_ARG(bool, flags.st), Q_ARG(bool, flags.kc), Q_ARG(bool, flags.cy),
                              Q_ARG(bool, flags.zhuban));
    if (!testsupport::received(spy, 20000))
        return {};
    if (plates)
        *plates = spy.at(0).at(1).value<Rows>();
    return spy.at(0).at(0).value<Rows>();
}

// Traces a list item into its 13 columns. Position 5 and the count at position 16 join to
// "机器人(5)", position 8 with 123456789 becomes "1.23亿", position 13 with 1234567 becomes "123.5万",
// and position 14 is rounded to four decimals.
void TestVrnzt::liveRowColumns()
{
    const QJsonArray element = QJsonDocument::fromJson(
        R"(["300001","甲科技",0,0,0,"机器人",150000000,200000000,123456789,0,0,987654321,0,1234567,12.3456789,2,5])")
        .array();
    QJsonObject pool;
    // The later time stands before the earlier one here, while the row shows them the other way
    // round: column 3 takes entry 3 and column 4 takes entry 2.
    pool.insert("300001", QJsonArray{"机器人", "理由", "1715913000", "1715909400"});
    const QStringList row = vrnzt::liveRow(element, pool);
    QCOMPARE(row, (QStringList{"300001", "甲科技", "机器人(5)", "1715909400", "1715913000", "2", "1.23亿", "9.88亿",
                                "12.3457", "123.5万", "1.50亿", "2.00亿", "理由"}));
    // A stock the pool does not know still gets a full row, with "0" for both times, which the
    // sort of the live pass places last, and an empty reason.
    const QStringList unpooled = vrnzt::liveRow(element, QJsonObject());
    QCOMPARE(unpooled.at(3), QStringLiteral("0"));
    QCOMPARE(unpooled.at(4), QStringLiteral("0"));
    QCOMPARE(unpooled.at(12), QString());
}

void TestVrnzt::poolSkipsCapitalStAndEmptyPlates()
{
    const QJsonObject pool = vrnzt::parsePool(QJsonDocument::fromJson(FakeService::fixture("vrnzt/pool.json")).object());
    QCOMPARE(pool.keys(), QStringList{"300001"});
    // The places are those liveRow reads: plate, reason, later time, earlier time. Changing their
    // order here means changing it there too.
    const QJsonArray entry = pool.value("300001").toArray();
    QCOMPARE(entry.at(0).toString(), QStringLiteral("机器人"));
    QCOMPARE(entry.at(1).toString(), QStringLiteral("政策催化;订单增长"));
    QCOMPARE(entry.at(2).toString(), QStringLiteral("1715913000"));
    QCOMPARE(entry.at(3).toString(), QStringLiteral("1715909400"));
    // A small-letter "st" name is kept.
    const QJsonObject lower = vrnzt::parsePool(QJsonDocument::fromJson(
        R"({"data":[{"stock_chi_name":"丙st","symbol":"000003","surge_reason":{"related_plates":[{"plate_name":"p"}]}}]})")
        .object());
    QVERIFY(lower.contains("000003"));
}

void TestVrnzt::platesAreDistinctAndSortedByCount()
{
    // The first two texts are equal once the blanks are trimmed and give one plate, while "机器人(6)"
    // has another count and stays beside it. Counts are sorted as numbers: as text, "9" would come
    // before "12".
    const Rows plates = vrnzt::platesFromTexts({"机器人(5)", " 机器人 (5)", "机器人(6)", "a(12)", "b(9)", "c(10)"});
    QCOMPARE(plates, (Rows{{"a", "12"}, {"c", "10"}, {"b", "9"}, {"机器人", "6"}, {"机器人", "5"}}));
}

void TestVrnzt::livePassSendsSixRequestsAndEmitsOnce()
{
    routeLive();
    testsupport::LogCapture log;
    Rows plates;
    const Rows rows = runWorker("2024-05-17", true, BoardFlags(), &plates);
    const QList<RecordedRequest> sent = service.requests();
    // The pool comes first because the rows take their times and reasons from it. The date given
    // to run appears in none of the six targets.
    QCOMPARE(sent.size(), 6);
    QCOMPARE(sent.at(0).target, QByteArray("/api/pool/detail?pool_name=limit_up"));
    for (int n = 1; n <= 5; ++n) {
        QCOMPARE(sent.at(n).target,
                 QByteArray("/w1/api/index.php?Order=0&a=DailyLimitPerformance&st=2000&Type=4&c=HomeDingPan&PhoneOSNew=1"
                            "&Index=0&PidType=") + QByteArray::number(n));
        QCOMPARE(sent.at(n).header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.at(n).header("user-agent"), MOBILE_USER_AGENT);
    }
    // Sorted by the last limit-up time, latest first; stocks without a pool entry ("0") last.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0).at(0), QStringLiteral("300001"));
    QCOMPARE(rows.at(0).at(12), QStringLiteral("政策催化;订单增长"));
    QCOMPARE(rows.at(3).at(4), QStringLiteral("0"));
    // value(0) yields an empty list when there are no plates, so a failure shows as a mismatch
    // instead of an assertion in at(0).
    QCOMPARE(plates.value(0), (QStringList{"芯片", "12"}));
    QVERIFY(plates.contains(QStringList{"机器人", "5"}));
    QVERIFY(plates.contains(QStringList{"重组", "6"}));
    QCOMPARE(plates.size(), 3);
}

// A flag set to true removes stocks. Of the four routed codes, kc drops 688004, cy drops 300001,
// and st and zhuban both drop 000003 and 600002; kc, cy and zhuban together leave none.
void TestVrnzt::livePassBoardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("none") << false << false << false << false << QStringList{"000003", "300001", "600002", "688004"};
    // The filter ignores case, unlike parsePool, which skips only names with a capital ST.
    QTest::newRow("st, any case") << true << false << false << false << QStringList{"300001", "688004"};
    QTest::newRow("star") << false << true << false << false << QStringList{"000003", "300001", "600002"};
    QTest::newRow("chinext") << false << false << true << false << QStringList{"000003", "600002", "688004"};
    QTest::newRow("main board alone") << false << false << false << true << QStringList{"300001", "688004"};
    QTest::newRow("union") << false << true << true << true << QStringList{};
}

void TestVrnzt::livePassBoardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    routeLive();
    BoardFlags flags;
    flags.st = st;
    flags.kc = kc;
    flags.cy = cy;
    flags.zhuban = zhuban;
    QStringList got;
    for (const QStringList &row : runWorker("2024-05-17", true, flags))
        got << row.at(0);
    // The expected codes are listed in ascending order, so the order of the rows plays no part in
    // this test.
    got.sort();
    QCOMPARE(got, codes);
}

// The reasons of a page's stocks are asked before the next page, so the sequence is plates, page
// at Index 0, two reasons, page at Index 60. That last page is empty and ends the pass.
void TestVrnzt::historyPassPagesWithReasons()
{
    routeHistory();
    testsupport::LogCapture log;
    Rows plates;
    const Rows rows = runWorker("2024-03-15", false, BoardFlags(), &plates);
    QStringList targets;
    for (const RecordedRequest &r : service.requests())
        targets << QString::fromUtf8(r.target);
    // The token has to be in the reason requests, and the last check makes sure that none of it is
    // written to the log.
    const QString token = testsupport::testToken(8);
    // The targets are compared as text, so parameter order and the closing "&" count as well.
    QCOMPARE(targets, (QStringList{
        "/w1/api/index.php?a=GetPlateInfo&st=100&c=HisLimitResumption&PhoneOSNew=1&Index=0&Date=2024-03-15",
        "/w1/api/index.php?Order=1&a=HisDaBanList&st=60&c=HisHomeDingPan&PhoneOSNew=1&Index=0&Is_st=1&PidType=1&Type=9"
        "&FilterMotherboard=0&Filter=0&FilterTIB=0&Day=2024-03-15&FilterGem=0&",
        "/w1/api/index.php?a=KLineZhangTingReason&c=HisLimitResumption&PhoneOSNew=1&Token=" + token
            + "&Date=2024-03-15&StockID=000001&UserID=1000002&",
        "/w1/api/index.php?a=KLineZhangTingReason&c=HisLimitResumption&PhoneOSNew=1&Token=" + token
            + "&Date=2024-03-15&StockID=300750&UserID=1000002&",
        "/w1/api/index.php?Order=1&a=HisDaBanList&st=60&c=HisHomeDingPan&PhoneOSNew=1&Index=60&Is_st=1&PidType=1&Type=9"
        "&FilterMotherboard=0&Filter=0&FilterTIB=0&Day=2024-03-15&FilterGem=0&"}));
    // Reason requests carry the user agent and no content type.
    QVERIFY(!service.requests().at(2).hasHeader("content-type"));
    QCOMPARE(service.requests().at(2).header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(rows, (Rows{
        {"000001", "平安银行", "银行(3)", "1715909400", "1715913000", "2连板", "1235万", "9.88亿", "4.5", "80.00亿",
         "3000万", "4000万", "银行走强"},
        {"300750", "宁德时代", "电池(0)", "1715909500", "1715909500", "首板", "0", "1.00亿", "1.25", "90.00亿", "1.00万",
         "2.00万", "电池"}}));
    // The plates of a history pass come from the GetPlateInfo answer and not from the rows, whose
    // texts name 银行 and 电池. A plate with a count of 0 is kept.
    QCOMPARE(plates, (Rows{{"机器人", "5"}, {"芯片", "0"}}));
    QVERIFY(!log.contains(token));
}

void TestVrnzt::historyPassStopsAtARepeatedPage()
{
    // A service that ignores the index: the first page's rows once, and the user is told.
    int failures = 0;
    // The lambda holds a reference to a local variable, so it has to be replaced before this
    // function returns.
    FailureNotifier::setPresenter([&failures](const QString &, int) { ++failures; });
    FailureNotifier::resetThrottle();
    // This page answers whatever Index is asked. The second route takes the plates and reason
    // requests, and as it names no parameter it must not win over the first one.
    service.routeFile(vrn::PATH, {{"a", "HisDaBanList"}}, "vrnzt/history_page1.json");
    service.route(vrn::PATH, {}, "{}");
    const Rows rows = runWorker("2024-03-15", false, BoardFlags());
    // Done before the checks, because a failing QCOMPARE returns at once and would leave the
    // presenter pointing at a dead counter.
    FailureNotifier::setPresenter([](const QString &, int) {});
    // The plates, two pages and the reasons of the first page's two stocks.
    QCOMPARE(service.requestsTo(vrn::PATH).size(), 1 + 2 + 2);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(failures, 1);
}

void TestVrnzt::failedHistoryPageEmitsWhatWasGathered()
{
    service.routeFile(vrn::PATH, {{"a", "GetPlateInfo"}}, "vrnzt/plates.json");
    service.route(vrn::PATH, {{"a", "HisDaBanList"}}, "oops", 500);
    Rows plates;
    QVERIFY(runWorker("2024-03-15", false, BoardFlags(), &plates).isEmpty());
    // The plates are fetched before the page that fails, so they are still emitted although there
    // are no rows.
    QCOMPARE(plates.size(), 2);
    // A date that is no date is not sent.
    service.clearRequests();
    QVERIFY(runWorker("2024-03-15&x=1", false, BoardFlags()).isEmpty());
    QCOMPARE(service.requests().size(), 0);
}

void TestVrnzt::startsDuringARunDoNotMix()
{
    routeHistory();
    routeLive();
    testsupport::OnThread<VRNZT> worker;
    QSignalSpy spy(worker.get(), &VRNZT::vrnztFinished);
    // One history run and two live runs for the same date, so only the mode tells their rows
    // apart: 2 for history and 4 for live. Rows carried over from one pass to another would give a
    // different size, such as 6.
    for (const bool live : {false, true, true})
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "2024-03-15"),
                                  Q_ARG(bool, live), Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false),
                                  Q_ARG(bool, false));
    // Two emissions are enough to go on; the checks below hold for however many have come once the
    // runs have ended.
    QTRY_VERIFY_WITH_TIMEOUT(spy.size() >= 2, 20000);
    QVERIFY(workerwaits::runsEnded(worker.get()));
    // Queued starts arrive one after another; each emission holds the rows of one pass only.
    for (const QList<QVariant> &args : spy) {
        const Rows rows = args.at(0).value<Rows>();
        QVERIFY(rows.size() == 2 || rows.size() == 4);
    }
    // The history run was queued first, so its rows come first.
    QCOMPARE(spy.at(0).at(0).value<Rows>().size(), 2);
}

QTEST_MAIN(TestVrnzt)
#include "tst_vrnzt.moc"
