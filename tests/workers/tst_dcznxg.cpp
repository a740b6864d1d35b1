/*
 * Drives the DCZNXG search worker against a local fake HTTP service and checks what it sends and
 * what it emits. A search is a GET for a key followed by a POST that carries the key as its
 * fingerprint; the reply is turned into column titles and rows of texts. The cases about a leading
 * row number call dcznxg::parseResult directly, the others queue searches through run() and read
 * back its signals. Service and failure count are shared, so init() clears them before each case,
 * and a case sets its routes before it starts the worker.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/screening/dcznxg.h"

using Rows = QList<QStringList>;

namespace {
const QString KEY_PATH = QStringLiteral("/dfcfxgmy/");

// The body as the service expects it: indented, keys in alphabetical order, the page size of one query.
QByteArray expectedBody(const QByteArray &fingerprint, const QByteArray &keyWord)
{
    // Both arguments are pasted in as they are, so the caller passes keyWord already escaped for
    // JSON. The result is compared byte for byte: a changed indent, key order or final line break
    // fails the tests.
    return "{\n"
           "    \"fingerprint\": \"" + fingerprint + "\",\n"
           "    \"gids\": [\n"
           "    ],\n"
           "    \"keyWord\": \"" + keyWord + "\",\n"
           "    \"matchWord\": \"\",\n"
           "    \"needCorrect\": true,\n"
           "    \"ownSelectAll\": 1,\n"
           "    \"pageNo\": 1,\n"
           "    \"pageSize\": 6000,\n"
           "    \"removedConditionIdList\": [\n"
           "    ],\n"
           "    \"shareToGuba\": 0\n"
           "}\n";
}
}

class TestDcznxg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fingerprintThenSearch();
    void failuresStillPost_data();
    void failuresStillPost();
    void resultShapes_data();
    void resultShapes();
    void firstColumnSkippedOnlyAsARowNumber_data();
    void firstColumnSkippedOnlyAsARowNumber();
    void overlappingStartsNeverMix();

private:
    // Queues one search per text and returns (rows, titles) for each signal. `results` is the
    // number of signals to wait for, which is below the number of texts when waiting starts
    // replace one another.
    QList<QPair<Rows, QStringList>> run(const QStringList &texts, int results);
    FakeService service;
    // Notices shown since init(); compared with an exact number, so a failure reported twice fails
    // a case too.
    int failures = 0;
};

void TestDcznxg::initTestCase()
{
    QVERIFY(service.start());
    // The service is started first, so the hosts are redirected to one that already listens.
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestDcznxg::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Throttle state outlives a case; it is reset so that a notice in one case cannot affect the
    // count in the next.
    FailureNotifier::resetThrottle();
    failures = 0;
}

void TestDcznxg::cleanup()
{
    // QtTest calls cleanup() after a failed case as well, so changed request limits do not leak
    // into the next one.
    requestlimits::reset();
}

QList<QPair<Rows, QStringList>> TestDcznxg::run(const QStringList &texts, int results)
{
    QList<QPair<Rows, QStringList>> out;
    {
        testsupport::OnThread<DCZNXG> worker;
        QSignalSpy spy(worker.get(), &DCZNXG::dcznxgFinished);
        // Queued calls run on the worker's thread in the order of `texts`, and this loop does not
        // wait for one search before posting the next.
        for (const QString &text : texts)
            QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, text));
        // On a timeout the empty list makes the caller's size check fail.
        if (!testsupport::received(spy, 20000, results))
            return {};
        // The thread ends before the spy is read, so the list cannot grow under the loop. A
        // surplus signal that came by then is returned too and breaks the caller's size check.
        worker.join();
        // The signal carries the rows first and the titles second; callers read them as `first`
        // and `second`.
        for (const QList<QVariant> &emitted : spy)
            out.append({emitted.at(0).value<Rows>(), emitted.at(1).toStringList()});
    }
    return out;
}

void TestDcznxg::fingerprintThenSearch()
{
    service.routeFile(KEY_PATH, {}, "screening/key.json");
    service.routeFile(dcznxg::PATH, {}, "screening/dcznxg_result.json");
    // Blanks around the conditions are posted as typed; quotes and "&" travel as JSON text.
    const auto results = run({QString::fromUtf8(u8" 今日涨停 \"龙头\"&主板 ")}, 1);
    QCOMPARE(results.size(), 1);

    const QList<RecordedRequest> sent = service.requests();
    // Exactly two requests, key before search: the POST needs the key's value in its body.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).method, QByteArray("GET"));
    QCOMPARE(sent.at(0).target, QByteArray("/dfcfxgmy/"));
    QVERIFY(!sent.at(0).hasHeader("content-type"));
    QCOMPARE(sent.at(1).method, QByteArray("POST"));
    QCOMPARE(sent.at(1).target, QByteArray("/api/smart-tag/stock/v3/pw/search-code"));
    QCOMPARE(sent.at(1).header("content-type"), QByteArray("application/json"));
    QVERIFY(sent.at(1).header("user-agent") != MOBILE_USER_AGENT);
    // The key's "+", "/" and "=" arrive unchanged, as the body is JSON and not a form. Each typed
    // quote becomes a backslash and a quote.
    QCOMPARE(sent.at(1).body, expectedBody("Ab12+/=_.:-z", u8" 今日涨停 \\\"龙头\\\"&主板 "));

    // The row number column is not shown; a price sent as a number is shown as one sent as text.
    QCOMPARE(results.at(0).second, (QStringList{u8"代码", u8"名称", u8"最新价(元)"}));
    // 201.30 keeps its last zero, which shows that a price sent as text is passed on and not
    // parsed and printed again.
    QCOMPARE(results.at(0).first, (Rows{{"600519", u8"贵州茅台", "1688.5"}, {"300750", u8"宁德时代", "201.30"}}));
    QCOMPARE(failures, 0);
}

void TestDcznxg::failuresStillPost_data()
{
    QTest::addColumn<QByteArray>("keyReply");
    QTest::addColumn<int>("keyStatus");
    QTest::addColumn<int>("notices");
    QTest::newRow("key fetch fails") << QByteArray("{}") << 500 << 1;
    // The reply is valid JSON with status 200, but a number is not accepted as a key.
    QTest::newRow("no data string") << QByteArray("{\"data\": 5}") << 200 << 1;
    // A value that would split the header or the body is not used.
    QTest::newRow("key with a line break") << QByteArray("{\"data\": \"ab\\r\\nX-Evil: 1\"}") << 200 << 1;
    QTest::newRow("key with blanks") << QByteArray("{\"data\": \"a b\"}") << 200 << 1;
}

// Without a usable key the search still goes out, with an empty fingerprint, and its two rows are
// shown. The user gets one notice for the key and none for the search.
void TestDcznxg::failuresStillPost()
{
    QFETCH(QByteArray, keyReply);
    QFETCH(int, keyStatus);
    QFETCH(int, notices);
    service.route(KEY_PATH, {}, keyReply, keyStatus);
    service.routeFile(dcznxg::PATH, {}, "screening/dcznxg_result.json");
    const auto results = run({QString::fromUtf8(u8"涨停")}, 1);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).first.size(), 2);
    const QList<RecordedRequest> posts = service.requestsTo(dcznxg::PATH);
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.at(0).body, expectedBody("", u8"涨停"));
    QCOMPARE(failures, notices);
}

// A row gives either `reply` with `status` or a `fixture`; when the fixture is named, the other
// two are not used.
void TestDcznxg::resultShapes_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("titles");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("notices");
    QTest::newRow("empty list: titles, no rows") << QByteArray() << 200 << "screening/dcznxg_empty.json" << 2 << Rows{}
                                                 << 0;
    // Only the row number came: the rows name no stock, a reply of the wrong shape.
    QTest::newRow("one column: rows without cells")
        << QByteArray() << 200 << "screening/dcznxg_one_column.json" << 0 << Rows{} << 1;
    // An empty "data" object counts as nothing found and raises no notice, while the next row,
    // with no "data" at all, is a failure.
    QTest::newRow("no result object") << QByteArray("{\"data\": {}}") << 200 << QString() << 0 << Rows{} << 0;
    QTest::newRow("not the service's shape") << QByteArray("{\"msg\": \"busy\"}") << 200 << QString() << 0 << Rows{}
                                             << 1;
    QTest::newRow("failed search") << QByteArray("{}") << 502 << QString() << 0 << Rows{} << 1;
    // A row number of a later page counts from its first row's place.
    QTest::newRow("titled 序号, counting from 7")
        << QByteArray(u8R"({"data":{"result":{"columns":[{"title":"序号","key":"S"},{"title":"代码","key":"C"},)"
                      u8R"({"title":"名称","key":"N"}],"dataList":[{"S":7,"C":"600519","N":"甲"},)"
                      u8R"({"S":8,"C":"300750","N":"乙"}]}}})")
        << 200 << QString() << 2 << Rows{{"600519", u8"甲"}, {"300750", u8"乙"}} << 0;
    // A code sent as a number is padded as the stock lists pad it.
    QTest::newRow("codes sent as numbers")
        << QByteArray(u8R"({"data":{"result":{"columns":[{"title":"代码","key":"C"},{"title":"名称","key":"N"}],)"
                      u8R"("dataList":[{"C":1,"N":"甲"},{"C":600519,"N":"乙"},{"C":1.5,"N":"丙"}]}}})")
        << 200 << QString() << 2 << Rows{{"000001", u8"甲"}, {"600519", u8"乙"}} << 0;
    // Four titles and four cells per row: with no row number in front, nothing is dropped and the
    // code stays in cell 0.
    QTest::newRow("no row number: the code stays first")
        << QByteArray() << 200 << "screening/dcznxg_no_serial.json" << 4
        << Rows{{"600519", u8"贵州茅台", "1.25", "1688.5"}, {"300750", u8"宁德时代", "-0.4", "201.30"}} << 0;
}

void TestDcznxg::resultShapes()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(QString, fixture);
    QFETCH(int, titles);
    QFETCH(Rows, rows);
    QFETCH(int, notices);
    // The key fetch succeeds here, so any notice counted below comes from the search.
    service.routeFile(KEY_PATH, {}, "screening/key.json");
    if (fixture.isEmpty())
        service.route(dcznxg::PATH, {}, reply, status);
    else
        service.routeFile(dcznxg::PATH, {}, fixture);
    const auto results = run({QStringLiteral("x")}, 1);
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.at(0).second.size(), titles);
    // Whole rows are compared, so skipped ones show as well: of the codes 1, 600519 and 1.5, the
    // first becomes 000001 and the row with 1.5 is left out.
    QCOMPARE(results.at(0).first, rows);
    QCOMPARE(failures, notices);
}

void TestDcznxg::firstColumnSkippedOnlyAsARowNumber_data()
{
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QByteArray>("dataList");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<Rows>("rows");
    // Has no brackets, so that each case can put its own first column in front.
    const QByteArray codeAndName = R"({"title":"代码","key":"C"},{"title":"名称","key":"N"})";
    // S counts as texts and X as numbers. The column list of a case picks one of them; a key that
    // no column names is ignored.
    const QByteArray twoStocks = R"([{"S":"1","C":"600519","N":"甲","X":1},{"S":"2","C":"300750","N":"乙","X":2}])";
    QTest::newRow("titled 序号") << R"([{"title":"序号","key":"S"},)" + codeAndName + "]" << twoStocks
                                 << QStringList{"代码", "名称"} << Rows{{"600519", "甲"}, {"300750", "乙"}};
    // The row has no SERIAL value and the title says nothing, so the key alone marks the column as
    // a row number.
    QTest::newRow("keyed SERIAL") << R"([{"title":"No.","key":"SERIAL"},)" + codeAndName + "]"
                                  << QByteArray(R"([{"C":"600519","N":"甲"}])") << QStringList{"代码", "名称"}
                                  << Rows{{"600519", "甲"}};
    QTest::newRow("counting texts") << R"([{"title":"","key":"S"},)" + codeAndName + "]" << twoStocks
                                    << QStringList{"代码", "名称"} << Rows{{"600519", "甲"}, {"300750", "乙"}};
    QTest::newRow("counting numbers") << R"([{"title":"#","key":"X"},)" + codeAndName + "]" << twoStocks
                                      << QStringList{"代码", "名称"} << Rows{{"600519", "甲"}, {"300750", "乙"}};
    // Another client's recorded answer: the code comes first, and is kept.
    QTest::newRow("code first") << "[" + codeAndName + "]" << twoStocks << QStringList{"代码", "名称"}
                                << Rows{{"600519", "甲"}, {"300750", "乙"}};
    // 2 then 1 does not count up, so the column is data: it keeps its title and its numbers are
    // shown as texts.
    QTest::newRow("numbers that do not count") << R"([{"title":"分","key":"X"},)" + codeAndName + "]"
                                               << QByteArray(R"([{"X":2,"C":"600519","N":"甲"},{"X":1,"C":"300750","N":"乙"}])")
                                               << QStringList{"分", "代码", "名称"}
                                               << Rows{{"2", "600519", "甲"}, {"1", "300750", "乙"}};
    // With no rows there are no values to judge by, and the first title must still be kept.
    QTest::newRow("no rows, code first") << "[" + codeAndName + "]" << QByteArray("[]") << QStringList{"代码", "名称"}
                                         << Rows{};
}

void TestDcznxg::firstColumnSkippedOnlyAsARowNumber()
{
    QFETCH(QByteArray, columns);
    QFETCH(QByteArray, dataList);
    QFETCH(QStringList, titles);
    QFETCH(Rows, rows);
    const QJsonObject reply =
        QJsonDocument::fromJson(R"({"data":{"result":{"columns":)" + columns + R"(,"dataList":)" + dataList + "}}}")
            .object();
    // A slip in the joined pieces would parse to an empty object; this stops the case here instead
    // of blaming parseResult.
    QVERIFY(!reply.isEmpty());
    Rows gotRows;
    QStringList gotTitles;
    dcznxg::parseResult(reply, &gotRows, &gotTitles);
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotRows, rows);
}

void TestDcznxg::overlappingStartsNeverMix()
{
    // The first key comes late: both later starts arrive while the first run waits, the newest replaces the other.
    service.routeFileLate(KEY_PATH, {}, "screening/key.json", 600);
    // The two replies differ in shape, two rows for A and none for C, so a result given to the
    // wrong search is noticed. B has no route of its own.
    service.routeFile(dcznxg::PATH, {{"$body", u8"\"keyWord\": \"A\""}}, "screening/dcznxg_result.json");
    service.routeFile(dcznxg::PATH, {{"$body", u8"\"keyWord\": \"C\""}}, "screening/dcznxg_one_column.json");
    const auto results = run({"A", "B", "C"}, 2);
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0).first.size(), 2);
    QCOMPARE(results.at(0).first.at(0).size(), 3);
    QCOMPARE(results.at(1).first, Rows{});
    QStringList order;
    // Adding 11 to the index skips keyWord, its closing quote, the colon, the blank and the
    // opening quote, and lands on the one-letter search text. A GET has no body and leaves just
    // its path.
    for (const RecordedRequest &r : service.requests())
        order << QString::fromUtf8(r.path) + (r.body.isEmpty() ? QString() : QString::fromUtf8(r.body.mid(r.body.indexOf("keyWord") + 11, 1)));
    // A's search is sent before C's key is asked for, and the replaced B causes no request, not
    // even for a key.
    QCOMPARE(order, (QStringList{KEY_PATH, dcznxg::PATH + "A", KEY_PATH, dcznxg::PATH + "C"}));
}

QTEST_GUILESS_MAIN(TestDcznxg)
#include "tst_dcznxg.moc"
