/*
 * Runs the tzrl worker on its own thread against a local fake HTTP service and checks the day
 * lists it emits, the requests it sends and the failures it reports. A test first routes an answer
 * per month, then runWorker queues one run per date, waits for the emissions and returns their
 * lists in the order they came. The service with its recorded requests and the failure counter are
 * shared between tests, so init clears them before each one. Routes have to be set before
 * runWorker, since requests go out once the worker's thread takes the queued call.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/news/tzrl.h"
#include "workerwaits.h"

namespace {
// The header check compares this text whole, with its semicolons and trailing equals signs, so a
// worker that split or re-encoded the stored cookie would fail it.
const QString COOKIE = QStringLiteral("Hm_lvt_aa=1710000000; HMACCOUNT=9C3E51B0F47A82D6; Hm_lvt_bb=1710000000; SESSION=c2Vzc2lvbg==");
const QString ACCESS_TOKEN = QStringLiteral("0123456789abcdef0123456789abcdef");

// A date that is missing or is no string reads as "" here, so a wrongly typed entry that got
// through shows as an extra empty item in the comparisons.
QStringList datesOf(const QJsonArray &entries)
{
    QStringList dates;
    for (const QJsonValue &entry : entries)
        dates << entry.toObject().value(QStringLiteral("date")).toString();
    return dates;
}
}

class TestTzrl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void monthsOfADay_data();
    void monthsOfADay();
    void twoMonthsAskedWithHeadersInOrder();
    void aFailedMonthShowsTheOtherAlone_data();
    void aFailedMonthShowsTheOtherAlone();
    void invalidDateEmitsEmptyAtOnce();
    void twoRunsNeverMix();
    void entriesOfAnotherType_data();
    void entriesOfAnotherType();

private:
    QList<QJsonArray> runWorker(const QStringList &dates);
    void routeMonths();
    FakeService service;
    // Raised by the presenter set in initTestCase and zeroed in init, so a test reads only its own
    // notices.
    int failures = 0;
};

void TestTzrl::initTestCase()
{
    // In this zone 02:00 UTC on 2024-12-16 is still the evening of the 15th, so code that took the
    // day from local time would see another date.
    qputenv("TZ", "America/Los_Angeles");
    QVERIFY(service.start());
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestTzrl::init()
{
    testsupport::useFakeHosts(service);
    Services::setValue(Keys::COMMUNITY_ACCESS_TOKEN, ACCESS_TOKEN);
    Services::setValue(Keys::COMMUNITY_TIMELINE_COOKIE, COOKIE);
    service.clearRoutes();
    service.clearRequests();
    // The throttle outlives a single test: without a reset, one data row's notice could hold back
    // the same notice in the next row, which would then count none.
    FailureNotifier::resetThrottle();
    failures = 0;
}

void TestTzrl::cleanup()
{
    // Runs after a failed test too, so a time fixed by one test does not reach the next.
    Clock::reset();
}

void TestTzrl::routeMonths()
{
    // Both months are asked by POST at one path, so only the body tells them apart. The quotes are
    // part of the match: they fit {"date":"2024-12"} but not a body that carried the full day.
    service.routeFile(tzrl::PATH, {{"$body", "\"2024-12\""}}, "news/tzrl_2024-12.json");
    service.routeFile(tzrl::PATH, {{"$body", "\"2025-01\""}}, "news/tzrl_2025-01.json");
}

// Posts the runs back to back, so a later one can be waiting while an earlier one is going. On a
// timeout it warns and returns what came, leaving the size check to the caller, because QVERIFY
// cannot be used in a function that returns a value.
QList<QJsonArray> TestTzrl::runWorker(const QStringList &dates)
{
    testsupport::OnThread<TZRL> worker;
    // Has to be connected before the first call is queued, or a quick emission would be missed.
    QSignalSpy spy(worker.get(), &TZRL::tzrlFinished);
    for (const QString &date : dates)
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date));
    if (!QTest::qWaitFor([&] { return spy.size() >= dates.size(); }, 10000))
        qWarning("the worker did not finish in time");
    // Reading the spy only after the runs have ended lets the callers' size checks catch an
    // emission too many.
    workerwaits::runsEnded(worker.get());
    QList<QJsonArray> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toJsonArray();
    return out;
}

void TestTzrl::monthsOfADay_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("months");
    QTest::newRow("December and next January") << "2024-12-16" << QStringList{"2024-12", "2025-01"};
    // One month after 31 January is 28 February, so the second month is 2025-02; adding 31 days
    // instead would give 2025-03.
    QTest::newRow("last of January clamps") << "2025-01-31" << QStringList{"2025-01", "2025-02"};
    QTest::newRow("no date") << "2024-13-01" << QStringList();
    // The first ten characters are a valid date, but the text is refused whole rather than cut
    // down to them.
    QTest::newRow("extra text") << "2024-12-16\"}" << QStringList();
}

void TestTzrl::monthsOfADay()
{
    QFETCH(QString, date);
    QFETCH(QStringList, months);
    QCOMPARE(tzrl::months(date), months);
}

void TestTzrl::twoMonthsAskedWithHeadersInOrder()
{
    routeMonths();
    // Fixes the Timestamp header: 02:00 UTC on this day is 1734314400 seconds, sent as
    // 1734314400000 milliseconds.
    Clock::setNow(QDateTime(QDate(2024, 12, 16), QTime(2, 0), Qt::UTC));
    const QList<QJsonArray> results = runWorker({"2024-12-16"});
    QCOMPARE(results.size(), 1);
    // Both months, sorted by day; entries of the past stay for the page to drop.
    QCOMPARE(datesOf(results.at(0)),
             (QStringList{"2024-12-10", "2024-12-16", "2024-12-20", "2024-12-30", "2025-01-03"}));
    // Index 1 is the day 2024-12-16; its extra field shows that an entry keeps more than its date
    // on the way through.
    QCOMPARE(results.at(0).at(1).toObject().value("extra").toInt(), 1);

    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 2);
    QStringList bodies;
    for (const RecordedRequest &r : sent) {
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, QByteArray("/jystock-app/api/v1/timeline/list"));
        bodies << QString::fromUtf8(r.body);
    }
    // The two requests may arrive in either order, so the bodies are sorted before they are
    // compared.
    bodies.sort();
    QCOMPARE(bodies, (QStringList{R"({"date":"2024-12"})", R"({"date":"2025-01"})"}));
    const QList<QPair<QByteArray, QByteArray>> expected{
        {"Content-Type", "application/json"},
        {"cookie", COOKIE.toUtf8()},
        {"origin", service.baseUrl().toUtf8()},
        {"Platform", "3"},
        {"Referer", service.baseUrl().toUtf8() + "/"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/117.0.0.0 Safari/537.36"},
        {"Token", ACCESS_TOKEN.toUtf8()},
        {"Sec-Ch-Ua", R"("Google Chrome";v="117", "Not;A=Brand";v="8", "Chromium";v="117")"},
        {"Host", "127.0.0.1:" + QByteArray::number(service.port())},
        {"Timestamp", "1734314400000"},
    };
    // Collects the sent headers in the order they were sent, matching names without regard to case
    // and leaving out those not expected. The comparison of the pairs then checks order, exact
    // spelling and values, and a missing or repeated header changes the length.
    QList<QPair<QByteArray, QByteArray>> ours;
    for (const auto &header : sent.at(0).headers)
        for (const auto &want : expected)
            if (header.first.compare(want.first, Qt::CaseInsensitive) == 0)
                ours.append(header);
    QCOMPARE(ours, expected);
    QCOMPARE(failures, 0);
}

void TestTzrl::aFailedMonthShowsTheOtherAlone_data()
{
    QTest::addColumn<QByteArray>("january");
    QTest::addColumn<int>("status");
    // The body is a good month, so its days would show if the worker read it in spite of the
    // status.
    QTest::newRow("server error") << FakeService::fixture("news/tzrl_2025-01.json") << 500;
    QTest::newRow("not json") << QByteArray("<html>login</html>") << 200;
    QTest::newRow("no data") << QByteArray(R"({"errCode":"1"})") << 200;
}

void TestTzrl::aFailedMonthShowsTheOtherAlone()
{
    QFETCH(QByteArray, january);
    QFETCH(int, status);
    service.routeFile(tzrl::PATH, {{"$body", "\"2024-12\""}}, "news/tzrl_2024-12.json");
    service.route(tzrl::PATH, {{"$body", "\"2025-01\""}}, january, status);
    const QList<QJsonArray> results = runWorker({"2024-12-16"});
    QCOMPARE(results.size(), 1);
    // The routed December holds these three days; 2024-12-30 comes from the January answer and is
    // missing here with it.
    QCOMPARE(datesOf(results.at(0)), (QStringList{"2024-12-10", "2024-12-16", "2024-12-20"}));
    QVERIFY(failures > 0);
}

void TestTzrl::invalidDateEmitsEmptyAtOnce()
{
    routeMonths();
    testsupport::LogCapture log;
    const QList<QJsonArray> results = runWorker({"16/12/2024"});
    QCOMPARE(results.size(), 1);
    QVERIFY(results.at(0).isEmpty());
    // The months are routed, so a request would have been answered; none is sent, and the listener
    // still gets one empty list.
    QCOMPARE(service.requests().size(), 0);
    QVERIFY(log.contains("Invalid date format:"));
}

void TestTzrl::twoRunsNeverMix()
{
    routeMonths();
    service.route(tzrl::PATH, {{"$body", "\"2024-11\""}}, R"({"data":[{"date":"2024-11-20","list":[]}]})");
    // Both runs need December: the first asks for 2024-11 and 2024-12, the second for 2024-12 and
    // 2025-01. That makes four requests, with nothing reused between runs.
    const QList<QJsonArray> results = runWorker({"2024-11-20", "2024-12-16"});
    QCOMPARE(results.size(), 2);
    QCOMPARE(datesOf(results.at(0)), (QStringList{"2024-11-20", "2024-12-10", "2024-12-16", "2024-12-20"}));
    QCOMPARE(datesOf(results.at(1)),
             (QStringList{"2024-12-10", "2024-12-16", "2024-12-20", "2024-12-30", "2025-01-03"}));
    QCOMPARE(service.requests().size(), 4);
}

void TestTzrl::entriesOfAnotherType_data()
{
    QTest::addColumn<QByteArray>("december");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QStringList>("titles"); // of every day shown, in order
    QTest::addColumn<int>("notices");
    // Both days are dropped for their numeric dates, so December adds nothing and one notice is
    // raised. When a usable day remains, as in the next row, the bad one goes without a notice.
    QTest::newRow("dates, titles and contents as numbers")
        << QByteArray(R"({"data":[{"date":1e300,"list":[{"title":1e300,"content":1e300}]},)"
                      R"({"date":20241220,"list":[{"title":1,"content":2}]}]})")
        << QStringList{"2024-12-30", "2025-01-03"} << QStringList{u8"新年首个交易日"} << 1;
    QTest::newRow("a day among others of another type")
        << QByteArray(R"({"data":[{"date":"abc","list":[]},{"date":"2024-12-20","list":[{"title":"A","content":"a"}]}]})")
        << QStringList{"2024-12-20", "2024-12-30", "2025-01-03"} << QStringList{"A", u8"新年首个交易日"} << 0;
    // Events are judged one by one: the numeric title and the bare "x" go, while "B" stays
    // although it has no content.
    QTest::newRow("events of another type among events")
        << QByteArray(R"({"data":[{"date":"2024-12-20","list":[{"title":7,"content":"a"},{"title":"B"},"x"]}]})")
        << QStringList{"2024-12-20", "2024-12-30", "2025-01-03"} << QStringList{"B", u8"新年首个交易日"} << 0;
    QTest::newRow("a day of no event of its type")
        << QByteArray(R"({"data":[{"date":"2024-12-20","list":[{"title":7,"content":8}]}]})")
        << QStringList{"2024-12-30", "2025-01-03"} << QStringList{u8"新年首个交易日"} << 1;
    // The community writes an empty text as null.
    QTest::newRow("a content of null")
        << QByteArray(R"({"data":[{"date":"2024-12-20","list":[{"title":"A","content":null}]}]})")
        << QStringList{"2024-12-20", "2024-12-30", "2025-01-03"} << QStringList{"A", u8"新年首个交易日"} << 0;
    QTest::newRow("a title of null")
        << QByteArray(R"({"data":[{"date":"2024-12-20","list":[{"title":null,"content":"a"}]}]})")
        << QStringList{"2024-12-20", "2024-12-30", "2025-01-03"} << QStringList{"", u8"新年首个交易日"} << 0;
    QTest::newRow("titles as a number, a list and an object")
        << QByteArray(R"({"data":[{"date":"2024-12-20","list":[{"title":7,"content":null},)"
                      R"({"title":["A"],"content":"a"},{"title":{"t":"A"},"content":"a"}]}]})")
        << QStringList{"2024-12-30", "2025-01-03"} << QStringList{u8"新年首个交易日"} << 1;
    // An empty list is a valid day and stays without a notice, unlike a day whose events were all
    // refused.
    QTest::newRow("a day of no event") << QByteArray(R"({"data":[{"date":"2024-12-20","list":[]}]})")
                                       << QStringList{"2024-12-20", "2024-12-30", "2025-01-03"}
                                       << QStringList{u8"新年首个交易日"} << 0;
}

void TestTzrl::entriesOfAnotherType()
{
    QFETCH(QByteArray, december);
    QFETCH(QStringList, dates);
    QFETCH(QStringList, titles);
    QFETCH(int, notices);
    service.route(tzrl::PATH, {{"$body", "\"2024-12\""}}, december);
    service.routeFile(tzrl::PATH, {{"$body", "\"2025-01\""}}, "news/tzrl_2025-01.json");
    const QList<QJsonArray> results = runWorker({"2024-12-16"});
    QCOMPARE(results.size(), 1);
    QCOMPARE(datesOf(results.at(0)), dates);
    // A title of another type would read as "" here and lengthen the list, so an event that should
    // have been dropped cannot pass unseen.
    QStringList shown;
    for (const QJsonValue &day : results.at(0))
        for (const QJsonValue &event : day.toObject().value(QStringLiteral("list")).toArray())
            shown << event.toObject().value(QStringLiteral("title")).toString();
    QCOMPARE(shown, titles);
    QCOMPARE(failures, notices);
}

QTEST_MAIN(TestTzrl)
#include "tst_tzrl.moc"
