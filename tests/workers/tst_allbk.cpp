#include <tuple>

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
    void repliesOfTheWrongShapeFail_data();
    void repliesOfTheWrongShapeFail();
    void aServiceThatIsDownEndsTheLookupAfterThreeFailures();
    void aPlateIsToldByItsName_data();
    void aPlateIsToldByItsName();
    void stocksWithoutDataAndFailedStocks_data();
    void stocksWithoutDataAndFailedStocks();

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
    service.route(vrn::PATH, {{"StockID", "000002"}}, R"({"List":[],"ListJX":[]})");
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
    // Without plates: an empty text, still paired with its code. The failed stock is left out, so its cell keeps
    // what it shows; the lookup is not whole, and the failure is told once.
    QCOMPARE(result.value(0).toStringList(), (QStringList{"600001", "000002"}));
    QCOMPARE(result.value(1).toStringList(), (QStringList{u8"A:2.50、B:-1.00、C:3.00、", ""}));
    QCOMPARE(result.value(2).toBool(), false);
    QCOMPARE(fake.notices, 1);
}

void TestAllbk::plateTexts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("two plates") << QByteArray(R"({"List":[["1","A",2.5],["2","B",-1]]})") << u8"A:2.50、B:-1.00、";
    QTest::newRow("whole value") << QByteArray(R"({"ListJX":[["1","C",3]]})") << u8"C:3.00、";
    // A number sent as text is read as the number.
    QTest::newRow("value as text") << QByteArray(R"({"List":[["1","D","1.5"]]})") << u8"D:1.50、";
    QTest::newRow("a figure as numeric text") << QByteArray(R"({"List":[["801901","低空经济","8.62"]]})")
                                              << u8"低空经济:8.62、";
    QTest::newRow("a nameless plate left out") << QByteArray(R"({"List":[["1",null,1.5],["2","E",2]],"ListJX":[["3","",1]]})")
                                               << u8"E:2.00、";
    QTest::newRow("neither") << QByteArray("{}") << QString();
}

void TestAllbk::plateTexts()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    QCOMPARE(allbk::plateText(QJsonDocument::fromJson(reply).object()), text);
}

void TestAllbk::repliesOfTheWrongShapeFail_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("notices");
    QTest::newRow("no list") << QByteArray(R"({"message":"denied"})") << 1;
    QTest::newRow("a list that is no list") << QByteArray(R"({"List":"x"})") << 1;
    QTest::newRow("no plate in the list") << QByteArray(R"({"List":[1,"a",{}]})") << 1;
    QTest::newRow("a plate among others") << QByteArray(R"({"List":[1,["801","A",2]]})") << 0;
    // The only stock, without plates: the lookup had no data at all, which is no success either.
    QTest::newRow("empty lists") << QByteArray(R"({"List":[]})") << 1;
}

void TestAllbk::repliesOfTheWrongShapeFail()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, notices);
    service.clearRoutes();
    service.route(vrn::PATH, {}, reply);
    const QList<QVariant> result = runWorker({"600001"});
    // A reply of the wrong shape is a failed stock: left out.
    const QStringList read = notices ? QStringList() : QStringList{"600001"};
    QCOMPARE(result.value(0).toStringList(), read);
    QCOMPARE(result.value(1).toStringList(),
             notices ? QStringList() : QStringList{allbk::plateText(QJsonDocument::fromJson(reply).object())});
    QCOMPARE(result.value(2).toBool(), notices == 0);
    QCOMPARE(fake.notices, notices);
}

void TestAllbk::aServiceThatIsDownEndsTheLookupAfterThreeFailures()
{
    requestlimits::setWorkerDeadlineMs(300);
    service.clearRoutes();
    // Any failed answer adds to a streak (an error status, an HTML page with a success code, a deadline); a good
    // answer, an empty one and a 404 included, breaks it.
    const QByteArray plates = R"({"List":[["801","A",1]]})";
    const QByteArray html = "<html><body>busy</body></html>";
    const QList<std::tuple<QString, int, QByteArray>> answers{
        {"600001", 500, "down"}, {"600002", 200, html},           {"600003", 200, plates},
        {"600004", 404, "gone"}, {"600005", 200, R"({"List":[]})"}, {"600006", 0, {}},
        {"600007", 200, html},   {"600008", 503, "down"},          {"600009", 200, plates}};
    QStringList codes;
    for (const auto &[code, status, body] : answers) {
        codes << code;
        if (status == 0)
            service.hang(vrn::PATH, {{"StockID", code}});
        else
            service.route(vrn::PATH, {{"StockID", code}}, body, status);
    }
    const QList<QVariant> result = runWorker(codes);
    requestlimits::reset();
    // Stopped after the third in a row, with the plates of the stocks read so far, each text still with its code.
    QCOMPARE(result.value(0).toStringList(), (QStringList{"600003", "600004", "600005"}));
    QCOMPARE(result.value(1).toStringList(), (QStringList{u8"A:1.00、", "", ""}));
    QCOMPARE(result.value(2).toBool(), false);
    QCOMPARE(service.requests().size(), 8);
    QCOMPARE(fake.notices, 1);
}

void TestAllbk::aPlateIsToldByItsName_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<QString>("text");
    QTest::newRow("names of another type") << QByteArray(R"({"List":[["801",1e300,"abc"],["802",7,1]]})") << false
                                           << QString();
    QTest::newRow("both lists of another type")
        << QByteArray(R"({"List":[["801",1,2]],"ListJX":[["803",{},3]]})") << false << QString();
    QTest::newRow("a plate among them") << QByteArray(R"({"List":[["801",1,2.5],["802","B",-1]]})") << true
                                        << u8"B:-1.00、";
    // Each list on its own: one of nothing but entries of another kind fails beside plates.
    QTest::newRow("a list of another type beside plates")
        << QByteArray(R"({"List":[["801",1,2]],"ListJX":[["803","C",3]]})") << false << u8"C:3.00、";
    // Plate objects beside the plates of ListJX: the plates are read, as the concept scan reads them.
    QTest::newRow("plate objects beside plates")
        << QByteArray(R"({"List":[{"ID":"881001","Name":"示例行业"}],"ListJX":[["803","C",3]]})") << true << u8"C:3.00、";
    QTest::newRow("plate objects alone") << QByteArray(R"({"List":[{"ID":"881001","Name":"示例行业"}]})") << false
                                         << QString();
    QTest::newRow("an empty list beside plates") << QByteArray(R"({"List":[],"ListJX":[["803","C",3]]})") << true
                                                 << u8"C:3.00、";
    // The code is not read: a number or another form keeps the plate.
    QTest::newRow("code as a number") << QByteArray(R"({"List":[[801,"A",2.5]]})") << true << u8"A:2.50、";
    QTest::newRow("code of letters") << QByteArray(R"({"ListJX":[["BK0001","A",1]]})") << true << u8"A:1.00、";
    QTest::newRow("a change of another type") << QByteArray(R"({"List":[["801","A","abc"]]})") << true
                                              << u8"A:0.00、";
    // Plates of the lists, and nothing the text shows: the stock's "no data".
    QTest::newRow("every plate nameless") << QByteArray(R"({"List":[["801",null,1.5]],"ListJX":[["802","",2]]})") << true
                                          << QString();
}

void TestAllbk::aPlateIsToldByItsName()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, holds);
    QFETCH(QString, text);
    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    QCOMPARE(allbk::holdsPlates(object), holds);
    QCOMPARE(allbk::plateText(object), text);
    // A reply whose text shows nothing is the stock's "no data".
    if (holds)
        QCOMPARE(allbk::withoutPlates(object), text.isEmpty());
}

void TestAllbk::stocksWithoutDataAndFailedStocks_data()
{
    // One letter per stock, in turn: G plates, N a 404, E an empty object, Z empty lists, H an HTML page with a
    // success code, U plates without names.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("notices");
    QTest::newRow("five without data before good ones") << "NNNNNGGGGGGG" << true << 0;
    QTest::newRow("every second an HTML page") << "GHGHGHGHGHGH" << false << 1;
    // No stock is without plates: a lookup in which none had data is a failure, and no cell is emptied.
    QTest::newRow("every answer a 404") << "NNNNNNNNNNNN" << false << 1;
    QTest::newRow("every answer empty") << "EEEEEEEEEEEE" << false << 1;
    QTest::newRow("every answer empty lists") << "ZZZZZZZZZZZZ" << false << 1;
    QTest::newRow("one stock with plates among empty ones") << "EZNEZGEZNEZE" << true << 0;
    QTest::newRow("one HTML page among plates") << "GGGGGHGGGGGG" << false << 1;
    // Plates without names show nothing: a lookup of only them had no data.
    QTest::newRow("every answer's plates nameless") << "UUUUUUUUUUUU" << false << 1;
    QTest::newRow("one stock with plates among nameless ones") << "UUUUUGUUUUUU" << true << 0;
}

void TestAllbk::stocksWithoutDataAndFailedStocks()
{
    QFETCH(QString, answers);
    QFETCH(bool, whole);
    QFETCH(int, notices);
    service.clearRoutes();
    QStringList codes;
    QStringList read;
    QStringList texts;
    for (int i = 0; i < answers.size(); ++i) {
        const QString code = QStringLiteral("6000%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        codes << code;
        const QString plate = QStringLiteral("P%1").arg(i + 1);
        if (answers.at(i) == 'G')
            service.route(vrn::PATH, {{"StockID", code}}, QStringLiteral(R"({"List":[["801","%1",1]]})").arg(plate).toUtf8());
        else if (answers.at(i) == 'H')
            service.route(vrn::PATH, {{"StockID", code}}, "<html><body>busy</body></html>", 200, "text/html");
        else if (answers.at(i) == 'E')
            service.route(vrn::PATH, {{"StockID", code}}, "{}");
        else if (answers.at(i) == 'Z')
            service.route(vrn::PATH, {{"StockID", code}}, R"({"List":[],"ListJX":[]})");
        else if (answers.at(i) == 'U')
            service.route(vrn::PATH, {{"StockID", code}}, R"({"List":[["801",null,1.5]],"ListJX":[["802","",2]]})");
        if (answers.at(i) != 'H') {
            read << code;
            texts << (answers.at(i) == 'G' ? plate + u8":1.00、" : QString());
        }
    }
    if (!answers.contains('G')) {
        read.clear();
        texts.clear();
    }
    const QList<QVariant> result = runWorker(codes);
    // Every stock is asked; those read go out with their texts, the failed ones are left out.
    QCOMPARE(service.requests().size(), answers.size());
    QCOMPARE(result.value(0).toStringList(), read);
    QCOMPARE(result.value(1).toStringList(), texts);
    QCOMPARE(result.value(2).toBool(), whole);
    QCOMPARE(fake.notices, notices);
}

QTEST_MAIN(TestAllbk)
#include "tst_allbk.moc"
