/*
 * Runs the worker JXDATELOAD against a local HTTP service and checks its requests and the rows it
 * builds, and tests the date, sorting and row functions it is made with directly. The small
 * builders below make the JSON pages, a test registers them as routes, and runLoad then starts the
 * worker on its own thread and hands back the emitted rows. The routes must be in place before
 * runLoad, since the worker starts asking at once. The service and the failure count are shared by
 * the tests, so init clears both before each one.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/vrnapi.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/jxdateload.h"

using Rows = QList<QStringList>;

namespace {
// The 20 newest trading days end on Friday 2024-06-07; the history list holds the days before, newest first.
const QStringList RECENT{"2024-05-13", "2024-05-14", "2024-05-15", "2024-05-16", "2024-05-17", "2024-05-20",
                         "2024-05-21", "2024-05-22", "2024-05-23", "2024-05-24", "2024-05-27", "2024-05-28",
                         "2024-05-29", "2024-05-30", "2024-05-31", "2024-06-03", "2024-06-04", "2024-06-05",
                         "2024-06-06", "2024-06-07"};
// These five days are also in RECENT, there in rising order, so a range over them shows that a day
// held by both lists is walked once and that the result is sorted oldest first.
const QStringList HISTORY{"2024-06-06", "2024-06-05", "2024-06-04", "2024-06-03", "2024-05-31"};

// Arguments of one run. The defaults ask for a single past day, one plate and one stock with no
// filter on, which gives at most one row; a test changes just the fields it is about.
struct Args
{
    bool st = false, bj = false, kc = false, cy = false;
    QString start = QStringLiteral("2024-06-03");
    QString end = QStringLiteral("2024-06-03");
    int jxPosition = 1;
    // Stock table column 5 has no sort column in the rows (stockSortKey(5) gives -1), so with this
    // default the stocks stay in the order the service sent them.
    int ggPosition = 5;
    Qt::SortOrder jxOrder = Qt::DescendingOrder;
    Qt::SortOrder ggOrder = Qt::DescendingOrder;
    // Both limits are applied per day: jxNum plates are kept, and up to ggNum stocks for each kept
    // plate.
    int jxNum = 1;
    int ggNum = 1;
};

// A ranking element: code, name, strength, change, speed, turnover, main net, buy, sell, ratio, float, -, big net.
QJsonArray plate(const QString &code, const QString &name, double strength, qint64 big3m = 35000000)
{
    // The order differs from that of the finished row: rangeRankingRow moves the code from the
    // front to the end, puts the big net (element 12) in column 4 and leaves out the 0 at element
    // 11. These 13 elements thus become 12 cells.
    return QJsonArray{code, name, strength, 3.456, 0.5, 980000000, -98000000, 500000000, 600000000, 1.234,
                      45600000000.0, 0, big3m};
}

QJsonArray stock(const QString &code, const QString &name, const QString &boards = QString())
{
    // Filling all 60 positions with 0 first lets the assignments below address an element by its
    // index; what a test doesn't care about stays a number.
    QJsonArray a;
    for (int i = 0; i < 60; ++i)
        a.append(0);
    a[0] = code;
    a[1] = name;
    a[2] = QStringLiteral("主力A");
    a[4] = QStringLiteral("机器人");
    a[5] = 12.34;
    // Some elements surface in other places of the row: 6 becomes cell 2, 23 becomes cell 3, and
    // 7, 20 and 4 are found under Turnover, RangeChange and Plates.
    a[6] = 2.5;
    a[7] = 523000000;
    a[20] = 15.678;
    a[23] = boards;
    a[24] = QString();
    a[50] = -4500000;
    return a;
}

// Wraps the elements in the object shape of both kinds of reply. An empty array gives a
// well-formed page without elements, which ends the paging without counting as a failure.
QByteArray listOf(const QJsonArray &list)
{
    return QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact);
}

QJsonArray plates(int n)
{
    QJsonArray list;
    // Strength falls as i grows, so the service's order is also the descending order by strength:
    // plates(2) gives 801000 with 1000, then 801001 with 999, and a limit of one keeps 801000.
    for (int i = 0; i < n; ++i)
        list.append(plate(QString::number(801000 + i), QStringLiteral("板块%1").arg(i), 1000 - i));
    return list;
}

QJsonArray stocks(int n, int from = 0)
{
    QJsonArray list;
    // The number is padded to five digits behind a 6, so i = 10 gives code 600010 and name 股10.
    // Starting at another number makes pages or hosts tell themselves apart by the codes they
    // deliver.
    for (int i = from; i < from + n; ++i)
        list.append(stock(QStringLiteral("6%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("股%1").arg(i)));
    return list;
}
}

class TestJxdateload : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once, and init before each test function and again before each
    // row of its data function.
    void initTestCase();
    void init();
    void daysOfARange_data();
    void daysOfARange();
    void sortKeysFollowTheTables();
    void rangeRowsHoldTheExportColumns();
    void walksTheTradingDaysOnly();
    void pageCounts_data();
    void pageCounts();
    void boardFilters();
    void failedRankingIsReported();

private:
    // When answered is given, it receives the arguments of jxdateloadAnswered: start, end, number
    // of trading days and whether something failed.
    Rows runLoad(const Args &a, QList<QVariant> *answered = nullptr);
    FakeService service;
    int failures = 0;
};

void TestJxdateload::initTestCase()
{
    // A failed QVERIFY leaves the function, so the hosts are redirected only to a service that is
    // running.
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestJxdateload::init()
{
    service.clearRoutes();
    service.clearRequests();
    // A failure told in one test must not hold back the notice of the next, or the exact counts of
    // failures would depend on the order of the tests.
    FailureNotifier::resetThrottle();
    failures = 0;
}

Rows TestJxdateload::runLoad(const Args &a, QList<QVariant> *answered)
{
    testsupport::OnThread<JXDATELOAD> worker;
    JXDATELOAD *w = worker.get();
    // Both spies are connected before the run is queued, so no signal can be emitted unseen.
    QSignalSpy spy(w, &JXDATELOAD::jxdateloadFinished);
    QSignalSpy answers(w, &JXDATELOAD::jxdateloadAnswered);
    // The capture by value copies the Args behind the reference, and the queued call makes run
    // execute on the worker's thread and not on this one.
    QMetaObject::invokeMethod(w, [=] {
        w->run(a.st, a.bj, a.kc, a.cy, RECENT, HISTORY, a.start, a.end, a.jxPosition, a.ggPosition, a.jxOrder,
               a.ggOrder, a.jxNum, a.ggNum);
    }, Qt::QueuedConnection);
    // The marker row is not empty on purpose of the checks: a test that expects no rows would
    // otherwise pass when the worker never answered.
    if (!testsupport::received(spy, 20000))
        return {{"no result"}};
    // The signals are counted only after the thread has ended, so a second emission that comes
    // late is still noticed.
    worker.join();
    if (spy.size() != 1 || answers.size() != 1)
        return {{"not one result"}};
    if (answered)
        *answered = answers.at(0);
    return spy.at(0).at(0).value<Rows>();
}

void TestJxdateload::daysOfARange_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("days");
    // Only 2024-06-07, the last entry of RECENT, carries the underscore. That newest day is also
    // the one asked from other hosts and without a date, see walksTheTradingDaysOnly.
    QTest::newRow("Saturday to Sunday: the five days between, the newest with _")
        << "2024-06-01" << "2024-06-09"
        << QStringList{"2024-06-03", "2024-06-04", "2024-06-05", "2024-06-06", "2024-06-07_"};
    QTest::newRow("one day in both lists, once") << "2024-06-05" << "2024-06-05" << QStringList{"2024-06-05"};
    // HISTORY reaches back no further than 2024-05-31, so these two can only come from RECENT.
    QTest::newRow("days only the recent list holds") << "2024-05-13" << "2024-05-14"
                                                     << QStringList{"2024-05-13", "2024-05-14"};
    QTest::newRow("weekend only") << "2024-06-08" << "2024-06-09" << QStringList{};
    QTest::newRow("start after end") << "2024-06-07" << "2024-06-03" << QStringList{};
    // Month and day lack their leading zeros; such a text gives an empty range.
    QTest::newRow("no date") << "2024-6-3" << "2024-06-07" << QStringList{};
}

void TestJxdateload::daysOfARange()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, days);
    QCOMPARE(jxdateload::datesInRange(RECENT, HISTORY, start, end), days);
}

void TestJxdateload::sortKeysFollowTheTables()
{
    // Names are compared by Chinese collation, and numeric mode compares runs of digits by value.
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    // The plate table's "3百万净额" (5) is the rows' column 4: amounts with their units, "0" last.
    const Rows dayPlates{{"a", "1", "1", "1", "9500万"}, {"b", "3", "1", "1", "0"}, {"c", "2", "1", "1", "1.20亿"}};
    // 1.20亿 is 120 million and 9500万 is 95 million, so c goes before a. Compared as text, "9500万"
    // would come first.
    QCOMPARE(testsupport::codesOf(jxdateload::sortedCut(dayPlates, jxdateload::plateSortKey(5), Qt::DescendingOrder,
                                                        3, collator)),
             (QStringList{"c", "a", "b"}));
    // Strength (1) stays column 1; the limit-up count (3) and the name (0) keep the ranking's order.
    QCOMPARE(testsupport::codesOf(jxdateload::sortedCut(dayPlates, jxdateload::plateSortKey(1), Qt::DescendingOrder,
                                                        2, collator)),
             (QStringList{"b", "c"}));
    // Column -1 means there is nothing to sort by: sortedCut then only cuts and leaves the
    // incoming order.
    QCOMPARE(jxdateload::plateSortKey(3).column, -1);
    QCOMPARE(jxdateload::plateSortKey(0).column, -1);
    QCOMPARE(jxdateload::plateSortKey(12).column, int(vrnapi::RangeJxCol::Code));
    // A limit of 0 means no rows, not an unlimited number.
    QVERIFY(jxdateload::sortedCut(dayPlates, jxdateload::plateSortKey(1), Qt::DescendingOrder, 0, collator).isEmpty());

    // Stock table columns: 15 "成交额" and 16 "区间涨幅" are swapped in the rows, 17 is not there, later ones shift.
    QCOMPARE(jxdateload::stockSortKey(15).column, int(vrnapi::RangeGgCol::Turnover));
    QCOMPARE(jxdateload::stockSortKey(16).column, int(vrnapi::RangeGgCol::RangeChange));
    QCOMPARE(jxdateload::stockSortKey(17).column, -1);
    QCOMPARE(jxdateload::stockSortKey(18).column, int(vrnapi::RangeGgCol::RealFloat));
    QCOMPARE(jxdateload::stockSortKey(26).column, int(vrnapi::RangeGgCol::RankChange));
    QCOMPARE(jxdateload::stockSortKey(27).column, -1);
    // This is the column Args uses by default.
    QCOMPARE(jxdateload::stockSortKey(5).column, -1);
    // Board counts as numbers, "首板" as one; names with the collator.
    Rows boards;
    // Rows of 26 cells, the width rangeStockRow produces, so the Boards column exists. The text is
    // repeated in cell 0, which is where codesOf gets the name it lists.
    for (const QString b : {"9板", "首板", "10", "2连板"}) {
        QStringList row;
        for (int i = 0; i < 26; ++i)
            row << QString();
        row[0] = b;
        row[int(vrnapi::RangeGgCol::Boards)] = b;
        boards << row;
    }
    // The values are 10, 9, 2 and 1; as text "9板" would lead and "10" would come behind it. The
    // limit of 9 exceeds the four rows, so nothing is cut.
    QCOMPARE(testsupport::codesOf(jxdateload::sortedCut(boards, jxdateload::stockSortKey(3), Qt::DescendingOrder, 9,
                                                        collator)),
             (QStringList{"10", "9板", "2连板", "首板"}));
    Rows names{{"000002", "万科"}, {"000001", "平安"}, {"600000", "阿里"}};
    // By pronunciation 阿里 comes before 平安 and 平安 before 万科, the reverse of how the rows were given
    // apart from the first.
    QCOMPARE(testsupport::codesOf(jxdateload::sortedCut(names, jxdateload::stockSortKey(1), Qt::AscendingOrder, 9,
                                                        collator)),
             (QStringList{"600000", "000001", "000002"}));
}

void TestJxdateload::rangeRowsHoldTheExportColumns()
{
    // Amounts of eleven digits keep two decimals of 亿 here.
    QCOMPARE(vrnapi::rangeRankingRow(plate("801001", "机器人", 12345.678)),
             (QStringList{"机器人", "12345.7", "3.46", "0.50", "3500万", "9.80亿", "-9800万", "5.00亿", "6.00亿",
                          "1.23", "456.00亿", "801001"}));
    const QStringList row = vrnapi::rangeStockRow(stock("600001", "股1", "2连板"));
    QCOMPARE(row.size(), 26);
    // The range change is passed on with all its decimals, while the plate's change above is
    // rounded from 3.456 to 3.46.
    QCOMPARE(row.at(int(vrnapi::RangeGgCol::RangeChange)), QStringLiteral("15.678"));
    QCOMPARE(row.at(int(vrnapi::RangeGgCol::Turnover)), QStringLiteral("5.23亿"));
    QCOMPARE(row.at(int(vrnapi::RangeGgCol::Plates)), QStringLiteral("机器人"));
    QCOMPARE(row.mid(0, 4), (QStringList{"600001", "股1", "2.5", "2连板"}));
}

void TestJxdateload::walksTheTradingDaysOnly()
{
    // The route without an Index answers the pages after the first with an empty list; the more
    // exact one below answers Index 0. Each day therefore costs two ranking requests.
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}}, listOf({}));
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Index", "0"}}, listOf(plates(2)));
    service.route(sectorhosts::QUOTE, {{"a", "RealRankingInfo"}}, listOf({}));
    service.route(sectorhosts::QUOTE, {{"a", "RealRankingInfo"}, {"Index", "0"}}, listOf(plates(2)));
    service.route(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}}, listOf(stocks(2)));
    // The newest day's stocks come from another host and start at number 10, so the stock code in
    // a row tells which host filled it.
    service.route(sectorhosts::WINDOW, {{"a", "ZhiShuStockList_W8"}}, listOf(stocks(2, 10)));
    Args a;
    a.start = "2024-06-01";
    a.end = "2024-06-09";
    QList<QVariant> answered;
    const Rows rows = runLoad(a, &answered);
    // The dates come back as they were asked for, weekend days included, while 5 counts the
    // trading days between them.
    QCOMPARE(answered, (QList<QVariant>{"2024-06-01", "2024-06-09", 5, false}));
    QCOMPARE(rows.size(), 5);
    QStringList days;
    for (const QStringList &row : rows) {
        // 1 cell for the day, 12 for the plate and 26 for the stock. Hence the plate's code is at
        // 12 and the stock's code at 13.
        QCOMPARE(row.size(), 39);
        days << row.at(0);
    }
    QCOMPARE(days, (QStringList{"2024-06-03", "2024-06-04", "2024-06-05", "2024-06-06", "2024-06-07_"}));
    // The plate of greatest strength, then its first stock in the service's order.
    QCOMPARE(rows.at(0).mid(1, 2), (QStringList{"板块0", "1000"}));
    QCOMPARE(rows.at(0).at(12), QStringLiteral("801000"));
    QCOMPARE(rows.at(0).mid(13, 2), (QStringList{"600000", "股0"}));
    QCOMPARE(rows.at(4).mid(13, 2), (QStringList{"600010", "股10"}));

    const QList<RecordedRequest> sent = service.requests();
    // Five days with two ranking pages each make 10, and one stock page for the single kept plate
    // of each day makes 5. Two stocks are less than a full page, so no second one is asked for.
    QCOMPARE(sent.size(), 15);
    // Only the stock requests carry the account; the ranking requests are sent without it.
    const QByteArray account = "UserID=1000001&Token=" + testsupport::testToken(1).toUtf8();
    QCOMPARE(sent.at(0).target, sectorhosts::HISTORY.toUtf8() + "?Order=1&a=RealRankingInfo&st=60&Type=1"
                                    "&c=ZhiShuRanking&PhoneOSNew=1&Index=0&ZSType=7&Date=2024-06-03");
    // The plates of every day first, then the stocks of the kept plates.
    QCOMPARE(sent.at(1).queryValue("Index"), QByteArray("60"));
    QCOMPARE(sent.at(2).queryValue("Date"), QByteArray("2024-06-04"));
    QCOMPARE(sent.at(10).target, sectorhosts::HISTORY.toUtf8() + "?Order=1&a=ZhiShuStockList_W8&st=45"
                                    "&c=ZhiShuRanking&PhoneOSNew=1&old=1&IsZZ=0&Index=0&Date=2024-06-03&Type=6"
                                    "&IsKZZType=0&" + account + "&PlateID=801000");
    // Request 8 is the first ranking page of the fifth day (4 days with 2 pages lie before it).
    // For the newest day the host changes and the Date is left out.
    QCOMPARE(sent.at(8).target, sectorhosts::QUOTE.toUtf8() + "?Order=1&a=RealRankingInfo&st=60&Type=1"
                                     "&c=ZhiShuRanking&PhoneOSNew=1&Index=0&ZSType=7");
    // The last of the five stock requests. The newest day is asked with pages of 60 in place of 45
    // and with RStart and REnd in place of a Date.
    QCOMPARE(sent.at(14).target, sectorhosts::WINDOW.toUtf8() + "?Order=1&a=ZhiShuStockList_W8&st=60"
                                     "&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&" + account
                                     + "&Index=0&REnd=1500&Type=6&IsKZZType=0&PlateID=801000");
    for (const RecordedRequest &r : sent) {
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    QCOMPARE(failures, 0);
}

void TestJxdateload::pageCounts_data()
{
    QTest::addColumn<bool>("newest");
    QTest::addColumn<int>("stockCount");
    QTest::addColumn<QByteArrayList>("rankingIndexes");
    QTest::addColumn<QByteArrayList>("stockIndexes");
    // Pages of 45, 45 and 10: the short third page ends the stocks. The ranking goes on after its
    // short page of 10 and stops only at the empty one, so Index 180 is asked for as well.
    QTest::newRow("past day, 100 stocks") << false << 100 << QByteArrayList{"0", "60", "120", "180"}
                                          << QByteArrayList{"0", "45", "90"};
    QTest::newRow("newest day, 100 stocks") << true << 100 << QByteArrayList{"0", "60", "120", "180"}
                                            << QByteArrayList{"0", "60"};
    // A full page may have a successor, so Index 45 is asked for although it turns out empty.
    QTest::newRow("past day, exactly 45") << false << 45 << QByteArrayList{"0", "60", "120", "180"}
                                          << QByteArrayList{"0", "45"};
}

void TestJxdateload::pageCounts()
{
    QFETCH(bool, newest);
    QFETCH(int, stockCount);
    QFETCH(QByteArrayList, rankingIndexes);
    QFETCH(QByteArrayList, stockIndexes);
    const QString rankingHost = newest ? sectorhosts::QUOTE : sectorhosts::HISTORY;
    const QString stockHost = newest ? sectorhosts::WINDOW : sectorhosts::HISTORY;
    const int step = newest ? 60 : 45;
    // 130 plates: 60, 60, 10, then an empty page.
    service.route(rankingHost, {{"a", "RealRankingInfo"}}, listOf({}));
    for (int index = 0; index < 130; index += 60) {
        QJsonArray page;
        for (int i = index; i < qMin(130, index + 60); ++i)
            page.append(plate(QString::number(801000 + i), QStringLiteral("板块%1").arg(i), 1000 - i));
        service.route(rankingHost, {{"a", "RealRankingInfo"}, {"Index", QString::number(index)}}, listOf(page));
    }
    // Answers each stock page past the last one routed below, such as Index 45 in the row with
    // exactly 45 stocks.
    service.route(stockHost, {{"a", "ZhiShuStockList_W8"}}, listOf({}));
    for (int index = 0; index < stockCount; index += step)
        service.route(stockHost, {{"a", "ZhiShuStockList_W8"}, {"Index", QString::number(index)}},
                      listOf(stocks(qMin(step, stockCount - index), index)));
    Args a;
    a.start = a.end = newest ? "2024-06-07" : "2024-06-06";
    // Higher than any stock count in the data, so the cut cannot hide a page that was lost or read
    // twice.
    a.ggNum = 200;
    const Rows rows = runLoad(a);
    QCOMPARE(rows.size(), stockCount);
    QCOMPARE(rows.first().at(0), newest ? QStringLiteral("2024-06-07_") : QStringLiteral("2024-06-06"));
    QByteArrayList ranking, stockPages;
    // Splits the requests by kind while keeping the order they were sent in.
    for (const RecordedRequest &r : service.requests())
        (r.queryValue("a") == "RealRankingInfo" ? ranking : stockPages) << r.queryValue("Index");
    QCOMPARE(ranking, rankingIndexes);
    QCOMPARE(stockPages, stockIndexes);
    QCOMPARE(failures, 0);
}

void TestJxdateload::boardFilters()
{
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}}, listOf({}));
    // The st flag also matches a plate name in small letters, and 北交所概念 goes by the bj flag; only
    // 芯片 is left, although it is the weakest.
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}, {"Index", "0"}},
                  listOf({plate("801001", "*st板块", 9), plate("801002", "北交所概念", 8), plate("801003", "芯片", 7)}));
    service.route(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}},
                  listOf({stock("600001", "ST甲"), stock("688001", "乙"), stock("300001", "丙"), stock("920001", "丁"),
                          stock("830001", "戊"), stock("000001", "己")}));
    Args a;
    a.st = a.bj = a.kc = a.cy = true;
    // Both limits are at least as large as what is offered (3 plates, 6 stocks), so whatever is
    // absent from the rows was filtered and not cut.
    a.jxNum = 3;
    a.ggNum = 9;
    const Rows rows = runLoad(a);
    QStringList kept;
    // Cell 1 is the plate's name and cell 13 the stock's code. The ST name and the codes starting
    // with 688 and 300 are gone.
    for (const QStringList &row : rows)
        kept << row.at(1) + "/" + row.at(13);
    // The Beijing codes stay: only the plates are filtered by that flag.
    QCOMPARE(kept, (QStringList{"芯片/920001", "芯片/830001", "芯片/000001"}));
    // With ggNum 0 no row is made, whatever arrived.
    a.ggNum = 0;
    QVERIFY(runLoad(a).isEmpty());
}

void TestJxdateload::failedRankingIsReported()
{
    service.route(sectorhosts::HISTORY, {{"a", "RealRankingInfo"}}, "busy", 503);
    testsupport::LogCapture log;
    Args a;
    a.end = "2024-06-04";
    QList<QVariant> answered;
    QVERIFY(runLoad(a, &answered).isEmpty());
    // Both days are counted although neither gave a row, and the last value reports the failure.
    QCOMPARE(answered, (QList<QVariant>{"2024-06-03", "2024-06-04", 2, true}));
    // One request a day: a failed page ends that day's plates, and the failure is told once.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(failures, 1);
}

// Supplies main. The moc file included after it is needed because the class with Q_OBJECT is
// defined in a .cpp file.
QTEST_MAIN(TestJxdateload)
#include "tst_jxdateload.moc"
