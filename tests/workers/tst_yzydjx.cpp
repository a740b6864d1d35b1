/*
 * Runs the YZYDJX worker and its free functions against a fake HTTP service inside the test
 * process. The data-driven tests call the functions that split a text, format a number and build
 * the request body, while the others run the worker on its own thread and read its two signals.
 * The cookie, token and frozen clock are set once for the whole class and checked later in the
 * sent headers. Routes and recorded requests are cleared before each test and data row, so a test
 * that reaches the service must register its own route first.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/yzydjx.h"

using Rows = QList<QStringList>;

namespace {
const QString PATH = QStringLiteral("/jystock-app/api/v1/action/list");
const QString COOKIE = QStringLiteral("SESSION=QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVowMTIzNDU2Nzg5; Hm_lvt_abc=1700000000,1700000100; Hm_lpvt_abc=1700000100");
const QString TOKEN = QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9");
// Fixed in UTC so that the milliseconds in the Timestamp header do not depend on the machine's
// time zone.
const QDateTime NOW(QDate(2025, 6, 13), QTime(15, 30, 0), Qt::UTC);
}

class TestYzydjx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void splitExpound_data();
    void splitExpound();
    void hundredths_data();
    void hundredths();
    void bodyIsIndentedWithSortedKeys();
    void runPostsOnceWithTheHeadersInOrder();
    void emptyListIsNoFailure();
    void failedRequestsSaySo_data();
    void failedRequestsSaySo();
    void dateThatIsNoDateIsNotSent();

private:
    Rows runWorker(const QString &date, bool *failed = nullptr);
    FakeService service;
};

void TestYzydjx::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    Services::setValue(Keys::COMMUNITY_COOKIE, COOKIE);
    Services::setValue(Keys::COMMUNITY_ACCESS_TOKEN, TOKEN);
    // The presenter does nothing here: these tests learn of a failure from the worker's
    // yzydjxFailed signal instead.
    FailureNotifier::setPresenter([](const QString &, int) {});
    Clock::setNow(NOW);
}

void TestYzydjx::cleanupTestCase()
{
    Clock::reset();
}

void TestYzydjx::init()
{
    service.clearRoutes();
    service.clearRequests();
}

// Returns the rows of the first yzydjxFinished. On a timeout it returns a row no test expects, so
// a missing signal cannot pass for an empty list. In that case *failed is not written, which is
// why callers start it at the opposite of what they expect.
Rows TestYzydjx::runWorker(const QString &date, bool *failed)
{
    testsupport::OnThread<YZYDJX> worker;
    // Both spies are connected before run is queued, so no emission can slip by before they
    // listen.
    QSignalSpy spy(worker.get(), &YZYDJX::yzydjxFinished);
    QSignalSpy failures(worker.get(), &YZYDJX::yzydjxFailed);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date));
    if (!testsupport::received(spy, 20000))
        return {{"no emission"}};
    // Read once yzydjxFinished has arrived: a yzydjxFailed emitted after it could be missed.
    if (failed)
        *failed = !failures.isEmpty();
    return spy.at(0).at(0).value<Rows>();
}

void TestYzydjx::splitExpound_data()
{
    QTest::addColumn<QString>("expound");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("points");
    QTest::newRow("reason then points") << "A1、B2、C" << "A" << "1、B2、C";
    // The reason is the text before the first numbered point, and it is also cut out wherever it
    // returns later: "涨价预期" becomes "预期" and the last point is left with its number alone.
    QTest::newRow("reason again later") << "涨价1、涨价预期2、涨价" << "涨价" << "1、预期2、";
    // With nothing before the first point the reason is empty, and the points must then come
    // through whole.
    QTest::newRow("begins with points") << "1、B2、C" << "" << "1、B2、C";
    QTest::newRow("no points") << "只有原因" << "只有原因" << "";
    // Only "\n" is dropped. The "\r" before it stays at the end of the reason, so "A\r" is
    // expected and not "A".
    QTest::newRow("line feeds go, returns stay") << "A\r\n1、B\n2、C" << "A\r" << "1、B2、C";
    QTest::newRow("empty") << "" << "" << "";
}

void TestYzydjx::splitExpound()
{
    QFETCH(QString, expound);
    QFETCH(QString, reason);
    QFETCH(QString, points);
    const QPair<QString, QString> split = yzydjx::splitExpound(expound);
    QCOMPARE(split.first, reason);
    QCOMPARE(split.second, points);
}

void TestYzydjx::hundredths_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1234") << QJsonValue(1234) << "12.34";
    QTest::newRow("1000") << QJsonValue(1000) << "10";
    QTest::newRow("-998") << QJsonValue(-998) << "-9.98";
    QTest::newRow("six digits") << QJsonValue(123456) << "1234.56";
    // The result has six significant digits and no trailing zeros: 12345678 / 100 is 123456.78 and
    // rounds to 123457, while 123456 / 100 fits as 1234.56 and 1000 / 100 is plain 10.
    QTest::newRow("eight digits") << QJsonValue(12345678) << "123457";
    QTest::newRow("not whole") << QJsonValue(12.34) << "0";
    QTest::newRow("text") << QJsonValue("1234") << "0";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "0";
}

void TestYzydjx::hundredths()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    QJsonObject info;
    // The "missing" row leaves both keys out, which tests an absent field and not one with an odd
    // value.
    if (!value.isUndefined()) {
        info.insert("price", value);
        info.insert("shares_range", value);
    }
    const QJsonObject action{{"code", "sh600001"}, {"article", QJsonObject{{"action_info", info}}}};
    const QJsonObject reply{{"data", QJsonArray{action}}};
    // value() gives empty results where operator[] would be out of range, so an action that yields
    // no row fails the comparisons below and does not crash. Columns 2 and 4 are fed from price
    // and shares_range and must format alike.
    const QStringList row = yzydjx::parseActions(reply).value(0);
    QCOMPARE(row.value(2), text);
    QCOMPARE(row.value(4), text);
}

void TestYzydjx::bodyIsIndentedWithSortedKeys()
{
    // Compared byte for byte: four-space indent, keys in alphabetical order, and a line feed after
    // the closing brace.
    QCOMPARE(yzydjx::body("2025-06-13"),
             QByteArray("{\n    \"action_field_id\": \"recommend,2025-06-13\",\n    \"limit\": 100,\n    \"pc\": 1,\n"
                        "    \"sort_price\": 0,\n    \"sort_range\": 0,\n    \"sort_time\": 0,\n    \"start\": 1\n}\n"));
}

void TestYzydjx::runPostsOnceWithTheHeadersInOrder()
{
    service.routeFile(PATH, {}, "yzydjx/actions.json");
    testsupport::LogCapture log;
    bool failed = true;
    const Rows rows = runWorker("2025-06-13", &failed);
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 1);
    const RecordedRequest &r = sent.at(0);
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, PATH.toUtf8());
    QCOMPARE(r.body, yzydjx::body("2025-06-13"));
    const QByteArray host = "127.0.0.1:" + QByteArray::number(service.port());
    const QList<QPair<QByteArray, QByteArray>> expected{
        {"Content-Type", "application/json"},
        {"cookie", COOKIE.toUtf8()},
        {"origin", service.baseUrl().toUtf8()},
        {"Platform", "3"},
        {"Referer", service.baseUrl().toUtf8() + "/"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/117.0.0.0 Safari/537.36"},
        {"Token", TOKEN.toUtf8()},
        {"Sec-Ch-Ua", R"("Google Chrome";v="117", "Not;A=Brand";v="8", "Chromium";v="117")"},
        {"Host", host},
        {"Timestamp", QByteArray::number(NOW.toMSecsSinceEpoch())}};
    // Picks the received headers that are also expected, matching names in any case but keeping
    // the order and spelling they arrived with. Headers the network library adds on its own are
    // ignored, while a wrong order, a changed capital or a header sent twice makes the comparison
    // fail.
    QList<QPair<QByteArray, QByteArray>> ours;
    for (const auto &header : r.headers)
        for (const auto &want : expected)
            if (header.first.toLower() == want.first.toLower())
                ours.append(header);
    QCOMPARE(ours, expected);
    QCOMPARE(rows, (Rows{{"sh600001", "甲股份", "12.34", "3天3板", "10.02", "09:25:00", "机器人龙头",
                          "1、公司发布机器人订单；2、一季度净利增长"},
                         {"sz300002", "乙科技", "0", "首板", "-9.98", "10:01:02", "", "1、算力租赁"},
                         {"sz000003", "丙实业", "0", "", "0", "", "", ""}}));
    QVERIFY(!failed);
    QVERIFY(!log.contains(TOKEN));
    // COOKIE begins with this name, so a log line quoting the cookie from its start would be
    // found.
    QVERIFY(!log.contains(QStringLiteral("SESSION")));
}

void TestYzydjx::emptyListIsNoFailure()
{
    service.route(PATH, {}, "{\"data\":[]}");
    bool failed = true;
    QCOMPARE(runWorker("2025-06-13", &failed), Rows());
    QVERIFY(!failed);
}

void TestYzydjx::failedRequestsSaySo_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // The body holds a usable entry, so rows would appear if the worker read the reply in spite of
    // status 500. The next two rows are the reverse: status 200 with nothing that parses as JSON.
    QTest::newRow("server error") << QByteArray("{\"data\":[{\"code\":\"sh600001\"}]}") << 500;
    QTest::newRow("html page") << QByteArray("<html>login</html>") << 200;
    QTest::newRow("empty body") << QByteArray() << 200;
}

void TestYzydjx::failedRequestsSaySo()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    service.route(PATH, {}, body, status);
    bool failed = false;
    QCOMPARE(runWorker("2025-06-13", &failed), Rows());
    QVERIFY(failed);
}

// The text closes the JSON string and adds a second "limit". It must be refused before anything is
// sent, and the worker must still emit yzydjxFinished with no rows besides reporting the failure.
void TestYzydjx::dateThatIsNoDateIsNotSent()
{
    service.route(PATH, {}, "{\"data\":[]}");
    bool failed = false;
    QCOMPARE(runWorker("2025-06-13\",\"limit\":5", &failed), Rows());
    QVERIFY(service.requests().isEmpty());
    QVERIFY(failed);
}

QTEST_MAIN(TestYzydjx)
#include "tst_yzydjx.moc"
