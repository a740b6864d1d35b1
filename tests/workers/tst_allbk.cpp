#include "common/request.h"
#include "common/vrn.h"
#include "dragontigertest.h"
#include "workers/dragontiger/allbk.h"

namespace {
QString target(const QString &code)
{
    return QStringLiteral("/w1/api/index.php?a=GetStockIDPlate&apiv=w35&Type=2&c=StockL2Data&StockID=%1"
                          "&PhoneOSNew=1&UserID=1000001&DeviceID=dev1-0000-0000-0000-000000000000&VerSion=5.13.0.2"
                          "&Token=%2&")
        .arg(code, testsupport::testToken(1));
}
}

class TestAllbk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void platesOfEveryStockInTurn();
    void plateTexts_data();
    void plateTexts();

private:
    QList<QVariant> runWorker(const QStringList &codes);
    dragontigertest::Service fake;
    FakeService &service = fake.fake;
};

void TestAllbk::initTestCase()
{
    QVERIFY(fake.start());
}

void TestAllbk::init()
{
    fake.reset(vrn::PATH, "{}");
}

QList<QVariant> TestAllbk::runWorker(const QStringList &codes)
{
    testsupport::OnThread<ALLBK> worker;
    QSignalSpy spy(worker.get(), &ALLBK::sybkFinished);
    ALLBK *w = worker.get();
    QMetaObject::invokeMethod(w, [w, codes] { w->run(codes); }, Qt::QueuedConnection);
    if (!testsupport::received(spy, 20000))
        return {};
    worker.join();
    return spy.value(0);
}

void TestAllbk::platesOfEveryStockInTurn()
{
    service.route(vrn::PATH, {{"StockID", "600001"}},
                  R"({"List":[["801","A",2.5],["802","B",-1]],"ListJX":[["803","C",3]]})");
    service.route(vrn::PATH, {{"StockID", "000002"}}, "{}");
    service.route(vrn::PATH, {{"StockID", "300003"}}, "down", 500);
    // A code not of its form is not asked for; a repeated one is asked once.
    const QList<QVariant> result = runWorker({"600001", "000002", "09&a=", "300003", "600001"});
    QStringList targets;
    for (const RecordedRequest &r : service.requests()) {
        targets << QString::fromUtf8(r.target);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    QCOMPARE(targets, (QStringList{target("600001"), target("000002"), target("300003")}));
    QCOMPARE(result.value(0).toStringList(), (QStringList{"600001", "000002", "300003"}));
    // Without plates, or failed: an empty text, still paired with its code; the failure is told once.
    QCOMPARE(result.value(1).toStringList(), (QStringList{u8"A:2.50、B:-1.00、C:3.00、", "", ""}));
    QCOMPARE(fake.notices, 1);
}

void TestAllbk::plateTexts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("two plates") << QByteArray(R"({"List":[["1","A",2.5],["2","B",-1]]})") << u8"A:2.50、B:-1.00、";
    QTest::newRow("whole value") << QByteArray(R"({"ListJX":[["1","C",3]]})") << u8"C:3.00、";
    QTest::newRow("value as text") << QByteArray(R"({"List":[["1","D","1.5"]]})") << u8"D:0.00、";
    QTest::newRow("neither") << QByteArray("{}") << QString();
}

void TestAllbk::plateTexts()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    QCOMPARE(allbk::plateText(QJsonDocument::fromJson(reply).object()), text);
}

QTEST_MAIN(TestAllbk)
#include "tst_allbk.moc"
