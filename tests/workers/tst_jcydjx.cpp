/*
 * Checks the JCYDJX worker, which posts a date to the service and turns the reply into table rows,
 * a stock count and a list of reasons. The body, row, reply and request builders are called
 * directly; runWorker covers the rest by running the worker on its own thread and recording its
 * signals. A failed run emits jcydjxFailed and then still emits jcgsjxFinished with empty data, so
 * waiting for the latter ends every case. Hosts and token are set again before each test, as some
 * tests change them.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/jcydjx.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
const QString COOKIE = QStringLiteral("SESSION=dGVzdC1zZXNzaW9uLXZhbHVl; Hm_lvt_abc=1710000000,1710100000; Hm_lpvt_abc=1710100000");
const QString ACCESS_TOKEN = QStringLiteral("0123456789abcdef0123456789abcdef");
// The second row of every theme's block, after its heading. Its eight cells match jcydjx::COLUMNS,
// the width demanded of all rows.
const QStringList TITLES{"代码", "名称", "最新价", "几天几板", "涨跌幅", "涨停时间", "个股异动原因", "异动解析"};

// Builds a theme's expected heading: the name with its count, then the date, padded with empty
// cells to the full width.
QStringList themeRow(const QString &first, const QString &date)
{
    return QStringList{first, date, "", "", "", "", "", ""};
}

struct Result
{
    bool emitted = false;
    int failedSignals = 0;
    // True if jcydjxFailed came before the finished signal. Listeners may rely on this order to
    // tell a failure from a day without data.
    bool failedFirst = false;
    Rows rows;
    // Starts at -1, since 0 is a real result and must not be mistaken for a run that never
    // finished.
    int num = -1;
    QStringList reasons;
};
}

class TestJcydjx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bodyIsIndentedDateAndPc();
    void stockRowColumns_data();
    void stockRowColumns();
    void themesAfterTheFirstElement_data();
    void themesAfterTheFirstElement();
    void bareHostSettingsGiveSiteOriginAndHostName();
    void postsWithHeadersInOrder();
    void dayWithoutAnalysisIsNoFailure();
    void failedRequestsAreToldApart_data();
    void failedRequestsAreToldApart();
    void unsafeInputIsNotSent_data();
    void unsafeInputIsNotSent();
    void sameDayTwiceGivesTheSameResult();

private:
    Result runWorker(const QString &date, const QString &cookie);
    FakeService service;
};

void TestJcydjx::initTestCase()
{
    QVERIFY(service.start());
    // Swallows the notices; failures are judged here by the worker's own signal.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestJcydjx::init()
{
    // Done for every test and not just once, because two tests overwrite the community host, and
    // their setting would otherwise carry over to the next.
    testsupport::useFakeHosts(service);
    Services::setValue(Keys::COMMUNITY_ACCESS_TOKEN, ACCESS_TOKEN);
    service.clearRoutes();
    service.clearRequests();
}

// Qt Test calls this even after a failed check, so a clock pinned in a test cannot leak into the
// next one.
void TestJcydjx::cleanup()
{
    Clock::reset();
}

// Runs one start and returns what was emitted, or an untouched Result after a timeout.
Result TestJcydjx::runWorker(const QString &date, const QString &cookie)
{
    testsupport::OnThread<JCYDJX> worker;
    Result result;
    // Direct connections on the worker's thread keep the order in which the two signals were emitted.
    QStringList order;
    // The lambdas write to a local list from the worker's thread. That works without a lock
    // because this function reads the list only after the run has ended.
    QObject::connect(worker.get(), &JCYDJX::jcydjxFailed, worker.get(), [&order] { order << "failed"; },
                     Qt::DirectConnection);
    QObject::connect(worker.get(), &JCYDJX::jcgsjxFinished, worker.get(), [&order] { order << "finished"; },
                     Qt::DirectConnection);
    QSignalSpy spy(worker.get(), &JCYDJX::jcgsjxFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(QString, cookie));
    if (!testsupport::received(spy, 20000))
        return result;
    // A second result could only come of the run, and it has ended.
    workerwaits::runsEnded(worker.get());
    // True for exactly one finished signal; a repeated one counts as a failure of the test.
    result.emitted = spy.size() == 1;
    result.failedSignals = order.count("failed");
    result.failedFirst = order.value(0) == "failed";
    result.rows = spy.at(0).at(0).value<Rows>();
    result.num = spy.at(0).at(1).toInt();
    result.reasons = spy.at(0).at(2).toStringList();
    return result;
}

// The body is sent as indented text, so the four-space indent, the key order and the final line
// break are part of what is compared.
void TestJcydjx::bodyIsIndentedDateAndPc()
{
    QCOMPARE(jcydjx::fieldBody("2024-03-15"), QByteArray("{\n    \"date\": \"2024-03-15\",\n    \"pc\": 1\n}\n"));
}

void TestJcydjx::stockRowColumns_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    // Prices and changes arrive in hundredths: 1234 becomes 12.34 and 1001 becomes 10.01. The text
    // before "1、" goes into the reason column, the whole text into the last one, and both lose
    // their ASCII commas and line feeds.
    QTest::newRow("summary then points")
        << QByteArray(R"({"code":"sz300024","name":"机器人A","article":{"action_info":{"price":1234,"num":"3天2板",)"
                      R"("shares_range":1001,"time":"09:35:00","expound":"订单落地,业绩预增\n1、龙头\n2、扩产"}}})")
        << QStringList{"sz300024", "机器人A", "12.34", "3天2板", "10.01", "09:35:00", "订单落地业绩预增",
                       "订单落地业绩预增1、龙头2、扩产"};
    // With nothing before "1、" the reason column stays empty. 1000 is written as 10, without
    // trailing zeros, and the sign of -523 is kept.
    QTest::newRow("begins with the first point")
        << QByteArray(R"({"code":"sz002527","name":"新时达","article":{"action_info":{"price":1000,"shares_range":-523,)"
                      R"("expound":"1、首条"}}})")
        << QStringList{"sz002527", "新时达", "10", "", "-5.23", "", "", "1、首条"};
    // Without a "1、" there is nowhere to split, so both columns hold the full text. Only the ASCII
    // comma and the line feed are removed; similar characters remain.
    QTest::newRow("no numbered point, full-width comma and carriage return stay")
        << QByteArray(R"({"code":"sh603666","name":"亿嘉和","article":{"action_info":{"expound":"没有编号，留下\r"}}})")
        << QStringList{"sh603666", "亿嘉和", "0", "", "0", "", "没有编号，留下\r", "没有编号，留下\r"};
    QTest::newRow("no article") << QByteArray(R"({"code":"sz002129","name":"TCL中环"})")
                                << QStringList{"sz002129", "TCL中环", "0", "", "0", "", "", ""};
    // Only whole JSON numbers count. 12.5 is not rounded and the text "998" is not converted, so
    // both columns show 0.
    QTest::newRow("fraction and text numbers read as 0")
        << QByteArray(R"({"code":"sh601012","article":{"action_info":{"price":12.5,"shares_range":"998"}}})")
        << QStringList{"sh601012", "", "0", "", "0", "", "", ""};
}

void TestJcydjx::stockRowColumns()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(jcydjx::stockRow(QJsonDocument::fromJson(stock).object()), row);
}

void TestJcydjx::themesAfterTheFirstElement_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("num");
    QTest::addColumn<QStringList>("reasons");
    // The first element of data is skipped whatever it holds: here it has both a reason and a
    // list, and neither may show up.
    QTest::newRow("only the overview") << QByteArray(R"({"data":[{"name":"总览","reason":"r","list":[{}]}]})") << 0 << 0
                                       << QStringList();
    QTest::newRow("no data") << QByteArray(R"({"msg":"x"})") << 0 << 0 << QStringList();
    // A theme without stocks still gives its heading and title row, two in all, and its reason.
    // num counts stocks, hence 0, and does not follow the theme's own count of 2.
    QTest::newRow("theme without list")
        << QByteArray(R"({"data":[{},{"name":"重组","date":"2024-03-15","reason":"并购","count":2}]})") << 2 << 0
        << QStringList{"并购"};
    // Two themes with a heading and titles each make four rows; the three and four stocks bring
    // that to 11 rows and a num of 7.
    QTest::newRow("three and four stocks") << FakeService::fixture("jcydjx/field.json") << 11 << 7
                                           << QStringList{"政策利好", "涨价"};
}

void TestJcydjx::themesAfterTheFirstElement()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, rows);
    QFETCH(int, num);
    QFETCH(QStringList, reasons);
    const jcydjx::Field field = jcydjx::parseField(QJsonDocument::fromJson(reply).object());
    QCOMPARE(field.rows.size(), rows);
    QCOMPARE(field.num, num);
    QCOMPARE(field.reasons, reasons);
    // Replies without themes have no title row to look at, and at(1) would run past the end of the
    // list.
    if (rows > 0) {
        QCOMPARE(field.rows.at(1), TITLES);
        for (const QStringList &row : field.rows)
            QCOMPARE(row.size(), jcydjx::COLUMNS);
    }
}

// Host settings may come without a scheme. The request then uses https, the origin and Referer are
// built from the web host, the latter with a closing slash, and the Host header carries the bare
// name of the API host.
void TestJcydjx::bareHostSettingsGiveSiteOriginAndHostName()
{
    Services::setValue(Keys::COMMUNITY_HOST, QStringLiteral("app.jiuyangongshe.com"));
    Services::setValue(Keys::COMMUNITY_WEB_HOST, QStringLiteral("www.jiuyangongshe.com"));
    const ApiRequest request = jcydjx::fieldRequest("2024-03-15", COOKIE, 1710518400000);
    QCOMPARE(requestUrl(request), QStringLiteral("https://app.jiuyangongshe.com/jystock-app/api/v1/action/field"));
    // A map is enough because only values are checked here; postsWithHeadersInOrder covers the
    // order.
    QMap<QByteArray, QByteArray> headers;
    for (const auto &header : request.extraHeaders)
        headers.insert(header.first, header.second);
    QCOMPARE(headers.value("origin"), QByteArray("https://www.jiuyangongshe.com"));
    QCOMPARE(headers.value("Referer"), QByteArray("https://www.jiuyangongshe.com/"));
    QCOMPARE(headers.value("Host"), QByteArray("app.jiuyangongshe.com"));
    QCOMPARE(headers.value("Timestamp"), QByteArray("1710518400000"));
}

// Follows one good run from end to end: the exact request, the rows and reasons from the fixture,
// and a log without the cookie or the token.
void TestJcydjx::postsWithHeadersInOrder()
{
    service.routeFile(jcydjx::PATH, {}, "jcydjx/field.json");
    // 16:00 UTC on that day is 1710518400000 in milliseconds, the value expected in the Timestamp
    // header below.
    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(16, 0), Qt::UTC));
    testsupport::LogCapture log;
    const Result result = runWorker("2024-03-15", COOKIE);
    QVERIFY(result.emitted);
    QCOMPARE(result.failedSignals, 0);

    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 1);
    const RecordedRequest r = sent.at(0);
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/jystock-app/api/v1/action/field"));
    QCOMPARE(r.body, QByteArray("{\n    \"date\": \"2024-03-15\",\n    \"pc\": 1\n}\n"));
    const QList<QPair<QByteArray, QByteArray>> expected{
        {"Content-Type", "application/json"},
        {"cookie", COOKIE.toUtf8()},
        {"origin", service.baseUrl().toUtf8()},
        {"Platform", "3"},
        {"Referer", service.baseUrl().toUtf8() + "/"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/117.0.0.0 Safari/537.36"},
        {"Token", ACCESS_TOKEN.toUtf8()},
        {"Sec-Ch-Ua", R"("Google Chrome";v="117", "Not;A=Brand";v="8", "Chromium";v="117")"},
        {"Host", "127.0.0.1:" + QByteArray::number(service.port())},
        {"Timestamp", "1710518400000"},
    };
    QList<QPair<QByteArray, QByteArray>> ours;
    // Picks the expected headers out of those received, in the order received, and leaves out
    // others that the network stack may add. Names are matched without regard to case, but the
    // comparison below is exact, so spelling, order and repeats are all checked.
    for (const auto &header : r.headers)
        for (const auto &want : expected)
            if (header.first.compare(want.first, Qt::CaseInsensitive) == 0)
                ours.append(header);
    QCOMPARE(ours, expected);

    QCOMPARE(result.num, 7);
    QCOMPARE(result.reasons, (QStringList{"政策利好", "涨价"}));
    QCOMPARE(result.rows.size(), 11);
    // The 12 in brackets is the count given by the reply, not the number of stocks listed, which
    // is three here.
    QCOMPARE(result.rows.at(0), themeRow("机器人(12)", "2024-03-15"));
    QCOMPARE(result.rows.at(1), TITLES);
    QCOMPARE(result.rows.at(2), (QStringList{"sz300024", "机器人A", "12.34", "3天2板", "10.01", "09:35:00",
                                             "减速器订单落地业绩预增", "减速器订单落地业绩预增1、公司是减速器龙头2、拟定增扩产"}));
    QCOMPARE(result.rows.at(3).mid(2, 3), (QStringList{"10", "首板", "-5.23"}));
    // The first block takes rows 0 to 4 (heading, titles, three stocks), so the second theme
    // starts at 5 and its four stocks fill rows 7 to 10.
    QCOMPARE(result.rows.at(5), themeRow("光伏(4)", "2024-03-15"));
    QCOMPARE(result.rows.at(6), TITLES);
    QCOMPARE(result.rows.at(7), (QStringList{"sz002129", "TCL中环", "0", "", "0", "", "", ""}));
    QCOMPARE(result.rows.at(10).at(7), QStringLiteral("储能(海外)放量"));
    QVERIFY(!log.contains(COOKIE));
    QVERIFY(!log.contains(ACCESS_TOKEN));
}

// A reply that holds only the overview element is a valid answer for a day without themes. It
// gives the same empty result as a failure, and only the missing failed signal tells them apart.
void TestJcydjx::dayWithoutAnalysisIsNoFailure()
{
    service.route(jcydjx::PATH, {}, R"({"data":[{"name":"总览"}]})");
    const Result result = runWorker("2024-03-15", COOKIE);
    QVERIFY(result.emitted);
    QCOMPARE(result.failedSignals, 0);
    QCOMPARE(result.rows, Rows());
    QCOMPARE(result.num, 0);
    QCOMPARE(result.reasons, QStringList());
}

void TestJcydjx::failedRequestsAreToldApart_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("unreachable");
    // The body is the good fixture, so a worker that looked at the JSON and not at the status
    // would wrongly report 11 rows.
    QTest::newRow("server error with data") << FakeService::fixture("jcydjx/field.json") << 500 << false;
    QTest::newRow("rejected") << QByteArray(R"({"msg":"login"})") << 401 << false;
    // Status 200 alone is no success either: a body that is not JSON, or an empty one, has to
    // count as failed.
    QTest::newRow("login page") << QByteArray("<html>login</html>") << 200 << false;
    QTest::newRow("empty body") << QByteArray() << 200 << false;
    QTest::newRow("unreachable") << QByteArray() << 200 << true;
}

void TestJcydjx::failedRequestsAreToldApart()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, unreachable);
    service.route(jcydjx::PATH, {}, body, status);
    // Nothing is expected to listen on port 1, so the connection itself fails and the service sees
    // no request. In the other cases exactly one arrives, so a failed request is not repeated.
    if (unreachable)
        Services::setValue(Keys::COMMUNITY_HOST, QStringLiteral("http://127.0.0.1:1"));
    testsupport::LogCapture log;
    const Result result = runWorker("2024-03-15", COOKIE);
    QVERIFY(result.emitted);
    QCOMPARE(result.failedSignals, 1);
    QVERIFY(result.failedFirst);
    QCOMPARE(result.rows, Rows());
    QCOMPARE(result.num, 0);
    QCOMPARE(result.reasons, QStringList());
    QCOMPARE(service.requests().size(), unreachable ? 0 : 1);
    QVERIFY(!log.contains(COOKIE));
    // Looks for the session value alone as well, since a log line might hold just that part and
    // pass the check for the full cookie.
    QVERIFY(!log.contains(QStringLiteral("dGVzdC1zZXNzaW9uLXZhbHVl")));
    QVERIFY(!log.contains(ACCESS_TOKEN));
}

// The date is placed inside a JSON text, where a quote would end the string and add a second "pc".
// The cookie becomes a header, where a line break would start another one. A tab is refused as
// well.
void TestJcydjx::unsafeInputIsNotSent_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("cookie");
    QTest::newRow("date with more") << "2024-03-15\",\"pc\":2" << COOKIE;
    QTest::newRow("no date") << "" << COOKIE;
    QTest::newRow("cookie with a line break") << "2024-03-15" << COOKIE + "\r\nX-Other: 1";
    QTest::newRow("cookie with a tab") << "2024-03-15" << "SESSION=a\tb";
}

void TestJcydjx::unsafeInputIsNotSent()
{
    QFETCH(QString, date);
    QFETCH(QString, cookie);
    // The route would answer properly, so the empty result can only come from the refusal before
    // sending.
    service.routeFile(jcydjx::PATH, {}, "jcydjx/field.json");
    const Result result = runWorker(date, cookie);
    QVERIFY(result.emitted);
    QCOMPARE(result.failedSignals, 1);
    QCOMPARE(result.rows, Rows());
    QCOMPARE(service.requests().size(), 0);
}

// Both starts go to one worker object, so anything kept from the first run would show in the
// second, for example 22 rows or a num of 14. The two requests show that the second result is
// fetched anew and not taken from memory.
void TestJcydjx::sameDayTwiceGivesTheSameResult()
{
    service.routeFile(jcydjx::PATH, {}, "jcydjx/field.json");
    testsupport::OnThread<JCYDJX> worker;
    QSignalSpy spy(worker.get(), &JCYDJX::jcgsjxFinished);
    for (int i = 0; i < 2; ++i)
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "2024-03-15"),
                                  Q_ARG(QString, COOKIE));
    // Waits for both results; received, as used elsewhere, would let the test go on after the
    // first.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(spy.at(1).at(0).value<Rows>(), spy.at(0).at(0).value<Rows>());
    QCOMPARE(spy.at(1).at(2).toStringList(), spy.at(0).at(2).toStringList());
    QCOMPARE(spy.at(1).at(0).value<Rows>().size(), 11);
    QCOMPARE(spy.at(1).at(1).toInt(), 7);
}

QTEST_MAIN(TestJcydjx)
#include "tst_jcydjx.moc"
