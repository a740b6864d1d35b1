/*
 * Checks what the main window's export buttons write, by clicking them in a real Widget and
 * comparing bytes on disk and timed messages. A test that needs a window gets it from openWindow,
 * puts rows straight into the window's lists or tables, clicks pushButton_excel for a CSV,
 * pushButton_name for a code list or pushButton_zxg for a block file, then reads the export folder
 * back. Rows must be in place before the click, and messages pile up until closeTimedMessages, so
 * a test with several steps clears them in between. The date-range test also sends requests to the
 * fixture's fake service and waits for the answers.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

#include "common/failurenotifier.h"
#include "common/vrn.h"
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include "fakeservice.h"
#include "mainwindow/export/exporttable.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakehotkey.h"
#include "support/exportfixture.h"
#include "support/testsupport.h"

using testsupport::closeTimedMessages;
using testsupport::timedMessages;

namespace {
// The day the windows are opened on. The expected file names and contents below spell it out by
// hand, also as 20240104, so another day here means changing those strings too.
const QString DATE = QStringLiteral("2024-01-04");

// A file that cannot be opened reads as the text <missing>, which keeps it apart from an existing
// but empty file. Comparing with that text is how the tests assert that an export wrote nothing.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The CSV files with Chinese text, and several of the text lists, are expected in GBK and are
// decoded here before comparing. Files with ASCII content alone are compared as raw bytes, and the
// per-stock notes of page 16 are read as UTF-8 instead.
QString gbkText(const QByteArray &bytes)
{
    return QTextCodec::codecForName("GBK")->toUnicode(bytes);
}

// Sorting makes a comparison independent of the order in which the messages appeared. Expected
// lists must therefore be written in QString order, for example 导出成功! before 暂无数据!.
QStringList sortedMessages()
{
    QStringList texts = timedMessages();
    texts.sort();
    return texts;
}

// Makes a new item for each call because QTableWidget::setItem takes ownership, and one item
// cannot sit in two cells.
QTableWidgetItem *item(const QString &text)
{
    return new QTableWidgetItem(text);
}

// Pages with an export entry by design, per button; page 11's CSV hands the work to the theme-library loader, page 0
// to the plate-member loaders.
const QVector<int> CSV_PAGES{0, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 19, 20, 24, 25, 26, 27,
                             28, 29, 30, 31, 33, 35, 36, 37, 38, 39, 41, 43, 44, 45, 46, 47, 53, 54, 56};
// Together with the other two lists this fixes which button does something on which page. Page 19,
// for example, has a CSV and a code list but no block file, and page 34 is in none of the three,
// which pageWithoutEntry relies on.
const QVector<int> CODE_LIST_PAGES{0, 3, 9, 16, 19, 24, 26, 33, 35, 36};
const QVector<int> BLOCK_PAGES{0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 14, 15, 16, 24, 29, 31, 38, 41, 46, 47, 53};
}

// QObject has to be the first base for moc. The fixture is a private base, so its folders, service
// and helpers are used directly in the tests. Private slots are run by Qt Test as test functions,
// and one whose name ends in _data fills the table for the function of the same name; openWindow
// sits outside the slots section so that it is not run as a test.
class TestExports : public QObject, private testsupport::ExportFixture
{
    Q_OBJECT
private slots:
    // Runs once before the first test; if its check fails, Qt Test runs none of the tests.
    void initTestCase();
    // Runs with cleanup around each test function and each of its data rows, so a row starts with
    // its own call of enterFolders and cannot lean on files from the row before.
    void init();
    void cleanup();

    void everyBuiltPageHasItsRows();
    void csvPages_data();
    void csvPages();
    void csvTimeColumnsInACopy();
    void csvFromTables();
    void screeningCsvHeadersComeWithTheAnswer();
    void codeListPages_data();
    void codeListPages();
    void seatLists();
    void scanPageLists();
    void popularityLists();
    void anomalyNotes();
    void anomalyExportsWithoutStocks_data();
    void anomalyExportsWithoutStocks();
    void ladderBlockSet();
    void blockPages();
    void failedWriteNamesTheFile();
    void readOnlyFolderKeepsThePreviousFile();
    void folderNotSet();
    void plateTable();
    void themeLibrary();
    void rangeDialog();
    void rangeDatesAreCheckedFirst_data();
    void rangeDatesAreCheckedFirst();
    void rangeCsv();
    void fundFlowAndBigOrders_data();
    void fundFlowAndBigOrders();
    void pageWithoutEntry();

private:
    // The caller owns the window. Holding it in a unique_ptr matters because QCOMPARE and QVERIFY
    // return from the test on failure, and the window is still destroyed then.
    std::unique_ptr<Widget> openWindow(int page);
};

void TestExports::initTestCase()
{
    QVERIFY(startExportFixture());
}

void TestExports::init()
{
    QVERIFY(enterFolders());
}

void TestExports::cleanup()
{
    leaveFolders();
}

// Opens the window for DATE first and selects the page afterwards. The export buttons are shared
// by the pages and act on the current one, so a test can move to another page later with
// setCurrentIndex and click the same button.
std::unique_ptr<Widget> TestExports::openWindow(int page)
{
    std::unique_ptr<Widget> w = openExportWindow(DATE);
    w->pageStack->setCurrentIndex(page);
    return w;
}

// Compares the export tables with the page lists at the top for each page that pageBuilders
// returns. The checks are equalities, so both a listed page without a row and a row for an
// unlisted page fail. A new page with an export needs its number added to the matching list.
void TestExports::everyBuiltPageHasItsRows()
{
    // Takes a container of any row type that has a page member, so one lambda serves the three
    // export tables.
    auto has = [](const auto &table, int page) {
        return std::any_of(table.begin(), table.end(), [page](const auto &row) { return row.page == page; });
    };
    for (const PageBuild &build : pageBuilders()) {
        const int p = build.page;
        const bool loader = exporttable::handsToPlateLoader(p);
        // A CSV can come from a table row or from one of the two loaders, and any of them counts
        // as an entry. The plate loader also counts for the code list and the block file below,
        // while the theme loader counts here alone.
        QVERIFY2((has(exporttable::csvFiles(), p) || loader || exporttable::handsToThemeLoader(p)) ==
                     CSV_PAGES.contains(p),
                 qPrintable(QString("page %1: CSV rows in views/exportlist.cpp").arg(p)));
        QVERIFY2((has(exporttable::codeListFiles(), p) || exporttable::writesDayRecords(p) || loader) ==
                     CODE_LIST_PAGES.contains(p),
                 qPrintable(QString("page %1: code-list rows in views/exportlist.cpp").arg(p)));
        QVERIFY2((has(exporttable::blockFiles(), p) || loader) == BLOCK_PAGES.contains(p),
                 qPrintable(QString("page %1: block rows in views/exportlist.cpp").arg(p)));
    }
}

// An empty file column means that the click must leave the folder empty. The wording for no data
// differs by page: page 4 says 数据为空!, page 39 says nothing, and the other empty rows say 暂无数据!.
void TestExports::csvPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QStringList>("messages");
    const QString zrzt = QString::fromUtf8(u8"昨日涨停表现数据2024-01-04.csv");
    // The header is given without its line end, because the test splits the file at CRLF before
    // comparing.
    const QString zrztHead = QString::fromUtf8(u8"代码,名称,连板,价格,涨幅,竞价量比,竞价金额,竞价涨幅,换手率,流通市值,"
                                               u8"总市值,主力净额,主力,300万大单净额,量比,主力买,主力卖,成交额,所属板块");
    // No rows: no file, none replaced.
    QTest::newRow("2 empty") << 2 << false << QString() << QString() << QStringList{u8"暂无数据!"};
    QTest::newRow("2 rows") << 2 << true << zrzt << zrztHead << QStringList{u8"导出成功!"};
    QTest::newRow("4 empty") << 4 << false << QString() << QString() << QStringList{u8"数据为空!"};
    QTest::newRow("4 rows") << 4 << true << QString::fromUtf8(u8"最强风口2024-01-04.csv")
                            << QString::fromUtf8(u8"代码,名称,强度,涨跌幅%,主力净额,主力买,主力卖,时间,所属板块")
                            << QStringList{u8"导出成功!"};
    QTest::newRow("10 empty") << 10 << false << QString() << QString() << QStringList{u8"暂无数据!"};
    // These pages share one expectation. The tag is a temporary string, which works because newRow
    // keeps its own copy.
    for (int page : {15, 19, 24, 29, 36, 43})
        QTest::newRow(qPrintable(QString("%1 empty").arg(page)))
            << page << false << QString() << QString() << QStringList{u8"暂无数据!"};
    QTest::newRow("39 empty: nothing") << 39 << false << QString() << QString() << QStringList{};
    QTest::newRow("54 empty") << 54 << false << QString() << QString() << QStringList{u8"暂无数据!"};
    QTest::newRow("36 rows") << 36 << true << QString::fromUtf8(u8"A股VRN涨停原因数据2024-01-04.csv")
                             << QString::fromUtf8(u8"代码,名称,涨停原因,涨停解析") << QStringList{u8"导出成功!"};
    QTest::newRow("33 empty") << 33 << false << QString() << QString() << QStringList{u8"暂无数据!"};
    QTest::newRow("33 rows") << 33 << true << QString::fromUtf8(u8"A股通达信扫雷宝数据2024-01-04.csv")
                             << QString::fromUtf8(u8"代码,名称,分数,风险项,安全项,风险") << QStringList{u8"导出成功!"};
    QTest::newRow("35 empty") << 35 << false << QString() << QString() << QStringList{u8"暂无数据!"};
    QTest::newRow("35 rows") << 35 << true << QString::fromUtf8(u8"A股股东人数数据2024-01-04.csv")
                             << QString::fromUtf8(u8"代码,名称,股东人数,较上期人数变化(%),连续3期人数变化(%),筹码集中(亿),"
                                                  u8"股价,更新日期")
                             << QStringList{u8"导出成功!"};
}

// Runs one page with either no rows or one row. It checks the interval, the messages, the exact
// set of files in the folder, and last the header and data lines, so an extra file fails the test
// as well.
void TestExports::csvPages()
{
    QFETCH(int, page);
    QFETCH(bool, withRows);
    QFETCH(QString, file);
    QFETCH(QString, firstLine);
    QFETCH(QStringList, messages);
    auto w = openWindow(page);
    const QList<QStringList> rows = withRows ? QList<QStringList>{{"000001", u8"平安银行", "1"}} : QList<QStringList>{};
    // The same rows go into the lists of several pages, so the data table needs a page number and
    // no pointer to a member. The exact file comparison below shows that the open page exported
    // its own list and nothing else.
    w->lhxwRows = w->thslhbRows = w->yzlhRows = w->zrztRows = w->fengKouRows = w->dtbRows = w->thsztjjRows = w->vrnztRows = w->xgbztRows = w->agztyyRows =
        w->fplztyyRows = w->clsztRows = w->tdxslbRows = w->aggdrsRows = rows;
    // On a combo box that is not editable, setCurrentText changes nothing when the text is not
    // among the entries. The check after the click therefore compares with what the box really
    // shows instead of with 10.
    w->ui->comboBox_ds->setCurrentText("10");
    w->ui->pushButton_excel->click();
    // Checked before the branch for empty rows, since the interval has to follow the combo box
    // even when there is nothing to export.
    QCOMPARE(w->timedExportInterval, w->ui->comboBox_ds->currentText().toInt());
    QCOMPARE(sortedMessages(), messages);
    const QStringList files = QDir(exportDir->path()).entryList(QDir::Files);
    if (file.isEmpty()) {
        QCOMPARE(files, QStringList());
        return;
    }
    QCOMPARE(files, QStringList{file});
    const QStringList lines = gbkText(readAll(out(file))).split("\r\n");
    QCOMPARE(lines.first(), firstLine);
    // The first field of a data line starts with a tab. The closing CRLF makes split return one
    // more, empty, string, so one row gives the header, the line and an empty string.
    const QStringList data = withRows ? QStringList{QString::fromUtf8(u8"\t000001,平安银行,1"), ""} : QStringList{""};
    QCOMPARE(lines.mid(1), data);
}

void TestExports::screeningCsvHeadersComeWithTheAnswer()
{
    auto w = openWindow(46);
    w->dcznxgTitles = QStringList{u8"代码", u8"名称", u8"最新价(元)"};
    w->dcznxgRows = QList<QStringList>{{"600519", u8"贵州茅台", "1688.5"}};
    w->ui->pushButton_excel->click();
    QCOMPARE(gbkText(readAll(out(QString::fromUtf8(u8"东财智能选股-2024-01-04.csv")))),
             QString::fromUtf8(u8"代码,名称,最新价(元)\r\n\t600519,贵州茅台,1688.5\r\n"));
    w->ui->pushButton_zxg->click();
    QCOMPARE(readAll(out("DCZNXG.blk")), QByteArray("1600519\n"));

    // An empty answer writes nothing, whatever titles it brought.
    w->pageStack->setCurrentIndex(56);
    w->thswcxgTitles = QStringList{u8"股票简称", u8"股票代码"};
    w->ui->pushButton_excel->click();
    QCOMPARE(readAll(out(QString::fromUtf8(u8"同花顺问财选股-2024-01-04.csv"))), QByteArray("<missing>"));
    // The messages of three clicks are checked together because none was closed in between: CSV
    // and block file succeeded, and the empty page 56 reported no data.
    QCOMPARE(sortedMessages(), (QStringList{u8"导出成功!", u8"导出成功!", u8"暂无数据!"}));
}

// Times are held as seconds since 1970 and turned into clock times for the file alone. On page 8
// columns 8 and 9 are converted, so 1704332460, sixty seconds after the first value, becomes
// 09:41:00, while the plain numbers 1 and 2 beside them stay.
void TestExports::csvTimeColumnsInACopy()
{
    auto w = openWindow(8);
    // 1704332400 is 09:40:00 on the exchange's clock.
    const QStringList row{"000001", "a", "b", "c", "d", "e", "f", "g", "1704332400", "1704332460", "1", "2", "h"};
    w->ztbRows = {row};
    w->ui->pushButton_excel->click();
    const QString text = gbkText(readAll(out(QString::fromUtf8(u8"涨停板数据2024-01-04.csv"))));
    QCOMPARE(text.split("\r\n").value(1), QStringLiteral("\t000001,a,b,c,d,e,f,g,09:40:00,09:41:00,1,2,h"));
    // The window's own row must still hold the raw seconds after the export; converting in place
    // would change the data the page works with and break a second export.
    QCOMPARE(w->ztbRows.first(), row);

    // Page 24 names its file after the day its group box shows.
    w->vrnztGroupBox->setTitle("2024-01-03");
    // Here the time is in column 4, and the text -- before it passes through unchanged.
    w->vrnztRows = {{"600000", "x", "y", "--", "1704332400"}};
    w->pageStack->setCurrentIndex(24);
    w->ui->pushButton_excel->click();
    const QString vrn = gbkText(readAll(out(QString::fromUtf8(u8"VRN涨停数据2024-01-03.csv"))));
    QCOMPARE(vrn.split("\r\n").value(1), QStringLiteral("\t600000,x,y,--,09:40:00"));
}

// Page 1 exports straight from two table widgets into two files without header lines, yet shows a
// single success message.
void TestExports::csvFromTables()
{
    auto w = openWindow(1);
    w->lbtt1Table->setRowCount(2);
    w->lbtt1Table->setColumnCount(3);
    w->lbtt1Table->setItem(0, 0, item(u8"1连板"));
    w->lbtt1Table->setItem(1, 0, item("600000"));
    w->lbtt1Table->setItem(1, 2, item("x"));
    w->lbtt2Table->setRowCount(1);
    w->lbtt2Table->setColumnCount(8);
    // The one filled cell is the last of eight, so the expected line is the leading tab, seven
    // commas and the date. That same date stands in this file's name, while the first table's file
    // carries the window's date.
    w->lbtt2Table->setItem(0, 7, item("2024-01-02"));
    w->ui->pushButton_excel->click();
    QCOMPARE(sortedMessages(), QStringList{u8"导出成功!"});
    // A cell without an item is an empty field, so the columns stay in place.
    QCOMPARE(gbkText(readAll(out(QString::fromUtf8(u8"连板天梯数据2024-01-04.csv")))),
             QString::fromUtf8(u8"\t1连板,,\r\n\t600000,,x\r\n"));
    QCOMPARE(readAll(out(QString::fromUtf8(u8"连板天梯数据2024-01-02.csv"))), QByteArray("\t,,,,,,,2024-01-02\r\n"));
}

// Covers two layouts. Page 9 writes bare codes, one a line; pages 24 and 36 write four fields
// parted by bars: market digit, code, text and a last field that is 0.0 on page 24 and empty on
// page 36. Page 9 reports no data with an exclamation mark, the others without.
void TestExports::codeListPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("9 empty") << 9 << false << QString() << QByteArray() << QStringList{u8"暂无数据!"};
    QTest::newRow("9 rows: first six characters")
        << 9 << true << QString::fromUtf8(u8"炸板2024-01-04.txt") << QByteArray("000001\r\n300750\r\n")
        << QStringList{u8"导出成功!"};
    QTest::newRow("24 empty") << 24 << false << QString() << QByteArray() << QStringList{u8"暂无数据"};
    QTest::newRow("24 rows") << 24 << true << QString::fromUtf8(u8"VRN涨停2024-01-04.txt")
                             << QByteArray("0|000001|r1|0.0\r\n0|300750|r2|0.0\r\n") << QStringList{u8"导出成功!"};
    QTest::newRow("36 empty") << 36 << false << QString() << QByteArray() << QStringList{u8"暂无数据"};
    QTest::newRow("19 empty") << 19 << false << QString() << QByteArray() << QStringList{u8"暂无数据"};
    QTest::newRow("36 rows: column 0 unchanged, an empty last field")
        << 36 << true << QString::fromUtf8(u8"A股VRN涨停原因2024-01-04.txt")
        << QByteArray("0|000001xx|r1|\r\n0|300750|r2|\r\n") << QStringList{u8"导出成功!"};
}

// The first code carries the suffix xx to show which pages cut it. Pages 9 and 24 turn 000001xx
// into 000001, whereas page 36 keeps column 0 whole.
void TestExports::codeListPages()
{
    QFETCH(int, page);
    QFETCH(bool, withRows);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, messages);
    auto w = openWindow(page);
    const QList<QStringList> rows =
        withRows ? QList<QStringList>{{"000001xx", "n1", "r1"}, {"300750", "n2", "r2"}} : QList<QStringList>{};
    w->zhabanRows = w->vrnztRows = w->agztyyRows = w->lhxwRows = rows;
    w->ui->pushButton_name->click();
    QCOMPARE(sortedMessages(), messages);
    const QStringList files = QDir(exportDir->path()).entryList(QDir::Files);
    QCOMPARE(files, file.isEmpty() ? QStringList() : QStringList{file});
    if (!file.isEmpty())
        QCOMPARE(readAll(out(file)), content);
}

// One click on page 19 writes two files, buyers from column 4 and sellers from column 5, and shows
// one message for each.
void TestExports::seatLists()
{
    auto w = openWindow(19);
    // The bar and the line break would be read as a field and a line separator in the output, so
    // each comes out as a blank: 机构|专用 becomes 机构 专用. The second stock has no seats and still gets
    // its line, with an empty text field.
    w->lhxwRows = {{"600000", "a", "1", "2", u8"机构|专用", u8"华泰\n深圳"}, {"830799", "b", "", "", "", ""}};
    w->ui->pushButton_name->click();
    QCOMPARE(sortedMessages(), (QStringList{u8"导出成功!", u8"导出成功!"}));
    QCOMPARE(gbkText(readAll(out(QString::fromUtf8(u8"龙虎席位买入2024-01-04.txt")))),
             QString::fromUtf8(u8"1|600000|机构 专用|0.0\r\n2|830799||0.0\r\n"));
    QCOMPARE(gbkText(readAll(out(QString::fromUtf8(u8"龙虎席位卖出2024-01-04.txt")))),
             QString::fromUtf8(u8"1|600000|华泰 深圳|0.0\r\n2|830799||0.0\r\n"));
}

// Both pages use the four-field layout but fill it differently: page 33 builds the text from
// columns 2 and 5 and ends in 0.0, while page 35 leaves the text empty and puts column 2 in the
// last field. The codes also show the market digit: 600000 gives 1, 300750 gives 0 and 830799
// gives 2.
void TestExports::scanPageLists()
{
    // The risk scan writes its score and risk text, the shareholder counts the count as the number value.
    auto w = openWindow(33);
    w->tdxslbRows = {{"600000", u8"浦发银行", "85", "2", "28", u8"质押，减持，"}, {"300750", "b", "100", "0", "30", ""}};
    w->ui->pushButton_name->click();
    QCOMPARE(sortedMessages(), QStringList{u8"导出成功!"});
    QCOMPARE(gbkText(readAll(out(QString::fromUtf8(u8"扫雷宝2024-01-04.txt")))),
             QString::fromUtf8(u8"1|600000|分数:85分 【质押，减持，】|0.0\r\n0|300750|分数:100分 【】|0.0\r\n"));
    w->aggdrsRows = {{"830799", "c", "52311", "-3.25", "12.4", "1.24", "10.50", "2024-09-30"}};
    w->pageStack->setCurrentIndex(35);
    w->ui->pushButton_name->click();
    QCOMPARE(readAll(out(QString::fromUtf8(u8"A股股东人数2024-01-04.txt"))), QByteArray("2|830799||52311\r\n"));
    // Nothing kept: no file, the message.
    QVERIFY(QDir(exportDir->path()).remove(QString::fromUtf8(u8"A股股东人数2024-01-04.txt")));
    testsupport::closeTimedMessages();
    w->aggdrsRows.clear();
    w->ui->pushButton_name->click();
    QCOMPARE(sortedMessages(), QStringList{u8"暂无数据"});
    QVERIFY(!QFile::exists(out(QString::fromUtf8(u8"A股股东人数2024-01-04.txt"))));
}

// The three buttons of page 3 treat missing sources differently. The code list needs the five
// sources together and writes nothing if one is empty; the block and CSV exports write a file for
// each list that has rows.
void TestExports::popularityLists()
{
    auto w = openWindow(3);
    const QList<QStringList> three{{"1", u8"600000浦发银行"}, {"2", u8"300750宁德时代"}, {"3", u8"830799艾融软件"}};
    // Four of the five lists are filled, leaving rqbDcRows empty for the first click. Code and
    // name share column 1, and the export has to take the leading six digits from it.
    w->rqbTgbRows = w->rqbTdxRows = w->rqbVrnRows = w->rqbThsRows = three;

    // One source not loaded yet: nothing at all.
    w->ui->pushButton_name->click();
    QCOMPARE(sortedMessages(), QStringList{u8"数据为空!"});
    QCOMPARE(QDir(exportDir->path()).entryList(QDir::Files), QStringList());
    closeTimedMessages();

    w->rqbDcRows = three;
    w->ui->pushButton_name->click();
    QCOMPARE(sortedMessages(), QStringList{u8"导出成功!"});
    // Each line holds market digit, code, the day without dashes and the rank from column 0, so
    // rank 3 with 830799艾融软件 becomes 2|830799|20240104|3.
    for (const char *name : {u8"淘股吧人气", u8"通达信人气", u8"VRN人气", u8"同花顺人气", u8"东财人气"})
        QCOMPARE(readAll(out(QString::fromUtf8(name) + "20240104.txt")),
                 QByteArray("1|600000|20240104|1\r\n0|300750|20240104|2\r\n2|830799|20240104|3\r\n"));
    closeTimedMessages();

    // Block files: the five lists with the VRN list alone loaded.
    w->rqbTgbRows.clear();
    w->rqbTdxRows.clear();
    w->rqbThsRows.clear();
    w->rqbDcRows.clear();
    w->rqbVrnRows = {{"1", "600000"}};
    w->ui->pushButton_zxg->click();
    QCOMPARE(sortedMessages(), QStringList{u8"导出成功!"});
    QCOMPARE(readAll(out("VRNRQB.blk")), QByteArray("1600000\n"));
    // Empty lists write no block: the terminal's blocks of those names stay.
    for (const char *name : {"TGBRQB.blk", "THSRQB.blk", "DCRQB.blk", "TDXRQB.blk"})
        QCOMPARE(readAll(out(name)), QByteArray("<missing>"));

    // The page CSV: five files without header lines.
    w->ui->pushButton_excel->click();
    // The code is written as ="600000", a formula that makes a spreadsheet keep it as text; as a
    // plain number a code such as 000001 would lose its zeros.
    QCOMPARE(gbkText(readAll(out(QString::fromUtf8(u8"VRN人气榜2024-01-04.csv")))), QStringLiteral("\t1,=\"600000\"\r\n"));
    QCOMPARE(readAll(out(QString::fromUtf8(u8"东财人气榜2024-01-04.csv"))), QByteArray("<missing>"));
}

// Page 16 mixes stock rows, whose code has an sz or sh prefix, with one-cell group rows such as
// 机器人(5). A stock belongs to the nearest group row above it, and the group rows take the reasons
// in order. Each stock gets a file of its own named after its code.
void TestExports::anomalyNotes()
{
    auto w = openWindow(16);
    // This stock stands above the first group row, so its bkmc and reason are expected to be
    // empty. The <br> in its last column has to become a line break, which JSON writes as \n.
    w->jcydjxRows = {{"sz000001", u8"平安银行", "", u8"首板", "", "", "", "a<br>b"},
                     {u8"机器人(5)"},
                     {"sh600000", u8"浦发银行", "", u8"2天2板", "", "", "", "c"},
                     {u8"芯片(2)"},
                     {"other"}};
    // One reason for two group rows: 机器人(5) takes it and 芯片(2) finds none. The last row, other, is
    // neither a group nor a stock and must produce no file.
    w->jcydjxReasons = QStringList{QString::fromUtf8(u8"政策")};
    w->ui->pushButton_name->click();
    QCOMPARE(sortedMessages(), QStringList{u8"导出成功!"});
    QCOMPARE(QDir(exportDir->path()).entryList(QDir::Files), (QStringList{"000001.txt", "600000.txt"}));
    QCOMPARE(QString::fromUtf8(readAll(out("000001.txt"))),
             QString::fromUtf8(u8"[{20240104}]{\"bkmc\":\"\",\"code\":\"000001\",\"date\":\"2024-01-04\","
                               u8"\"expound\":\"a\\nb\",\"lb\":\"首板\",\"name\":\"平安银行\",\"reason\":\"\"}\r\n"));
    // The second group row finds no reason left: the stock stays under the first group.
    QCOMPARE(QString::fromUtf8(readAll(out("600000.txt"))),
             QString::fromUtf8(u8"[{20240104}]{\"bkmc\":\"机器人5\",\"code\":\"600000\",\"date\":\"2024-01-04\","
                               u8"\"expound\":\"c\",\"lb\":\"2天2板\",\"name\":\"浦发银行\",\"reason\":\"政策\"}\r\n"));
    // A second export must give the same bytes. They would differ if lines were appended to the
    // existing file, or if the first run had used up the reasons held by the window.
    const QByteArray before = readAll(out("600000.txt"));
    w->ui->pushButton_name->click();
    QCOMPARE(readAll(out("600000.txt")), before);

    // Its block file holds the stock rows only.
    w->ui->pushButton_zxg->click();
    QCOMPARE(readAll(out("JCGSYD.blk")), QByteArray("0000001\n1600000\n"));
}

// Three ways to have no stock: no rows, rows with the full set of columns but codes without sz or
// sh, and group rows alone. Reasons are present in two of them, which must not be enough to write
// a file.
void TestExports::anomalyExportsWithoutStocks_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("reasons");
    QTest::newRow("nothing kept") << QList<QStringList>{} << QStringList{};
    QTest::newRow("codes without a market prefix")
        << QList<QStringList>{{u8"机器人(2)"}, {"603045", u8"福达合金", "", u8"首板", "", "", "", "a"},
                              {"000504", u8"南华生物", "", u8"首板", "", "", "", "b"}}
        << QStringList{u8"政策"};
    QTest::newRow("group rows only") << QList<QStringList>{{u8"机器人(0)"}, {u8"芯片(0)"}}
                                     << QStringList{u8"政策", u8"订单"};
}

void TestExports::anomalyExportsWithoutStocks()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, reasons);
    auto w = openWindow(16);
    w->jcydjxRows = rows;
    w->jcydjxReasons = reasons;
    // No stock row: neither export has anything to write, and neither says it succeeded.
    w->ui->pushButton_name->click();
    QCOMPARE(sortedMessages(), QStringList{u8"暂无数据"});
    closeTimedMessages();
    w->ui->pushButton_zxg->click();
    QCOMPARE(sortedMessages(), QStringList{u8"暂无数据"});
    QCOMPARE(QDir(exportDir->path()).entryList(QDir::Files), QStringList());
}

// On page 1 the headings in column 0 decide which block file the codes below them go to. 1连板 opens
// SBZT.blk, which gets 600001 and 600002, and 高度板 switches to LTB.blk, which gets 600003. The 代码
// row between the first two codes is skipped without ending the section.
void TestExports::ladderBlockSet()
{
    auto w = openWindow(1);
    const QStringList column0{u8"1连板", "600001", u8"代码", "600002", u8"高度板", "600003"};
    // Two rows more than the list: row 0 holds a code above any heading, which must end up in no
    // file, and the last row has no item at all, so reading it gives a null pointer the export has
    // to cope with.
    w->lbtt1Table->setRowCount(column0.size() + 2);
    w->lbtt1Table->setItem(0, 0, item("600009"));
    for (int r = 0; r < column0.size(); ++r)
        w->lbtt1Table->setItem(r + 1, 0, item(column0.at(r)));
    w->ui->pushButton_zxg->click();
    QCOMPARE(sortedMessages(), QStringList{u8"导出成功!"});
    QCOMPARE(readAll(out("SBZT.blk")), QByteArray("1600001\n1600002\n"));
    QCOMPARE(readAll(out("LTB.blk")), QByteArray("1600003\n"));
    // The sections without codes create no file, not even an empty one.
    for (const char *name : {"ZTEB.blk", "ZTSB.blk", "SLB.blk", "WLB.blk"})
        QCOMPARE(readAll(out(name)), QByteArray("<missing>"));
}

// Walks several pages in one window to compare how their lists become block lines. Page 8 keeps
// order and repeats, so 600000 given twice is written twice; the theme page at the end writes a
// repeated code once.
void TestExports::blockPages()
{
    auto w = openWindow(8);
    w->ztbRows = {{"600000", "a"}, {"300750", "b"}, {"600000", "a"}};
    w->ui->pushButton_zxg->click();
    QCOMPARE(readAll(out("ZTB.blk")), QByteArray("1600000\n0300750\n1600000\n"));
    closeTimedMessages();

    // An empty list writes no file.
    w->pageStack->setCurrentIndex(47);
    // Groups of rows, the middle one empty. The export joins them in order into one file, and the
    // empty group adds no line.
    w->ltjjData1 = {{{"600001"}, {"600002"}}, {}, {{"000003"}}};
    w->ui->pushButton_zxg->click();
    QCOMPARE(readAll(out("LBTT.blk")), QByteArray("1600001\n1600002\n0000003\n"));
    w->pageStack->setCurrentIndex(10);
    w->ui->pushButton_zxg->click();
    QCOMPARE(readAll(out("DTB.blk")), QByteArray("<missing>"));
    QCOMPARE(sortedMessages(), (QStringList{u8"导出成功!", u8"暂无数据!"}));
    closeTimedMessages();

    // The theme page writes the shown theme's stocks once each, under the theme's initials, and nothing
    // before a theme is chosen.
    w->pageStack->setCurrentIndex(11);
    w->ui->pushButton_zxg->click();
    QCOMPARE(sortedMessages(), QStringList{u8"请先选择题材才可以导出对应个股!"});
    closeTimedMessages();
    QCOMPARE(QDir(exportDir->path()).entryList({"*_TCK.blk"}, QDir::Files), QStringList());
    w->tckSelectedName = QString::fromUtf8(u8"机器人");
    // The code is in column 1 here. 300002 comes twice and is written once, at its first place.
    // The name 机器人 gives the file prefix JQR.
    w->tckxfRows = {{"a", "300002", "b"}, {"c", "600001", "d"}, {"e", "300002", "b"}};
    w->ui->pushButton_zxg->click();
    QCOMPARE(readAll(out("JQR_TCK.blk")), QByteArray("0300002\n1600001\n"));
    QCOMPARE(sortedMessages(), QStringList{u8"导出成功!"});
}

// The message must carry the bare file name without its folder, so that the user can tell which
// export failed. The directory in the way has to survive the attempt.
void TestExports::failedWriteNamesTheFile()
{
    auto w = openWindow(8);
    w->ztbRows = {{"600000"}};
    // A directory where the file should go cannot be replaced.
    const QString blocked = QString::fromUtf8(u8"涨停板数据2024-01-04.csv");
    QVERIFY(QDir(exportDir->path()).mkdir(blocked));
    w->ui->pushButton_excel->click();
    QCOMPARE(sortedMessages(), QStringList{QString::fromUtf8(u8"导出失败:") + blocked});
    QVERIFY(QFileInfo(out(blocked)).isDir());
}

// A failed export must not cost the user the earlier file. The old block holds 600001 and the
// window 600000, so the content shows which of the two is on disk afterwards.
void TestExports::readOnlyFolderKeepsThePreviousFile()
{
    auto w = openWindow(8);
    w->ztbRows = {{"600000"}};
    QFile previous(out("ZTB.blk"));
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write("1600001\n");
    previous.close();
    // Without write permission on the directory no new file can be created in it, while the old
    // one can still be read and compared.
    QFile::setPermissions(exportDir->path(), QFile::ReadOwner | QFile::ExeOwner);
    // Root can write in spite of the permission bits, so the probe finds out whether the folder is
    // really closed. If it is not, the export would succeed and the checks would mean nothing,
    // hence the skip.
    QFile probe(out("probe"));
    const bool writable = probe.open(QIODevice::WriteOnly);
    if (!writable) {
        w->ui->pushButton_zxg->click();
        QCOMPARE(sortedMessages(), QStringList{u8"导出失败:ZTB.blk"});
        QCOMPARE(readAll(out("ZTB.blk")), QByteArray("1600001\n"));
    }
    probe.close();
    // Write permission comes back before the skip, because QSKIP leaves the function at once and
    // the folder would stay read-only for whatever has to remove it.
    QFile::setPermissions(exportDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable)
        QSKIP("the folder stays writable for this user (root)");
}

// Both clicks are refused with the same message although there are rows to write, and no file may
// turn up directly under folder.
void TestExports::folderNotSet()
{
    auto w = openWindow(8);
    w->ztbRows = {{"600000"}};
    w->exportFolder.clear();
    w->ui->pushButton_excel->click();
    w->ui->pushButton_zxg->click();
    QCOMPARE(sortedMessages(), (QStringList{u8"请先设置导出文件夹!", u8"请先设置导出文件夹!"}));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList());
}

// Calls handleOption6 directly instead of clicking a button. An empty table gives the message and
// no file, not a file with just the header.
void TestExports::plateTable()
{
    auto w = openWindow(0);
    QTableWidget *table = w->ui->tableWidget1;
    table->setRowCount(0);
    w->handleOption6();
    const QString file = out(QString::fromUtf8(u8"板块2024-01-04.csv"));
    const QString head = QString::fromUtf8(u8"名称,强度,涨幅,总涨停数,涨速,300万大单净额,成交额,主力净额,主力买,主力卖,"
                                           u8"量比,流通市值,代码\r\n");
    QCOMPARE(readAll(file), QByteArray("<missing>"));
    QCOMPARE(sortedMessages(), QStringList{u8"暂无数据!"});

    // Three columns are enough because the header is a fixed text of thirteen names and does not
    // follow the table. The cell without an item becomes an empty field, and the code is written
    // as ="801001".
    table->setColumnCount(3);
    table->setRowCount(1);
    table->setItem(0, 0, item(u8"机器人"));
    table->setItem(0, 2, item("801001"));
    w->handleOption6();
    QCOMPARE(gbkText(readAll(file)), head + QString::fromUtf8(u8"\t机器人,,=\"801001\"\r\n"));
}

// Feeds the end of a theme load by hand through gettckloadFinished, so no request is involved.
void TestExports::themeLibrary()
{
    auto w = openWindow(11);
    // Puts the button in the state of a running load. The handler has to enable it again even when
    // the result is empty, or the user could not try again.
    w->ui->pushButton_excel->setEnabled(false);
    w->gettckloadFinished({});
    QVERIFY(w->ui->pushButton_excel->isEnabled());
    QCOMPARE(sortedMessages(), QStringList{u8"导出失败!"});
    QCOMPARE(QDir(exportDir->path()).entryList(QDir::Files), QStringList());
    closeTimedMessages();

    // 1704384000 is midnight of 2024-01-05 on the exchange's clock.
    w->gettckloadFinished({{u8"机器人", "90", "3", "100", "1704384000", "x", "600000", "a", "1", "b", "c"}});
    QCOMPARE(sortedMessages(), QStringList{u8"导出成功!"});
    const QStringList lines =
        gbkText(readAll(out(QString::fromUtf8(u8"全部题材库数据2024-01-04.csv")))).split("\r\n");
    QCOMPARE(lines.value(0), QString::fromUtf8(u8"名称,热度,涨停数量,人气值,题材生成时间,题材细分,个股代码,个股名称,"
                                               u8"个股人气值,个股介绍,个股简介"));
    QCOMPARE(lines.value(1), QString::fromUtf8(u8"\t机器人,90,3,100,2024-01-05,x,=\"600000\",a,1,b,c"));
    closeTimedMessages();

    // A library of which a theme failed never replaces the whole one, and is not called a success.
    const QByteArray whole = readAll(out(QString::fromUtf8(u8"全部题材库数据2024-01-04.csv")));
    // Has to come before gettckloadFinished: the load is marked as partly failed first, and the
    // finish handler then picks the name with _不完整. The new rows hold 600001 instead of 600000, so
    // overwriting the whole file would show in the comparison.
    w->gettckloadAnswered(true);
    w->gettckloadFinished({{u8"机器人", "90", "3", "100", "1704384000", "x", "600001", "a", "1", "b", "c"}});
    QCOMPARE(readAll(out(QString::fromUtf8(u8"全部题材库数据2024-01-04.csv"))), whole);
    QVERIFY(QFile::exists(out(QString::fromUtf8(u8"全部题材库数据2024-01-04_不完整.csv"))));
    QCOMPARE(sortedMessages(), QStringList{u8"部分数据获取失败,导出不完整:全部题材库数据2024-01-04_不完整.csv"});
}

// makeRangeDialog builds the dialog without running it, so its texts can be read here without a
// modal loop.
void TestExports::rangeDialog()
{
    auto w = openWindow(0);
    QDialog *dialog = w->makeRangeDialog();
    QCOMPARE(dialog->windowTitle(), QString::fromUtf8(u8"日期时间段导出精选数据"));
    QCOMPARE(w->rangeStartEdit->placeholderText(), QString::fromUtf8(u8"开始日期"));
    QCOMPARE(w->rangeEndEdit->placeholderText(), QString::fromUtf8(u8"结束日期"));
    QCOMPARE(w->rangeExportButton->text(), QString::fromUtf8(u8"开始导出"));
    const QLabel *hint = dialog->findChild<QLabel *>();
    QCOMPARE(hint->text(), QString::fromUtf8(u8"时间日期范围过大数据获取时间会变久!\n日期时间需要遵从以下格式案例:2024-06-06"));
    QCOMPARE(hint->styleSheet(), QStringLiteral("color:red"));
    // Has to go before the check below, which expects to find no dialog among the window's
    // children.
    delete dialog;
    // On any other page the button opens nothing (a modal dialog would block here).
    w->pageStack->setCurrentIndex(34);
    w->on_pushButton_rqsjd_clicked();
    QVERIFY(w->findChildren<QDialog *>().isEmpty());
}

// The two dates become part of the file name, so a text that is not a date, such as ../x, must be
// refused before it gets there. 2024-1-3 shows that month and day need two digits.
void TestExports::rangeDatesAreCheckedFirst_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a date") << "2024-1-3" << "2024-01-04" << QString::fromUtf8(u8"日期格式错误!格式案例:2024-06-06");
    QTest::newRow("a path") << "../x" << "2024-01-04" << QString::fromUtf8(u8"日期格式错误!格式案例:2024-06-06");
    QTest::newRow("start after end") << "2024-01-05" << "2024-01-04" << QString::fromUtf8(u8"开始日期不能大于结束日期!");
}

void TestExports::rangeDatesAreCheckedFirst()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    auto w = openWindow(0);
    // Declared after the window and so destroyed before it. A dialog that is a child of the window
    // would otherwise be deleted by its parent and then again by this pointer.
    std::unique_ptr<QDialog> dialog(w->makeRangeDialog());
    // The spy counts the signal that starts the load. A refused date must leave the count at zero
    // and the button enabled, since nothing will come back to enable it.
    QSignalSpy starts(w.get(), &Widget::startjxdateload);
    w->rangeStartEdit->setText(start);
    w->rangeEndEdit->setText(end);
    w->rangeExportButton->click();
    QCOMPARE(starts.size(), 0);
    QVERIFY(w->rangeExportButton->isEnabled());
    QCOMPARE(sortedMessages(), QStringList{message});
}

// Runs the whole range export against the fake service four times: a complete range, a range
// without a trading day, a range with one failed day, and a single day that fails. The steps share
// the window, the dialog and the folder, and the third compares with the file the first one wrote,
// so their order matters.
void TestExports::rangeCsv()
{
    auto w = openWindow(0);
    // 2024-01-04 is in recentDates but not in historyDates, and its line is expected to start with
    // the day followed by an underscore, while 2024-01-03 is written plainly.
    w->recentDates = QStringList{"2024-01-03", "2024-01-04"};
    w->historyDates = QStringList{"2024-01-03"};
    const QByteArray plates = R"({"list":[["801001","机器人",12.5,3.456,0.5,980000000,-98000000,500000000,)"
                              R"(600000000,1.234,45600000000,0,35000000]]})";
    // Requests for the ranking get an empty list unless they ask for Index 0, which has the one
    // plate. Later pages of the ranking therefore bring nothing more.
    service.route(vrn::PATH, {{"a", "RealRankingInfo"}}, R"({"list":[]})");
    service.route(vrn::PATH, {{"a", "RealRankingInfo"}, {"Index", "0"}}, plates);
    service.route(vrn::PATH, {{"a", "ZhiShuStockList_W8"}},
                  R"({"list":[["600001","甲,乙","主力A",0,"机器人",12.34,2.5,523000000]]})");
    // Plates a day and stocks a plate, as the two spin boxes of the page say.
    w->ui->spinBox1->setRange(1, 10);
    w->ui->spinBox1->setValue(1);
    w->ui->spinBox2->setRange(1, 10);
    w->ui->spinBox2->setValue(5);
    std::unique_ptr<QDialog> dialog(w->makeRangeDialog());
    w->rangeStartEdit->setText("2024-01-03");
    // The leading blank must be trimmed, as the expected file name has none.
    w->rangeEndEdit->setText(" 2024-01-04");
    w->rangeExportButton->click();
    // The load runs asynchronously and the button stays disabled until it is over. The waits below
    // use this as the sign of the end and keep the event loop running meanwhile.
    QVERIFY(!w->rangeExportButton->isEnabled());
    // Texts typed while the export runs do not rename its file.
    w->rangeStartEdit->setText("../../x");
    const QString file = out(QString::fromUtf8(u8"精选和个股数据2024-01-03_2024-01-04.csv"));
    QTRY_VERIFY_WITH_TIMEOUT(w->rangeExportButton->isEnabled(), 20000);
    QCOMPARE(sortedMessages(), QStringList{u8"导出成功!"});
    QVERIFY(QFile::exists(file));
    const QByteArray bytes = readAll(file);
    const QStringList lines = gbkText(bytes).split("\r\n");
    // Header, one line for each of the two days, and the empty string after the last CRLF.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QString::fromUtf8(u8"日期,板块名称,强度,涨幅,涨速,3百万净额,成交额,主力净额,主力买,主力卖,量比,流通市值,"
                                            u8"板块代码,个股代码,个股名称,涨幅,连板,个股涨速,领涨,主力,领涨次数,价格,竞价量比,"
                                            u8"竞价金额,竞价涨幅,主力净额,主力买,主力卖,区间涨幅,成交额,实际流通,实际换手,"
                                            u8"净流占比,量比,收盘封单,最大封单,板块,人气值,人气变化"));
    // The plate's numbers are rounded and shortened: 3.456 becomes 3.46, 980000000 becomes 9.80亿,
    // -98000000 becomes -9800万, and the record's last value, 35000000, moves forward as 3500万. The
    // stock name contains a comma and is therefore quoted. The stock record has eight values, and
    // the columns it lacks are filled with zeros or left empty, so the line keeps its width.
    QCOMPARE(lines.at(1), QString::fromUtf8(u8"\t2024-01-03,机器人,12.5,3.46,0.50,3500万,9.80亿,-9800万,5.00亿,6.00亿,1.23,"
                                            u8"456.00亿,=\"801001\",=\"600001\",\"甲,乙\",2.5,,0.00,,主力A,0,12.34,0,0,0,0,0,0,0,"
                                            u8"5.23亿,0,0,0,0.00,0,0,机器人,0,0"));
    QVERIFY(lines.at(2).startsWith(QString::fromUtf8(u8"\t2024-01-04_,机器人")));
    QCOMPARE(lines.at(3), QString());
    // With as many line feeds as CRLF pairs there is no bare line feed in the file, which an
    // editor or spreadsheet could take for an extra line.
    QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count("\r\n"));
    closeTimedMessages();

    // A range of no trading day sends nothing and says so.
    service.clearRequests();
    w->rangeStartEdit->setText("2024-01-06");
    w->rangeEndEdit->setText("2024-01-07");
    w->rangeExportButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(w->rangeExportButton->isEnabled(), 20000);
    QCOMPARE(sortedMessages(), QStringList{u8"无开盘日期!"});
    for (const RecordedRequest &r : service.requests())
        QVERIFY2(r.queryValue("a") != "RealRankingInfo", r.target.constData());
    QVERIFY(!QFile::exists(out(QString::fromUtf8(u8"精选和个股数据2024-01-06_2024-01-07.csv"))));
    closeTimedMessages();

    // A day that fails leaves the complete file as it was: the rest goes under a name that says it is partial.
    service.route(vrn::PATH, {{"a", "RealRankingInfo"}, {"Index", "0"}, {"Date", "2024-01-03"}}, "busy", 503);
    w->rangeStartEdit->setText("2024-01-03");
    w->rangeEndEdit->setText("2024-01-04");
    w->rangeExportButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(w->rangeExportButton->isEnabled(), 20000);
    QCOMPARE(readAll(file), bytes);
    const QString partial = out(QString::fromUtf8(u8"精选和个股数据2024-01-03_2024-01-04_不完整.csv"));
    // Three parts instead of four: the header, the line of the day that was answered, and the
    // empty end.
    QCOMPARE(gbkText(readAll(partial)).split("\r\n").size(), 3);
    QCOMPARE(sortedMessages(), QStringList{u8"部分数据获取失败,导出不完整:精选和个股数据2024-01-03_2024-01-04_不完整.csv"});
    closeTimedMessages();

    // A failed request shows the failure notice, not "无开盘日期!".
    service.clearRoutes();
    service.route(vrn::PATH, {{"a", "RealRankingInfo"}}, "busy", 503);
    w->rangeStartEdit->setText("2024-01-03");
    w->rangeEndEdit->setText("2024-01-03");
    w->rangeExportButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(w->rangeExportButton->isEnabled(), 20000);
    QCOMPARE(sortedMessages(), QStringList());
}

// Page 44 exports two lists with one click. Without the ranking the message says 暂无数据!, yet the
// file of orders is still written. The code box adds 600519 to that file's name, whereas ../x is
// left out, so no part of a path gets into it.
void TestExports::fundFlowAndBigOrders_data()
{
    QTest::addColumn<bool>("ranking");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("messages");
    const QString flow = QString::fromUtf8(u8"主力资金透视2024-01-04.csv");
    QTest::newRow("both") << true << "600519"
                          << QStringList{flow, QString::fromUtf8(u8"实时大单-6005192024-01-04.csv")}
                          << QStringList{u8"导出成功!"};
    QTest::newRow("no ranking: the orders alone") << false << "600519"
                                                  << QStringList{QString::fromUtf8(u8"实时大单-6005192024-01-04.csv")}
                                                  << QStringList{u8"暂无数据!"};
    // A code typed but never monitored does not name the file.
    QTest::newRow("no code in the name") << false << "../x"
                                         << QStringList{QString::fromUtf8(u8"实时大单-2024-01-04.csv")}
                                         << QStringList{u8"暂无数据!"};
}

void TestExports::fundFlowAndBigOrders()
{
    QFETCH(bool, ranking);
    QFETCH(QString, code);
    QFETCH(QStringList, files);
    QFETCH(QStringList, messages);
    auto w = openWindow(44);
    // Left empty otherwise, which is the case of a missing ranking. The orders below are filled in
    // each run.
    if (ranking)
        w->zlzjtsRows = {{"600519", u8"贵州茅台", "1688"}};
    w->ssddRows = {{"09:31:05", u8"234.6万", u8"35手", "1690", u8"被动卖"}};
    w->ssddCodeEdit->setText(code);
    w->ui->pushButton_excel->click();
    QCOMPARE(sortedMessages(), messages);
    QStringList written = QDir(exportDir->path()).entryList(QDir::Files);
    // Both sides are sorted the same way, because entryList uses its own order and the expected
    // list is written ranking first.
    written.sort();
    files.sort();
    QCOMPARE(written, files);
    // Each data row lists exactly one file of orders, so first always has an element.
    const QString orders = files.filter(QString::fromUtf8(u8"实时大单")).first();
    QCOMPARE(gbkText(readAll(out(orders))),
             QString::fromUtf8(u8"时间,金额,成交量,均价,买卖\r\n\t09:31:05,234.6万,35手,1690,被动卖\r\n"));
}

// On a page that is in none of the lists the three buttons must stay silent: no message and no
// file. The interval still follows the combo box, so reading it cannot depend on the page having
// an export.
void TestExports::pageWithoutEntry()
{
    auto w = openWindow(34);
    // Picks the last entry whatever the combo box offers, so the test does not depend on a
    // particular interval being there.
    w->ui->comboBox_ds->setCurrentIndex(w->ui->comboBox_ds->count() - 1);
    w->ui->pushButton_excel->click();
    w->ui->pushButton_name->click();
    w->ui->pushButton_zxg->click();
    QCOMPARE(w->timedExportInterval, w->ui->comboBox_ds->currentText().toInt());
    QCOMPARE(sortedMessages(), QStringList());
    QCOMPARE(QDir(exportDir->path()).entryList(QDir::Files), QStringList());
}

// Creates the application object and runs the slots. The class is declared in a source file and
// not in a header, so the moc output has to be included below it for the meta-object to be
// compiled in.
QTEST_MAIN(TestExports)
#include "tst_exports.moc"
