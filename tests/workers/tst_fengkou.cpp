/*
 * Runs the FengKou worker against a fake HTTP service and checks what it asks for and what rows it
 * emits. Each test run passes through runWorker(), which queues the worker's run slot, waits for
 * its result signal and hands the rows back. rowForms() and plates() call the parsing functions
 * directly instead, with no request. init() puts the default route back before each test and data
 * row, so a test that needs another reply must clear the routes first.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "common/boardflags.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/sentiment/fengkou.h"

using Rows = QList<QStringList>;

namespace {
// QSignalSpy::wait() misses a signal sent before it started waiting: poll instead.
bool arrived(QSignalSpy &spy)
{
    QElapsedTimer timer;
    timer.start();
    // Each wait lasts 50 ms at most, then the spy is looked at again, so a signal that slipped in
    // between two waits ends the loop as well.
    while (spy.isEmpty() && timer.elapsed() < 20000)
        spy.wait(50);
    // Judged by what the spy holds, not by the result of wait(), which is false for a signal that
    // came earlier.
    return !spy.isEmpty();
}
}

// Qt Test finds the tests by slot name: x_data() fills the rows for x(), so the two must be
// renamed together.
class TestFengKou : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowForms();
    void plates_data();
    void plates();
    void liveAndHistoryRequests_data();
    void liveAndHistoryRequests();
    void boardFilters_data();
    void boardFilters();
    void emptyOrFailedListEmptiesTheTable_data();
    void emptyOrFailedListEmptiesTheTable();
    void historyDateThatIsNoDateIsNotSent();

private:
    Rows runWorker(bool jxNew, const QString &date, BoardFlags flags = BoardFlags());
    FakeService service;
};

void TestFengKou::initTestCase()
{
    // If this fails, Qt Test skips the tests, so none of them runs without the service.
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // Some tests provoke failures on purpose; the empty presenter keeps their notices from being
    // shown.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestFengKou::init()
{
    service.clearRoutes();
    service.clearRequests();
    service.routeFile(vrn::PATH, {{"a", "GetFengKListBest"}}, "fengkou/list.json");
}

Rows TestFengKou::runWorker(bool jxNew, const QString &date, BoardFlags flags)
{
    // Declared before the spy, so the spy is destroyed first, while the worker still exists.
    testsupport::OnThread<FengKou> worker;
    QSignalSpy spy(worker.get(), &FengKou::FengKouFinished);
    // The slot is looked up by name at run time, and the arguments must follow its order: four
    // board flags, then jxNew, then the date. Two swapped bools would still match the signature.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(bool, flags.st), Q_ARG(bool, flags.kc),
                              Q_ARG(bool, flags.cy), Q_ARG(bool, flags.zhuban), Q_ARG(bool, jxNew),
                              Q_ARG(QString, date));
    // The marker row differs from an empty table, so a run that never answers cannot pass a test
    // that expects no rows.
    if (!arrived(spy))
        return {{"no emission"}};
    return spy.at(0).at(0).value<Rows>();
}

void TestFengKou::rowForms()
{
    const QJsonArray list =
        QJsonDocument::fromJson(FakeService::fixture("fengkou/list.json")).object().value("List").toArray();
    // The third column has six significant digits, so a number in the millions turns into exponent
    // form.
    QCOMPARE(fengkou::row(list.at(0).toArray()),
             (QStringList{"600001", "甲股份", "1.23457e+06", "10", "1.23亿", "3.00亿", "1.77亿", "1715910000",
                          "机器人、芯片、算力、汽车、电池、光伏、储能、军工、医药、白酒"}));
    // A strength sent as text reads as 0; an amount below five digits as "0".
    QCOMPARE(fengkou::row(list.at(1).toArray()).mid(2, 5),
             (QStringList{"88.5", "-1.5", "-5000万", "0", "5100万"}));
    QCOMPARE(fengkou::row(list.at(2).toArray()).at(2), QStringLiteral("0"));
    // An empty array still gives all nine columns: empty texts for code, name and plates, "0" for
    // the six numbers between.
    QCOMPARE(fengkou::row(QJsonArray()), (QStringList{"", "", "0", "0", "0", "0", "0", "0", ""}));
}

void TestFengKou::plates_data()
{
    // The limit is ten names: one case above it, one exactly on it, one below.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shown");
    QTest::newRow("twelve") << 12 << 10;
    QTest::newRow("ten") << 10 << 10;
    QTest::newRow("one") << 1 << 1;
}

void TestFengKou::plates()
{
    QFETCH(int, count);
    QFETCH(int, shown);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("板块%1").arg(i);
    // With twelve names, 板块0 to 板块9 stay and no separator is left at the end.
    QCOMPARE(fengkou::firstPlates(names.join("、")), names.mid(0, shown).join("、"));
}

void TestFengKou::liveAndHistoryRequests_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("target");
    const QString token = testsupport::testToken(1);
    // The live query has no PhoneOSNew and no day.
    QTest::newRow("live") << true
                          << QStringLiteral("/w1/api/index.php?c=StockFengKData&a=GetFengKListBest&Time=&UserID=1000001"
                                            "&Token=%1").arg(token);
    // The day is sent without dashes: 2024-03-15 becomes Day=20240315.
    QTest::newRow("history") << false
                             << QStringLiteral("/w1/api/index.php?PhoneOSNew=1&c=StockFengKData&a=GetFengKListBest"
                                               "&Time=&Day=20240315&UserID=1000001&Token=%1").arg(token);
}

void TestFengKou::liveAndHistoryRequests()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, target);
    // Both cases pass the same date, so the live case also shows that the date is left out of its
    // query.
    const Rows rows = runWorker(jxNew, QStringLiteral("2024-03-15"));
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest r = service.requests().at(0);
    // The target is compared as one string, so the order of the parameters counts too.
    QCOMPARE(QString::fromUtf8(r.target), target);
    QCOMPARE(r.header("content-type"), QByteArray("application/json"));
    QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(testsupport::codesOf(rows), (QStringList{"600001", "300001", "688001", "000001", "830001"}));
}

void TestFengKou::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    // A set flag drops its stocks. 000001 falls to the main board flag and to the st flag alike,
    // while 830001 passes all four.
    QTest::newRow("main board") << false << false << false << true << QStringList{"300001", "688001", "830001"};
    QTest::newRow("st") << true << false << false << false << QStringList{"600001", "300001", "688001", "830001"};
    QTest::newRow("star and chinext") << false << true << true << false << QStringList{"600001", "000001", "830001"};
    QTest::newRow("all") << true << true << true << true << QStringList{"830001"};
}

void TestFengKou::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    QCOMPARE(testsupport::codesOf(runWorker(false, "2024-03-15", BoardFlags::of(st, kc, cy, zhuban))), codes);
}

void TestFengKou::emptyOrFailedListEmptiesTheTable_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("empty list") << QByteArray("{\"List\":[]}") << 200;
    QTest::newRow("no list") << QByteArray("{}") << 200;
    // The body holds a usable stock, so the empty table can come only from the status.
    QTest::newRow("failed") << QByteArray("{\"List\":[[\"600001\"]]}") << 500;
}

void TestFengKou::emptyOrFailedListEmptiesTheTable()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // The route set by init() must go first, or the full list could still answer.
    service.clearRoutes();
    service.route(vrn::PATH, {}, body, status);
    // One emission, empty: the table does not keep another day's stocks.
    QCOMPARE(runWorker(true, "2024-03-15"), Rows());
}

void TestFengKou::historyDateThatIsNoDateIsNotSent()
{
    // A good date with a parameter tacked on, a date in another order, and a null string.
    for (const QString &date : {QStringLiteral("2024-03-15&Day=1"), QStringLiteral("15.03.2024"), QString()}) {
        // init() does not run between the turns of this loop, so the requests are cleared here.
        service.clearRequests();
        QCOMPARE(runWorker(false, date), Rows());
        QVERIFY2(service.requests().isEmpty(), qPrintable(date));
    }
}

// The test class stands in a .cpp file, so the moc output has to be included below it.
QTEST_MAIN(TestFengKou)
#include "tst_fengkou.moc"
