/*
 * Checks the DPZB worker, which fetches a list of timed market comments with the stocks named
 * under each and emits them as three lists. The parsing helpers dpzb::stockRow and
 * dpzb::parseComments are called directly with small JSON pieces; whole runs go through
 * runWorker() against a fake HTTP service. The lists are parallel, so entry i of the data,
 * comments and times belongs to one comment. init() clears the shared service and failure count
 * before each case, and routes are set after that.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/news/dpzb.h"

using Rows = QList<QStringList>;

namespace {
const QString PATH = QStringLiteral("/w1/api/index.php");

struct Result
{
    // Stays false when no signal came in time, which tells a timeout from a run that emitted empty
    // lists.
    bool emitted = false;
    QList<Rows> data;
    QStringList comments;
    QStringList times;
};
}

class TestDpzb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void stockRows_data();
    void stockRows();
    void commentTimes_data();
    void commentTimes();
    void liveAndHistoryRequests_data();
    void liveAndHistoryRequests();
    void emptyAndFailedReplies_data();
    void emptyAndFailedReplies();
    void refusedDateIsNotSent();

private:
    Result runWorker(const QString &date, bool jxNew);
    FakeService service;
    int failures = 0;
};

void TestDpzb::initTestCase()
{
    // London is eight hours behind market time in December, so a time formatted in the machine's
    // zone would come out as 02:00 instead of 10:00. It is set before any worker runs.
    qputenv("TZ", "Europe/London");
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestDpzb::init()
{
    service.clearRoutes();
    service.clearRequests();
    FailureNotifier::resetThrottle();
    failures = 0;
}

// `jxNew` picks the live request; false picks the history request, the one that carries the date.
Result TestDpzb::runWorker(const QString &date, bool jxNew)
{
    testsupport::OnThread<DPZB> worker;
    QSignalSpy spy(worker.get(), &DPZB::dpzbFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, jxNew));
    Result result;
    if (!testsupport::received(spy, 20000))
        return result;
    result.emitted = true;
    result.data = spy.at(0).at(0).value<QList<Rows>>();
    result.comments = spy.at(0).at(1).toStringList();
    result.times = spy.at(0).at(2).toStringList();
    worker.join();
    return result;
}

// A row is code, name and change. A missing change stays empty, while one that cannot be read as a
// number becomes 0.
void TestDpzb::stockRows_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("number in its shortest form") << QByteArray(R"(["600030","中信证券",3.125])")
                                                 << QStringList{"600030", "中信证券", "3.125"};
    QTest::newRow("whole number") << QByteArray(R"(["600030","中信证券",10])") << QStringList{"600030", "中信证券", "10"};
    QTest::newRow("two elements leave the change empty") << QByteArray(R"(["600030","中信证券"])")
                                                         << QStringList{"600030", "中信证券", ""};
    // The code must be a text: the number 600030 gives an empty cell, as does the null name. A
    // change sent as text is accepted.
    QTest::newRow("code that is no text") << QByteArray(R"([600030,null,"-1.2"])") << QStringList{"", "", "-1.2"};
    QTest::newRow("change that is no number") << QByteArray(R"(["600030","中信证券","abc"])")
                                              << QStringList{"600030", "中信证券", "0"};
}

void TestDpzb::stockRows()
{
    QFETCH(QByteArray, stock);
    QFETCH(QStringList, row);
    QCOMPARE(dpzb::stockRow(QJsonDocument::fromJson(stock).array()), row);
}

void TestDpzb::commentTimes_data()
{
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QString>("text");
    // 1734314400 is 02:00 UTC on 16 December 2024, which is 10:00 at UTC+8.
    QTest::newRow("seconds at market time") << QByteArray("1734314400") << "10:00";
    QTest::newRow("as a text") << QByteArray(R"("1734314400")") << "10:00";
    // Their milliseconds would not fit a 64-bit number.
    QTest::newRow("a time past any date shows none") << QByteArray("17115559715909648") << "--";
    QTest::newRow("nor one before any") << QByteArray("-17115559715909648") << "--";
}

void TestDpzb::commentTimes()
{
    QFETCH(QByteArray, time);
    QFETCH(QString, text);
    // The time is pasted in without quotes, so a case can give a bare number or bring its own
    // quotes to make it a text.
    const QByteArray body = R"({"List":[{"Comment":"x","Time":)" + time + "}]}";
    QCOMPARE(dpzb::parseComments(QJsonDocument::fromJson(body).object()).timeList, QStringList{text});
}

void TestDpzb::liveAndHistoryRequests_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("target");
    // A date is passed in this case too, but the live address must not contain it.
    QTest::newRow("live") << true << "/w1/api/index.php?a=ZhiBoContent&c=ConceptionPoint&PhoneOSNew=1&index=0";
    QTest::newRow("history")
        << false << "/w1/api/index.php?a=ZhiBoContent&st=0&c=HisConceptionPoint&PhoneOSNew=1&index=0&Date=2024-12-13";
}

void TestDpzb::liveAndHistoryRequests()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, target);
    service.routeFile(PATH, {}, "news/dpzb_comments.json");
    const Result result = runWorker("2024-12-13", jxNew);
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest sent = service.requests().at(0);
    // Compared as one string, so the order of the parameters counts as well.
    QCOMPARE(QString::fromUtf8(sent.target), target);
    QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(result.comments, (QStringList{"机器人板块集体走强，多股涨停", "券商股午后拉升"}));
    // Market time, whatever the machine's zone.
    QCOMPARE(result.times, (QStringList{"09:30", "12:00"}));
    QCOMPARE(result.data.size(), 2);
    QCOMPARE(result.data.at(0), (Rows{{"300024", "机器人", "10.02"}, {"002527", "新时达", "-1.5"},
                                      {"603728", "鸣志电器", "0"}}));
    // The last change is empty and not 0: a stock that came without a change must not look
    // unchanged.
    QCOMPARE(result.data.at(1), (Rows{{"600030", "中信证券", "3.125"}, {"601688", "华泰证券", ""}}));
    QCOMPARE(failures, 0);
}

void TestDpzb::emptyAndFailedReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");
    QTest::newRow("quiet day") << QByteArray(R"({"List":[]})") << 200 << false;
    QTest::newRow("time zero is no time") << QByteArray(R"({"List":[{"Comment":"x","Time":0}]})") << 200 << false;
    QTest::newRow("no list") << QByteArray(R"({"errcode":"1"})") << 200 << true;
    // The body is a good one, so the status alone has to make this a failure.
    QTest::newRow("server error") << FakeService::fixture("news/dpzb_comments.json") << 502 << true;
}

void TestDpzb::emptyAndFailedReplies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, failed);
    service.route(PATH, {}, body, status);
    const Result result = runWorker("2024-12-13", true);
    QVERIFY(result.emitted);
    // Asks just whether there was a notice, not how many.
    QCOMPARE(failures > 0, failed);
    // The lists must match in length after a failure too, since a reader uses one index for all
    // three.
    QCOMPARE(result.data.size(), result.comments.size());
    QCOMPARE(result.times.size(), result.comments.size());
    // Reached by the comment with time zero: it is kept, shows "--" for its time and has no stock
    // rows.
    if (!result.times.isEmpty()) {
        QCOMPARE(result.times.at(0), QString("--"));
        QCOMPARE(result.data.at(0), Rows());
    }
}

void TestDpzb::refusedDateIsNotSent()
{
    service.routeFile(PATH, {}, "news/dpzb_comments.json");
    // Put into the address as it stands, this text would add a second "c" parameter. History mode
    // is used because live requests carry no date.
    const Result result = runWorker("2024-12-13&c=Other", false);
    // The signal comes although nothing was sent, so a caller waiting for the result is not left
    // hanging.
    QVERIFY(result.emitted);
    QCOMPARE(service.requests().size(), 0);
    QVERIFY(result.comments.isEmpty());
}

QTEST_MAIN(TestDpzb)
#include "tst_dpzb.moc"
