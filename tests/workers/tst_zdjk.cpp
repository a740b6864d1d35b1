/*
 * Drives the ZDJK worker through its four requests: today's and past monitor lists, then recent
 * and older letters. Their replies are gathered into three lists that leave in a single
 * zdjkFinished signal. Before each test all four requests get good fixtures, and a test then
 * overrides one route or the stored account token to see what still arrives. Failures are counted
 * through the FailureNotifier presenter, and one bad reply must cost only its own rows.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/screening/zdjk.h"

using Rows = QList<QStringList>;

// What one run emitted: the three lists of the first signal and the number of signals. After a
// timeout emissions stays 0, which tells a silent worker from one that sent three empty lists.
struct Lists
{
    Rows now;
    Rows past;
    Rows letters;
    int emissions = 0;
};

class TestZdjk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fourRequestsInOrder();
    void rowsAndKinds();
    void failedListsAddNoRows_data();
    void failedListsAddNoRows();
    void entriesOfAnotherKindAreSkipped();
    void refusedAccountSkipsEveryRequest();

private:
    void routeAll();
    Lists runWorker();
    FakeService service;
    int notices = 0;
};

void TestZdjk::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestZdjk::init()
{
    // Repeated here and not left to initTestCase alone, because refusedAccountSkipsEveryRequest
    // overwrites a stored token that later runs would otherwise use.
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    service.clearRoutes();
    service.clearRequests();
    // Must follow clearRoutes(), which would wipe these routes again.
    routeAll();
    FailureNotifier::resetThrottle();
    notices = 0;
}

// Three requests share one path and differ only in "a", while GetYDTP_WXHJ_His is asked on both
// paths. It therefore takes path and action together to pick the right fixture.
void TestZdjk::routeAll()
{
    service.routeFile(sectorhosts::QUOTE2, {{"a", "GetYDTP_ZDJK_Today"}}, "zdjk/monitor_today.json");
    service.routeFile(sectorhosts::QUOTE2, {{"a", "GetYDTP_ZDJK_His"}}, "zdjk/monitor_history.json");
    service.routeFile(sectorhosts::QUOTE2, {{"a", "GetYDTP_WXHJ_His"}}, "zdjk/letters_recent.json");
    service.routeFile(sectorhosts::HISTORY, {{"a", "GetYDTP_WXHJ_His"}}, "zdjk/letters_history.json");
}

Lists TestZdjk::runWorker()
{
    testsupport::OnThread<ZDJK> worker;
    QSignalSpy spy(worker.get(), &ZDJK::zdjkFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(bool, true), Q_ARG(bool, true),
                              Q_ARG(bool, true), Q_ARG(bool, true));
    Lists lists;
    if (!testsupport::received(spy, 20000))
        return lists;
    // Joined before spy.size() is read, so a second emission that comes late is counted too.
    worker.join();
    lists.now = spy.at(0).at(0).value<Rows>();
    lists.past = spy.at(0).at(1).value<Rows>();
    lists.letters = spy.at(0).at(2).value<Rows>();
    lists.emissions = spy.size();
    return lists;
}

void TestZdjk::fourRequestsInOrder()
{
    runWorker();
    const QString user = "UserID=1000004";
    const QString token = "Token=" + testsupport::testToken(5);
    // Whole targets are compared, so the order of the parameters and the closing "&" matter. The
    // first request has UserID before Token, the others the reverse, and only the history host
    // gets st and Index.
    const QStringList expected {
        sectorhosts::QUOTE2 + "?a=GetYDTP_ZDJK_Today&c=StockBidYiDong&PhoneOSNew=1&" + user + "&" + token + "&",
        sectorhosts::QUOTE2 + "?a=GetYDTP_ZDJK_His&c=StockBidYiDong&" + token + "&" + user + "&",
        sectorhosts::QUOTE2 + "?a=GetYDTP_WXHJ_His&c=StockBidYiDong&PhoneOSNew=1&" + token + "&" + user + "&",
        sectorhosts::HISTORY + "?a=GetYDTP_WXHJ_His&st=6000&c=StockBidYiDong&" + token + "&Index=25&" + user + "&",
    };
    const QList<RecordedRequest> sent = service.requests();
    // Compared before the loop: a mismatch ends the test here, so at(i) cannot run past the
    // shorter list.
    QCOMPARE(sent.size(), expected.size());
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(QString::fromUtf8(sent.at(i).target), expected.at(i));
        QCOMPARE(sent.at(i).method, QByteArray("GET"));
        QCOMPARE(sent.at(i).header("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.at(i).header("user-agent"), MOBILE_USER_AGENT);
    }
}

void TestZdjk::rowsAndKinds()
{
    const Lists lists = runWorker();
    QCOMPARE(lists.emissions, 1);
    // The board flags are all set, and still every listed stock shows: the lists are the exchanges' own.
    QCOMPARE(lists.now, (Rows{{"300001", "乙科技", "2024-03-01", "2024-03-14", "动态发布"},
                              {"600001", "甲股份", "2024-03-04", "2024-03-15", "动态发布"},
                              // A short entry: empty texts for what it lacks.
                              {"301001", "丙创新", "", "", "动态发布"}}));
    QCOMPARE(lists.past, (Rows{{"688001", "丁芯片", "2024-02-01", "2024-02-14", "动态发布"},
                               {"601001", "戊能源", "2024-01-02", "2024-01-15", "动态发布"}}));
    // The recent letters first, then the history host's; a letter in both is listed twice. Kinds 0, 2 and 5,
    // a kind sent as text and a fraction are all company replies; addresses pass as sent.
    const Rows letters {
        {"000001", "平安银行", "问询函", "2024-03-14", "https://static.example.cn/letters/000001.pdf"},
        {"300001", "乙科技", "定期信披问询函", "2024-03-13", "https://static.example.cn/letters/300001.pdf"},
        {"600001", "甲股份", "公司回复", "2024-03-12", "http://static.example.cn/letters/600001.pdf"},
        {"000001", "平安银行", "问询函", "2024-03-14", "https://static.example.cn/letters/000001.pdf"},
        {"600002", "己股份", "公司回复", "2024-02-10", "https://static.example.cn/letters/600002.pdf"},
        {"600003", "庚股份", "公司回复", "2024-02-09", "javascript:alert(1)"},
        {"600004", "辛股份", "公司回复", "2024-02-08", "https://static.example.cn/letters/600004.pdf"},
        {"600005", "壬股份", "资产重组审核", "2024-02-07", "https://static.example.cn/letters/600005.pdf"},
        {"600006", "癸股份", "公司回复", "2024-02-06", "https://static.example.cn/letters/600006.pdf"},
    };
    QCOMPARE(lists.letters, letters);
    QCOMPARE(notices, 0);
}

void TestZdjk::failedListsAddNoRows_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // Expected sizes of now, past and letters. With all replies good they are 3, 2 and 9, the 9
    // being 3 recent letters and 6 from the history host. Losing the recent ones therefore leaves
    // 6, and losing the history ones leaves 3.
    QTest::addColumn<QVector<int>>("sizes");
    QTest::newRow("today fails") << sectorhosts::QUOTE2 << "GetYDTP_ZDJK_Today" << QByteArray("{}") << 500
                                 << QVector<int>{0, 2, 9};
    // The key is "list" in small letters. JSON keys are case-sensitive, so this reply has no List
    // and counts as a failure even with status 200.
    QTest::newRow("history without list") << sectorhosts::QUOTE2 << "GetYDTP_ZDJK_His"
                                          << QByteArray(R"({"list":[]})") << 200 << QVector<int>{3, 0, 9};
    QTest::newRow("recent letters not json") << sectorhosts::QUOTE2 << "GetYDTP_WXHJ_His" << QByteArray("busy")
                                             << 200 << QVector<int>{3, 2, 6};
    QTest::newRow("history letters fail") << sectorhosts::HISTORY << "GetYDTP_WXHJ_His" << QByteArray() << 404
                                          << QVector<int>{3, 2, 3};
    // A list that has entries but none that is an array counts as a failure. One good entry among
    // bad ones is enough to avoid that, as entriesOfAnotherKindAreSkipped shows.
    QTest::newRow("no entry of its kind") << sectorhosts::QUOTE2 << "GetYDTP_ZDJK_Today" << QByteArray(R"({"List":[1,{}]})")
                                          << 200 << QVector<int>{0, 2, 9};
}

void TestZdjk::failedListsAddNoRows()
{
    QFETCH(QString, path);
    QFETCH(QString, action);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QVector<int>, sizes);
    // Added after the routes of init() and matching on "c" as well as "a"; it has to win over the
    // good fixture for the same request.
    service.route(path, {{"a", action}, {"c", "StockBidYiDong"}}, body, status);
    const Lists lists = runWorker();
    QCOMPARE(lists.emissions, 1);
    // All four requests still go out: a failure does not stop those that come after it.
    QCOMPARE(service.requests().size(), 4);
    QCOMPARE((QVector<int>{lists.now.size(), lists.past.size(), lists.letters.size()}), sizes);
    QCOMPARE(notices, 1);
}

// The number, the object and the text are dropped one by one. The array between them is kept with
// the fixed kind added as its fifth column, and no notice is raised.
void TestZdjk::entriesOfAnotherKindAreSkipped()
{
    service.route(sectorhosts::QUOTE2, {{"a", "GetYDTP_ZDJK_Today"}, {"c", "StockBidYiDong"}},
                  R"({"List":[5,{"a":1},["300001","乙科技","2024-03-01","2024-03-14"],"x"]})");
    const Lists lists = runWorker();
    QCOMPARE(lists.now, (Rows{{"300001", "乙科技", "2024-03-01", "2024-03-14", "动态发布"}}));
    QCOMPARE(notices, 0);
}

void TestZdjk::refusedAccountSkipsEveryRequest()
{
    // The "&" in this token would add a parameter of its own to the query. The worker must refuse
    // it before the first request, emit its three empty lists once, and raise one notice and not
    // one for each skipped request.
    Services::setValue(Keys::accountTokenKey(5), QStringLiteral("tok&Index=0"));
    const Lists lists = runWorker();
    QCOMPARE(lists.emissions, 1);
    QVERIFY(service.requests().isEmpty());
    QVERIFY(lists.now.isEmpty() && lists.past.isEmpty() && lists.letters.isEmpty());
    QCOMPARE(notices, 1);
}

QTEST_MAIN(TestZdjk)
#include "tst_zdjk.moc"
