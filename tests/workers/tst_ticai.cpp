/*
 * Checks the TICAI worker, which fetches a list of themes in one request and emits table rows
 * together with a parallel list of theme IDs. The tag text is tested directly through
 * ticai::popularityTag. The other tests route a reply on the fake service, start the worker
 * through runOnce and compare the arguments of its tcFinished signal, the request sent and the
 * number of failure notices.
 */
#include "common/request.h"
#include "common/vrn.h"
#include "dragontigertest.h"
#include "workers/news/ticai.h"

using dragontigertest::Rows;

namespace {
// Mixes numbers and texts on purpose and leaves fields out: 303 has no ZTNum, 304 has neither
// Sort, ZTNum nor CreateTime. 301 stands in both lists with different Hot and UpNum values.
const QByteArray THEMES = R"({
 "New":[{"ID":"301","Name":"低空经济","Sort":98,"ZTNum":"6","Hot":1,"UpNum":3,"CreateTime":1704384000}],
 "List":[{"ID":302,"Name":"机器人","Sort":"77","ZTNum":4,"Hot":1,"UpNum":2,"CreateTime":"1704300000"},
         {"ID":"303","Name":"固态电池","Sort":60,"Hot":1,"UpNum":0,"CreateTime":1704200000},
         {"ID":"304","Name":"算力","Hot":0,"UpNum":0},
         {"ID":"301","Name":"低空经济","Sort":98,"ZTNum":6,"Hot":0,"UpNum":"1","CreateTime":1704384000}]})";
}

class TestTicai : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void popularityTag_data();
    void popularityTag();
    void newThemesFirstThenRunningOnes();
    void emptyOrFailedList_data();
    void emptyOrFailedList();

private:
    QList<QVariant> runOnce();
    dragontigertest::Service fake;
    // A shorter name for the server inside fake, so it must stay declared after fake.
    FakeService &service = fake.fake;
};

void TestTicai::initTestCase()
{
    QVERIFY(fake.start());
}

// Runs before each data row too, so the notices expected there are counted for one run.
void TestTicai::init()
{
    fake.reset(vrn::PATH, "{}");
}

// Returns the arguments of the first tcFinished, or an empty list after 20 seconds without one.
// The callers compare the size with 2 first, which stops the test before at(0) could reach into an
// empty list.
QList<QVariant> TestTicai::runOnce()
{
    QList<QVariant> emitted;
    {
        // The inner block ends the worker before the result is returned, so no run outlives its
        // test. The arguments are copied out because the spy goes with it.
        testsupport::OnThread<TICAI> worker;
        QSignalSpy spy(worker.get(), &TICAI::tcFinished);
        TICAI *w = worker.get();
        QMetaObject::invokeMethod(w, [w] { w->run(); }, Qt::QueuedConnection);
        if (!testsupport::received(spy, 20000))
            return {};
        emitted = spy.first();
    }
    return emitted;
}

void TestTicai::popularityTag_data()
{
    QTest::addColumn<int>("hot");
    QTest::addColumn<int>("upNum");
    QTest::addColumn<QString>("tag");
    // A positive upNum decides the tag whatever hot is; hot counts only when upNum is 0. The space
    // after the arrow is part of the text.
    QTest::newRow("rising replaces hot") << 1 << 2 << QString::fromUtf8(u8"2↑ ");
    QTest::newRow("hot, not rising") << 1 << 0 << QString::fromUtf8(u8"持续火爆");
    QTest::newRow("neither") << 0 << 0 << QString();
    QTest::newRow("rising without hot") << 0 << 1 << QString::fromUtf8(u8"1↑ ");
}

void TestTicai::popularityTag()
{
    QFETCH(int, hot);
    QFETCH(int, upNum);
    QFETCH(QString, tag);
    QCOMPARE(ticai::popularityTag(hot, upNum), tag);
}

void TestTicai::newThemesFirstThenRunningOnes()
{
    service.route(vrn::PATH, {{"a", "USTList"}}, THEMES);
    const QList<QVariant> emitted = runOnce();
    QCOMPARE(emitted.size(), 2);
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QByteArray("GET"));
    QCOMPARE(QString::fromUtf8(sent.first().target),
             QStringLiteral("/w1/api/index.php?a=USTList&c=ThemeSubscribe&UserID=1000001&Token=")
                 + testsupport::testToken(1));
    QCOMPARE(sent.first().header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.first().header("user-agent"), MOBILE_USER_AGENT);
    // A new theme is tagged new whatever its counts; numbers as numbers or texts; a theme in both lists twice.
    QCOMPARE(emitted.at(0).value<Rows>(),
             (Rows{{u8"低空经济", "98", "6", u8"新题材", "1704384000"},
                   {u8"机器人", "77", "4", u8"2↑ ", "1704300000"},
                   {u8"固态电池", "60", "0", u8"持续火爆", "1704200000"},
                   {u8"算力", "0", "0", "", "0"},
                   {u8"低空经济", "98", "6", u8"1↑ ", "1704384000"}}));
    // IDs match the rows index by index, so 301 must appear twice as well: at 0 for the new theme
    // and at 4 for the running one.
    QCOMPARE(emitted.at(1).toStringList(), (QStringList{"301", "302", "303", "304", "301"}));
    QCOMPARE(fake.notices, 0);
}

void TestTicai::emptyOrFailedList_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("notices");
    QTest::newRow("no themes") << QByteArray(R"({"New":[],"List":[]})") << 200 << 0;
    // Valid JSON is not enough: with neither list present the reply is a failure, whereas two
    // empty lists are a quiet day.
    QTest::newRow("neither list") << QByteArray(R"({"errcode":"1001"})") << 200 << 1;
    QTest::newRow("no JSON") << QByteArray("<html>busy</html>") << 200 << 1;
    QTest::newRow("failed") << QByteArray("down") << 502 << 1;
}

void TestTicai::emptyOrFailedList()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(int, notices);
    service.route(vrn::PATH, {{"a", "USTList"}}, reply, status);
    const QList<QVariant> emitted = runOnce();
    // The signal goes out after a failure too, with both arguments empty; the notice is what tells
    // the two cases apart.
    QCOMPARE(emitted.size(), 2);
    QVERIFY(emitted.at(0).value<Rows>().isEmpty());
    QVERIFY(emitted.at(1).toStringList().isEmpty());
    QCOMPARE(fake.notices, notices);
}

QTEST_MAIN(TestTicai)
#include "tst_ticai.moc"
