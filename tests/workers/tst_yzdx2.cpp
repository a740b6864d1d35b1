/*
 * Checks two workers that send JSON by POST to one path, where the Entry query item selects the
 * call: YZDX2 lists the traders and YZDX2XX gives the trades of one trader by name. Replies are
 * built by wrapping rows in the service's result-set shape, and the tests compare the exact
 * request bytes with the rows emitted. The detail worker is also started twice in a row, to show
 * that only the later trader's result comes out.
 */
#include "common/request.h"
#include "dragontigertest.h"
#include "workers/dragontiger/yzdx2.h"
#include "workers/dragontiger/yzdx2xx.h"
#include "workerwaits.h"

using dragontigertest::Rows;

namespace {
const QString PATH = QStringLiteral("/TQLEX");

// The argument is inserted as raw JSON, so it must itself be a valid array; tests can thus give
// cells of mixed types.
QByteArray content(const QByteArray &rows)
{
    return "{\"ResultSets\":[{\"Content\":" + rows + "}]}";
}
}

class TestYzdx2 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void traderTrendIsOnePost();
    void emptyOrFailedReplies_data();
    void emptyOrFailedReplies();
    void traderDetailPostsTheName();
    void namesStayOneJsonString_data();
    void namesStayOneJsonString();
    void laterTraderWins();

private:
    QList<Rows> runDetail(const QStringList &names, const QJsonObject &dcAllData);
    dragontigertest::Service fake;
    FakeService &service = fake.fake;
};

void TestYzdx2::initTestCase()
{
    QVERIFY(fake.start());
}

void TestYzdx2::init()
{
    fake.reset(PATH, content("[]"));
}

// The lambdas copy the name and the code list, since they run later on the worker's thread, when
// the loop has moved on.
QList<Rows> TestYzdx2::runDetail(const QStringList &names, const QJsonObject &dcAllData)
{
    testsupport::OnThread<YZDX2XX> worker;
    QSignalSpy spy(worker.get(), &YZDX2XX::yzdx2DetailFinished);
    YZDX2XX *w = worker.get();
    for (const QString &name : names)
        QMetaObject::invokeMethod(w, [w, name, dcAllData] { w->run(name, dcAllData); }, Qt::QueuedConnection);
    if (testsupport::received(spy, 20000))
        workerwaits::runsEnded(w);
    worker.join();
    return dragontigertest::firstArguments(spy);
}

void TestYzdx2::traderTrendIsOnePost()
{
    // The columns are reordered: items 2, 4 and 5, counted from 0, are the amounts and come first,
    // then the counts from 1, 3 and 6. An eighth item is ignored. Halves go upward, so 150000000.5
    // gives 150000001 but -2.5 gives -2; a count of 1.5 gives 0.
    service.route(PATH, {{"Entry", "CWServ.pcwebcall_yzfp_yzdx"}},
                  content(R"([["章盟主",3,150000000.5,1,-2000000.4,148000000,4,"x"],
                              ["炒股养家",1.5,"9",2,0,-2.5,"3"]])"));
    const QList<Rows> emitted = dragontigertest::run<YZDX2>(&YZDX2::yzdx2Finished, [](YZDX2 &w) { w.run("2024-05-16"); });
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest sent = service.requests().first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.target, QByteArray("/TQLEX?Entry=CWServ.pcwebcall_yzfp_yzdx"));
    // The body is the same bytes whatever day is passed to run, including the space after the
    // colon.
    QCOMPARE(sent.body, QByteArray("{\"Params\": [1]}"));
    QCOMPARE(sent.body.size(), 15);
    QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.header("user-agent"), MOBILE_USER_AGENT);
    // Amounts in whole yuan, halves upward; counts only as whole numbers; a text reads as 0.
    QCOMPARE(emitted.value(0), (Rows{{u8"章盟主", "150000001", "-2000000", "148000000", "3", "1", "4"},
                                     {u8"炒股养家", "0", "0", "-2", "0", "2", "0"}}));
}

void TestYzdx2::emptyOrFailedReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("notices");
    QTest::newRow("no traders") << content("[]") << 200 << 0;
    QTest::newRow("failed") << QByteArray("down") << 503 << 1;
    QTest::newRow("no result set") << QByteArray(R"({"ErrorCode":0})") << 200 << 1;
}

void TestYzdx2::emptyOrFailedReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(int, notices);
    service.route(PATH, {{"Entry", "CWServ.pcwebcall_yzfp_yzdx"}}, reply, status);
    const QList<Rows> emitted = dragontigertest::run<YZDX2>(&YZDX2::yzdx2Finished, [](YZDX2 &w) { w.run(""); });
    // One signal with no rows, which is not the same as no signal: a failed reply must also be
    // answered.
    QCOMPARE(emitted, QList<Rows>{Rows{}});
    QCOMPARE(fake.notices, notices);
}

void TestYzdx2::traderDetailPostsTheName()
{
    // Unlike in the trader list, an amount sent as text counts here: "20000" stays 20000. A number
    // in the third item is shown as text, and null as empty. The last row has no eighth item, so
    // it is a sell.
    service.route(PATH, {{"Entry", "CWServ.pcwebcall_yzfp_mmmx"}},
                  content(R"([["600001","x","算力",150000000.5,0,150000000,"国泰君安上海江苏路","B"],
                              ["300002","x",12,"20000",3000000,"-2980000","中信杭州延安路","b"],
                              ["688003","x",null,0,0,0,"华鑫上海分公司"]])"));
    // 600001 has a proper name, 300002 has a number in place of one, and 688003 is not listed.
    const QJsonObject names{{"600001", u8"甲股份"}, {"300002", 5}};
    const QList<Rows> emitted = runDetail({u8"章盟主"}, names);
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest sent = service.requests().first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.target, QByteArray("/TQLEX?Entry=CWServ.pcwebcall_yzfp_mmmx"));
    QCOMPARE(sent.body, QByteArray(u8"{\"Params\": [\"章盟主\"]}"));
    QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
    // Only "B" is a buy; a name the code list lacks, or that is no text, stays empty.
    QCOMPARE(emitted.value(0),
             (Rows{{"600001", u8"甲股份", u8"算力", u8"买入", "150000001", "0", "150000000", u8"国泰君安上海江苏路"},
                   {"300002", "", "12", u8"卖出", "20000", "3000000", "-2980000", u8"中信杭州延安路"},
                   {"688003", "", "", u8"卖出", "0", "0", "0", u8"华鑫上海分公司"}}));
}

void TestYzdx2::namesStayOneJsonString_data()
{
    QTest::addColumn<QString>("name");
    // Unescaped, this name would close the string and add a second key to the body.
    QTest::newRow("quote") << QStringLiteral("a\"], \"x\": [\"");
    QTest::newRow("backslash") << QStringLiteral("a\\");
    QTest::newRow("line break") << QStringLiteral("a\nb");
}

void TestYzdx2::namesStayOneJsonString()
{
    QFETCH(QString, name);
    const QByteArray body = yzdx2xx::detailRequest(name).body;
    QVERIFY(body.startsWith("{\"Params\": [\""));
    QJsonParseError error;
    // Parsing the body back shows that the escaping works: no error, Params as the sole key, and
    // one array item equal to the name.
    const QJsonObject parsed = QJsonDocument::fromJson(body, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(parsed.keys(), QStringList{"Params"});
    QCOMPARE(parsed.value("Params").toArray(), QJsonArray{name});
}

void TestYzdx2::laterTraderWins()
{
    service.route(PATH, {{"Entry", "CWServ.pcwebcall_yzfp_mmmx"}},
                  content(R"([["600001","x","a",1,0,1,"s","B"]])"));
    const QList<Rows> emitted = runDetail({u8"章盟主", u8"炒股养家"}, {});
    // Both requests go out; the earlier one's result is dropped, not its request. The replies are
    // alike, so the number of signals is what tells.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(service.requests().last().body, QByteArray(u8"{\"Params\": [\"炒股养家\"]}"));
    QCOMPARE(emitted.size(), 1);
}

QTEST_MAIN(TestYzdx2)
#include "tst_yzdx2.moc"
