/*
 * Runs the workers BKZTLD, JYBKLD and XGBBKLD against a local fake HTTP service and checks the
 * requests sent, the rows delivered and the failures reported. Parser cases call the namespace
 * functions on literal JSON. Worker cases register routes first, then start the worker on its own
 * thread, usually through runWorker, which turns the finished signal into a Result. A Result pairs
 * rows, whose first cell is the day and whose others are labels such as 机器人[12], with a JSON
 * object keyed by plate name plus day. Service, clock, settings and failure counter are shared, so
 * init resets them before a case.
 */
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/bkztld.h"
#include "workers/sectors/jybkld.h"
#include "workers/sectors/xgbbkld.h"

using Rows = QList<QStringList>;
using Result = QPair<Rows, QJsonObject>;

namespace {
const QString COOKIE = QStringLiteral("SESSION=c2Vzc2lvbg==; Hm_lvt_aa=1710000000,1710000100; Hm_lpvt_aa=1710000100");
const QString ACCESS_TOKEN = QStringLiteral("0123456789abcdef0123456789abcdef");

// Waits in slices of 50 ms until the spy holds a signal or 20 seconds have passed. The spy is
// looked at before the first wait, so a signal that came earlier is not missed. False means that
// the time ran out.
bool arrived(QSignalSpy &spy)
{
    QElapsedTimer timer;
    timer.start();
    while (spy.isEmpty() && timer.elapsed() < 20000)
        spy.wait(50);
    return !spy.isEmpty();
}

// Text that does not parse to a JSON object gives an empty object, so a slip in a literal shows as
// empty results and not as a parse error.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// Trading days oldest first, the newest (2024-05-20) last.
QStringList recent(int n)
{
    // Counts back calendar days, weekends included: recent(3) gives 2024-05-18, 2024-05-19 and
    // 2024-05-20. The last day is the one init pins the clock to.
    QStringList days;
    for (int i = n - 1; i >= 0; --i)
        days << QDate(2024, 5, 20).addDays(-i).toString(QStringLiteral("yyyy-MM-dd"));
    return days;
}

// The same days turned round: newestFirst(2) gives 2024-05-20, 2024-05-19.
QStringList newestFirst(int n)
{
    QStringList days = recent(n);
    std::reverse(days.begin(), days.end());
    return days;
}

// A stock is read by position: 0 is the code, 1 the name, 6 the time and 9 the board text. The
// expectations of ladderColumnsAndStocks rest on the oddities here: one time sent as text, one
// count sent as text, a plate with neither name nor stocks, and 机器人 listed twice.
const QByteArray LADDER = R"({"list":[
  {"ZSName":"机器人","num":12,"StockList":[["002085","万丰奥威",0,0,0,0,1716168605,0,0,"2连板"],
                                            ["300024","机器人",0,0,0,0,"1716166800",0,0,"首板"]]},
  {"ZSName":"芯片","num":"3","StockList":[["688001","芯一",0,0,0,0,1716170000,0,0,"3天2板"]]},
  {"num":2},
  {"ZSName":"机器人","num":1,"StockList":[]}]})";

// The whole target is compared as text, so the order of the parameters and the closing & matter.
// Unlike the history target it carries no date.
const QString LIVE_LADDER = sectorhosts::QUOTE + QStringLiteral(
    "?a=GetPlateInfo&st=1000&apiv=w36&c=DailyLimitResumption&PhoneOSNew=1"
    "&DeviceID=dev1-0000-0000-0000-000000000000&VerSion=5.14.0.0&Index=0&");

// The day is appended last and unescaped, as in the target the worker is expected to send.
QString historyLadder(const QString &day)
{
    return sectorhosts::HISTORY + QStringLiteral("?a=GetPlateInfo&st=100&c=HisLimitResumption&PhoneOSNew=1&Index=0"
                                                 "&Date=") + day;
}
}

// A slot ending in _data fills the table for the slot it is named after. Qt Test calls init and
// cleanup around each row, so a clock, route or setting changed in one row is put back before the
// next.
class TestPlateLadders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void boardCounts_data();
    void boardCounts();
    void ladderColumnsAndStocks();
    void ladderDays_data();
    void ladderDays();
    void ladderFailedDay();
    void fieldLabelsAndStocks();
    void fieldRequestsPerDay();
    void fieldRepliesOfAnotherShape_data();
    void fieldRepliesOfAnotherShape();
    void poolPlatesAndStocks();
    void poolRequestsPerDay();
    void aPoolStartDuringARunWaitsAndKeepsItsOwnRows();
    void daysOfAnotherType_data();
    void daysOfAnotherType();

private:
    // W cannot be deduced from the arguments, so callers name it; the signal and the arguments of
    // run are deduced.
    template <typename W, typename Signal, typename... Args>
    Result runWorker(Signal signal, Args... args);
    FakeService service;
    // Counts calls of the presenter installed in initTestCase. Since init sets it to 0, a test
    // reads the failures of its own run.
    int failures = 0;
};

void TestPlateLadders::initTestCase()
{
    QVERIFY(service.start());
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestPlateLadders::init()
{
    // The settings are written again for each row because fieldRepliesOfAnotherShape stores a
    // different cookie.
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    Services::setValue(Keys::COMMUNITY_ACCESS_TOKEN, ACCESS_TOKEN);
    Services::setValue(Keys::COMMUNITY_COOKIE, COOKIE);
    service.clearRoutes();
    service.clearRequests();
    // Without this a notice shown in an earlier test could hold back the one a later test counts.
    FailureNotifier::resetThrottle();
    failures = 0;
    // After the close at the exchange; still the morning of the same day in New York.
    Clock::setNow(QDateTime(QDate(2024, 5, 20), QTime(17, 0)));
}

void TestPlateLadders::cleanup()
{
    // Ends the pinned time, so it does not outlast the test that set it.
    Clock::reset();
}

// Starts W::run on the worker's thread and returns the first emission as rows and stocks. When no
// signal comes within the limit of arrived, the rows hold the text "no signal", which makes the
// caller's comparison fail with a readable value, even where empty rows are expected.
template <typename W, typename Signal, typename... Args>
Result TestPlateLadders::runWorker(Signal signal, Args... args)
{
    testsupport::OnThread<W> worker;
    // The spy has to be connected before the run is queued, or a quick run could finish unseen.
    QSignalSpy spy(worker.get(), signal);
    W *w = worker.get();
    // The queued call is carried out by the event loop of the thread the worker lives on. The
    // arguments are captured by value because the call happens after this statement has returned.
    QMetaObject::invokeMethod(w, [w, args...] { w->run(args...); }, Qt::QueuedConnection);
    if (!arrived(spy))
        return {{{"no signal"}}, {}};
    // The thread is ended before the spy is read, so nothing is added to the spy meanwhile.
    worker.join();
    return {spy.at(0).at(0).template value<Rows>(), spy.at(0).at(1).toJsonObject()};
}

void TestPlateLadders::boardCounts_data()
{
    // Both parsers run on the same text and have their own expected column, so they may come to
    // differ; at present the two agree in each row.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ladder");
    QTest::addColumn<QString>("fields");
    QTest::newRow("empty") << "" << "1" << "1";
    QTest::newRow("null") << "null" << "1" << "1";
    QTest::newRow("2连板") << "2连板" << "2" << "2";
    QTest::newRow("12连板") << "12连板" << "12" << "12";
    QTest::newRow("首板") << "首板" << "1" << "1";
    // Days and boards are joined as "3_2" when they differ. When they are equal, as in 4天4板, the
    // single number 4 is left.
    QTest::newRow("3天2板") << "3天2板" << "3_2" << "3_2";
    QTest::newRow("4天4板") << "4天4板" << "4" << "4";
    // One number or none: a count all the same, never a crash.
    QTest::newRow("5板") << "5板" << "5" << "5";
    QTest::newRow("反包") << "反包" << "1" << "1";
}

void TestPlateLadders::boardCounts()
{
    QFETCH(QString, text);
    QFETCH(QString, ladder);
    QFETCH(QString, fields);
    QCOMPARE(bkztld::parseBoardCount(text), ladder);
    QCOMPARE(jybkld::parseBoardCount(text), fields);
}

void TestPlateLadders::ladderColumnsAndStocks()
{
    QJsonObject stocks;
    // The column starts with the day, followed by one label per plate in the order of the reply.
    // The count of 芯片 is the text "3" in the literal and reads as 0, so the label is 芯片[0].
    const QStringList column = bkztld::parsePlates(json(LADDER).value("list").toArray(), "2024-05-17", &stocks);
    // A plate without a name labels "[2]"; a plate named twice keeps both labels and the later stocks.
    QCOMPARE(column, (QStringList{"2024-05-17", "机器人[12]", "芯片[0]", "[2]", "机器人[1]"}));
    // The second 机器人 has an empty stock list, and it has replaced the two stocks of the first
    // under the same key.
    QCOMPARE(stocks.value("机器人2024-05-17").toArray(), QJsonArray());
    QCOMPARE(stocks.value("芯片2024-05-17").toArray(),
             (QJsonArray{QJsonArray{"688001", "芯一", 1716170000, "3_2"}}));
    // The plate without a name is stored under the day alone, and its missing stock list becomes
    // an array all the same.
    QVERIFY(stocks.value("2024-05-17").isArray());
    // The first plate is parsed by itself because in the full ladder its stocks are overwritten.
    // The time sent as the text "1716166800" comes out as a number, like its neighbour's.
    QJsonObject first;
    bkztld::parsePlates(QJsonArray{json(LADDER).value("list").toArray().at(0)}, "2024-05-17", &first);
    QCOMPARE(first.value("机器人2024-05-17").toArray(),
             (QJsonArray{QJsonArray{"002085", "万丰奥威", 1716168605, "2"}, QJsonArray{"300024", "机器人", 1716166800, "1"}}));
}

void TestPlateLadders::ladderDays_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("days");
    const QStringList twenty = recent(20);
    // Indices 18 down to 0 are 2024-05-19 down to 2024-05-01: the 19 days before the newest, in
    // the order in which the worker asks for them and shows them.
    QStringList older;
    QStringList olderDays;
    for (int i = 18; i >= 0; --i) {
        older << historyLadder(twenty.at(i));
        olderDays << twenty.at(i);
    }
    // With jxNew set the last date becomes the first column. At 15:00 it gets a column but no
    // request, so 19 targets stand against 20 days.
    QTest::newRow("newest day before the close: no live request")
        << QTime(15, 0) << twenty << true << older << (QStringList{twenty.last()} + olderDays);
    // 16:30 is itself late enough: the live request is sent, and it goes out before the history
    // ones.
    QTest::newRow("newest day at 16:30") << QTime(16, 30) << twenty << true << (QStringList{LIVE_LADDER} + older)
                                         << (QStringList{twenty.last()} + olderDays);
    QTest::newRow("one day, live only") << QTime(17, 0) << recent(1) << true << QStringList{LIVE_LADDER} << recent(1);
    const QStringList seven = newestFirst(7);
    QStringList sevenAsked;
    for (const QString &day : seven)
        sevenAsked << historyLadder(day);
    // Without jxNew the dates are asked and shown in the order given, all from the history
    // service.
    QTest::newRow("earlier day, seven days") << QTime(10, 0) << seven << false << sevenAsked << seven;
    // No dates means no request, but the finished signal still has to come, or the rows would hold
    // "no signal".
    QTest::newRow("nothing") << QTime(10, 0) << QStringList() << false << QStringList() << QStringList();
}

void TestPlateLadders::ladderDays()
{
    QFETCH(QTime, time);
    QFETCH(QStringList, dates);
    QFETCH(bool, jxNew);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, days);
    Clock::setNow(QDateTime(QDate(2024, 5, 20), time));
    // The two services answer with different plates, 机器人 live and 旧 from history, so a label tells
    // which service filled a column.
    service.route(sectorhosts::QUOTE, {{"a", "GetPlateInfo"}}, LADDER);
    service.route(sectorhosts::HISTORY, {{"a", "GetPlateInfo"}}, R"({"list":[{"ZSName":"旧","num":1,"StockList":[]}]})");
    const Result result = runWorker<BKZTLD>(&BKZTLD::bkztldFinished, dates, jxNew);
    QCOMPARE(service.targets(), asked);
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    QStringList shown;
    for (const QStringList &column : result.first)
        shown << column.value(0);
    QCOMPARE(shown, days);
    // Before 16:30 the newest day is filled with three placeholder cells in place of plates.
    if (time < QTime(16, 30) && jxNew) {
        QCOMPARE(result.first.at(0), (QStringList{recent(20).last(), "未收盘", "未收盘", "未收盘"}));
        QCOMPARE(result.second.value(QString()), QJsonValue(QString()));
    }
    // 机器人[12] exists in the live reply alone, so this proves that the first column was filled from
    // it.
    if (!days.isEmpty() && !asked.isEmpty() && asked.first() == LIVE_LADDER)
        QCOMPARE(result.first.at(0).value(1), QStringLiteral("机器人[12]"));
}

void TestPlateLadders::ladderFailedDay()
{
    service.route(sectorhosts::HISTORY, {{"a", "GetPlateInfo"}}, LADDER);
    // Both routes match a request for 2024-05-16; the one with more keys answers it, although it
    // was added later.
    service.route(sectorhosts::HISTORY, {{"a", "GetPlateInfo"}, {"Date", "2024-05-16"}}, "down", 502);
    const Result result = runWorker<BKZTLD>(&BKZTLD::bkztldFinished, QStringList{"2024-05-17", "2024-05-16", "x"},
                                            false);
    // Three days but two requests: "x" is no date and is not sent, yet it keeps its place as a row
    // holding its label alone.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(result.first.size(), 3);
    QCOMPARE(result.first.at(1), QStringList{"2024-05-16"});
    QCOMPARE(result.first.at(2), QStringList{"x"});
    QVERIFY(result.second.contains("芯片2024-05-17"));
    QVERIFY(!result.second.contains("芯片2024-05-16"));
    // The 502 and the day that was not sent add up to one notice for the run.
    QCOMPARE(failures, 1);
}

void TestPlateLadders::fieldLabelsAndStocks()
{
    // The entries cover a name used twice, a count sent as text, fields without stocks, an absent
    // board text, and fields whose id is empty or missing.
    const QJsonArray fields = json(R"({"data":[
      {"action_field_id":"a1","name":"低空","count":2,"list":[]},
      {"action_field_id":"a2","name":"X","count":3,"list":[
        {"code":"sz002085","name":"万丰奥威","article":{"action_info":{"time":"09:31:05","num":"2连板"}}},
        {"code":"sh600001","name":"甲","article":{"action_info":{"time":"","num":null}}}]},
      {"action_field_id":"a3","name":"机器人","count":"7","list":[
        {"code":"sz300024","name":"机器人","article":{"action_info":{"time":"10:00","num":"首板"}}}]},
      {"action_field_id":"a4","name":"X","count":5,"list":[
        {"code":"sz000001","name":"乙","article":{"action_info":{"time":"11:00","num":"3天2板"}}},
        {"code":"sz000002","name":"丙","article":{}}]},
      {"action_field_id":"","name":"无号","count":9,"list":[{"code":"sz000003","name":"丁"}]},
      {"name":"无号2","count":9,"list":[]}]})")
                                 .value("data")
                                 .toArray();
    QJsonObject stocks;
    const QStringList column = jybkld::parseFields(fields, "2024-05-17", &stocks);
    // Labels are ordered by falling count: 7, 5, 2. X occurs with counts 3 and 5 and keeps one
    // label, X[5]. The two fields without an id are left out although their count of 9 is the
    // highest.
    QCOMPARE(column, (QStringList{"2024-05-17", "机器人[7]", "X[5]", "低空[2]"}));
    // 低空 has a label but no stocks, so it has no key here. QJsonObject returns its keys sorted,
    // which puts X first.
    QCOMPARE(stocks.keys(), (QStringList{"X2024-05-17", "机器人2024-05-17"}));
    // The stocks of both X fields are joined in reply order, unlike the ladder, where the later
    // list replaces the earlier one. The market prefix is cut, sz002085 to 002085, and a missing
    // or null board text counts as "1".
    QCOMPARE(stocks.value("X2024-05-17").toArray(),
             (QJsonArray{QJsonArray{"002085", "万丰奥威", "09:31:05", "2"}, QJsonArray{"600001", "甲", "", "1"},
                         QJsonArray{"000001", "乙", "11:00", "3_2"}, QJsonArray{"000002", "丙", "", "1"}}));
}

void TestPlateLadders::fieldRequestsPerDay()
{
    service.route(jybkld::PATH, {}, R"({"data":[{"action_field_id":"a","name":"机器人","count":1,"list":[]}]})");
    // The $body key tells the days apart by the posted text, since all days share one path. An
    // empty data list is a valid answer: the day gets a bare row and no notice.
    service.route(jybkld::PATH, {{"$body", "2024-05-16"}}, R"({"data":[]})");
    // The time is given in UTC so that the Timestamp header does not depend on the zone of the
    // machine: 10:00 UTC on 2024-12-16 is 1734343200000 ms since the epoch.
    Clock::setNow(QDateTime(QDate(2024, 12, 16), QTime(10, 0), Qt::UTC));
    const Result result =
        runWorker<JYBKLD>(&JYBKLD::jybkldFinished, QStringList{"2024-05-17", "2024-05-16", "2024-5-15"});
    // The day of another form is not posted.
    QCOMPARE(service.requests().size(), 2);
    const RecordedRequest r = service.requests().at(0);
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/jystock-app/api/v1/action/field"));
    // The body is compared byte by byte, with its indentation and the final line break.
    QCOMPARE(r.body, QByteArray("{\n    \"date\": \"2024-05-17\",\n    \"pc\": 1\n}\n"));
    QCOMPARE(service.requests().at(1).body, QByteArray("{\n    \"date\": \"2024-05-16\",\n    \"pc\": 1\n}\n"));
    QCOMPARE(r.header("cookie"), COOKIE.toUtf8());
    QCOMPARE(r.header("Token"), ACCESS_TOKEN.toUtf8());
    QCOMPARE(r.header("Platform"), QByteArray("3"));
    // Origin, Referer and Host follow the address the service is reached at, so they are built
    // from baseUrl and not written out.
    QCOMPARE(r.header("origin"), service.baseUrl().toUtf8());
    QCOMPARE(r.header("Referer"), service.baseUrl().toUtf8() + "/");
    QCOMPARE(r.header("Host"), QUrl(service.baseUrl()).authority().toUtf8());
    QCOMPARE(r.header("Timestamp"), QByteArray("1734343200000"));
    QCOMPARE(result.first,
             (Rows{{"2024-05-17", "机器人[1]"}, {"2024-05-16"}, {"2024-5-15"}}));
    QCOMPARE(failures, 0);
}

void TestPlateLadders::fieldRepliesOfAnotherShape_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("cookie");
    QTest::addColumn<int>("sent");
    // Status 200 alone is no success: a reply without a data list counts as failed.
    QTest::newRow("no data") << QByteArray(R"({"errCode":"401","msg":"login"})") << 200 << COOKIE << 1;
    QTest::newRow("server error") << QByteArray("{}") << 500 << COOKIE << 1;
    // A line break would end the header line in HTTP, so with such a cookie nothing is sent, which
    // still counts as a failure.
    QTest::newRow("cookie with a line break") << QByteArray("{}") << 200 << QString(COOKIE + "\r\nX: 1") << 0;
}

void TestPlateLadders::fieldRepliesOfAnotherShape()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, cookie);
    QFETCH(int, sent);
    Services::setValue(Keys::COMMUNITY_COOKIE, cookie);
    service.route(jybkld::PATH, {}, body, status);
    const Result result = runWorker<JYBKLD>(&JYBKLD::jybkldFinished, QStringList{"2024-05-17"});
    QCOMPARE(service.requests().size(), sent);
    // Whatever went wrong, the day keeps a row with its label and has no stocks.
    QCOMPARE(result.first, Rows{{"2024-05-17"}});
    QVERIFY(result.second.isEmpty());
    QCOMPARE(failures, 1);
}

void TestPlateLadders::poolPlatesAndStocks()
{
    const QJsonArray pool = json(R"({"data":[
      {"stock_chi_name":"甲","symbol":"600001.SS","limit_up_days":2,"first_limit_up":1716168605,
       "surge_reason":{"related_plates":[{"plate_name":"AB"},{"plate_name":"CD"}]}},
      {"stock_chi_name":"*ST乙","symbol":"600002.SS","surge_reason":{"related_plates":[{"plate_name":"AB"}]}},
      {"stock_chi_name":"Bst丙","symbol":"000003.SZ","first_limit_up":1716166800,
       "surge_reason":{"related_plates":[{"plate_name":"CD"}]}},
      {"stock_chi_name":"丁","symbol":"000004.SZ","surge_reason":{"related_plates":[]}},
      {"stock_chi_name":"戊","symbol":"000005.SZ","surge_reason":{"related_plates":[{"plate_name":""}]}},
      {"stock_chi_name":"己","symbol":"300006.SZ","limit_up_days":1,"first_limit_up":1716170000,
       "surge_reason":{"related_plates":[{"plate_name":"AB"}]}}]})")
                               .value("data")
                               .toArray();
    QJsonObject stocks;
    const QStringList column = xgbbkld::parsePool(pool, "2024-05-17", &stocks);
    // A stock counts for the first of its related plates: 甲 names AB and CD but adds to AB alone,
    // giving AB[2] and CD[1]. *ST乙 is left out for its capital ST, while Bst丙 stays.
    QCOMPARE(column, (QStringList{"2024-05-17", "AB[2]", "CD[1]"}));
    QCOMPARE(stocks.value("AB2024-05-17").toArray(),
             (QJsonArray{QJsonArray{"600001", "甲", 1716168605, "2"}, QJsonArray{"300006", "己", 1716170000, "1"}}));
    // The market suffix is cut from the symbol, and a missing limit_up_days reads as "0", not as
    // the "1" the other parsers give.
    QCOMPARE(stocks.value("CD2024-05-17").toArray(), (QJsonArray{QJsonArray{"000003", "Bst丙", 1716166800, "0"}}));
    // 丁 has no plate and 戊 a plate with an empty name; neither leaves a key.
    QCOMPARE(stocks.size(), 2);
}

void TestPlateLadders::poolRequestsPerDay()
{
    // An empty list of days still ends with a signal, carrying no rows and causing no request.
    QVERIFY(runWorker<XGBBKLD>(&XGBBKLD::xgbbkldFinished, QStringList()).first.isEmpty());
    QVERIFY(service.requests().isEmpty());

    service.route(xgbbkld::PATH, {{"pool_name", "limit_up"}},
                  R"({"data":[{"stock_chi_name":"甲","symbol":"600001.SS",
                      "surge_reason":{"related_plates":[{"plate_name":"AB"}]}}]})");
    // A null data value is no list, so this day fails, while the undated route answers the other
    // two.
    service.route(xgbbkld::PATH, {{"pool_name", "limit_up"}, {"date", "2024-05-16"}}, R"({"data":null})");
    // Just after midnight at the exchange: New York is still on the 19th, the exchange's today is the 20th.
    Clock::setNow(QDateTime(QDate(2024, 5, 20), QTime(0, 30)));
    const Result result =
        runWorker<XGBBKLD>(&XGBBKLD::xgbbkldFinished, QStringList{"2024-05-20", "2024-05-17", "2024-05-16"});
    // The day that is today at the exchange is asked without a date; the earlier ones carry
    // theirs.
    QCOMPARE(service.targets(), (QStringList{"/api/pool/detail?pool_name=limit_up",
                                     "/api/pool/detail?pool_name=limit_up&date=2024-05-17",
                                     "/api/pool/detail?pool_name=limit_up&date=2024-05-16"}));
    QCOMPARE(service.requests().at(0).header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(result.first, (Rows{{"2024-05-20", "AB[1]"}, {"2024-05-17", "AB[1]"}, {"2024-05-16"}}));
    QCOMPARE(result.second.keys(), (QStringList{"AB2024-05-17", "AB2024-05-20"}));
    // A pool without its list counts as failed; the other days still show.
    QCOMPARE(failures, 1);
}

// A start while a day's pool waits on a reply runs after that run: each run's days are its own, in start order.
void TestPlateLadders::aPoolStartDuringARunWaitsAndKeepsItsOwnRows()
{
    // The hanging reply ends by this deadline, so the first run is over after about 1.5 seconds
    // and the second can begin.
    requestlimits::setWorkerDeadlineMs(1500);
    service.route(xgbbkld::PATH, {{"pool_name", "limit_up"}},
                  R"({"data":[{"stock_chi_name":"甲","symbol":"600001.SS",
                      "surge_reason":{"related_plates":[{"plate_name":"AB"}]}}]})");
    service.hang(xgbbkld::PATH, {{"pool_name", "limit_up"}, {"date", "2024-05-16"}});
    testsupport::OnThread<XGBBKLD> worker;
    QSignalSpy spy(worker.get(), &XGBBKLD::xgbbkldFinished);
    XGBBKLD *w = worker.get();
    QMetaObject::invokeMethod(w, [w] { w->run(QStringList{"2024-05-17", "2024-05-16"}); }, Qt::QueuedConnection);
    // The second request is the one left hanging. Once it has arrived, the first run is known to
    // be waiting, which is the moment the next start has to fall into.
    QVERIFY(service.waitForRequests(2));
    QMetaObject::invokeMethod(w, [w] { w->run(QStringList{"2024-05-15"}); }, Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    // The day that timed out keeps a bare row, and 2024-05-15 does not appear among the rows of
    // the first run.
    QCOMPARE(spy.at(0).at(0).value<Rows>(), (Rows{{"2024-05-17", "AB[1]"}, {"2024-05-16"}}));
    QCOMPARE(spy.at(1).at(0).value<Rows>(), (Rows{{"2024-05-15", "AB[1]"}}));
    QCOMPARE(spy.at(1).at(1).value<QJsonObject>().keys(), QStringList{"AB2024-05-15"});
    worker.join();
    QCOMPARE(spy.size(), 2);
    // The shortened deadline would otherwise apply to the tests that follow.
    requestlimits::reset();
}

void TestPlateLadders::daysOfAnotherType_data()
{
    // Per worker a day of one plate 机器人 and a day whose texts are numbers and numbers texts.
    QTest::addColumn<QString>("worker");
    QTest::addColumn<QByteArray>("good");
    QTest::addColumn<QByteArray>("spoiled");
    // False spoils the second day alone, true spoils both.
    QTest::addColumn<bool>("everyDay");
    const QByteArray ladder = R"({"list":[{"ZSName":"机器人","num":1,"StockList":[
        ["002085","万丰奥威",0,0,0,0,1716168605,0,0,"2连板"]]}]})";
    // 1e300 stands where a text belongs and "abc" where a number belongs, while the outer
    // structure stays valid, so the reply parses and fails by its values.
    const QByteArray ladderSpoiled = R"({"list":[{"ZSName":1e300,"num":"abc","StockList":[
        [1e300,1e300,"abc","abc","abc","abc","abc","abc","abc",1e300]]}]})";
    const QByteArray fields = R"({"data":[{"action_field_id":"a","name":"机器人","count":1,"list":[]}]})";
    const QByteArray fieldsSpoiled = R"({"data":[{"action_field_id":1e300,"name":1e300,"count":"abc","list":[]}]})";
    const QByteArray pool = R"({"data":[{"stock_chi_name":"甲","symbol":"600001.SS",
        "surge_reason":{"related_plates":[{"plate_name":"机器人"}]}}]})";
    const QByteArray poolSpoiled = R"({"data":[{"stock_chi_name":1e300,"symbol":1e300,
        "surge_reason":{"related_plates":[{"plate_name":1e300}]}}]})";
    for (bool everyDay : {false, true}) {
        const char *days = everyDay ? "every day: no column stands" : "one day: filled as a failed one";
        QTest::addRow("limit-up ladder, %s", days) << "BKZTLD" << ladder << ladderSpoiled << everyDay;
        QTest::addRow("community fields, %s", days) << "JYBKLD" << fields << fieldsSpoiled << everyDay;
        QTest::addRow("limit-up pool, %s", days) << "XGBBKLD" << pool << poolSpoiled << everyDay;
    }
}

void TestPlateLadders::daysOfAnotherType()
{
    QFETCH(QString, worker);
    QFETCH(QByteArray, good);
    QFETCH(QByteArray, spoiled);
    QFETCH(bool, everyDay);
    const QStringList days{"2024-05-17", "2024-05-16"};
    // The second day is spoiled in both variants; this decides the first.
    const QByteArray first = everyDay ? spoiled : good;
    Result result;
    if (worker == "BKZTLD") {
        service.route(sectorhosts::HISTORY, {{"a", "GetPlateInfo"}, {"Date", days.at(0)}}, first);
        service.route(sectorhosts::HISTORY, {{"a", "GetPlateInfo"}, {"Date", days.at(1)}}, spoiled);
        result = runWorker<BKZTLD>(&BKZTLD::bkztldFinished, days, false);
    } else if (worker == "JYBKLD") {
        service.route(jybkld::PATH, {{"$body", days.at(0)}}, first);
        service.route(jybkld::PATH, {{"$body", days.at(1)}}, spoiled);
        result = runWorker<JYBKLD>(&JYBKLD::jybkldFinished, days);
    } else {
        // Both days lie before the pinned 2024-05-20, so their requests carry a date and match
        // these routes.
        service.route(xgbbkld::PATH, {{"pool_name", "limit_up"}, {"date", days.at(0)}}, first);
        service.route(xgbbkld::PATH, {{"pool_name", "limit_up"}, {"date", days.at(1)}}, spoiled);
        result = runWorker<XGBBKLD>(&XGBBKLD::xgbbkldFinished, days);
    }
    QCOMPARE(service.requests().size(), 2);
    if (everyDay) {
        // When no day could be read the run delivers no rows at all, not two bare ones.
        QCOMPARE(result.first, Rows());
        QVERIFY(result.second.isEmpty());
    } else {
        QCOMPARE(result.first, (Rows{{days.at(0), "机器人[1]"}, {days.at(1)}}));
        // filter keeps keys containing the day, so no plate of the spoiled day may have left
        // stocks behind.
        QVERIFY(result.second.keys().filter(days.at(1)).isEmpty());
    }
    QCOMPARE(failures, 1);
}

// The generated main creates the application object the event loops need. The moc output is
// included below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestPlateLadders)
#include "tst_plateladders.moc"
