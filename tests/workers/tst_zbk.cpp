/*
 * Checks which request the ZBK worker sends for each mix of live, history and time window, how it
 * turns the reply into rows and codes, and how overlapping runs behave. The worker answers through
 * two overloads of zbkFinished: one carries the rows with their codes, the other a single false
 * when there is nothing to show. Failures are told apart from empty answers by a counter that the
 * FailureNotifier presenter raises. Tests connect their spies, queue a run with start() and then
 * wait, since start() itself returns at once.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/zbk.h"

using Rows = QList<QStringList>;

class TestZbk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void eachModeSendsItsQuery_data();
    void eachModeSendsItsQuery();
    void rowsAndCodes();
    void noSubPlatesOrFailure();
    void onlyTheLatestClickIsShown();

private:
    void start(ZBK *worker, const QString &code, bool jxNew, bool begin, const QString &end);
    FakeService service;
    int failures = 0;
};

void TestZbk::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestZbk::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Without this, a notice from an earlier test or loop pass could hold back the next one and
    // leave the count at 0.
    FailureNotifier::resetThrottle();
    failures = 0;
}

// Only queues the call onto the worker's thread. The date is fixed, so live targets without a Date
// show that it is left out there, and the window's begin text is left empty.
void TestZbk::start(ZBK *worker, const QString &code, bool jxNew, bool begin, const QString &end)
{
    QMetaObject::invokeMethod(worker, "run", Qt::QueuedConnection, Q_ARG(QString, code), Q_ARG(bool, jxNew),
                              Q_ARG(QString, "2024-05-17"), Q_ARG(bool, begin), Q_ARG(QString, QString()),
                              Q_ARG(QString, end));
}

void TestZbk::eachModeSendsItsQuery_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<bool>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QByteArray>("target"); // empty: nothing is sent
    const QByteArray quote = sectorhosts::QUOTE.toUtf8();
    const QByteArray history = sectorhosts::HISTORY.toUtf8();
    QTest::newRow("live") << true << false << "" << quote + "?a=SonPlate_Info&c=ZhiShuRanking&PhoneOSNew=1&PlateID=801001";
    // The end is typed with a full-width colon here and a plain one in "history window"; both are
    // sent as DEnd=1130. A live window also drops PhoneOSNew.
    QTest::newRow("live window") << true << true << u8"11：30"
                                 << quote + "?a=SonPlate_Info&c=ZhiShuRanking&DEnd=1130&PlateID=801001";
    // An empty end is allowed and sent as an empty DEnd, unlike "11:30&x" below, which is refused.
    QTest::newRow("empty window end") << true << true << ""
                                      << quote + "?a=SonPlate_Info&c=ZhiShuRanking&DEnd=&PlateID=801001";
    QTest::newRow("history") << false << false << ""
                             << history + "?a=SonPlate_Info&c=ZhiShuRanking&IsShow=1&Date=2024-05-17&PlateID=801001";
    QTest::newRow("history window")
        << false << true << "11:30"
        << history + "?a=SonPlate_Info&c=ZhiShuRanking&DEnd=1130&IsShow=1&Date=2024-05-17&PlateID=801001";
    QTest::newRow("end that is no time") << true << true << "11:30&x" << QByteArray();
}

void TestZbk::eachModeSendsItsQuery()
{
    QFETCH(bool, jxNew);
    QFETCH(bool, begin);
    QFETCH(QString, end);
    QFETCH(QByteArray, target);
    service.routeFile(jxNew ? sectorhosts::QUOTE : sectorhosts::HISTORY, {}, "sectors/zbk.json");
    testsupport::OnThread<ZBK> worker;
    // zbkFinished is overloaded, so the spies name the signature as text; the parameter types pick
    // the overload.
    QSignalSpy rows(worker.get(), SIGNAL(zbkFinished(QList<QStringList>,QStringList)));
    QSignalSpy none(worker.get(), SIGNAL(zbkFinished(bool)));
    start(worker.get(), "801001", jxNew, begin, end);
    // Waits for the sum of both signals, so the wait ends with whichever outcome comes, and the
    // checks below then tell which one it was.
    QTRY_COMPARE_WITH_TIMEOUT(rows.size() + none.size(), 1, 20000);
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), target.isEmpty() ? 0 : 1);
    QCOMPARE(none.size(), target.isEmpty() ? 1 : 0);
    if (!target.isEmpty()) {
        QCOMPARE(sent.at(0).target, target);
        QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.at(0).header("user-agent"), MOBILE_USER_AGENT);
    }
}

void TestZbk::rowsAndCodes()
{
    service.routeFile(sectorhosts::QUOTE, {}, "sectors/zbk.json");
    testsupport::OnThread<ZBK> worker;
    QSignalSpy rows(worker.get(), SIGNAL(zbkFinished(QList<QStringList>,QStringList)));
    start(worker.get(), "801001", true, false, QString());
    QVERIFY(testsupport::received(rows, 20000));
    // Strength rounds half up: 12.5 is 13, -12.5 is -12.
    QCOMPARE(rows.at(0).at(0).value<Rows>(),
             (Rows{{u8"子板块A", "13"}, {u8"子板块B", "-12"}, {u8"子板块C", "12"}}));
    // The codes travel as a list of their own beside the rows, one for each row, and not as a
    // column in them.
    QCOMPARE(rows.at(0).at(1).toStringList(), (QStringList{"801100", "801101", "801102"}));
}

void TestZbk::noSubPlatesOrFailure()
{
    testsupport::LogCapture log;
    for (const auto &reply : {qMakePair(QByteArray("{\"List\":[]}"), 200), qMakePair(QByteArray("{}"), 200),
                              qMakePair(QByteArray("{\"List\":[[1]]}"), 500)}) {
        // QtTest calls init() once for the whole function, so each pass repeats it to drop the
        // previous reply's route and set the failure count back to 0.
        init();
        service.route(sectorhosts::QUOTE, {}, reply.first, reply.second);
        testsupport::OnThread<ZBK> worker;
        QSignalSpy none(worker.get(), SIGNAL(zbkFinished(bool)));
        start(worker.get(), "801001", true, false, QString());
        QVERIFY(testsupport::received(none, 20000));
        QCOMPARE(none.at(0).at(0).toBool(), false);
        // An empty list is an answer; a reply of another shape or an error status is a failure.
        QTRY_COMPARE(failures, reply.first == "{\"List\":[]}" ? 0 : 1);
    }
}

void TestZbk::onlyTheLatestClickIsShown()
{
    // The first plate's reply is slow to come: it must not replace the second plate's sub-plates.
    service.hang(sectorhosts::QUOTE, {{"PlateID", "801001"}});
    service.routeFile(sectorhosts::QUOTE, {{"PlateID", "801002"}}, "sectors/zbk.json");
    testsupport::OnThread<ZBK> worker;
    QSignalSpy rows(worker.get(), SIGNAL(zbkFinished(QList<QStringList>,QStringList)));
    QSignalSpy none(worker.get(), SIGNAL(zbkFinished(bool)));
    start(worker.get(), "801001", true, false, QString());
    // The second click must come while the first request is already out; otherwise the first run
    // might be replaced before it sends anything, and the slow reply would go untested.
    QVERIFY(service.waitForRequests(1));
    start(worker.get(), "801002", true, false, QString());
    QVERIFY(testsupport::received(rows, 20000));
    // Joined before counting, so that a late emission from the first run would show up in the
    // sizes below.
    worker.join();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(1).toStringList().value(0), QStringLiteral("801100"));
    // The reply of the first click is not waited for: it empties nothing and is no failure.
    QCOMPARE(none.size(), 0);
    QCOMPARE(failures, 0);
}

QTEST_MAIN(TestZbk)
#include "tst_zbk.moc"
