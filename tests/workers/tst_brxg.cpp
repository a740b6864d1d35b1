/*
 * Checks two workers against a fake service: BRXG, which gives one list of groups for each date,
 * and BRXGXZ, which splits the stocks of one group into two lists for each date. The position of a
 * list is what ties it to its date, so much of the testing is about failed or refused dates
 * keeping an empty place. The requests share one path and are told apart by their parameters, and
 * init sets fixtures for the three kinds before each test. The clock is fixed at 00:30 on
 * 2024-05-20, which decides what counts as today.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/sentiment/brxg.h"
#include "workers/sentiment/brxgxz.h"

using Rows = QList<QStringList>;
using RowTables = QList<QList<QStringList>>;

namespace {
// QSignalSpy::wait() misses a signal sent before it started waiting: poll instead.
bool arrived(QSignalSpy &spy)
{
    QElapsedTimer timer;
    timer.start();
    while (spy.isEmpty() && timer.elapsed() < 20000)
        spy.wait(50);
    return !spy.isEmpty();
}
// The live target carries apiv, DeviceID and VerSion, ends with "&" and names no Date. The targets
// are compared exactly, so the last character matters.
const QString LIVE = QStringLiteral("/w1/api/index.php?a=GroupCount_w28&apiv=w36&Type=0_0_0_0_0&c=StockNewHigh"
                                    "&PhoneOSNew=1&DeviceID=dev1-0000-0000-0000-000000000000&VerSion=5.14.0.0&");

QString history(const QString &date)
{
    return QStringLiteral("/w1/api/index.php?a=GroupCount_w28&Type=0_0_0_0_0&c=StockNewHigh&PhoneOSNew=1&Date=")
        + date;
}

QStringList days(int n)
{
    QStringList out;
    // Newest first and without skipping weekends: days(3) is 2024-05-20, 2024-05-19, 2024-05-18.
    for (int i = 0; i < n; ++i)
        out << QDate(2024, 5, 20).addDays(-i).toString("yyyy-MM-dd");
    return out;
}

// Gives a braced list the type QJsonArray, so that a data row can stream it into its column
// directly.
QJsonArray entry(const QJsonArray &values)
{
    return values;
}
}

class TestBrxg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void groupRows_data();
    void groupRows();
    void liveFirstThenHistory_data();
    void liveFirstThenHistory();
    void failedDateKeepsItsPlace();
    void stockRows();
    void stocksOfAGroupByDay();
    void groupCodeOfAnotherFormIsNotSent();
    void aRunThatANewerStartReplacesNeverShows();

private:
    RowTables runGroups(const QStringList &dates, bool jxNew);
    QPair<RowTables, RowTables> runStocks(const QStringList &dates, const QString &code);
    FakeService service;
};

void TestBrxg::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // Failures are swallowed here; these tests judge a failed request by the empty list it leaves.
    FailureNotifier::setPresenter([](const QString &, int) {});
    // Just after midnight at the exchange: the machine's own day (New York) is still the 19th.
    Clock::setNow(QDateTime(QDate(2024, 5, 20), QTime(0, 30)));
}

void TestBrxg::cleanupTestCase()
{
    Clock::reset();
}

void TestBrxg::init()
{
    service.clearRoutes();
    service.clearRequests();
    // The general route answers history requests. The next one also asks for apiv, which just the
    // live request sends, and so takes over for that one.
    service.routeFile(vrn::PATH, {{"a", "GroupCount_w28"}}, "brxg/history.json");
    service.routeFile(vrn::PATH, {{"a", "GroupCount_w28"}, {"apiv", "w36"}}, "brxg/live.json");
    service.routeFile(vrn::PATH, {{"a", "GetGroupStock_ByGroup_W28"}}, "brxg/stocks.json");
}

RowTables TestBrxg::runGroups(const QStringList &dates, bool jxNew)
{
    testsupport::OnThread<BRXG> worker;
    QSignalSpy spy(worker.get(), &BRXG::brxgFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, dates),
                              Q_ARG(bool, jxNew));
    if (!arrived(spy))
        return {};
    // The list travels inside a QVariant, so it is unwrapped in two steps: first the signal's
    // argument, then the tables in it.
    return spy.at(0).at(0).value<QVariant>().value<RowTables>();
}

QPair<RowTables, RowTables> TestBrxg::runStocks(const QStringList &dates, const QString &code)
{
    testsupport::OnThread<BRXGXZ> worker;
    QSignalSpy answered(worker.get(), &BRXGXZ::brxgxzAnswered);
    QSignalSpy spy(worker.get(), &BRXGXZ::brxgxzFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, dates),
                              Q_ARG(QString, code));
    if (!arrived(spy))
        return {};
    // The result names the start it answers.
    if (answered.size() != 1 || answered.at(0).at(0).toStringList() != dates || answered.at(0).at(1) != code)
        return {};
    return {spy.at(0).at(0).value<QVariant>().value<RowTables>(), spy.at(0).at(1).value<QVariant>().value<RowTables>()};
}

void TestBrxg::groupRows_data()
{
    QTest::addColumn<QJsonArray>("entry");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QStringList>("row");
    // The entry holds name, counts and code, and the row puts the code first. "12,3" is split at
    // the comma into two columns; spaces in the name are removed for live entries only.
    QTest::newRow("live drops spaces") << entry({"A B", "12,3", 885}) << true << QStringList{"885", "AB", "12", "3"};
    QTest::newRow("history keeps them") << entry({"A B", "12,3", 885}) << false << QStringList{"885", "A B", "12", "3"};
    // Without a comma the last column stays empty. The code may be a number or a text.
    QTest::newRow("total alone") << entry({"C", "12", "886"}) << false << QStringList{"886", "C", "12", ""};
    QTest::newRow("short entry") << entry({"D"}) << false << QStringList{"", "D", "", ""};
}

void TestBrxg::groupRows()
{
    QFETCH(QJsonArray, entry);
    QFETCH(bool, live);
    QFETCH(QStringList, row);
    QCOMPARE(brxg::groupRow(entry, live), row);
}

void TestBrxg::liveFirstThenHistory_data()
{
    QTest::addColumn<int>("dates");
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<int>("lists");
    QTest::newRow("live with seven dates") << 7 << true << 7;
    // Seven lists are the limit: the eighth date is dropped and not asked for.
    QTest::newRow("live with eight dates") << 8 << true << 7;
    QTest::newRow("history with three") << 3 << false << 3;
    // Without dates even the live request is left out.
    QTest::newRow("no dates") << 0 << true << 0;
}

void TestBrxg::liveFirstThenHistory()
{
    QFETCH(int, dates);
    QFETCH(bool, jxNew);
    QFETCH(int, lists);
    const RowTables result = runGroups(days(dates), jxNew);
    QCOMPARE(result.size(), lists);
    QStringList expected;
    // The live request takes the place of the first date and does not name it; the other dates go
    // to history in the order given.
    for (int i = 0; i < lists; ++i)
        expected << (i == 0 && jxNew ? LIVE : history(days(dates).at(i)));
    QCOMPARE(service.targets(), expected);
    if (lists == 0)
        return;
    QCOMPARE(service.requests().at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(service.requests().at(0).header("user-agent"), MOBILE_USER_AGENT);
    // The same group has a space in its name in the history fixture and none in the live result,
    // which shows which of the two replies was used.
    QCOMPARE(result.at(0).value(0), jxNew ? (QStringList{"885", "机器人概念", "12", "3"})
                                          : (QStringList{"885", "机器人 概念", "10", "2"}));
    // The live list is the last one only if it stands alone; otherwise the last list comes from
    // the history fixture with its two groups.
    QCOMPARE(result.last().size(), jxNew && lists == 1 ? 3 : 2);
}

void TestBrxg::failedDateKeepsItsPlace()
{
    QStringList dates = days(3);
    // Only the middle date fails, so a list that was left out would show as the third one moving
    // up.
    service.route(vrn::PATH, {{"a", "GroupCount_w28"}, {"Date", dates.at(1)}}, "down", 502);
    // The appended date has the usual pattern of digits but month 13 and day 40. It is not sent,
    // so the check goes beyond the pattern.
    const RowTables result = runGroups(dates << QStringLiteral("2024-13-40"), false);
    // The date of another form is not sent, and keeps its place too.
    QCOMPARE(service.requests().size(), 3);
    QCOMPARE(result.size(), 4);
    QCOMPARE(result.at(0).size(), 2);
    QVERIFY(result.at(1).isEmpty());
    QCOMPARE(result.at(2).size(), 2);
    QVERIFY(result.at(3).isEmpty());
}

void TestBrxg::stockRows()
{
    const QJsonArray list =
        QJsonDocument::fromJson(FakeService::fixture("brxg/stocks.json")).object().value("List").toArray();
    // The change keeps up to six significant digits, as in -3.45679, and a whole number has no
    // decimals. A text gives "0" here, while bkldxx::stockRow reads a number sent as text.
    QCOMPARE(brxgxz::stockRow(list.at(0).toArray()), (QStringList{"600001", "甲股份", "10"}));
    QCOMPARE(brxgxz::stockRow(list.at(1).toArray()).at(2), QStringLiteral("-3.45679"));
    QCOMPARE(brxgxz::stockRow(list.at(2).toArray()).at(2), QStringLiteral("5"));
    // A change sent as text is no number.
    QCOMPARE(brxgxz::stockRow(list.at(3).toArray()).at(2), QStringLiteral("0"));
    // Of the four stocks in the fixture only the first passes; the worker's two lists rest on this
    // test.
    QVERIFY(brxgxz::joinedThatDay(list.at(0).toArray()));
    for (int i = 1; i < 4; ++i)
        QVERIFY(!brxgxz::joinedThatDay(list.at(i).toArray()));
}

void TestBrxg::stocksOfAGroupByDay()
{
    // Today (market time) goes to the quote host, the other days to the history address with its doubled "&".
    const QStringList dates{"2024-05-20", "2024-05-17", "2024-05-15"};
    // The middle day fails, so both lists must show a gap between two filled days.
    service.route(vrn::PATH, {{"a", "GetGroupStock_ByGroup_W28"}, {"Date", "2024-05-17"}}, "{}", 500);
    const auto result = runStocks(dates, "885");
    QCOMPARE(service.targets(),
             (QStringList{"/w1/api/index.php?a=GetGroupStock_ByGroup_W28&Type=0_0_0_0_0&c=StockNewHigh&PhoneOSNew=1"
                          "&GroupID=885",
                          "/w1/api/index.php?a=GetGroupStock_ByGroup_W28&Type=0_0_0_0_0&c=StockNewHigh&PhoneOSNew=1"
                          "&&Date=2024-05-17&GroupID=885",
                          "/w1/api/index.php?a=GetGroupStock_ByGroup_W28&Type=0_0_0_0_0&c=StockNewHigh&PhoneOSNew=1"
                          "&&Date=2024-05-15&GroupID=885"}));
    QCOMPARE(service.requests().at(0).header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(result.first.size(), 3);
    QCOMPARE(result.second.size(), 3);
    // The first list takes the stocks that joinedThatDay accepts and the second takes the rest, so
    // the four stocks of the fixture appear as one and three.
    QCOMPARE(result.first.at(0), (Rows{{"600001", "甲股份", "10"}}));
    QCOMPARE(testsupport::codesOf(result.second.at(0)), (QStringList{"300001", "000001", "002001"}));
    // The failed day keeps its place in both lists.
    QVERIFY(result.first.at(1).isEmpty() && result.second.at(1).isEmpty());
    QCOMPARE(result.second.at(2).size(), 3);
}

void TestBrxg::groupCodeOfAnotherFormIsNotSent()
{
    for (const QString &code : {QStringLiteral("885&Date=1"), QString(), QStringLiteral("88 5")}) {
        // Cleared on each pass, so that the check below speaks for the code at hand.
        service.clearRequests();
        const auto result = runStocks({"2024-05-20", "2024-05-17"}, code);
        QVERIFY2(service.requests().isEmpty(), qPrintable(code));
        // Two dates give two empty lists on each side. A run without an answer would give none and
        // fail here.
        QCOMPARE(result.first, (RowTables{{}, {}}));
        QCOMPARE(result.second, (RowTables{{}, {}}));
    }
}

// Two starts while the first run's history is slow: only the newer start's days are shown, once.
void TestBrxg::aRunThatANewerStartReplacesNeverShows()
{
    // A short deadline keeps the hanging request from holding up the test. It applies beyond this
    // worker, which is why it is reset at the end.
    requestlimits::setWorkerDeadlineMs(1500);
    const QStringList older = days(2);
    const QStringList newer{QStringLiteral("2024-05-10")};
    // The older run gets its first day answered and then hangs on its second, 2024-05-19.
    service.hang(vrn::PATH, {{"a", "GroupCount_w28"}, {"Date", older.at(1)}});
    testsupport::OnThread<BRXG> worker;
    QSignalSpy spy(worker.get(), &BRXG::brxgFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, older),
                              Q_ARG(bool, false));
    // Both requests must have arrived before the second start is queued; only then is the older
    // run sure to be under way when it is replaced.
    QVERIFY(service.waitForRequests(2));
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, newer),
                              Q_ARG(bool, false));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 20000);
    worker.join();
    // Counted again after the join, so that a late result of the older run would be noticed too.
    QCOMPARE(spy.size(), 1);
    // The newer start's one day, and no day of the older start.
    const RowTables shown = spy.at(0).at(0).value<QVariant>().value<RowTables>();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).size(), 2);
    // The last request belongs to the newer start, so the older run sent nothing after it.
    QCOMPARE(service.targets().last(), history(newer.at(0)));
    requestlimits::reset();
}

QTEST_MAIN(TestBrxg)
#include "tst_brxg.moc"
