/*
 * Drives the request layer, and one real worker on top of it, against a local fake HTTP service,
 * and judges them by what the service recorded, what the caller got back, what was logged and how
 * many failure notices appeared. One service instance lives for the whole run, while its routes,
 * its recorded requests, the notice count, the notifier's throttle and the clock are put back
 * before each test or data row. A typical test routes a reply or a fault, sends through fetchJson
 * or fetchBody, and then compares the outcome. Notices are posted to the event loop, so their
 * count is awaited and not read at once. Tests that change limits rely on cleanup to undo them,
 * and those that replace host settings restore them themselves.
 */
#include <QNetworkAccessManager>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/paging.h"
#include "common/request.h"
#include "common/serialruns.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/dtb.h"

// Qt Test runs the private slots in the order they are declared, and that order matters once:
// layerStartsWhenAsked needs a process in which the layer has not been started yet, so it stays
// ahead of the other tests. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row with init and cleanup around each.
class TestRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layerStartsWhenAsked();
    void queryKeepsFixedTexts();
    void hostSettingForms_data();
    void hostSettingForms();
    void headerVariants_data();
    void headerVariants();
    void postFormBody();
    void nonObjectRepliesReadEmptyAndFail_data();
    void nonObjectRepliesReadEmptyAndFail();
    void failedReplyIsLoggedRedactedAndNotifiedOnce();
    void hungReplyEndsAtTimeout();
    void notifierThrottles();
    void serialRunsKeepNewestStart();
    void lenientReplyReader_data();
    void lenientReplyReader();
    void repeatedKeysOfContainersAreRefused_data();
    void repeatedKeysOfContainersAreRefused();
    void faultsEndAtDeadlineOrCap_data();
    void faultsEndAtDeadlineOrCap();
    void compressedBodiesAreReadUnderTheCap_data();
    void compressedBodiesAreReadUnderTheCap();
    void compressedStreamsReadWholeOrRefused_data();
    void compressedStreamsReadWholeOrRefused();
    void realReplyReadsWholeInEveryEncoding_data();
    void realReplyReadsWholeInEveryEncoding();
    void wrongShapeIsLoggedWithTheStatusThatCame_data();
    void wrongShapeIsLoggedWithTheStatusThatCame();
    void burstOverTheCapFailsEveryTime_data();
    void burstOverTheCapFailsEveryTime();
    void runStopsAskingADownHost();
    void requestsTogetherShareOneDeadline();
    void runFailuresNotifyOnceAtItsEnd();
    void pageGuardStops_data();
    void pageGuardStops();
    void settingsCheckedWhenRead_data();
    void settingsCheckedWhenRead();
    void refusedSettingSkipsItsRequests();
    void redactionWorksOnTheParsedQuery();
    void requestCutOffByItsClientLeavesNothingBehind();
    void refusedCertificateIsLoggedWithItsHost_data();
    void refusedCertificateIsLoggedWithItsHost();

private:
    // Started once in initTestCase and shared by the tests. What a test routes or lets it record
    // is gone before the next one, so counts such as requests().size() speak of the current test
    // alone.
    FakeService service;
    // Notices the presenter has shown since init. It grows only when the event loop delivers a
    // posted notice, hence QTRY_COMPARE where a notice is expected, and processEvents before a
    // check that none came.
    int shown = 0;
};

// The hosts can be pointed at the service only once it listens, because the base URL carries its
// port. The presenter is installed once and stays for the whole run.
void TestRequest::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // QCOMPARE in a lambda returns from the lambda alone. A notice with the wrong text or duration
    // is therefore reported as a failure and also not counted.
    FailureNotifier::setPresenter([this](const QString &text, int ms) {
        QCOMPARE(text, QStringLiteral("网络请求失败"));
        QCOMPARE(ms, 2000);
        ++shown;
    });
}

// Qt Test calls this after a failed test too, so a deadline of 300 ms or a cap of 1 MB set by one
// test does not reach the next, even when a check returned early.
void TestRequest::cleanup()
{
    requestlimits::reset();
}

// Without the throttle reset, a notice shown by the test before would hold back the first one of
// this test, and its count would stay 0. The clock is reset because some tests fix the time of
// day.
void TestRequest::init()
{
    service.clearRequests();
    service.clearRoutes();
    FailureNotifier::resetThrottle();
    Clock::reset();
    shown = 0;
}

namespace {
// A body of 1 MB read by a bare manager that sets no read-buffer size of its own.
QNetworkReply *bareGet(QNetworkAccessManager *manager, const FakeService &service)
{
    return manager->get(QNetworkRequest(QUrl(service.baseUrl() + QStringLiteral("/bare"))));
}
}

// The same bare manager reads the same body before and after the layer is started, so a difference
// between the two readings comes from startRequestLayer and not from the manager.
void TestRequest::layerStartsWhenAsked()
{
    // Linking the layer changes nothing of the process: a bare manager reads as it does by default.
    service.route(QStringLiteral("/bare"), {}, "{\"data\":\"" + QByteArray(1024 * 1024, ' ') + "\"}");
    // One manager serves both halves and the final fetchJson. It exists before the layer is
    // started, so the limit has to reach managers that are already there.
    QNetworkAccessManager manager;
    QNetworkReply *before = bareGet(&manager, service);
    QTRY_VERIFY_WITH_TIMEOUT(before->isFinished(), 10000);
    // The text around the blanks takes 11 bytes, so the whole body is 1,048,587 bytes. Anything
    // above 1,048,576 shows that it was buffered without the caller reading a byte.
    QVERIFY(before->readAll().size() > 1024 * 1024);
    delete before;

    // Started (twice, as the second call does nothing), the network stack reads every reply under its limit from
    // the first byte: a reply that does not hand back what it read stops there.
    startRequestLayer();
    startRequestLayer();
    QNetworkReply *after = bareGet(&manager, service);
    QTRY_VERIFY_WITH_TIMEOUT(after->bytesAvailable() > 0, 10000);
    // Nothing marks that the stack's own thread stopped reading: a margin after its first bytes, in which an unbounded
    // read of 1 MB over the loopback would be through; a busy machine can only make this pass, never fail.
    QTest::qWait(300);
    QVERIFY(!after->isFinished());
    QVERIFY2(after->bytesAvailable() <= 256 * 1024, qPrintable(QString::number(after->bytesAvailable())));
    // This reply is stalled by its full buffer and would not finish by itself, so it is aborted
    // before it is deleted.
    after->abort();
    delete after;
    // Through the layer, the same body reads whole.
    bool failed = true;
    ApiRequest request;
    request.hostKey = Keys::OWN_SERVICE_HOST;
    request.path = QStringLiteral("/bare");
    // The flag starts as true, the opposite of what is expected. A fetchJson that forgot to write
    // it would then fail the check below; the other tests choose their starting values in the same
    // way.
    QCOMPARE(fetchJson(&manager, request, &failed).value("data").toString().size(), 1024 * 1024);
    QVERIFY(!failed);
}

// The service is sensitive to the exact text of a query, so doubled and trailing separators have
// to survive both the composing and the sending.
void TestRequest::queryKeepsFixedTexts()
{
    QCOMPARE(Query().add("a", "X").add("st", 60).text(), QStringLiteral("a=X&st=60"));
    // raw() appends as it stands: "1&" completes the open "b=" and brings its own separator. add()
    // sees that the text already ends in "&" and puts no second one, which gives "b=1&c=2" and not
    // "b=1&&c=2".
    QCOMPARE(Query("a=X&&b=").raw("1&").add("c", "2").text(), QStringLiteral("a=X&&b=1&c=2"));
    QCOMPARE(Query().add("a", "1").raw("&").text(), QStringLiteral("a=1&"));

    // What the service receives is the text as composed, not re-encoded.
    service.route(vrn::PATH, {}, "{}");
    QNetworkAccessManager manager;
    // The doubled "&&" and the trailing "&" are the parts that a query parsed and written anew
    // could lose.
    fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, QStringLiteral("a=X&&Day=2024-03-15&FilterGem=0&")));
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(service.requests().at(0).target, QByteArray("/w1/api/index.php?a=X&&Day=2024-03-15&FilterGem=0&"));
}

// A setting without a scheme gets https. One with a scheme keeps it together with its port, and a
// trailing slash is dropped, since the request path begins with one and the URL would otherwise
// hold "//".
void TestRequest::hostSettingForms_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("base");
    QTest::newRow("bare host") << "example.org" << "https://example.org";
    QTest::newRow("base url") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080";
    QTest::newRow("trailing slash") << "https://127.0.0.1:8443/" << "https://127.0.0.1:8443";
}

// Nothing is sent here: baseUrl and requestUrl only compose text. The key probeHost is used by no
// other test, so the value left behind disturbs none of them.
void TestRequest::hostSettingForms()
{
    QFETCH(QString, setting);
    QFETCH(QString, base);
    Services::setValue(QStringLiteral("probeHost"), setting);
    QCOMPARE(Services::baseUrl(QStringLiteral("probeHost")), base);
    ApiRequest request = vrn::get(QStringLiteral("probeHost"), QStringLiteral("a=1"));
    QCOMPARE(requestUrl(request), base + QStringLiteral("/w1/api/index.php?a=1"));
}

// The enum travels as an int because a column type has to be known to Qt's meta-type system. An
// empty content type in a row means that the header must be absent, not that it is sent empty.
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
    // value(0) yields an empty record when no request arrived, so the comparisons below fail with
    // a readable message where at(0) would stop the program.
    const RecordedRequest r = service.requests().value(0);
    QCOMPARE(r.method, QByteArray("GET"));
    // header() cannot tell a missing header from an empty one, so its presence is checked
    // separately.
    QCOMPARE(r.hasHeader("content-type"), !contentType.isEmpty());
    QCOMPARE(r.header("content-type"), contentType);
    QCOMPARE(r.header("user-agent"), userAgent);
    // Offered by us on every variant, so that the network stack never inflates a body past the cap by itself.
    QCOMPARE(r.header("accept-encoding"), QByteArray("gzip, deflate"));
    if (userAgent != "Mozilla/5.0") {
        // The header name goes out in small letters.
        bool lower = false;
        // header() finds a name in either case (these tests ask for both "accept-encoding" and
        // "Accept-Encoding"), so only the raw list shows how the name was spelled on the wire.
        for (const auto &h : r.headers)
            lower = lower || h.first == "user-agent";
        QVERIFY(lower);
    }
}

// A form request carries parameters in two places, the query and the body. The body must arrive
// byte for byte as given, and the Form variant adds its content type but no agent, which leaves
// the network stack's default.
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

// Two of the rows, the array and the number, are valid JSON. They are here because parsing alone
// is not enough: the layer promises its callers an object.
void TestRequest::nonObjectRepliesReadEmptyAndFail_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("array") << QByteArray("[]");
    QTest::newRow("empty body") << QByteArray();
    QTest::newRow("not json") << QByteArray("<html>busy</html>");
    QTest::newRow("number") << QByteArray("42");
}

// The route answers with status 200, so neither the transport nor the status gives a reason to
// fail. The empty object returned is the same as for a real "{}", and only the failed flag tells
// the two apart.
void TestRequest::nonObjectRepliesReadEmptyAndFail()
{
    QFETCH(QByteArray, body);
    service.route(vrn::PATH, {}, body);
    QNetworkAccessManager manager;
    bool failed = false;
    QVERIFY(fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=1"), &failed).isEmpty());
    // A 200 reply that is no JSON object is no empty day.
    QVERIFY(failed);
    QTRY_COMPARE(shown, 1);
}

// The body is a valid "{}", so the status 500 alone makes this a failure. The query carries three
// account values, and the log line written about the failed URL must keep their keys but not the
// values checked here.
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
    // Only the values of the keys that name secrets are replaced. The other pairs, their order and
    // the rest of the URL stay, so that a log line still tells which request it was.
    QCOMPARE(redactUrl("https://h/p?a=1&sign=abc&Token=t&x=2"), QStringLiteral("https://h/p?a=1&sign=***&Token=***&x=2"));
}

// The service accepts the request and stays silent, so only the request's own timeout of 300 ms
// can end the wait. The bound of 3000 ms leaves ten times that for a slow machine.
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

// The throttle is read off a fixed clock: a notice at 10:00:00 shows, one at 10:00:09 is held
// back, and one at 10:00:10 shows again. The interval is thus ten seconds with its end included,
// and the call held back at second 9 does not start it anew, or the one at second 10 would be held
// back as well.
void TestRequest::notifierThrottles()
{
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0, 0)));
    FailureNotifier::notify();
    FailureNotifier::notify();
    QTRY_COMPARE(shown, 1);
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0, 9)));
    FailureNotifier::notify();
    // The notice is posted to this thread: once it is delivered, the throttle has kept it back.
    QCoreApplication::processEvents();
    QCOMPARE(shown, 1);
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0, 10)));
    FailureNotifier::notify();
    QTRY_COMPARE(shown, 2);
}

// begin() returns true when nothing runs, and the caller then goes ahead itself. During a run it
// returns false and remembers the start it was given, with a newer one replacing an older. After
// end() only "third" is called and "second" is lost, which suits requests where just the latest
// choice counts.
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
    // The remembered start may be called from the event loop and not within end(), so its effect
    // is awaited.
    QTRY_COMPARE(log, QStringList{"third"});
    QVERIFY(!runs.running());
}

// The rows with true give the same kind of object bare, between blanks and in a callback wrapper
// of differing names and endings. The rows with false carry the value 0, which is what toInt()
// gives for a key missing from the empty object.
void TestRequest::lenientReplyReader_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain json") << QByteArray("{\"a\":1}") << true << 1;
    QTest::newRow("json with blanks") << QByteArray(" \r\n{\"a\":2}\n") << true << 2;
    QTest::newRow("jsonp with ;") << QByteArray("callbackdata5474025({\"a\":3});") << true << 3;
    // The East Money push API ends with "})" and no ";".
    QTest::newRow("jsonp without ;") << QByteArray("callbackdata1({\"a\":4})") << true << 4;
    QTest::newRow("jsonp with line breaks") << QByteArray("jQuery_1.x ({\"a\":\n5});\n") << true << 5;
    // The NUL is added as a separate character because a string literal passed to QByteArray would
    // end at it. What follows the NUL would spoil the wrapper if it were read.
    QTest::newRow("cut at nul") << QByteArray("cb({\"a\":6});") + '\0' + "x);" << true << 6;
    QTest::newRow("array") << QByteArray("[1]") << false << 0;
    QTest::newRow("html") << QByteArray("<html>busy</html>") << false << 0;
    QTest::newRow("wrapper of html") << QByteArray("cb(<html>);") << false << 0;
    QTest::newRow("wrapper of an array") << QByteArray("cb([1])") << false << 0;
    // Both the closing brace and the closing bracket are missing, as in a reply cut off on its
    // way. It is refused as a whole, and the 7 that did arrive is not handed on.
    QTest::newRow("truncated") << QByteArray("cb({\"a\":7") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
}

void TestRequest::lenientReplyReader()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(int, value);
    bool read = !ok;
    const QJsonObject object = parseJsonReply(body, &read);
    QCOMPARE(read, ok);
    QCOMPARE(object.value("a").toInt(), value);
}

// A key repeated within one object is refused as soon as one of its values is an object or a list,
// whichever comes first. Keeping just the last value would silently drop a whole container, for
// instance {"b":1} in the first row.
void TestRequest::repeatedKeysOfContainersAreRefused_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::newRow("object value repeated") << QByteArray(R"({"a":{"b":1},"a":2})") << false;
    QTest::newRow("array after a number") << QByteArray(R"({"a":1,"a":[1]})") << false;
    QTest::newRow("nested object") << QByteArray(R"({"x":{"a":[],"b":0,"a":{}}})") << false;
    // The escape stands for the letter a, so keys have to be compared after decoding. Compared as
    // raw text, the two would look different and the reply would pass.
    QTest::newRow("escaped key") << QByteArray(R"({"\u0061":{"b":1},"a":2})") << false;
    QTest::newRow("in a wrapper") << QByteArray(R"(cb({"data":[{"a":{},"a":{}}]});)") << false;
    QTest::newRow("blanks around the colon") << QByteArray("{\"a\" : {} ,\n \"a\"\t:\r[]}") << false;
    // The parser keeps the last of repeated plain values and loses nothing.
    QTest::newRow("numbers repeated") << QByteArray(R"({"a":1,"a":2})") << true;
    // Repetition counts within a single object. Here "a" occurs three times, but each time in an
    // object of its own.
    QTest::newRow("same key in two objects") << QByteArray(R"({"a":{"a":[]},"b":{"a":[]}})") << true;
    // The braces and keys inside the text value are escaped characters of a string, and a scan
    // that did not step over strings would take them for a repeated key.
    QTest::newRow("keys inside texts") << QByteArray(R"({"s":"{\"a\":{},\"a\":{}}","a":{}})") << true;
    QTest::newRow("objects in a list") << QByteArray(R"({"list":[{"a":{}},{"a":{}}]})") << true;
}

void TestRequest::repeatedKeysOfContainersAreRefused()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    bool read = !ok;
    parseJsonReply(body, &read);
    QCOMPARE(read, ok);
    // A list at the top is read by the same rule.
    parseJsonDocument("[" + body.mid(body.indexOf('{')) + "]", &read);
    // The wrapped body keeps its ");" when it is cut at the first brace, so the text built from it
    // is no valid list, and its result would say nothing about repeated keys.
    if (!body.startsWith("cb("))
        QCOMPARE(read, ok);
}

// The faults fall into three groups: replies that do not end in time, replies that grow past the
// cap either on the wire or once inflated, and a page that arrives properly but is no JSON.
void TestRequest::faultsEndAtDeadlineOrCap_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("outcome");
    QTest::newRow("drip") << int(Fault::Drip) << int(Outcome::Timeout);
    QTest::newRow("never answers") << int(Fault::Hang) << int(Outcome::Timeout);
    QTest::newRow("oversized") << int(Fault::Oversized) << int(Outcome::Oversized);
    QTest::newRow("oversized, length unknown") << int(Fault::Unannounced) << int(Outcome::Oversized);
    QTest::newRow("html") << int(Fault::Html) << int(Outcome::Shape);
    QTest::newRow("gzip inflating past the cap") << int(Fault::Gzipped) << int(Outcome::Oversized);
    QTest::newRow("deflate inflating past the cap") << int(Fault::Deflated) << int(Outcome::Oversized);
    QTest::newRow("raw deflate inflating past the cap") << int(Fault::RawDeflated) << int(Outcome::Oversized);
    QTest::newRow("endless chunks") << int(Fault::Chunked) << int(Outcome::Oversized);
}

// The deadline is one for the whole reply. With a drip interval of 100 ms and a deadline of 600
// ms, a timer restarted by each arriving piece would never fire, and the drip row would not end.
void TestRequest::faultsEndAtDeadlineOrCap()
{
    QFETCH(int, fault);
    QFETCH(int, outcome);
    constexpr int DEADLINE_MS = 600;
    requestlimits::setWorkerDeadlineMs(DEADLINE_MS);
    requestlimits::setMaxReplyBytes(1024 * 1024);
    service.setDripIntervalMs(100);
    service.setOversizedBytes(256LL * 1024 * 1024);
    service.fault(vrn::PATH, {}, Fault(fault));
    QNetworkAccessManager manager;
    QElapsedTimer timer;
    timer.start();
    Outcome got = Outcome::Ok;
    // fetchBody judges transport, status, size and encoding but not the content, so the HTML row
    // comes out of this call as Ok.
    fetchBody(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=1"), &got);
    bool failed = false;
    // This sends a second request, which meets the same fault. Only the HTML row should get here,
    // and its Shape outcome is derived from the failed flag, because fetchJson reports no outcome
    // of its own.
    if (got == Outcome::Ok) {
        // The HTML page arrives whole; the JSON reader refuses it.
        fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=1"), &failed);
        got = failed ? Outcome::Shape : Outcome::Ok;
    }
    QCOMPARE(int(got), outcome);
    // Five deadlines make 3000 ms, enough room for the two requests of the HTML row and for a busy
    // machine.
    QVERIFY2(timer.elapsed() < DEADLINE_MS * 5, qPrintable(QString::number(timer.elapsed())));
    // The reply is dropped at the cap, not read to its end (socket buffers take a few megabytes more).
    QVERIFY2(service.faultBytesSent() < 64LL * 1024 * 1024, qPrintable(QString::number(service.faultBytesSent())));
    QTRY_COMPARE(shown, 1);
}

// The encoding says how the body is really packed, the header what the service declares. They
// differ in the last row, where bare deflate data is sent under the name "deflate".
void TestRequest::compressedBodiesAreReadUnderTheCap_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("gzip") << QByteArray("gzip") << QByteArray("gzip");
    QTest::newRow("gzip, upper case") << QByteArray("gzip") << QByteArray("GZIP");
    QTest::newRow("deflate") << QByteArray("deflate") << QByteArray("deflate");
    QTest::newRow("deflate without its zlib header") << QByteArray("raw deflate") << QByteArray("deflate");
}

void TestRequest::compressedBodiesAreReadUnderTheCap()
{
    // The cap counts what a body inflates to: one byte under it reads, one over it is oversized, and a body that
    // does not inflate is no reply. Every request offers compression itself, so the network stack inflates nothing.
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, header);
    constexpr qint64 CAP = 1024 * 1024;
    requestlimits::setMaxReplyBytes(CAP);
    // The text around the x's takes 11 bytes, so 1,048,565 of them make a body of exactly
    // 1,048,576 bytes, equal to the cap, and it is accepted. One x more gives 1,048,577 and is
    // refused.
    const QByteArray fits = "{\"data\":\"" + QByteArray(int(CAP) - 11, 'x') + "\"}";
    const QByteArray over = "{\"data\":\"" + QByteArray(int(CAP) - 10, 'x') + "\"}";
    // Packed, the body has to stay below 10,485 bytes. A cap that counted the bytes on the wire
    // would let it through, so the refusal below must come from counting the inflated size.
    QVERIFY(FakeService::compressed(over, encoding).size() < CAP / 100);
    // The first block of the deflate data (past the gzip or zlib header) of a type that does not exist.
    QByteArray spoiled = FakeService::compressed(fits, encoding);
    // The gzip header takes 10 bytes, the zlib header 2, and raw deflate has none. In the byte
    // 0xff the lowest three bits are set, which reads as a last block of type 3, a type that
    // deflate reserves.
    spoiled[encoding == "gzip" ? 10 : encoding == "deflate" ? 2 : 0] = char(0xff);
    service.routeEncoded(vrn::PATH, {{"a", "fits"}}, FakeService::compressed(fits, encoding), header);
    service.routeEncoded(vrn::PATH, {{"a", "over"}}, FakeService::compressed(over, encoding), header);
    service.routeEncoded(vrn::PATH, {{"a", "spoiled"}}, spoiled, header);
    QNetworkAccessManager manager;

    bool failed = true;
    QCOMPARE(fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=fits"), &failed).value("data").toString().size(),
             int(CAP) - 11);
    QVERIFY(!failed);
    QCOMPARE(service.requests().value(0).header("Accept-Encoding"), QByteArray("gzip, deflate"));
    Outcome got = Outcome::Ok;
    QVERIFY(fetchBody(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=over"), &got).isEmpty());
    QCOMPARE(int(got), int(Outcome::Oversized));
    // The flag is still false from the first request, so it is this reply that has to turn it to
    // true.
    fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=spoiled"), &failed);
    QVERIFY(failed);
    // Two requests failed, the oversized and the spoiled one, and the throttle joins them into a
    // single notice.
    QTRY_COMPARE(shown, 1);
}


// The first rows must read whole; the rows with empty data lack a part of their stream and must
// fail. A firstPiece of 1 makes the service send one byte first, and 0 sends the body in one
// write.
void TestRequest::compressedStreamsReadWholeOrRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("firstPiece");
    QTest::addColumn<QByteArray>("data"); // empty: the reply fails
    // Varied text keeps the packed body large. A run of one letter would shrink to a few bytes,
    // and cutting it in half or into pieces would test little.
    const QByteArray a = testsupport::variedText(20000, 'a');
    const QByteArray b = testsupport::variedText(20000, 'b');
    const QByteArray whole = "{\"data\":\"" + a + b + "\"}";
    const QByteArray gzip = FakeService::compressed(whole, "gzip");
    const QByteArray zlib = FakeService::compressed(whole, "deflate");
    const QByteArray raw = FakeService::compressed(whole, "raw deflate");
    // A zlib header is two bytes long, so after one byte a reader cannot yet know whether deflate
    // data comes with it or without it. It has to wait for more before it chooses.
    QTest::newRow("raw deflate, its first piece one byte") << raw << QByteArray("deflate") << 1 << a + b;
    // Compressed to far more than 64 KB, and sent in one write.
    const QByteArray large = testsupport::variedText(200000, 'c');
    const QByteArray largeWhole = "{\"data\":\"" + large + "\"}";
    QTest::newRow("raw deflate of 100 KB in one piece")
        << FakeService::compressed(largeWhole, "raw deflate") << QByteArray("deflate") << 0 << large;
    QTest::newRow("deflate of 100 KB in one piece")
        << FakeService::compressed(largeWhole, "deflate") << QByteArray("deflate") << 0 << large;
    QTest::newRow("deflate, its first piece one byte") << zlib << QByteArray("deflate") << 1 << a + b;
    QTest::newRow("gzip, its first piece one byte") << gzip << QByteArray("gzip") << 1 << a + b;
    // The gzip format allows members one after another. Each half here inflates to broken JSON, so
    // the reply parses only when the reader goes on after the first member's end and joins the
    // two.
    QTest::newRow("gzip of two members")
        << FakeService::compressed("{\"data\":\"" + a, "gzip") + FakeService::compressed(b + "\"}", "gzip")
        << QByteArray("gzip") << 0 << a + b;
    QTest::newRow("gzip cut") << gzip.left(gzip.size() / 2) << QByteArray("gzip") << 0 << QByteArray();
    // The whole deflate data, without the eight bytes of its checksum and length.
    QTest::newRow("gzip without its trailer") << gzip.chopped(8) << QByteArray("gzip") << 0 << QByteArray();
    // The first member is complete, so a reader that was content with one finished member would
    // hand on half a body here.
    QTest::newRow("second gzip member cut")
        << FakeService::compressed("{\"data\":\"" + a, "gzip") + FakeService::compressed(b + "\"}", "gzip").chopped(8)
        << QByteArray("gzip") << 0 << QByteArray();
    QTest::newRow("deflate without its checksum") << zlib.chopped(4) << QByteArray("deflate") << 0 << QByteArray();
    // Raw deflate has no checksum or length behind it. The only sign of the cut is that the final
    // block never comes to its end.
    QTest::newRow("raw deflate cut") << raw.left(raw.size() / 2) << QByteArray("deflate") << 0 << QByteArray();
}

void TestRequest::compressedStreamsReadWholeOrRefused()
{
    // A compressed body is read to the end of its stream, through every gzip member, however the network cuts it
    // into pieces; a stream that never reaches its end is a failed reply, and nothing of it is handed on.
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, header);
    QFETCH(int, firstPiece);
    QFETCH(QByteArray, data);
    service.routeEncoded(vrn::PATH, {}, bytes, header, firstPiece);
    QNetworkAccessManager manager;
    Outcome got = Outcome::Ok;
    const QByteArray body = fetchBody(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=x"), &got);
    // A broken stream counts as a reply of the wrong shape, not as a timeout or an oversized one,
    // and the part that did inflate is withheld from the caller.
    if (data.isEmpty()) {
        QCOMPARE(int(got), int(Outcome::Shape));
        QVERIFY(body.isEmpty());
        QTRY_COMPARE(shown, 1);
    } else {
        QCOMPARE(int(got), int(Outcome::Ok));
        QCOMPARE(parseJsonReply(body).value("data").toString().toLatin1(), data);
    }
}

namespace {
// Shared by the helper's two users: they route this path and then let the worker ask for it.
const QString DTB_PATH = QStringLiteral("/getTopicDTPool");

// The limit-down pool as a worker reads it.
QList<QStringList> limitDownRows(bool *failed = nullptr)
{
    Services::setValue(Keys::EASTMONEY_UT, QStringLiteral("0123456789abcdef0123456789abcdef"));
    testsupport::OnThread<DTB> worker;
    // The spies are connected before run is invoked, so a signal sent right at the start is not
    // missed.
    QSignalSpy spy(worker.get(), &DTB::dtbFinished);
    QSignalSpy failures(worker.get(), &DTB::dtbFailed);
    // The call is queued so that run executes in the worker's own thread and not in the one that
    // waits here for the signal.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, QStringLiteral("2024-03-15")),
                              Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false));
    if (!testsupport::received(spy, 60000))
        return {};
    if (failed)
        *failed = !failures.isEmpty();
    return spy.at(0).at(0).value<QList<QStringList>>();
}
}

// The empty encoding stands for a reply sent without compression, which checks that the comparison
// itself holds.
void TestRequest::realReplyReadsWholeInEveryEncoding_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("plain") << QByteArray();
    QTest::newRow("gzip") << QByteArray("gzip");
    QTest::newRow("deflate") << QByteArray("deflate");
    QTest::newRow("raw deflate") << QByteArray("raw deflate");
}

// The worker first reads the pool uncompressed, and those rows become the yardstick for the second
// reading. Only page 0 has rows; other pages fall to the general route with an empty pool, which
// brings the paging to its end.
void TestRequest::realReplyReadsWholeInEveryEncoding()
{
    // The limit-down pool with 200,000 characters more, compressed to about 100 KB and sent in one write.
    QFETCH(QByteArray, encoding);
    QByteArray reply = FakeService::fixture("dtb/pool_filters.jsonp");
    // The brace must not be the first character, as the fixture is expected in its callback
    // wrapper. The note goes in right behind the brace, as a further field of the outer object: it
    // makes the reply long without touching the pool's rows.
    const int open = reply.indexOf('{');
    QVERIFY(open > 0);
    reply.insert(open + 1, "\"note\":\"" + testsupport::variedText(200000, 'n') + "\",");
    const QByteArray empty = FakeService::fixture("downpages/dtb_empty.jsonp");
    service.route(DTB_PATH, {}, empty, 200, "application/javascript");
    service.route(DTB_PATH, {{"Pageindex", "0"}}, reply, 200, "application/javascript");
    const QList<QStringList> plain = limitDownRows();
    QCOMPARE(plain.size(), 5);

    // The first reading's routes are removed, so the second one cannot be answered by the
    // uncompressed reply.
    service.clearRoutes();
    service.route(DTB_PATH, {}, empty, 200, "application/javascript");
    if (!encoding.isEmpty()) {
        const QByteArray bytes = FakeService::compressed(reply, encoding);
        // This makes sure that the row keeps its point: the packed body has to stay above 65,536
        // bytes even if the fixture or the text generator changes.
        QVERIFY2(bytes.size() > 64 * 1024, qPrintable(QString::number(bytes.size())));
        service.routeEncoded(DTB_PATH, {{"Pageindex", "0"}}, bytes, encoding == "gzip" ? "gzip" : "deflate");
    } else {
        service.route(DTB_PATH, {{"Pageindex", "0"}}, reply, 200, "application/javascript");
    }
    bool failed = true;
    QCOMPARE(limitDownRows(&failed), plain);
    QVERIFY(!failed);
    QCOMPARE(shown, 0);
}

// Three statuses times three ways of asking give nine rows: through a worker, by a single
// fetchJson, and by fetchJsonTogether. Each way must end in the same log text.
void TestRequest::wrongShapeIsLoggedWithTheStatusThatCame_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("how");
    for (const int status : {302, 301, 200})
        for (const char *how : {"worker", "alone", "together"})
            QTest::addRow("%d, %s", status, how) << status << QString::fromLatin1(how);
}

void TestRequest::wrongShapeIsLoggedWithTheStatusThatCame()
{
    // A redirect is followed by no request; its page is no reply, and the log tells which status brought it.
    QFETCH(int, status);
    QFETCH(QString, how);
    const QByteArray page = "<html><body>moved</body></html>";
    // Both paths get the page, so the rest of the test can be the same whichever way asks. A
    // redirect status is sent here with a body, and it is that body which must not be taken for a
    // reply.
    service.route(DTB_PATH, {}, page, status, "text/html");
    service.route(vrn::PATH, {}, page, status, "text/html");
    testsupport::LogCapture log;
    QNetworkAccessManager manager;
    if (how == QLatin1String("worker")) {
        bool failed = false;
        QVERIFY(limitDownRows(&failed).isEmpty());
        QVERIFY(failed);
    } else if (how == QLatin1String("alone")) {
        bool failed = false;
        fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=1"), &failed);
        QVERIFY(failed);
    } else {
        QList<bool> failed;
        fetchJsonTogether(&manager, {vrn::get(Keys::VRN_LIVE_HOST, "a=1")}, 5000, &failed);
        QCOMPARE(failed, QList<bool>{true});
    }
    QTRY_COMPARE(shown, 1);
    // Exactly one line per failure: a request logged once by the layer and again by its caller
    // would give two.
    const QStringList lines = log.lines().filter(QStringLiteral("request failed:"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).contains(QStringLiteral("reply not of the expected shape status %1").arg(status)),
             qPrintable(lines.at(0)));
}

// The two faults differ in whether the length of the body is announced beforehand. Without it the
// size is known only from the bytes that have arrived.
void TestRequest::burstOverTheCapFailsEveryTime_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("announced") << int(Fault::Burst);
    QTest::newRow("unannounced") << int(Fault::BurstUnannounced);
}

// The body is one byte over the cap, so a check made only while data is arriving can miss it when
// the last bytes come together with the end. Whether that happens depends on timing, which is why
// it is tried twenty times.
void TestRequest::burstOverTheCapFailsEveryTime()
{
    // A body over the cap that arrives whole between two progress reports is refused all the same.
    QFETCH(int, fault);
    requestlimits::setMaxReplyBytes(1024 * 1024);
    service.setBurstBytes(1024 * 1024 + 1);
    service.fault(vrn::PATH, {}, Fault(fault));
    QNetworkAccessManager manager;
    for (int i = 0; i < 20; ++i) {
        Outcome got = Outcome::Ok;
        const QByteArray body = fetchBody(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=1"), &got);
        QCOMPARE(int(got), int(Outcome::Oversized));
        QVERIFY(body.isEmpty());
    }
    QTRY_COMPARE(shown, 1);
    // One byte less is a reply.
    service.setBurstBytes(1024 * 1024);
    bool failed = true;
    QVERIFY(fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=1"), &failed).contains("data"));
    QVERIFY(!failed);
}

// Within one run, a host that let a request time out is not asked again, so that a worker with
// many requests does not wait out the deadline for each. The loop tries this first, and then the
// run that opts out of it.
void TestRequest::runStopsAskingADownHost()
{
    requestlimits::setWorkerDeadlineMs(300);
    service.hang(vrn::PATH);
    service.route("/other", {}, "{}");
    ApiRequest other;
    other.hostKey = Keys::OWN_SERVICE_HOST;
    other.path = QStringLiteral("/other");
    QObject owner;
    SerialRuns runs;
    QNetworkAccessManager manager;
    // The plain run has to come first: the opt-out is set on the same SerialRuns object, and
    // nothing here takes it back.
    for (const bool optOut : {false, true}) {
        service.clearRequests();
        if (optOut)
            runs.keepAskingDownHosts();
        // The requests below are tied to the run without being handed it: while a run is open in
        // this thread, the layer notes their failures on it.
        QVERIFY(runs.begin(&owner, [] {}));
        Outcome outcomes[3];
        // In the plain run the first request waits out the 300 ms and the two after it return at
        // once as HostDown. With the opt-out, each of the three waits and ends in Timeout.
        for (Outcome &outcome : outcomes)
            fetchBody(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=1"), &outcome);
        bool failed = true;
        // A request under another host key still goes out, so the verdict on the silent one does
        // not stop the whole run.
        fetchJson(&manager, other, &failed);
        QVERIFY(!failed);
        QCOMPARE(int(outcomes[0]), int(Outcome::Timeout));
        QCOMPARE(int(outcomes[2]), int(optOut ? Outcome::Timeout : Outcome::HostDown));
        // Sent: the first request to the silent host (all three when the run opts out), and the other host's.
        QCOMPARE(service.requests().size(), optOut ? 4 : 2);
        // An asynchronous request of the run is not sent either.
        if (!optOut) {
            // sendRequest hands back a reply object even when it sends nothing. It finishes like a
            // normal one, its outcome is read through replyOutcome, and the caller deletes it.
            QNetworkReply *reply = sendRequest(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=2"));
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(int(replyOutcome(reply)), int(Outcome::HostDown));
            delete reply;
        }
        runs.end();
    }
    // A new run asks again.
    SerialRuns next;
    service.clearRequests();
    QVERIFY(next.begin(&owner, [] {}));
    Outcome outcome = Outcome::Ok;
    fetchBody(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=1"), &outcome);
    next.end();
    QCOMPARE(int(outcome), int(Outcome::Timeout));
    QCOMPARE(service.requests().size(), 1);
}

// One request is never answered, one drips and one is answered at once. The good reply must
// survive its neighbours' timeouts, and the results must keep the order of the requests.
void TestRequest::requestsTogetherShareOneDeadline()
{
    service.hang("/a");
    service.fault("/b", {}, Fault::Drip);
    service.route("/c", {}, "{\"data\":\"x\"}");
    service.setDripIntervalMs(100);
    QNetworkAccessManager manager;
    auto get = [](const QString &path) {
        ApiRequest request;
        request.hostKey = Keys::OWN_SERVICE_HOST;
        request.path = path;
        return request;
    };
    QElapsedTimer timer;
    timer.start();
    QList<bool> failed;
    constexpr int DEADLINE_MS = 2000;
    const QList<QJsonObject> replies =
        fetchJsonTogether(&manager, {get("/a"), get("/b"), get("/c")}, DEADLINE_MS, &failed);
    // One wait for all: the two that never end would take twice the deadline one after the other.
    QVERIFY2(timer.elapsed() < 2 * DEADLINE_MS, qPrintable(QString::number(timer.elapsed())));
    // The brackets around the list keep the macro from splitting its arguments at the commas
    // inside the braces.
    QCOMPARE(failed, (QList<bool>{true, true, false}));
    QCOMPARE(replies.value(2).value("data").toString(), QStringLiteral("x"));
    QTRY_COMPARE(shown, 1);
    // The notices are posted to this thread: once delivered, the throttle has let one through.
    QCoreApplication::processEvents();
    QCOMPARE(shown, 1);
}

// While a run is open its failures are only gathered: an error status, a page that is no JSON and
// a failure the worker declares itself. end() then turns the three into one notice.
void TestRequest::runFailuresNotifyOnceAtItsEnd()
{
    // Throttling is kept out of the count: every notice would show.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0, 0)));
    service.route(vrn::PATH, {{"a", "bad"}}, "{}", 500);
    service.route(vrn::PATH, {{"a", "html"}}, "<html></html>", 200, "text/html");
    QObject owner;
    SerialRuns runs;
    QVERIFY(runs.begin(&owner, [] {}));
    QNetworkAccessManager manager;
    fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=bad"));
    fetchJson(&manager, vrn::get(Keys::VRN_LIVE_HOST, "a=html"));
    // This marks the run as failed without a request behind it, for a worker that finds out by
    // itself that its result is incomplete.
    failCurrentRun("partial");
    QVERIFY(runs.failed());
    QCoreApplication::processEvents(); // delivers a notice the failures would have posted
    QCOMPARE(shown, 0);
    runs.end();
    QTRY_COMPARE(shown, 1);
    // The clock stands still in this test, so without the reset a notice of the clean run would be
    // held back by the throttle, and the last check would pass for the wrong reason.
    FailureNotifier::resetThrottle();
    // The next run starts clean.
    QVERIFY(runs.begin(&owner, [] {}));
    QVERIFY(!runs.failed());
    runs.end();
    QCoreApplication::processEvents(); // delivers a notice the clean run would have posted
    QCOMPARE(shown, 1);
}

// Only an empty page proves that the list has ended; a stop for another reason leaves the result
// partial. That holds in the last row as well: after a, b and c the cap of 3 is used up, the empty
// fourth page is never asked for, and the guard cannot know that nothing was missing.
void TestRequest::pageGuardStops_data()
{
    // Pages as the service sends them: a letter per distinct page, "-" for an empty one.
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("taken");
    QTest::addColumn<bool>("partial");
    QTest::newRow("ends at an empty page") << "ab-c" << 10 << 2 << false;
    QTest::newRow("empty first page") << "-" << 10 << 0 << false;
    QTest::newRow("same page again") << "aaaa" << 10 << 1 << true;
    QTest::newRow("repeat after others") << "abb" << 10 << 2 << true;
    QTest::newRow("stops at the cap") << "abcdef" << 3 << 3 << true;
    QTest::newRow("exactly the cap then empty") << "abc-" << 3 << 3 << true;
}

// The loop is the one a paging worker uses: next() permits a request and take() judges its page.
// For "ab-c" it asks three times, takes a and b, and breaks at the empty page with got at 2 and
// partial false.
void TestRequest::pageGuardStops()
{
    QFETCH(QString, pages);
    QFETCH(int, cap);
    QFETCH(int, taken);
    QFETCH(bool, partial);
    QObject owner;
    SerialRuns runs;
    // A run has to be open, because the guard reports a partial result to the current run, and
    // runs.failed() is compared below.
    QVERIFY(runs.begin(&owner, [] {}));
    PageGuard guard(cap);
    int got = 0;
    int asked = 0;
    for (int i = 0; guard.next(); ++i) {
        ++asked;
        // Past the end of the text its last letter is repeated, like a service that keeps sending
        // its last page. The index stays valid however often the guard permits another request.
        const QChar c = pages.at(qMin(i, pages.size() - 1));
        const QJsonArray items = c == QLatin1Char('-') ? QJsonArray() : QJsonArray{QString(c)};
        if (!guard.take(items))
            break;
        ++got;
    }
    QCOMPARE(got, taken);
    QCOMPARE(guard.partial(), partial);
    QCOMPARE(runs.failed(), partial);
    // The cap limits the requests and not just the pages taken, so a guard that noticed it only
    // after one more request would fail here.
    QVERIFY(asked <= cap);
    runs.end();
}

// Each kind of setting has its own rule, suited to the place its value goes to: hosts into a URL,
// tokens and ids into a query, cookies into a header line.
void TestRequest::settingsCheckedWhenRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("bare host") << "vrnLiveHost" << "apphq.example.com" << true;
    QTest::newRow("base url") << "vrnLiveHost" << "http://127.0.0.1:8080/" << true;
    QTest::newRow("base url with a path") << "vrnLiveHost" << "http://127.0.0.1:8080/quote" << true;
    QTest::newRow("host with a query") << "vrnLiveHost" << "example.com/x?y" << false;
    // Ports end at 65535, so this text has the form of a URL but cannot be used as one.
    QTest::newRow("port out of range") << "vrnLiveHost" << "http://127.0.0.1:70000" << false;
    QTest::newRow("host with a user") << "vrnLiveHost" << "https://u:p@example.com" << false;
    QTest::newRow("host with a line feed") << "vrnLiveHost" << "example.com\r\nX: 1" << false;
    QTest::newRow("other scheme") << "vrnLiveHost" << "file:///etc" << false;
    QTest::newRow("token") << "account1/Token" << "a1B2-c_3" << true;
    // Put into a query as it stands, the "&" would end the token and begin another parameter,
    // Index=9. In the next row the "#" would begin the fragment, and the rest of the query would
    // not be sent.
    QTest::newRow("token with &") << "account1/Token" << "abc&Index=9" << false;
    QTest::newRow("token with #") << "account1/Token" << "abc#x" << false;
    QTest::newRow("user id with a blank") << "account1/UserID" << "12 34" << false;
    QTest::newRow("device id") << "device3/DeviceID" << "ffffffff-0000" << true;
    QTest::newRow("ut with a dot") << "eastmoney/ut" << "7eea.3" << false;
    QTest::newRow("cookie") << "community/cookie" << "a=\"1\"; b=2" << true;
    // The line break would end the Cookie header and turn the remaining text into a header of its
    // own.
    QTest::newRow("cookie with CR LF") << "community/cookie" << "a=1\r\nX-Injected: 1" << false;
    QTest::newRow("quote ut") << "eastmoney/quoteUt" << "4c6e8a0b2d4f6b8d0f1a3c5e7b9d1f3a" << true;
    QTest::newRow("quote ut with &") << "eastmoney/quoteUt" << "abc&injected=1" << false;
    // A dash is refused in this id, while the global id below accepts it between its groups of
    // hexadecimal digits.
    QTest::newRow("quote ut with a dash") << "eastmoney/quoteUt" << "4c6e-8a0b" << false;
    QTest::newRow("global id") << "eastmoney/globalId" << "c3d9a1e5-b7f2-4c6e-8d0a-51" << true;
    QTest::newRow("global id with a letter past f") << "eastmoney/globalId" << "c3d9a1e5-x" << false;
    // Each part has to be a name with a value. The value may itself contain "=", as the last one
    // does, so only the first "=" of a part separates the two.
    QTest::newRow("timeline cookie") << "community/timelineCookie"
                                     << "Hm_lvt_0a1b=1700000000; HMACCOUNT=9C3E51B0; SESSION=Q0FGRUJB==" << true;
    QTest::newRow("timeline cookie of plain text") << "community/timelineCookie" << "not a cookie" << false;
    QTest::newRow("timeline cookie with a bare name") << "community/timelineCookie" << "a=1; b" << false;
    QTest::newRow("timeline cookie with a header") << "community/timelineCookie" << "a=1\r\nX-Injected: 1" << false;
}

// The value goes through a real ini file, since the check belongs to loading and reading the
// settings. An accepted value reads back unchanged, even with its trailing slash, and a refused
// one reads as empty text.
void TestRequest::settingsCheckedWhenRead()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = dir.filePath("services.ini");
    {
        // QSettings writes its file at the latest when it is destroyed, so this block has to close
        // before Services::load reads the path.
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(key, value);
    }
    testsupport::LogCapture log;
    Services::load(path);
    QCOMPARE(!Services::isRefused(key), accepted);
    QCOMPARE(Services::value(key), accepted ? value : QString());
    // The log names the key and shows none of the value.
    if (!accepted) {
        QVERIFY(log.contains(key));
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(value), qPrintable(line));
    }
    // Loading the temporary file replaced the settings, so the hosts must be pointed at the fake
    // service again for the tests that follow.
    testsupport::useFakeHosts(service);
}

// A refused setting reads as empty, and a request built from it would go out with an empty token.
// The request layer therefore fails such a request before sending it.
void TestRequest::refusedSettingSkipsItsRequests()
{
    service.route(vrn::PATH, {}, "{}");
    Services::setValue(QStringLiteral("account1/Token"), QStringLiteral("x\ny"));
    QNetworkAccessManager manager;
    ApiRequest request = vrn::get(Keys::VRN_LIVE_HOST, Query().add("Token", Services::token(1)).text());
    // The query is plain text by now and no longer shows which settings it came from, so the
    // request names them in needs. The host needs no such entry, as the second request shows: its
    // key is already part of the request.
    request.needs = QStringList{QStringLiteral("account1/Token")};
    bool failed = false;
    fetchJson(&manager, request, &failed);
    QVERIFY(failed);
    Services::setValue(QStringLiteral("vrnHistoryHost"), QStringLiteral("bad host"));
    fetchJson(&manager, vrn::get(Keys::VRN_HISTORY_HOST, "a=1"), &failed);
    QVERIFY(failed);
    // fetchJson waits for its answer, and the service records a request before it answers: one sent would be here.
    QVERIFY(service.requests().isEmpty());
    testsupport::useFakeHosts(service);
}

// Keys are matched without regard to case, and a value reaches to the next literal "&".
void TestRequest::redactionWorksOnTheParsedQuery()
{
    // In "Token=a%26b=c" the encoded ampersand and the second "=" both belong to the value, so the
    // whole of "a%26b=c" is replaced. Decoding before splitting would have left "b=c" standing as
    // a pair of its own. The fragment is not part of the query and stays.
    QCOMPARE(redactUrl("https://h/p?UserID=1&Token=a%26b=c&x=2#Token=f"),
             QStringLiteral("https://h/p?UserID=***&Token=***&x=2#Token=f"));
    QCOMPARE(redactUrl("https://h/p?token=t&ut=u&deviceid=d&sign=s&cookie=c&Index=0"),
             QStringLiteral("https://h/p?token=***&ut=***&deviceid=***&sign=***&cookie=***&Index=0"));
    // A secret of the settings is hidden also where no key names it.
    const QString token = testsupport::testToken(2);
    // The token stands once in the path and once under the key "a", and neither place would be
    // found by looking at key names.
    QVERIFY(!redactUrl("https://h/p/" + token + "?a=" + token).contains(token));
    const QString globalId = QStringLiteral("c3d9a1e5-b7f2-4c6e");
    Services::setValue(Keys::EASTMONEY_GLOBAL_ID, globalId);
    // The two pairs are hidden for different reasons: globalId by its name, although x is no
    // secret of the settings, and id by its value, which equals the setting just made.
    QCOMPARE(redactUrl("https://h/p?globalId=x&id=" + globalId), QStringLiteral("https://h/p?globalId=***&id=***"));
}

// This one tests the fake service itself, with plain sockets and no request layer. Were bytes or
// the parsing state of a cut request kept for the next connection, other tests would fail at
// random.
void TestRequest::requestCutOffByItsClientLeavesNothingBehind()
{
    // A window closed while its POST is on its way leaves a header without its body. The sockets that follow
    // often take the freed socket's address; each must be read from its own first byte.
    service.route(QStringLiteral("/ok"), {}, R"({"ok":1})");
    // Whether a new socket gets the address of the freed one is up to chance, so the sequence is
    // repeated.
    for (int i = 0; i < 20; ++i) {
        {
            QTcpSocket cut;
            cut.connectToHost(QHostAddress::LocalHost, service.port());
            QVERIFY(cut.waitForConnected(2000));
            // The header announces 50 bytes and only 4 follow, so the service is left waiting for
            // 46 when the connection goes.
            cut.write("POST /cut HTTP/1.1\r\nHost: x\r\nContent-Length: 50\r\n\r\n{\"a\"");
            QVERIFY(cut.waitForBytesWritten(2000));
            // These two pauses only shape the race tried here (the service reading the cut header, the next socket
            // taking the freed address); no check rests on them, and a pause too short for it tries an easier case.
            QTest::qWait(5);
            cut.abort();
        }
        QTest::qWait(5);
        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, service.port());
        QVERIFY(next.waitForConnected(2000));
        next.write("GET /ok HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray reply;
        // TCP may deliver the reply in several pieces, so they are gathered until the body is
        // there. Two seconds without new data, or a closed connection, end the loop, and the check
        // below shows what had come.
        while (!reply.contains("{\"ok\":1}") && next.waitForReadyRead(2000))
            reply += next.readAll();
        QVERIFY2(reply.startsWith("HTTP/1.1 200"), reply.constData());
    }
}

namespace {
// A self-signed certificate for the name (and 127.0.0.1 when it is that), made for the run: no key is kept.
bool makeCertificate(const QString &name, QByteArray *certificate, QByteArray *key)
{
    // The folder is removed with everything in it when the function returns, so both files have to
    // be read into memory before that.
    QTemporaryDir folder;
    QProcess openssl;
    openssl.setWorkingDirectory(folder.path());
    // A client that connects to an IP address compares it with the certificate's IP entries and
    // not with its DNS names, so the entry must be of the right type for the certificate to fit
    // 127.0.0.1.
    const QString altName = name == QLatin1String("127.0.0.1") ? QStringLiteral("IP:") + name : QStringLiteral("DNS:") + name;
    // The key is written without a passphrase (-nodes), so neither openssl nor the service that
    // loads it has to ask for one.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem", "-out", "cert.pem", "-days",
                   "2", "-subj", "/CN=" + name, "-addext", "subjectAltName=" + altName});
    // waitForFinished also returns false when the program could not be started, so a machine
    // without openssl fails here, and the caller's QVERIFY reports it.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return false;
    QFile certificateFile(folder.filePath("cert.pem"));
    QFile keyFile(folder.filePath("key.pem"));
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    *certificate = certificateFile.readAll();
    *key = keyFile.readAll();
    return true;
}

QStringList linesWith(const testsupport::LogCapture &log, const QString &text)
{
    QStringList out;
    for (const QString &line : log.lines())
        if (line.contains(text))
            out << line;
    return out;
}
}

// Both certificates are self-signed, and they differ in the name. The first fits the address asked
// for and is refused only for its signer; the second also names another host, and that error must
// appear in the log. The texts are those of Qt's own error messages in English.
void TestRequest::refusedCertificateIsLoggedWithItsHost_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("self-signed") << "127.0.0.1" << "The certificate is self-signed, and untrusted";
    QTest::newRow("self-signed, another name")
        << "service.example" << "The host name did not match any of the valid hosts for this certificate";
}

void TestRequest::refusedCertificateIsLoggedWithItsHost()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    QByteArray certificate, key;
    QVERIFY(makeCertificate(name, &certificate, &key));
    // A second service is needed because the shared one speaks plain HTTP. It lives only in this
    // test.
    FakeService tls;
    QVERIFY(tls.startTls(certificate, key));
    tls.route(QStringLiteral("/p"), {}, "{\"a\":1}");
    Services::setValue(Keys::OWN_SERVICE_HOST, tls.baseUrl());
    // A failed check returns from the test at once. The guard still puts the host setting back
    // then, so later requests do not go to a service that no longer exists.
    const auto restore = qScopeGuard([this] { Services::setValue(Keys::OWN_SERVICE_HOST, service.baseUrl()); });
    const QString host = QStringLiteral("https://127.0.0.1:%1").arg(tls.port());
    const QString token = testsupport::testToken(3);
    testsupport::LogCapture log;
    QNetworkAccessManager manager;
    ApiRequest request;
    request.hostKey = Keys::OWN_SERVICE_HOST;
    request.path = QStringLiteral("/p");
    // The token is in the URL so that the log line about the refused certificate can be checked
    // for hiding it.
    request.query = QStringLiteral("Token=") + token;
    bool failed = false;
    QVERIFY(fetchJson(&manager, request, &failed).isEmpty());
    // Refused: nothing reached the service, and the run was told once.
    QVERIFY(failed);
    QTRY_COMPARE(shown, 1);
    // The handshake comes before the request, so an empty list shows that the token never left in
    // a request either.
    QVERIFY(tls.requests().isEmpty());
    QStringList told = linesWith(log, error);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(host), qPrintable(told.first()));
    QVERIFY(!log.contains(token));

    // A picture download is refused and told the same way.
    QNetworkReply *picture = getLimited(&manager, QUrl(tls.baseUrl() + QStringLiteral("/picture.png")));
    QTRY_VERIFY_WITH_TIMEOUT(picture->isFinished(), 10000);
    QCOMPARE(picture->error(), QNetworkReply::SslHandshakeFailedError);
    delete picture;
    told = linesWith(log, error);
    // One line is left from fetchJson and one was added by the picture, so each refusal is told
    // exactly once.
    QCOMPARE(told.size(), 2);
    QVERIFY(told.last().contains(host));
    QVERIFY(tls.requests().isEmpty());
}

// Supplies main() with an application object, whose event loop the posted notices and queued calls
// depend on. The generated moc file is included after it because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(TestRequest)
#include "tst_request.moc"
