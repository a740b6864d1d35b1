/*
 * Checks the worker for a day's list in two ways: fixtures go straight through thslhb::items and
 * thslhb::row, and whole runs go through a local fake service. For a run, a test sets a route for
 * a date, starts the worker and compares the row lists that thslhbFinished emitted, then the
 * recorded requests or the notice count. The fake service is shared by the whole class, so init()
 * puts it back before each test function and each data row, and the checks that count requests or
 * notices depend on that.
 */
#include "common/request.h"
#include "dragontigertest.h"
#include "workers/dragontiger/thslhb.h"

using dragontigertest::Rows;

class TestThslhb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowsOfTheList();
    void rangeRecordsSayTheirRange();
    void valueForms_data();
    void valueForms();
    void requestForTheDay();
    void failedRepliesGiveAnEmptyList_data();
    void failedRepliesGiveAnEmptyList();
    void dateThatIsNoDateIsNotSent();
    void onlyTheNewerOfTwoStartsIsShown();

private:
    // Gives one Rows for each emission, so the outer size tells how often the worker finished.
    QList<Rows> runWorker(const QString &date);
    dragontigertest::Service fake;
    // These are references into fake, which must stay declared before them because members are
    // initialized in the order of declaration.
    FakeService &service = fake.fake;
    int &notices = fake.notices;
};

void TestThslhb::initTestCase()
{
    QVERIFY(fake.start());
}

void TestThslhb::init()
{
    fake.reset(thslhb::PATH, "{\"data\":{\"items\":[]}}");
}

QList<Rows> TestThslhb::runWorker(const QString &date)
{
    return dragontigertest::run<THSLHB>(&THSLHB::thslhbFinished, [date](THSLHB &w) { w.run(date); });
}

void TestThslhb::rowsOfTheList()
{
    const QJsonArray items =
        thslhb::items(dragontigertest::fixture("dragontiger/thslhb_list.json"));
    QCOMPARE(items.size(), 3);
    // Only the hot-money tags, in order; amounts read as numbers or numeric texts.
    QCOMPARE(thslhb::row(items.at(0).toObject()),
             (QStringList{"600001", "甲股份", "A、C", "5.32", "1.23亿", "-5.20万", "算力、机器人", "12", "30.00亿",
                          "1.20亿", "0", "订单大增"}));
    // Tag types compare with letter case; a rank that is no whole number, null and missing values give 0.
    QCOMPARE(thslhb::row(items.at(1).toObject()),
             (QStringList{"300002", "乙科技", "A", "-10.00", "0", "10.00万", "", "0", "0", "0", "-1.10亿", ""}));
    // An unusable change still prints two decimals, unlike amounts and the rank, which become a
    // plain 0.
    QCOMPARE(thslhb::row(items.at(2).toObject()),
             (QStringList{"000003", "丙电子", "", "0.00", "0", "0", "", "0", "0", "0", "0", ""}));
}

void TestThslhb::rangeRecordsSayTheirRange()
{
    const QJsonArray items = thslhb::items(dragontigertest::fixture("dragontiger/thslhb_ranges.json"));
    QStringList tags;
    for (const QJsonValue &item : items)
        tags << thslhb::row(item.toObject()).at(2);
    // The range is a tag of its own before the names, and stands alone without a separator when
    // there are no names.
    QCOMPARE(tags, (QStringList{u8"章盟主", u8"3日、章盟主、赵老哥", u8"3日"}));
}

void TestThslhb::valueForms_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // The change comes as a fraction and is shown in percent: 0.0532 * 100 gives 5.32.
    QTest::newRow("change 0.0532") << "change" << QJsonValue(0.0532) << 3 << "5.32";
    QTest::newRow("change -0.1") << "change" << QJsonValue(-0.1) << 3 << "-10.00";
    // Qt's number parsing accepts "-inf", so a text can turn into a value that is not finite; it
    // must not reach the cell.
    QTest::newRow("change infinite text") << "change" << QJsonValue("-inf") << 3 << "0.00";
    QTest::newRow("net under five digits") << "net_value" << QJsonValue(9999) << 10 << "0";
    QTest::newRow("buy 30亿") << "buy_value" << QJsonValue(3e9) << 8 << "30.00亿";
    // A numeric text takes the same path as a number: 250000000 / 1e8 gives 2.50 with the unit 亿.
    QTest::newRow("buy as text") << "buy_value" << QJsonValue("250000000") << 8 << "2.50亿";
    QTest::newRow("buy out of range") << "buy_value" << QJsonValue(1e300) << 8 << "0";
    QTest::newRow("rank missing") << "stock_name" << QJsonValue("x") << 7 << "0";
    QTest::newRow("rank text") << "hot_rank" << QJsonValue("8") << 7 << "8";
}

void TestThslhb::valueForms()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    QFETCH(int, column);
    QFETCH(QString, text);
    // The object holds a single field, so the row must also cope with the rest missing. value()
    // gives an empty text for a column past the end, which fails the comparison instead of
    // asserting.
    QCOMPARE(thslhb::row(QJsonObject{{field, value}}).value(column), text);
}

void TestThslhb::requestForTheDay()
{
    service.routeFile(thslhb::PATH, {{"date", "2024-05-16"}}, "dragontiger/thslhb_list.json");
    const QList<Rows> emitted = runWorker("2024-05-16");
    // Also guards first() below, which must not be called on an empty list.
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest request = service.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    // The whole target is compared as text, so the order of the parameters and the empty filter
    // count too.
    QCOMPARE(request.target, QByteArray("/dataapi/transaction/stock/v1/list?order_field=change&order_type=desc"
                                        "&date=2024-05-16&filter=&page=1&size=2000&module=org_hot_money"
                                        "&order_null_greater=0"));
    QCOMPARE(request.header("content-type"), QByteArray("application/json"));
    QCOMPARE(request.header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(emitted.size(), 1);
    // In the service's order.
    QCOMPARE(testsupport::codesOf(emitted.first()), (QStringList{"600001", "300002", "000003"}));
}

void TestThslhb::failedRepliesGiveAnEmptyList_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expectedNotices");
    QTest::newRow("no items for the day") << QByteArray("{\"data\":{\"items\":[]}}") << 200 << 0;
    // The body holds an item on purpose: if the status were ignored, a row would come out.
    QTest::newRow("server error") << QByteArray("{\"data\":{\"items\":[{}]}}") << 500 << 1;
    QTest::newRow("no data") << QByteArray("{\"status_code\":-1}") << 200 << 1;
    QTest::newRow("no json") << QByteArray("<html></html>") << 200 << 1;
}

void TestThslhb::failedRepliesGiveAnEmptyList()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, expectedNotices);
    service.route(thslhb::PATH, {{"date", "2024-05-16"}}, body, status);
    // One emission with no rows is expected, which is different from no emission at all.
    QCOMPARE(runWorker("2024-05-16"), QList<Rows>{Rows()});
    // The notice may arrive after the result, so the count is polled.
    QTRY_COMPARE(notices, expectedNotices);
}

void TestThslhb::dateThatIsNoDateIsNotSent()
{
    // The page sends whatever the date edit shows, without a trading-day check.
    QCOMPARE(runWorker("2024-05-16&size=9"), QList<Rows>{Rows()});
    // The default route also answers with an empty list, so the empty result alone proves nothing;
    // the missing request shows that the text was stopped before it could add a second size
    // parameter.
    QVERIFY(service.requests().isEmpty());
}

void TestThslhb::onlyTheNewerOfTwoStartsIsShown()
{
    // The older day has one row and the newer day three, so the row count below tells which of
    // them was shown.
    service.route(thslhb::PATH, {{"date", "2024-05-15"}}, "{\"data\":{\"items\":[{\"stock_code\":\"600009\"}]}}");
    service.routeFile(thslhb::PATH, {{"date", "2024-05-16"}}, "dragontiger/thslhb_list.json");
    using Start = std::function<void(THSLHB &)>;
    const QList<Rows> emitted = dragontigertest::runStarts<THSLHB>(
        &THSLHB::thslhbFinished, QList<Start>{[](THSLHB &w) { w.run("2024-05-15"); },
                                               [](THSLHB &w) { w.run("2024-05-16"); }});
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.first().size(), 3);
}

QTEST_MAIN(TestThslhb)
#include "tst_thslhb.moc"
