// The two workers of the radar page: the intraday radar and the deviation radar.
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/news/pzld.h"
#include "workers/screening/yzyd.h"

using Rows = QList<QStringList>;

namespace {
// Both workers call this one path, so the routes tell their requests apart by the parameter "a".
const QString PATH = QStringLiteral("/w1/api/index.php");

// Text that doesn't parse gives an empty array and no error, so a typo in a test element shows up
// as a row of defaults.
QJsonArray array(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).array();
}
}

class TestRadar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void radarRows_data();
    void radarRows();
    void radarRequestAndRows();
    void radarEmptyAndFailed_data();
    void radarEmptyAndFailed();
    void deviationIndexRows_data();
    void deviationIndexRows();
    void multipleMoveRows_data();
    void multipleMoveRows();
    void deviationRequestsInOrder();
    void oneEmptyListLeavesTheOther_data();
    void oneEmptyListLeavesTheOther();

private:
    FakeService service;
    // Counts the calls of the presenter set in initTestCase(); init() puts it back to 0 before
    // each data row.
    int failures = 0;
};

void TestRadar::initTestCase()
{
    // Sets a local zone that differs from the expected clock times: 1734314400 is 02:00 UTC, which
    // is 11:00 in Tokyo, but the row must say 10:00:00. A conversion through local time would
    // therefore fail.
    qputenv("TZ", "Asia/Tokyo");
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestRadar::init()
{
    service.clearRoutes();
    service.clearRequests();
    FailureNotifier::resetThrottle();
    failures = 0;
}

void TestRadar::radarRows_data()
{
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QStringList>("row");
    QTest::newRow("all fields") << QByteArray(R"({"stockid":"300024","stock_name":"机器人","time":1734314400,
                                                 "status":"快速拉升","LBstatus":"2连板","content":"领涨"})")
                                << QStringList{"300024", "机器人", "10:00:00", "快速拉升", "2连板", "领涨"};
    // No time is no clock time.
    QTest::newRow("time 0") << QByteArray(R"({"stockid":"600519","time":0})")
                            << QStringList{"600519", "", "--", "", "", ""};
    // Only JSON strings count as text: the numeric stockid and status come out as empty cells and
    // are not converted.
    QTest::newRow("missing time, no texts") << QByteArray(R"({"stockid":600519,"status":7})")
                                            << QStringList{"", "", "--", "", "", ""};
    // Its milliseconds would not fit a 64-bit number.
    QTest::newRow("a time past any date shows none") << QByteArray(R"({"stockid":"600519","time":17115559715909648})")
                                                     << QStringList{"600519", "", "--", "", "", ""};
}

void TestRadar::radarRows()
{
    QFETCH(QByteArray, event);
    QFETCH(QStringList, row);
    QCOMPARE(pzld::row(QJsonDocument::fromJson(event).object()), row);
}

// Runs the radar worker once and returns its rows; the date, the second argument of the signal, is
// stored only if the caller passes a pointer. After a timeout the result is a marker row, which
// differs from the empty list that a failed request gives, and the date stays untouched.
Rows runPzld(QString *date = nullptr)
{
    testsupport::OnThread<PZLD> worker;
    QSignalSpy spy(worker.get(), &PZLD::pzldFinished);
    // The method is looked up by name at run time, so a renamed run() would still compile and show
    // up here only as a timeout.
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    if (!testsupport::received(spy, 20000))
        return {{"no signal"}};
    if (date)
        *date = spy.at(0).at(1).toString();
    const Rows rows = spy.at(0).at(0).value<Rows>();
    worker.join();
    return rows;
}

// One request is all the radar sends, even though rows came back, so unlike a paged list it
// doesn't go on to a further index.
void TestRadar::radarRequestAndRows()
{
    service.routeFile(PATH, {{"a", "Radar"}}, "news/pzld_radar.json");
    QString date;
    const Rows rows = runPzld(&date);
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest sent = service.requests().at(0);
    QCOMPARE(sent.target, QByteArray("/w1/api/index.php?st=30&a=Radar&Index=0&c=HomeDingPan&VerSion=5.13.0.2&"));
    QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.header("user-agent"), MOBILE_USER_AGENT);
    QCOMPARE(date, QString("2024-12-16"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1), (QStringList{"600519", "贵州茅台", "10:10:00", "快速下跌", "", "白酒回调"}));
}

// An empty list is a valid answer and reports nothing, while an answer without a list is a
// failure. With status 500 even a complete body is dropped.
void TestRadar::radarEmptyAndFailed_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");
    QTest::newRow("empty list") << QByteArray(R"({"date":"2024-12-16","list":[]})") << 200 << false;
    QTest::newRow("no list") << QByteArray(R"({"date":"2024-12-16"})") << 200 << true;
    QTest::newRow("server error") << FakeService::fixture("news/pzld_radar.json") << 500 << true;
}

void TestRadar::radarEmptyAndFailed()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, failed);
    // No parameters are given, so this answer serves whatever query the worker sends to the path.
    service.route(PATH, {}, body, status);
    QCOMPARE(runPzld(), Rows());
    // Compares whether a failure was reported, not how many times.
    QCOMPARE(failures > 0, failed);
}

void TestRadar::deviationIndexRows_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QStringList>("row");
    // Elements 4, 5, 6, 11, 8 and 7 supply the cells around the day, in that order. The last cell
    // is 是 here, where elements 4 and 8 are both 9.98, and 否 in the next case, where -3.125 lies
    // below -1.5.
    QTest::newRow("next day, reached")
        << QByteArray(R"(["300024","机器人",1,"x",9.98,2,86.5,"详情",9.98,"y","z",12.34])")
        << QStringList{"300024", "机器人", "9.98", "次日", "2", "86.5", "12.34", "9.98", "详情", "是"};
    // Numbers keep six significant digits: 1234567 turns into 1.23457e+06, and 10.0 loses its
    // decimal.
    QTest::newRow("same day, not reached")
        << QByteArray(R"(["600519","茅台",0,"x",-3.125,1,10.0,"d",-1.5,"y","z",1234567])")
        << QStringList{"600519", "茅台", "-3.125", "当日", "1", "10", "1.23457e+06", "-1.5", "d", "否"};
    QTest::newRow("minus one is the same day") << QByteArray(R"(["1","2",-1])")
                                               << QStringList{"1", "2", "0", "当日", "0", "0", "0", "0", "", "是"};
    // 1.5 is not rounded to 1, which would read 次日; it falls back to 0 and so to 当日. The text
    // "9.9" gives 0 as well.
    QTest::newRow("numbers as text read 0, a fraction is no whole number")
        << QByteArray(R"(["1","2",1.5,"x","9.9",2.5])")
        << QStringList{"1", "2", "0", "当日", "0", "0", "0", "0", "", "是"};
}

void TestRadar::deviationIndexRows()
{
    QFETCH(QByteArray, element);
    QFETCH(QStringList, row);
    QCOMPARE(yzyd::indexRow(array(element)), row);
}

void TestRadar::multipleMoveRows_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QStringList>("row");
    // Elements 7 and 8 share one cell, as do 9 and 10, the second of each pair with a percent
    // sign; element 3 moves to the end.
    QTest::newRow("numbers") << QByteArray(R"(["300024","机器人","x","临近","y",2,18.5,12.34,5.5,11.8,-0.5])")
                             << QStringList{"300024", "机器人", "第2日", "18.5", "12.34 | 5.5%", "11.8 | -0.5%", "临近"};
    // Here a number given as text is accepted for the day, unlike in indexRow(). Elements that are
    // absent read as 0, so the row keeps its seven cells.
    QTest::newRow("day as text, short element") << QByteArray(R"(["601688","华泰","x","已异动","y","3"])")
                                                << QStringList{"601688", "华泰", "第3日", "0", "0 | 0%", "0 | 0%",
                                                               "已异动"};
    // A day is a count: a text that is no number, or a number out of range, reads as 0.
    QTest::newRow("day that is no number") << QByteArray(R"(["601688","华泰","x","已异动","y","abc"])")
                                           << QStringList{"601688", "华泰", "第0日", "0", "0 | 0%", "0 | 0%",
                                                          "已异动"};
    QTest::newRow("day out of range") << QByteArray(R"(["601688","华泰","x","已异动","y",1e300])")
                                      << QStringList{"601688", "华泰", "第0日", "0", "0 | 0%", "0 | 0%", "已异动"};
}

void TestRadar::multipleMoveRows()
{
    QFETCH(QByteArray, element);
    QFETCH(QStringList, row);
    QCOMPARE(yzyd::manyRow(array(element)), row);
}

// Both lists arrive in the same finished signal, so they are kept together for the checks.
struct Deviation
{
    Rows index;
    Rows many;
};

// After a timeout only the index list holds the marker row and the other is empty, so a test has
// to check the index list too, or a missing signal could pass for an empty answer.
Deviation runYzyd()
{
    testsupport::OnThread<YZYD> worker;
    QSignalSpy spy(worker.get(), &YZYD::yzydFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    if (!testsupport::received(spy, 20000))
        return {{{"no signal"}}, {}};
    return {spy.at(0).at(0).value<Rows>(), spy.at(0).at(1).value<Rows>()};
}

// The index list is requested first and the other second, each with an account of its own: number
// 9, then number 10. Only the first target ends with &.
void TestRadar::deviationRequestsInOrder()
{
    service.routeFile(PATH, {{"a", "GetPianLiZhi_Index"}}, "news/yzyd_index.json");
    service.routeFile(PATH, {{"a", "GetPianLiZhi_Many"}}, "news/yzyd_many.json");
    const Deviation result = runYzyd();
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(QString::fromUtf8(sent.at(0).target),
             "/w1/api/index.php?a=GetPianLiZhi_Index&c=StockBidYiDong&ZDJK_Type=1&PhoneOSNew=1&UserID=1000009&Token="
                 + testsupport::testToken(9) + "&");
    QCOMPARE(QString::fromUtf8(sent.at(1).target),
             "/w1/api/index.php?a=GetPianLiZhi_Many&c=StockBidYiDong&PhoneOSNew=1&UserID=10000010&Token="
                 + testsupport::testToken(10));
    for (const RecordedRequest &r : sent) {
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    QCOMPARE(testsupport::codesOf(result.index), (QStringList{"300024", "600519", "688012"}));
    // The third entry also covers the six-digit form and the 当日 case on data that went through the
    // whole worker, not just through indexRow().
    QCOMPARE(result.index.at(2), (QStringList{"688012", "中微公司", "10.02", "当日", "3", "1.23457e+06", "180",
                                              "10.02", "涨幅偏离", "是"}));
    QCOMPARE(result.many.at(1), (QStringList{"601688", "华泰证券", "第3日", "25.01", "9.8 | -1.2%", "15.2 | 0.5%",
                                             "已异动"}));
    QCOMPARE(failures, 0);
}

// Three ways for the second list to come back empty; only the valid empty list goes unreported. An
// error answer with status 200 counts as a failure, since it has no list.
void TestRadar::oneEmptyListLeavesTheOther_data()
{
    QTest::addColumn<QByteArray>("manyBody");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");
    QTest::newRow("empty list") << FakeService::fixture("news/yzyd_empty.json") << 200 << false;
    QTest::newRow("server error") << FakeService::fixture("news/yzyd_many.json") << 503 << true;
    QTest::newRow("no list") << QByteArray(R"({"errcode":"-1"})") << 200 << true;
}

void TestRadar::oneEmptyListLeavesTheOther()
{
    QFETCH(QByteArray, manyBody);
    QFETCH(int, status);
    QFETCH(bool, failed);
    service.routeFile(PATH, {{"a", "GetPianLiZhi_Index"}}, "news/yzyd_index.json");
    service.route(PATH, {{"a", "GetPianLiZhi_Many"}}, manyBody, status);
    const Deviation result = runYzyd();
    // The three index rows must survive whatever happens to the second request. This check also
    // rules out the timeout marker, which would be one row.
    QCOMPARE(result.index.size(), 3);
    QCOMPARE(result.many, Rows());
    QCOMPARE(failures > 0, failed);
}

// As the class with Q_OBJECT lives in this .cpp file, the generated moc code is included after it.
QTEST_MAIN(TestRadar)
#include "tst_radar.moc"
