/*
 * Checks the worker LBTT, which loads the stocks of two days in five requests each and emits a
 * ladder of rows per day, grouped by number of boards, plus five promotion rates. The functions
 * for a stock row, a board count and a rate are tested directly; the rest goes through runWorker,
 * which starts a run on the worker's thread and gathers its signals in a Result. Routes have to be
 * set before a run, and init clears them between tests. Failures are counted here by the worker's
 * own signal, not by the presenter.
 */
#include <ctime>

#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/lbtt.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
// The last day of the list given to run is the chosen day and the one before it is the day it is
// compared with; earlier days are ignored.
const QString TODAY = QStringLiteral("2024-05-17");
const QString PREVIOUS = QStringLiteral("2024-05-16");
// Follows a section row when that section has stocks. Section, header and stock rows are all eight
// cells wide.
const QStringList HEADER{"代码", "名称", "涨停时间", "涨停原因", "封单", "净额", "成交额", "所属板块"};

QStringList section(const QString &label, const QString &count, const QString &third, const QString &date = {})
{
    // The date stands in the last cell, and only the first section of a ladder has one. The third
    // cell is the title of the rates on the chosen day and empty on the day before.
    return {label, count, third, "", "", "", "", date};
}

// Six section rows and nothing else: the ladder of a day without stocks.
Rows emptyLadder(const QString &third, const QString &date)
{
    return {section("高度板", "0只", third, date), section("5连板", "0只", third), section("4连板", "0只", third),
            section("3连板", "0只", third), section("2连板", "0只", third), section("1连板", "0只", third)};
}

Rows sectionsOf(const Rows &ladder)
{
    Rows out;
    // Neither the codes nor the header's first cell contain these words, so only section rows
    // pass.
    for (const QStringList &row : ladder)
        if (row.at(0).contains("连板") || row.at(0).contains("高度"))
            out << row;
    return out;
}

// What one run delivered. With no signal in time the initial values stay, and emissions is 0.
struct Result
{
    int emissions = 0;
    Rows previous;
    Rows today;
    // In the order of the signal: height, then five, four, three and two boards.
    QStringList rates;
    int failures = 0;
};
}

class TestLbtt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void stockRow_data();
    void stockRow();
    void boardsOfFiveOrMore_data();
    void boardsOfFiveOrMore();
    void rate_data();
    void rate();
    void historyRunSendsTenRequestsInOrder();
    void liveRunAsksTheQuoteHostWithoutDate();
    void laddersAndRates();
    void aLadderOfStocksOfAnotherType();
    void failedAndEmptyReplies_data();
    void failedAndEmptyReplies();
    void fewerThanTwoDays_data();
    void fewerThanTwoDays();
    void startsDuringARunDoNotMix();

private:
    void routeDays();
    Result runWorker(const QStringList &days, bool jxNew);
    FakeService service;
};

void TestLbtt::initTestCase()
{
    // Limit-up times are shown in the machine's local time; pin it to the exchange's.
    qputenv("TZ", "Asia/Shanghai");
    // Makes the C library take over the changed variable.
    tzset();
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestLbtt::init()
{
    service.clearRoutes();
    service.clearRequests();
}

void TestLbtt::routeDays()
{
    for (int n = 1; n <= 5; ++n) {
        const QString pid = QString::number(n);
        // One fixture per PidType serves the chosen day under both names, with a Day for the
        // history request and without one for the live request. Both kinds of run therefore must
        // give the same ladder.
        service.routeFile(vrn::PATH, {{"c", "HisHomeDingPan"}, {"PidType", pid}, {"Day", TODAY}},
                          QStringLiteral("lbtt/today_p%1.json").arg(n));
        service.routeFile(vrn::PATH, {{"c", "HomeDingPan"}, {"PidType", pid}},
                          QStringLiteral("lbtt/today_p%1.json").arg(n));
        service.routeFile(vrn::PATH, {{"c", "HisHomeDingPan"}, {"PidType", pid}, {"Day", PREVIOUS}},
                          QStringLiteral("lbtt/prev_p%1.json").arg(n));
    }
}

Result TestLbtt::runWorker(const QStringList &days, bool jxNew)
{
    testsupport::OnThread<LBTT> worker;
    QSignalSpy spy(worker.get(), &LBTT::lbTTFinished);
    QSignalSpy failed(worker.get(), &LBTT::lbttFailed);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, days),
                              Q_ARG(bool, jxNew));
    Result result;
    if (!testsupport::received(spy, 20000))
        return result;
    // A second result could only come of the run, and it has ended.
    workerwaits::runsEnded(worker.get());
    // Arguments 0 and 1 are the ladders of the day before and of the chosen day, 2 to 6 are the
    // rates.
    result.emissions = spy.size();
    result.previous = spy.at(0).at(0).value<Rows>();
    result.today = spy.at(0).at(1).value<Rows>();
    for (int i = 2; i <= 6; ++i)
        result.rates << spy.at(0).at(i).toString();
    result.failures = failed.size();
    return result;
}

void TestLbtt::stockRow_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    // Time 1715909465 is 01:31:05 UTC, shown as 09:31:05 in Shanghai. The last element, 3, goes in
    // brackets behind the reason, and -12345678 is rounded to -1235万.
    QTest::newRow("numbers") << QByteArray(R"(["600100","高一",0,0,1715909465,"机器人",150000000,0,-12345678,0,0,
        123456789.6,"机器人概念",3])")
                             << QStringList{"600100", "高一", "09:31:05", "机器人(3)", "1.50亿", "-1235万", "1.23亿",
                                            "机器人概念"};
    // Digits in a text are accepted for the time and the amounts, while "x" and null become 0. A
    // number where a text belongs (5 and 7) leaves the text empty, and the fraction 2.5 as the
    // last element counts as 0.
    QTest::newRow("texts of digits read as numbers") << QByteArray(R"(["1","2",0,0,"1715909465",5,"150000000",0,
        "x",0,0,null,7,2.5])")
        << QStringList{"1", "2", "09:31:05", "(0)", "1.50亿", "0", "0", ""};
    // Unlike the amounts, the last element must be a real number: the text "3" gives (0). A time
    // of 0 is shown as "--".
    QTest::newRow("last element a text") << QByteArray(R"(["600001","甲",0,0,0,"理由","3"])")
                                         << QStringList{"600001", "甲", "--", "理由(0)", "0", "0", "0", ""};
    // Missing elements give the same defaults, so a row has eight cells however short the stock
    // is.
    QTest::newRow("empty stock") << QByteArray("[]")
                                 << QStringList{"", "", "--", "(0)", "0", "0", "0", ""};
}

void TestLbtt::stockRow()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(lbtt::stockRow(QJsonDocument::fromJson(stock).array()), row);
}

void TestLbtt::boardsOfFiveOrMore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boards");
    // The number directly before 板 counts, so this is 6 and not 7.
    QTest::newRow("days and boards") << "7天6板" << 6;
    QTest::newRow("first board") << "首板" << 1;
    QTest::newRow("no number") << "妖股" << 0;
    QTest::newRow("double digits") << "12连板" << 12;
    QTest::newRow("empty") << "" << 0;
}

void TestLbtt::boardsOfFiveOrMore()
{
    QFETCH(QString, text);
    QFETCH(int, boards);
    QJsonArray stock;
    // The board text lands at index 18 and is followed by one more element.
    for (int i = 0; i < 18; ++i)
        stock.append(0);
    stock.append(text);
    stock.append(1);
    QCOMPARE(lbtt::boardsOf(stock), boards);
}

void TestLbtt::rate_data()
{
    QTest::addColumn<QStringList>("today");
    QTest::addColumn<QStringList>("previous");
    QTest::addColumn<QString>("rate");
    // 2 of 3 is 66.67 percent; the rate is cut to a whole number, not rounded.
    QTest::newRow("two of three") << QStringList{"a", "b", "x"} << QStringList{"a", "b", "c"} << "66";
    // The divisor is the length of the list of the day before, 2 here, and not its number of
    // different codes.
    QTest::newRow("duplicate the day before counts twice below")
        << QStringList{"a"} << QStringList{"a", "a"} << "50";
    // The code a is counted once although it is listed twice, so 1 of 2 remains.
    QTest::newRow("duplicate on the day counts once above") << QStringList{"a", "a"} << QStringList{"a", "b"} << "50";
    QTest::newRow("all") << QStringList{"a"} << QStringList{"a"} << "100";
    QTest::newRow("none promoted") << QStringList{"x"} << QStringList{"a"} << "0";
    QTest::newRow("no stocks on the day") << QStringList{} << QStringList{"a"} << "0";
    // An empty day before would mean a division by zero; the rate is "0" instead.
    QTest::newRow("none the day before") << QStringList{"a"} << QStringList{} << "0";
    QStringList hundred;
    for (int i = 0; i < 100; ++i)
        hundred << QString::number(i);
    // In floating point 0.29 * 100 is slightly below 29 and would be cut to 28, so this row holds
    // the calculation to an exact result.
    QTest::newRow("29 of 100 is 29") << QStringList(hundred.mid(0, 29)) << hundred << "29";
}

void TestLbtt::rate()
{
    QFETCH(QStringList, today);
    QFETCH(QStringList, previous);
    QFETCH(QString, rate);
    QCOMPARE(lbtt::rate(today, previous), rate);
}

void TestLbtt::historyRunSendsTenRequestsInOrder()
{
    routeDays();
    // Three days are given, but 2024-05-15 appears in no request.
    const Result r = runWorker({"2024-05-15", PREVIOUS, TODAY}, false);
    QCOMPARE(r.emissions, 1);
    QStringList expected;
    // PidType runs from 5 down to 1, and the chosen day is finished before the day before is
    // begun.
    for (int n = 5; n >= 1; --n)
        expected << QStringLiteral("/w1/api/index.php?Order=0&st=2000&a=DailyLimitPerformance&c=HisHomeDingPan"
                                   "&PhoneOSNew=1&Index=0&PidType=%1&Type=4&Day=2024-05-17").arg(n);
    // Only the requests for the day before carry DeviceID, VerSion and apiv.
    const QString device = Services::deviceId(3);
    for (int n = 5; n >= 1; --n)
        expected << QStringLiteral("/w1/api/index.php?Order=0&st=2000&a=DailyLimitPerformance&c=HisHomeDingPan"
                                   "&PhoneOSNew=1&DeviceID=%1&VerSion=5.21.0.2&Index=0&PidType=%2&apiv=w42&Type=4"
                                   "&Day=2024-05-16").arg(device).arg(n);
    QCOMPARE(service.targets(), expected);
    for (const RecordedRequest &request : service.requests()) {
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.header("user-agent"), MOBILE_USER_AGENT);
    }
}

void TestLbtt::liveRunAsksTheQuoteHostWithoutDate()
{
    routeDays();
    // The live and the history hosts are told apart by the address the requests reach.
    FakeService live;
    QVERIFY(live.start());
    // Only this setting is moved, so the history requests still reach the shared service.
    Services::setValue(Keys::VRN_LIVE_HOST, live.baseUrl());
    for (int n = 1; n <= 5; ++n)
        live.routeFile(vrn::PATH, {{"PidType", QString::number(n)}}, QStringLiteral("lbtt/today_p%1.json").arg(n));
    const Result r = runWorker({PREVIOUS, TODAY}, true);
    // Put back before the first check, since a failing check leaves the function and init does not
    // set the hosts again.
    Services::setValue(Keys::VRN_LIVE_HOST, service.baseUrl());
    QStringList liveTargets;
    for (const RecordedRequest &request : live.requests())
        liveTargets << QString::fromUtf8(request.target);
    QStringList expected;
    for (int n = 5; n >= 1; --n)
        expected << QStringLiteral("/w1/api/index.php?Order=0&a=DailyLimitPerformance&st=500&Type=4&c=HomeDingPan"
                                   "&PhoneOSNew=1&Index=0&PidType=%1").arg(n);
    QCOMPARE(liveTargets, expected);
    // The shared service sees just the five requests for the day before; the chosen day was asked
    // from the live one.
    QCOMPARE(service.requests().size(), 5);
    for (const RecordedRequest &request : service.requests())
        QCOMPARE(request.queryValue("Day"), QByteArray("2024-05-16"));
    QCOMPARE(r.today.at(0), section("高度板", "1只", "晋级率", TODAY));
    QCOMPARE(r.rates, (QStringList{"100", "100", "50", "66", "0"}));
}

void TestLbtt::laddersAndRates()
{
    routeDays();
    const Result r = runWorker({PREVIOUS, TODAY}, false);
    QCOMPARE(r.failures, 0);
    // Six section rows, six header rows and 8 stocks (1, 2, 1, 2, 1 and 1).
    QCOMPARE(r.today.size(), 20);
    QCOMPARE(r.today.at(0), section("高度板", "1只", "晋级率", TODAY));
    QCOMPARE(r.today.at(1), HEADER);
    QCOMPARE(r.today.at(2), (QStringList{"600100", "高一", "09:31:05", "机器人(3)", "1.50亿", "-1235万", "1.23亿",
                                         "机器人概念"}));
    // A board text without a number counts 0 boards and stays in the five-board section.
    QCOMPARE(r.today.at(3), section("5连板", "2只", "晋级率"));
    QCOMPARE(r.today.at(5).at(0), QStringLiteral("600200"));
    QCOMPARE(r.today.at(6).at(0), QStringLiteral("600300"));
    QCOMPARE(sectionsOf(r.today),
             (Rows{section("高度板", "1只", "晋级率", TODAY), section("5连板", "2只", "晋级率"),
                   section("4连板", "1只", "晋级率"), section("3连板", "2只", "晋级率"),
                   section("2连板", "1只", "晋级率"), section("1连板", "1只", "晋级率")}));
    QCOMPARE(r.today.at(19).at(0), QStringLiteral("002001"));
    // The day before: a height without stocks has no header row.
    QCOMPARE(sectionsOf(r.previous),
             (Rows{section("高度板", "1只", "", PREVIOUS), section("5连板", "0只", ""), section("4连板", "1只", ""),
                   section("3连板", "2只", ""), section("2连板", "3只", ""), section("1连板", "0只", "")}));
    // Six sections, headers for the four sections that have stocks, then the stocks themselves: 17
    // rows.
    QCOMPARE(r.previous.size(), 6 + 4 + 1 + 1 + 2 + 3);
    QCOMPARE(r.previous.last(), section("1连板", "0只", ""));
    QCOMPARE(r.previous.at(3), section("5连板", "0只", ""));
    // GD 1 of 1, five 1 of 1, four 1 of 2, three 2 of 3, two over an empty day before.
    QCOMPARE(r.rates, (QStringList{"100", "100", "50", "66", "0"}));
}

// The day before answers stocks whose codes and names are numbers: its rungs stand for nothing, today's stand.
void TestLbtt::aLadderOfStocksOfAnotherType()
{
    // Valid JSON of the expected nesting, so it is the type of the elements alone that spoils the
    // day.
    const QByteArray spoiled = R"({"info":[[[1e300,1e300,"abc","abc","abc","abc","abc"]]]})";
    for (int n = 1; n <= 5; ++n) {
        const QString pid = QString::number(n);
        service.routeFile(vrn::PATH, {{"c", "HisHomeDingPan"}, {"PidType", pid}, {"Day", TODAY}},
                          QStringLiteral("lbtt/today_p%1.json").arg(n));
        service.route(vrn::PATH, {{"c", "HisHomeDingPan"}, {"PidType", pid}, {"Day", PREVIOUS}}, spoiled);
    }
    const Result r = runWorker({PREVIOUS, TODAY}, false);
    // No section rows either, which sets a spoiled day apart from an empty one, see emptyLadder.
    QCOMPARE(r.previous, Rows());
    QCOMPARE(r.today.size(), 20);
    QCOMPARE(r.rates, (QStringList{"0", "0", "0", "0", "0"}));
    // All five replies of that day are spoiled, yet the run reports it once.
    QCOMPARE(r.failures, 1);
}

void TestLbtt::failedAndEmptyReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("failures");
    QTest::newRow("server error") << QByteArray("{}") << 500 << 1;
    // A reply without its list is of the wrong shape.
    QTest::newRow("empty object") << QByteArray("{}") << 200 << 1;
    // The list is there but empty, which is a day without stocks and no failure.
    QTest::newRow("info without lists") << QByteArray("{\"info\":[]}") << 200 << 0;
    QTest::newRow("no json") << QByteArray("busy") << 200 << 1;
}

void TestLbtt::failedAndEmptyReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, failures);
    // A route without conditions answers all ten requests alike.
    service.route(vrn::PATH, {}, body, status);
    const Result r = runWorker({PREVIOUS, TODAY}, false);
    QCOMPARE(r.emissions, 1);
    // A failed reply does not end the run: the remaining requests are still sent, and one result
    // with empty ladders follows.
    QCOMPARE(service.requests().size(), 10);
    QCOMPARE(r.today, emptyLadder("晋级率", TODAY));
    QCOMPARE(r.previous, emptyLadder("", PREVIOUS));
    QCOMPARE(r.rates, (QStringList{"0", "0", "0", "0", "0"}));
    QCOMPARE(r.failures, failures);
}

void TestLbtt::fewerThanTwoDays_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("todayRows");
    QTest::addColumn<int>("previousRows");
    // Without a day there is nothing to ask, and the ladders have no section rows at all, but the
    // signal is still emitted.
    QTest::newRow("no day") << QStringList{} << 0 << 0 << 0;
    // A single day is the chosen one, so the day before is the one left empty.
    QTest::newRow("one day") << QStringList{TODAY} << 5 << 20 << 0;
    // The text is not sent, as its "&a=x" would add a parameter to the request. The valid day
    // before is loaded all the same and gives its 17 rows.
    QTest::newRow("chosen day is no date") << QStringList{PREVIOUS, "2024-05-17&a=x"} << 5 << 0 << 17;
    QTest::newRow("day before is no date") << QStringList{"16.05.2024", TODAY} << 5 << 20 << 0;
}

void TestLbtt::fewerThanTwoDays()
{
    QFETCH(QStringList, days);
    QFETCH(int, requests);
    QFETCH(int, todayRows);
    QFETCH(int, previousRows);
    routeDays();
    const Result r = runWorker(days, false);
    QCOMPARE(r.emissions, 1);
    QCOMPARE(service.requests().size(), requests);
    QCOMPARE(r.today.size(), todayRows);
    QCOMPARE(r.previous.size(), previousRows);
    // Rates over a missing day are whole numbers, never "inf" or "nan".
    for (const QString &rate : r.rates)
        QVERIFY2(rate == "0", qPrintable(rate));
}

void TestLbtt::startsDuringARunDoNotMix()
{
    routeDays();
    testsupport::OnThread<LBTT> worker;
    QSignalSpy spy(worker.get(), &LBTT::lbTTFinished);
    // All three starts are queued at once, so the later two arrive while the first run is under
    // way.
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, QStringList({PREVIOUS, TODAY})), Q_ARG(bool, false));
    // The second start waits for the first run; the third replaces it.
    QTRY_VERIFY_WITH_TIMEOUT(spy.size() >= 2, 20000);
    // Waiting for the end of the runs is what makes the count below final; a third result would
    // otherwise come after the check.
    QVERIFY(workerwaits::runsEnded(worker.get()));
    QCOMPARE(spy.size(), 2);
    // Two complete runs of ten requests each.
    QCOMPARE(service.requests().size(), 20);
    for (const QList<QVariant> &args : spy) {
        QCOMPARE(args.at(0).value<Rows>().size(), 17);
        QCOMPARE(args.at(1).value<Rows>().size(), 20);
        // Argument 5 is the rate for three boards, 2 of 3. Requests or stocks shared between the
        // runs would change it or the row counts above.
        QCOMPARE(args.at(5).toString(), QStringLiteral("66"));
    }
}

QTEST_MAIN(TestLbtt)
#include "tst_lbtt.moc"
