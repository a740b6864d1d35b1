/*
 * Opens the real window on a history day, with the fake service giving canned replies and the
 * clock held at a fixed time, and starts exports by click, menu entry or direct call. A request
 * then runs from the window to a loader on its own thread, to the service, and back to the window
 * as a result that writes files, shows messages and enables buttons. The tests check each of these
 * stages, reading private widgets, timers and loaders of the window directly. Before each test and
 * data row, init sets up folders, routes and clock; a test changes what it needs of these before
 * openWindow and the click.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakehotkey.h"
#include "support/exportfixture.h"
#include "support/testsupport.h"
#include "workers/sectors/loaddata.h"

using testsupport::closeTimedMessages;
using testsupport::timedMessages;

namespace {
// The history day the window is opened on; buttons expects it in the Date of the first stock
// request.
const QString DATE = QStringLiteral("2024-01-04");
const QString PLATE1 = QString::fromUtf8(u8"机器人");
// The slash is deliberate: it cannot stand in a file name, so the expected text file is
// 半导体_芯片.txt.
const QString PLATE2 = QString::fromUtf8(u8"半导体/芯片");

// Gives a marker instead of empty bytes when the file cannot be opened, so a file that was not
// written never compares equal to an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Appends a row with the name as its text and the plate code under Qt::UserRole. The row count
// must grow first, since setItem does nothing for a row outside the table; the table then owns the
// item.
void addPlate(QTableWidget *table, const QString &name, const QString &code)
{
    const int r = table->rowCount();
    table->setRowCount(r + 1);
    auto *item = new QTableWidgetItem(name);
    item->setData(Qt::UserRole, code);
    table->setItem(r, 0, item);
}

// Matches the whole text of a message, not a part of it, and asks only once. It suits messages
// shown by the click itself; results that arrive later need a ShownMessages record.
bool hasMessage(const QString &text)
{
    return timedMessages().contains(text);
}
}

// The plate-member exports of page 0 from the window: buttons, menus, timed export and the loaders' results,
// with the real loaders on their threads against the fake service.
class TestPlateExports : public QObject, private testsupport::ExportFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void buttons_data();
    void buttons();
    void buttonsOnOtherPagesOnlyStoreTheInterval();
    void menuEntries();
    void menuRequests_data();
    void menuRequests();
    void menuWithoutSelectionDoesNothing();
    void timedCsvExport();
    void timedOnceOnlyExportsUseTheirOwnLoader_data();
    void timedOnceOnlyExportsUseTheirOwnLoader();
    void windowFile_data();
    void windowFile();
    void windowOpensOnTheClock();
    void switchingOffStopsAndReleases();
    void resultsWhileTimed();
    void failedExportKeepsTheFile();
    void platesWithoutMembersKeepTheFile();

private:
    // The caller owns the window, so it and its loaders last until the end of the test function.
    std::unique_ptr<Widget> openWindow();
    // The order is fixed, as the tests compare the running states by position: 0 plain, 1 excel, 2
    // name, 3 zxg, 4 ths, 5 dzh, 6 bkName.
    QList<QThread *> loaderThreads(Widget *w) const;
    // A load is handed to its loader at once, as the click or tick is handled; busy until its run has ended.
    bool anyLoaderBusy(Widget *w) const;
    void writeWindowFile(const QByteArray &text);
    // The plate stock pages asked for; the window's own start-up requests left out.
    QList<RecordedRequest> stockRequests() const;
};

void TestPlateExports::initTestCase()
{
    // A failure here makes QtTest skip all the test functions, so none of them runs without the
    // fixture.
    QVERIFY(startExportFixture());
}

void TestPlateExports::cleanupTestCase()
{
    // Undoes the fixed time that init set.
    Clock::reset();
}

void TestPlateExports::init()
{
    // QtTest calls init before every data row as well, so files written by one row cannot satisfy
    // the next.
    QVERIFY(enterFolders());
    service.clearRequests();
    const QString path = vrn::PATH;
    // The first route matches on the action alone, the next two on a plate and Index 0, so a
    // request for a later page matches only the first. They are registered each time because two
    // tests route the same first pages to other replies.
    service.routeFile(path, {{"a", "ZhiShuStockList_W8"}}, "sectors/gg_empty.json");
    service.routeFile(path, {{"PlateID", "801001"}, {"Index", "0"}}, "sectors/gg_filters.json");
    service.routeFile(path, {{"PlateID", "801002"}, {"Index", "0"}}, "sectors/load_801002.json");
    // 10:32 lies after the window 09:25-10:00 and before 13:00-14:00, which windowFile relies on.
    Clock::setNow(QDateTime(QDate(2024, 1, 4), QTime(10, 32)));
}

void TestPlateExports::cleanup()
{
    leaveFolders();
}

// Builds the state that the expected files are worked out from. The table holds three plates but
// spinBox1 is 2, so 801003 is never part of a button export; spinBox2 is 2, so each plate gives
// two stocks and a joint file four. Changing either number changes nearly all expected contents.
std::unique_ptr<Widget> TestPlateExports::openWindow()
{
    std::unique_ptr<Widget> w = openExportWindow(DATE);
    // The base name of the joint files: plates.csv, plates.txt and plates.blk.
    w->exportName = QStringLiteral("plates");
    // The export buttons start loads on page 0; on page 42 a click only stores the interval.
    w->pageStack->setCurrentIndex(0);
    w->jxNew = false;
    w->stFlag = false;
    QTableWidget *plates = w->ui->tableWidget1;
    plates->setRowCount(0);
    addPlate(plates, PLATE1, "801001");
    addPlate(plates, PLATE2, "801002");
    addPlate(plates, QString::fromUtf8(u8"汽车"), "801003");
    // The range comes first because setValue clamps to the range in force.
    w->ui->spinBox1->setRange(0, 100);
    w->ui->spinBox1->setValue(2);
    w->ui->spinBox2->setValue(2);
    // Sorted by 涨幅, highest first.
    w->ggSortColumn = 2;
    w->ui->tableWidget3->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    return w;
}

// Asks the workers, not the threads: a thread goes on running after its load has ended, so
// isRunning would not tell when a load is over.
bool TestPlateExports::anyLoaderBusy(Widget *w) const
{
    for (LoadData *loader : {w->loadDataWorker, w->excelTimedLoadWorker, w->nameTimedLoadWorker,
                             w->zxgTimedLoadWorker, w->thsTimedLoadWorker, w->dzhTimedLoadWorker,
                             w->bkNameTimedLoadWorker})
        if (loader->isBusy())
            return true;
    return false;
}

QList<QThread *> TestPlateExports::loaderThreads(Widget *w) const
{
    return {w->loadDataThread,      w->excelTimedLoadThread, w->nameTimedLoadThread,  w->zxgTimedLoadThread,
            w->thsTimedLoadThread,  w->dzhTimedLoadThread,   w->bkNameTimedLoadThread};
}

QList<RecordedRequest> TestPlateExports::stockRequests() const
{
    // Keeps the order in which the service recorded the requests, so the first entry is the first
    // page asked for.
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requests())
        if (r.queryValue("a") == "ZhiShuStockList_W8")
            out << r;
    return out;
}

void TestPlateExports::writeWindowFile(const QByteArray &text)
{
    // The file is closed, and its text flushed to disk, when this function returns; the window can
    // then read it on the click.
    QFile file(folder->filePath("ds.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void TestPlateExports::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<QStringList>("messages");
    const QString done = QString::fromUtf8(u8"数据全部导出成功!");
    // The first two stocks of each plate after sorting. Plate 801002 sorted is 000003, 300001,
    // 600002, so the limit of 2 leaves 000003 and 300001; its service order is 300001, 600002,
    // 000003, which is why the per-plate rows below expect 300001 and 600002 instead.
    const QByteArray codes = "600519\n000001\n000003\n300001\n";
    // No contents are listed, so the byte comparison is skipped and the CSV gets its own checks at
    // the end of buttons.
    QTest::newRow("excel: the loader's CSV") << "pushButton_excel" << QStringList{"plates.csv"} << QByteArrayList()
                                             << QStringList{done};
    QTest::newRow("code list") << "pushButton_name" << QStringList{"plates.txt"} << QByteArrayList{codes}
                               << QStringList{done};
    // Same stocks as the code list, each with a digit in front: 1 for the 6xxxxx codes and 0 for
    // the 0xxxxx and 3xxxxx ones.
    QTest::newRow("block") << "pushButton_zxg" << QStringList{"plates.blk"}
                           << QByteArrayList{"1600519\n0000001\n0000003\n0300001\n"} << QStringList{done};
    QTest::newRow("Tonghuashun") << "pushButton_ths" << QStringList{"plates.txt"} << QByteArrayList{codes}
                                 << QStringList{done};
    // One file per plate in the service's order; a "/" in a plate name stays inside its file name.
    QTest::newRow("Dazhihui per plate")
        << "pushButton_dzh" << QStringList{PLATE1 + ".txt", QString::fromUtf8(u8"半导体_芯片.txt")}
        << QByteArrayList{"SZ300750\nSH688001\n", "SZ300001\nSH600002\n"}
        << QStringList{PLATE1 + u8"板块导出成功!", PLATE2 + u8"板块导出成功!", done};
    // The file names end in the pinyin initials of the plate names, JQR and BDTXP; the slash of
    // the second name leaves no trace.
    QTest::newRow("Tongdaxin per plate")
        << "pushButton_bkName" << QStringList{"VRNJQR.blk", "VRNBDTXP.blk"}
        << QByteArrayList{"0300750\n1688001\n", "0300001\n1600002\n"}
        << QStringList{PLATE1 + u8"板块导出成功!", PLATE2 + u8"板块导出成功!", done};
}

// Runs one button without timed export and checks threads, messages, files and requests. The
// messages column must end with the closing message, because that is the one waited for; the
// per-plate messages are expected to be there by then.
void TestPlateExports::buttons()
{
    QFETCH(QString, button);
    QFETCH(QStringList, files);
    QFETCH(QByteArrayList, contents);
    QFETCH(QStringList, messages);
    auto w = openWindow();
    auto *clicked = w->findChild<QPushButton *>(button);
    QVERIFY(clicked);
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages record;
    QTest::mouseClick(clicked, Qt::LeftButton);
    // Only the plain loader runs it; the buttons come back with the closing result.
    QList<bool> running;
    for (QThread *thread : loaderThreads(w.get()))
        running << thread->isRunning();
    QCOMPARE(running, (QList<bool>{true, false, false, false, false, false, false}));
    if (button != "pushButton_bkName")
        QVERIFY(!clicked->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(record.texts().contains(messages.last()), 20000);
    QStringList shown = record.texts();
    // Both lists are sorted, so the order of messages is not checked, but a missing, extra or
    // repeated one still fails.
    shown.sort();
    QStringList expected = messages;
    expected.sort();
    QCOMPARE(shown, expected);
    // Lists the whole export folder, so a stray file fails as well as a missing one.
    QStringList written = QDir(exportDir->path()).entryList(QDir::Files);
    written.sort();
    QStringList wanted = files;
    wanted.sort();
    QCOMPARE(written, wanted);
    // Pairs contents with files by position, which is why the sorting above works on copies.
    for (int i = 0; i < contents.size(); ++i)
        QCOMPARE(readAll(out(files.at(i))), contents.at(i));
    for (const char *name : {"pushButton_excel", "pushButton_name", "pushButton_zxg", "pushButton_ths",
                             "pushButton_dzh", "pushButton_bkName"})
        QVERIFY2(w->findChild<QPushButton *>(name)->isEnabled(), name);
    if (button == "pushButton_excel") {
        const QStringList lines = QString::fromLocal8Bit(readAll(out("plates.csv"))).split("\r\n");
        QCOMPARE(lines.size(), 6);
        // The ="..." form makes a spreadsheet keep the code as text; as a plain number, 000001
        // would lose its zeros.
        QVERIFY(lines.at(1).startsWith("=\"600519\","));
        QVERIFY(lines.at(4).startsWith("=\"300001\","));
    }
    // The pages of both plates of the history day, and no more.
    QCOMPARE(stockRequests().size(), 4);
    QCOMPARE(stockRequests().at(0).queryValue("Date"), DATE.toUtf8());
}

void TestPlateExports::buttonsOnOtherPagesOnlyStoreTheInterval()
{
    auto w = openWindow();
    w->pageStack->setCurrentIndex(42);
    // On a box that is not editable, setCurrentText only selects an entry that is already in the
    // list, so the value has to be one the box offers.
    w->ui->comboBox_ds->setCurrentText("30");
    for (QPushButton *b : {w->ui->pushButton_bkName, w->ui->pushButton_ths, w->ui->pushButton_dzh})
        QTest::mouseClick(b, Qt::LeftButton);
    // The interval is stored although the page is not 0 and timed export is off.
    QCOMPARE(w->timedExportInterval, 30);
    QVERIFY(!anyLoaderBusy(w.get()));
    QVERIFY(stockRequests().isEmpty());
    for (QThread *thread : loaderThreads(w.get()))
        QVERIFY(!thread->isRunning());
}

// Pins the texts and also the order of the entries, since menuRequests triggers them by index.
void TestPlateExports::menuEntries()
{
    auto w = openWindow();
    auto texts = [](QMenu *menu) {
        QStringList out;
        for (const QAction *a : menu->actions())
            out << a->text();
        // plateMenu hands the menu over to its caller, so the lambda deletes it once the texts are
        // read.
        delete menu;
        return out;
    };
    const QStringList plates{u8"导出通达信自定义板块", u8"全部个股大智慧格式导出", u8"全部个股同花顺格式导出",
                             u8"全部个股excel格式导出", u8"全部个股代码txt格式导出", u8"当前表格全部板块excelt导出",
                             u8"全部个股指南针格式导出"};
    QCOMPARE(texts(w->plateMenu(w->ui->tableWidget1)), plates);
    QStringList subPlates = plates;
    // The sub-plate menu lacks the whole-table entry at 5, so the Compass entry moves from 6 to 5
    // there. The sub-plate Compass row of menuRequests_data uses that index.
    subPlates.removeAt(5);
    QCOMPARE(texts(w->plateMenu(w->ui->tableWidget2)), subPlates);
}

void TestPlateExports::menuRequests_data()
{
    QTest::addColumn<bool>("subPlates");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString done = QString::fromUtf8(u8"数据全部导出成功!");
    const QString plateDone = PLATE2 + QString::fromUtf8(u8"板块导出成功!");
    // The second plate is selected; the stock box says 1.
    QTest::newRow("block: the first N sorted") << false << 0 << "VRNBDTXP.blk" << QByteArray("0000003\n")
                                               << plateDone;
    // Compare with the next row: the same three stocks, here as the service lists them (300001,
    // 600002, 000003) and there sorted (000003, 300001, 600002). The limit of 1 applies to
    // neither.
    QTest::newRow("Dazhihui: all in the service's order")
        << false << 1 << QString::fromUtf8(u8"半导体_芯片.txt") << QByteArray("SZ300001\nSH600002\nSZ000003\n")
        << plateDone;
    QTest::newRow("Tonghuashun: all sorted") << false << 2 << "plates.txt" << QByteArray("000003\n300001\n600002\n")
                                             << done;
    QTest::newRow("code list") << false << 4 << "plates.txt" << QByteArray("000003\n300001\n600002\n") << done;
    // Writes a file named after the plate, yet reports only the general closing message. The limit
    // of 1 leaves just 000003, the first after sorting; on the sub-plates the same format holds
    // all three stocks.
    QTest::newRow("Compass on the plates: the first N")
        << false << 6 << QString::fromUtf8(u8"半导体_芯片.txt") << QByteArray("**ZNZ**SZHQ000003,\n") << done;
    QTest::newRow("Compass on the sub-plates: all")
        << true << 5 << QString::fromUtf8(u8"半导体_芯片.txt")
        << QByteArray("**ZNZ**SZHQ000003,\n**ZNZ**SZHQ300001,\n**ZNZ**SHHQ600002,\n") << done;
    QTest::newRow("sub-plate block") << true << 0 << "VRNBDTXP.blk" << QByteArray("0000003\n") << plateDone;
}

void TestPlateExports::menuRequests()
{
    QFETCH(bool, subPlates);
    QFETCH(int, entry);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    auto w = openWindow();
    // Replaces the 2 from openWindow and must come before the trigger, so that "the first N" and
    // "all" give different files.
    w->ui->spinBox2->setValue(1);
    QTableWidget *table = subPlates ? w->ui->tableWidget2 : w->ui->tableWidget1;
    // openWindow fills only tableWidget1. The two rows added here put PLATE2 at row 1 in either
    // table, provided tableWidget2 starts out empty.
    if (subPlates) {
        addPlate(table, PLATE1, "801001");
        addPlate(table, PLATE2, "801002");
    }
    table->item(1, 0)->setSelected(true);
    QMenu *menu = w->plateMenu(table);
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages record;
    menu->actions().at(entry)->trigger();
    // The load is already with its loader, so the menu may go before the result arrives.
    delete menu;
    QTRY_VERIFY_WITH_TIMEOUT(record.texts().contains(message), 20000);
    QCOMPARE(QDir(exportDir->path()).entryList(QDir::Files), QStringList{file});
    QCOMPARE(readAll(out(file)), content);
    QByteArrayList plates;
    for (const RecordedRequest &r : stockRequests())
        plates << r.queryValue("PlateID");
    // Two pages of the selected plate and none of the other: the number of plates in spinBox1,
    // still 2, plays no part in a menu export.
    QCOMPARE(plates, (QByteArrayList{"801002", "801002"}));
}

void TestPlateExports::menuWithoutSelectionDoesNothing()
{
    auto w = openWindow();
    QMenu *menu = w->plateMenu(w->ui->tableWidget1);
    // Entry 5 is left out because, by its text, it exports the whole table and not a selected
    // plate.
    for (int i : {0, 1, 2, 3, 4, 6})
        menu->actions().at(i)->trigger();
    delete menu;
    QVERIFY(!anyLoaderBusy(w.get()));
    QVERIFY(stockRequests().isEmpty());
    QVERIFY(!w->loadDataThread->isRunning());
}

// Follows the repeating CSV export through arming, first file, re-arming and stopping. The real
// interval is checked once after each arming and then cut to 50 ms, so the test need not wait for
// it.
void TestPlateExports::timedCsvExport()
{
    auto w = openWindow();
    // The box must be enabled first; checking a disabled one leaves dsFlag false.
    w->ui->checkBox_ds->setEnabled(true);
    w->ui->checkBox_ds->setChecked(true);
    QVERIFY(w->dsFlag);
    w->ui->comboBox_ds->setCurrentText("5");
    // A success told at any tick would close itself in half a second: the record keeps it.
    const testsupport::ShownMessages record;
    QTest::mouseClick(w->ui->pushButton_excel, Qt::LeftButton);
    QVERIFY(hasMessage(QString::fromUtf8(u8"开始定时导出")));
    // The first file comes one interval after arming.
    QVERIFY(w->excelExportTimer->isActive());
    // The box counts in seconds and the timer in milliseconds: 5 becomes 5000.
    QCOMPARE(w->excelExportTimer->interval(), 5000);
    QVERIFY(!anyLoaderBusy(w.get()));
    QVERIFY(stockRequests().isEmpty());
    QVERIFY(!QFile::exists(out("plates.csv")));
    w->excelExportTimer->setInterval(50);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out("plates.csv")), 20000);
    // The first result enables the button again. Without this wait the next click could hit a
    // disabled button and be lost.
    QTRY_VERIFY_WITH_TIMEOUT(w->ui->pushButton_excel->isEnabled(), 20000);
    // Re-arming replaces the request: one callback per tick, now with one plate.
    w->ui->spinBox1->setValue(1);
    QTest::mouseClick(w->ui->pushButton_excel, Qt::LeftButton);
    QCOMPARE(w->excelExportTimer->interval(), 5000);
    // Re-arming has put the interval back to 5000 ms, which leaves time for a load of the old
    // request to end. Only then is the log cleared, so that what follows belongs to the new
    // request alone.
    QTRY_VERIFY_WITH_TIMEOUT(!w->excelTimedLoadWorker->isBusy(), 20000);
    service.clearRequests();
    w->excelExportTimer->setInterval(50);
    // One plate takes two pages, so two requests make up at least one full tick.
    QTRY_VERIFY_WITH_TIMEOUT(stockRequests().size() >= 2, 20000);
    w->excelExportTimer->stop();
    // No tick comes after the stop, and the loads the ticks handed over have ended.
    QTRY_VERIFY_WITH_TIMEOUT(!w->excelTimedLoadWorker->isBusy(), 20000);
    // Had the old request survived the re-arming, 801002 would turn up here.
    for (const RecordedRequest &r : stockRequests())
        QCOMPARE(r.queryValue("PlateID"), QByteArray("801001"));
    // Timed results are silent and enable the buttons but the per-plate one. The last result reaches the window
    // after the loader has ended.
    QTRY_VERIFY_WITH_TIMEOUT(w->ui->pushButton_excel->isEnabled(), 20000);
    QVERIFY(!record.texts().contains(QString::fromUtf8(u8"数据全部导出成功!")));
    QList<bool> running;
    for (QThread *thread : loaderThreads(w.get()))
        running << thread->isRunning();
    // The excel thread is still running although its worker is idle; the plain loader was never
    // started.
    QCOMPARE(running, (QList<bool>{false, true, false, false, false, false, false}));
    // A tick while the loader is busy is skipped.
    service.clearRequests();
    // Calls the tick handler directly, twice in a row. The first call makes the loader busy and
    // the second returns without a load, so the one plate gives 2 requests; with both running it
    // would be 4.
    w->timedCsvExport();
    w->timedCsvExport();
    QTRY_VERIFY_WITH_TIMEOUT(!w->excelTimedLoadWorker->isBusy(), 20000);
    QCOMPARE(stockRequests().size(), 2);
}

// Covers the timed buttons that export once on the click and have no repeating timer. The loader
// column is a position in loaderThreads and has to change along with that list.
void TestPlateExports::timedOnceOnlyExportsUseTheirOwnLoader_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("loader");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("code list") << "pushButton_name" << 2 << QStringList{"plates.txt"};
    QTest::newRow("Tonghuashun") << "pushButton_ths" << 4 << QStringList{"plates.txt"};
    // The timer silences the per-plate messages, not the files.
    QTest::newRow("Dazhihui") << "pushButton_dzh" << 5
                              << QStringList{QString::fromUtf8(u8"半导体_芯片.txt"), PLATE1 + ".txt"};
    QTest::newRow("Tongdaxin per plate") << "pushButton_bkName" << 6 << QStringList{"VRNBDTXP.blk", "VRNJQR.blk"};
}

void TestPlateExports::timedOnceOnlyExportsUseTheirOwnLoader()
{
    QFETCH(QString, button);
    QFETCH(int, loader);
    QFETCH(QStringList, files);
    auto w = openWindow();
    w->ui->checkBox_ds->setEnabled(true);
    w->ui->checkBox_ds->setChecked(true);
    testsupport::ShownMessages shown;
    QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
    QVERIFY(hasMessage(QString::fromUtf8(u8"开始定时导出")));
    QList<bool> running;
    for (QThread *thread : loaderThreads(w.get()))
        running << thread->isRunning();
    QList<bool> expected{false, false, false, false, false, false, false};
    expected[loader] = true;
    QCOMPARE(running, expected);
    files.sort();
    // A lambda, because the waiting comparison evaluates it anew at each poll and so sees files as
    // they appear.
    auto written = [&] {
        QStringList names = QDir(exportDir->path()).entryList(QDir::Files);
        names.sort();
        return names;
    };
    QTRY_COMPARE_WITH_TIMEOUT(written(), files, 20000);
    // Waits on these two buttons because a timed result enables them, whereas it leaves
    // pushButton_bkName disabled.
    QTRY_VERIFY_WITH_TIMEOUT(w->ui->pushButton_ths->isEnabled() && w->ui->pushButton_dzh->isEnabled(), 20000);
    QVERIFY(!w->excelExportTimer->isActive() && !w->zxgExportTimer->isActive());
    // The start message is the only one: neither the per-plate nor the closing message may show
    // while timed.
    QCOMPARE(shown.texts(), QStringList{QString::fromUtf8(u8"开始定时导出")});
}

// Each row is one state of ds.txt. The last two columns tell the outcomes apart: exportTimer means
// exporting starts now, windowTimer that the window waits for the time span, and neither that the
// file was refused.
void TestPlateExports::windowFile_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("exportTimer");
    QTest::addColumn<bool>("windowTimer");
    const QString bad = QString::fromUtf8(u8"时间段格式不正确!正确格式案例->(09:25-10:00)");
    const QString timed = QString::fromUtf8(u8"开始定时导出");
    QTest::newRow("missing") << false << QByteArray() << QString::fromUtf8(u8"无法打开ds.txt文件!") << false << false;
    QTest::newRow("empty: at once") << true << QByteArray() << timed << true << false;
    // Text made up only of spaces and line breaks counts as empty, so no time span applies.
    QTest::newRow("blank lines: at once") << true << QByteArray(" \r\n\n") << timed << true << false;
    QTest::newRow("one time") << true << QByteArray("09:25") << bad << false << false;
    QTest::newRow("two dashes") << true << QByteArray("09:25-10:00-11:00") << bad << false << false;
    QTest::newRow("no colon") << true << QByteArray("0925-1000") << bad << false << false;
    QTest::newRow("one digit hour") << true << QByteArray("9:25-10:00") << bad << false << false;
    // Has the right shape, but 25:00 is no valid time, so the shape alone is not enough.
    QTest::newRow("no time of day") << true << QByteArray("09:25-25:00") << bad << false << false;
    // The clock says 10:32: a past and a future window both wait, without a message.
    QTest::newRow("past window, with its line break") << true << QByteArray("09:25-10:00\r\n") << QString() << false
                                                      << true;
    QTest::newRow("future window") << true << QByteArray("13:00-14:00") << QString() << false << true;
}

void TestPlateExports::windowFile()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QFETCH(bool, exportTimer);
    QFETCH(bool, windowTimer);
    if (present)
        writeWindowFile(text);
    auto w = openWindow();
    w->ui->checkBox_ds->setEnabled(true);
    w->ui->checkBox_ds->setChecked(true);
    QTest::mouseClick(w->ui->pushButton_zxg, Qt::LeftButton);
    // Compares the full list straight after the click, so an additional message fails too.
    QCOMPARE(timedMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(w->zxgExportTimer->isActive(), exportTimer);
    QCOMPARE(w->zxgWindowTimer->isActive(), windowTimer);
    if (windowTimer) {
        // While waiting, the window looks at the clock every 10 seconds.
        QCOMPARE(w->zxgWindowTimer->interval(), 10000);
        // Makes one such check without the wait. At 10:32 neither 09:25-10:00 nor 13:00-14:00 is
        // open, so the waiting goes on; a past window does not end it.
        w->checkExportWindow();
        QVERIFY(w->zxgWindowTimer->isActive());
        QVERIFY(!w->zxgExportTimer->isActive());
    }
    // Nothing runs at once; a button that armed nothing, or only a wait, can be clicked again.
    QCOMPARE(w->ui->pushButton_zxg->isEnabled(), !exportTimer);
    QVERIFY(!anyLoaderBusy(w.get()));
    QVERIFY(stockRequests().isEmpty());
}

void TestPlateExports::windowOpensOnTheClock()
{
    writeWindowFile("10:30-11:00");
    // One second before the window opens. Moving to exactly 10:30 below shows that the start time
    // itself belongs to the window.
    Clock::setNow(QDateTime(QDate(2024, 1, 4), QTime(10, 29, 59)));
    auto w = openWindow();
    w->ui->checkBox_ds->setEnabled(true);
    w->ui->checkBox_ds->setChecked(true);
    w->ui->comboBox_ds->setCurrentText("10");
    QTest::mouseClick(w->ui->pushButton_zxg, Qt::LeftButton);
    w->checkExportWindow();
    QVERIFY(!w->zxgExportTimer->isActive());
    // The interval of the latest click counts, also for a window armed before it.
    w->ui->comboBox_ds->setCurrentText("20");
    // Stores the new interval without a second click on the button, so the window armed before
    // stays as it is.
    w->storeTimedExportInterval();
    Clock::setNow(QDateTime(QDate(2024, 1, 4), QTime(10, 30)));
    w->checkExportWindow();
    QVERIFY(hasMessage(QString::fromUtf8(u8"开始定时导出")));
    QVERIFY(w->zxgExportTimer->isActive());
    // 20 seconds from the later choice, not the 10 that were set when the button was clicked.
    QCOMPARE(w->zxgExportTimer->interval(), 20000);
    // Opening the window swaps the timers: the clock check ends as the export timer starts.
    QVERIFY(!w->zxgWindowTimer->isActive());
    w->zxgExportTimer->setInterval(50);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out("plates.blk")), 20000);
    w->zxgExportTimer->stop();
    // The load of a last tick may still be under way after the stop; it has to end before the file
    // is read.
    QTRY_VERIFY_WITH_TIMEOUT(!w->zxgTimedLoadWorker->isBusy(), 20000);
    QCOMPARE(readAll(out("plates.blk")), QByteArray("1600519\n0000001\n0000003\n0300001\n"));
}

void TestPlateExports::switchingOffStopsAndReleases()
{
    // At 10:32 this span lies ahead, so the zxg click only waits while the excel click arms its
    // export timer at once. Switching off then has both kinds of timer to stop.
    writeWindowFile("13:00-14:00");
    auto w = openWindow();
    w->ui->checkBox_ds->setEnabled(true);
    w->ui->checkBox_ds->setChecked(true);
    QTest::mouseClick(w->ui->pushButton_excel, Qt::LeftButton);
    QTest::mouseClick(w->ui->pushButton_zxg, Qt::LeftButton);
    QVERIFY(w->excelExportTimer->isActive() && w->zxgWindowTimer->isActive());
    QVERIFY(!w->ui->pushButton_excel->isEnabled());
    w->ui->checkBox_ds->setChecked(false);
    QVERIFY(!w->dsFlag);
    QVERIFY(!w->excelExportTimer->isActive() && !w->zxgWindowTimer->isActive() && !w->zxgExportTimer->isActive());
    // A timer stopped before its first tick leaves no result behind to enable its button.
    QVERIFY(w->ui->pushButton_excel->isEnabled() && w->ui->pushButton_zxg->isEnabled());
    // A disabled box does not switch timed export on.
    w->ui->checkBox_ds->setEnabled(false);
    // setChecked works on a disabled box and still emits its signal, so the box being checked is
    // not enough to set dsFlag.
    w->ui->checkBox_ds->setChecked(true);
    QVERIFY(!w->dsFlag);
}

// Hands results straight to the window with no loader involved. dsFlag is set by hand, and the
// buttons are disabled first so that each one a result enables can be seen.
void TestPlateExports::resultsWhileTimed()
{
    auto w = openWindow();
    w->dsFlag = true;
    for (QPushButton *b : {w->ui->pushButton_excel, w->ui->pushButton_zxg, w->ui->pushButton_dzh,
                           w->ui->pushButton_ths, w->ui->pushButton_name, w->ui->pushButton_bkName})
        b->setEnabled(false);
    w->getloadFinished("bkName_blk", {"600519"}, PLATE1);
    QCOMPARE(readAll(out("VRNJQR.blk")), QByteArray("1600519\n"));
    QVERIFY(timedMessages().isEmpty());
    QVERIFY(w->ui->pushButton_excel->isEnabled() && w->ui->pushButton_name->isEnabled());
    // While timed, a result leaves the per-plate button disabled; the failure at the end, with
    // dsFlag false, enables it.
    QVERIFY(!w->ui->pushButton_bkName->isEnabled());
    // A file that cannot be written is named, also while timed.
    w->exportFolder = exportDir->filePath("missing");
    w->getloadFinished("dzh", {"600519"}, PLATE1);
    QCOMPARE(timedMessages(), QStringList{QString::fromUtf8(u8"导出失败:机器人.txt")});
    // Clears the first failure, as the next check compares the whole list of messages.
    closeTimedMessages();
    w->dsFlag = false;
    w->getloadFailed("csv", "plates.csv");
    QCOMPARE(timedMessages(), QStringList{QString::fromUtf8(u8"导出失败:plates.csv")});
    QVERIFY(w->ui->pushButton_bkName->isEnabled());
}

void TestPlateExports::failedExportKeepsTheFile()
{
    // Only the second plate fails; the first still has its normal reply. The old file must survive
    // even though part of the data was loaded.
    service.route(vrn::PATH, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801002"}, {"Index", "0"}}, "busy", 503);
    {
        QFile file(out("plates.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("previous\r\n");
    }
    int notices = 0;
    // Keeps notices from earlier tests from holding back the one counted here.
    FailureNotifier::resetThrottle();
    FailureNotifier::setPresenter([&](const QString &, int) { ++notices; });
    auto w = openWindow();
    testsupport::LogCapture failures;
    // A success would close itself in half a second: the record keeps it.
    const testsupport::ShownMessages record;
    QTest::mouseClick(w->ui->pushButton_excel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w->ui->pushButton_excel->isEnabled(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(notices, 1, 5000);
    QCOMPARE(readAll(out("plates.csv")), QByteArray("previous\r\n"));
    QVERIFY(!record.texts().contains(QString::fromUtf8(u8"数据全部导出成功!")));
    // The counting presenter refers to the local notices, so one that does nothing takes its place
    // before that variable goes away.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestPlateExports::platesWithoutMembersKeepTheFile()
{
    // Both plates answer successfully with an empty list, which differs from the 503 above: the
    // window says there is no data instead of reporting a failure.
    for (const QString plate : {"801001", "801002"})
        service.route(vrn::PATH, {{"a", "ZhiShuStockList_W8"}, {"PlateID", plate}, {"Index", "0"}}, R"({"list":[]})");
    {
        QFile file(out("plates.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("previous\r\n");
    }
    auto w = openWindow();
    const testsupport::ShownMessages record;
    QTest::mouseClick(w->ui->pushButton_excel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(record.texts().contains(QString::fromUtf8(u8"暂无数据!")), 20000);
    QVERIFY(w->ui->pushButton_excel->isEnabled());
    // An empty first page ends a plate, so there is one request for each of the two plates,
    // against two in the normal case.
    QCOMPARE(stockRequests().size(), 2);
    QCOMPARE(readAll(out("plates.csv")), QByteArray("previous\r\n"));
    QVERIFY(!record.texts().contains(QString::fromUtf8(u8"数据全部导出成功!")));
}

// Makes a QApplication, which widgets need, and runs the tests. The .moc file is included below
// because a Q_OBJECT class declared in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestPlateExports)
#include "tst_plateexports.moc"
