/*
 * Checks how the stock list is read from a paged service and saved as a name-to-code file, along
 * with the count of trading days between two dates. The entry and day tests call plain functions
 * with table data. The list tests route pages by their number pn, run the StockList worker on its
 * own thread, then compare its signal, the file, the requested pages and the notices. The file
 * name is relative, so the whole test runs inside a temporary folder. Routes, recorded requests,
 * notices and the file are shared between tests and cleared before each one.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/stockdata.h"
#include "common/tradingdays.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/sentiment/stocklist.h"
#include "quotelist.h"
#include "workerwaits.h"

namespace {
const QString PATH = quotelist::PATH;
// Known content written before a failing run. Comparing it byte for byte afterwards shows a
// rewrite, a truncation or a removal.
const QByteArray OLD_FILE = u8"{\"旧股\": \"600000\"}\n";

QString target(int page)
{
    return quotelist::target(page);
}

// count stocks from first on, Shanghai codes, as the list sends them (only what the list's reader looks at).
QByteArray page(int first, int count, const QJsonArray &more = {})
{
    QJsonArray diff;
    // n numbers both code and name: n = 0 gives 600000 and S0, n = 136 gives 600136 and S136. Two
    // pages with separate ranges therefore share no stock.
    for (int n = first; n < first + count; ++n)
        diff.append(QJsonObject{{"f12", QString::number(600000 + n)}, {"f13", 1}, {"f14", "S" + QString::number(n)},
                                {"f2", 10.5}, {"f3", 1.2}});
    for (const QJsonValue &v : more)
        diff.append(v);
    // The total counts up to the end of this page: 100 for page(0, 100), 137 for page(100, 37).
    // The worker still asks for page 2 after a total of 100, so the total does not end its paging.
    return QJsonDocument(QJsonObject{{"rc", 0}, {"data", QJsonObject{{"total", first + count}, {"diff", diff}}}})
        .toJson(QJsonDocument::Compact);
}

const QByteArray EMPTY_PAGE = R"({"rc":0,"data":{"total":0,"diff":[]}})";

// A file that is absent or cannot be opened reads as empty bytes, which differ from OLD_FILE, so a
// removed file fails the comparison.
QByteArray fileBytes()
{
    QFile file(stockdata::FILE_NAME);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

class TestStockList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void entry_data();
    void entry();
    void tradingDaysBetween_data();
    void tradingDaysBetween();
    void everyPageToItsEndMakesTheFile();
    void aFailedOrCutListLeavesTheFileBefore_data();
    void aFailedOrCutListLeavesTheFileBefore();

private:
    // What one run emitted. It keeps its defaults, no stocks and not written, when no signal comes
    // in time.
    struct Result
    {
        QJsonObject stocks;
        bool written = false;
    };
    Result runWorker();
    FakeService service;
    QTemporaryDir folder;
    QString previousFolder;
    // Counted by the presenter set in initTestCase and set back to zero before each test.
    int notices = 0;
};

void TestStockList::initTestCase()
{
    QVERIFY(service.start());
    QVERIFY(folder.isValid());
    previousFolder = QDir::currentPath();
    // stockdata::FILE_NAME is opened without a folder, so the current directory decides where the
    // worker and the tests find the file.
    QVERIFY(QDir::setCurrent(folder.path()));
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([this](const QString &, int) { ++notices; });
}

void TestStockList::init()
{
    service.clearRoutes();
    service.clearRequests();
    // The failure rows expect exactly one notice each, which needs a throttle that remembers
    // nothing from the row before.
    FailureNotifier::resetThrottle();
    notices = 0;
    QFile::remove(stockdata::FILE_NAME);
}

void TestStockList::cleanup()
{
    requestlimits::reset();
    QFile::remove(stockdata::FILE_NAME);
    // Comparing with a QByteArray compares the text of the function's name, not two pointers. The
    // requested targets are printed only for a failed row of that test.
    if (QTest::currentTestFunction() == QByteArray("aFailedOrCutListLeavesTheFileBefore") && QTest::currentTestFailed())
        qWarning() << "requests:" << service.targets();
}

TestStockList::Result TestStockList::runWorker()
{
    Result result;
    testsupport::OnThread<StockList> worker;
    // The spy is attached before the run is queued, so the signal cannot be missed.
    QSignalSpy done(worker.get(), &StockList::stockListFinished);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
    if (!done.wait(20000))
        return result;
    // The signal alone does not mark the end of the run. Waiting for the run and then joining the
    // thread lets the tests read the notices and the file without a race.
    workerwaits::runsEnded(worker.get());
    worker.join();
    result.stocks = done.first().at(0).toJsonObject();
    result.written = done.first().at(1).toBool();
    return result;
}

void TestStockList::entry_data()
{
    QTest::addColumn<QByteArray>("stock");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("Shanghai main board") << QByteArray(R"({"f12":"600519","f13":1,"f14":"贵州茅台"})") << true
                                         << u8"贵州茅台" << "600519";
    QTest::newRow("STAR market") << QByteArray(R"({"f12":"688981","f14":"中芯国际"})") << true << u8"中芯国际"
                                 << "688981";
    // A code sent as the number 1 has lost its leading zeros and must come back padded to six
    // digits, 000001.
    QTest::newRow("Shenzhen, code sent as a number")
        << QByteArray(R"({"f12":1,"f13":0,"f14":"平安银行"})") << true << u8"平安银行" << "000001";
    QTest::newRow("ChiNext") << QByteArray(R"({"f12":"300750","f14":"宁德时代"})") << true << u8"宁德时代" << "300750";
    QTest::newRow("Beijing, old and new codes") << QByteArray(R"({"f12":"920099","f14":"瑞华技术"})") << true
                                                << u8"瑞华技术" << "920099";
    QTest::newRow("Beijing 83") << QByteArray(R"({"f12":"830799","f14":"艾融软件"})") << true << u8"艾融软件"
                                << "830799";
    // The spaces around the name are removed; the name is the key in the saved list.
    QTest::newRow("name with spaces around") << QByteArray(R"({"f12":"600000","f14":" 浦发银行 "})") << true
                                             << u8"浦发银行" << "600000";
    // The first digit does not settle it: 900901 is refused, while 920099 above is kept.
    QTest::newRow("Shanghai B share") << QByteArray(R"({"f12":"900901","f14":"云赛B股"})") << false << "" << "";
    QTest::newRow("Shenzhen B share") << QByteArray(R"({"f12":"200002","f14":"万科B"})") << false << "" << "";
    QTest::newRow("a fund") << QByteArray(R"({"f12":"510300","f14":"沪深300ETF"})") << false << "" << "";
    QTest::newRow("code with its market") << QByteArray(R"({"f12":"sh600000","f14":"浦发银行"})") << false << ""
                                          << "";
    QTest::newRow("five digits") << QByteArray(R"({"f12":"60000","f14":"短"})") << false << "" << "";
    QTest::newRow("empty name") << QByteArray(R"({"f12":"600000","f14":""})") << false << "" << "";
    QTest::newRow("name null") << QByteArray(R"({"f12":"600000","f14":null})") << false << "" << "";
}

void TestStockList::entry()
{
    QFETCH(QByteArray, stock);
    QFETCH(bool, kept);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QString gotName;
    QString gotCode;
    // For a refused entry the return value is the only thing checked; name and code are compared
    // when it is kept.
    QCOMPARE(stocklist::entry(QJsonDocument::fromJson(stock).object(), &gotName, &gotCode), kept);
    if (kept) {
        QCOMPARE(gotName, name);
        QCOMPARE(gotCode, code);
    }
}

// The start day is not counted and the end day is: Monday 13 to Friday 17 May gives 4. The history
// lists days newest first.
void TestStockList::tradingDaysBetween_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<int>("days");
    // 2024-05-17 is a Friday.
    QTest::newRow("same day") << QDate(2024, 5, 17) << QDate(2024, 5, 17) << QStringList() << 0;
    QTest::newRow("Friday to Friday, no history") << QDate(2024, 5, 10) << QDate(2024, 5, 17) << QStringList() << 5;
    QTest::newRow("Monday to Friday") << QDate(2024, 5, 13) << QDate(2024, 5, 17) << QStringList() << 4;
    QTest::newRow("a weekend counts nothing") << QDate(2024, 5, 17) << QDate(2024, 5, 19) << QStringList() << 0;
    // After 26 April the history holds 29 and 30 April and 6 and 7 May, hence 4. Counting weekdays
    // alone would give 7, as 1 to 3 May are weekdays too.
    QTest::newRow("a holiday the history leaves out")
        << QDate(2024, 4, 26) << QDate(2024, 5, 7)
        << QStringList{"2024-05-07", "2024-05-06", "2024-04-30", "2024-04-29", "2024-04-26"} << 4;
    // Up to its newest day the history decides, giving the 13th and 14th; after it weekdays count,
    // the 15th to 17th. Together that is 5.
    QTest::newRow("days after the history's newest are weekdays")
        << QDate(2024, 5, 10) << QDate(2024, 5, 17) << QStringList{"2024-05-14", "2024-05-13", "2024-05-10"} << 5;
    // A start after the end gives 0, not a negative count.
    QTest::newRow("made in the future") << QDate(2026, 1, 1) << QDate(2024, 5, 17) << QStringList() << 0;
}

void TestStockList::tradingDaysBetween()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, history);
    QFETCH(int, days);
    QCOMPARE(tradingdays::tradingDaysBetween(from, to, history), days);
}

void TestStockList::everyPageToItsEndMakesTheFile()
{
    // Leaves an empty file behind, since the temporary QFile closes at the end of the statement.
    // The run therefore has to replace an existing file.
    QVERIFY(QFile(stockdata::FILE_NAME).open(QIODevice::WriteOnly));
    service.route(PATH, {{"pn", "1"}}, page(0, 100));
    // The last page: a B share, a fund and an entry that is no stock beside its stocks.
    service.route(PATH, {{"pn", "2"}},
                  page(100, 37, QJsonArray{QJsonObject{{"f12", "900901"}, {"f14", u8"云赛B股"}},
                                           QJsonObject{{"f12", "510300"}, {"f14", u8"沪深300ETF"}}, 7,
                                           QJsonObject{{"f12", "000001"}, {"f13", 0}, {"f14", u8"平安银行"}}}));
    service.route(PATH, {{"pn", "3"}}, EMPTY_PAGE);
    const Result result = runWorker();
    // 100 from the first page, 37 from the second and the Shenzhen stock make 138. The B share,
    // the fund and the bare number 7 are skipped without failing the page.
    QCOMPARE(result.stocks.size(), 138);
    QVERIFY(result.written);
    QCOMPARE(result.stocks.value("S0").toString(), QStringLiteral("600000"));
    QCOMPARE(result.stocks.value("S136").toString(), QStringLiteral("600136"));
    QCOMPARE(result.stocks.value(u8"平安银行").toString(), QStringLiteral("000001"));
    QVERIFY(!result.stocks.contains(u8"云赛B股"));
    // The file holds what the scans read: the same list, name to code.
    QCOMPARE(stockdata::readStockData(), result.stocks);
    // A second page shorter than the first does not end the list; the empty third page does.
    QCOMPARE(service.targets(), (QStringList{target(1), target(2), target(3)}));
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
    }
    QCOMPARE(notices, 0);
}

// Each row gives the first page's body, the second page's body with its HTTP status, and how many
// pages the worker asks for before it gives up.
void TestStockList::aFailedOrCutListLeavesTheFileBefore_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("asked");
    const QByteArray full = page(0, 100);
    const QByteArray whole = page(100, 37);
    // Half of the text is no longer valid JSON, although the status is 200.
    QTest::newRow("a page cut short") << full << whole.left(whole.size() / 2) << 200 << 2;
    QTest::newRow("service error") << full << QByteArray("{}") << 502 << 2;
    QTest::newRow("an HTML page") << full << QByteArray("<html></html>") << 200 << 2;
    // A reply without diff is a failure, unlike an empty diff after a page of stocks, which is the
    // normal end.
    QTest::newRow("no list") << full << QByteArray(R"({"rc":0,"data":{"total":0}})") << 200 << 2;
    QTest::newRow("entries of which none is a stock") << full << QByteArray(R"({"rc":0,"data":{"diff":[1,"x"]}})")
                                                        << 200 << 2;
    // The service ignores the page number: paging stops on the repeat, a list of unknown length.
    QTest::newRow("the first page again") << full << full << 200 << 2;
    // A market of nothing is no list.
    QTest::newRow("nothing on the first page") << EMPTY_PAGE << whole << 200 << 1;
    // Here paging does reach its normal end on the empty second page, but no entry was a stock, so
    // the run still counts as failed.
    QTest::newRow("only B shares")
        << QByteArray(R"({"data":{"diff":[{"f12":"900901","f14":"云赛B股"},{"f12":"200002","f14":"万科B"}]}})")
        << EMPTY_PAGE << 200 << 2;
}

void TestStockList::aFailedOrCutListLeavesTheFileBefore()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, status);
    QFETCH(int, asked);
    {
        // The inner block closes the file before the worker starts, so the old content is on disk
        // by then.
        QFile file(stockdata::FILE_NAME);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(OLD_FILE);
    }
    service.route(PATH, {{"pn", "1"}}, first);
    service.route(PATH, {{"pn", "2"}}, second, status);
    service.route(PATH, {{"pn", "3"}}, EMPTY_PAGE);
    const Result result = runWorker();
    QVERIFY(result.stocks.isEmpty());
    QVERIFY(!result.written);
    QCOMPARE(fileBytes(), OLD_FILE);
    // Cuts the expected targets to the first asked ones: 1 leaves page 1, 2 leaves both. Page 3
    // has a route but must not be requested.
    QCOMPARE(service.targets(), (QStringList{target(1), target(2)}.mid(0, asked)));
    QCOMPARE(notices, 1);
}

QTEST_MAIN(TestStockList)
#include "tst_stocklist.moc"
