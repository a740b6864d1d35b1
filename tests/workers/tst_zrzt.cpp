/*
 * Tests the ZRZT worker, which pages through a stock list in a live and a history form, against a
 * fake HTTP service, and tests the conversion of one stock into a row directly. Most paging tests
 * register pages by their Index, start one run through runWorker(), and compare the rows and the
 * exact request targets. The two forms differ in page size and query, so each has its own target
 * builder here. The clock is pinned for the whole class, and init() puts back an empty-list answer
 * before each test, which ends a list wherever no page was registered.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/zrzt.h"

using Rows = QList<QStringList>;

namespace {
// The text is compared in full, so the order of the parameters and the closing & count too. The
// live form asks for 60 stocks and carries no date; REnd=1005 is expected while the clock stands
// at 10:07:30, as set in initTestCase().
QString liveTarget(int index)
{
    return QStringLiteral("/w1/api/index.php?Order=1&TSZB=0&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1"
                          "&RStart=0925&old=1&IsZZ=0&UserID=1000001&Token=%1&Index=%2&REnd=1005&Type=1&IsKZZType="
                          "&PlateID=801900&TSZB_Type=0&filterType=0&")
        .arg(testsupport::testToken(1))
        .arg(index);
}

// Against the live form this one asks for 30 stocks, has a Date, uses Type=6 and leaves out RStart
// and REnd.
QString historyTarget(int index)
{
    return QStringLiteral("/w1/api/index.php?Order=1&TSZB=0&a=ZhiShuStockList_W8&st=30&c=ZhiShuRanking&PhoneOSNew=1"
                          "&old=1&IsZZ=0&UserID=1000001&Token=%1&Index=%2&Date=2024-03-15&Type=6&IsKZZType=0"
                          "&PlateID=801900&TSZB_Type=0&filterType=0&")
        .arg(testsupport::testToken(1))
        .arg(index);
}

// A page of `count` stocks whose codes count up from `first`.
QByteArray page(int first, int count)
{
    // Numbers are padded to six digits, so 500 becomes "000500". A stock has its first two
    // positions only; the other columns of the row take their defaults.
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonArray{QStringLiteral("%1").arg(first + i, 6, 10, QLatin1Char('0')),
                               QStringLiteral("股%1").arg(first + i)});
    return QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact);
}

QStringList codes(const Rows &rows)
{
    QStringList out;
    // value(0) gives an empty text for an empty row, where at(0) would stop the test program.
    for (const QStringList &row : rows)
        out << row.value(0);
    return out;
}

QStringList countingCodes(int count)
{
    // Gives the codes that pages built without gaps from page(0, ...) should lead to, in the same
    // order, so comparing the lists checks order, gaps and duplicates at once.
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    return out;
}
}

class TestZrzt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void rowColumns();
    void rowValueForms_data();
    void rowValueForms();
    void livePaging_data();
    void livePaging();
    void historyPagesThroughTheWholeList();
    void boardFilters_data();
    void boardFilters();
    void unreadablePageEndsTheRunAndSaysSo();
    void historyDateThatIsNoDateIsNotSent();
    void pagingStopsAtTheCap();
    void startsDuringARunDoNotMix();

private:
    // The flag behind failed is written only when the finished signal came in time. On a timeout
    // the rows are empty and the flag keeps the caller's value, so a caller should preset it to
    // the value it does not expect.
    Rows runWorker(const QString &date, bool jxNew, BoardFlags flags = BoardFlags(), bool *failed = nullptr);
    FakeService service;
};

void TestZrzt::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    // The live target holds a time, so the clock has to stand still for the expected text to fit.
    // cleanupTestCase() gives it back.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 7, 30)));
}

void TestZrzt::cleanupTestCase()
{
    Clock::reset();
}

void TestZrzt::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Answers any request of this path that no more specific route matches. Tests add their pages
    // on top of it, and a run that asks beyond them gets an empty list, not an error.
    service.route(vrn::PATH, {}, "{\"list\":[]}");
}

Rows TestZrzt::runWorker(const QString &date, bool jxNew, BoardFlags flags, bool *failed)
{
    testsupport::OnThread<ZRZT> worker;
    QSignalSpy spy(worker.get(), &ZRZT::ZrZtFinished);
    QSignalSpy failures(worker.get(), &ZRZT::ZrZtFailed);
    // The call goes by name and is queued, so run() executes on the worker's thread. The four
    // flags share one type: swapping two of them would go unnoticed by the compiler and show up
    // only in boardFilters.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(bool, flags.st), Q_ARG(bool, flags.kc),
                              Q_ARG(bool, flags.cy), Q_ARG(bool, flags.zhuban), Q_ARG(QString, date),
                              Q_ARG(bool, jxNew));
    if (!testsupport::received(spy, 60000))
        return {};
    // Looks at the failures once the finished signal is in, so the tests rely on the worker
    // reporting a failure before it finishes.
    if (failed)
        *failed = !failures.isEmpty();
    return spy.at(0).at(0).value<Rows>();
}

void TestZrzt::rowColumns()
{
    const QJsonArray list = zrzt::list(QJsonDocument::fromJson(FakeService::fixture("zrzt/stock_row.json")).object());
    QCOMPARE(zrzt::row(list.at(0).toArray()),
             (QStringList{"300001", "甲科技", "2连板", "12.3", "-2.5", "0.85", "1235万", "1.5", "3.46", "200.00亿",
                          "210.00亿", "-500.0万", "机构", "1.23亿", "1.50", "1.50亿", "1.20亿", "9.88亿", "机器人"}));
    // Missing positions: empty texts, zeros, and 0.00 for the two fixed columns; the stock is still listed.
    QCOMPARE(zrzt::row(QJsonArray()),
             (QStringList{"", "", "", "0", "0", "0", "0", "0", "0.00", "0", "0", "0", "", "0", "0.00", "0", "0", "0",
                          ""}));
}

void TestZrzt::rowValueForms_data()
{
    // The position is the index in the stock array of the reply and the column the index in the
    // finished row. They mostly differ: position 6 lands in column 4 and position 7 in column 17.
    QTest::addColumn<int>("position");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::newRow("change -2.5") << 6 << QJsonValue(-2.5) << 4 << "-2.5";
    QTest::newRow("change 10") << 6 << QJsonValue(10) << 4 << "10";
    QTest::newRow("change 0") << 6 << QJsonValue(0) << 4 << "0";
    // Text is refused at this position, while position 36 below takes a number in either form.
    QTest::newRow("change as text") << 6 << QJsonValue("3.1") << 4 << "0";
    QTest::newRow("price 12.30") << 5 << QJsonValue(12.30) << 3 << "12.3";
    QTest::newRow("price seven digits") << 5 << QJsonValue(1234.5678) << 3 << "1234.57";
    QTest::newRow("turnover 3.456") << 8 << QJsonValue(3.456) << 8 << "3.46";
    QTest::newRow("turnover 5") << 8 << QJsonValue(5) << 8 << "5.00";
    QTest::newRow("auction change text") << 36 << QJsonValue("2.75") << 7 << "2.75";
    QTest::newRow("auction change number") << 36 << QJsonValue(-1.2) << 7 << "-1.2";
    QTest::newRow("auction change no number") << 36 << QJsonValue("x") << 7 << "0";
    QTest::newRow("auction change null") << 36 << QJsonValue() << 7 << "0";
    QTest::newRow("amount text") << 7 << QJsonValue("123456789") << 17 << "1.23亿";
    // The value 99999.5 / 10000 is 9.99995, which two decimals round up to 10.00.
    QTest::newRow("amount rounds") << 7 << QJsonValue(99999.5) << 17 << "10.00万";
    // Amounts may come as text, but only as whole digits; an exponent form reads 0.
    QTest::newRow("amount no integer text") << 7 << QJsonValue("1.5e9") << 17 << "0";
    QTest::newRow("amount null") << 7 << QJsonValue() << 17 << "0";
    QTest::newRow("board no string") << 23 << QJsonValue(2) << 2 << "";
}

void TestZrzt::rowValueForms()
{
    QFETCH(int, position);
    QFETCH(QJsonValue, value);
    QFETCH(int, column);
    QFETCH(QString, text);
    QJsonArray stock;
    // Nulls fill the array up to the wanted position, so the value is its last element: for
    // position 36 there are 36 nulls before it.
    for (int i = 0; i < position; ++i)
        stock.append(QJsonValue());
    stock.append(value);
    QCOMPARE(zrzt::row(stock).at(column), text);
}

void TestZrzt::livePaging_data()
{
    QTest::addColumn<QList<int>>("pageSizes");
    QTest::addColumn<int>("requests");
    // The live list asks for 60 a page; a page of fewer than 45 is the last.
    QTest::newRow("130 stocks") << QList<int>{60, 60, 10} << 3;
    // A full page cannot tell whether more follows, so Index 60 is asked for too and gets the
    // empty list from init().
    QTest::newRow("exactly 60") << QList<int>{60} << 2;
    // The next request still goes to Index 60: the index moves by the size asked for, not by the
    // 50 stocks received.
    QTest::newRow("page of 50 goes on") << QList<int>{50, 10} << 2;
    // With 45 stocks the second page is just long enough to go on, so a third request at Index 120
    // finds the empty list.
    QTest::newRow("page of 45 goes on") << QList<int>{60, 45} << 3;
    QTest::newRow("page of 44 ends") << QList<int>{60, 44} << 2;
    QTest::newRow("empty list") << QList<int>{} << 1;
}

void TestZrzt::livePaging()
{
    QFETCH(QList<int>, pageSizes);
    QFETCH(int, requests);
    int first = 0;
    for (int n = 0; n < pageSizes.size(); ++n) {
        service.route(vrn::PATH, {{"a", "ZhiShuStockList_W8"}, {"Index", QString::number(n * 60)}},
                      page(first, pageSizes.at(n)));
        // Serves as the first code of the next page and, after the loop, as the number of all
        // stocks, which the comparison of the codes uses.
        first += pageSizes.at(n);
    }
    // Starts as true, so that a run that never finishes cannot pass as one without a failure.
    bool failed = true;
    const Rows rows = runWorker("2024-05-17", true, BoardFlags(), &failed);
    QStringList targets;
    for (const RecordedRequest &r : service.requests())
        targets << QString::fromUtf8(r.target);
    QStringList expected;
    for (int n = 0; n < requests; ++n)
        expected << liveTarget(n * 60);
    QCOMPARE(targets, expected);
    QCOMPARE(service.requests().at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(service.requests().at(0).header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(codes(rows), countingCodes(first));
    QVERIFY(!failed);
}

void TestZrzt::historyPagesThroughTheWholeList()
{
    // 100 stocks at 30 a page: the index moves on by the page size, and the short page ends the list.
    service.route(vrn::PATH, {{"Index", "0"}, {"Date", "2024-03-15"}}, page(0, 30));
    service.route(vrn::PATH, {{"Index", "30"}, {"Date", "2024-03-15"}}, page(30, 30));
    service.route(vrn::PATH, {{"Index", "60"}, {"Date", "2024-03-15"}}, page(60, 30));
    service.route(vrn::PATH, {{"Index", "90"}, {"Date", "2024-03-15"}}, page(90, 10));
    const Rows rows = runWorker("2024-03-15", false);
    QStringList targets;
    for (const RecordedRequest &r : service.requests())
        targets << QString::fromUtf8(r.target);
    QCOMPARE(targets, (QStringList{historyTarget(0), historyTarget(30), historyTarget(60), historyTarget(90)}));
    QCOMPARE(service.requests().at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(service.requests().at(0).header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(codes(rows), countingCodes(100));
}

void TestZrzt::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    // A flag that is set drops its group. This row sets none and so shows the whole list of six;
    // the following rows are that list less the dropped codes.
    QTest::newRow("none") << false << false << false << false
                          << QStringList{"000001", "600001", "300001", "688001", "002001", "301001"};
    QTest::newRow("st, both cases") << true << false << false << false
                                    << QStringList{"000001", "300001", "688001", "301001"};
    QTest::newRow("star") << false << true << false << false
                          << QStringList{"000001", "600001", "300001", "002001", "301001"};
    QTest::newRow("chinext") << false << false << true << false << QStringList{"000001", "600001", "688001", "002001"};
    // This flag takes out 000001, 600001 and 002001, although its label may read as if it kept
    // only these.
    QTest::newRow("main board alone") << false << false << false << true << QStringList{"300001", "688001", "301001"};
    QTest::newRow("star and main board") << false << true << false << true << QStringList{"300001", "301001"};
}

void TestZrzt::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    service.routeFile(vrn::PATH, {{"Index", "0"}}, "zrzt/history_filters.json");
    BoardFlags flags;
    flags.st = st;
    flags.kc = kc;
    flags.cy = cy;
    flags.zhuban = zhuban;
    // The fetched column hides the helper function of the same name, hence the :: in front.
    QCOMPARE(::codes(runWorker("2024-03-15", false, flags)), codes);
}

void TestZrzt::unreadablePageEndsTheRunAndSaysSo()
{
    // The first page must be full, or the worker would stop before it reaches the broken one.
    service.route(vrn::PATH, {{"Index", "0"}}, page(0, 60));
    service.route(vrn::PATH, {{"Index", "60"}}, "<html>error</html>", 502, "text/html");
    bool failed = false;
    const Rows rows = runWorker("2024-05-17", true, BoardFlags(), &failed);
    QCOMPARE(service.requests().size(), 2);
    // The run still finishes and hands over the 60 rows of the first page; the failure signal is
    // what marks them as incomplete.
    QCOMPARE(rows.size(), 60);
    QVERIFY(failed);
}

void TestZrzt::historyDateThatIsNoDateIsNotSent()
{
    // The first value starts like a valid date but would add a second Index to the query, the
    // second has another format, and the last is empty.
    for (const QString &date : {QStringLiteral("2024-03-15&Index=5"), QStringLiteral("15.03.2024"), QString()}) {
        // init() runs once for the whole function, not for each value of the loop, so the record
        // is cleared by hand.
        service.clearRequests();
        QVERIFY2(runWorker(date, false).isEmpty(), qPrintable(date));
        QVERIFY2(service.requests().isEmpty(), qPrintable(date));
    }
}

void TestZrzt::pagingStopsAtTheCap()
{
    // A service that ignores the index and always sends the same full page: its rows once, as a partial result.
    service.clearRoutes();
    service.route(vrn::PATH, {}, page(0, 30));
    bool failed = false;
    Rows rows = runWorker("2024-03-15", false, BoardFlags(), &failed);
    // The first repeat of a page is enough to stop: the second request brings the same 30 stocks,
    // which are not added again.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(rows.size(), 30);
    QVERIFY(failed);

    // Full pages that differ and never end: the cap.
    service.clearRequests();
    // The loop includes MAX_PAGES itself, so one page more than allowed is ready to be served and
    // the stop can come from the cap alone.
    for (int n = 0; n <= zrzt::MAX_PAGES; ++n)
        service.route(vrn::PATH, {{"Index", QString::number(n * 30)}}, page(n * 30, 30));
    failed = false;
    rows = runWorker("2024-03-15", false, BoardFlags(), &failed);
    QCOMPARE(service.requests().size(), zrzt::MAX_PAGES);
    // The first page has Index 0, so the last of MAX_PAGES requests has (MAX_PAGES - 1) * 30.
    QCOMPARE(QString::fromUtf8(service.requests().last().target), historyTarget((zrzt::MAX_PAGES - 1) * 30));
    QCOMPARE(rows.size(), zrzt::MAX_PAGES * 30);
    QVERIFY(failed);
}

void TestZrzt::startsDuringARunDoNotMix()
{
    // Three full history pages are followed by the empty list at Index 90, which makes 90 rows.
    // The live pages hold 60 + 5 = 65 stocks with codes from 500 on, so rows of one run would
    // stand out in the other.
    for (int n = 0; n < 3; ++n)
        service.route(vrn::PATH, {{"Index", QString::number(n * 30)}, {"Date", "2024-03-15"}}, page(n * 30, 30));
    // Both runs ask for Index 0. The live request has no Date and the history request has another
    // Type, so each gets its own page.
    service.route(vrn::PATH, {{"Index", "0"}, {"Type", "1"}}, page(500, 60));
    service.route(vrn::PATH, {{"Index", "60"}, {"Type", "1"}}, page(560, 5));
    testsupport::OnThread<ZRZT> worker;
    QSignalSpy spy(worker.get(), &ZRZT::ZrZtFinished);
    // Uses one worker for both starts, which runWorker() cannot do. Both get the same date; the
    // last argument alone makes the second a live run.
    for (const bool live : {false, true})
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(bool, false), Q_ARG(bool, false),
                                  Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(QString, "2024-03-15"),
                                  Q_ARG(bool, live));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    // Each emission holds the rows of its own run, in start order.
    QCOMPARE(codes(spy.at(0).at(0).value<Rows>()), countingCodes(90));
    QCOMPARE(spy.at(1).at(0).value<Rows>().size(), 65);
    QCOMPARE(spy.at(1).at(0).value<Rows>().first().first(), QStringLiteral("000500"));
}

QTEST_MAIN(TestZrzt)
#include "tst_zrzt.moc"
