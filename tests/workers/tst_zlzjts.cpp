/*
 * Runs the ZLZJTS worker on a thread of its own against a fake HTTP service and checks what it
 * requests and what it emits. A paging test registers numbered pages as routes, queues one or more
 * starts through runWorker(), and compares the copied signals with the requests the service
 * recorded. The conversion of a single stock is tested directly, without a worker. Routes,
 * recorded requests and the notice counter are shared by the test functions, so init() clears them
 * before each function and each data row.
 */
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/sentiment/zlzjts.h"
#include "quotelist.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
const QString PATH = quotelist::PATH;

QString target(int page)
{
    return quotelist::target(page);
}

QString code(int n)
{
    return QString::number(600000 + n);
}

// count stocks with codes from first on, as the list sends them.
QByteArray page(int first, int count)
{
    // Codes start at 600000 + first, so page(100, 37) holds 600100 to 600136 and follows page(0,
    // 100) without gap or overlap. The total stays 137 whatever the page holds; stopsAfterPage99
    // gathers 198 stocks under that same total, so it is not what ends the paging.
    QJsonArray diff;
    for (int n = first; n < first + count; ++n)
        diff.append(QJsonObject{{"f12", code(n)}, {"f14", "S" + QString::number(n)}, {"f2", 10.5}, {"f3", 1.2},
                                {"f62", 1234567.0}, {"f184", 3.1}, {"f66", 0}, {"f69", 0}, {"f72", 0}, {"f75", 0},
                                {"f78", 0}, {"f81", 0}, {"f84", 0}, {"f87", 0}});
    return QJsonDocument(QJsonObject{{"rc", 0}, {"data", QJsonObject{{"total", 137}, {"diff", diff}}}}).toJson();
}

const QByteArray EMPTY_PAGE = R"({"rc":0,"data":{"total":137,"diff":[]}})";
}

class TestZlzjts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stockRow_data();
    void stockRow();
    void pagesUntilAnEmptyOne();
    void snapshotModeEmitsOnlyTheObject();
    void eachStockOnceAlsoWhenRunsOverlap();
    void failedOrWrongPageEndsTheChain_data();
    void failedOrWrongPageEndsTheChain();
    void stopsAfterPage99();

private:
    struct Result
    {
        // Holds copies of the signal arguments, because the spies are gone once runWorker()
        // returns. Mode "1" is expected to fill tables and mode "0" objects, with one entry for
        // each emission.
        QList<Rows> tables;
        QList<QJsonObject> objects;
    };
    Result runWorker(const QStringList &modes, int results);
    FakeService service;
    int notices = 0;
};

void TestZlzjts::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // The notices are counted instead of shown. The lambda writes to this object, so the counter
    // has to be set back for each test in init().
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestZlzjts::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Notices are throttled, so without this a notice from an earlier data row could hold back the
    // one that the next row expects to count.
    FailureNotifier::resetThrottle();
    notices = 0;
}

void TestZlzjts::cleanup()
{
    requestlimits::reset();
}

TestZlzjts::Result TestZlzjts::runWorker(const QStringList &modes, int results)
{
    Result result;
    {
        // The spies are declared after the worker and so are destroyed before it, at the end of
        // this inner block.
        testsupport::OnThread<ZLZJTS> worker;
        // The signal has two overloads of the same name; the SIGNAL text with the argument type
        // picks one. It is matched at run time, so a changed parameter type still compiles but
        // leaves the spy without any emissions.
        QSignalSpy tables(worker.get(), SIGNAL(zlzjtsFinished(QList<QStringList>)));
        QSignalSpy objects(worker.get(), SIGNAL(zlzjtsFinished(QJsonObject)));
        for (const QString &mode : modes)
            QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, mode));
        QElapsedTimer timer;
        timer.start();
        // Counts both overloads together, so the caller states how many emissions it expects and
        // not of which kind. Running into the 20 seconds is no error here: the result just comes
        // back short and the caller's size checks fail.
        while (tables.size() + objects.size() < results && timer.elapsed() < 20000)
            QTest::qWait(20);
        // The expected number of emissions may be reached while a run is still going on. Copying
        // waits until after this and join(), so that a surplus emission up to then shows in the
        // sizes too.
        workerwaits::runsEnded(worker.get());
        worker.join();
        for (const QList<QVariant> &args : qAsConst(tables))
            result.tables.append(args.at(0).value<Rows>());
        for (const QList<QVariant> &args : qAsConst(objects))
            result.objects.append(args.at(0).toJsonObject());
    }
    return result;
}

void TestZlzjts::stockRow_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    // Amounts carry about four digits and a unit: 123456.5 / 10000 gives 12.35万 and -123456789012
    // / 100000000 gives -1235亿. Below 10000 an amount reads 0, as f78 with 9999 shows, while plain
    // figures keep six digits, so f3 becomes -1.23457.
    QTest::newRow("numbers to six digits, amounts in 亿 and 万")
        << QByteArray(R"({"f12":"300750","f14":"宁德时代","f2":182.35,"f3":-1.234567,"f62":3000000000,)"
                      R"("f184":12.3456789,"f66":-25000000,"f69":-0.5,"f72":123456.5,"f75":0,"f78":9999,)"
                      R"("f81":1e-7,"f84":-123456789012,"f87":100})")
        << QStringList{"300750", "宁德时代", "182.35", "-1.23457", "30.00亿", "12.3457", "-2500万", "-0.5",
                       "12.35万", "0", "0", "1e-07", "-1235亿", "100"};
    // Only JSON numbers count as figures: f3 is the text "1.5" and still reads 0. The reverse
    // holds for the code, where the number 600001 gives an empty text.
    QTest::newRow("'-', text and missing figures read 0; a code that is no text is empty")
        << QByteArray(R"({"f12":600001,"f14":"甲","f2":"-","f3":"1.5","f62":"-"})")
        << QStringList{"", "甲", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
}

void TestZlzjts::stockRow()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(zlzjts::stockRow(QJsonDocument::fromJson(stock).object()), row);
}

void TestZlzjts::pagesUntilAnEmptyOne()
{
    service.route(PATH, {{"pn", "1"}}, page(0, 100));
    service.route(PATH, {{"pn", "2"}}, page(100, 37));
    service.route(PATH, {{"pn", "3"}}, EMPTY_PAGE);
    const Result result = runWorker({"1"}, 1);
    QCOMPARE(result.objects.size(), 0);
    QCOMPARE(result.tables.size(), 1);
    const Rows rows = result.tables.first();
    QCOMPARE(rows.size(), 137);
    // The amount 1234567 / 10000 is 123.4567 and shows as 123.5万, again with four digits.
    QCOMPARE(rows.first(), (QStringList{"600000", "S0", "10.5", "1.2", "123.5万", "3.1", "0", "0", "0", "0", "0", "0",
                                        "0", "0"}));
    QCOMPARE(rows.last().at(0), code(136));
    const QList<RecordedRequest> sent = service.requests();
    // The second page holds just 37 stocks and brings the sum to the announced 137, yet a third
    // request follows: the empty page is what ends the list.
    QCOMPARE(sent.size(), 3);
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(QString::fromUtf8(sent.at(i).target), target(i + 1));
        QCOMPARE(sent.at(i).method, QByteArray("GET"));
        QCOMPARE(sent.at(i).header("content-type"), QByteArray("application/json"));
        // No user agent of the app: the framework's own.
        QCOMPARE(sent.at(i).header("user-agent"), QByteArray("Mozilla/5.0"));
    }
    QCOMPARE(notices, 0);
}

void TestZlzjts::snapshotModeEmitsOnlyTheObject()
{
    // The code 600001 comes twice with different names, and some stocks lack figures; neither may
    // matter, since this mode passes on code and name alone.
    QJsonArray diff{QJsonObject{{"f12", "600001"}, {"f14", "旧名"}, {"f2", 1}},
                    QJsonObject{{"f12", "000002"}, {"f14", "乙"}, {"f62", 5e9}},
                    QJsonObject{{"f12", "600001"}, {"f14", "新名"}}};
    service.route(PATH, {{"pn", "1"}}, QJsonDocument(QJsonObject{{"data", QJsonObject{{"diff", diff}}}}).toJson());
    service.route(PATH, {{"pn", "2"}}, EMPTY_PAGE);
    const Result result = runWorker({"0"}, 1);
    QCOMPARE(result.tables.size(), 0);
    QCOMPARE(result.objects.size(), 1);
    // Names only, the last name of a code met twice.
    QCOMPARE(result.objects.first(), (QJsonObject{{"600001", "新名"}, {"000002", "乙"}}));
    QCOMPARE(service.requests().size(), 2);
}

void TestZlzjts::eachStockOnceAlsoWhenRunsOverlap()
{
    // Stock 99 moves from the end of page 1 to the top of page 2 while the list is paged.
    service.route(PATH, {{"pn", "1"}}, page(0, 100));
    // Page 2 now holds the codes of 99 to 136, so the two pages bring 100 + 38 = 138 stocks for
    // 137 different codes.
    service.route(PATH, {{"pn", "2"}}, page(99, 38));
    service.route(PATH, {{"pn", "3"}}, EMPTY_PAGE);
    // The second start arrives while the first waits for its first page.
    const Result result = runWorker({"1", "1"}, 2);
    QCOMPARE(result.tables.size(), 2);
    for (const Rows &rows : result.tables) {
        QCOMPARE(rows.size(), 137);
        QSet<QString> codes;
        for (const QStringList &row : rows)
            codes.insert(row.at(0));
        // As many different codes as rows means that no code is listed twice, in the second run as
        // well as in the first.
        QCOMPARE(codes.size(), 137);
    }
    // One chain after the other: pages 1, 2, 3 and again 1, 2, 3.
    QStringList targets;
    for (const RecordedRequest &r : service.requests())
        targets << QString::fromUtf8(r.target);
    QCOMPARE(targets, (QStringList{target(1), target(2), target(3), target(1), target(2), target(3)}));
}

void TestZlzjts::failedOrWrongPageEndsTheChain_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("notices");
    QTest::newRow("failed") << QByteArray("{}") << 502 << 1;
    QTest::newRow("no JSON") << QByteArray("<html>") << 200 << 1;
    QTest::newRow("no list") << QByteArray(R"({"rc":0,"data":{"total":0}})") << 200 << 1;
    // A null data object is taken as a regular end of the list and gives no notice, unlike the row
    // above, where data is there but holds no diff.
    QTest::newRow("data null: the end") << QByteArray(R"({"rc":0,"data":null})") << 200 << 0;
}

void TestZlzjts::failedOrWrongPageEndsTheChain()
{
    QFETCH(QByteArray, second);
    QFETCH(int, status);
    QFETCH(int, notices);
    service.route(PATH, {{"pn", "1"}}, page(0, 100));
    service.route(PATH, {{"pn", "2"}}, second, status);
    const Result result = runWorker({"1"}, 1);
    QCOMPARE(result.tables.size(), 1);
    // What was gathered before is shown.
    QCOMPARE(result.tables.first().size(), 100);
    // No page 3 is asked for and the failed page is not requested again.
    QCOMPARE(service.requests().size(), 2);
    // The fetched column hides the member of the same name, so this-> is needed to compare the
    // counter with the expectation.
    QCOMPARE(this->notices, notices);
}

void TestZlzjts::stopsAfterPage99()
{
    // Page p holds the codes of 2p and 2p + 1, so no two pages share a stock and 99 pages give 198
    // entries. Page 100 has a route as well, so stopping at 99 is the worker's own doing and not
    // the effect of a missing answer.
    for (int p = 1; p <= 100; ++p)
        service.route(PATH, {{"pn", QString::number(p)}}, page(p * 2, 2));
    const Result result = runWorker({"0"}, 1);
    QCOMPARE(result.objects.size(), 1);
    QCOMPARE(result.objects.first().size(), 198);
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 99);
    QCOMPARE(QString::fromUtf8(sent.last().target), target(99));
    // A list longer than the cap is a partial result.
    QCOMPARE(notices, 1);
}

QTEST_MAIN(TestZlzjts)
#include "tst_zlzjts.moc"
