/*
 * Runs the watchlist worker on its own thread against a local fake service and checks one quote
 * request per valid distinct code, the 25-cell rows made from the replies and the number of
 * failure notices. init() routes two good quotes and one error reply before every test, and tests
 * for bad replies override them. runWorker() queues the code list, waits for the signal and hands
 * back the rows of the first emission, with the emission count on request.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/screening/zxg.h"

using Rows = QList<QStringList>;

namespace {
// The row of a code the service answered nothing useful for.
QStringList zeros(const QString &code)
{
    // Builds 25 cells. Cells 3 and 24 are "0.00" because they are shown with two decimals even
    // when nothing was read, and cell 18 stays empty because a missing total share count is not
    // shown as zero.
    QStringList row {code, ""};
    row << "0" << "0.00";
    for (int i = 0; i < 14; ++i)
        row << "0";
    row << "";
    row << "0" << "0" << "0" << "0" << "0" << "0.00";
    return row;
}
}

class TestZxg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void oneRequestPerDistinctCodeInListOrder();
    void rowsOfTheReplies();
    void failedAndEmptyReplies_data();
    void failedAndEmptyReplies();
    void emptyListEmitsAtOnce();
    void quotesNamedByAnotherType_data();
    void quotesNamedByAnotherType();

private:
    // The optional emissions count lets a test prove that the signal came once. It is left
    // untouched when the wait times out, so callers start it at 0.
    Rows runWorker(const QStringList &codes, int *emissions = nullptr);
    FakeService service;
    int notices = 0;
};

void TestZxg::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    // The lambda captures this to reach the counter, so the presenter must not be called after the
    // test object is gone.
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestZxg::init()
{
    service.clearRoutes();
    service.clearRequests();
    service.routeFile(sectorhosts::QUOTE2, {{"StockID", "000001"}}, "watchlist/pankou_000001.json");
    service.routeFile(sectorhosts::QUOTE2, {{"StockID", "600001"}}, "watchlist/pankou_600001.json");
    // A code the service does not know.
    service.route(sectorhosts::QUOTE2, {{"StockID", "300001"}}, R"({"errcode":"3","errmsg":"no such stock"})");
    // Without this a notice from an earlier test or data row could hold back the one counted next.
    FailureNotifier::resetThrottle();
    notices = 0;
}

Rows TestZxg::runWorker(const QStringList &codes, int *emissions)
{
    testsupport::OnThread<ZXG> worker;
    QSignalSpy spy(worker.get(), &ZXG::zxgFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, codes));
    // On a timeout the result is an empty list, the same as a run without valid codes; the
    // emission count tells the two apart.
    if (!testsupport::received(spy, 20000))
        return {};
    worker.join();
    if (emissions)
        *emissions = spy.size();
    return spy.at(0).at(0).value<Rows>();
}

void TestZxg::oneRequestPerDistinctCodeInListOrder()
{
    // Repeats cost no request; a text that is no six-digit code is never sent.
    const Rows rows = runWorker({"600001", "000001", "600001", "300001", "000001", "600001", "60001&a=x", "0000010"});
    const QList<RecordedRequest> sent = service.requests();
    // Eight entries shrink to three: repeats are merged, and "60001&a=x" and the seven-digit
    // "0000010" are dropped. The order of first appearance is kept for the requests and for the
    // rows.
    QCOMPARE(sent.size(), 3);
    const QStringList codes {"600001", "000001", "300001"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(sent.at(i).method, QByteArray("GET"));
        QCOMPARE(QString::fromUtf8(sent.at(i).target),
                 sectorhosts::QUOTE2 + "?a=GetStockPanKou_Narrow&c=StockL2Data&StockID=" + codes.at(i)
                     + "&PhoneOSNew=1&State=1");
        QCOMPARE(sent.at(i).header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.at(i).header("user-agent"), MOBILE_USER_AGENT);
    }
    QCOMPARE(testsupport::codesOf(rows), codes);
    // A code the service answers with an empty object is a reply of the wrong shape: one notice for the run.
    QCOMPARE(notices, 1);
}

void TestZxg::rowsOfTheReplies()
{
    const Rows rows = runWorker({"000001", "600001", "300001"});
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), (QStringList{"000001", "平安银行", "10.51", "10.57", "10.8", "9.46", "3.2381", "1.23亿",
                                      "9.88万", "-12.5", "1.08", "1200.00亿", "2000.00亿", "194.06亿", "4.56789",
                                      "5.1", "4.9", "0.52", "194.06亿", "12", "5", "60", "75", "25", "33.33"}));
    // Numbers sent as text count; the statistics read whole numbers only; a reply without a total share count
    // leaves that cell empty rather than repeating the float.
    QCOMPARE(rows.at(1), (QStringList{"600001", "甲股份", "8.2", "8.00", "8.5", "7.38", "0", "0", "4.50万", "100",
                                      "0.5", "9.00亿", "10.00亿", "1.23亿", "-30.2", "0", "1.23457e+06", "2", "",
                                      "3", "0", "0", "4", "0", "0.00"}));
    // A code without a usable quote keeps its row and its place, so the rows still line up with
    // the codes asked for.
    QCOMPARE(rows.at(2), zeros("300001"));
    // The total share count is present in this fixture, which is why cell 18 of the first row is
    // filled while that of the second stays empty.
    QVERIFY(zxg::hasTotalShares(QJsonDocument::fromJson(FakeService::fixture("watchlist/pankou_000001.json")).object()));
}

void TestZxg::failedAndEmptyReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expectedNotices");
    // The body is valid JSON with a name, yet the row must be zeros: with status 502 the content
    // is not used.
    QTest::newRow("server error") << QByteArray(R"({"name":"甲股份"})") << 502 << 1;
    QTest::newRow("no json") << QByteArray("<html>busy</html>") << 200 << 1;
    QTest::newRow("empty object") << QByteArray("{}") << 200 << 1;
}

void TestZxg::failedAndEmptyReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, expectedNotices);
    // The extra State condition makes this route narrower than the one from init() for the same
    // stock, so it wins.
    service.route(sectorhosts::QUOTE2, {{"StockID", "600001"}, {"State", "1"}}, body, status);
    int emissions = 0;
    const Rows rows = runWorker({"600001", "000001"}, &emissions);
    QCOMPARE(emissions, 1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), zeros("600001"));
    // The failed first code must neither stop the second one nor shift its row.
    QCOMPARE(rows.at(1).at(1), QString("平安银行"));
    QCOMPARE(notices, expectedNotices);
}

void TestZxg::emptyListEmitsAtOnce()
{
    int emissions = 0;
    // Both texts are out of form, so nothing is left to ask. The signal must still come once, or a
    // caller waiting for it would hang.
    const Rows rows = runWorker({"000000x", ""}, &emissions);
    QCOMPARE(emissions, 1);
    QVERIFY(rows.isEmpty());
    QVERIFY(service.requests().isEmpty());
}

void TestZxg::quotesNamedByAnotherType_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QStringList>("names"); // of the rows shown
    QTest::addColumn<int>("expectedNotices");
    // The name is a number, and the figures are text that cannot be read as numbers. The name
    // decides whether the quote counts as failed.
    const QByteArray spoiled = R"({"name":1e300,"real":{"open_px":"abc","avg_px":"abc"},"YJJY":["abc"]})";
    const QByteArray good = FakeService::fixture("watchlist/pankou_000001.json");
    // When no quote has a usable name, no rows are delivered at all, rather than a table of blank
    // ones. One good quote is enough to keep the spoiled code as a row with an empty name, as the
    // next case shows.
    QTest::newRow("every name of another type") << spoiled << spoiled << QStringList() << 1;
    QTest::newRow("one among good quotes") << spoiled << good << QStringList{"", u8"平安银行"} << 1;
    // A quote without a name reads as an empty name, as the service sends for a code it half knows.
    QTest::newRow("no name") << QByteArray(R"({"real":{"open_px":1}})") << good << QStringList{"", u8"平安银行"}
                             << 0;
    // A text name is enough for a quote to be accepted; unreadable figures cause no notice.
    QTest::newRow("figures of another type")
        << QByteArray(R"({"name":"甲股份","real":{"open_px":"abc","avg_px":"abc"},"YJJY":["abc"]})") << good
        << QStringList{u8"甲股份", u8"平安银行"} << 0;
}

void TestZxg::quotesNamedByAnotherType()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QStringList, names);
    QFETCH(int, expectedNotices);
    // Clears the fixtures from init(), so both stocks answer with the bodies of the data row
    // alone.
    service.clearRoutes();
    service.route(sectorhosts::QUOTE2, {{"StockID", "600001"}}, first);
    service.route(sectorhosts::QUOTE2, {{"StockID", "000001"}}, second);
    int emissions = 0;
    const Rows rows = runWorker({"600001", "000001"}, &emissions);
    QCOMPARE(emissions, 1);
    QStringList shown;
    for (const QStringList &row : rows)
        shown << row.at(1);
    // Compares names in order and so the row count as well: an empty expected list means that no
    // row may be delivered.
    QCOMPARE(shown, names);
    QCOMPARE(notices, expectedNotices);
}

QTEST_MAIN(TestZxg)
#include "tst_zxg.moc"
