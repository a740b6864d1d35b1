#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/serialruns.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"

class TestRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void queryKeepsFixedTexts();
    void hostSettingForms_data();
    void hostSettingForms();
    void headerVariants_data();
    void headerVariants();
    void postFormBody();
    void emptyRepliesReadAsEmptyObject_data();
    void emptyRepliesReadAsEmptyObject();
    void failedReplyIsLoggedRedactedAndNotifiedOnce();
    void hungReplyEndsAtTimeout();
    void notifierThrottles();
    void serialRunsKeepNewestStart();

private:
    FakeService service;
    int shown = 0;
};

void TestRequest::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([this](const QString &text, int ms) {
        QCOMPARE(text, QStringLiteral("网络请求失败"));
        QCOMPARE(ms, 2000);
        ++shown;
    });
}

void TestRequest::init()
{
    service.clearRequests();
    service.clearRoutes();
    FailureNotifier::resetThrottle();
    Clock::reset();
    shown = 0;
}

void TestRequest::queryKeepsFixedTexts()
{
    QCOMPARE(Query().add("a", "X").add("st", 60).text(), QStringLiteral("a=X&st=60"));
    QCOMPARE(Query("a=X&&b=").raw("1&").add("c", "2").text(), QStringLiteral("a=X&&b=1&c=2"));
    QCOMPARE(Query().add("a", "1").raw("&").text(), QStringLiteral("a=1&"));

    // What the service receives is the text as composed, not re-encoded.
    service.route(vrn::PATH, {}, "{}");
    QNetworkAccessManager manager;
    fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, QStringLiteral("a=X&&Day=2024-03-15&FilterGem=0&")));
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(service.requests().at(0).target, QByteArray("/w1/api/index.php?a=X&&Day=2024-03-15&FilterGem=0&"));
}

void TestRequest::hostSettingForms_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("base");
    QTest::newRow("bare host") << "example.org" << "https://example.org";
    QTest::newRow("base url") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080";
    QTest::newRow("trailing slash") << "https://127.0.0.1:8443/" << "https://127.0.0.1:8443";
}

void TestRequest::hostSettingForms()
{
    QFETCH(QString, setting);
    QFETCH(QString, base);
    Services::setValue(QStringLiteral("probeHost"), setting);
    QCOMPARE(Services::baseUrl(QStringLiteral("probeHost")), base);
    ApiRequest request = vrn::get(QStringLiteral("probeHost"), QStringLiteral("a=1"));
    QCOMPARE(requestUrl(request), base + QStringLiteral("/w1/api/index.php?a=1"));
}

void TestRequest::headerVariants_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("userAgent");
    QTest::newRow("json and agent") << int(Headers::JsonAgent) << QByteArray("application/json") << MOBILE_USER_AGENT;
    QTest::newRow("agent only") << int(Headers::AgentOnly) << QByteArray() << MOBILE_USER_AGENT;
    // With no agent of ours the network stack sends its own default.
    QTest::newRow("none") << int(Headers::None) << QByteArray() << QByteArray("Mozilla/5.0");
    QTest::newRow("browser") << int(Headers::JsonBrowser) << QByteArray("application/json") << DESKTOP_USER_AGENT;
}

void TestRequest::headerVariants()
{
    QFETCH(int, variant);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, userAgent);
    service.route(vrn::PATH, {}, "{}");
    QNetworkAccessManager manager;
    fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, QStringLiteral("a=1"), Headers(variant)));
    const RecordedRequest r = service.requests().value(0);
    QCOMPARE(r.method, QByteArray("GET"));
    QCOMPARE(r.hasHeader("content-type"), !contentType.isEmpty());
    QCOMPARE(r.header("content-type"), contentType);
    QCOMPARE(r.header("user-agent"), userAgent);
    if (userAgent != "Mozilla/5.0") {
        // The header name goes out in small letters.
        bool lower = false;
        for (const auto &h : r.headers)
            lower = lower || h.first == "user-agent";
        QVERIFY(lower);
    }
}

void TestRequest::postFormBody()
{
    service.route(vrn::PATH, {}, "{\"List\":[1]}");
    ApiRequest request = vrn::get(Keys::VRN_ARTICLE_HOST, QStringLiteral("apiv=w39&PhoneOSNew=1&VerSion=5.18.0.2"),
                                  Headers::Form);
    request.method = "POST";
    request.body = "c=PCNewsFlash&a=GetList&Index=0&st=20";
    QNetworkAccessManager manager;
    const QJsonObject reply = fetchJson(&manager, request);
    QCOMPARE(reply.value("List").toArray().size(), 1);
    const RecordedRequest r = service.requests().value(0);
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.body, request.body);
    QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(r.header("user-agent"), QByteArray("Mozilla/5.0"));
}

void TestRequest::emptyRepliesReadAsEmptyObject_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("array") << QByteArray("[]");
    QTest::newRow("empty body") << QByteArray();
    QTest::newRow("not json") << QByteArray("<html>busy</html>");
    QTest::newRow("number") << QByteArray("42");
}

void TestRequest::emptyRepliesReadAsEmptyObject()
{
    QFETCH(QByteArray, body);
    service.route(vrn::PATH, {}, body);
    QNetworkAccessManager manager;
    bool failed = true;
    QVERIFY(fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=1"), &failed).isEmpty());
    QVERIFY(!failed);
}

void TestRequest::failedReplyIsLoggedRedactedAndNotifiedOnce()
{
    service.route(vrn::PATH, {}, "{}", 500);
    testsupport::LogCapture log;
    QNetworkAccessManager manager;
    const QString token = testsupport::testToken(8);
    bool failed = false;
    fetchJson(&manager, vrn::get(Keys::VRN_HISTORY_HOST,
                                 Query().add("Token", token).add("UserID", "1000002").add("DeviceID", "abc").text()),
              &failed);
    QVERIFY(failed);
    QTRY_COMPARE(shown, 1);
    QVERIFY(log.contains(QStringLiteral("Token=***")));
    QVERIFY(log.contains(QStringLiteral("UserID=***")));
    QVERIFY(!log.contains(token));
    QVERIFY(!log.contains(QStringLiteral("1000002")));
    QCOMPARE(redactUrl("https://h/p?a=1&sign=abc&Token=t&x=2"), QStringLiteral("https://h/p?a=1&sign=***&Token=***&x=2"));
}

void TestRequest::hungReplyEndsAtTimeout()
{
    service.hang(vrn::PATH);
    QNetworkAccessManager manager;
    ApiRequest request = vrn::get(Keys::VRN_LIVE_HOST, "a=hang");
    request.timeoutMs = 300;
    QElapsedTimer timer;
    timer.start();
    bool failed = false;
    QVERIFY(fetchJson(&manager, request, &failed).isEmpty());
    QVERIFY(failed);
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QTRY_COMPARE(shown, 1);
}

void TestRequest::notifierThrottles()
{
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0, 0)));
    FailureNotifier::notify();
    FailureNotifier::notify();
    QTRY_COMPARE(shown, 1);
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0, 9)));
    FailureNotifier::notify();
    QTest::qWait(50);
    QCOMPARE(shown, 1);
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0, 10)));
    FailureNotifier::notify();
    QTRY_COMPARE(shown, 2);
}

void TestRequest::serialRunsKeepNewestStart()
{
    QObject owner;
    SerialRuns runs;
    QStringList log;
    QVERIFY(runs.begin(&owner, [] {}));
    QVERIFY(!runs.begin(&owner, [&] { log << "second"; }));
    QVERIFY(!runs.begin(&owner, [&] { log << "third"; }));
    QVERIFY(log.isEmpty());
    runs.end();
    QTRY_COMPARE(log, QStringList{"third"});
    QVERIFY(!runs.running());
}

QTEST_MAIN(TestRequest)
#include "tst_request.moc"
