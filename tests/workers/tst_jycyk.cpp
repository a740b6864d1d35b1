/*
 * Checks the worker JYCYK against a local HTTP service: how it marks titles, the one POST request
 * it sends and the rows it makes of the reply. init stores the token and cookie and clears the
 * routes, a test then sets its reply, and runWorker runs the worker on its own thread and returns
 * the rows of its signal. Failures are counted through the presenter set in initTestCase.
 */
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/news/jycyk.h"

using Rows = QList<QStringList>;

namespace {
// The value contains "=", "," and ";", and has to reach the service unchanged.
const QString COOKIE = QStringLiteral("SESSION=c2Vzc2lvbg==; Hm_lvt_aa=1710000000,1710000100; Hm_lpvt_aa=1710000100");
const QString ACCESS_TOKEN = QStringLiteral("0123456789abcdef0123456789abcdef");
}

class TestJycyk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void marks_data();
    void marks();
    void postsTheListRequest();
    void emptyAndFailedReplies_data();
    void emptyAndFailedReplies();
    void cookieWithLineBreakIsNotSent();

private:
    Rows runWorker();
    FakeService service;
    int failures = 0;
};

void TestJycyk::initTestCase()
{
    QVERIFY(service.start());
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestJycyk::init()
{
    testsupport::useFakeHosts(service);
    // Set after useFakeHosts so that these values hold whatever the helper stored, and set anew
    // for each test because the last one changes the cookie.
    Services::setValue(Keys::COMMUNITY_ACCESS_TOKEN, ACCESS_TOKEN);
    Services::setValue(Keys::COMMUNITY_COOKIE, COOKIE);
    service.clearRoutes();
    service.clearRequests();
    FailureNotifier::resetThrottle();
    failures = 0;
}

Rows TestJycyk::runWorker()
{
    testsupport::OnThread<JYCYK> worker;
    QSignalSpy spy(worker.get(), &JYCYK::jycykFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    // The marker row differs from Rows(), so a worker that stays silent cannot pass for one that
    // found nothing.
    if (!testsupport::received(spy, 20000))
        return {{"no signal"}};
    return spy.at(0).at(0).value<Rows>();
}

void TestJycyk::marks_data()
{
    QTest::addColumn<QByteArray>("article");
    QTest::addColumn<QString>("title");
    // A title gets one mark at most, and is_top is decided before title_red.
    QTest::newRow("top and red: top only") << QByteArray(R"({"title":"机器人","is_top":1,"title_red":1})") << "新 机器人";
    QTest::newRow("red") << QByteArray(R"({"title":"电池","is_top":0,"title_red":1})") << "热 电池";
    // Only the number 1 sets a mark; other numbers and the text "1" leave the title as it is.
    QTest::newRow("2 is no mark") << QByteArray(R"({"title":"储能","is_top":2,"title_red":2})") << "储能";
    QTest::newRow("mark as text is no mark") << QByteArray(R"({"title":"低空","is_top":"1"})") << "低空";
    QTest::newRow("missing title") << QByteArray(R"({"title_red":1})") << "热 ";
}

void TestJycyk::marks()
{
    QFETCH(QByteArray, article);
    QFETCH(QString, title);
    QCOMPARE(jycyk::markedTitle(QJsonDocument::fromJson(article).object()), title);
}

void TestJycyk::postsTheListRequest()
{
    service.routeFile(jycyk::PATH, {}, "news/jycyk_list.json");
    // 02:00 UTC on this day is 1734314400 seconds after the epoch, which the Timestamp header
    // carries in milliseconds.
    Clock::setNow(QDateTime(QDate(2024, 12, 16), QTime(2, 0), Qt::UTC));
    const Rows rows = runWorker();
    // The clock is released before the first check, because a failing QCOMPARE leaves the function
    // and later tests would keep the fixed time.
    Clock::reset();
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest r = service.requests().at(0);
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/jystock-app/api/v1/industry/list"));
    // Compared byte for byte: indented JSON with its keys in alphabetical order and a closing line
    // break.
    QCOMPARE(r.body, QByteArray("{\n    \"keyword\": \"\",\n    \"limit\": 200,\n    \"start\": 1\n}\n"));
    QCOMPARE(r.header("cookie"), COOKIE.toUtf8());
    QCOMPARE(r.header("Token"), ACCESS_TOKEN.toUtf8());
    QCOMPARE(r.header("origin"), service.baseUrl().toUtf8());
    QCOMPARE(r.header("Timestamp"), QByteArray("1734314400000"));
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0), (QStringList{"新 人形机器人", "2024-12-15 09:30:00", "特斯拉发布新一代机器人",
                                      "[\"https://img.example.cn/a.png\"]"}));
    QCOMPARE(rows.at(2).at(0), QString("新型储能"));
    QCOMPARE(failures, 0);
}

void TestJycyk::emptyAndFailedReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");
    // An empty list is a valid answer and no failure, but a reply without the list is one even
    // with status 200. With status 500 a readable body is not used.
    QTest::newRow("empty list") << QByteArray(R"({"data":{"result":[]}})") << 200 << false;
    QTest::newRow("no result") << QByteArray(R"({"errCode":"401","msg":"login"})") << 200 << true;
    QTest::newRow("server error") << FakeService::fixture("news/jycyk_list.json") << 500 << true;
}

void TestJycyk::emptyAndFailedReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, failed);
    service.route(jycyk::PATH, {}, body, status);
    QCOMPARE(runWorker(), Rows());
    QCOMPARE(failures > 0, failed);
}

void TestJycyk::cookieWithLineBreakIsNotSent()
{
    service.routeFile(jycyk::PATH, {}, "news/jycyk_list.json");
    // A line break would end the cookie header and begin another header, so the worker gives up
    // before sending. The count of requests tells this apart from a failed reply, which gives no
    // rows either.
    Services::setValue(Keys::COMMUNITY_COOKIE, COOKIE + "\r\nX-Injected: 1");
    QCOMPARE(runWorker(), Rows());
    QCOMPARE(service.requests().size(), 0);
}

QTEST_MAIN(TestJycyk)
#include "tst_jycyk.moc"
