/*
 * Runs the workers BKDJBK and BKDJ on threads of their own against a fake service, then compares
 * the requests they sent and the rows they handed back. The two run helpers start a worker, wait
 * for its finished signal and unpack the rows. The tests share the service, with its routes and
 * recorded requests, and a counter that the failure presenter raises. Both are cleared before each
 * test, so a test has to set its routes before it starts a worker. The clock stays at 10:00 on
 * 2024-05-17 for the whole class.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/bkdj.h"
#include "workers/sectors/bkdjbk.h"

using testsupport::codesOf;

using Rows = QList<QStringList>;

class TestBkdj : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void chooserRequests_data();
    void chooserRequests();
    void chooserFailedReply();
    void quoteRowColumns();
    void intersectionThenQuotes();
    void boardFilters_data();
    void boardFilters();
    void noPlateAndRefusedIds();

private:
    Rows runChooser(const QString &date, bool jxNew);
    Rows runIntersection(const QString &ids, bool st = false, bool kc = false, bool cy = false, bool zhuban = false);
    QStringList queriesTo(const QString &path) const;
    FakeService service;
    // Raised by the presenter set in initTestCase and compared by the tests, so a failure shows up
    // here as a number.
    int failures = 0;
};

void TestBkdj::initTestCase()
{
    // QVERIFY leaves the function on failure, so the hosts are pointed at the service only once it
    // has started.
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0)));
}

void TestBkdj::init()
{
    service.clearRoutes();
    service.clearRequests();
    // The throttle is kept by FailureNotifier and not by this object, so it is reset together with
    // the counter to let each test start alike.
    FailureNotifier::resetThrottle();
    failures = 0;
}

void TestBkdj::cleanupTestCase()
{
    Clock::reset();
}

Rows TestBkdj::runChooser(const QString &date, bool jxNew)
{
    testsupport::OnThread<BKDJBK> worker;
    // The spy is connected before run is queued, so a quick answer cannot be missed.
    QSignalSpy spy(worker.get(), &BKDJBK::bkdjbkFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew));
    // A timeout gives one odd row and not an empty list, because several tests expect an empty
    // result and would otherwise take a silent worker for a pass.
    if (!testsupport::received(spy, 20000))
        return {{"no result"}};
    worker.join();
    return spy.at(0).at(0).value<Rows>();
}

Rows TestBkdj::runIntersection(const QString &ids, bool st, bool kc, bool cy, bool zhuban)
{
    testsupport::OnThread<BKDJ> worker;
    QSignalSpy spy(worker.get(), &BKDJ::bkdjFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, ids), Q_ARG(bool, st),
                              Q_ARG(bool, kc), Q_ARG(bool, cy), Q_ARG(bool, zhuban));
    if (!testsupport::received(spy, 20000))
        return {{"no result"}};
    worker.join();
    return spy.at(0).at(0).value<Rows>();
}

QStringList TestBkdj::queriesTo(const QString &path) const
{
    // Gives the text after the first "?", so "/x?a=1" becomes "a=1". Without a "?" indexOf gives
    // -1, the cut starts at 0 and the whole target is kept.
    QStringList out;
    for (const RecordedRequest &r : service.requestsTo(path))
        out << QString::fromUtf8(r.target.mid(r.target.indexOf('?') + 1));
    return out;
}

void TestBkdj::chooserRequests_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("query");
    // The query is compared as one string, so the order of the parameters counts as well as their
    // values. The newest day sends apiv and DeviceID but no Date; the past day sends Date at the
    // end and neither of the other two.
    QTest::newRow("newest day") << "2024-05-17" << true << sectorhosts::QUOTE
                                << "Order=1&a=RealRankingInfo&st=60&apiv=w33&Type=1&c=ZhiShuRanking&PhoneOSNew=1"
                                   "&DeviceID=dev2-0000-0000-0000-000000000000&Index=0&ZSType=7";
    QTest::newRow("past day") << "2024-05-16" << false << sectorhosts::HISTORY
                              << "Order=1&a=RealRankingInfo&st=60&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=0"
                                 "&ZSType=7&Date=2024-05-16";
}

void TestBkdj::chooserRequests()
{
    QFETCH(QString, date);
    QFETCH(bool, jxNew);
    QFETCH(QString, path);
    QFETCH(QString, query);
    service.routeFile(path, {{"a", "RealRankingInfo"}}, "bkdj/plates.json");
    const Rows rows = runChooser(date, jxNew);
    QCOMPARE(queriesTo(path), QStringList{query});
    // Counts requests over all paths, which shows that the other host was not asked as well.
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(service.requests().at(0).header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(service.requests().at(0).header("content-type"), QByteArray("application/json"));
    // A plate id that is no number is left out; a missing name is empty.
    QCOMPARE(rows, (Rows{{"801001", "机器人"}, {"801002", "芯片"}, {"801003", "军工"}, {"801004", ""}}));
    QCOMPARE(failures, 0);
}

void TestBkdj::chooserFailedReply()
{
    service.route(sectorhosts::QUOTE, {{"a", "RealRankingInfo"}}, "{}", 500);
    QVERIFY(runChooser("2024-05-17", true).isEmpty());
    QCOMPARE(failures, 1);
    failures = 0;
    // The second failure follows at once in the same test; the throttle is reset so that it is
    // counted like the first.
    FailureNotifier::resetThrottle();
    // A date with a parameter tacked on is refused before sending: the request count stays at 1
    // from the first run, yet a failure is told.
    QVERIFY(runChooser("2024-05-16&Order=2", false).isEmpty());
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(failures, 1);
}

void TestBkdj::quoteRowColumns()
{
    const QJsonObject reply = QJsonDocument::fromJson(FakeService::fixture("bkdj/quotes.json")).object();
    const QJsonArray list = reply.value("List").toArray();
    // A full quote gives 24 columns. Plain numbers keep six significant digits, which is why a
    // value above a million appears as 1.23457e+06, while amounts carry their unit.
    QCOMPARE(bkdj::quoteRow(list.at(0).toArray()),
             (QStringList{"600001", "甲股份", "12.3", "-2.5", "0.12", "主力", "3000万", "8000万", "5000万", "1.23亿",
                          "3.5", "6.6", "1.1", "1200亿", "980.0亿", "5.00亿", "1.5", "2.5", "-12.5", "3", "4", "5",
                          "1.23457e+06", "机器人,芯片"}));
    // A quote shorter than the positions read: empty texts and zeros, the ends counted from a short array too.
    QStringList shortRow;
    for (int c = 0; c < 24; ++c)
        shortRow << QStringLiteral("0");
    // Columns 0, 1, 5 and 23 hold texts; the others fall back to "0", also those that show an
    // amount with a unit in a full row.
    shortRow[0] = "830005";
    shortRow[1] = "戊";
    shortRow[5] = "";
    shortRow[23] = "";
    QCOMPARE(bkdj::quoteRow(list.at(4).toArray()), shortRow);
}

void TestBkdj::intersectionThenQuotes()
{
    // Both steps use the same path, so the parameter a decides which fixture answers.
    service.routeFile(sectorhosts::QUOTE2, {{"a", "PlateIntersection"}}, "bkdj/intersection.json");
    service.routeFile(sectorhosts::QUOTE2, {{"a", "RefreshStockList_W8"}}, "bkdj/quotes.json");
    const Rows rows = runIntersection("801001,801003");
    const QString account = "&UserID=1000001&Token=" + testsupport::testToken(1);
    // Only six-digit codes go on to the quotes.
    QCOMPARE(queriesTo(sectorhosts::QUOTE2),
             (QStringList{"a=PlateIntersection&c=ZhiShuRanking&PhoneOSNew=1" + account + "&Plate=801001,801003",
                          "a=RefreshStockList_W8&c=UserSelectStock&StockIDList=600001,300002,688003,000004"
                          "&PhoneOSNew=1" + account}));
    for (const RecordedRequest &r : service.requests())
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
    // The rows follow the quotes reply and not the codes asked for: 830005 was not in StockIDList
    // and still gets a row.
    QCOMPARE(codesOf(rows), (QStringList{"600001", "300002", "688003", "000004", "830005"}));
    QCOMPARE(rows.at(1).at(3), QStringLiteral("3.1"));
    QCOMPARE(rows.at(1).at(18), QStringLiteral("0"));
    QCOMPARE(failures, 0);
}

void TestBkdj::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    // A flag set to true removes its group from the five codes 600001, 300002, 688003, 000004 and
    // 830005. Here zhuban takes out 600001 and 000004, and the rest keep their order.
    QTest::newRow("main board alone") << false << false << false << true << QStringList{"300002", "688003", "830005"};
    QTest::newRow("st in any case") << true << false << false << false
                                    << QStringList{"600001", "688003", "000004", "830005"};
    QTest::newRow("star") << false << true << false << false << QStringList{"600001", "300002", "000004", "830005"};
    // 830005 belongs to none of the four groups, so it is left even with each flag set.
    QTest::newRow("all four keep Beijing") << true << true << true << true << QStringList{"830005"};
}

void TestBkdj::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    service.routeFile(sectorhosts::QUOTE2, {{"a", "PlateIntersection"}}, "bkdj/intersection.json");
    service.routeFile(sectorhosts::QUOTE2, {{"a", "RefreshStockList_W8"}}, "bkdj/quotes.json");
    QCOMPARE(codesOf(runIntersection("801001", st, kc, cy, zhuban)), codes);
}

void TestBkdj::noPlateAndRefusedIds()
{
    service.route(sectorhosts::QUOTE2, {{"a", "PlateIntersection"}}, "{\"StockID\":[]}");
    service.route(sectorhosts::QUOTE2, {{"a", "RefreshStockList_W8"}}, "{\"List\":[]}");
    // No plate ticked: the plate list goes empty, and so does the stock list.
    QVERIFY(runIntersection("").isEmpty());
    const QStringList sent = queriesTo(sectorhosts::QUOTE2);
    // An empty choice does not stop the run: both requests still go out, and no failure is told.
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent.at(0).endsWith("&Plate="));
    // The "&" right after the equals sign proves that the value is empty and that the next
    // parameter follows.
    QVERIFY(sent.at(1).contains("&StockIDList=&"));
    QCOMPARE(failures, 0);

    service.clearRequests();
    // One bad id refuses the whole list, although 801001 alone would be accepted. Nothing is sent,
    // and the counter goes from 0 to 1.
    QVERIFY(runIntersection("801001,80x&a=1").isEmpty());
    QVERIFY(service.requests().isEmpty());
    QCOMPARE(failures, 1);
}

// The class uses Q_OBJECT inside a .cpp file, so its moc output is included here, after the class
// is complete.
QTEST_MAIN(TestBkdj)
#include "tst_bkdj.moc"
