/*
 * Runs the auction list worker on its own thread against a fake HTTP service and checks what it
 * asks for and what it hands back. A test lays out canned pages by their Index parameter, starts
 * the worker through runWorker, and compares the rows and concept counts from the finished signal,
 * the recorded requests and the failure notices. Row formatting is also tested by direct calls.
 * init resets the routes, requests, notice throttle and counter, while the clock stays fixed for
 * the whole run.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/startduringarun.h"
#include "support/testsupport.h"
#include "workers/auction/jingjia.h"

using Rows = QList<QStringList>;
using Counts = QMap<QString, int>;

namespace {
// Raised by the presenter set in initTestCase. A notice may arrive after the finished signal, so
// tests that expect one poll with QTRY_COMPARE.
int notified = 0;

// The exact target the worker must send, parameter order included; an empty date means the live
// list. The date lands right behind PidType=0: index 60 ends in Index=60&PidType=0&Type=4 live and
// in Index=60&PidType=0&Date=2024-03-15&Type=4 for history.
QString target(int index, const QString &date = QString())
{
    const bool live = date.isEmpty();
    return QStringLiteral("/w1/api/index.php?Order=1&a=MorningBiddingList&st=60&c=%1&PhoneOSNew=1&UserID=1000001"
                          "&Token=%2&Index=%3&PidType=0%4&Type=4")
        .arg(live ? "HomeDingPan" : "HisHomeDingPan", testsupport::testToken(1), QString::number(index),
             live ? QString() : "&Date=" + date);
}

QJsonArray stock(const QString &code, const QString &name, const QString &concepts = QStringLiteral("机器人"))
{
    QJsonArray s;
    // The operator[] of QJsonArray needs an index that already exists, so all 17 places are filled
    // before any is set.
    for (int i = 0; i < 17; ++i)
        s.append(QJsonValue());
    s[0] = code;
    s[1] = name;
    s[11] = concepts;
    s[12] = 5000000000.0;
    return s;
}

// A page of `count` stocks whose codes count up from `first`.
QByteArray page(int first, int count)
{
    QJsonArray info;
    // Codes are padded to six digits: page(60, 60) runs from 000060 to 000119.
    for (int i = 0; i < count; ++i)
        info.append(stock(QStringLiteral("%1").arg(first + i, 6, 10, QLatin1Char('0')),
                          QStringLiteral("股%1").arg(first + i)));
    return QJsonDocument(QJsonObject{{"info", info}}).toJson(QJsonDocument::Compact);
}

QByteArray pageOf(const QJsonArray &stocks)
{
    return QJsonDocument(QJsonObject{{"info", stocks}}).toJson(QJsonDocument::Compact);
}
}

class TestJingjia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void oneStockGivesItsCells();
    void ratiosWithoutADivisor_data();
    void ratiosWithoutADivisor();
    void queryOrderAndPaging_data();
    void queryOrderAndPaging();
    void fullListEndsAtTheLastIndex();
    void boardFilters_data();
    void boardFilters();
    void conceptsCountEveryStockRead();
    void failedPageKeepsEarlierRowsAndSaysSo();
    void replyWithoutListIsAFailure();
    void historyDateThatIsNoDateIsNotSent();
    void aStartDuringARunWaitsAndKeepsItsOwnRows();

private:
    Rows runWorker(const QString &date, bool jxNew, BoardFlags flags = BoardFlags(), Counts *counts = nullptr);
    FakeService service;
};

void TestJingjia::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) { ++notified; });
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(9, 26)));
}

void TestJingjia::cleanupTestCase()
{
    Clock::reset();
}

void TestJingjia::init()
{
    service.clearRoutes();
    service.clearRequests();
    // The fallback for an Index that a test has not routed: an empty list, which ends the paging.
    // Routes with an Index, added later, win over it.
    service.route(vrn::PATH, {}, "{\"info\":[]}");
    // Without this, a notice in one test could hold back the notice the next one waits for.
    FailureNotifier::resetThrottle();
    notified = 0;
}

Rows TestJingjia::runWorker(const QString &date, bool jxNew, BoardFlags flags, Counts *counts)
{
    testsupport::OnThread<JINGJIA> worker;
    QSignalSpy spy(worker.get(), &JINGJIA::jingjiaFinished);
    // The slot is found by name at run time, so the argument types and their order must match run;
    // a mismatch gives a warning here, not a compile error. The call is queued to the worker's
    // thread, after the spy is in place to catch the signal.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew),
                              Q_ARG(bool, flags.st), Q_ARG(bool, flags.kc), Q_ARG(bool, flags.cy),
                              Q_ARG(bool, flags.zhuban));
    // A timeout gives empty rows and leaves *counts as it was.
    if (!testsupport::received(spy, 60000))
        return {};
    if (counts)
        *counts = spy.at(0).at(1).value<Counts>();
    return spy.at(0).at(0).value<Rows>();
}

void TestJingjia::oneStockGivesItsCells()
{
    const QJsonArray s = QJsonDocument::fromJson(FakeService::fixture("jingjia/one_stock.json"))
                             .object().value("info").toArray().at(0).toArray();
    // The net-flow ratio in cell 11 is 512.3万 without its sign over 35 whole 亿: 512.3 / 35 = 14.6.
    // The last cell is 8000万 as a percentage of 35.00亿, 2.29. The extra parentheses keep the macro
    // from splitting the list at its commas.
    QCOMPARE(jingjia::row(s),
             (QStringList{"300001", "甲科技", "3.46", "-1.20", "1.23亿", "8000万", "机器人、芯片", "-512.3万",
                          "2.35亿", "1.50", "35.00亿", "14.6", "2连板", "12.345", "-1.23亿", "3.00亿", "4.23亿",
                          "2.29"}));
    // Missing positions read as empty texts and zeros.
    const QStringList empty = jingjia::row(QJsonArray());
    QCOMPARE(empty.size(), 18);
    QCOMPARE(empty.at(2), QStringLiteral("0.00"));
    QCOMPARE(empty.at(13), QStringLiteral("0"));
}

void TestJingjia::ratiosWithoutADivisor_data()
{
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("later");
    QTest::addColumn<double>("floatValue");
    QTest::addColumn<QString>("netRatio");
    QTest::addColumn<QString>("bidRatio");
    // The net-flow ratio divides by whole 亿 of float: under 1亿 there is none.
    QTest::newRow("float 0") << -3000000.0 << 100.0 << 0.0 << "--" << "--";
    // 99999999 is cut to 0 whole 亿, which leaves the net ratio no divisor. The bid ratio takes the
    // float uncut: 500000 / 99999999 is 0.50 percent.
    QTest::newRow("float under 1亿") << 3000000.0 << 500000.0 << 99999999.0 << "--" << "0.50";
    QTest::newRow("both zero") << 0.0 << 0.0 << 0.0 << "--" << "--";
    // 500万 over 2 is 250.0, the sign of the flow dropped; 2500000 over the uncut 250000000 is 1.00
    // percent.
    QTest::newRow("float 2.5亿 counts as 2") << -5000000.0 << 2500000.0 << 250000000.0 << "250.0" << "1.00";
}

void TestJingjia::ratiosWithoutADivisor()
{
    QFETCH(double, net);
    QFETCH(double, later);
    QFETCH(double, floatValue);
    QJsonArray s = stock("000001", "平安银行");
    s[6] = net;
    s[9] = later;
    s[12] = floatValue;
    const QStringList cells = jingjia::row(s);
    QTEST(cells.at(11), "netRatio");
    QTEST(cells.at(17), "bidRatio");
}

void TestJingjia::queryOrderAndPaging_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<QList<int>>("pageSizes");
    // A short page does not end the list; only an empty "info" does.
    QTest::newRow("live, 130 stocks") << true << QList<int>{60, 60, 10};
    QTest::newRow("history, 130 stocks") << false << QList<int>{60, 60, 10};
    QTest::newRow("live, short page goes on") << true << QList<int>{20, 60};
    QTest::newRow("history, empty first page") << false << QList<int>{};
}

void TestJingjia::queryOrderAndPaging()
{
    QFETCH(bool, live);
    QFETCH(QList<int>, pageSizes);
    const QString date = QStringLiteral("2024-03-15");
    int first = 0;
    for (int n = 0; n < pageSizes.size(); ++n) {
        // Index moves on by 60 a page whatever the page held: with sizes 20 and 60 the second page
        // is asked for at 60, not at 20.
        service.route(vrn::PATH, {{"Index", QString::number(n * 60)}}, page(first, pageSizes.at(n)));
        first += pageSizes.at(n);
    }
    Counts counts;
    const Rows rows = runWorker(date, live, BoardFlags(), &counts);
    QStringList expected;
    // One target more than there are pages, for the empty page that ends the list: 60, 60 and 10
    // stocks cost four requests, Index 0 to 180. A live target has no date, although the run was
    // given one.
    for (int n = 0; n <= pageSizes.size(); ++n)
        expected << target(n * 60, live ? QString() : date);
    QCOMPARE(service.targets(), expected);
    const RecordedRequest &r = service.requests().at(0);
    QCOMPARE(r.method, QByteArray("GET"));
    QCOMPARE(r.header("content-type"), QByteArray("application/json"));
    QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(rows.size(), first);
    if (first > 0)
        QCOMPARE(rows.last().at(0), QStringLiteral("%1").arg(first - 1, 6, 10, QLatin1Char('0')));
    // Each stock of a page has this concept, so its count equals the number of stocks; with no
    // stocks the key is missing and value gives 0.
    QCOMPARE(counts.value(QStringLiteral("机器人")), first);
    QCOMPARE(notified, 0);
}

void TestJingjia::fullListEndsAtTheLastIndex()
{
    // 101 full pages: the run stops after Index 5940 with 6000 rows and says the list was cut.
    for (int n = 0; n <= 100; ++n)
        service.route(vrn::PATH, {{"Index", QString::number(n * 60)}}, page(n * 60, 60));
    const Rows rows = runWorker("2024-05-17", true);
    // Index 6000 has a page too, so a run that went past the limit would show here as a further
    // request.
    QCOMPARE(service.requests().size(), 100);
    QCOMPARE(QString::fromUtf8(service.requests().last().target), target(5940));
    QCOMPARE(rows.size(), 6000);
    QTRY_COMPARE(notified, 1);
}

void TestJingjia::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    const QStringList all{"000001", "600002", "300003", "688004", "689005", "830006", "000007", "600008"};
    QTest::newRow("none") << false << false << false << false << all;
    // 000007 is named *ST全新 and 600008 st庚: the match ignores case, and a star in front does not
    // hide it.
    QTest::newRow("st: *ST and lower case") << true << false << false << false
                                            << QStringList{"000001", "600002", "300003", "688004", "689005",
                                                           "830006"};
    QTest::newRow("star keeps 689") << false << true << false << false
                                    << QStringList{"000001", "600002", "300003", "689005", "830006", "000007",
                                                   "600008"};
    QTest::newRow("main board alone") << false << false << false << true
                                      << QStringList{"300003", "688004", "689005", "830006"};
    QTest::newRow("all four") << true << true << true << true << QStringList{"689005", "830006"};
}

void TestJingjia::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    service.route(vrn::PATH, {{"Index", "0"}},
                  pageOf({stock("000001", "平安银行"), stock("600002", "乙股份"), stock("300003", "丙科技"),
                          stock("688004", "丁芯片"), stock("689005", "戊存托"), stock("830006", "己北交"),
                          stock("000007", "*ST全新"), stock("600008", "st庚")}));
    BoardFlags flags = BoardFlags::of(st, kc, cy, zhuban);
    Counts counts;
    QTEST(testsupport::codesOf(runWorker("2024-05-17", true, flags, &counts)), "codes");
    // Concepts are counted before the filters, so this is 8 even where the flags leave two stocks.
    QCOMPARE(counts.value(QStringLiteral("机器人")), 8);
}

void TestJingjia::conceptsCountEveryStockRead()
{
    // The flags below drop 300003 and 000004 from the rows, yet their concepts count: 芯片 comes
    // from 000001, 300003 and 000004, which makes 3.
    service.route(vrn::PATH, {{"Index", "0"}},
                  pageOf({stock("000001", "甲", "机器人、芯片"), stock("000002", "乙", ""),
                          stock("300003", "丙", "芯片、、算力"), stock("000004", "*ST丁", "芯片")}));
    Counts counts;
    BoardFlags flags;
    flags.st = true;
    flags.cy = true;
    const Rows rows = runWorker("2024-05-17", true, flags, &counts);
    QCOMPARE(testsupport::codesOf(rows), (QStringList{"000001", "000002"}));
    // The empty concept once for the stock without any and once for the doubled separator.
    QCOMPARE(counts, (Counts{{"", 2}, {"机器人", 1}, {"芯片", 3}, {"算力", 1}}));
}

void TestJingjia::failedPageKeepsEarlierRowsAndSaysSo()
{
    service.route(vrn::PATH, {{"Index", "0"}}, page(0, 60));
    service.route(vrn::PATH, {{"Index", "60"}}, "<html>error</html>", 502, "text/html");
    const Rows rows = runWorker("2024-05-17", true);
    // The failed page ends the run: Index 120 is not asked for, and the rows read before it are
    // still handed over.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(rows.size(), 60);
    QTRY_COMPARE(notified, 1);
}

void TestJingjia::replyWithoutListIsAFailure()
{
    // Valid JSON without "info" is a failure, whereas an empty "info" would end the list without a
    // notice.
    service.route(vrn::PATH, {{"Index", "0"}}, "{\"errcode\":\"1001\"}");
    const Rows rows = runWorker("2024-05-17", true);
    QCOMPARE(service.requests().size(), 1);
    QVERIFY(rows.isEmpty());
    QTRY_COMPARE(notified, 1);
}

void TestJingjia::historyDateThatIsNoDateIsNotSent()
{
    // A date carrying a further parameter, a day in another format, and a null string. init does
    // not run between them, so the recorded requests are cleared in the loop.
    for (const QString &date : {QStringLiteral("2024-03-15&Index=5"), QStringLiteral("15.03.2024"), QString()}) {
        service.clearRequests();
        QVERIFY2(runWorker(date, false).isEmpty(), qPrintable(date));
        QVERIFY2(service.requests().isEmpty(), qPrintable(date));
    }
}

// A start while the live list waits on a reply runs after it: each run's rows come whole and apart, in start order.
void TestJingjia::aStartDuringARunWaitsAndKeepsItsOwnRows()
{
    // The two runs differ in c, so each gets its own pages. Live codes run from 000001 to 000060
    // and the history page holds 000900 alone, so a row that strayed into the other run would
    // show.
    service.route(vrn::PATH, {{"c", "HomeDingPan"}, {"Index", "0"}}, page(1, 60));
    service.hang(vrn::PATH, {{"c", "HomeDingPan"}, {"Index", "60"}});
    service.route(vrn::PATH, {{"c", "HisHomeDingPan"}, {"Index", "0"}}, page(900, 1));
    testsupport::checkStartDuringARun<JINGJIA>(
        service, &JINGJIA::jingjiaFinished, 2, [](JINGJIA *w) { w->run(QString(), true, false, false, false, false); },
        [](JINGJIA *w) { w->run(QStringLiteral("2024-05-16"), false, false, false, false, false); }, 60,
        {QStringLiteral("000900")}, notified);
}

QTEST_MAIN(TestJingjia)
#include "tst_jingjia.moc"
