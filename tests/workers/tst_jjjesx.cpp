/*
 * Checks the worker that reads the stocks of one plate page by page, live from one host or for a
 * past day from another. Tests route pages by Index on the matching host, start the worker with a
 * day, a live flag and a code, and compare the requests sent, the rows in the finished signal and
 * the notices counted. Paging goes on in steps of 60 until an empty page, a failed one or the cap
 * of 100 requests. The layout of a row and its net-flow ratio are tested by direct calls, without
 * a worker.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/startduringarun.h"
#include "support/testsupport.h"
#include "workers/auction/jjjesx.h"

using Rows = QList<QStringList>;

namespace {
int notified = 0;

// The expected target, parameter order included. Live and history differ in host, token, user and
// apiv, and history adds a device and a day. That day is fixed at 2024-03-15, so a history run
// compared with this must ask for the same one.
QString target(bool live, int index, const QString &code = QStringLiteral("801001"))
{
    // Each arg call fills the lowest-numbered markers still open, so the calls must follow the
    // numbers: index, code, token here, but token, index, code for history.
    if (live)
        return sectorhosts::QUOTE2
               + QStringLiteral("?Order=1&a=GetBKJJBL&st=60&IsLB=0&c=StockBidYiDong&PhoneOSNew=1&IsZT=0&Isst=1"
                                "&Index=%1&filter=1&apiv=w36&Type=3&StockID=%2&UserID=1000004&Token=%3")
                     .arg(index)
                     .arg(code, testsupport::testToken(4));
    return sectorhosts::HISTORY
           + QStringLiteral("?Order=1&a=GetBKJJBL&st=60&IsLB=0&c=StockBidYiDong&PhoneOSNew=1&IsZT=0"
                            "&DeviceID=dev3-0000-0000-0000-000000000000&Isst=1&Token=%1&Index=%2&filter=1&apiv=w42"
                            "&Type=3&StockID=%3&UserID=1000006&Day=2024-03-15")
                 .arg(testsupport::testToken(6))
                 .arg(index)
                 .arg(code);
}

QJsonArray stock(int n)
{
    QJsonArray s;
    for (int i = 0; i < 14; ++i)
        s.append(QJsonValue());
    s[0] = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
    s[1] = QStringLiteral("股%1").arg(n);
    s[5] = 5000000;
    s[9] = 2567000000.0;
    return s;
}

QByteArray page(int first, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(stock(first + i));
    return QJsonDocument(QJsonObject{{"List", list}}).toJson(QJsonDocument::Compact);
}
}

class TestJjjesx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pagesUntilAnEmptyOne_data();
    void aStartDuringARunWaitsAndKeepsItsOwnRows();
    void pagesUntilAnEmptyOne();
    void fullPlateEndsAtTheLastIndex();
    void rowTakesItsCrossedPositions();
    void netFlowRatio_data();
    void netFlowRatio();
    void secondRunPagesFromTheStartAgain();
    void failedPageKeepsEarlierRows();
    void codeOrDayOutOfFormIsNotSent_data();
    void codeOrDayOutOfFormIsNotSent();

private:
    Rows runWorker(const QString &date, bool jxNew, const QString &code = QStringLiteral("801001"));
    FakeService service;
};

void TestJjjesx::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([](const QString &, int) { ++notified; });
}

void TestJjjesx::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Both hosts answer an Index without a route of its own with an empty page, so a test lays out
    // just the pages with stocks and the paging still ends.
    service.route(sectorhosts::QUOTE2, {}, "{\"List\":[]}");
    service.route(sectorhosts::HISTORY, {}, "{\"List\":[]}");
    FailureNotifier::resetThrottle();
    notified = 0;
}

Rows TestJjjesx::runWorker(const QString &date, bool jxNew, const QString &code)
{
    testsupport::OnThread<JJJESX> worker;
    QSignalSpy spy(worker.get(), &JJJESX::jjjesxFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(int, 1), Q_ARG(QString, date),
                              Q_ARG(bool, jxNew), Q_ARG(QString, code));
    if (!testsupport::received(spy, 60000))
        return {};
    // Joined before returning, so that the run is over when a test counts the requests.
    worker.join();
    return spy.at(0).at(0).value<Rows>();
}

void TestJjjesx::pagesUntilAnEmptyOne_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<QList<int>>("pageSizes");
    QTest::newRow("live, no stocks") << true << QList<int>{};
    QTest::newRow("live, 60 stocks cost two requests") << true << QList<int>{60};
    QTest::newRow("history, 60 stocks") << false << QList<int>{60};
    // Only an empty page ends the list.
    QTest::newRow("history, short page goes on") << false << QList<int>{20, 60, 5};
}

void TestJjjesx::pagesUntilAnEmptyOne()
{
    QFETCH(bool, live);
    QFETCH(QList<int>, pageSizes);
    const QString host = live ? sectorhosts::QUOTE2 : sectorhosts::HISTORY;
    int first = 0;
    for (int n = 0; n < pageSizes.size(); ++n) {
        // A page's Index follows from its number, not from the stocks before it: sizes 20, 60 and
        // 5 sit at 0, 60 and 120, and the empty page at 180 ends the list with 85 rows.
        service.route(host, {{"Index", QString::number(n * 60)}}, page(first, pageSizes.at(n)));
        first += pageSizes.at(n);
    }
    const Rows rows = runWorker(QStringLiteral("2024-03-15"), live);
    QStringList expected;
    for (int n = 0; n <= pageSizes.size(); ++n)
        expected << target(live, n * 60);
    QCOMPARE(service.targets(), expected);
    const RecordedRequest &r = service.requests().at(0);
    QCOMPARE(r.header("content-type"), QByteArray("application/json"));
    QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(rows.size(), first);
    QCOMPARE(notified, 0);
}

void TestJjjesx::fullPlateEndsAtTheLastIndex()
{
    // 101 pages, the last at Index 6000: there is more to read when the run stops after 5940, so
    // its end comes from the cap and not from an empty page.
    for (int n = 0; n <= 100; ++n)
        service.route(sectorhosts::QUOTE2, {{"Index", QString::number(n * 60)}}, page(n * 60, 60));
    const Rows rows = runWorker(QStringLiteral("2024-03-15"), true);
    QCOMPARE(service.requests().size(), 100);
    QCOMPARE(QString::fromUtf8(service.requests().last().target), target(true, 5940));
    QCOMPARE(rows.size(), 6000);
    // Cut at the cap: a partial list, said so once.
    QTRY_COMPARE(notified, 1);
}

void TestJjjesx::rowTakesItsCrossedPositions()
{
    // Positions and cells cross: position 3 goes to cell 8, 4 to 3, 5 to 4, 6 to 7, 7 to 5, 8 to
    // 6, 10 to 12 and 13 to 11. The values all differ, so a swap shows, and "x" and "y" must not
    // appear. Cell 10 is worked out from positions 7 and 9.
    const QJsonArray s{"300001", "甲科技", 12.5, 0.1234567, 3.0, 123456789, -2.5, -12345678, 1.25, 2567000000.0,
                       "机器人、芯片", "x", "y", "2连板"};
    QCOMPARE(jjjesx::row(s), (QStringList{"300001", "甲科技", "12.5", "3", "1.23亿", "-1235万", "1.25", "-2.5",
                                          "0.123457", "25.67亿", "49.4", "2连板", "机器人、芯片"}));
    const QStringList empty = jjjesx::row(QJsonArray());
    QCOMPARE(empty, (QStringList{"", "", "0", "0", "0", "0", "0", "0", "0", "0", "--", "", ""}));
}

void TestJjjesx::netFlowRatio_data()
{
    QTest::addColumn<qint64>("net");
    QTest::addColumn<qint64>("floatValue");
    QTest::addColumn<QString>("ratio");
    // 1234.5678万 over 25 whole 亿 is 49.38, shown as 49.4.
    QTest::newRow("the example") << qint64(-12345678) << qint64(2567000000) << "49.4";
    QTest::newRow("sign dropped") << qint64(12345678) << qint64(2567000000) << "49.4";
    // 199999999 is cut to 1亿, so 100 / 1 = 100.0; rounding it to 2 would give 50.0.
    QTest::newRow("float cut to whole 亿") << qint64(1000000) << qint64(199999999) << "100.0";
    QTest::newRow("float under 1亿") << qint64(1000000) << qint64(99999999) << "--";
    QTest::newRow("nothing at all") << qint64(0) << qint64(0) << "--";
    // The sign of the flow is dropped but that of the float is kept: 100 / -3 = -33.3.
    QTest::newRow("negative float") << qint64(1000000) << qint64(-300000000) << "-33.3";
}

void TestJjjesx::netFlowRatio()
{
    QFETCH(qint64, net);
    QFETCH(qint64, floatValue);
    QTEST(jjjesx::netFlowRatio(net, floatValue), "ratio");
}

void TestJjjesx::secondRunPagesFromTheStartAgain()
{
    service.route(sectorhosts::QUOTE2, {{"Index", "0"}}, page(0, 3));
    testsupport::OnThread<JJJESX> worker;
    QSignalSpy spy(worker.get(), &JJJESX::jjjesxFinished);
    // Both starts go to the same worker, so an Index or rows left over from the first run would
    // show in the second: Index 120, or 6 rows where 3 are right.
    for (int run = 0; run < 2; ++run)
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(int, 1),
                                  Q_ARG(QString, QStringLiteral("2024-03-15")), Q_ARG(bool, true),
                                  Q_ARG(QString, QStringLiteral("801001")));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    QCOMPARE(service.targets(), (QStringList{target(true, 0), target(true, 60), target(true, 0), target(true, 60)}));
    QCOMPARE(spy.at(1).at(0).value<Rows>().size(), 3);
}

void TestJjjesx::failedPageKeepsEarlierRows()
{
    service.route(sectorhosts::QUOTE2, {{"Index", "0"}}, page(0, 60));
    service.route(sectorhosts::QUOTE2, {{"Index", "60"}}, "<html>busy</html>", 502, "text/html");
    const Rows rows = runWorker(QStringLiteral("2024-03-15"), true);
    // A failed page ends the run as an empty one does, but with a notice; the 60 rows already read
    // are kept.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(rows.size(), 60);
    QTRY_COMPARE(notified, 1);
}

void TestJjjesx::codeOrDayOutOfFormIsNotSent_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("code");
    // The code becomes part of the query, where this one would add a second Index.
    QTest::newRow("code with a query") << "2024-03-15" << true << "801001&Index=60";
    QTest::newRow("empty code") << "2024-03-15" << true << "";
    // The day matters for history, where it is part of the request; a live target has none.
    QTest::newRow("history day out of form") << "15.03.2024" << false << "801001";
}

void TestJjjesx::codeOrDayOutOfFormIsNotSent()
{
    QFETCH(QString, date);
    QFETCH(bool, live);
    QFETCH(QString, code);
    QVERIFY(runWorker(date, live, code).isEmpty());
    QVERIFY(service.requests().isEmpty());
}

// A start while the live list waits on a reply runs after it: each run's rows come whole and apart, in start order.
void TestJjjesx::aStartDuringARunWaitsAndKeepsItsOwnRows()
{
    // Live pages lie on one host and the history page on the other, so the hanging request belongs
    // to the first run. Codes 000001 to 000060 against 000900 tell the rows of the two runs apart.
    service.route(sectorhosts::QUOTE2, {{"Index", "0"}}, page(1, 60));
    service.hang(sectorhosts::QUOTE2, {{"Index", "60"}});
    service.route(sectorhosts::HISTORY, {{"Index", "0"}}, page(900, 1));
    testsupport::checkStartDuringARun<JJJESX>(
        service, &JJJESX::jjjesxFinished, 2, [](JJJESX *w) { w->run(1, QStringLiteral("2024-03-15"), true, "801001"); },
        [](JJJESX *w) { w->run(1, QStringLiteral("2024-03-15"), false, "801001"); }, 60, {QStringLiteral("000900")},
        notified);
}

QTEST_MAIN(TestJjjesx)
#include "tst_jjjesx.moc"
