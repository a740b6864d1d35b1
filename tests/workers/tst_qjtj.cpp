/*
 * Runs the interval plate and stock workers against a local fake service and checks how a JSON
 * array turns into a row of display text, which requests go out, and which rows come back in the
 * finished signal. A worker case registers canned answers if it needs them, queues run() on a
 * worker held by OnThread, and waits for the signal before it looks at the recorded requests. The
 * cases share one service and one failure counter; init() empties both, so no case builds on what
 * an earlier one left behind.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/vrnapi.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/qjtj.h"
#include "workers/sectors/qjtjgg.h"

using Rows = QList<QStringList>;

namespace {
// An empty array gives {"List":[]}, which is the page that ends the paging of the stock worker.
QByteArray listOf(const QJsonArray &list)
{
    return QJsonDocument(QJsonObject{{"List", list}}).toJson(QJsonDocument::Compact);
}

// A stock entry: code, name, -, change, buy, sell, net, turnover rate, turnover, float, plates, -, tag, days.
QJsonArray stock(int i)
{
    // The number is padded to five digits, so i = 1 gives 600001 and i = 129 gives 600129: six
    // characters each and no code twice.
    return QJsonArray{QStringLiteral("6%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("股%1").arg(i), 0, 1.234,
                      500000000, 300000000, 200000000, 3.456, 1234567890, 98765432100.0, "机器人", 0, "主力A", 3.0};
}

QJsonArray stocks(int n, int from)
{
    QJsonArray list;
    for (int i = from; i < from + n; ++i)
        list.append(stock(i));
    return list;
}
}

class TestQjtj : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rows();
    void platesInOneRequest_data();
    void platesInOneRequest();
    void stocksPageUntilEmpty_data();
    void stocksPageUntilEmpty();
    void historyLogMasksTheAccount();
    void failedPageEndsWithWhatArrived();
    void unsafeInputsSendNothing();

private:
    Rows runStocks(const QString &code, bool jxNew, const QString &status, const QString &start = "2024-03-01");
    FakeService service;
    int failures = 0;
};

void TestQjtj::initTestCase()
{
    // A failed check here makes Qt Test skip the test functions, so none of them runs without the
    // service.
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

// Qt Test calls this before each test function and again before each data row.
void TestQjtj::init()
{
    service.clearRoutes();
    service.clearRequests();
    FailureNotifier::resetThrottle();
    failures = 0;
}

// Returns the rows of the one finished signal. QVERIFY can't be used here, as it returns without a
// value, so a timeout or a second signal comes back as a single marker row, which fails both the
// isEmpty() and the size checks of the callers.
Rows TestQjtj::runStocks(const QString &code, bool jxNew, const QString &status, const QString &start)
{
    testsupport::OnThread<QJTJGG> worker;
    QJTJGG *w = worker.get();
    QSignalSpy spy(w, &QJTJGG::qjtjggFinished);
    // The lambda copies its arguments, because it runs later from the event queue and must not
    // depend on the references passed in.
    QMetaObject::invokeMethod(w, [=] { w->run(code, start, "2024-03-08", jxNew, status); }, Qt::QueuedConnection);
    if (!testsupport::received(spy, 20000))
        return {{"no result"}};
    // Joining before the count lets a surplus signal, sent after the first, still be noticed.
    worker.join();
    if (spy.size() != 1)
        return {{"not one result"}};
    return spy.at(0).at(0).value<Rows>();
}

// Cells don't follow the order of the elements: in a plate row element 6 (12345678901) becomes
// cell 3 as 123.5亿, followed by elements 5, 3 and 4. An amount given as text, "300000000", is read
// like a number.
void TestQjtj::rows()
{
    // Days: 3.0 is three, 2.5 no count; two decimals round; amounts by the wide form.
    QCOMPARE(vrnapi::intervalPlateRow({"801001", "机器人", 1.234, 500000000, "300000000", 200000000, 12345678901.0,
                                       98765432100.0, 3.0}),
             (QStringList{"801001", "机器人", "1.23", "123.5亿", "2.00亿", "5.00亿", "3.00亿", "987.7亿", "3"}));
    QCOMPARE(vrnapi::intervalPlateRow({"801002", "芯片", -0.5, 0, 0, 0, -32000000, 0, 2.5}).mid(2),
             (QStringList{"-0.50", "-3200万", "0", "0", "0", "0", "0"}));
    QCOMPARE(vrnapi::intervalStockRow(stock(1)),
             (QStringList{"600001", "股1", "主力A", "1.23", "2.00亿", "5.00亿", "3.00亿", "12.35亿", "987.7亿", "3.46",
                          "机器人", "3"}));
    // An empty entry still fills all 12 cells, so a reader may index any column.
    QCOMPARE(vrnapi::intervalStockRow(QJsonArray()).size(), 12);
}

void TestQjtj::platesInOneRequest_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("path");
    QTest::newRow("history") << false << sectorhosts::HISTORY;
    QTest::newRow("newest day") << true << sectorhosts::QUOTE;
}

// The three-element entries also show that a plate lacking its amounts is still delivered. The
// target is compared as a whole, so a change in the order of the parameters or the loss of the
// trailing & fails the test.
void TestQjtj::platesInOneRequest()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, path);
    service.route(path, {{"a", "GetInterviewsByDateZS"}},
                  listOf({QJsonArray{"801001", "机器人", 1.5}, QJsonArray{"801002", "芯片", -2}}));
    testsupport::OnThread<QJTJ> worker;
    QSignalSpy spy(worker.get(), &QJTJ::qjtjFinished);
    QJTJ *w = worker.get();
    QMetaObject::invokeMethod(w, [=] { w->run("2024-03-01", "2024-03-08", jxNew); }, Qt::QueuedConnection);
    QVERIFY(testsupport::received(spy, 20000));
    const Rows rows = spy.at(0).at(0).value<Rows>();
    QCOMPARE(testsupport::codesOf(rows), (QStringList{"801001", "801002"}));
    QCOMPARE(rows.at(1).at(2), QStringLiteral("-2.00"));
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).target, path.toUtf8() + "?Order=1&a=GetInterviewsByDateZS&st=1000&c=StockLineData"
                                                 "&PhoneOSNew=1&DEnd=2024-03-08&Index=0&DStart=2024-03-01&Type=1&");
    QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.at(0).header("user-agent"), MOBILE_USER_AGENT);
}

void TestQjtj::stocksPageUntilEmpty_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QByteArrayList>("indexes");
    // Index grows by 60 whatever a page holds: 130 stocks come as 60, 60 and 10, and since the
    // short page doesn't end the run, index 180 is asked for and answers empty.
    QTest::newRow("all, 130 stocks, live") << "all" << 130 << true << QByteArrayList{"0", "60", "120", "180"};
    QTest::newRow("plate of 25, history") << "gg" << 25 << false << QByteArrayList{"0", "60"};
    QTest::newRow("empty first page") << "gg" << 0 << false << QByteArrayList{"0"};
}

void TestQjtj::stocksPageUntilEmpty()
{
    QFETCH(QString, status);
    QFETCH(int, count);
    QFETCH(bool, jxNew);
    QFETCH(QByteArrayList, indexes);
    const QString path = jxNew ? sectorhosts::QUOTE2 : sectorhosts::HISTORY;
    const QString action = status == "all" ? "GetInterviewsByDateStock" : "InterviewsByDate";
    // This route answers any index without a page of its own, so the run meets an empty page after
    // the last stock.
    service.route(path, {{"a", action}}, listOf({}));
    for (int index = 0; index < count; index += 60)
        service.route(path, {{"a", action}, {"Index", QString::number(index)}},
                      listOf(stocks(qMin(60, count - index), index)));
    testsupport::LogCapture log;
    const Rows rows = runStocks("801001", jxNew, status);
    QCOMPARE(rows.size(), count);
    QByteArrayList sent;
    for (const RecordedRequest &r : service.requests())
        sent << r.queryValue("Index");
    QCOMPARE(sent, indexes);
    const RecordedRequest first = service.requests().first();
    // The form for all stocks carries neither account nor plate, although a code was passed to
    // run(); the form for one plate adds Token, UserID and PlateID.
    if (status == "all")
        QCOMPARE(first.target, path.toUtf8() + "?Order=1&st=60&a=GetInterviewsByDateStock&c=StockLineData"
                                               "&PhoneOSNew=1&DEnd=2024-03-08&Index=0&DStart=2024-03-01&Type=2&");
    else
        QCOMPARE(first.target, path.toUtf8() + "?Order=1&a=InterviewsByDate&st=60&c=ZhiShuRanking&PhoneOSNew=1"
                                               "&DEnd=2024-03-08&Token=" + testsupport::testToken(4).toUtf8()
                                               + "&Index=0&DStart=2024-03-01&Type=2&UserID=1000004&PlateID=801001");
    QCOMPARE(failures, 0);
}

void TestQjtj::historyLogMasksTheAccount()
{
    {
        // A live run writes no connection line at all. The block ends this capture before the next
        // one starts.
        service.route(sectorhosts::QUOTE2, {{"a", "InterviewsByDate"}}, listOf({}));
        testsupport::LogCapture live;
        runStocks("801001", true, "gg");
        QVERIFY(live.lines().filter(QStringLiteral("连接")).isEmpty());
    }
    init();
    service.route(sectorhosts::HISTORY, {{"a", "InterviewsByDate"}}, listOf({}));
    testsupport::LogCapture log;
    QVERIFY(runStocks("801001", false, "gg").isEmpty());
    // value(0) gives an empty string if nothing was logged, so the check below fails instead of
    // reading past the list.
    const QString line = log.lines().filter(QStringLiteral("连接")).value(0);
    QVERIFY2(line.contains("Token=***") && line.contains("UserID=***") && line.contains("PlateID=801001"),
             qPrintable(line));
    // Searches the whole capture, as the token could also show up in another line.
    QVERIFY(!log.contains(testsupport::testToken(4)));
}

void TestQjtj::failedPageEndsWithWhatArrived()
{
    // Only index 0 has a good page, so index 60 gets the 503. The 60 rows already read are kept,
    // and the count of two requests shows that the failed page is neither repeated nor skipped
    // over.
    service.route(sectorhosts::HISTORY, {{"a", "GetInterviewsByDateStock"}}, "busy", 503);
    service.route(sectorhosts::HISTORY, {{"a", "GetInterviewsByDateStock"}, {"Index", "0"}}, listOf(stocks(60, 0)));
    testsupport::LogCapture log;
    QCOMPARE(runStocks("000001", false, "all").size(), 60);
    QCOMPARE(service.requests().size(), 2);
    // Polls, because the report may reach the presenter after the finished signal.
    QTRY_COMPARE(failures, 1);
}

// A code that would put a second Index into the query, or a date without zero padding, ends in an
// empty result. The signal is still sent, otherwise the marker row would make isEmpty() false.
void TestQjtj::unsafeInputsSendNothing()
{
    QVERIFY(runStocks("801001&Index=0", false, "gg").isEmpty());
    QVERIFY(runStocks("801001", false, "gg", "2024-3-1").isEmpty());
    QVERIFY(service.requests().isEmpty());
}

// The class is declared in a .cpp file, so its moc output has to be included here for the build to
// link.
QTEST_MAIN(TestQjtj)
#include "tst_qjtj.moc"
