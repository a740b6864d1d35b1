/*
 * Checks the TTXW worker, which asks three news sources in each run and turns their replies into
 * rows of three texts. The parsing helpers are tested directly on small JSON values. For whole
 * runs, routeAll or the test sets the replies, and runWorker starts the worker, waits until it is
 * at rest and returns what its two signals carried: ttxwFinished per item or per reply, and
 * ttxwAnswered once per source. Clock, failure count and notice throttle are shared state, which
 * init sets afresh before each test.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/services.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/news/ttxw.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
const QString THS_PATH = QStringLiteral("/pclient/news/push/stock/1.json");
const QString VRN_PATH = QStringLiteral("/w1/api/index.php");
const QString DC_PATH = QStringLiteral("/comm/web/getFastNewsList");
const QByteArray BROWSER_89 = "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
                              "Chrome/89.0.4389.114 Safari/537.36";

QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// The two arguments of either signal: the rows and the tag of the source they came from.
struct Emission
{
    Rows rows;
    QString tag;
};
}

class TestTtxw : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void flashTimes_data();
    void flashTimes();
    void stocksText_data();
    void stocksText();
    void appRowsSkipElementsOfAnotherKind();
    void flashesOfAnotherKindGiveNoRow();
    void threeRequestsByteForByte();
    void signalsPerItemAndPerReply();
    void eachSourceAnswersWholeOnce();
    void emptyAndFailedRepliesEmitNothing_data();
    void emptyAndFailedRepliesEmitNothing();
    void secondStartWaitsForTheFirstRun();

private:
    // The emissions of ttxwFinished; those of ttxwAnswered go to `answers` when given.
    QList<Emission> runWorker(int starts = 1, int expected = 0, QList<Emission> *answers = nullptr);
    void routeAll();
    FakeService service;
    int failures = 0;
};

void TestTtxw::initTestCase()
{
    // Market time is UTC+8 on every machine; this one runs elsewhere.
    qputenv("TZ", "America/New_York");
    QVERIFY(service.start());
    // Counts the notices shown, which the tests read through failures.
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestTtxw::init()
{
    testsupport::useFakeHosts(service);
    service.clearRoutes();
    service.clearRequests();
    // Without this, a notice from an earlier data row could hold back the one that the next row
    // waits for.
    FailureNotifier::resetThrottle();
    failures = 0;
    // 02:00 UTC is 10:00 market time, or 1734314400000 in milliseconds. The same number is
    // expected in the request to DC_PATH.
    Clock::setNow(QDateTime(QDate(2024, 12, 16), QTime(2, 0), Qt::UTC));
}

// Gives the real time back, even after a failed test.
void TestTtxw::cleanup()
{
    Clock::reset();
}

void TestTtxw::routeAll()
{
    service.routeFile(THS_PATH, {}, "news/ths_list.json");
    service.routeFile(VRN_PATH, {{"c", "PCNewsFlash"}}, "news/vrn_flash.json");
    service.routeFile(DC_PATH, {}, "news/dc_fast.json");
}

// Starts the worker `starts` times without waiting in between. `expected` is the least number of
// ttxwFinished signals to wait for; with 0, the requests alone end the first wait. A timeout only
// logs a warning, and the counts compared by the callers then make the test fail.
QList<Emission> TestTtxw::runWorker(int starts, int expected, QList<Emission> *answers)
{
    testsupport::OnThread<TTXW> worker;
    QSignalSpy spy(worker.get(), &TTXW::ttxwFinished);
    QSignalSpy answered(worker.get(), &TTXW::ttxwAnswered);
    for (int i = 0; i < starts; ++i)
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    // Every request answered and every reply read: nothing more can come.
    if (!QTest::qWaitFor([&] { return service.requests().size() == 3 * starts && spy.size() >= expected; }, 10000))
        qWarning("the worker did not finish in time");
    // A request is recorded before its reply has been handled, so this second wait is needed. It
    // also lets surplus signals arrive, which would otherwise go unnoticed.
    workerwaits::runsEnded(worker.get());
    QList<Emission> out;
    for (const QList<QVariant> &args : spy)
        out.append({args.at(0).value<Rows>(), args.at(1).toString()});
    if (answers) {
        answers->clear();
        for (const QList<QVariant> &args : answered)
            answers->append({args.at(0).value<Rows>(), args.at(1).toString()});
    }
    return out;
}

void TestTtxw::flashTimes_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("seconds") << QJsonValue(1734314400) << "2024-12-16 10:00:00";
    // Seconds and milliseconds are told apart by the value itself: both numbers here must give
    // 10:00:00. The second is written as a double because it does not fit an int.
    QTest::newRow("the same instant in milliseconds") << QJsonValue(1734314400000.0) << "2024-12-16 10:00:00";
    QTest::newRow("seconds as text") << QJsonValue("1734314400") << "2024-12-16 10:00:00";
    // A missing time must give dashes; read as 0 it would show a date in 1970.
    QTest::newRow("missing is no time") << QJsonValue() << "--";
    QTest::newRow("no number is no time") << QJsonValue("soon") << "--";
}

void TestTtxw::flashTimes()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    QCOMPARE(ttxw::flashTime(value), text);
}

void TestTtxw::stocksText_data()
{
    QTest::addColumn<QByteArray>("stocks");
    QTest::addColumn<QString>("text");
    // The code is the second element and the name the third; the first and any fourth are left
    // out. Each stock ends with "; ", the last one included.
    QTest::newRow("two qualifying") << QByteArray(R"([["a","600001","甲"],["b","000002","乙",1]])")
                                    << "600001: 甲; 000002: 乙; ";
    // An entry needs at least three elements, since the name would be missing otherwise.
    QTest::newRow("two entries add nothing") << QByteArray(R"([["a","600001"]])") << "";
    QTest::newRow("not an array") << QByteArray(R"(["600001"])") << "";
    QTest::newRow("none") << QByteArray("[]") << "";
}

void TestTtxw::stocksText()
{
    QFETCH(QByteArray, stocks);
    QFETCH(QString, text);
    QCOMPARE(ttxw::stocksText(QJsonDocument::fromJson(stocks).array()), text);
}

void TestTtxw::appRowsSkipElementsOfAnotherKind()
{
    // The fixture's third element is no object: it gives no row.
    const Rows rows = ttxw::parseAppNews(json(FakeService::fixture("news/vrn_flash.json")));
    QCOMPARE(rows.size(), 2);
    // The columns are stocks, headline with its source in brackets, and time.
    QCOMPARE(rows.at(0), (QStringList{"002371: 北方华创; 688012: 中微公司; ", "半导体设备订单超预期(财联社)",
                                      "2024-12-16 10:00:00"}));
    // Without stocks the first column is empty but kept, and without a source the brackets stay
    // empty.
    QCOMPARE(rows.at(1), (QStringList{"", "两市成交额突破1.5万亿()", "2024-12-16 10:00:00"}));
}

// A flash that is no object has no headline of its type: no row "||--".
void TestTtxw::flashesOfAnotherKindGiveNoRow()
{
    const QJsonObject ths = json(R"({"data":{"list":[7,{"title":"甲","digest":"乙","ctime":"1734314400"}]}})");
    // The 7 in front is skipped without ending the loop, so the flash after it still gives its
    // row.
    QCOMPARE(ttxw::parseThsNews(ths).size(), 1);
    const QJsonObject dc = json(R"({"data":{"fastNewsList":["x",{"title":"甲","summary":"乙","showTime":"10:00"}]}})");
    // showTime is passed on as the text it is, not converted like the ctime of the other source.
    QCOMPARE(ttxw::parseDcNews(dc), (Rows{{"甲", "乙", "10:00"}}));
}

void TestTtxw::threeRequestsByteForByte()
{
    routeAll();
    // Six signals are three items from THS_PATH, one whole reply from VRN_PATH and two items from
    // DC_PATH.
    runWorker(1, 6);
    // value(0) gives an empty record when no request came, so the comparisons fail instead of the
    // index going out of range.
    const RecordedRequest ths = service.requestsTo(THS_PATH).value(0);
    QCOMPARE(ths.method, QByteArray("GET"));
    QCOMPARE(ths.target, QByteArray("/pclient/news/push/stock/1.json"));
    QCOMPARE(ths.header("user-agent"), BROWSER_89);
    QVERIFY(!ths.hasHeader("content-type"));

    const RecordedRequest vrn = service.requestsTo(VRN_PATH).value(0);
    QCOMPARE(vrn.method, QByteArray("POST"));
    QCOMPARE(vrn.target, QByteArray("/w1/api/index.php?apiv=w39&PhoneOSNew=1&VerSion=5.18.0.2"));
    QCOMPARE(vrn.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // No agent of ours: the framework sends its own default.
    QCOMPARE(vrn.header("user-agent"), QByteArray("Mozilla/5.0"));
    // The body is compared as text, so the order of the form fields counts as well as their
    // values.
    QCOMPARE(vrn.body, QByteArray("c=PCNewsFlash&a=GetList&Index=0&st=20&Type=0&UserID=1000009&Token=")
                           + testsupport::testToken(9).toUtf8()
                           + "&DeviceID=dev4-0000-0000-0000-000000000000");

    const RecordedRequest dc = service.requestsTo(DC_PATH).value(0);
    QCOMPARE(dc.method, QByteArray("GET"));
    QCOMPARE(dc.target, QByteArray("/comm/web/getFastNewsList?client=web&biz=web_724&fastColumn=102&sortEnd=&pageSize=50"
                                   "&req_trace=7237751351994&_=1734314400000"));
    QCOMPARE(dc.header("user-agent"), BROWSER_89);
    QVERIFY(!dc.hasHeader("content-type"));
}

void TestTtxw::signalsPerItemAndPerReply()
{
    routeAll();
    const QList<Emission> all = runWorker(1, 6);
    QList<Emission> ths, vrn, dc;
    for (const Emission &e : all)
        (e.tag == "ths" ? ths : e.tag == "vrn" ? vrn : dc).append(e);
    QCOMPARE(all.size(), 6);
    QCOMPARE(ths.size(), 3);
    QCOMPARE(vrn.size(), 1);
    QCOMPARE(dc.size(), 2);
    for (const QList<Emission> &one : {ths, dc})
        for (const Emission &e : one)
            QCOMPARE(e.rows.size(), 1);
    // Texts go out as the service gave them; the page escapes them.
    QCOMPARE(ths.at(0).rows.at(0), (QStringList{"央行开展逆回购操作", "今日开展1000亿元逆回购", "2024-12-16 10:00:00"}));
    QCOMPARE(ths.at(1).rows.at(0), (QStringList{"<b>机器人</b>板块走强", "多股涨停 & 资金流入", "2024-12-16 09:55:00"}));
    // The third item has no usable time and must still be delivered, with dashes in that column.
    QCOMPARE(ths.at(2).rows.at(0).at(2), QString("--"));
    QCOMPARE(vrn.at(0).rows.size(), 2);
    QCOMPARE(dc.at(0).rows.at(0), (QStringList{"沪指午间收涨0.5%", "创业板指涨1.2%", "2024-12-16 11:30:05"}));
    // A relative time from the service stays as it is.
    QCOMPARE(dc.at(1).rows.at(0).at(2), QString("昨天 15:00"));
    QCOMPARE(failures, 0);
}

// Beside its signals per item, each source's answer goes out once whole: the rows of its items, in list order.
void TestTtxw::eachSourceAnswersWholeOnce()
{
    routeAll();
    QList<Emission> answers;
    const QList<Emission> items = runWorker(1, 6, &answers);
    QCOMPARE(answers.size(), 3);
    for (const QString &tag : {ttxw::THS_TAG, ttxw::VRN_TAG, ttxw::DC_TAG}) {
        Rows itemRows;
        // Joins the item signals of one source in the order they came. For the source that sends
        // one signal per reply, this is already the whole answer.
        for (const Emission &e : items)
            if (e.tag == tag)
                itemRows += e.rows;
        Rows whole;
        int count = 0;
        for (const Emission &e : answers)
            if (e.tag == tag) {
                whole = e.rows;
                ++count;
            }
        QVERIFY2(count == 1, qPrintable(tag));
        // The check for rows comes first because two empty lists would also be equal.
        QVERIFY2(!whole.isEmpty() && whole == itemRows, qPrintable(tag));
    }
}

void TestTtxw::emptyAndFailedRepliesEmitNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");
    // One body serves the three sources: data.list, data.fastNewsList and List are each read by a
    // different one. Empty lists are a valid answer, so no notice is due.
    QTest::newRow("empty lists") << QByteArray(R"({"data":{"list":[],"fastNewsList":[]},"List":[]})") << 200 << false;
    // The status must count even though the body could be read by one of the sources.
    QTest::newRow("server error") << FakeService::fixture("news/ths_list.json") << 500 << true;
    QTest::newRow("not json") << QByteArray("<html>busy</html>") << 200 << true;
    QTest::newRow("another shape") << QByteArray(R"({"data":[1,2]})") << 200 << true;
}

void TestTtxw::emptyAndFailedRepliesEmitNothing()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, failed);
    for (const QString &path : {THS_PATH, VRN_PATH, DC_PATH})
        service.route(path, {}, body, status);
    QList<Emission> answers;
    QCOMPARE(runWorker(1, 0, &answers).size(), 0);
    QCOMPARE(answers.size(), 0);
    // Only whether a notice appeared is compared, not how many: three sources fail in the same
    // run, and notices are throttled.
    QCOMPARE(failures > 0, failed);
}

// The second start comes while the first may still be running and must be neither dropped nor
// merged: 2 x 3 requests and 2 x 6 signals.
void TestTtxw::secondStartWaitsForTheFirstRun()
{
    routeAll();
    const QList<Emission> all = runWorker(2, 12);
    QCOMPARE(all.size(), 12);
    QCOMPARE(service.requests().size(), 6);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestTtxw)
#include "tst_ttxw.moc"
