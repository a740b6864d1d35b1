/*
 * Checks two workers against a fake service: BKLD, which turns the plate rankings of several days
 * into one flat list of rows, and BKLDXX, which fetches a stock list for each pair of plate code
 * and date. The flat list has blocks of bkld::BLOCK rows, a heading with the day and then its
 * plates, so the tests find a day by index alone, and short or failed days must be padded. Before
 * each test init clears the service and the failure counter and sets default rankings for the live
 * and the history path. Tests add narrower routes for single days or plates on top of these.
 */
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/bkld.h"
#include "workers/sectors/bkldxx.h"

using Rows = QList<QStringList>;
using RowTables = QVector<QList<QStringList>>;

namespace {
// Waits up to 20 seconds in steps of 50 ms. The spy is looked at before each wait, because
// QSignalSpy::wait() only notices signals that come while it waits; one recorded earlier ends the
// loop at once.
bool arrived(QSignalSpy &spy)
{
    QElapsedTimer timer;
    timer.start();
    while (spy.isEmpty() && timer.elapsed() < 20000)
        spy.wait(50);
    return !spy.isEmpty();
}

// A ranking reply of n plates named <prefix>1.. with codes 8010xx.
QByteArray ranking(const QString &prefix, int n)
{
    QJsonArray list;
    // Plate 1 is 801001 with 100.25 and -2.456, plate 10 is 801010. The number is padded to two
    // digits, so codes stay six digits long up to n = 99.
    for (int i = 1; i <= n; ++i)
        list.append(QJsonArray{QStringLiteral("8010%1").arg(i, 2, 10, QLatin1Char('0')), prefix + QString::number(i),
                               100.0 * i + 0.25, i - 3.456});
    return QJsonDocument(QJsonObject{{"list", list}}).toJson();
}

QByteArray stocks(const QString &code, int n)
{
    QJsonArray list;
    for (int i = 0; i < n; ++i) {
        QJsonArray stock;
        // The array is filled up to index 23 first, since assigning through operator[] needs an
        // element that already exists.
        for (int e = 0; e < 24; ++e)
            stock.append(QString());
        // The last two digits of the given code are replaced by the index: "600100" with n = 3
        // gives 600100, 600101 and 600102.
        stock[0] = code.left(4) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        stock[1] = QStringLiteral("股") + QString::number(i);
        stock[6] = 1.5 * i;
        // Only the first stock carries a tag, so the tests see both a filled and an empty last
        // column.
        stock[23] = i == 0 ? QStringLiteral("2连板") : QString();
        list.append(stock);
    }
    return QJsonDocument(QJsonObject{{"list", list}}).toJson();
}

// Trading days oldest first, the newest last.
QStringList recent(int n)
{
    QStringList days;
    // Consecutive calendar days ending on 2024-05-20, weekends included: recent(2) gives
    // 2024-05-19 and 2024-05-20.
    for (int i = n - 1; i >= 0; --i)
        days << QDate(2024, 5, 20).addDays(-i).toString(QStringLiteral("yyyy-MM-dd"));
    return days;
}

// The complete target expected for the newest day, path included. It names no Date, unlike the
// history target below.
const QString LIVE = sectorhosts::QUOTE + QStringLiteral(
    "?Order=1&a=RealRankingInfo&st=10&apiv=w33&Type=1&c=ZhiShuRanking&PhoneOSNew=1"
    "&DeviceID=dev2-0000-0000-0000-000000000000&Index=0&ZSType=7");

QString history(const QString &day)
{
    // The "&" at the end belongs to the expected target; the comparison is exact and would fail
    // without it.
    return sectorhosts::HISTORY + QStringLiteral("?Order=1&st=10&a=RealRankingInfo&c=ZhiShuRanking&PhoneOSNew=1"
                                                 "&Index=0&Date=%1&Type=1&ZSType=7&")
                                      .arg(day);
}
}

class TestBkld : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void plateRow_data();
    void plateRow();
    void days_data();
    void days();
    void shortAndFailedDaysKeepTheirBlocks();
    void platesOfAnotherType_data();
    void platesOfAnotherType();
    void stockGain_data();
    void stockGain();
    void stockListsPerPair();
    void pairsWithoutCodeOrWithBadRepliesKeepTheirPlace();

private:
    Rows runRanking(const QStringList &dates, bool jxNew);
    RowTables runStocks(const QStringList &codes, const QStringList &dates, const QStringList &flags);
    FakeService service;
    int failures = 0;
};

void TestBkld::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    // Morning at the exchange, evening of the day before in New York.
    Clock::setNow(QDateTime(QDate(2024, 5, 20), QTime(10, 42)));
}

void TestBkld::cleanupTestCase()
{
    Clock::reset();
}

void TestBkld::init()
{
    service.clearRoutes();
    service.clearRequests();
    FailureNotifier::resetThrottle();
    failures = 0;
    // The two prefixes differ so that a test can tell from a plate's name whether it came from the
    // live or the history reply.
    service.route(sectorhosts::QUOTE, {{"a", "RealRankingInfo"}}, ranking(QStringLiteral("今"), 10));
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}}, ranking(QStringLiteral("旧"), 10));
}

Rows TestBkld::runRanking(const QStringList &dates, bool jxNew)
{
    testsupport::OnThread<BKLD> worker;
    // Connected before run is queued, so that the result is recorded however soon it comes.
    QSignalSpy spy(worker.get(), &BKLD::bkldFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, dates),
                              Q_ARG(bool, jxNew));
    if (!arrived(spy))
        return {};
    worker.join();
    return spy.at(0).at(0).value<Rows>();
}

RowTables TestBkld::runStocks(const QStringList &codes, const QStringList &dates, const QStringList &flags)
{
    testsupport::OnThread<BKLDXX> worker;
    // The worker sends its arguments back in a signal of their own. It is checked as soon as the
    // result has arrived, so it has to be emitted before bkldxxFinished.
    QSignalSpy answered(worker.get(), &BKLDXX::bkldxxAnswered);
    QSignalSpy spy(worker.get(), &BKLDXX::bkldxxFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, codes),
                              Q_ARG(QStringList, dates), Q_ARG(QStringList, flags));
    if (!arrived(spy))
        return {};
    // The result names the start it answers.
    if (answered.size() != 1 || answered.at(0).at(0).toStringList() != codes
        || answered.at(0).at(1).toStringList() != dates || answered.at(0).at(2).toStringList() != flags)
        return {{{"answered another start"}}};
    return spy.at(0).at(0).value<RowTables>();
}

void TestBkld::plateRow_data()
{
    QTest::addColumn<QJsonArray>("element");
    QTest::addColumn<QStringList>("row");
    // The input order is code, name, strength, gain, and the row puts the code last. Strength
    // keeps six significant digits, so 12345.678 becomes 12345.7; the gain has two decimals, so
    // 3.456 becomes 3.46.
    QTest::newRow("six digits") << QJsonArray{"801001", "机器人", 12345.678, 3.456}
                                << QStringList{"机器人", "12345.7", "3.46", "801001"};
    // The code may come as a number too. 1500000 needs more than six digits and so turns into
    // 1.5e+06.
    QTest::newRow("exponent") << QJsonArray{801002, "芯片", 1500000, -1} << QStringList{"芯片", "1.5e+06", "-1.00", "801002"};
    QTest::newRow("whole") << QJsonArray{"801003", "军工", 85, 0} << QStringList{"军工", "85", "0.00", "801003"};
    // Numbers sent as text are read, but "nan" counts as zero and must not reach the row.
    QTest::newRow("texts") << QJsonArray{"801004", "医药", "2.5", "nan"} << QStringList{"医药", "2.5", "0.00", "801004"};
    // Missing elements become an empty name and zeros, with the code kept.
    QTest::newRow("short") << QJsonArray{"801005"} << QStringList{"", "0", "0.00", "801005"};
}

void TestBkld::plateRow()
{
    QFETCH(QJsonArray, element);
    QFETCH(QStringList, row);
    QCOMPARE(bkld::plateRow(element), row);
}

void TestBkld::days_data()
{
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("blocks");
    // The order of the dates depends on the flag: with jxNew set they come oldest first and the
    // newest day is last; without it the chosen day is first and older ones follow.
    const QStringList twenty = recent(20);
    QStringList asked{LIVE};
    QStringList blocks{twenty.last()};
    // Index 19 is the newest day, served live. Indexes 18 down to 12 are the seven days before it,
    // 2024-05-19 to 2024-05-13, which makes eight blocks.
    for (int i = 18; i >= 12; --i) {
        asked << history(twenty.at(i));
        blocks << twenty.at(i);
    }
    QTest::newRow("newest day: live, then the seven before it") << twenty << true << asked << blocks;
    // With a single known day there is nothing older to ask for, so just the live request remains.
    QTest::newRow("newest day alone") << recent(1) << true << QStringList{LIVE} << recent(1);
    // An earlier day: the chosen day and the older days, newest first.
    const QStringList back{"2024-05-08", "2024-05-07", "2024-05-06"};
    QTest::newRow("third oldest known day")
        << back << false << QStringList{history(back.at(0)), history(back.at(1)), history(back.at(2))} << back;
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QDate(2024, 5, 10).addDays(-i).toString(QStringLiteral("yyyy-MM-dd"));
    QStringList tenAsked;
    // Eight days are the limit here as well: 2024-05-10 to 2024-05-03 are asked for, and the last
    // two of the ten are left out.
    for (int i = 0; i < 8; ++i)
        tenAsked << history(ten.at(i));
    QTest::newRow("earlier day, eight of ten") << ten << false << tenAsked << QStringList(ten.mid(0, 8));
}

void TestBkld::days()
{
    QFETCH(QStringList, dates);
    QFETCH(bool, jxNew);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, blocks);
    const Rows rows = runRanking(dates, jxNew);
    // Compares the targets in the order they were received, so the days have to be asked for one
    // after another, the newest first.
    QCOMPARE(service.targets(), asked);
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    // Eight days give eight whole blocks; a missing or extra row in one day would shift the
    // headings of the days after it.
    QCOMPARE(rows.size(), blocks.size() * bkld::BLOCK);
    for (int b = 0; b < blocks.size(); ++b) {
        QCOMPARE(rows.at(b * bkld::BLOCK), (QStringList{blocks.at(b), "强度", "涨幅"}));
        // Only the first block of a run with jxNew comes from the live reply.
        const QString prefix = jxNew && b == 0 ? QStringLiteral("今") : QStringLiteral("旧");
        // Plate 1 of the ranking helper: 1 - 3.456 is -2.456, shown as -2.46.
        QCOMPARE(rows.at(b * bkld::BLOCK + 1), (QStringList{prefix + "1", "100.25", "-2.46", "801001"}));
        QCOMPARE(rows.at(b * bkld::BLOCK + 10).value(0), prefix + "10");
    }
    QCOMPARE(failures, 0);
}

void TestBkld::shortAndFailedDaysKeepTheirBlocks()
{
    const QStringList back{"2024-05-08", "2024-05-07", "2024-05-06", "2024-5-3"};
    // Twelve plates are more than a block holds. The tenth stands at row 10 and row 11 is already
    // the next heading, so the last two are cut.
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Date", back.at(0)}}, ranking("多", 12));
    // A body that is no JSON makes the day fail although the request itself was answered.
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Date", back.at(1)}}, "<html>busy</html>");
    // Three plates fill rows 23 to 25 of the block whose heading is row 22; from row 26 on the
    // block is padded with empty rows.
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Date", back.at(2)}}, ranking("少", 3));
    const Rows rows = runRanking(back, false);
    // The day of another form is not asked for.
    QCOMPARE(service.requests().size(), 3);
    QCOMPARE(rows.size(), 4 * bkld::BLOCK);
    QCOMPARE(rows.at(10).value(0), QStringLiteral("多10"));
    QCOMPARE(rows.at(11).value(0), back.at(1));
    QVERIFY(rows.at(12).isEmpty());
    QCOMPARE(rows.at(22).value(0), back.at(2));
    QCOMPARE(rows.at(25).value(0), QStringLiteral("少3"));
    QVERIFY(rows.at(26).isEmpty());
    // The fourth block starts at 3 * 11 = 33. A day that was never asked for still gets its
    // heading.
    QCOMPARE(rows.at(33), (QStringList{"2024-5-3", "强度", "涨幅"}));
    // The page still shows the days that came; the failed one is told once.
    QCOMPARE(failures, 1);
}

void TestBkld::platesOfAnotherType_data()
{
    // Two days; a spoiled ranking holds plates whose code and name are numbers and whose values are texts.
    QTest::addColumn<bool>("firstSpoiled");
    QTest::addColumn<bool>("secondSpoiled");
    QTest::addColumn<bool>("oneSpoiledPlate");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("notices");
    // A single spoiled plate is dropped without a notice, and the block keeps its length.
    QTest::newRow("one plate among good ones") << false << false << true << 2 * bkld::BLOCK << 0;
    QTest::newRow("a day: filled as a failed one") << false << true << false << 2 * bkld::BLOCK << 1;
    // With no usable day the result is empty, headings included, and two failed days still make
    // one notice.
    QTest::newRow("every day: no heading stands") << true << true << false << 0 << 1;
}

void TestBkld::platesOfAnotherType()
{
    QFETCH(bool, firstSpoiled);
    QFETCH(bool, secondSpoiled);
    QFETCH(bool, oneSpoiledPlate);
    QFETCH(int, rows);
    QFETCH(int, notices);
    const QStringList back{"2024-05-08", "2024-05-07"};
    const QJsonArray spoiled{1e300, 1e300, "abc", "abc"};
    // Nine good plates plus the spoiled one make ten in the reply, the same count as in the other
    // cases.
    QJsonObject good = QJsonDocument::fromJson(ranking("好", oneSpoiledPlate ? 9 : 10)).object();
    if (oneSpoiledPlate) {
        QJsonArray list = good.value("list").toArray();
        // Index 4 lies between plates 4 and 5. Plate 5 is still expected at row 5 below, so a
        // dropped plate leaves no gap and the later ones move up.
        list.insert(4, spoiled);
        good.insert("list", list);
    }
    const QByteArray bad = QJsonDocument(QJsonObject{{"list", QJsonArray{spoiled, spoiled}}}).toJson();
    const QByteArray goodBody = QJsonDocument(good).toJson();
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Date", back.at(0)}}, firstSpoiled ? bad : goodBody);
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Date", back.at(1)}}, secondSpoiled ? bad : goodBody);
    const Rows shown = runRanking(back, false);
    QCOMPARE(shown.size(), rows);
    if (rows > 0) {
        QCOMPARE(shown.at(0).value(0), back.at(0));
        QCOMPARE(shown.at(5).value(0), QStringLiteral("好5"));
        QCOMPARE(shown.at(bkld::BLOCK).value(0), back.at(1));
        QCOMPARE(shown.at(bkld::BLOCK + 1).isEmpty(), secondSpoiled);
        // Every plate shown has its name and code.
        for (const QStringList &row : shown.mid(1, oneSpoiledPlate ? 9 : 10))
            QVERIFY2(row.value(0).startsWith(QStringLiteral("好")) && row.value(3).startsWith("8010"),
                     qPrintable(row.join('|')));
    }
    QCOMPARE(failures, notices);
}

void TestBkld::stockGain_data()
{
    QTest::addColumn<QJsonValue>("gain");
    QTest::addColumn<QString>("text");
    QTest::newRow("3.45") << QJsonValue(3.45) << "3.45";
    QTest::newRow("10") << QJsonValue(10) << "10";
    QTest::newRow("-2.5") << QJsonValue(-2.5) << "-2.5";
    // A gain sent as text is read as a number and cut to six significant digits like the others.
    // Unlike the gain of a plate it has no fixed decimals, so 10 stays "10".
    QTest::newRow("text") << QJsonValue("1.234567") << "1.23457";
}

void TestBkld::stockGain()
{
    QFETCH(QJsonValue, gain);
    QFETCH(QString, text);
    QJsonArray element;
    for (int e = 0; e < 24; ++e)
        element.append(QString());
    element[0] = "600001";
    element[1] = "甲";
    element[6] = gain;
    element[23] = "3天2板";
    // The row takes elements 0, 1, 6 and 23 of the stock, in that order.
    QCOMPARE(bkldxx::stockRow(element), (QStringList{"600001", "甲", text, "3天2板"}));
}

void TestBkld::stockListsPerPair()
{
    service.route(sectorhosts::WINDOW, {{"a", "ZhiShuStockList_W8"}}, stocks("600100", 3));
    service.route(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}}, stocks("300200", 2));
    // The three lists are read in step: entry i of codes, dates and flags forms one pair. The
    // plate is the same throughout, so the targets differ by day alone.
    const QStringList codes{"801001", "801001", "801001"};
    const QStringList dates{"2024-05-20", "2024-05-17", "2024-05-16"};
    const RowTables tables = runStocks(codes, dates, {"1", "0", "0"});
    // The first pair, with the clock's day and flag "1", goes to the window path without a Date;
    // the others go to history with one. The clock stands at 10:42, and the expected window ends
    // at REnd=1040.
    QCOMPARE(service.targets(),
             (QStringList{
                 sectorhosts::WINDOW + "?Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925"
                                       "&Index=0&REnd=1040&Type=6&IsKZZType=0&PlateID=801001&Isst=1"
                                       "&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0",
                 sectorhosts::HISTORY + "?Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&old=1"
                                        "&IsZZ=0&Index=0&Date=2024-05-17&Type=6&IsKZZType=0&PlateID=801001",
                 sectorhosts::HISTORY + "?Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&old=1"
                                        "&IsZZ=0&Index=0&Date=2024-05-16&Type=6&IsKZZType=0&PlateID=801001"}));
    QCOMPARE(service.requests().at(0).header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(tables.size(), 3);
    QCOMPARE(tables.at(0).size(), 3);
    // Stock 0 has a gain of 1.5 * 0, shown as "0", and the next 1.5 * 1. The helper gave a tag to
    // the first one only.
    QCOMPARE(tables.at(0).at(0), (QStringList{"600100", "股0", "0", "2连板"}));
    QCOMPARE(tables.at(0).at(1), (QStringList{"600101", "股1", "1.5", ""}));
    QCOMPARE(tables.at(1).size(), 2);
    QCOMPARE(tables.at(2).at(1).value(0), QStringLiteral("300201"));
}

void TestBkld::pairsWithoutCodeOrWithBadRepliesKeepTheirPlace()
{
    // Empty lists ask for nothing and give no tables.
    QVERIFY(runStocks({}, {}, {}).isEmpty());
    QVERIFY(service.requests().isEmpty());

    // The reply offers 70 stocks, and the last check expects the table to hold bkldxx::STOCKS of
    // them.
    service.route(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}}, stocks("600100", 70));
    // Naming PlateID limits this broken reply to 801002; 801003 still gets the general one.
    service.route(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801002"}}, "not json");
    const RowTables tables = runStocks({"", "801002", "80&1", "801003"},
                                       {"2024-05-17", "2024-05-16", "2024-05-15", "2024-05-14"}, {"0", "0", "0", "0"});
    // No code or a code of another form asks nothing; a reply that is no JSON leaves its list empty.
    QCOMPARE(service.requests().size(), 2);
    // One table for each pair, asked for or not, so a caller can match table i to pair i.
    QCOMPARE(tables.size(), 4);
    QVERIFY(tables.at(0).isEmpty());
    QVERIFY(tables.at(1).isEmpty());
    QVERIFY(tables.at(2).isEmpty());
    QCOMPARE(tables.at(3).size(), bkldxx::STOCKS);
}

QTEST_MAIN(TestBkld)
#include "tst_bkld.moc"
