/*
 * Checks how the window gets its stock list when the file is missing, old or unreadable, and what
 * pages that walk the list do while it is late or absent. A window decides on the list as it is
 * built, so files and routes come before newWindow, and stockListMaking tells the tests when the
 * work has ended. The outcome is then compared in up to three places that must agree: the requests
 * sent, the list held by the window and the file on disk. The fixture's window and service are
 * shared by all tests, and init brings them and the folder back to a state without a list.
 */
#include <functional>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProgressDialog>
#include <QRadioButton>
#include <QStackedLayout>
#include <QThread>
#include <QSet>
#include <QtTest>

#include <memory>

#include "common/failurenotifier.h"
#include "common/stockdata.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/stocklistgate.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"
#include "workers/limitup/agztyy.h"
#include "workers/quotelist.h"

using testsupport::ProgressSeen;

namespace {
const QString LIST_PATH = quotelist::PATH;
const QString RISK_PATH = QStringLiteral("/site/pcwebcall_static/bxb/json/%1.json");
const QString DAY = QStringLiteral("2024-01-04");
// The total still says 3 while diff is empty; this is the page after the last stock, at which the
// walk over the pages ends.
const QByteArray EMPTY_PAGE = R"({"rc":0,"data":{"total":3,"diff":[]}})";
// Kept as raw bytes beside the parsed OLD_LIST, so a test can show that the file was left
// untouched, which is stricter than finding the same stocks in it.
const QByteArray OLD_FILE = u8"{\"旧股\": \"600000\"}\n";
const QJsonObject OLD_LIST{{u8"旧股", "600000"}};
const QJsonObject NEW_LIST{{u8"贵州茅台", "600519"}, {u8"宁德时代", "300750"}, {u8"平安银行", "000001"}};

// The three stocks of NEW_LIST as the quote list sends them, with a B share that is left out.
QByteArray listPage()
{
    QJsonArray diff;
    // The list maps name to code, so the value goes into f12 and the key into f14.
    for (auto it = NEW_LIST.begin(); it != NEW_LIST.end(); ++it)
        diff.append(QJsonObject{{"f12", it.value()}, {"f14", it.key()}, {"f2", 10.0}, {"f3", 1.0}});
    diff.append(QJsonObject{{"f12", "900901"}, {"f14", u8"云赛B股"}});
    return QJsonDocument(QJsonObject{{"rc", 0}, {"data", QJsonObject{{"total", 3}, {"diff", diff}}}})
        .toJson(QJsonDocument::Compact);
}

// A missing file and an empty one both give empty bytes.
QByteArray fileBytes()
{
    QFile file(stockdata::FILE_NAME);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's modification time stands for the day the list was made, so a test can age a list
// without changing its content.
void writeList(const QByteArray &bytes, const QDate &made)
{
    QFile file(stockdata::FILE_NAME);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Opened a second time after closing, so that no pending write can move the time once it has
    // been set. Noon at a fixed UTC+8 keeps the day the same whatever the machine's time zone.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(made, QTime(12, 0), Qt::OffsetFromUTC, 8 * 3600),
                             QFileDevice::FileModificationTime));
}

// Pages count from 1, so listTargets(2) is the request for the stocks followed by the one that
// finds the empty page.
QStringList listTargets(int pages)
{
    QStringList out;
    for (int p = 1; p <= pages; ++p)
        out << quotelist::target(p);
    return out;
}

QStringList sentListTargets(const FakeService &service)
{
    return service.targetsTo(LIST_PATH);
}
}

// QObject has to be the first base class, as moc requires. The fixture supplies window, service
// and the helpers that choose a page.
class TestStockListWindow : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void aWindowWithoutTheFileMakesItAndTheScanReadsIt();
    void aScanStartedMeanwhileWaitsForTheList();
    void withoutAListAScanSaysSoAndAsksNothing_data();
    void withoutAListAScanSaysSoAndAsksNothing();
    void theReasonsPageNeedsNoList();
    void hotMoneyDetailsWithoutAListAskNothing();
    void aListOlderThanATradingWeekIsMadeAgain_data();
    void aListOlderThanATradingWeekIsMadeAgain();
    void theSettingsEntryMakesTheListAgain_data();
    void theSettingsEntryMakesTheListAgain();

private:
    void routeStartup();
    void openWindowAndWaitForTheList();
    // Failure notices since init. The presenter set in initTestCase stays for all tests and adds
    // to it.
    int notices = 0;
};

// The clock stands at Friday 2024-05-17, 10:32 at UTC+8. The ages in the data rows and the time in
// the success message both depend on this moment.
void TestStockListWindow::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(10, 32), Qt::OffsetFromUTC, 8 * 3600)));
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestStockListWindow::cleanupTestCase()
{
    leaveFixture();
}

// The old window goes first. Still alive, it could send a request or write the list file after
// these had been cleared for the next test.
void TestStockListWindow::init()
{
    window.reset();
    service.clearRoutes();
    service.clearRequests();
    FailureNotifier::resetThrottle();
    notices = 0;
    QFile::remove(stockdata::FILE_NAME);
    routeStartup();
}

void TestStockListWindow::cleanup()
{
    testsupport::closeTimedMessages();
    checkConnections();
}

// The start-up replies, so that a notice is the list's.
void TestStockListWindow::routeStartup()
{
    service.routeFile("/vrnGetCode/", {}, "startup/review_index.json");
    service.routeFile("/jcydCookies/", {}, "startup/cookie.json");
    service.routeFile("/update.json", {}, "startup/update_same.json");
}

// The flag is already set when newWindow returns if a list has to be made, so the wait cannot pass
// before the work has begun. With a usable file it ends at once.
void TestStockListWindow::openWindowAndWaitForTheList()
{
    newWindow();
    clearBoardFlags();
    QTRY_VERIFY_WITH_TIMEOUT(!window->stockListMaking, 30000);
}

void TestStockListWindow::aWindowWithoutTheFileMakesItAndTheScanReadsIt()
{
    // The routes from init are dropped so that the demo routes alone decide the replies, and the
    // result can be compared with the demo's own stock file.
    service.clearRoutes();
    QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
    testsupport::useDemoHosts(service);
    const QJsonObject demo = stockdata::readStockData(FakeService::demoDir() + QStringLiteral("/demo/stock-data.json"));
    QCOMPARE(demo.size(), 454);
    openWindowAndWaitForTheList();
    // The whole list of the fund-flow page, five pages of a hundred and the empty one after.
    QCOMPARE(sentListTargets(service), listTargets(6));
    QCOMPARE(window->stockDataJson, demo);
    QCOMPARE(stockdata::readStockData(), demo);
    showWindow();

    service.clearRequests();
    // Emptied so that rows found after the scan can only have come from it.
    window->tdxslbRows.clear();
    const ProgressSeen seen = chooseWatchingProgress(window->ui->radioButton_thsztjj, QStringLiteral("2024-05-16"));
    QCOMPARE(seen.label, QStringLiteral("A股扫雷进度"));
    QCOMPARE(seen.maximum, 454);
    QVERIFY(!seen.stuck);
    QVERIFY(testsupport::startsAnswered(window.get()));
    // Compared as sets, since neither the order nor a repeated request matters here, only that
    // each stock of the list was asked for and no other.
    QSet<QString> asked;
    for (const RecordedRequest &r : service.requests())
        if (r.path.startsWith("/site/pcwebcall_static/bxb/json/"))
            asked.insert(QString::fromUtf8(r.path));
    QSet<QString> expected;
    for (const QJsonValue &code : demo)
        expected.insert(RISK_PATH.arg(code.toString()));
    QCOMPARE(asked, expected);
    QVERIFY(!window->tdxslbRows.isEmpty());
    QCOMPARE(notices, 0);
}

void TestStockListWindow::aScanStartedMeanwhileWaitsForTheList()
{
    // The list comes late: the scan is chosen while it is on its way.
    service.routeLate(LIST_PATH, {{"pn", "1"}}, listPage(), 1500);
    service.route(LIST_PATH, {{"pn", "2"}}, EMPTY_PAGE);
    for (const QJsonValue &code : NEW_LIST)
        service.route(RISK_PATH.arg(code.toString()), {}, R"({"num":0,"total":30})");
    newWindow();
    clearBoardFlags();
    // Makes sure the scan really starts during the 1500 ms in which the first page is held back;
    // with the list already there, the test would prove nothing.
    QVERIFY(window->stockListMaking);
    const ProgressSeen seen = chooseWatchingProgress(window->ui->radioButton_thsztjj, DAY);
    QVERIFY(seen.opened);
    QCOMPARE(seen.label, stocklistgate::WAITING);
    QVERIFY(!seen.stuck);
    // Once the list came, the scan walked it.
    QVERIFY(!window->stockListMaking);
    QCOMPARE(window->stockDataJson, NEW_LIST);
    QVERIFY(testsupport::startsAnswered(window.get()));
    // The scan that waited runs once over the new list: three rows, and one request for each
    // stock.
    QCOMPARE(testsupport::codesOf(window->tdxslbRows).size(), 3);
    for (const QJsonValue &code : NEW_LIST)
        QCOMPARE(service.targetsTo(RISK_PATH.arg(code.toString())).size(), 1);
}

// Each row is a page that walks the whole stock list, with the object name of its button and the
// index it has in the page stack.
void TestStockListWindow::withoutAListAScanSaysSoAndAsksNothing_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("page");
    QTest::newRow("concepts of every stock, page 26") << "radioButton_A" << 26;
    QTest::newRow("risk scan, page 33") << "radioButton_thsztjj" << 33;
    QTest::newRow("shareholders, page 35") << "radioButton_aggdNum" << 35;
}

void TestStockListWindow::withoutAListAScanSaysSoAndAsksNothing()
{
    QFETCH(QString, radio);
    QFETCH(int, page);
    // The route names no page number, so it answers for any page of the list, and the failure
    // leaves neither a list in memory nor a file.
    service.route(LIST_PATH, {}, "{}", 502);
    openWindowAndWaitForTheList();
    QVERIFY(window->stockDataJson.isEmpty());
    QVERIFY(!QFile::exists(stockdata::FILE_NAME));
    showWindow();
    // The list's failure, once the window is up.
    QTRY_COMPARE_WITH_TIMEOUT(notices, 1, 10000);
    // Cleared after the list has failed, so the requests examined below come only from choosing
    // the page.
    service.clearRequests();
    testsupport::ShownMessages messages;
    auto *button = window->findChild<QRadioButton *>(radio);
    QVERIFY(button);
    const ProgressSeen seen = chooseWatchingProgress(button, DAY);
    QTRY_COMPARE_WITH_TIMEOUT(messages.texts(), QStringList{stocklistgate::EMPTY_LIST}, 10000);
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY(!seen.opened);
    // The page is still switched to; only its scan is withheld.
    QCOMPARE(window->pageStack->currentIndex(), page);
    // The page's worker was not started, and nothing of a scan was asked (the header's figures are).
    const QMap<int, QThread *> threads{{26, window->agThread}, {33, window->tdxslbThread}, {35, window->aggdrsThread}};
    QVERIFY(!threads.value(page)->isRunning());
    for (const QString &t : service.targets())
        for (const char *scan : {"GetStockIDPlate", "/bxb/json/", "GetGuDong"})
            QVERIFY2(!t.contains(QLatin1String(scan)), qPrintable(t));
    // Compared again after the requests have ended, to show that the message came once, and that
    // the failed list is not reported a second time.
    QCOMPARE(messages.texts(), QStringList{stocklistgate::EMPTY_LIST});
    QCOMPARE(notices, 1);
    QVERIFY(window->tdxslbRows.isEmpty() && window->aggdrsRows.isEmpty() && window->agRows.isEmpty());
}

void TestStockListWindow::theReasonsPageNeedsNoList()
{
    // Page 36's reasons come whole from one reply, codes and names with them.
    service.route(LIST_PATH, {}, "{}", 502);
    service.route(agztyy::PATH, {}, R"({"data":[{"code":"600519","name":"贵州茅台","reason":"白酒"}]})");
    openWindowAndWaitForTheList();
    QVERIFY(window->stockDataJson.isEmpty());
    service.clearRequests();
    testsupport::ShownMessages messages;
    choose(window->ui->radioButton_agvrnztyy, DAY);
    QVERIFY(testsupport::startsAnswered(window.get()));
    QCOMPARE(service.targetsTo(agztyy::PATH).size(), 1);
    QVERIFY(!messages.texts().contains(stocklistgate::EMPTY_LIST));
}

// A click on a detail cell needs the list too, and without one it must end in the message alone.
void TestStockListWindow::hotMoneyDetailsWithoutAListAskNothing()
{
    service.route(LIST_PATH, {}, "{}", 502);
    openWindowAndWaitForTheList();
    // Fills the table with one row, so that the click on cell 0, 0 has something to act on.
    window->getyzdx2Finished({{u8"章盟主", "1", "2", "3.5亿"}});
    service.clearRequests();
    testsupport::ShownMessages messages;
    window->yzdx2DetailClicked(0, 0);
    // Compared without waiting, because the message has to appear during the click itself.
    QCOMPARE(messages.texts(), QStringList{stocklistgate::EMPTY_LIST});
    QVERIFY(testsupport::startsAnswered(window.get()));
    // Stricter than the page test, which allows the header's requests: here nothing at all may be
    // sent.
    QCOMPARE(service.targets(), QStringList());
}

// Friday 05-10 lies five weekdays back and counts as old, Monday 05-13 lies four back and does
// not. The last three files carry today's date, so their content alone is the reason to make them
// again.
void TestStockListWindow::aListOlderThanATradingWeekIsMadeAgain_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QDate>("made");
    QTest::addColumn<bool>("madeAgain");
    // The clock's day is Friday 2024-05-17.
    QTest::newRow("made a week ago") << OLD_FILE << QDate(2024, 5, 10) << true;
    QTest::newRow("made a month ago") << OLD_FILE << QDate(2024, 4, 17) << true;
    QTest::newRow("made on Monday") << OLD_FILE << QDate(2024, 5, 13) << false;
    QTest::newRow("made today") << OLD_FILE << QDate(2024, 5, 17) << false;
    QTest::newRow("no JSON") << QByteArray("{\"a\":") << QDate(2024, 5, 17) << true;
    QTest::newRow("no object") << QByteArray("[\"600000\"]") << QDate(2024, 5, 17) << true;
    QTest::newRow("a list of nothing") << QByteArray("{}") << QDate(2024, 5, 17) << true;
}

void TestStockListWindow::aListOlderThanATradingWeekIsMadeAgain()
{
    QFETCH(QByteArray, file);
    QFETCH(QDate, made);
    QFETCH(bool, madeAgain);
    writeList(file, made);
    service.route(LIST_PATH, {{"pn", "1"}}, listPage());
    service.route(LIST_PATH, {{"pn", "2"}}, EMPTY_PAGE);
    openWindowAndWaitForTheList();
    QVERIFY(testsupport::startsAnswered(window.get()));
    if (madeAgain) {
        QCOMPARE(sentListTargets(service), listTargets(2));
        QCOMPARE(window->stockDataJson, NEW_LIST);
        QCOMPARE(stockdata::readStockData(), NEW_LIST);
    } else {
        // A list that is young enough costs no request, and its file stays as it was, byte for
        // byte.
        QCOMPARE(sentListTargets(service), QStringList());
        QCOMPARE(window->stockDataJson, OLD_LIST);
        QCOMPARE(fileBytes(), file);
    }
}

void TestStockListWindow::theSettingsEntryMakesTheListAgain_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("made");
    QTest::newRow("the whole list") << listPage() << 200 << true;
    // The status is 200 and the text stops after 60 bytes, so the failure can be recognised only
    // from the content.
    QTest::newRow("a list page cut short") << listPage().left(60) << 200 << false;
    QTest::newRow("the service fails") << QByteArray("{}") << 503 << false;
}

void TestStockListWindow::theSettingsEntryMakesTheListAgain()
{
    QFETCH(QByteArray, first);
    QFETCH(int, status);
    QFETCH(bool, made);
    // Dated today so that the start-up leaves the list alone, and the list requests counted below
    // come from the menu entry only.
    writeList(OLD_FILE, QDate(2024, 5, 17));
    openWindowAndWaitForTheList();
    showWindow();
    QCOMPARE(window->stockDataJson, OLD_LIST);
    service.route(LIST_PATH, {{"pn", "1"}}, first, status);
    service.route(LIST_PATH, {{"pn", "2"}}, EMPTY_PAGE);
    testsupport::ShownMessages messages;
    // The caller owns the menu. The entry is taken by its position at the end, and the check of
    // its text catches an item added after it.
    std::unique_ptr<QMenu> menu(window->buildSettingsMenu());
    QAction *entry = menu->actions().last();
    QCOMPARE(entry->text(), QStringLiteral("更新股票列表"));
    entry->trigger();
    // Triggering runs the slot at once, so the flag must be set already; waiting for it to clear
    // would otherwise pass before anything was done.
    QVERIFY(window->stockListMaking);
    QTRY_VERIFY_WITH_TIMEOUT(!window->stockListMaking, 20000);
    QVERIFY(testsupport::startsAnswered(window.get()));
    if (made) {
        QCOMPARE(sentListTargets(service), listTargets(2));
        QCOMPARE(window->stockDataJson, NEW_LIST);
        QCOMPARE(stockdata::readStockData(), NEW_LIST);
        // The count is that of NEW_LIST, without the B share, and the time is the fixture's fixed
        // clock.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("股票列表已更新:共3只股票,2024-05-17 10:32:00")});
        QCOMPARE(notices, 0);
    } else {
        // The walk stops at the first bad page. The old list stays in use, in the window and on
        // disk, and the user gets one failure notice in place of the success message.
        QCOMPARE(sentListTargets(service), listTargets(1));
        QCOMPARE(window->stockDataJson, OLD_LIST);
        QCOMPARE(fileBytes(), OLD_FILE);
        QTRY_COMPARE_WITH_TIMEOUT(notices, 1, 10000);
        QCOMPARE(messages.texts(), QStringList());
    }
}

QTEST_MAIN(TestStockListWindow)
#include "tst_stocklist-window.moc"
