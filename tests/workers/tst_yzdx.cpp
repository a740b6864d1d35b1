/*
 * Checks two workers against a fake service: YZDX, which turns one day's trader groups into a row
 * per stock, and YZDXXD, which fetches a group's summary and then its trade log and emits both
 * together. Each test first routes the replies by query item, then queues the run on the worker's
 * thread and compares the requests sent with the values emitted. The fake is reset before each
 * test, and its notice counter tells a failed reply from one that is merely empty.
 */
#include "common/request.h"
#include "common/vrn.h"
#include "dragontigertest.h"
#include "workers/dragontiger/yzdx.h"
#include "workers/dragontiger/yzdxxd.h"
#include "workerwaits.h"

using dragontigertest::Rows;

namespace {
// Mixes the forms a field may take: ids as text or number, ts as array or object, money as number
// or text. The last group has no stocks and must leave neither a row nor an id.
const QByteArray TREND = R"({"DongXiang":[
 {"ID":"91","ShortName":"章盟主","List":[
  {"ID":"600001","Name":"甲","IncreaseAmount":"10.01%","Money":12345678,"ts":[1500000.4,-200000.5,0]},
  {"ID":2,"Name":"乙","IncreaseAmount":"-3.2%","Money":-50000,"ts":{"0":1500000.4,"1":"-200000.5","2":0}},
  {"ID":"300003","Name":7,"IncreaseAmount":1.5,"Money":"3000000000"}]},
 {"ID":"92","ShortName":"","List":[{"ID":"000004","Name":"丁","Money":2.5,"ts":{"a":1,"b":2}}]},
 {"ID":"93","ShortName":"空组","List":[]}]})";

// Total says 12 while two offices are listed, so the test can tell that the summary shows Total
// and not the length of the list.
const QByteArray INFO = R"({"ShortName":"章盟主","Total":12,"Info":"浙江游资","BusinessList":[{"Name":"国泰君安上海江苏路"},{"Name":"中信杭州延安路"}]})";
// A type of 1, as number or text, is a buy; 2 or no type is a sell. Amounts are shown in units of
// 10000: a Buy of 8000 is too small, so Money 1230000 gives 123; 1234567 gives 123.457, with six
// significant digits. The third entry's large Buy must be ignored, as its Sell is 0.
const QByteArray LOG = R"({"list":[
 {"StockID":"600001","Name":"甲","Time":"2024-05-17","IncreaseAmount":"10.01%","Type":1,"Buy":8000,"Money":1230000},
 {"StockID":600002,"Name":"乙","Time":"2024-05-16","IncreaseAmount":"-2.1%","Type":"1","Buy":1234567},
 {"StockID":"600003","Name":"丙","Time":"2024-05-15","IncreaseAmount":"1%","Type":2,"Sell":0,"Buy":99999999},
 {"StockID":"600004","Name":"丁","Time":"2024-05-15","IncreaseAmount":"1%","Sell":-25000000}]})";

// The targets are compared as text, so the order of the query items matters. Both markers are
// filled in one call, so nothing inside fields can be taken for a marker.
QString groupTarget(const QString &fields)
{
    return QStringLiteral("/w1/api/index.php?PhoneOSNew=1&c=BusinessGroup&%1&UserID=1000002&Token=%2")
        .arg(fields, testsupport::testToken(2));
}
}

class TestYzdx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void groupsGiveOneRowPerStock();
    void emptyOrFailedDay_data();
    void emptyOrFailedDay();
    void groupSummaryThenTradeLog();
    void failedRepliesGiveTheEmptySummary();
    void aGroupNameOfNullIsEmpty();
    void groupIdsOfAnotherFormSendNothing();
    void secondClickDuringASlowReplyShowsOnlyItsGroup();

private:
    QList<QList<QVariant>> runDetails(const QStringList &ids);
    // Must stay declared before service, which is bound to a member of it; members are initialised
    // in the order of declaration.
    dragontigertest::Service fake;
    FakeService &service = fake.fake;
};

void TestYzdx::initTestCase()
{
    QVERIFY(fake.start());
}

void TestYzdx::init()
{
    fake.reset(vrn::PATH, "{}");
}

// Queues a run for each id without waiting between them, and returns the arguments of each signal
// sent, so that a test can also see one signal too many.
QList<QList<QVariant>> TestYzdx::runDetails(const QStringList &ids)
{
    testsupport::OnThread<YZDXXD> worker;
    QSignalSpy spy(worker.get(), &YZDXXD::yzdxxdFinished);
    YZDXXD *w = worker.get();
    for (const QString &id : ids)
        QMetaObject::invokeMethod(w, [w, id] { w->run(id); }, Qt::QueuedConnection);
    // The first signal is not enough to stop at: the runs must have ended too, or a later signal
    // would be missed.
    if (testsupport::received(spy, 20000))
        workerwaits::runsEnded(w);
    // The worker is joined before the spy's list is copied, so that the list no longer changes.
    worker.join();
    return QList<QList<QVariant>>(spy.begin(), spy.end());
}

void TestYzdx::groupsGiveOneRowPerStock()
{
    service.route(vrn::PATH, {{"a", "YouZiDongXiangByList"}}, TREND);
    testsupport::OnThread<YZDX> worker;
    QSignalSpy spy(worker.get(), &YZDX::yzdxFinished);
    YZDX *w = worker.get();
    QMetaObject::invokeMethod(w, [w] { w->run("2024-05-16"); }, Qt::QueuedConnection);
    QVERIFY(testsupport::received(spy, 20000));
    const QList<RecordedRequest> sent = service.requests();
    // Checked before first() is called, which must not be used on an empty list.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(QString::fromUtf8(sent.first().target),
             QStringLiteral("/w1/api/index.php?PhoneOSNew=1&c=Index&a=YouZiDongXiangByList&Time=2024-05-16"
                            "&UserID=1000002&Token=")
                 + testsupport::testToken(2));
    QCOMPARE(sent.first().header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.first().header("user-agent"), MOBILE_USER_AGENT);
    // Money and the first two ts values are shown in units of 10000 with two decimals: 12345678
    // gives 1234.57, -200000.5 gives -20.00 and 2.5 gives 0.00. An object with keys "a" and "b"
    // has no "0" or "1", so both its values are 0.00.
    const Rows rows = spy.first().at(0).value<Rows>();
    // The group's name on its first stock only; ts as an array or as an object of "0", "1", ... alike; a value
    // above the 32-bit range stays whole; a code sent as a number reads as its six digits.
    QCOMPARE(rows, (Rows{{u8"章盟主", "600001", u8"甲", "10.01%", "1234.57", "150.00", "-20.00"},
                         {"", "000002", u8"乙", "-3.2%", "-5.00", "150.00", "-20.00"},
                         {"", "300003", "", "", "300000.00", "0.00", "0.00"},
                         {"", "000004", u8"丁", "", "0.00", "0.00", "0.00"}}));
    // One group id per row, in the same order as the rows. As the name is blank on a group's later
    // rows, the id is what ties such a row to its group.
    QCOMPARE(spy.first().at(1).toStringList(), (QStringList{"91", "91", "91", "92"}));
}

void TestYzdx::emptyOrFailedDay_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("notices");
    // An empty array is a valid answer and gives no notice. Another type, a missing key, or an
    // array without a single object in it counts as a failure.
    QTest::newRow("no groups") << QByteArray(R"({"DongXiang":[]})") << 200 << 0;
    QTest::newRow("failed") << QByteArray("down") << 502 << 1;
    QTest::newRow("groups of another shape") << QByteArray(R"({"DongXiang":{}})") << 200 << 1;
    QTest::newRow("no list") << QByteArray(R"({"errcode":"1001"})") << 200 << 1;
    QTest::newRow("no group in the list") << QByteArray(R"({"DongXiang":[1,"a"]})") << 200 << 1;
}

void TestYzdx::emptyOrFailedDay()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(int, notices);
    service.route(vrn::PATH, {{"a", "YouZiDongXiangByList"}}, reply, status);
    {
        testsupport::OnThread<YZDX> worker;
        QSignalSpy spy(worker.get(), &YZDX::yzdxFinished);
        YZDX *w = worker.get();
        QMetaObject::invokeMethod(w, [w] { w->run("2024-05-16"); }, Qt::QueuedConnection);
        QVERIFY(testsupport::received(spy, 20000));
        QVERIFY(spy.first().at(0).value<Rows>().isEmpty());
        QVERIFY(spy.first().at(1).toStringList().isEmpty());
    }
    // Read after the block has ended, when the worker is already destroyed.
    QCOMPARE(fake.notices, notices);
}

void TestYzdx::groupSummaryThenTradeLog()
{
    service.route(vrn::PATH, {{"a", "GroupInfo"}}, INFO);
    service.route(vrn::PATH, {{"a", "GroupLog"}}, LOG);
    const QList<QList<QVariant>> emitted = runDetails({"91"});
    QStringList targets;
    for (const RecordedRequest &r : service.requests())
        targets << QString::fromUtf8(r.target);
    QCOMPARE(targets, (QStringList{groupTarget("a=GroupInfo&GID=91"),
                                   groupTarget("a=GroupLog&GID=91&st=3000&Index=0&Money=5000000&Order=2&SDay=0&Day=3")}));
    // Two requests, but a single signal that carries the summary and the log rows.
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.first().at(0).toString(),
             QString::fromUtf8(u8"章盟主(共12只营业部)\n简介:浙江游资\n\n国泰君安上海江苏路\n\n中信杭州延安路"));
    // A buy below 1万 is told by its money; a sell by its sell amount alone.
    QCOMPARE(emitted.first().at(1).value<Rows>(),
             (Rows{{"600001", u8"甲", "2024-05-17", "10.01%", u8"买入", "123"},
                   {"600002", u8"乙", "2024-05-16", "-2.1%", u8"买入", "123.457"},
                   {"600003", u8"丙", "2024-05-15", "1%", u8"卖出", "0"},
                   {"600004", u8"丁", "2024-05-15", "1%", u8"卖出", "-2500"}}));
}

void TestYzdx::failedRepliesGiveTheEmptySummary()
{
    service.route(vrn::PATH, {{"a", "GroupInfo"}}, "down", 500);
    service.route(vrn::PATH, {{"a", "GroupLog"}}, "down", 500);
    const QList<QList<QVariant>> emitted = runDetails({"91"});
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.first().at(0).toString(), QString::fromUtf8(u8"(共0只营业部)\n简介:"));
    QVERIFY(emitted.first().at(1).value<Rows>().isEmpty());
    // Both replies fail, yet the user gets one notice for the run, not two.
    QCOMPARE(fake.notices, 1);
}

void TestYzdx::aGroupNameOfNullIsEmpty()
{
    // A JSON null must read as empty text. The reply also lacks BusinessList, which adds no lines
    // to the summary and is no failure.
    service.route(vrn::PATH, {{"a", "GroupInfo"}}, R"({"ShortName":null,"Total":3,"Info":"浙江游资"})");
    service.route(vrn::PATH, {{"a", "GroupLog"}}, R"({"list":[]})");
    const QList<QList<QVariant>> emitted = runDetails({"91"});
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.first().at(0).toString(), QString::fromUtf8(u8"(共3只营业部)\n简介:浙江游资"));
    QCOMPARE(fake.notices, 0);
}

void TestYzdx::groupIdsOfAnotherFormSendNothing()
{
    // The first id would add a query item of its own, and the second is empty; neither may reach
    // the service.
    const QList<QList<QVariant>> emitted = runDetails({"91&a=GroupLog", ""});
    QVERIFY(service.requests().isEmpty());
    // Asks for at least one signal and not for two, as a later start can replace an earlier one.
    // The last one must clear the rows.
    QVERIFY(!emitted.isEmpty());
    QVERIFY(emitted.last().at(1).value<Rows>().isEmpty());
}

void TestYzdx::secondClickDuringASlowReplyShowsOnlyItsGroup()
{
    service.route(vrn::PATH, {{"a", "GroupInfo"}, {"GID", "91"}}, INFO);
    service.route(vrn::PATH, {{"a", "GroupInfo"}, {"GID", "92"}}, R"({"ShortName":"炒股养家","Total":3})");
    service.route(vrn::PATH, {{"a", "GroupLog"}, {"GID", "91"}}, LOG);
    // The second group's log is empty while the first group's has four entries, so a row from the
    // wrong group would show at once.
    service.route(vrn::PATH, {{"a", "GroupLog"}, {"GID", "92"}}, R"({"list":[]})");
    const QList<QList<QVariant>> emitted = runDetails({"91", "92"});
    // Two runs, one signal: the first group's result is dropped once the second has been asked
    // for.
    QCOMPARE(emitted.size(), 1);
    QVERIFY(emitted.first().at(0).toString().startsWith(QString::fromUtf8(u8"炒股养家(共3只营业部)")));
    QVERIFY(emitted.first().at(1).value<Rows>().isEmpty());
}

QTEST_MAIN(TestYzdx)
#include "tst_yzdx.moc"
