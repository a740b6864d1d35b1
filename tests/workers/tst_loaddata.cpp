/*
 * Runs the LoadData worker against a fake service and checks how it pages through plates, filters
 * and sorts stocks, and hands them over as a file or as signals. A request is posted to the
 * worker's thread; its pages are fetched, and it closes with a finished, empty or failed signal,
 * which the helper waits for and collects. Each test gets a fresh temporary folder, so the files
 * found there come from that test alone. Routes, recorded requests and the count of failure
 * notices are shared state, reset before each test. Row, filter and sort rules are checked
 * directly, without the worker.
 */
#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "common/amount.h"
#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/vrnapi.h"
#include "fakeservice.h"
#include "sectorhosts.h"
#include "support/testsupport.h"
#include "workers/sectors/loaddata.h"
#include "workerwaits.h"

using Rows = QList<QStringList>;

namespace {
// One request's arguments. The defaults ask for two plates of a past day, the two stocks of each
// with the highest value in column 2, written as csv. A test changes only what it is about.
struct Args
{
    QStringList codes{"801001", "801002"};
    QStringList names;
    // Counted per plate, not for the whole export: two plates with num 2 give up to four stocks.
    int num = 2;
    int column = 2;
    Qt::SortOrder order = Qt::DescendingOrder;
    QString word = QStringLiteral("csv");
    bool st = false;
    bool kc = false;
    bool cy = false;
    // Left null, it is replaced by the test's temporary folder in runLoad().
    QString folder;
    QString fileName = QStringLiteral("plates");
    QString date = QStringLiteral("2024-05-17");
    bool jxNew = false;
};

// The signals of one request, one inner list of arguments per emission, in the order they came.
struct Result
{
    // Arguments are the format word, the codes and a plate name; for failed they are the word and
    // a file name, for empty the word alone.
    QList<QList<QVariant>> finished;
    QList<QList<QVariant>> failed;
    QList<QList<QVariant>> empty;
};

// A missing file reads as "<missing>", so it cannot be mistaken for an empty one in a comparison.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The lambda copies the arguments, so the caller may change or drop its Args right after posting.
// With the worker as context object, run() is executed on the worker's thread.
void post(LoadData *worker, const Args &a)
{
    // Thirteen arguments, more than invokeMethod passes by name.
    QMetaObject::invokeMethod(worker, [=] {
        worker->run(a.codes, a.names, a.num, a.column, a.order, a.word, a.st, a.kc, a.cy, a.folder, a.fileName, a.date,
                    a.jxNew);
    }, Qt::QueuedConnection);
}

// Builds a reply whose elements are arrays with just the code and the name; the export fills the
// remaining columns with empty texts and zeros.
QByteArray stockList(const QStringList &codes)
{
    QJsonArray list;
    for (const QString &code : codes) {
        QJsonArray element;
        element << code << QStringLiteral("股") + code;
        list << element;
    }
    return QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact);
}

// Page p of a past day's plate list, full (45 stocks), no stock on two pages.
QByteArray fullPage(int p)
{
    QStringList codes;
    // Page 0 holds 600000 to 600044 and page 1 starts at 600045, so the ranges never overlap.
    for (int i = 0; i < 45; ++i)
        codes << QString::number(600000 + p * 45 + i);
    return stockList(codes);
}
}

class TestLoadData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void rowColumns();
    void boardFilters_data();
    void boardFilters();
    void sortRules_data();
    void sortRules();
    void pagedRequests_data();
    void pagedRequests();
    void pagingStopsAtItsCap();
    void aPlateThatEndsOnItsLastPageIsWhole();
    void formatWords_data();
    void formatWords();
    void csvCellsStayCells();
    void zeroPlatesStillClose();
    void platesWithoutMembersWriteNoFile_data();
    void platesWithoutMembersWriteNoFile();
    void failureKeepsThePreviousFile_data();
    void failureKeepsThePreviousFile();
    void unwritableFileIsNamed();
    void requestsRunInTheirOrder();

private:
    // closings is the number of requests to see closed, not the number of signals: a per-plate
    // word emits several signals for one request.
    Result runLoad(const Args &a, int closings = 1);
    QString out(const QString &name) const { return dir->filePath(name); }
    void routePlates(const QString &path);
    FakeService service;
    QTemporaryDir *dir = nullptr;
    // Counts the notices that reach the presenter set in initTestCase().
    int failures = 0;
};

void TestLoadData::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    sectorhosts::use(service);
    // Replaces the presenter of failure notices with a counter, so tests can check that one failed
    // request raises exactly one notice.
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    // 10:32 in China.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 32), Qt::OffsetFromUTC, 8 * 3600));
}

// Hands the clock back, since the fixed time is set for the whole process.
void TestLoadData::cleanupTestCase()
{
    Clock::reset();
}

// Called before each test and each data row, so rows of one table cannot see each other's routes,
// requests or files.
void TestLoadData::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Without this, a notice from the row before could hold back the next one, and failures would
    // stay at 0.
    FailureNotifier::resetThrottle();
    failures = 0;
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
}

void TestLoadData::cleanup()
{
    requestlimits::reset();
    // Deleting the QTemporaryDir also removes the folder with everything written into it.
    delete dir;
    dir = nullptr;
}

// Both plates get one page of stocks, and the general route answers each later index with an empty
// page, which ends the plate. A plate therefore costs two requests. The routes with a PlateID have
// to win over the general one.
void TestLoadData::routePlates(const QString &path)
{
    service.routeFile(path, {{"a", "ZhiShuStockList_W8"}}, "sectors/gg_empty.json");
    service.routeFile(path, {{"PlateID", "801001"}, {"Index", "0"}}, "sectors/gg_filters.json");
    service.routeFile(path, {{"PlateID", "801002"}, {"Index", "0"}}, "sectors/load_801002.json");
}

// Runs one request on the worker's own thread until `closings` results have closed requests.
Result TestLoadData::runLoad(const Args &given, int closings)
{
    Args a = given;
    // Tests for null, not for empty, so a folder set by the test is kept as it is, even one that
    // does not exist.
    if (a.folder.isNull())
        a.folder = dir->path();
    Result result;
    {
        // The inner scope ends the worker before the result is returned. The spies are declared
        // after the worker and so go before it.
        testsupport::OnThread<LoadData> worker;
        QSignalSpy finished(worker.get(), &LoadData::loadFinished);
        QSignalSpy failed(worker.get(), &LoadData::loadFailed);
        QSignalSpy empty(worker.get(), &LoadData::loadEmpty);
        post(worker.get(), a);
        // Counts the signals that close a request. A finished signal carrying a plate name is only
        // one plate's list, except for tdx, which sends its single result with a name. For dzh
        // with two plates, the two named signals count 0 and the last, unnamed one counts 1.
        auto closed = [&] {
            int n = failed.size() + empty.size();
            for (const QList<QVariant> &s : finished)
                n += s.at(2).toString().isEmpty() || s.at(0).toString() == QLatin1String("tdx") ? 1 : 0;
            return n;
        };
        QElapsedTimer waited;
        waited.start();
        // qWait() keeps the event loop running between checks. After 20 seconds the wait gives up,
        // and the test then fails on what was collected.
        while (closed() < closings && waited.elapsed() < 20000)
            QTest::qWait(20);
        // The request's run ends just after its closing result: nothing more comes of it.
        workerwaits::runsEnded(worker.get());
        // A QSignalSpy is itself a list of argument lists, so the assignment copies the signals
        // out before the spy is destroyed.
        result.finished = finished;
        result.failed = failed;
        result.empty = empty;
    }
    return result;
}

void TestLoadData::rowColumns()
{
    const QJsonArray element = QJsonDocument::fromJson(FakeService::fixture("sectors/gg_filters.json"))
                                   .object().value("list").toArray().at(0).toArray();
    // The amounts always with two decimals of 万, unlike the plate page's table.
    QCOMPARE(loaddata::exportRow(element),
             (QStringList{"300750", u8"宁德时代", "-1.2", u8"2连板", "0.46", u8"龙一", u8"主力A", "3", "12.34", "2.5",
                          u8"3456.79万", "0.35", u8"2469.14万", u8"1.23亿", u8"9876.54万", u8"5.23亿", "15.678",
                          u8"-450.00万", u8"45.68亿", "3.21", "-2.5", "1.23", "0", u8"1.56亿", u8"机器人", "123456",
                          "-12"}));
    // Header and row are built apart, so a column added to one alone would shift the table; this
    // comparison catches it.
    QCOMPARE(loaddata::csvHeader().size(), loaddata::exportRow(element).size());
    QCOMPARE(formatAmountFixed(-1500000), QString::fromUtf8(u8"-150.00万"));
    QCOMPARE(formatAmountFixed(12345), QString::fromUtf8(u8"1.23万"));
    // An amount whose size is below 10000 shows as "0", negative ones included.
    QCOMPARE(formatAmountFixed(-9999), QStringLiteral("0"));
    // The unit is chosen before rounding: 99999999 is still below 1亿, so it stays in 万, and
    // 9999.9999 rounds up to 10000.00万.
    QCOMPARE(formatAmountFixed(99999999), QString::fromUtf8(u8"10000.00万"));
    // No array: empty texts and zeros.
    const QStringList empty = loaddata::exportRow(QJsonArray());
    // Even an element without data gives all 27 columns, so rows stay aligned with the header.
    QCOMPARE(empty.size(), 27);
    QCOMPARE(empty.mid(0, 5), (QStringList{"", "", "0", "", "0.00"}));
}

void TestLoadData::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<QStringList>("codes");
    // The fixture's nine codes in the service's order; the filters only take rows out and never
    // reorder them.
    const QStringList all{"300750", "688001", "600519", "000001", "830799", "920002", "900901", "002001", "601001"};
    QTest::newRow("none") << false << false << false << all;
    // "*st新和" and "St大同" go too.
    QTest::newRow("ST in any case") << true << false << false << QStringList(all.mid(0, 7));
    // Only 688001 goes. The codes 830799, 920002 and 900901 stay under each of the three filters.
    QTest::newRow("STAR") << false << true << false
                          << QStringList{"300750", "600519", "000001", "830799", "920002", "900901", "002001",
                                         "601001"};
    QTest::newRow("ChiNext") << false << false << true << QStringList(all.mid(1));
}

void TestLoadData::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(QStringList, codes);
    const QJsonArray list =
        QJsonDocument::fromJson(FakeService::fixture("sectors/gg_filters.json")).object().value("list").toArray();
    QCOMPARE(testsupport::codesOf(loaddata::keptRows(list, st, kc, cy)), codes);
}

// Each row gives the cells of one column before and after sorting. For board counts, "首板" and
// "3天2板首" both count as 1 and are expected in their input order; then "10连板" comes before "2连板",
// because as text "10" is less than "2".
void TestLoadData::sortRules_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("sorted");
    const int up = Qt::AscendingOrder;
    const int down = Qt::DescendingOrder;
    QTest::newRow("5 keeps the service's order") << 5 << up << QStringList{"b", "a", "c"} << QStringList{"b", "a", "c"};
    // Board counts compare as texts; "首" counts as 1 whatever digits stand beside it.
    QTest::newRow("3 board counts as texts")
        << 3 << up << QStringList{u8"2连板", u8"10连板", u8"首板", u8"3天2板首"}
        << QStringList{u8"首板", u8"3天2板首", u8"10连板", u8"2连板"};
    // The unit has to be part of the value: 1.23亿 is 123000000 and beats 9876.54万, although
    // 9876.54 is the larger figure.
    QTest::newRow("12 amounts by value") << 12 << down << QStringList{u8"9876.54万", u8"1.23亿", "0", u8"-450.00万"}
                                         << QStringList{u8"1.23亿", u8"9876.54万", "0", u8"-450.00万"};
    // "x" counts as 0 and so lands between -2 and 1.5.
    QTest::newRow("2 numbers, no number as 0") << 2 << up << QStringList{"1.5", "-2", "x", "10"}
                                               << QStringList{"-2", "x", "1.5", "10"};
    QTest::newRow("1 collated, digits as numbers") << 1 << up << QStringList{"a10", "a9", "a1"}
                                                   << QStringList{"a1", "a9", "a10"};
}

void TestLoadData::sortRules()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, sorted);
    Rows rows;
    for (const QString &cell : cells) {
        QStringList row;
        // Rows have the full 27 columns with only the tested one filled, so a sort by another
        // column would find nothing but equal cells.
        for (int c = 0; c < 27; ++c)
            row << (c == column ? cell : QString());
        rows << row;
    }
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    // Numeric mode compares runs of digits as numbers, which puts a9 before a10; the plain
    // collation would put a10 first.
    collator.setNumericMode(true);
    loaddata::sortRows(rows, column, Qt::SortOrder(order), collator);
    QStringList got;
    for (const QStringList &row : rows)
        got << row.at(column);
    QCOMPARE(got, sorted);
}

void TestLoadData::pagedRequests_data()
{
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArrayList>("queries");
    const QByteArray token = testsupport::testToken(1).toUtf8();
    // Queries are compared byte for byte, so the order of parameters matters. This one carries
    // Token twice, first as 0 and later with the test token, and both are expected.
    const QByteArray live = "Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1"
                            "&IsZZ=0&Token=0&Index=%1&REnd=1030&Type=6&IsKZZType=0&PlateID=801001&Isst=1"
                            "&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0&UserID=1000001&Token=" +
                            token;
    const QByteArray history = "Order=1&a=ZhiShuStockList_W8&st=45&c=ZhiShuRanking&PhoneOSNew=1&old=1&IsZZ=0"
                               "&UserID=1000001&Token=" + token +
                               "&Index=%1&Date=2024-05-17&Type=6&IsKZZType=0&PlateID=801001";
    // Fills in the index of three successive pages: 0, 60, 120 with a step of 60, or 0, 45, 90
    // with 45. The third is the empty page that ends the plate. query is a copy, and a further
    // copy is changed for each page.
    auto pages = [](QByteArray query, int step) {
        QByteArrayList out;
        for (int p = 0; p < 3; ++p)
            out << QByteArray(query).replace("%1", QByteArray::number(p * step));
        return out;
    };
    QTest::newRow("today: steps of 60 on the live host") << true << sectorhosts::WINDOW << pages(live, 60);
    QTest::newRow("a past day: steps of 45 with its date") << false << sectorhosts::HISTORY << pages(history, 45);
}

void TestLoadData::pagedRequests()
{
    QFETCH(bool, jxNew);
    QFETCH(QString, path);
    QFETCH(QByteArrayList, queries);
    // Has to equal the page size in the query (st), as the next index is a whole page on even
    // after a short page.
    const int step = jxNew ? 60 : 45;
    service.routeFile(path, {{"a", "ZhiShuStockList_W8"}}, "sectors/gg_empty.json");
    service.routeFile(path, {{"a", "ZhiShuStockList_W8"}, {"Index", "0"}}, "sectors/gg_filters.json");
    // A short page is not the last: only an empty one ends the plate.
    service.routeFile(path, {{"a", "ZhiShuStockList_W8"}, {"Index", QString::number(step)}},
                      "sectors/load_801002.json");
    Args a;
    a.codes = QStringList{"801001"};
    a.names = QStringList{u8"机器人"};
    // With a plate name, tdx sends the codes in its signal instead of writing a file, so the test
    // can read them directly.
    a.word = "tdx";
    a.num = loaddata::ALL_STOCKS;
    // Column 5 keeps the service's order, so the codes show that the pages were joined in the
    // order they were fetched.
    a.column = 5;
    a.jxNew = jxNew;
    const Result r = runLoad(a);
    QCOMPARE(r.failed.size(), 0);
    QByteArrayList sent;
    for (const RecordedRequest &request : service.requests()) {
        sent << request.query;
        QCOMPARE(request.path, path.toUtf8());
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.header("user-agent"), MOBILE_USER_AGENT);
    }
    QCOMPARE(sent, queries);
    QCOMPARE(r.finished.size(), 1);
    // Nine stocks of the first page followed by three of the second, with no cut to a number.
    QCOMPARE(r.finished.at(0).at(1).toStringList(),
             (QStringList{"300750", "688001", "600519", "000001", "830799", "920002", "900901", "002001", "601001",
                          "300001", "600002", "000003"}));
    QCOMPARE(r.finished.at(0).at(2).toString(), QString::fromUtf8(u8"机器人"));
}

// The counterpart of the cap test: on the last permitted page, fewer than 45 stocks prove that the
// plate has ended, while a full page leaves that open.
void TestLoadData::aPlateThatEndsOnItsLastPageIsWhole()
{
    // 49 full pages and a short one: the plate ends within the cap and is written whole.
    for (int p = 0; p < loaddata::MAX_PAGES - 1; ++p)
        service.route(sectorhosts::HISTORY, {{"Index", QString::number(p * 45)}}, fullPage(p));
    service.route(sectorhosts::HISTORY, {{"Index", QString::number((loaddata::MAX_PAGES - 1) * 45)}},
                  stockList({"603990", "603991"}));
    Args a;
    a.codes = QStringList{"801001"};
    const Result r = runLoad(a);
    // No further request asks for an empty page, since the cap is already reached.
    QCOMPARE(service.requests().size(), loaddata::MAX_PAGES);
    QVERIFY(r.failed.isEmpty());
    QCOMPARE(failures, 0);
    // The file keeps the plate's first stocks by the sort column, as a whole plate's export does.
    QCOMPARE(readAll(out("plates.csv")).count("\r\n"), 1 + a.num);
}

void TestLoadData::pagingStopsAtItsCap()
{
    // Every page is full and differs from the one before: the plate ends at the cap, a partial result that writes
    // nothing.
    for (int p = 0; p < loaddata::MAX_PAGES + 2; ++p)
        service.route(sectorhosts::HISTORY, {{"Index", QString::number(p * 45)}}, fullPage(p));
    {
        // The inner scope closes the file, so its content is on disk before the export runs.
        QFile previous(out("plates.csv"));
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous\n");
    }
    testsupport::LogCapture log;
    Args a;
    a.codes = QStringList{"801001"};
    const Result r = runLoad(a);
    // Two more pages are on offer past the cap, and neither may be asked for.
    QCOMPARE(service.requests().size(), loaddata::MAX_PAGES);
    QCOMPARE(service.requests().last().queryValue("Index"), QByteArray::number((loaddata::MAX_PAGES - 1) * 45));
    QCOMPARE(r.failed.size(), 1);
    // The file name stays empty when fetching failed; it is filled only when the file could not be
    // written.
    QCOMPARE(r.failed.at(0), (QList<QVariant>{"csv", QString()}));
    QCOMPARE(readAll(out("plates.csv")), QByteArray("previous\n"));
    QCOMPARE(failures, 1);
}

void TestLoadData::formatWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    // The underscore is needed because signals is a macro in Qt's headers.
    QTest::addColumn<QList<QList<QVariant>>>("signals_");
    using Signals = QList<QList<QVariant>>;
    const QList<QVariant> closing{QString(), QStringList(), QString()};
    // The closing signal of a request: the word with no codes and no plate name.
    auto closingOf = [&](const QString &word) { return Signals{{word, QStringList(), QString()}}; };
    // Sorted by 涨幅, highest first, two per plate: 600519 and 000001 of the first plate, 000003 and 300001 of the
    // second. The per-plate words take the first two in the service's order.
    const QStringList names{u8"机器人", u8"半导体/芯片"};
    // Each line is the code with a digit in front, 1 for 600519 and 0 for the other three codes.
    QTest::newRow("tdx: one block file")
        << "tdx" << QStringList() << "plates.blk" << QByteArray("1600519\n0000001\n0000003\n0300001\n")
        << closingOf("tdx");
    // No file here: all plates' codes come in one signal, under the first plate's name.
    QTest::newRow("tdx with a name: the codes for the window")
        << "tdx" << names << QString() << QByteArray()
        << Signals{{"tdx", QStringList{"600519", "000001", "000003", "300001"}, names.at(0)}};
    // The first plate's name replaces the given file name. 600519 gets the mark SHHQ, the other
    // three codes get SZHQ.
    QTest::newRow("znz: named after the first plate")
        << "znz" << names << QString::fromUtf8(u8"机器人.txt")
        << QByteArray("**ZNZ**SHHQ600519,\n**ZNZ**SZHQ000001,\n**ZNZ**SZHQ000003,\n**ZNZ**SZHQ300001,\n")
        << closingOf("znz");
    QTest::newRow("ths: code lines") << "ths" << QStringList() << "plates.txt"
                                     << QByteArray("600519\n000001\n000003\n300001\n") << closingOf("ths");
    QTest::newRow("code: code lines") << "code" << QStringList() << "plates.txt"
                                      << QByteArray("600519\n000001\n000003\n300001\n") << closingOf("code");
    // These lists ignore the sort column: 300750 and 688001 lead the first plate in the service's
    // order, where the sorted words pick 600519 and 000001.
    QTest::newRow("dzh: one list per plate, then the close")
        << "dzh" << names << QString() << QByteArray()
        << Signals{{"dzh", QStringList{"300750", "688001"}, names.at(0)},
                   {"dzh", QStringList{"300001", "600002"}, names.at(1)},
                   {"dzh", QStringList(), QString()}};
    QTest::newRow("bkName_blk: likewise")
        << "bkName_blk" << names << QString() << QByteArray()
        << Signals{{"bkName_blk", QStringList{"300750", "688001"}, names.at(0)},
                   {"bkName_blk", QStringList{"300001", "600002"}, names.at(1)},
                   {"bkName_blk", QStringList(), QString()}};
}

void TestLoadData::formatWords()
{
    QFETCH(QString, word);
    QFETCH(QStringList, names);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QList<QVariant>>, signals_);
    routePlates(sectorhosts::HISTORY);
    Args a;
    a.word = word;
    a.names = names;
    const Result r = runLoad(a);
    QCOMPARE(r.failed.size(), 0);
    // Compares the complete list, so an extra signal or a changed order fails too.
    QCOMPARE(r.finished, signals_);
    const QStringList written = QDir(dir->path()).entryList(QDir::Files);
    // The folder may hold the expected file and nothing else, so a leftover temporary file would
    // fail here.
    QCOMPARE(written, file.isEmpty() ? QStringList() : QStringList{file});
    if (!file.isEmpty())
        QCOMPARE(readAll(out(file)), bytes);
    QCOMPARE(failures, 0);
}

void TestLoadData::csvCellsStayCells()
{
    routePlates(sectorhosts::HISTORY);
    Args a;
    a.codes = QStringList{"801002"};
    a.num = 1;
    const Result r = runLoad(a);
    QCOMPARE(r.finished, (QList<QList<QVariant>>{{"csv", QStringList(), QString()}}));
    // The file is GBK, so it has to be decoded before its Chinese text can be compared.
    const QString text = QTextCodec::codecForName("GBK")->toUnicode(readAll(out("plates.csv")));
    const QStringList lines = text.split("\r\n");
    // Header, one stock, and the empty text after the final line end.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), loaddata::csvHeader().join(','));
    QCOMPARE(lines.at(0).count(','), 26);
    // A cell written as ="000003" is read by spreadsheet programs as text, which keeps the leading
    // zeros.
    QVERIFY2(lines.at(1).startsWith(QString::fromUtf8(u8"=\"000003\",=\"深振业\",=\"9\",=\"\",")),
             qPrintable(lines.at(1)));
    QCOMPARE(lines.at(2), QString());
    // A cell cannot end its quotes early nor split into two cells.
    const QByteArray bytes = loaddata::csvBytes({{"a\"&HYPERLINK(\"x\")&\"", "b,c", "d\r\ne"}});
    // Skips the header line. A quote is doubled twice, once for the formula text and once for the
    // CSV cell, so one becomes four. The cell b,c first becomes ="b,c" and is then quoted because
    // of its comma and quotes. Line breaks are removed, so the third cell reads de.
    QCOMPARE(bytes.mid(bytes.indexOf("\r\n") + 2),
             QByteArray("\"=\"\"a\"\"\"\"&HYPERLINK(\"\"\"\"x\"\"\"\")&\"\"\"\"\"\"\",\"=\"\"b,c\"\"\",=\"de\"\r\n"));
}

void TestLoadData::zeroPlatesStillClose()
{
    Args a;
    a.codes.clear();
    // No rows: no file, closed as such.
    const Result none = runLoad(a);
    QVERIFY(none.finished.isEmpty());
    QCOMPARE(none.empty, (QList<QList<QVariant>>{{"csv"}}));
    QVERIFY(QDir(dir->path()).entryList(QDir::Files).isEmpty());
    a.word = "dzh";
    // A per-plate word writes no file, so with no plates it closes with its usual finished signal
    // instead of loadEmpty.
    QCOMPARE(runLoad(a).finished, (QList<QList<QVariant>>{{"dzh", QStringList(), QString()}}));
    QVERIFY(service.requests().isEmpty());
}

// The file is the one each word would write, so the test can place an older version there and see
// whether it survives.
void TestLoadData::platesWithoutMembersWriteNoFile_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "csv" << QStringList() << "plates.csv";
    QTest::newRow("tdx") << "tdx" << QStringList() << "plates.blk";
    QTest::newRow("znz") << "znz" << QStringList{"A"} << "A.txt";
    QTest::newRow("ths") << "ths" << QStringList() << "plates.txt";
    QTest::newRow("code") << "code" << QStringList() << "plates.txt";
}

void TestLoadData::platesWithoutMembersWriteNoFile()
{
    QFETCH(QString, word);
    QFETCH(QStringList, names);
    QFETCH(QString, file);
    // Every plate answers, with no members.
    service.routeFile(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}}, "sectors/gg_empty.json");
    {
        // An earlier export lies in place; an empty result must not replace it with an empty file.
        QFile previous(out(file));
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous\n");
    }
    Args a;
    a.word = word;
    a.names = names;
    const Result r = runLoad(a);
    QCOMPARE(r.empty, (QList<QList<QVariant>>{{word}}));
    QVERIFY(r.finished.isEmpty());
    QVERIFY(r.failed.isEmpty());
    // One request per plate: the first page is empty and already ends it.
    QCOMPARE(service.requestsTo(sectorhosts::HISTORY).size(), 2);
    QCOMPARE(readAll(out(file)), QByteArray("previous\n"));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{file});
    QCOMPARE(failures, 0);
}

void TestLoadData::failureKeepsThePreviousFile_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The rows cover an error status, a body that is no JSON, and JSON without a list. Each has to
    // fail the request, not pass as a plate without members.
    QTest::newRow("csv, HTTP 503") << "csv" << 503 << QByteArray("busy");
    QTest::newRow("code, no JSON") << "code" << 200 << QByteArray("<html>busy</html>");
    QTest::newRow("tdx, no list") << "tdx" << 200 << QByteArray("{\"errcode\":\"1001\"}");
    QTest::newRow("dzh: the other plate still written") << "dzh" << 503 << QByteArray("busy");
}

void TestLoadData::failureKeepsThePreviousFile()
{
    QFETCH(QString, word);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    routePlates(sectorhosts::HISTORY);
    // The second plate fails on its first page.
    service.route(sectorhosts::HISTORY, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801002"}, {"Index", "0"}}, body,
                  status);
    // dzh writes no file, so its row only checks that plates.txt is left alone.
    const QString file = word == "csv" ? "plates.csv" : word == "tdx" ? "plates.blk" : "plates.txt";
    {
        QFile previous(out(file));
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous\n");
    }
    Args a;
    a.word = word;
    // dzh reports its plates by name, so it needs names to show which one got through.
    a.names = word == "dzh" ? QStringList{"A", "B"} : QStringList();
    testsupport::LogCapture log;
    const Result r = runLoad(a);
    QCOMPARE(r.failed, (QList<QList<QVariant>>{{word, QString()}}));
    // The first plate's list has gone out before the second plate fails, and the unnamed closing
    // signal does not follow: the failure closes the request instead. Words that write one file
    // drop the first plate's stocks as well.
    if (word == "dzh")
        QCOMPARE(r.finished, (QList<QList<QVariant>>{{"dzh", QStringList{"300750", "688001"}, "A"}}));
    else
        QVERIFY(r.finished.isEmpty());
    QCOMPARE(readAll(out(file)), QByteArray("previous\n"));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{file});
    QCOMPARE(failures, 1);
}

// The folder does not exist and is not created. Fetching succeeds, so the failure concerns the
// file and carries its name.
void TestLoadData::unwritableFileIsNamed()
{
    routePlates(sectorhosts::HISTORY);
    Args a;
    a.folder = dir->filePath("missing");
    const Result r = runLoad(a);
    QCOMPARE(r.failed, (QList<QList<QVariant>>{{"csv", "plates.csv"}}));
    QVERIFY(r.finished.isEmpty());
}

void TestLoadData::requestsRunInTheirOrder()
{
    routePlates(sectorhosts::HISTORY);
    // Uses its own worker instead of runLoad(), because all three requests have to queue up on the
    // same one.
    testsupport::OnThread<LoadData> worker;
    QSignalSpy finished(worker.get(), &LoadData::loadFinished);
    Args a;
    a.folder = dir->path();
    for (const char *word : {"csv", "code", "ths"}) {
        a.word = word;
        // Called on this thread ahead of each queued run, so isBusy() already holds below, even if
        // no run has started yet.
        worker->accept();
        post(worker.get(), a);
    }
    QVERIFY(worker->isBusy());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 20000);
    QStringList words;
    for (const QList<QVariant> &s : finished)
        words << s.at(0).toString();
    QCOMPARE(words, (QStringList{"csv", "code", "ths"}));
    // The last run ends slightly after its closing signal, so the busy state is waited for and not
    // read once.
    QTRY_VERIFY(!worker->isBusy());
    // Each plate's pages one after another: two requests per plate and request.
    QCOMPARE(service.requests().size(), 12);
}

// The test class is declared in this source file, so the moc output has to be included below it.
QTEST_MAIN(TestLoadData)
#include "tst_loaddata.moc"
