/*
 * Runs two news workers on threads of their own against a local fake HTTP service and checks what
 * they send, what text they emit and whether the user is told of a failure. A test first sets a
 * route, then calls a run helper, which queues the worker's run and hands back the first argument
 * of its finished signal. The service, its request log and the failure count are shared, so init()
 * clears them before each test. An answer with nothing to show and a failed one both give an empty
 * text; only the failed one raises the count.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/news/jcgsfp.h"
#include "workers/news/ztfp.h"

namespace {
const QString PATH = QStringLiteral("/w1/api/index.php");
const QString COOKIE = QStringLiteral("SESSION=c2Vzc2lvbg==; Hm_lvt_aa=1710000000,1710000100");
const QString ACCESS_TOKEN = QStringLiteral("0123456789abcdef0123456789abcdef");
}

// The two review pictures of a day: the VRN app's article and the research community's diagram.
class TestReviewPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void getsTheArticle();
    void articleFailuresGiveNoText_data();
    void articleFailuresGiveNoText();
    void postsForTheDiagram();
    void diagramFailuresGiveNoAddress_data();
    void diagramFailuresGiveNoAddress();
    void unusableInputsAreNotSent_data();
    void unusableInputsAreNotSent();

private:
    QString runZtfp(const QString &id);
    QString runJcgsfp(const QString &date, const QString &cookie);
    FakeService service;
    // Notices since the last init(). The tests read it after a run helper has returned, when the
    // worker has been joined.
    int failures = 0;
};

void TestReviewPictures::initTestCase()
{
    QVERIFY(service.start());
    // Set once for the whole class: init() puts the count back to 0 but leaves this presenter in
    // place.
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestReviewPictures::init()
{
    testsupport::useFakeHosts(service);
    // postsForTheDiagram() expects this same value in the Token header.
    Services::setValue(Keys::COMMUNITY_ACCESS_TOKEN, ACCESS_TOKEN);
    service.clearRoutes();
    service.clearRequests();
    // The throttle outlives a single test. A notice held back because of an earlier test would
    // leave the count at 0 and break the rows that expect a failure.
    FailureNotifier::resetThrottle();
    failures = 0;
}

QString TestReviewPictures::runZtfp(const QString &id)
{
    testsupport::OnThread<ZTFP> worker;
    // The spy is attached before the run is queued, so even a very quick answer is recorded.
    QSignalSpy spy(worker.get(), &ZTFP::ztfpFinished);
    // The slot is found by name at run time. If its name or argument types no longer match, the
    // code still compiles, but no run starts and the helper ends in "no signal".
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, id));
    // The timeout text is not empty, so a worker that never answers cannot pass for the empty text
    // that the failure tests compare with.
    if (!testsupport::received(spy, 20000))
        return QStringLiteral("no signal");
    worker.join();
    return spy.at(0).at(0).toString();
}

QString TestReviewPictures::runJcgsfp(const QString &date, const QString &cookie)
{
    testsupport::OnThread<JCGSFP> worker;
    QSignalSpy spy(worker.get(), &JCGSFP::jcgsfpFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date),
                              Q_ARG(QString, cookie));
    if (!testsupport::received(spy, 20000))
        return QStringLiteral("no signal");
    worker.join();
    return spy.at(0).at(0).toString();
}

void TestReviewPictures::getsTheArticle()
{
    // The route asks for both pairs, so a request with another MsgID would not get this article.
    service.routeFile(PATH, {{"c", "ForumsMsgJX"}, {"MsgID", "9001"}}, "news/ztfp_article.json");
    const QString article = runZtfp(QStringLiteral("9001"));
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest r = service.requests().at(0);
    QCOMPARE(r.method, QByteArray("GET"));
    // The target is compared byte for byte: the order of the pairs and the "&" right after "?"
    // count too.
    QCOMPARE(r.target, QByteArray("/w1/api/index.php?&c=ForumsMsgJX&a=GetInfo&MsgID=9001&Tag=1&UserID=1000002&Token=")
                           + testsupport::testToken(2).toUtf8());
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(r.header("user-agent"), QByteArray("Dalvik/2.1.0 (Linux; U; Android 5.1.1; ASUS_I005DA Build/LMY48Z)"));
    QCOMPARE(article, QStringLiteral("<p>今日涨停复盘</p><img src=\"https://img.vrnapp.cn/a.png\">"
                                     "<IMG src=\"https://img.vrnapp.cn/b.png\">"));
    QCOMPARE(failures, 0);
}

// Every row expects an empty article; the column "failed" tells whether a notice must come with
// it.
void TestReviewPictures::articleFailuresGiveNoText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");
    QTest::newRow("no article for the id") << QByteArray(R"({"Msg":null,"errcode":"0"})") << 200 << false;
    QTest::newRow("content not text") << QByteArray(R"({"Msg":{"Content":12}})") << 200 << false;
    // The body is the good article, so the status 500 alone makes this a failure.
    QTest::newRow("server error") << FakeService::fixture("news/ztfp_article.json") << 500 << true;
    QTest::newRow("no json") << QByteArray("<html></html>") << 200 << true;
}

void TestReviewPictures::articleFailuresGiveNoText()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, failed);
    service.route(PATH, {{"c", "ForumsMsgJX"}}, body, status);
    QCOMPARE(runZtfp(QStringLiteral("9001")), QString());
    QCOMPARE(failures > 0, failed);
}

void TestReviewPictures::postsForTheDiagram()
{
    service.routeFile(jcgsfp::PATH, {}, "news/jcgsfp_diagram.json");
    // The clock is fixed because the Timestamp header carries the current milliseconds. The
    // expected value has to be read before reset(), or it would come from the real time.
    Clock::setNow(QDateTime(QDate(2024, 1, 4), QTime(18, 0)));
    const QString address = runJcgsfp(QStringLiteral("2024-01-04"), COOKIE);
    const qint64 now = Clock::now().toMSecsSinceEpoch();
    Clock::reset();
    QCOMPARE(address, QStringLiteral("https://img.jiuyangongshe.com/diagram/2024-01-04.png"));
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest r = service.requests().at(0);
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/jystock-app/api/v1/action/diagram-url"));
    QCOMPARE(r.body, QByteArray("{\n    \"date\": \"2024-01-04\"\n}\n"));
    const QByteArray host = service.baseUrl().mid(7).toUtf8();
    const QList<QPair<QByteArray, QByteArray>> expected{
        {"Content-Type", "application/json"},
        {"cookie", COOKIE.toUtf8()},
        {"Platform", "3"},
        {"Referer", service.baseUrl().toUtf8() + "/"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/117.0.0.0 Safari/537.36"},
        {"Token", ACCESS_TOKEN.toUtf8()},
        {"Sec-Ch-Ua", "\"Google Chrome\";v=\"117\", \"Not;A=Brand\";v=\"8\", \"Chromium\";v=\"117\""},
        {"Host", host},
        {"Timestamp", QByteArray::number(now)},
    };
    // The set in its order, and no origin; the transport's own headers are left out of the comparison.
    QList<QByteArray> names;
    // Names are compared with their case, so a header sent as "Cookie" instead of "cookie" is
    // dropped here and the lists then differ.
    for (const auto &header : expected)
        names.append(header.first);
    QList<QPair<QByteArray, QByteArray>> sent;
    for (const auto &header : r.headers)
        if (names.contains(header.first))
            sent.append(header);
    QVERIFY(!r.hasHeader("origin"));
    QCOMPARE(sent, expected);
    QCOMPARE(failures, 0);
}

void TestReviewPictures::diagramFailuresGiveNoAddress_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");
    // An empty "data" with errCode "0" is a regular answer: no address, but no notice either.
    QTest::newRow("not yet") << QByteArray(R"({"errCode":"0","data":""})") << 200 << false;
    // An error object is a failure.
    QTest::newRow("no data") << QByteArray(R"({"errCode":"401","msg":"login"})") << 200 << true;
    QTest::newRow("server error") << FakeService::fixture("news/jcgsfp_diagram.json") << 503 << true;
}

void TestReviewPictures::diagramFailuresGiveNoAddress()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, failed);
    // The empty map sets no condition on the query, so any request to this path gets the row's
    // reply.
    service.route(jcgsfp::PATH, {}, body, status);
    QCOMPARE(runJcgsfp(QStringLiteral("2024-01-04"), COOKIE), QString());
    QCOMPARE(failures > 0, failed);
}

void TestReviewPictures::unusableInputsAreNotSent_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("cookie");
    QTest::addColumn<bool>("articleSent");
    QTest::addColumn<bool>("diagramSent");
    // Each row spoils one input and leaves the other worker's inputs good, which shows that the
    // refusal touches only the worker concerned. Put into the query as it stands, this id would
    // add a second Tag pair.
    QTest::newRow("id with an extra pair") << "9001&Tag=2" << "2024-01-04" << COOKIE << false << true;
    QTest::newRow("empty id") << "" << "2024-01-04" << COOKIE << false << true;
    QTest::newRow("date not of its form") << "9001" << "2024-1-4" << COOKIE << true << false;
    QTest::newRow("cookie with a line break") << "9001" << "2024-01-04" << COOKIE + "\r\nX-Injected: 1" << true
                                              << false;
}

void TestReviewPictures::unusableInputsAreNotSent()
{
    QFETCH(QString, id);
    QFETCH(QString, date);
    QFETCH(QString, cookie);
    QFETCH(bool, articleSent);
    QFETCH(bool, diagramSent);
    // Both paths have good replies ready, so an empty text comes from the worker holding back and
    // not from the service.
    service.routeFile(PATH, {}, "news/ztfp_article.json");
    service.routeFile(jcgsfp::PATH, {}, "news/jcgsfp_diagram.json");
    // What is not sent gives the empty text, which the page shows as not yet out.
    QCOMPARE(runZtfp(id).isEmpty(), !articleSent);
    QCOMPARE(runJcgsfp(date, cookie).isEmpty(), !diagramSent);
    // The flags turn into counts: false means no request at all, true exactly one.
    QCOMPARE(service.requestsTo(PATH).size(), int(articleSent));
    QCOMPARE(service.requestsTo(jcgsfp::PATH).size(), int(diagramSent));
}

QTEST_MAIN(TestReviewPictures)
#include "tst_reviewpictures.moc"
