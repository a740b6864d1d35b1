/*
 * Runs the CSM and CSMXD workers on their own threads against a fake HTTP service and checks what
 * they ask for and what they emit. A test sets a route, queues run by name, waits for the finished
 * signal and compares its arguments. That signal also comes after a failure, with empty values, so
 * the shared failures counter is what tells a failed reply from an empty one. The presenter
 * installed in initTestCase raises the counter, and init sets it back together with the routes and
 * requests.
 */
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/news/csm.h"
#include "workers/news/csmxd.h"

using Rows = QList<QStringList>;

namespace {
// Both workers use this one path, so the routes tell them apart by the a parameter: InfoList for
// the topics, InfoGet for one text.
const QString PATH = QStringLiteral("/w1/api/index.php");
}

// The topic list of the VRN app and the text of one topic.
class TestCsm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listsTheTopicsOfEveryGroup();
    void emptyAndFailedLists_data();
    void emptyAndFailedLists();
    void asksTheTextOfOneTopic();
    void aTopicTextOfNullIsEmpty_data();
    void aTopicTextOfNullIsEmpty();
    void idsNotOfTheirFormAreNotSent_data();
    void idsNotOfTheirFormAreNotSent();
    void theLastClickComesLast();

private:
    FakeService service;
    int failures = 0;
};

void TestCsm::initTestCase()
{
    QVERIFY(service.start());
    // The lambda holds this and writes to failures, so the presenter must not be called once the
    // test object is gone.
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestCsm::init()
{
    testsupport::useFakeHosts(service);
    service.clearRoutes();
    service.clearRequests();
    // Throttling left over from an earlier case could hold a notice back and make the count too
    // low.
    FailureNotifier::resetThrottle();
    failures = 0;
}

void TestCsm::listsTheTopicsOfEveryGroup()
{
    service.routeFile(PATH, {{"a", "InfoList"}}, "news/csm_topics.json");
    testsupport::OnThread<CSM> worker;
    QSignalSpy spy(worker.get(), &CSM::csmFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    QVERIFY(testsupport::received(spy, 20000));
    // Requests and failures are read only once the thread has ended, so nothing of the run is
    // still under way.
    worker.join();
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest r = service.requests().at(0);
    QCOMPARE(r.method, QByteArray("GET"));
    // Account 3 presents the id of account 4.
    QCOMPARE(r.target, QByteArray("/w1/api/index.php?a=InfoList&st=1000&c=Topic&PhoneOSNew=1&UserID=1000004&Token=")
                           + testsupport::testToken(3).toUtf8() + "&index=0");
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(r.header("user-agent"), QByteArray("Dalvik/2.1.0 (Linux; U; Android 5.1.1; ASUS_I005DA Build/LMY48Z)"));
    // Heat as a number or as digits; a word or nothing is 0. An id sent as a number reads as its digits.
    QCOMPARE(spy.at(0).at(0).value<Rows>(), (Rows{{"机器人产业链再迎催化", "2024-12-16", "12345"},
                                                  {"低空经济政策落地", "2024-12-16", "880"},
                                                  {"固态电池量产提速", "2024-12-16", "0"},
                                                  {"华为鸿蒙生态大会", "2024-12-17", "0"},
                                                  {"无编号话题", "2024-12-18", "5"},
                                                  {"坏编号话题", "2024-12-18", "6"}}));
    // Ids and rows belong together by position, so the topic without an id keeps an empty place
    // instead of shifting the ones after it. The malformed last id is passed on unchanged here;
    // CSMXD is the one that refuses it.
    QCOMPARE(spy.at(0).at(1).toStringList(), (QStringList{"701", "702", "703", "704", "", "70&6=x"}));
    QCOMPARE(failures, 0);
}

void TestCsm::emptyAndFailedLists_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");
    // A List that is present but empty is a valid answer. A missing one, as in the next row, is a
    // failure despite status 200 and valid JSON.
    QTest::newRow("no groups") << QByteArray(R"({"List":[]})") << 200 << false;
    QTest::newRow("no list") << QByteArray(R"({"errcode":"1001"})") << 200 << true;
    // The body is the good topic list, so the status alone makes this a failure, and its topics
    // must not be shown.
    QTest::newRow("server error") << FakeService::fixture("news/csm_topics.json") << 502 << true;
    QTest::newRow("no json") << QByteArray("<html>busy</html>") << 200 << true;
}

void TestCsm::emptyAndFailedLists()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, failed);
    service.route(PATH, {{"a", "InfoList"}}, body, status);
    {
        // The inner block destroys the worker before failures is read.
        testsupport::OnThread<CSM> worker;
        QSignalSpy spy(worker.get(), &CSM::csmFinished);
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
        QVERIFY(testsupport::received(spy, 20000));
        QCOMPARE(spy.at(0).at(0).value<Rows>(), Rows());
        QCOMPARE(spy.at(0).at(1).toStringList(), QStringList());
    }
    QCOMPARE(failures > 0, failed);
}

void TestCsm::asksTheTextOfOneTopic()
{
    // Only a request with both values gets the text; a wrong id would find no route and fail the
    // comparison below.
    service.routeFile(PATH, {{"a", "InfoGet"}, {"ID", "701"}}, "news/csmxd_content.json");
    testsupport::OnThread<CSMXD> worker;
    QSignalSpy spy(worker.get(), &CSMXD::csmxdFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "701"));
    QVERIFY(testsupport::received(spy, 20000));
    QCOMPARE(service.requests().size(), 1);
    // User id and token both belong to account 2 here, unlike in the list request. The topic id
    // comes last.
    QCOMPARE(service.requests().at(0).target,
             QByteArray("/w1/api/index.php?a=InfoGet&c=Topic&PhoneOSNew=1&UserID=1000002&Token=")
                 + testsupport::testToken(2).toUtf8() + "&ID=701");
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("<p>机器人产业链<b>再迎催化</b></p>"));
}

void TestCsm::aTopicTextOfNullIsEmpty_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("notices");
    // null stands for a topic without text and brings no notice, while a value of another type
    // gives the same empty text and one notice.
    QTest::newRow("null: the empty text") << QByteArray(R"({"Content":null})") << 0;
    QTest::newRow("a number") << QByteArray(R"({"Content":7})") << 1;
    QTest::newRow("a list") << QByteArray(R"({"Content":["x"]})") << 1;
}

void TestCsm::aTopicTextOfNullIsEmpty()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, notices);
    service.route(PATH, {{"a", "InfoGet"}, {"ID", "701"}}, reply);
    testsupport::OnThread<CSMXD> worker;
    QSignalSpy spy(worker.get(), &CSMXD::csmxdFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "701"));
    QVERIFY(testsupport::received(spy, 20000));
    QCOMPARE(spy.at(0).at(0).toString(), QString());
    worker.join();
    // QTRY_COMPARE keeps the event loop running while it waits, so a notice still on its way can
    // be delivered and counted.
    QTRY_COMPARE(failures, notices);
}

void TestCsm::idsNotOfTheirFormAreNotSent_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << "";
    // The same malformed id that the topic list passes on. Sent as it is, it would add a pair of
    // its own to the query.
    QTest::newRow("extra pair") << "70&6=x";
    QTest::newRow("space") << "70 6";
    // %26 is the encoded form of &, so a check for the bare character alone would let it through.
    QTest::newRow("percent") << "70%26";
}

void TestCsm::idsNotOfTheirFormAreNotSent()
{
    QFETCH(QString, id);
    // Answers any request, so an id sent by mistake would bring a text instead of an empty one.
    service.routeFile(PATH, {}, "news/csmxd_content.json");
    testsupport::OnThread<CSMXD> worker;
    QSignalSpy spy(worker.get(), &CSMXD::csmxdFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, id));
    QVERIFY(testsupport::received(spy, 20000));
    // The box is emptied, and nothing is asked.
    QCOMPARE(spy.at(0).at(0).toString(), QString());
    QCOMPARE(service.requests().size(), 0);
}

void TestCsm::theLastClickComesLast()
{
    // The first topic's text comes late; the second click's text must still be the one that stays.
    service.routeFileLate(PATH, {{"a", "InfoGet"}, {"ID", "701"}}, "news/csmxd_content.json", 400);
    // 702 is answered at once and 701 only after 400 ms. If texts were emitted in the order of the
    // replies, the first click would end up last.
    service.route(PATH, {{"a", "InfoGet"}, {"ID", "702"}}, R"({"Content":"低空经济"})");
    testsupport::OnThread<CSMXD> worker;
    QSignalSpy spy(worker.get(), &CSMXD::csmxdFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "701"));
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "702"));
    // Both clicks give a result; CSMXD does not pass over the earlier one.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("低空经济"));
}

QTEST_MAIN(TestCsm)
#include "tst_csm.moc"
