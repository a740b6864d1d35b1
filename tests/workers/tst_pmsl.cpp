/*
 * Runs the PMSL worker against a local fake service and checks its two result lists, the
 * highlights and the losses, together with the requests behind them. init routes good replies for
 * both lists on the live and the history host; tests that need failures clear these routes and set
 * their own. runWorker starts one run on the worker's thread and gathers the signal into a Review,
 * so the tests look at plain values. The service and the notice counter are shared by the tests
 * and reset in init.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sentiment/pmsl.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

// What one run delivered. With emissions at 0 the run gave no signal in time, which tells a
// timeout from a run that delivered two empty lists.
struct Review
{
    Rows highlights;
    Rows losses;
    int emissions = 0;
};

class TestPmsl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rows();
    void liveAndHistoryRequests_data();
    void liveAndHistoryRequests();
    void failedListsAreEmpty_data();
    void failedListsAreEmpty();
    void historyDayThatIsNoDateIsNotSent();

private:
    Review runWorker(bool jxNew, const QString &date);
    FakeService service;
    // Counts presenter calls since init last set it to 0.
    int notices = 0;
};

void TestPmsl::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestPmsl::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Both hosts serve the same fixtures, so the rows are the same for a live and a history run
    // and only the targets tell them apart.
    for (const QString &path : {sectorhosts::QUOTE2, sectorhosts::HISTORY}) {
        service.routeFile(path, {{"a", "GetPMSL_PMLD"}}, "sentiment/pmsl_highlights.json");
        service.routeFile(path, {{"a", "GetPMSL_KQXY"}}, "sentiment/pmsl_loss.json");
    }
    FailureNotifier::resetThrottle();
    notices = 0;
}

// Returns an empty Review when no signal comes within 20 seconds. Both lists arrive as arguments
// of a single signal, the highlights first.
Review TestPmsl::runWorker(bool jxNew, const QString &date)
{
    testsupport::OnThread<PMSL> worker;
    QSignalSpy spy(worker.get(), &PMSL::pmslFinished);
    // run is looked up by name at run time, so the types and the order here, date and then jxNew,
    // have to match its declaration.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew));
    Review review;
    if (!testsupport::received(spy, 20000))
        return review;
    // A second result could only come of the run, and it has ended.
    workerwaits::runsEnded(worker.get());
    review.highlights = spy.at(0).at(0).value<Rows>();
    review.losses = spy.at(0).at(1).value<Rows>();
    review.emissions = spy.size();
    return review;
}

void TestPmsl::rows()
{
    const Review review = runWorker(false, "2024-03-14");
    QCOMPARE(review.emissions, 1);
    const Rows highlights {
        {"600001", "甲股份", "1700000000", "涨停", "机器人", "机器人板块率先涨停"},
        // A highlight of no stock is no row. A code sent as a number reads as its digits; a time sent as text
        // counts; a tag that is no text is empty.
        {"300002", "丙股份", "1700000060", "", "芯片", "芯片冲高回落"},
        // No time: 0.
        {"300001", "乙科技", "0", "炸板", "算力", "算力分歧"},
    };
    QCOMPARE(review.highlights, highlights);
    const Rows losses {
        // "5.2%" and 5.2 both give 5.2; the drawdown keeps six significant digits.
        {"300001", "乙科技", "5.2", "-12.3457", "芯片"},
        {"600002", "丙股份", "5.2", "0.1", "算力"},
        // Fewer than seven values: no plate.
        {"600003", "丁股份", "-3", "-8.5", ""},
    };
    QCOMPARE(review.losses, losses);
}

void TestPmsl::liveAndHistoryRequests_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("highlights");
    QTest::addColumn<QString>("losses");
    // The live targets carry no date although the test passes one, and the highlights target ends
    // with a bare &.
    QTest::newRow("live") << true
                          << sectorhosts::QUOTE2 + "?a=GetPMSL_PMLD&st=1000&c=FuPanLa&PhoneOSNew=1&Index=0&"
                          << sectorhosts::QUOTE2 + "?a=GetPMSL_KQXY&c=FuPanLa&PhoneOSNew=1";
    QTest::newRow("history") << false
                             << sectorhosts::HISTORY +
                                    "?a=GetPMSL_PMLD&st=1000&c=FuPanLa&PhoneOSNew=1&Index=0&Date=2024-03-14"
                             << sectorhosts::HISTORY + "?a=GetPMSL_KQXY&c=FuPanLa&PhoneOSNew=1&Date=2024-03-14";
}

void TestPmsl::liveAndHistoryRequests()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, highlights);
    QFETCH(QString, losses);
    const Review review = runWorker(jxNew, "2024-03-14");
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 2);
    // The highlights are asked for first, then the losses.
    QCOMPARE(QString::fromUtf8(sent.at(0).target), highlights);
    QCOMPARE(QString::fromUtf8(sent.at(1).target), losses);
    for (const RecordedRequest &r : sent) {
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    QCOMPARE(review.highlights.size(), 3);
    QCOMPARE(review.losses.size(), 3);
}

void TestPmsl::failedListsAreEmpty_data()
{
    QTest::addColumn<bool>("highlightsFail");
    QTest::addColumn<bool>("lossesFail");
    QTest::newRow("both") << true << true;
    QTest::newRow("highlights only") << true << false;
    QTest::newRow("losses only") << false << true;
}

void TestPmsl::failedListsAreEmpty()
{
    QFETCH(bool, highlightsFail);
    QFETCH(bool, lossesFail);
    // The routes from init have the same keys and would answer first, so they have to go before a
    // failing one is added.
    service.clearRoutes();
    if (highlightsFail)
        service.route(sectorhosts::HISTORY, {{"a", "GetPMSL_PMLD"}}, "{\"List\":[]}", 502);
    else
        service.routeFile(sectorhosts::HISTORY, {{"a", "GetPMSL_PMLD"}}, "sentiment/pmsl_highlights.json");
    if (lossesFail)
        service.route(sectorhosts::HISTORY, {{"a", "GetPMSL_KQXY"}}, "{\"list\":[]}");
    else
        service.routeFile(sectorhosts::HISTORY, {{"a", "GetPMSL_KQXY"}}, "sentiment/pmsl_loss.json");
    const Review review = runWorker(false, "2024-03-14");
    QCOMPARE(review.emissions, 1);
    // The lists fail independently: the one that was answered still arrives with its 3 rows.
    QCOMPARE(review.highlights.size(), highlightsFail ? 0 : 3);
    QCOMPARE(review.losses.size(), lossesFail ? 0 : 3);
    // A failed request and a reply without its list are reported once for the run.
    QTRY_COMPARE(notices, 1);
}

void TestPmsl::historyDayThatIsNoDateIsNotSent()
{
    // Put into the target, this text would add a parameter of its own. Nothing is sent, neither
    // list is asked for, and the run still ends with one signal.
    const Review review = runWorker(false, QStringLiteral("2024-03-14&Index=9"));
    QCOMPARE(review.emissions, 1);
    QVERIFY(service.requests().isEmpty());
    QCOMPARE(review.highlights, Rows());
}

QTEST_MAIN(TestPmsl)
#include "tst_pmsl.moc"
