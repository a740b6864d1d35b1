/*
 * Runs the SCQX worker against a local fake service and checks its row conversion, its request and
 * what it emits when a reply holds no usable day. The conversion tests call scqx::row directly on
 * parsed JSON. The others go through runWorker(), which queues starts on the worker's own thread
 * and collects the rows of its finished signal. A presenter installed once for the whole class
 * counts failure notices, and init() sets that count back and restores the good route before each
 * test row.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/sentiment/scqx.h"

using Rows = QList<QStringList>;

class TestScqx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowConversions_data();
    void rowConversions();
    void requestIsTheWholeSeries();
    void emptyOrFailedReplies_data();
    void emptyOrFailedReplies();

private:
    QList<Rows> runWorker(const QList<QPair<QString, bool>> &starts);
    FakeService service;
    // Raised by the presenter that initTestCase() installs, and set to 0 in init(), so a test sees
    // the notices of its own row.
    int notices = 0;
};

void TestScqx::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestScqx::init()
{
    service.clearRoutes();
    service.clearRequests();
    service.routeFile(QStringLiteral("/TQLEX"), {{"Entry", "CWServ.cfg_tk_scqx"}}, "sentiment/scqx_series.json");
    FailureNotifier::resetThrottle();
    notices = 0;
}

// All starts are queued before the first wait, so a later one can arrive while an earlier one is
// still at work. The result holds one entry per emission, in the order they came; after 20 seconds
// it returns what has arrived, and the callers' size checks then fail.
QList<Rows> TestScqx::runWorker(const QList<QPair<QString, bool>> &starts)
{
    testsupport::OnThread<SCQX> worker;
    QSignalSpy spy(worker.get(), &SCQX::scqxFinished);
    for (const auto &start : starts)
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, start.first),
                                  Q_ARG(bool, start.second));
    QList<Rows> out;
    QElapsedTimer timer;
    timer.start();
    // The size is tested before each wait, so a signal that is already recorded costs no further
    // 50 ms.
    while (spy.size() < starts.size() && timer.elapsed() < 20000)
        spy.wait(50);
    for (const QList<QVariant> &args : spy)
        out.append(args.at(0).value<Rows>());
    return out;
}

void TestScqx::rowConversions_data()
{
    QTest::addColumn<QByteArray>("day");
    QTest::addColumn<QStringList>("row");
    // 57.5 becomes "58" and -0.5 becomes "0", not "-1". The whole numbers pass unchanged, and the
    // fourth cell is taken as text.
    QTest::newRow("rounded, whole, text") << QByteArray(R"(["20240314",57.5,12,"5",6,10,20,80,-0.5,3])")
                                          << QStringList{"20240314", "58", "12", "5", "6", "10", "20", "80", "0", "3"};
    // A day as a number gives the same digits; halves round upward; a fraction, a text or a number where a
    // whole number or a text is read gives "0" or the empty text.
    QTest::newRow("other forms") << QByteArray(R"([20240315,2.5,3.7,5,"6",11,21,81,-2.5,4])")
                                 << QStringList{"20240315", "3", "0", "", "0", "11", "21", "81", "-2", "4"};
    // Missing cells read like cells of a wrong type, so the row has ten columns whatever the
    // length of the day: 1.4 gives "1" and the eight absent cells give their defaults.
    QTest::newRow("short") << QByteArray(R"([20240318,1.4])")
                           << QStringList{"20240318", "1", "0", "", "0", "0", "0", "0", "0", "0"};
    QTest::newRow("empty") << QByteArray("[]") << QStringList{"", "0", "0", "", "0", "0", "0", "0", "0", "0"};
    QTest::newRow("no numbers") << QByteArray(R"([true,"57",null,{},1e400,"x",[],false,"2",1.5])")
                                << QStringList{"", "0", "0", "", "0", "0", "0", "0", "0", "0"};
}

void TestScqx::rowConversions()
{
    QFETCH(QByteArray, day);
    QFETCH(QStringList, row);
    QCOMPARE(scqx::row(QJsonDocument::fromJson(day).array()), row);
}

void TestScqx::requestIsTheWholeSeries()
{
    // Neither the day nor the newest-day flag reaches the request.
    const QList<Rows> results = runWorker({{"2024-03-14", false}, {"2024-03-15", true}});
    QCOMPARE(results.size(), 2);
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 2);
    for (const RecordedRequest &r : sent) {
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, QByteArray("/TQLEX?Entry=CWServ.cfg_tk_scqx&RI="));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
        QCOMPARE(r.body, QByteArray("{\n    \"Params\": [\n    ]\n}\n"));
    }
    for (const Rows &rows : results) {
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).at(0), QStringLiteral("20240314"));
        QCOMPARE(rows.at(1).at(0), QStringLiteral("20240315"));
    }
    QCOMPARE(notices, 0);
}

void TestScqx::emptyOrFailedReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expectedNotices");
    // A mood curve without a day is no answer.
    QTest::newRow("empty series") << QByteArray(R"({"ResultSets":[{"Content":[]}]})") << 200 << 1;
    // The list is not empty here, but neither 1 nor "x" is an array, so no day remains and the
    // outcome is that of an empty series.
    QTest::newRow("no day in the series") << QByteArray(R"({"ResultSets":[{"Content":[1,"x"]}]})") << 200 << 1;
    QTest::newRow("no content") << QByteArray(R"({"ResultSets":[{}]})") << 200 << 1;
    QTest::newRow("no result sets") << QByteArray(R"({"Content":[["20240314"]]})") << 200 << 1;
    QTest::newRow("not json") << QByteArray("busy") << 200 << 1;
    // The body alone would give a day; the status 503 is what makes the reply a failure.
    QTest::newRow("failed") << QByteArray(R"({"ResultSets":[{"Content":[["20240314"]]}]})") << 503 << 1;
}

void TestScqx::emptyOrFailedReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, expectedNotices);
    service.clearRoutes();
    service.route(QStringLiteral("/TQLEX"), {}, body, status);
    const QList<Rows> results = runWorker({{"2024-03-14", false}});
    // One emission with no rows is expected, not silence: without an emission the outer list would
    // be empty and the comparison would fail.
    QCOMPARE(results, QList<Rows>{Rows()});
    QTRY_COMPARE(notices, expectedNotices);
}

QTEST_MAIN(TestScqx)
#include "tst_scqx.moc"
