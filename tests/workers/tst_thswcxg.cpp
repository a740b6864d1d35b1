/*
 * Runs the question worker on its own thread against a local fake service and checks what it sends
 * and what it makes of the answer. A run has two steps: a GET on KEY_PATH fetches a value, then a
 * POST carries the question with that value in the hexin-v header. The answer comes back through
 * thswcxgFinished as rows and column titles, which run() returns as a pair. The rules for single
 * cells are tested without the service, through thswcxg::cellText. Routes, recorded requests and
 * the failure count are shared, so init() clears them before each test function and data row.
 */
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/screening/thswcxg.h"

using Rows = QList<QStringList>;

namespace {
const QString KEY_PATH = QStringLiteral("/thsxgmy/");

// The body is compared byte for byte, with the keys in alphabetical order, four-space indents and
// a final line break. The question is inserted without JSON escaping, so this helper only fits
// questions without quotes, backslashes or control characters.
QByteArray expectedBody(const QByteArray &question)
{
    return "{\n"
           "    \"add_info\": {\n"
           "        \"contentType\": \"json\",\n"
           "        \"searchInfo\": true,\n"
           "        \"urp\": {\n"
           "            \"business\": true,\n"
           "            \"company\": true,\n"
           "            \"scene\": true\n"
           "        }\n"
           "    },\n"
           "    \"page\": 1,\n"
           "    \"perpage\": 5000,\n"
           "    \"question\": \"" + question + "\",\n"
           "    \"source\": \"Ths_iwencai_Xuangu\"\n"
           "}\n";
}

// The text is wrapped in an array and taken out again because a JSON document is built around an
// array or object, while the cell tests need bare values such as 600519 or null. Text that does
// not parse gives an undefined value.
QJsonValue json(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}
}

class TestThswcxg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void headerValueThenQuestion();
    void cellRules_data();
    void cellRules();
    void headerValueFailures_data();
    void headerValueFailures();
    void answerShapes_data();
    void answerShapes();

private:
    // The first part holds the rows, the second the titles, in the order of the signal's
    // arguments.
    QPair<Rows, QStringList> run(const QString &text);
    FakeService service;
    // Raised by the presenter set in initTestCase(), once for each notice shown.
    int failures = 0;
};

void TestThswcxg::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // The presenter is installed once and captures this object, so init() only has to set the
    // counter back to 0.
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestThswcxg::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Several data rows in a sequence each expect one notice, so a notice from the row before must
    // not hold back the next.
    FailureNotifier::resetThrottle();
    failures = 0;
}

QPair<Rows, QStringList> TestThswcxg::run(const QString &text)
{
    testsupport::OnThread<THSWCXG> worker;
    QSignalSpy spy(worker.get(), &THSWCXG::thswcxgFinished);
    // The call is queued, so run() executes in the worker's thread and the text is copied for it.
    // It is found by name at run time: renaming the slot or changing its argument type still
    // compiles, but the call then fails.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, text));
    // On a timeout a marker row is returned, so the caller's comparison fails with readable text
    // and spy.at(0) is never read from an empty spy.
    if (!testsupport::received(spy, 20000))
        return {{{"no result"}}, {}};
    worker.join();
    return {spy.at(0).at(0).value<Rows>(), spy.at(0).at(1).toStringList()};
}

void TestThswcxg::headerValueThenQuestion()
{
    service.routeFile(KEY_PATH, {}, "screening/key.json");
    service.routeFile(thswcxg::PATH, {}, "screening/thswcxg_answer.json");
    // The blanks around the question are deliberate: the body check below expects them to be sent
    // untouched.
    const auto result = run(QString::fromUtf8(u8"  连续涨停天数>=2 "));

    const QList<RecordedRequest> sent = service.requests();
    // Checked before the at() calls, which need both requests to be there; the order in the list
    // is the order of arrival.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).method, QByteArray("GET"));
    QCOMPARE(sent.at(0).target, QByteArray("/thsxgmy/"));
    QCOMPARE(sent.at(1).method, QByteArray("POST"));
    QCOMPARE(sent.at(1).target, QByteArray("/customized/chart/get-robot-data"));
    QCOMPARE(sent.at(1).header("content-type"), QByteArray("application/json"));
    // The fetched value must reach the header unchanged, punctuation included.
    QCOMPARE(sent.at(1).header("hexin-v"), QByteArray("Ab12+/=_.:-z"));
    QVERIFY(sent.at(1).header("user-agent") != MOBILE_USER_AGENT);
    QCOMPARE(sent.at(1).body, expectedBody(u8"  连续涨停天数>=2 "));

    QCOMPARE(result.second, (QStringList{u8"股票简称", u8"涨停时间", u8"连续涨停天数", u8"成交额", u8"涨跌幅", u8"股票代码"}));
    // Times are the exchange's clock; a count sent as text is read as a number; a code sent as a number keeps its
    // digits; an outflow gets the units an inflow gets.
    QCOMPARE(result.first, (Rows{{u8"贵州茅台", "09:30:00", "3", u8"1.23亿", "-0.85", "600519"},
                                 {u8"宁德时代", "--", "2", u8"-2.50亿", "1500.00", "300750"}}));
    QCOMPARE(failures, 0);
}

void TestThswcxg::cellRules_data()
{
    // The key selects the rule for a cell, so equal values can give different texts: 600519 under
    // "code" stays as it is, while a plain number gets two decimals or a unit.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("code number") << "code" << QByteArray("600519") << "600519";
    // Containing "code" is enough for a key to count as a code key; the text then keeps its
    // leading zeros and suffix.
    QTest::newRow("code text") << u8"股票code" << QByteArray("\"000001.SZ\"") << "000001.SZ";
    QTest::newRow("code bool") << "code" << QByteArray("true") << "true";
    QTest::newRow("code null") << "code" << QByteArray("null") << "";
    // The match is case-sensitive, so this value falls through to the number rule.
    QTest::newRow("Code is no code key") << "Code" << QByteArray("12") << "12.00";
    QTest::newRow("time 0") << u8"涨停时间" << QByteArray("0") << "--";
    // The digits are milliseconds since the epoch: 1715909400 seconds is 01:30:00 UTC, which is
    // 09:30:00 at UTC+8. The result must not depend on the time zone of the machine.
    QTest::newRow("time text digits") << u8"涨停时间" << QByteArray("\"1715909400000\"") << "09:30:00";
    // Only a millisecond count is read as a time, so a ready clock text gives the placeholder too.
    QTest::newRow("time clock text") << u8"涨停时间" << QByteArray("\"09:31:02\"") << "--";
    QTest::newRow("days") << u8"连续涨停天数" << QByteArray("3") << "3";
    // Counts are rounded to a whole number, not cut off: 2.6 gives 3.
    QTest::newRow("times count") << u8"涨停次数" << QByteArray("2.6") << "3";
    QTest::newRow("1000") << u8"价" << QByteArray("1000") << "1000.00";
    QTest::newRow("price above 1000 never 0") << u8"价" << QByteArray("1500") << "1500.00";
    // Just below 10000 the value is still printed in full; the unit 万 starts above this.
    QTest::newRow("9999.4") << u8"价" << QByteArray("9999.4") << "9999.40";
    // In 万 the decimals shrink as the value grows: 5.6789 becomes 5.68, 123.4567 becomes 123.5 and
    // 1234.5678 becomes 1235. From 亿 on, two decimals return.
    QTest::newRow("56789") << u8"额" << QByteArray("56789") << u8"5.68万";
    QTest::newRow("1234567") << u8"额" << QByteArray("1234567") << u8"123.5万";
    QTest::newRow("12345678") << u8"额" << QByteArray("12345678") << u8"1235万";
    QTest::newRow("123456789") << u8"额" << QByteArray("123456789") << u8"1.23亿";
    QTest::newRow("-0.849") << u8"涨跌幅" << QByteArray("-0.849") << "-0.85";
    QTest::newRow("-1500") << u8"净额" << QByteArray("-1500") << "-1500.00";
    // The unit is chosen by the size without the sign; comparing the signed value with 10000 would
    // leave every outflow without a unit.
    QTest::newRow("-56789") << u8"净额" << QByteArray("-56789") << u8"-5.68万";
    QTest::newRow("-250000000") << u8"净额" << QByteArray("-250000000") << u8"-2.50亿";
    // Blanks are ignored when a text is read as a number, but a text that is no number keeps them,
    // as the 白酒 case shows.
    QTest::newRow("text number with blanks") << u8"涨幅" << QByteArray("\" 12.3 \"") << "12.30";
    QTest::newRow("text amount") << u8"额" << QByteArray("\"123456789\"") << u8"1.23亿";
    QTest::newRow("text no number") << u8"行业" << QByteArray("\" 白酒 \"") << u8" 白酒 ";
    QTest::newRow("text nan is a number out of range") << u8"行业" << QByteArray("\"nan\"") << "0.00";
    // 1e400 is beyond the range of a double, so it must not be shown as infinite; 1e300 fits a
    // double but is still too large to show.
    QTest::newRow("text 1e400") << u8"涨幅" << QByteArray("\"1e400\"") << "0.00";
    QTest::newRow("huge number") << u8"涨幅" << QByteArray("1e300") << "0.00";
    QTest::newRow("empty text") << u8"行业" << QByteArray("\"\"") << "";
    QTest::newRow("true") << u8"是否" << QByteArray("true") << "true";
    QTest::newRow("null") << u8"行业" << QByteArray("null") << "";
    // A nested value has no cell text and leaves the cell empty.
    QTest::newRow("array") << u8"行业" << QByteArray("[1]") << "";
}

void TestThswcxg::cellRules()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    QCOMPARE(thswcxg::cellText(key, json(value)), text);
}

void TestThswcxg::headerValueFailures_data()
{
    // Each reply makes the fetched value unusable in another way: by status, by a missing field,
    // or by content. The \n escape becomes a real line break once parsed, which would split the
    // header in two.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::newRow("fetch fails") << QByteArray("{}") << 503;
    QTest::newRow("no data") << QByteArray("{\"msg\": 1}") << 200;
    QTest::newRow("line break") << QByteArray("{\"data\": \"v\\nX: 1\"}") << 200;
}

void TestThswcxg::headerValueFailures()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    service.route(KEY_PATH, {}, reply, status);
    service.routeFile(thswcxg::PATH, {}, "screening/thswcxg_two_columns.json");
    const auto result = run(QStringLiteral("x"));
    // The question still goes; the network layer sends no header for an empty value.
    const QList<RecordedRequest> posts = service.requestsTo(thswcxg::PATH);
    QCOMPARE(posts.size(), 1);
    QVERIFY(!posts.at(0).hasHeader("hexin-v"));
    QCOMPARE(posts.at(0).body, expectedBody("x"));
    // The three rows show that the answer is still read in full after the failed fetch.
    QCOMPARE(result.first.size(), 3);
    // The question itself succeeds, so the single notice belongs to the fetch.
    QCOMPARE(failures, 1);
}

// Covers how an answer becomes titles and rows. A row number column, recognised by its title or by
// its counting values, is left out, and so the cells of each row have to shift with the titles.
void TestThswcxg::answerShapes_data()
{
    // The reply and status are used only when the fixture name is empty.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("notices");
    QTest::newRow("two columns, three rows") << QByteArray() << 200 << "screening/thswcxg_two_columns.json"
                                             << QStringList{u8"股票代码"}
                                             << Rows{{"600519"}, {"000001"}, {"300750"}} << 0;
    // As the service sends it: one component, shown as the stock table, columns named by their keys, the code
    // first with its exchange and the bare code in a key of the row.
    QTest::newRow("real answer") << QByteArray() << 200 << "screening/thswcxg_real.json"
                                 << QStringList{u8"股票代码", u8"股票简称", u8"最新涨跌幅", u8"收盘价:不复权[20260807]",
                                                u8"股票市场类型"}
                                 << Rows{{"688496.SH", u8"清越科技", "12.50", "8.01", u8"a股"},
                                         {"002261.SZ", u8"拓维信息", "10.02", "25.27", u8"a股"},
                                         {"920099.BJ", u8"瑞华技术", "-3.10", "30.50", u8"a股"}}
                                 << 0;
    // The table is found by its show_type, here behind another component. Its columns lack the
    // code, so the code key of the row is added as a last column; in the real answer a code column
    // exists and none is added.
    QTest::newRow("table component anywhere, bare codes last")
        << QByteArray(u8"{\"data\": {\"answer\": [{\"txt\": [{\"content\": {\"components\": [{\"show_type\": \"txt\"},"
                      u8"{\"show_type\": \"xuangu_tableV1\", \"data\": {\"columns\": [{\"key\": \"股票简称\"}],"
                      u8"\"datas\": [{\"股票简称\": \"甲\", \"code\": \"600519\"}]}}]}}]}]}}")
        << 200 << QString() << QStringList{u8"股票简称", u8"股票代码"} << Rows{{u8"甲", "600519"}} << 0;
    // A row number of a later page counts from its first row's place.
    QTest::newRow("titled 序号, counting from 7")
        << QByteArray(u8"{\"data\": {\"answer\": [{\"txt\": [{\"content\": {\"components\": [{\"show_type\": "
                      u8"\"xuangu_tableV1\", \"data\": {\"columns\": [{\"key\": \"序号\", \"index_name\": \"序号\"}, "
                      u8"{\"key\": \"股票代码\"}], \"datas\": [{\"序号\": 7, \"股票代码\": \"600519.SH\"}, "
                      u8"{\"序号\": 8, \"股票代码\": \"000001.SZ\"}]}}]}}]}]}}")
        << 200 << QString() << QStringList{u8"股票代码"} << Rows{{"600519.SH"}, {"000001.SZ"}} << 0;
    // Without a table there is nothing to show, and the user gets one notice instead of a silent
    // empty result.
    QTest::newRow("fewer than three components, none a table")
        << QByteArray("{\"data\": {\"answer\": [{\"txt\": [{\"content\": {\"components\": [{}, {}]}}]}]}}") << 200
        << QString() << QStringList{} << Rows{} << 1;
    QTest::newRow("no data object") << QByteArray("{\"status_code\": -1}") << 200 << QString() << QStringList{}
                                    << Rows{} << 1;
    QTest::newRow("failed question") << QByteArray("{}") << 500 << QString() << QStringList{} << Rows{} << 1;
}

void TestThswcxg::answerShapes()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(QString, fixture);
    QFETCH(QStringList, titles);
    QFETCH(Rows, rows);
    QFETCH(int, notices);
    // The fetch succeeds here, so the notices counted below come from the answer alone.
    service.routeFile(KEY_PATH, {}, "screening/key.json");
    if (fixture.isEmpty())
        service.route(thswcxg::PATH, {}, reply, status);
    else
        service.routeFile(thswcxg::PATH, {}, fixture);
    const auto result = run(QStringLiteral("x"));
    // Titles and rows are compared separately, as a column dropped from only one of them would put
    // cells under the wrong title.
    QCOMPARE(result.second, titles);
    QCOMPARE(result.first, rows);
    QCOMPARE(failures, notices);
}

// No widgets are used, so a core application with an event loop is enough.
QTEST_GUILESS_MAIN(TestThswcxg)
#include "tst_thswcxg.moc"
