/*
 * Checks the rows, requests and board filters of the FXB worker against a fake service, with the
 * clock set by hand because the live query depends on the time of day. fxb::row() is tested
 * directly on list elements, full and cut short. Whole runs go through runWorker(), which insists
 * on exactly one result. The presenter counts failure notices in a member that init() sets back to
 * zero, so each data row can state how many it expects.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sentiment/fxb.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
// The codes of the stock list in the order of the reply, joined by spaces as the tests join
// theirs.
const QString ALL_CODES = QStringLiteral("600001 300001 688001 000001 830001 689001 301001 920001 002001 603001");
}

class TestFxb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void rowOfAFullStock();
    void shortElementsGiveZeros_data();
    void shortElementsGiveZeros();
    void liveAndHistoryRequests_data();
    void liveAndHistoryRequests();
    void boardFilters_data();
    void boardFilters();
    void emptyOrFailedReplies_data();
    void emptyOrFailedReplies();
    void historyDayThatIsNoDateIsNotSent();

private:
    Rows runWorker(bool jxNew, const QString &date, bool st = false, bool kc = false, bool cy = false,
                   bool zhuban = false);
    FakeService service;
    int notices = 0;
};

void TestFxb::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    // Counts the notices instead of showing them; emptyOrFailedReplies() and
    // liveAndHistoryRequests() check the number.
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestFxb::cleanupTestCase()
{
    // init() sets the clock before every test, so it is put back once at the end.
    Clock::reset();
}

void TestFxb::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Both paths serve the same list, so live and history runs can be held to the same codes.
    for (const QString &path : {sectorhosts::WINDOW, sectorhosts::HISTORY})
        service.routeFile(path, {{"a", "ZhiShuStockList_W8"}}, "sentiment/fxb_list.json");
    // A fixed afternoon hour, so that no test depends on when it is run.
    Clock::setNow(QDateTime(QDate(2024, 3, 15), QTime(16, 0)));
    // Several data rows in a row expect a notice of their own, so the throttle must not carry over
    // from the one before.
    FailureNotifier::resetThrottle();
    notices = 0;
}

Rows TestFxb::runWorker(bool jxNew, const QString &date, bool st, bool kc, bool cy, bool zhuban)
{
    testsupport::OnThread<FXB> worker;
    QSignalSpy spy(worker.get(), &FXB::fxbFinished);
    // The worker takes the date before jxNew, the other way round from this helper.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew),
                              Q_ARG(bool, st), Q_ARG(bool, kc), Q_ARG(bool, cy), Q_ARG(bool, zhuban));
    if (!testsupport::received(spy, 20000))
        return {{"no emission"}};
    // A second result could only come of the run, and it has ended.
    workerwaits::runsEnded(worker.get());
    // An empty table is a valid result in some tests, so a doubled result needs a row of its own
    // to be noticed.
    if (spy.size() != 1)
        return {{"emitted more than once"}};
    return spy.at(0).at(0).value<Rows>();
}

void TestFxb::rowOfAFullStock()
{
    const QJsonArray stock = QJsonDocument::fromJson(FakeService::fixture("sentiment/fxb_list.json"))
                                 .object().value("list").toArray().at(0).toArray();
    const QStringList row = fxb::row(stock);
    // The width is checked first, so at(c) stays within the row in the loop below.
    QCOMPARE(row.size(), fxb::COLUMNS);
    const QStringList expected {
        "600001", "甲股份", "2.5", "游资", "12.3", "5.00", "1.20", "0.50", "3天2板",
        // Amounts: an amount sent as text counts; under five digits it is "0".
        "4560万", "-5100万", "1.23亿",
        // Shares: a number sent as text counts here.
        "3.456", "8.8", "12.5", "7.25", "5.25", "10", "4", "-6", "1.23",
        "50.00亿", "3.00亿", "1.77亿",
        // Thirteen from the end; seal orders; popularity rank and its change five and four from the end.
        "300.0万", "9.88万", "0", "12", "-3", "机器人、芯片"};
    // Compared cell by cell, so that a failure names the column and the value found there.
    for (int c = 0; c < fxb::COLUMNS; ++c)
        QVERIFY2(row.at(c) == expected.at(c), qPrintable(QStringLiteral("column %1: %2").arg(c).arg(row.at(c))));

    // A number sent as text where a number is read gives 0; a code that is no text gives an empty code.
    QJsonArray texts = stock;
    // Positions 0, 5 and 6 of the element feed columns 0, 4 and 5. The last of them has two
    // decimals, so its zero reads "0.00".
    texts[0] = 600001;
    texts[5] = QStringLiteral("12.3");
    texts[6] = QStringLiteral("5");
    const QStringList other = fxb::row(texts);
    QCOMPARE(other.at(0), QString());
    QCOMPARE(other.at(4), QStringLiteral("0"));
    QCOMPARE(other.at(5), QStringLiteral("0.00"));
}

void TestFxb::shortElementsGiveZeros_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("big300");
    QTest::addColumn<QString>("rank");
    QTest::addColumn<QString>("rankChange");
    // Twenty values: thirteen from the end is position 7 (the turnover), five and four are 15 and 16.
    QTest::newRow("twenty") << 20 << "1.23亿" << "7" << "5";
    // Fewer than four values: the positions from the end are missing, never counted from the other end.
    QTest::newRow("three") << 3 << "0" << "0" << "0";
}

void TestFxb::shortElementsGiveZeros()
{
    QFETCH(int, length);
    QFETCH(QString, big300);
    QFETCH(QString, rank);
    QFETCH(QString, rankChange);
    QJsonArray stock = QJsonDocument::fromJson(FakeService::fixture("sentiment/fxb_list.json"))
                           .object().value("list").toArray().at(0).toArray();
    // The fractions show that rank and change are cut to whole numbers: 7.25 gives "7" and 5.25
    // gives "5".
    stock[15] = 7.25;
    stock[16] = 5.25;
    // Values are taken off the end, so positions counted from the front keep their meaning while
    // those counted from the end move.
    while (stock.size() > length)
        stock.removeLast();
    const QStringList row = fxb::row(stock);
    QCOMPARE(row.size(), fxb::COLUMNS);
    QCOMPARE(row.at(24), big300);
    QCOMPARE(row.at(27), rank);
    QCOMPARE(row.at(28), rankChange);
    if (length < 20) {
        // Past the element's end: zeros in their forms, empty texts.
        QCOMPARE(row.mid(20, 4), (QStringList{"0.00", "0", "0", "0"}));
        QCOMPARE(row.at(29), QString());
        QCOMPARE(row.at(8), QString());
    }
    // With two values, code and name survive, and the other columns show the zero or empty form of
    // their kind.
    const QStringList bare = fxb::row(QJsonArray{QStringLiteral("300001"), QStringLiteral("乙科技")});
    QCOMPARE(bare.mid(0, 9), (QStringList{"300001", "乙科技", "0", "", "0", "0.00", "0.00", "0.00", ""}));
}

void TestFxb::liveAndHistoryRequests_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("target");
    const QString account = QStringLiteral("UserID=1000001&Token=") + testsupport::testToken(1);
    // Both queries share this start and the tail below; between them a live query carries RStart
    // and REnd, a history query the Date.
    const QString head = QStringLiteral("Order=1&TSZB=0&a=ZhiShuStockList_W8&st=1000&c=ZhiShuRanking&PhoneOSNew=1");
    const QString tail = QStringLiteral("&Type=6&IsKZZType=0&") + account +
                         QStringLiteral("&PlateID=801225&TSZB_Type=0&filterType=0&");
    // REnd stops at the close: at 16:00 it is still 1500.
    QTest::newRow("live after the close") << true << QTime(16, 0)
        << sectorhosts::WINDOW + "?" + head + "&RStart=0925&old=1&IsZZ=0&Index=0&REnd=1500" + tail;
    // 10:37 gives 1035, the five-minute mark below it.
    QTest::newRow("live in the morning") << true << QTime(10, 37)
        << sectorhosts::WINDOW + "?" + head + "&RStart=0925&old=1&IsZZ=0&Index=0&REnd=1035" + tail;
    // The same clock time as the case above, but it leaves no trace in a history query.
    QTest::newRow("history") << false << QTime(10, 37)
        << sectorhosts::HISTORY + "?" + head + "&old=1&IsZZ=0&Index=0&Date=2024-03-14" + tail;
}

void TestFxb::liveAndHistoryRequests()
{
    QFETCH(bool, jxNew);
    QFETCH(QTime, time);
    QFETCH(QString, target);
    // Replaces the time set by init(), and must come before the run that reads it.
    Clock::setNow(QDateTime(QDate(2024, 3, 15), time));
    const Rows rows = runWorker(jxNew, jxNew ? QStringLiteral("2024-03-15") : QStringLiteral("2024-03-14"));
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest r = service.requests().at(0);
    QCOMPARE(r.method, QByteArray("GET"));
    QCOMPARE(QString::fromUtf8(r.target), target);
    QCOMPARE(r.header("content-type"), QByteArray("application/json"));
    QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(r.body, QByteArray());
    QCOMPARE(testsupport::codesOf(rows).join(' '), ALL_CODES);
    QCOMPARE(notices, 0);
}

void TestFxb::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QString>("codes");
    QTest::newRow("none") << false << false << false << false << ALL_CODES;
    // This flag drops the codes starting with 600, 603, 000 and 002; 830001 and 920001 pass every
    // flag.
    QTest::newRow("main board") << false << false << false << true
                                << "300001 688001 830001 689001 301001 920001";
    // Of the two codes starting with 68, 688001 goes and 689001 stays.
    QTest::newRow("star: 689 passes") << false << true << false << false
                                      << "600001 300001 000001 830001 689001 301001 920001 002001 603001";
    QTest::newRow("chinext: 300 and 301") << false << false << true << false
                                          << "600001 688001 000001 830001 689001 920001 002001 603001";
    // The two stocks dropped here, 002001 and 603001, are main board codes as well, so either flag
    // is enough to remove them.
    QTest::newRow("st in any case or place") << true << false << false << false
                                             << "600001 300001 688001 000001 830001 689001 301001 920001";
    // Four codes go by the main board flag, one by star and two by chinext, which leaves three of
    // ten.
    QTest::newRow("all four") << true << true << true << true << "830001 689001 920001";
}

void TestFxb::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QString, codes);
    QCOMPARE(testsupport::codesOf(runWorker(false, "2024-03-14", st, kc, cy, zhuban)).join(' '), codes);
}

void TestFxb::emptyOrFailedReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expectedNotices");
    // An empty list is a proper answer and raises no notice; a missing list counts as a failure.
    QTest::newRow("empty list") << QByteArray("{\"list\":[]}") << 200 << 0;
    // Keys are case-sensitive, so "List" does not stand in for "list", even with a stock in it.
    QTest::newRow("no list") << QByteArray("{\"List\":[[\"600001\"]]}") << 200 << 1;
    QTest::newRow("no json") << QByteArray("<html></html>") << 200 << 1;
    QTest::newRow("failed") << QByteArray("{\"list\":[[\"600001\"]]}") << 500 << 1;
}

void TestFxb::emptyOrFailedReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, expectedNotices);
    service.clearRoutes();
    // The run below is a history run, so this path is enough.
    service.route(sectorhosts::HISTORY, {}, body, status);
    // One emission, empty: the table does not keep another day's stocks.
    QCOMPARE(runWorker(false, "2024-03-14"), Rows());
    // The notice may arrive after the result, so the count is polled rather than read once.
    QTRY_COMPARE(notices, expectedNotices);
}

void TestFxb::historyDayThatIsNoDateIsNotSent()
{
    // None of the three is a plain year-month-day date; the first would otherwise slip a second
    // PlateID into the query.
    for (const QString &date : {QStringLiteral("2024-03-14&PlateID=1"), QStringLiteral("14.03.2024"), QString()}) {
        service.clearRequests();
        // A refused date still ends in one empty result, so whoever waits for the signal gets an
        // answer.
        QCOMPARE(runWorker(false, date), Rows());
        QVERIFY2(service.requests().isEmpty(), qPrintable(date));
    }
}

QTEST_MAIN(TestFxb)
#include "tst_fxb.moc"
