/*
 * Checks the worker that builds one board of stocks per day, with a fake HTTP service in place of
 * the real hosts. The first day asked for comes from the live reply, the later ones from a single
 * seal-order reply keyed by date. The finished signal carries two lists kept in step: sections,
 * normally a head row followed by stock rows, and the stock codes of each section. init routes
 * both replies to fixtures, and tests swap in broken, null or hanging ones to see what is left of
 * the boards and how many notices appear.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/auction/jjfd.h"

using Rows = QList<QStringList>;
using Sections = QList<QList<QStringList>>;

namespace {
int notified = 0;
const QString LIVE = QStringLiteral("/vendor/stockdata/jjlive.json");
const QString SEAL = QStringLiteral("/api/getFengdanLast");
const QByteArray DESKTOP =
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/89.0.4389.114 Safari/537.36";
// Newest first, and the order counts: the first day gets the live board, the others are looked up
// in the seal orders. mid(0, 2) therefore asks for one board of each kind.
const QStringList FIVE_DAYS{"2024-05-17", "2024-05-16", "2024-05-15", "2024-05-14", "2024-05-13"};

// Row 0 of a section. The first cell holds the day, the count and the amount on three lines; with
// the four fixed titles the row is as wide as a stock row.
QStringList head(const QString &cell)
{
    return {cell, "9:15", "9:20", "9:25", "涨幅"};
}
}

class TestJjfd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void requestsAndFiveBoards();
    void oneDayStillAsksForTheSealOrders();
    void noDayAsksNothing();
    void rowsAreReadWhole();
    void failedRepliesGiveHeadOnlyBoards();
    void boardsOfAnotherType_data();
    void boardsOfAnotherType();
    void boardsOfNullAreEmpty_data();
    void boardsOfNullAreEmpty();
    void aStartDuringARunWaitsAndKeepsItsOwnRows();

private:
    bool runWorker(const QStringList &days, Sections *sections = nullptr, Rows *codes = nullptr);
    FakeService service;
};

void TestJjfd::initTestCase()
{
    // The spy can record an argument only if Qt's meta-type system knows its type under the name
    // used in the signal, so this comes before the first spy.
    qRegisterMetaType<Sections>("QList<QList<QStringList>>");
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) { ++notified; });
}

void TestJjfd::init()
{
    service.clearRoutes();
    service.clearRequests();
    service.routeFile(LIVE, {}, "jjfd/live.json");
    service.routeFile(SEAL, {}, "jjfd/sealorders.json");
    FailureNotifier::resetThrottle();
    notified = 0;
}

bool TestJjfd::runWorker(const QStringList &days, Sections *sections, Rows *codes)
{
    testsupport::OnThread<JJFD> worker;
    QSignalSpy spy(worker.get(), &JJFD::jjfdFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, days));
    // Without days no signal is expected, and waiting for one would cost the whole timeout.
    // Joining the thread first puts the look at the spy after the run.
    if (days.isEmpty()) {
        worker.join();
        return !spy.isEmpty();
    }
    if (!testsupport::received(spy, 20000))
        return false;
    if (sections)
        *sections = spy.at(0).at(0).value<Sections>();
    if (codes)
        *codes = spy.at(0).at(1).value<Rows>();
    // With days, a run must signal exactly once; a second signal makes this false.
    return spy.size() == 1;
}

void TestJjfd::requestsAndFiveBoards()
{
    Sections sections;
    Rows codes;
    QVERIFY(runWorker(FIVE_DAYS, &sections, &codes));

    // The live board by GET, then the last seal orders by a POST without a body; both as the desktop browser.
    QCOMPARE(service.requests().size(), 2);
    const RecordedRequest &live = service.requests().at(0);
    const RecordedRequest &seal = service.requests().at(1);
    QCOMPARE(live.method, QByteArray("GET"));
    QCOMPARE(live.target, LIVE.toUtf8());
    QCOMPARE(seal.method, QByteArray("POST"));
    QCOMPARE(seal.target, SEAL.toUtf8());
    QVERIFY(seal.body.isEmpty());
    for (const RecordedRequest &r : {live, seal}) {
        QCOMPARE(r.header("user-agent"), DESKTOP);
        QCOMPARE(r.header("referer"), (service.baseUrl() + "/web/jjlive").toUtf8());
        QVERIFY(!r.hasHeader("content-type"));
    }

    // The live board headed by the newest day, then the four days before it, newest first.
    QCOMPARE(sections.size(), 5);
    QCOMPARE(codes.size(), 5);
    QCOMPARE(sections.at(0).at(0), head("2024-05-17\n一字:3个\n封单:12亿"));
    QCOMPARE(sections.at(1).at(0), head("2024-05-16\n一字:5个\n封单:20.5亿"));
    // A head without the count or the figure keeps both labels.
    QCOMPARE(sections.at(2).at(0), head("2024-05-15\n一字:个\n封单:"));
    QCOMPARE(sections.at(3), (Rows{head("2024-05-14\n一字:0个\n封单:0")}));
    // The fifth cell is the change, which the seal orders do not give: it stays empty so that the
    // row keeps its width.
    QCOMPARE(sections.at(4), (Rows{head("2024-05-13\n一字:1个\n封单:3亿"), {"甲科技", "6000万", "7000万", "8000万", ""}}));
    // The codes have no entry for the head row: a section with just a head has an empty list, and
    // stock row n of a section belongs to code n - 1.
    QCOMPARE(codes.at(3), QStringList());
    QCOMPARE(codes.at(4), QStringList{"300001"});
    QCOMPARE(notified, 0);
}

void TestJjfd::oneDayStillAsksForTheSealOrders()
{
    Sections sections;
    Rows codes;
    // The live board covers the one day asked for, yet the second request is still sent; none of
    // its days is shown.
    QVERIFY(runWorker({"2024-05-17"}, &sections, &codes));
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(sections.size(), 1);
    QCOMPARE(codes, (Rows{{"300001", "600002", "002004"}}));
}

void TestJjfd::noDayAsksNothing()
{
    QVERIFY(!runWorker({}));
    QVERIFY(service.requests().isEmpty());
}

// Each table row gives a stock only with all its fields: a row without its change (live) or its snapshots (seal
// orders) goes with its code, and the rows after it keep their own values. Names keep their markup.
void TestJjfd::rowsAreReadWhole()
{
    Sections sections;
    Rows codes;
    QVERIFY(runWorker(FIVE_DAYS.mid(0, 2), &sections, &codes));
    // mid(1) skips the head. Rows and codes must match one for one: a row dropped without its code
    // would shift the codes of the rows after it.
    QCOMPARE(sections.at(0).mid(1), (Rows{{"甲科技", "1.2亿", "1.5亿", "1.8亿", "3.10"},
                                         {"<font color='red'>乙</font>股份", "8000万", "9000万", "9500万", "-0.52"},
                                         {"丁材料", "5000万", "5100万", "5200万", "0.00"}}));
    QCOMPARE(codes.at(0), (QStringList{"300001", "600002", "002004"}));
    QCOMPARE(sections.at(1).mid(1), (Rows{{"甲科技", "2.0亿", "2.1亿", "2.2亿", ""},
                                         {"己银行", "3000万", "3100万", "3200万", ""}}));
    QCOMPARE(codes.at(1), (QStringList{"300001", "601005"}));
}

void TestJjfd::failedRepliesGiveHeadOnlyBoards()
{
    service.clearRoutes();
    service.route(LIVE, {}, "<html>busy</html>", 503, "text/html");
    // Status 200 with a body that is not JSON counts as a failure, like the 503 above.
    service.route(SEAL, {}, "not json", 200, "text/plain");
    Sections sections;
    Rows codes;
    QVERIFY(runWorker(FIVE_DAYS.mid(0, 3), &sections, &codes));
    // Each day asked for keeps its section, with the figures left blank, so the days stay in
    // place.
    QCOMPARE(sections, (Sections{{head("2024-05-17\n一字:个\n封单:")},
                                 {head("2024-05-16\n一字:个\n封单:")},
                                 {head("2024-05-15\n一字:个\n封单:")}}));
    QCOMPARE(codes, (Rows{{}, {}, {}}));
    // Two replies failed, but one notice is shown.
    QTRY_COMPARE(notified, 1);
}

void TestJjfd::boardsOfAnotherType_data()
{
    // A board whose HTML came as numbers: its section stays empty in its place; none of any day shows nothing.
    QTest::addColumn<QByteArray>("live");
    QTest::addColumn<QByteArray>("seal");
    QTest::addColumn<QList<int>>("sectionSizes");
    const QByteArray goodLive = R"({"table":"<tr><td code='300001' class='fd zt' ><b>甲<i>300001</i></b></td>)"
                                R"(<td><span>1</span> | <span>2</span> | <span>3</span></td>)"
                                R"(<span class='zf'><span style='color:red'>3.10%</span></tr>","th":""})";
    const QByteArray badLive = R"({"table":1e300,"th":1e300})";
    // The day's table is a number, and the valid empty th beside it does not save the board: its
    // size is 0, without even a head.
    QTest::newRow("one day of two") << goodLive << QByteArray(R"({"2024-05-16":{"table":1e300,"th":""}})")
                                    << QList<int>{2, 0};
    QTest::newRow("the live board") << badLive << QByteArray(R"({"2024-05-16":{"table":"","th":"一字:1个<"}})")
                                    << QList<int>{0, 1};
    // With no board readable the signal still comes, but it carries no sections at all, not two
    // empty ones.
    QTest::newRow("every board") << badLive << QByteArray(R"({"2024-05-16":{"table":1e300,"th":1e300}})")
                                 << QList<int>{};
}

void TestJjfd::boardsOfAnotherType()
{
    QFETCH(QByteArray, live);
    QFETCH(QByteArray, seal);
    QFETCH(QList<int>, sectionSizes);
    service.clearRoutes();
    service.route(LIVE, {}, live);
    service.route(SEAL, {}, seal);
    Sections sections;
    Rows codes;
    QVERIFY(runWorker(FIVE_DAYS.mid(0, 2), &sections, &codes));
    QList<int> sizes;
    for (const Rows &section : qAsConst(sections))
        sizes << section.size();
    QCOMPARE(sizes, sectionSizes);
    // The codes stay in step with the sections even when a board is unreadable or none is left.
    QCOMPARE(codes.size(), sections.size());
    QTRY_COMPARE(notified, 1);
}

// A start while the seal orders wait on a reply runs after that run: each run's boards are its own, in start order.
void TestJjfd::boardsOfNullAreEmpty_data()
{
    // The HTML of a board written as null reads as the empty text, with no failure.
    QTest::addColumn<QByteArray>("live");
    QTest::addColumn<QByteArray>("seal");
    QTest::newRow("the live board") << QByteArray(R"({"table":null,"th":null})")
                                    << QByteArray(R"({"2024-05-16":{"table":"","th":"一字:1个<"}})");
    QTest::newRow("a day's board") << QByteArray(R"({"table":"","th":"一字:1个<"})")
                                   << QByteArray(R"({"2024-05-16":{"table":null,"th":null}})");
}

void TestJjfd::boardsOfNullAreEmpty()
{
    QFETCH(QByteArray, live);
    QFETCH(QByteArray, seal);
    QList<Sections> read;
    // Each table row runs twice, first with null and then with an empty text in its place; both
    // runs must give the same sections.
    for (const QByteArray &empty : {QByteArray("null"), QByteArray("\"\"")}) {
        service.clearRoutes();
        service.route(LIVE, {}, QByteArray(live).replace("null", empty));
        service.route(SEAL, {}, QByteArray(seal).replace("null", empty));
        Sections sections;
        Rows codes;
        QVERIFY(runWorker(FIVE_DAYS.mid(0, 2), &sections, &codes));
        read << sections;
    }
    QCOMPARE(read.at(0), read.at(1));
    QCOMPARE(read.at(0).size(), 2);
    // runWorker joined the worker's thread, so a notice of its run would have been delivered.
    QCOMPARE(notified, 0);
}

void TestJjfd::aStartDuringARunWaitsAndKeepsItsOwnRows()
{
    // Shortens the time the hanging reply can hold up the first run, so that the second is done
    // within the wait below; the reset at the end undoes it.
    requestlimits::setWorkerDeadlineMs(1500);
    service.clearRoutes();
    service.routeFile(LIVE, {}, "jjfd/live.json");
    service.hang(SEAL, {});
    testsupport::OnThread<JJFD> worker;
    QSignalSpy spy(worker.get(), &JJFD::jjfdFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, FIVE_DAYS));
    // Both requests of the first run have arrived, so it is now waiting on the seal orders and the
    // second start falls into the middle of it.
    QVERIFY(service.waitForRequests(2));
    // The hanging reply stays out; the next run is answered.
    service.clearRoutes();
    service.routeFile(LIVE, {}, "jjfd/live.json");
    service.routeFile(SEAL, {}, "jjfd/sealorders.json");
    // Two days against the five of the first run: the number of sections tells whose boards a
    // signal carries.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QStringList, FIVE_DAYS.mid(0, 2)));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    const Sections first = spy.at(0).at(0).value<Sections>();
    QCOMPARE(first.size(), 5);
    // Just the head, as this run got no seal orders. Answered from the fixture, the day would also
    // hold two stocks, size 3.
    QCOMPARE(first.at(1).size(), 1);
    const Sections second = spy.at(1).at(0).value<Sections>();
    QCOMPARE(second.size(), 2);
    QCOMPARE(second.at(1).at(0), head("2024-05-16\n一字:5个\n封单:20.5亿"));
    // Joining first makes sure that a third signal would already be in the spy.
    worker.join();
    QCOMPARE(spy.size(), 2);
    QTRY_COMPARE(notified, 1);
    requestlimits::reset();
}

QTEST_MAIN(TestJjfd)
#include "tst_jjfd.moc"
