/*
 * Runs the LHXW worker against a local fake service and checks its rows, board filters, exact
 * request and failure reports. Before each test the service is reset to answer with an empty list,
 * and a test then adds narrower routes for the replies it needs. The worker is started on a thread
 * of its own through a queued call, and the rows come back as the argument of its finished signal.
 * Value formats are checked on the parser alone, without a request.
 */
#include "common/request.h"
#include "common/vrn.h"
#include "dragontigertest.h"
#include "workers/dragontiger/lhxw.h"

using dragontigertest::fixture;
using dragontigertest::Rows;

namespace {
// The whole target is compared as one text, so the order of the parameters counts as well as their
// values.
QString listTarget(const QString &date)
{
    return QStringLiteral("/w1/api/index.php?a=GetStockList&st=500&c=LongHuBang&PhoneOSNew=1&UserID=1000001"
                          "&Token=%1&Time=%2&Index=0&Type=2")
        .arg(testsupport::testToken(1), date);
}
}

class TestLhxw : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowsOfTheList();
    void valueForms_data();
    void valueForms();
    void boardFilters_data();
    void boardFilters();
    void requestForTheDay();
    void failedReplies_data();
    void failedReplies();
    void emptyListIsNoFailure();
    void dateThatIsNoDateIsNotSent();
    void onlyTheNewerOfTwoStartsIsShown();

private:
    Rows runWorker(const QString &date, BoardFlags flags = BoardFlags(), bool *failed = nullptr);
    dragontigertest::Service fake;
    // Both references alias members of fake, so fake has to stay declared above them.
    FakeService &service = fake.fake;
    int &notices = fake.notices;
};

void TestLhxw::initTestCase()
{
    QVERIFY(fake.start());
}

// Qt Test calls this before each test and each data row. Tests that count requests or notices rely
// on it to start from zero.
void TestLhxw::init()
{
    fake.reset(vrn::PATH, "{\"list\":[]}");
}

// Returns the rows of the first lhxwFinished. On a timeout the result is empty and *failed stays
// untouched, so callers preset it to the opposite of what they expect; otherwise a silent worker
// would look like an empty list.
Rows TestLhxw::runWorker(const QString &date, BoardFlags flags, bool *failed)
{
    testsupport::OnThread<LHXW> worker;
    // The spies are connected before the call is queued, so a fast run cannot emit unseen.
    QSignalSpy spy(worker.get(), &LHXW::lhxwFinished);
    QSignalSpy failures(worker.get(), &LHXW::lhxwFailed);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date),
                              Q_ARG(bool, flags.st), Q_ARG(bool, flags.kc), Q_ARG(bool, flags.cy),
                              Q_ARG(bool, flags.zhuban));
    if (!testsupport::received(spy, 20000))
        return {};
    // Read as soon as lhxwFinished has arrived, so lhxwFailed has to be emitted before it to be
    // counted reliably.
    if (failed)
        *failed = !failures.isEmpty();
    return spy.at(0).at(0).value<Rows>();
}

void TestLhxw::rowsOfTheList()
{
    const Rows rows = lhxw::parseList(fixture("dragontiger/lhxw_list.json"), BoardFlags());
    QCOMPARE(rows.size(), 3);
    // Every tag is followed by its separator, the last one too: tags A and B give "A、B、".
    QCOMPARE(rows.at(0), (QStringList{"600001", "甲股份", "10.01", "", "A、B、", "C、", "", "", "", "1.23亿",
                                      "9.88亿", "123.46亿", "50.00亿", "12.35", "7.00"}));
    // No buying tags, no selling entry; small amounts show as "0".
    QCOMPARE(rows.at(1), (QStringList{"300002", "乙科技", "-3.20", "", "", "", "", "", "", "-5.20万", "2.50亿", "0",
                                      "0", "7.00", "3.46"}));
    // A tag that is no text still takes its separator; a side that is no array has no tags; missing fields are 0.
    QCOMPARE(rows.at(2), (QStringList{"000003", "丙电子", "5", "", "机构、、", "", "", "", "", "0", "0", "0", "0",
                                      "0.00", "0.00"}));
}

void TestLhxw::valueForms_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("net buy 1.23亿") << "BuyIn" << QJsonValue(123456789.0) << 9 << "1.23亿";
    QTest::newRow("net buy -52000") << "BuyIn" << QJsonValue(-52000) << 9 << "-5.20万";
    QTest::newRow("net buy 800") << "BuyIn" << QJsonValue(800) << 9 << "0";
    QTest::newRow("net buy as text") << "BuyIn" << QJsonValue("-110000000") << 9 << "-1.10亿";
    // 99999.5 is 9.99995万 and has to round to 10.00万; cutting off after two decimals would show
    // 9.99万.
    QTest::newRow("net buy half up") << "BuyIn" << QJsonValue(99999.5) << 9 << "10.00万";
    // 1e300 fits no 64-bit integer, so it has to be caught before a conversion and shows as "0".
    QTest::newRow("net buy out of range") << "BuyIn" << QJsonValue(1e300) << 9 << "0";
    QTest::newRow("net buy no number") << "BuyIn" << QJsonValue("nan") << 9 << "0";
    QTest::newRow("turnover rounds") << "Turnover" << QJsonValue(99999.6) << 10 << "10.00万";
    QTest::newRow("amplitude 12.346") << "Amplitude" << QJsonValue(12.346) << 13 << "12.35";
    QTest::newRow("amplitude 7") << "Amplitude" << QJsonValue(7) << 13 << "7.00";
    QTest::newRow("amplitude text") << "Amplitude" << QJsonValue("3.1") << 13 << "3.10";
    QTest::newRow("amplitude infinite text") << "Amplitude" << QJsonValue("inf") << 13 << "0.00";
    QTest::newRow("change percent") << "IncreaseAmount" << QJsonValue("-3.20%") << 2 << "-3.20";
    // The change is taken from text only; a JSON number leaves the cell empty.
    QTest::newRow("change no text") << "IncreaseAmount" << QJsonValue(3.2) << 2 << "";
}

void TestLhxw::valueForms()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    QFETCH(int, column);
    QFETCH(QString, text);
    const QJsonObject reply {{"list", QJsonArray{QJsonObject{{"ID", "600001"}, {field, value}}}}};
    // value() yields an empty row or cell when the index is out of range, where at() would assert.
    QCOMPARE(lhxw::parseList(reply, BoardFlags()).value(0).value(column), text);
}

void TestLhxw::boardFilters_data()
{
    // A set flag leaves its group out. The expected codes keep the service's order, and 830001
    // belongs to none of the four groups, so it survives even with all of them set.
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("none") << false << false << false << false
                          << QStringList{"000001", "600001", "300001", "688001", "002001", "830001"};
    QTest::newRow("st, any case, with asterisk") << true << false << false << false
                                                 << QStringList{"000001", "300001", "688001", "830001"};
    QTest::newRow("star") << false << true << false << false
                          << QStringList{"000001", "600001", "300001", "002001", "830001"};
    QTest::newRow("chinext") << false << false << true << false
                             << QStringList{"000001", "600001", "688001", "002001", "830001"};
    QTest::newRow("main board alone") << false << false << false << true
                                      << QStringList{"300001", "688001", "830001"};
    QTest::newRow("all four") << true << true << true << true << QStringList{"830001"};
}

void TestLhxw::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    service.routeFile(vrn::PATH, {{"a", "GetStockList"}}, "dragontiger/lhxw_filters.json");
    QCOMPARE(testsupport::codesOf(runWorker("2024-05-16", BoardFlags::of(st, kc, cy, zhuban))), codes);
}

void TestLhxw::requestForTheDay()
{
    // The route also asks for the date, so a request for another day would get the empty list from
    // init() and fail the check of the codes.
    service.routeFile(vrn::PATH, {{"a", "GetStockList"}, {"Time", "2024-05-16"}}, "dragontiger/lhxw_list.json");
    bool failed = true;
    const Rows rows = runWorker("2024-05-16", BoardFlags(), &failed);
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest request = service.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(QString::fromUtf8(request.target), listTarget("2024-05-16"));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    QCOMPARE(request.header("user-agent"), MOBILE_USER_AGENT);
    QVERIFY(request.body.isEmpty());
    QCOMPARE(testsupport::codesOf(rows), (QStringList{"600001", "300002", "000003"}));
    QVERIFY(!failed);
}

void TestLhxw::failedReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // The body is a good list, so the status alone has to make this a failure.
    QTest::newRow("server error") << QByteArray("{\"list\":[{\"ID\":\"600001\"}]}") << 502;
    QTest::newRow("html page") << QByteArray("<html>busy</html>") << 200;
    QTest::newRow("no list") << QByteArray("{\"errcode\":\"1001\"}") << 200;
    QTest::newRow("list of another type") << QByteArray("{\"list\":{\"ID\":\"600001\"}}") << 200;
}

void TestLhxw::failedReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    service.route(vrn::PATH, {{"a", "GetStockList"}}, body, status);
    bool failed = false;
    QVERIFY(runWorker("2024-05-16", BoardFlags(), &failed).isEmpty());
    QVERIFY(failed);
    // The notice may arrive through the event loop after the rows, hence the wait.
    QTRY_COMPARE(notices, 1);
}

void TestLhxw::emptyListIsNoFailure()
{
    // Uses the empty list from init(): same rows as a failure, but no failure signal.
    bool failed = true;
    QVERIFY(runWorker("2024-05-16", BoardFlags(), &failed).isEmpty());
    QVERIFY(!failed);
    QCOMPARE(service.requests().size(), 1);
}

void TestLhxw::dateThatIsNoDateIsNotSent()
{
    // The first text would smuggle an extra parameter into the query, the second has the wrong
    // field order, the third is null. Each run must still close with lhxwFinished, as failed is
    // set only after that.
    for (const QString &date : {QStringLiteral("2024-05-16&Index=5"), QStringLiteral("16.05.2024"), QString()}) {
        bool failed = false;
        QVERIFY2(runWorker(date, BoardFlags(), &failed).isEmpty(), qPrintable(date));
        QVERIFY2(failed, qPrintable(date));
    }
    QVERIFY(service.requests().isEmpty());
}

void TestLhxw::onlyTheNewerOfTwoStartsIsShown()
{
    // The two days have different codes, six against three, so the rows tell which start was
    // shown.
    service.routeFile(vrn::PATH, {{"Time", "2024-05-15"}}, "dragontiger/lhxw_filters.json");
    service.routeFile(vrn::PATH, {{"Time", "2024-05-16"}}, "dragontiger/lhxw_list.json");
    using Start = std::function<void(LHXW &)>;
    QList<Start> starts;
    // The date is captured by value because the lambda runs after the loop variable is gone.
    for (const QString &date : {QStringLiteral("2024-05-15"), QStringLiteral("2024-05-16")})
        starts << [date](LHXW &w) { w.run(date, false, false, false, false); };
    const QList<Rows> emitted = dragontigertest::runStarts<LHXW>(&LHXW::lhxwFinished, starts);
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(testsupport::codesOf(emitted.first()), (QStringList{"600001", "300002", "000003"}));
    // Both requests reach the service, so the older start is dropped by its result and not by
    // holding back its request.
    QCOMPARE(service.requests().size(), 2);
}

QTEST_MAIN(TestLhxw)
#include "tst_lhxw.moc"
