/*
 * Checks the YZLH worker, which fetches a stock list for a day and emits it as rows of text. The
 * parser is called directly to pin number formats and column places, and the worker is run against
 * a fake service to check the request, the board filters, failed replies and two starts in a row.
 * The fake is reset to an empty list before each test, so a test that needs stocks has to route
 * them itself.
 */
#include "common/request.h"
#include "common/vrn.h"
#include "dragontigertest.h"
#include "workers/dragontiger/yzlh.h"

using dragontigertest::Rows;
// Lets BoardFlags be used as a test data column and read back by QFETCH, so it has to come before
// those uses.
Q_DECLARE_METATYPE(BoardFlags)

namespace {
// Compared as exact text. An empty time leaves "Time=" in place with no value, and the closing "&"
// belongs to the expected target.
QString listTarget(const QString &time)
{
    return QStringLiteral("/w1/api/index.php?st=500&a=GetStockList&c=LongHuBang&PhoneOSNew=1&Token=%1&Time=%2"
                          "&Index=0&Type=2&UserID=1000002&")
        .arg(testsupport::testToken(2), time);
}
}

class TestYzlh : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowsOfTheList();
    void valueForms_data();
    void valueForms();
    void liveAndHistoryRequests_data();
    void liveAndHistoryRequests();
    void boardFilters_data();
    void boardFilters();
    void failedAndEmptyRepliesStillEmit_data();
    void failedAndEmptyRepliesStillEmit();
    void onlyTheNewerOfTwoStartsIsShown();

private:
    // By default no board is filtered out.
    QList<Rows> runWorker(const QString &date, bool jxNew, BoardFlags flags = BoardFlags());
    dragontigertest::Service fake;
    FakeService &service = fake.fake;
    // Bound to a member of fake, as is service, so fake has to be declared before both.
    int &notices = fake.notices;
};

void TestYzlh::initTestCase()
{
    QVERIFY(fake.start());
}

void TestYzlh::init()
{
    fake.reset(vrn::PATH, "{\"list\":[]}");
}

QList<Rows> TestYzlh::runWorker(const QString &date, bool jxNew, BoardFlags flags)
{
    // The lambda copies the arguments, as it is run on behalf of the worker. The order st, kc, cy,
    // zhuban must match that of the worker's run; four bools swapped by mistake would still
    // compile.
    return dragontigertest::run<YZLH>(&YZLH::yzLhFinished, [=](YZLH &w) {
        w.run(date, jxNew, flags.st, flags.kc, flags.cy, flags.zhuban);
    });
}

void TestYzlh::rowsOfTheList()
{
    // The parser gets the fixture directly, with no request and no filter.
    const Rows rows = yzlh::parseList(dragontigertest::fixture("dragontiger/yzlh_list.json"),
                                      BoardFlags());
    QCOMPARE(rows.size(), 3);
    // Concepts in key order, one separator between them; a net buy cut toward zero.
    QCOMPARE(rows.at(0), (QStringList{"600001", "甲股份", "9.98", "-5.20万", "3", "9.88亿", "123.46亿", "50.00亿",
                                      "12.3457", "5", "算力、机器人"}));
    // A count that is no whole number and a text that is no number give 0; an empty concept object nothing.
    QCOMPARE(rows.at(1), (QStringList{"300002", "乙科技", "10.01", "0", "0", "2.50亿", "0", "0", "4.5", "0", ""}));
    QCOMPARE(rows.at(2), (QStringList{"000003", "丙电子", "-2.5", "1.23亿", "4", "0", "0", "0", "0", "0", ""}));
}

void TestYzlh::valueForms_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // The number after the value is the column in the parsed row. The net buy is first cut to a
    // whole number, then scaled: 99999.9 becomes 99999, which is 9.9999 in units of 10000 and
    // shows as 10.00万.
    QTest::newRow("net buy -52000.9 cut") << "BuyIn" << QJsonValue(-52000.9) << 3 << "-5.20万";
    QTest::newRow("net buy 0") << "BuyIn" << QJsonValue(0) << 3 << "0";
    QTest::newRow("net buy 99999.9 cut") << "BuyIn" << QJsonValue(99999.9) << 3 << "10.00万";
    // Too large for a whole number, so it gives 0 and not some converted remainder.
    QTest::newRow("net buy out of range") << "BuyIn" << QJsonValue(-1e300) << 3 << "0";
    // Amplitude keeps six significant digits, not a fixed number of decimals: 12.3456789 gives
    // 12.3457, while 5 stays 5.
    QTest::newRow("amplitude text") << "Amplitude" << QJsonValue("12.3456789") << 8 << "12.3457";
    QTest::newRow("amplitude 5") << "Amplitude" << QJsonValue("5") << 8 << "5";
    QTest::newRow("amplitude as number") << "Amplitude" << QJsonValue(6.25) << 8 << "6.25";
    QTest::newRow("ratio no number") << "TurnoverRatio" << QJsonValue("--") << 9 << "0";
    QTest::newRow("count 7") << "JoinNum" << QJsonValue(7) << 4 << "7";
    QTest::newRow("count 1.5") << "JoinNum" << QJsonValue(1.5) << 4 << "0";
    QTest::newRow("market value rounds") << "CircPrice" << QJsonValue(123456789.5) << 7 << "1.23亿";
}

void TestYzlh::valueForms()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    QFETCH(int, column);
    QFETCH(QString, text);
    // The stock has just an id and the field under test.
    const QJsonObject reply {{"list", QJsonArray{QJsonObject{{"ID", "600001"}, {field, value}}}}};
    // value() gives an empty text when the row or column is missing, so the comparison fails
    // instead of the test crashing.
    QCOMPARE(yzlh::parseList(reply, BoardFlags()).value(0).value(column), text);
}

void TestYzlh::liveAndHistoryRequests_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("target");
    // With jxNew set, the date passed to run is left out of the request.
    QTest::newRow("newest day: no date") << true << listTarget(QString());
    QTest::newRow("earlier day") << false << listTarget("2024-05-15");
}

void TestYzlh::liveAndHistoryRequests()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, target);
    service.routeFile(vrn::PATH, {{"a", "GetStockList"}}, "dragontiger/yzlh_list.json");
    // Both cases pass the same date, so the difference between the targets comes from jxNew alone.
    const QList<Rows> emitted = runWorker("2024-05-15", jxNew);
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest request = service.requests().first();
    QCOMPARE(QString::fromUtf8(request.target), target);
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    QCOMPARE(request.header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.first().size(), 3);
}

void TestYzlh::boardFilters_data()
{
    QTest::addColumn<BoardFlags>("flags");
    QTest::addColumn<QStringList>("codes");
    // A flag that is true takes its board out: the fourth removes 600001 and 000003, the third
    // removes 300002. Together they leave nothing of this fixture, and one signal is still
    // expected.
    QTest::newRow("main board") << BoardFlags::of(false, false, false, true) << QStringList{"300002"};
    QTest::newRow("chinext") << BoardFlags::of(false, false, true, false) << QStringList{"600001", "000003"};
    QTest::newRow("every flag") << BoardFlags::of(true, true, true, true) << QStringList{};
}

void TestYzlh::boardFilters()
{
    QFETCH(BoardFlags, flags);
    QFETCH(QStringList, codes);
    service.routeFile(vrn::PATH, {{"a", "GetStockList"}}, "dragontiger/yzlh_list.json");
    const QList<Rows> emitted = runWorker("2024-05-15", false, flags);
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(testsupport::codesOf(emitted.first()), codes);
}

void TestYzlh::failedAndEmptyRepliesStillEmit_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expectedNotices");
    // An empty list is a valid answer and gives no notice; a bad status, a body that is no JSON,
    // and a reply without a list give one each.
    QTest::newRow("empty list") << QByteArray("{\"list\":[]}") << 200 << 0;
    QTest::newRow("not found") << QByteArray("") << 404 << 1;
    QTest::newRow("no json") << QByteArray("busy") << 200 << 1;
    QTest::newRow("no list") << QByteArray("{\"fkgn\":{}}") << 200 << 1;
}

void TestYzlh::failedAndEmptyRepliesStillEmit()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, expectedNotices);
    service.route(vrn::PATH, {{"a", "GetStockList"}}, body, status);
    // The page then clears its table and rows, so no earlier day stays on show.
    const QList<Rows> emitted = runWorker("2024-05-15", false);
    // One signal with no rows is expected in each case.
    QCOMPARE(emitted, QList<Rows>{Rows()});
    // Keeps the event loop running while it waits, as the notice may arrive after the rows.
    QTRY_COMPARE(notices, expectedNotices);
}

void TestYzlh::onlyTheNewerOfTwoStartsIsShown()
{
    // The live start sends an empty Time and gets 600009, a code the dated reply lacks, so the
    // result shown reveals which start it came from.
    service.route(vrn::PATH, {{"Time", ""}}, "{\"list\":[{\"ID\":\"600009\"}]}");
    service.routeFile(vrn::PATH, {{"Time", "2024-05-15"}}, "dragontiger/yzlh_list.json");
    using Start = std::function<void(YZLH &)>;
    QList<Start> starts;
    // The flag is captured by value, because the starts are run after this loop has ended. The
    // live start comes first and is the one to be replaced.
    for (const bool live : {true, false})
        starts << [live](YZLH &w) { w.run("2024-05-15", live, false, false, false, false); };
    const QList<Rows> emitted = dragontigertest::runStarts<YZLH>(&YZLH::yzLhFinished, starts);
    // A second signal would mean that the older start was shown as well.
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(testsupport::codesOf(emitted.first()), (QStringList{"600001", "300002", "000003"}));
}

QTEST_MAIN(TestYzlh)
#include "tst_yzlh.moc"
