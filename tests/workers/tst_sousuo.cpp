/*
 * Tests the SOUSUO stock search, which asks three sources one after the other and merges their
 * figures into a single JSON object. The parsers are tested directly on small replies, while
 * search() runs the worker on its own thread against a fake service and returns the object it
 * emits. Between them the tests fix the exact requests, the values shown when a source fails or
 * sends a wrong type, and that text which is no code starts no run. Routes are cleared before each
 * test row, so a test that needs replies sets its own.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/screening/sousuo.h"
#include "workerwaits.h"

class TestSousuo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void figures_data();
    void figures();
    void plates_data();
    void plates();
    void threeRequestsOneAfterTheOther();
    void unknownOrFailedStillShows();
    void onlyACodeIsAsked();
    void namesOfAnotherType_data();
    void namesOfAnotherType();

private:
    // Returns an object with the single key "timeout" when nothing is emitted in time, which
    // matches no expected object, so a silent worker fails the comparison.
    QJsonObject search(const QString &code);
    FakeService service;
};

void TestSousuo::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    // Notices are dropped by default, since some tests make sources fail on purpose;
    // namesOfAnotherType() puts a counting presenter in place while it runs.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestSousuo::init()
{
    service.clearRoutes();
    service.clearRequests();
}

void TestSousuo::cleanup()
{
    requestlimits::reset();
}

void TestSousuo::figures_data()
{
    QTest::addColumn<QByteArray>("amount"); // ZLJE and JJZTM as sent
    QTest::addColumn<QString>("shown");
    // -123456789 / 100000000 is -1.2346, shown with two decimals; the sign does not affect the
    // choice of unit.
    QTest::newRow("-123,456,789") << QByteArray("-123456789") << u8"-1.23亿";
    QTest::newRow("56,789") << QByteArray("56789") << u8"5.68万";
    // Decimals shrink as the number grows: 5.6789 is shown as 5.68, 123.4567 as 123.5 and
    // 1234.5678 as 1235, the last without any.
    QTest::newRow("12,345,678") << QByteArray("12345678") << u8"1235万";
    QTest::newRow("1,234,567") << QByteArray("1234567") << u8"123.5万";
    // An amount below 10,000 is shown as plain "0", not as a fraction of the unit.
    QTest::newRow("1,234") << QByteArray("1234") << "0";
    QTest::newRow("as text") << QByteArray("\"56789\"") << u8"5.68万";
}

void TestSousuo::figures()
{
    QFETCH(QByteArray, amount);
    QFETCH(QString, shown);
    QJsonObject obj;
    // Both parsers add to the same object, as the worker's merged result needs. The one amount
    // goes in as ZLJE and as JJZTM, so zlje and ztwme must come out formatted alike.
    sousuo::parseRealData(QJsonDocument::fromJson("{\"ZLJE\":" + amount + ",\"Turnover_rate\":3.5}").object(), &obj);
    sousuo::parsePanKou(QJsonDocument::fromJson("{\"JJZTM\":" + amount + ",\"name\":\"a\",\"weituo\":{\"totalb\":12,"
                                                "\"totals\":\"7\"}}").object(),
                        &obj);
    QCOMPARE(obj.value("zlje").toString(), shown);
    QCOMPARE(obj.value("ztwme").toString(), shown);
    // The remaining figures end up as text whether they were sent as a number (3.5 and 12) or as a
    // string ("7").
    QCOMPARE(obj.value("sjhsl").toString(), QStringLiteral("3.5"));
    QCOMPARE(obj.value("zm").toString(), QStringLiteral("12"));
    QCOMPARE(obj.value("zm1").toString(), QStringLiteral("7"));
}

void TestSousuo::plates_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QVariant>("ssbk"); // invalid: absent
    // The key ssbk is written only when there are at least two plates to join; with one or none it
    // stays out of the object.
    QTest::newRow("one plate: absent") << QByteArray(R"({"List":[["1","白酒"]]})") << QVariant();
    QTest::newRow("none: absent") << QByteArray(R"({"List":[]})") << QVariant();
    QTest::newRow("two") << QByteArray(R"({"List":[["1","白酒"],["2","消费"]]})") << QVariant(u8"白酒,消费");
    QTest::newRow("three: the first two") << QByteArray(R"({"List":[["1","白酒"],["2","消费"],["3","茅指数"]]})")
                                         << QVariant(u8"白酒,消费");
}

void TestSousuo::plates()
{
    QFETCH(QByteArray, reply);
    QFETCH(QVariant, ssbk);
    QJsonObject obj;
    sousuo::parsePlates(QJsonDocument::fromJson(reply).object(), &obj);
    // Presence is checked apart from the value, because reading an absent key also gives an empty
    // string and would hide the difference.
    QCOMPARE(obj.contains("ssbk"), ssbk.isValid());
    if (ssbk.isValid())
        QCOMPARE(obj.value("ssbk").toString(), ssbk.toString());
}

QJsonObject TestSousuo::search(const QString &code)
{
    testsupport::OnThread<SOUSUO> worker;
    QSignalSpy done(worker.get(), &SOUSUO::sousuoFinished);
    SOUSUO *w = worker.get();
    // The worker is the context object, so the call runs on its thread. The lambda copies the
    // pointer and the code, and so does not depend on this function's locals when it runs.
    QMetaObject::invokeMethod(w, [=] { w->run(code); }, Qt::QueuedConnection);
    if (!testsupport::received(done, 20000))
        return {{"timeout", true}};
    return done.first().first().toJsonObject();
}

void TestSousuo::threeRequestsOneAfterTheOther()
{
    service.route(sectorhosts::QUOTE2, {{"a", "StockDPRealData"}}, R"({"ZLJE":-123456789,"Turnover_rate":"4.21"})");
    service.route(sectorhosts::WINDOW, {{"a", "GetStockPanKou"}},
                  R"({"JJZTM":56789,"name":"贵州茅台","weituo":{"totalb":3200,"totals":1800}})");
    service.route(sectorhosts::QUOTE2, {{"a", "GetStockIDPlate"}}, R"({"List":[["1","白酒"],["2","消费"],["3","x"]]})");
    const QJsonObject obj = search("600519");
    // The whole object is compared, so an extra key would fail too. The third plate "x" is
    // dropped, leaving the first two in ssbk.
    QCOMPARE(obj, (QJsonObject{{"zlje", u8"-1.23亿"}, {"sjhsl", "4.21"}, {"ztwme", u8"5.68万"}, {"names", u8"贵州茅台"},
                               {"zm", "3200"}, {"zm1", "1800"}, {"ssbk", u8"白酒,消费"}}));
    // Requests are read by position: the figures come first, then the order book, then the plates.
    // The parameters also stand in a different order in each of the three targets, and the
    // comparison is on the exact text.
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 3);
    const QByteArray token = testsupport::testToken(4).toUtf8();
    QCOMPARE(sent.at(0).target, "/quote2/w1/api/index.php?a=StockDPRealData&c=StockYiDongKanPan&PhoneOSNew=1&Token=" + token
                                    + "&StockID=600519&UserID=1000004&");
    QCOMPARE(sent.at(1).target, "/window/w1/api/index.php?a=GetStockPanKou&c=StockL2Data&StockID=600519&PhoneOSNew=1"
                                "&UserID=1000004&Token=" + token + "&");
    QCOMPARE(sent.at(2).target, "/quote2/w1/api/index.php?a=GetStockIDPlate&c=StockL2Data&PhoneOSNew=1&Token=" + token
                                    + "&Type=1&StockID=600519&UserID=1000004&");
    for (const RecordedRequest &r : sent) {
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
}

void TestSousuo::unknownOrFailedStillShows()
{
    // The order book fails, the other two know nothing of the code: the search still ends with its figures.
    service.route(sectorhosts::QUOTE2, {{"a", "StockDPRealData"}}, "{}");
    service.route(sectorhosts::WINDOW, {{"a", "GetStockPanKou"}}, "", 500);
    service.route(sectorhosts::QUOTE2, {{"a", "GetStockIDPlate"}}, "not json");
    const QJsonObject obj = search("000001");
    // Both kinds of nothing appear: amounts and counts fall back to "0", while the turnover rate
    // and the name become empty text. The key ssbk is absent because the plates reply could not be
    // parsed.
    QCOMPARE(obj, (QJsonObject{{"zlje", "0"}, {"sjhsl", ""}, {"ztwme", "0"}, {"names", ""}, {"zm", "0"}, {"zm1", "0"}}));
    // A failed or unusable reply does not cut the chain short: the plates are still asked for
    // after the order book has failed.
    QCOMPARE(service.requests().size(), 3);
}

void TestSousuo::onlyACodeIsAsked()
{
    testsupport::OnThread<SOUSUO> worker;
    QSignalSpy done(worker.get(), &SOUSUO::sousuoFinished);
    SOUSUO *w = worker.get();
    // Read before the starts are queued and compared with its later value instead of 0, since
    // other tests of this process have already begun runs.
    const quint64 begun = SerialRuns::begunSoFar();
    // One digit short, a full code with query text behind it, and a name. The second shows that
    // the whole text must be a code, not merely begin with one.
    for (const QString &text : {QStringLiteral("60051"), QStringLiteral("600519&a=1"), QStringLiteral("茅台")})
        QMetaObject::invokeMethod(w, [=] { w->run(text); }, Qt::QueuedConnection);
    // The worker's thread has handled the three starts, and none began a run: nothing is left to ask or show.
    workerwaits::handled(w);
    QCOMPARE(SerialRuns::begunSoFar(), begun);
    QCOMPARE(done.count(), 0);
    QVERIFY(service.requests().isEmpty());
}

void TestSousuo::namesOfAnotherType_data()
{
    QTest::addColumn<QByteArray>("pankou");
    QTest::addColumn<QByteArray>("plates");
    QTest::addColumn<QJsonObject>("shown");
    QTest::addColumn<int>("notices");
    const QByteArray book = R"({"JJZTM":56789,"name":"贵州茅台","weituo":{"totalb":3200,"totals":1800}})";
    const QByteArray twoPlates = R"({"List":[["1","白酒"],["2","消费"]]})";
    const QJsonObject figures{{"zlje", u8"-1.23亿"}, {"sjhsl", "4.21"}};
    // The expected objects are built up from the figures of the first source, which stay the same
    // in all rows. To these come either the order book's values (whole) or its defaults (noBook),
    // and then the plates where they are shown.
    QJsonObject whole = figures;
    for (const auto &[key, value] : {std::pair<const char *, const char *>{"ztwme", u8"5.68万"}, {"names", u8"贵州茅台"},
                                     {"zm", "3200"}, {"zm1", "1800"}})
        whole.insert(QLatin1String(key), QString::fromUtf8(value));
    // One bad name discards the complete order book: ztwme, zm and zm1 fall back to "0" although
    // the reply holds good numbers for them.
    QJsonObject noBook = figures;
    for (const char *key : {"ztwme", "zm", "zm1"})
        noBook.insert(QLatin1String(key), "0");
    noBook.insert("names", "");
    QJsonObject withPlates = whole;
    withPlates.insert("ssbk", u8"白酒,消费");
    QJsonObject noBookWithPlates = noBook;
    noBookWithPlates.insert("ssbk", u8"白酒,消费");
    // Figures that spell no number read as 0, as in every reader.
    QJsonObject zeroBook = withPlates;
    for (const char *key : {"ztwme", "zm", "zm1"})
        zeroBook.insert(QLatin1String(key), "0");
    QTest::newRow("as sent") << book << twoPlates << withPlates << 0;
    QTest::newRow("a name of another type")
        << QByteArray(R"({"JJZTM":56789,"name":1e300,"weituo":{"totalb":3200,"totals":1800}})") << twoPlates
        << noBookWithPlates << 1;
    // No entry has a text name, so the plates count as a failed answer: ssbk is absent and one
    // notice is given.
    QTest::newRow("plates whose names are of another type") << book << QByteArray(R"({"List":[["1",1e300],["2",7]]})")
                                                            << whole << 1;
    // The entry whose name is a number is skipped before the first two are taken, so the second
    // and third plates fill ssbk and no notice is given.
    QTest::newRow("plates of their type among others")
        << book << QByteArray(R"({"List":[["1",1e300],["2","白酒"],["3","消费"]]})") << withPlates << 0;
    // Unlike a wrong name, a figure that cannot be read does not discard the book: the name stays,
    // the three figures read "0" and there is no notice.
    QTest::newRow("figures of another type")
        << QByteArray(R"({"JJZTM":"abc","name":"贵州茅台","weituo":{"totalb":"abc","totals":"abc"}})") << twoPlates
        << zeroBook << 0;
}

void TestSousuo::namesOfAnotherType()
{
    QFETCH(QByteArray, pankou);
    QFETCH(QByteArray, plates);
    QFETCH(QJsonObject, shown);
    QFETCH(int, notices);
    int told = 0;
    // Started afresh for each row, so that the count does not depend on notices given in earlier
    // rows.
    FailureNotifier::resetThrottle();
    FailureNotifier::setPresenter([&told](const QString &, int) { ++told; });
    service.route(sectorhosts::QUOTE2, {{"a", "StockDPRealData"}}, R"({"ZLJE":-123456789,"Turnover_rate":"4.21"})");
    service.route(sectorhosts::WINDOW, {{"a", "GetStockPanKou"}}, pankou);
    service.route(sectorhosts::QUOTE2, {{"a", "GetStockIDPlate"}}, plates);
    QCOMPARE(search("600519"), shown);
    QTRY_COMPARE(told, notices);
    // search() joined the worker's thread: every notice of its run has been delivered.
    QCOMPARE(told, notices);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

QTEST_MAIN(TestSousuo)
#include "tst_sousuo.moc"
