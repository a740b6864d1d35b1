/*
 * Checks the theme pages of the main window: the list of themes, the detail of a clicked theme
 * with its grid, stock list and texts, and the export of the whole library. Most tests load the
 * list from a fake service through one helper and click a row through another; the rest pass rows
 * directly to the result slots. A theme's detail arrives first and the price changes of its stocks
 * later, matched by stock code. One window and one service are shared, and the setup before each
 * test resets the routes and requests but not the tables.
 */
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/htmldocument.h"
#include "support/pagetest.h"

using testsupport::headerLabels;

namespace {

// 1704384000 is midnight of 2024-01-05 on the exchange's clock, late on 2024-01-04 by UTC.
const QByteArray THEMES = R"({
 "New":[{"ID":"301","Name":"低空经济","Sort":98,"ZTNum":6,"CreateTime":1704384000}],
 "List":[{"ID":"302","Name":"机器人","Sort":77,"ZTNum":4,"Hot":1,"UpNum":2,"CreateTime":1704300000},
         {"ID":"303","Name":"固态电池","Sort":99,"ZTNum":1,"Hot":1,"UpNum":0,"CreateTime":1704200000}]})";

// The popularity values 30, 90 and 60 are out of order, so sorting shows: the list must read
// 300002, 000003, 600001. The two Level2 entries become two grid rows, and "ZT" names the one
// stock to be marked red.
const QByteArray THEME_302 = R"({"BriefIntro":"人形机器人量产","Introduction":"<h3>机器人</h3><p>减速器</p>",
 "StockList":[
  {"StockID":"600001","prod_name":"甲","HotNum":30,"Tag":[{"Name":"减速器","Reason":"谐波"}]},
  {"StockID":"300002","prod_name":"乙","HotNum":90,"Tag":[{"Name":"电机","Reason":"无框"}]},
  {"StockID":"000003","prod_name":"丙","HotNum":60,"Tag":[{"Name":"传感器","Reason":"六维力"}]}],
 "ZT":{"300002":1},
 "Table":[{"Level1":{"Name":"核心部件"},"Level2":[
   {"Name":"减速器","Stocks":[{"StockID":"600001","prod_name":"甲"}]},
   {"Name":"电机","Stocks":[{"StockID":"300002","prod_name":"乙"},{"StockID":"000003","prod_name":"丙"}]}]}]})";

// With "Table" empty the grid is built from "Stocks" instead, as three columns of code, name and
// reason.
const QByteArray THEME_SHORT = R"({"BriefIntro":"短","Introduction":"<p>只有股票</p>","Table":[],"ZT":{"600009":1},
 "Stocks":[{"StockID":"600009","prod_name":"庚","Reason":"首板"}],
 "StockList":[{"StockID":"600009","prod_name":"庚","HotNum":5,"Tag":[{"Name":"其他","Reason":"首板"}]}]})";

// Builds a quote reply with fields parted by '~', the code third and the change sixth. For
// sz300002 with a change of 20.00 it reads v_s_sz300002="1~名~300002~7.50~0.05~20.00~1~2~~";
QByteArray quote(const QString &prefixed, const QString &code, const QString &change)
{
    return QStringLiteral("v_s_%1=\"1~名~%2~7.50~0.05~%3~1~2~~\";").arg(prefixed, code, change).toUtf8();
}

// A cell without an item reads as an empty text, so comparing rows does not tell a missing cell
// from a blank one.
QStringList rowTexts(const QTableWidget *table, int r)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return out;
}

// A cell without an item, or with no background brush set, counts as unmarked.
bool markedRed(const QTableWidget *table, int r, int c)
{
    const QTableWidgetItem *item = table->item(r, c);
    return item && item->background().style() != Qt::NoBrush && item->background().color() == RED;
}
}

// Each test starts with cleared routes but with the tables as the last test left them. The two
// helpers at the end hold the steps that tests share: loading the three themes and clicking one.
class TestPagesThemes : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pageConstruction();
    void themeListFromService();
    void sortedListStillAsksForTheRowsOwnTheme();
    void themeDetailWithStructure();
    void changesFollowEachRowsOwnCode();
    void changeColours_data();
    void changeColours();
    void themeWithoutStructure();
    void emptyThemeEmptiesThePage();
    void libraryExport();

private:
    void showThemes();
    void clickTheme(int row);
};

void TestPagesThemes::initTestCase()
{
    // This is 20:00 in the machine's own zone, as no offset is given. Dates shown in the theme
    // list must not depend on that zone.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 1, 5), QTime(20, 0))));
    newWindow();
}

void TestPagesThemes::init()
{
    service.clearRoutes();
    service.clearRequests();
    // A fallback for the shared path: actions for which a test sets no route get an empty object.
    // The routes that tests add later name their action and are served in its place.
    service.route(vrn::PATH, {}, "{}");
    closeTimedMessages();
}

void TestPagesThemes::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesThemes::showThemes()
{
    // A list left by an earlier case must not pass for the new one.
    window->tckTable->setRowCount(0);
    service.route(vrn::PATH, {{"a", "USTList"}}, THEMES);
    choose(window->ui->radioButton_tck, "2024-01-05");
    // Three rows are the one "New" entry and the two "List" entries, with ids 301, 302 and 303 in
    // rows 0 to 2.
    QTRY_COMPARE_WITH_TIMEOUT(window->tckTable->rowCount(), 3, 20000);
}

// The row is the one now on screen, so after a sort it may hold another theme. The current cell is
// set first, as a real click would do before the signal.
void TestPagesThemes::clickTheme(int row)
{
    window->tckTable->setCurrentCell(row, 0);
    Q_EMIT window->tckTable->itemClicked(window->tckTable->item(row, 0));
}

void TestPagesThemes::pageConstruction()
{
    QCOMPARE(window->pageStack->widget(11)->findChild<QTableWidget *>("tckTable"), window->tckTable);
    QCOMPARE(headerLabels(window->tckTable),
             (QStringList{u8"名称", u8"热度", "涨停\n数量", u8"人气", u8"生成时间"}));
    QCOMPARE(window->tckTable->columnWidth(4), 135);
    // The theme list starts without an indicator because it keeps the reply's order. The stock
    // list shows one on column 3, descending, which is the order its rows are put in.
    QVERIFY(!window->tckTable->horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(headerLabels(window->tckmlTable),
             (QStringList{"题材\n细分", u8"代码", u8"名称", u8"人气", u8"涨幅", "个股\n介绍"}));
    QVERIFY(window->tckmlTable->horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(window->tckmlTable->horizontalHeader()->sortIndicatorSection(), 3);
    QCOMPARE(window->tckmlTable->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QVERIFY(window->tckmlTable->verticalHeader()->isHidden());
    QCOMPARE(window->tckmlTable->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(window->tck2hTable->horizontalHeader()->isHidden());
    // The grid has no columns until a theme arrives, since their number depends on whether the
    // theme has a structure.
    QCOMPARE(window->tck2hTable->columnCount(), 0);
    QVERIFY(window->tckAxWidget->control().isEmpty());
}

void TestPagesThemes::themeListFromService()
{
    showThemes();
    QCOMPARE(window->pageStack->currentIndex(), 11);
    // Comparing the whole list also proves that the page asked just once.
    QCOMPARE(targetsTo(vrn::PATH, "USTList"),
             QStringList{"/w1/api/index.php?a=USTList&c=ThemeSubscribe&UserID=1000001&Token="
                         + testsupport::testToken(1)});
    // The reply's order; the creation date on the exchange's calendar whatever the machine's zone.
    QCOMPARE(rowTexts(window->tckTable, 0), (QStringList{u8"低空经济", "98", "6", u8"新题材", "2024-01-05"}));
    // An UpNum of 2 gives "2↑ " and an UpNum of 0 on a hot theme gives 持续火爆, while the "New" entry
    // above has a mark of its own. The time 1704300000 is 00:40 on 2024-01-04 at UTC+8 but still
    // 2024-01-03 by UTC.
    QCOMPARE(rowTexts(window->tckTable, 1), (QStringList{u8"机器人", "77", "4", u8"2↑ ", "2024-01-04"}));
    QCOMPARE(rowTexts(window->tckTable, 2), (QStringList{u8"固态电池", "99", "1", u8"持续火爆", "2024-01-02"}));
    QCOMPARE(foreground(window->tckTable, 1, 3), RED);
    QVERIFY(!foreground(window->tckTable, 1, 1).isValid());
    // The name cell carries the theme's id, so the id moves with its row when the table is sorted.
    QCOMPARE(window->tckTable->item(2, 0)->data(Qt::UserRole).toString(), QStringLiteral("303"));
    QCOMPARE(window->tckIdList, (QStringList{"301", "302", "303"}));

    // A reply without themes empties the list and its ids.
    service.clearRoutes();
    // The earlier three-theme route has to be cleared first, so that this empty reply is the only
    // one for the action.
    service.route(vrn::PATH, {{"a", "USTList"}}, R"({"New":[],"List":[]})");
    choose(window->ui->radioButton_tck, "2024-01-05");
    QTRY_COMPARE_WITH_TIMEOUT(window->tckTable->rowCount(), 0, 20000);
    QVERIFY(window->tckIdList.isEmpty());
}

void TestPagesThemes::sortedListStillAsksForTheRowsOwnTheme()
{
    showThemes();
    // The header's signal is sent by name, and invokeMethod returns false if there is no such
    // signal. The click sorts column 1 descending: 99, 98, 77.
    QVERIFY(QMetaObject::invokeMethod(window->tckTable->horizontalHeader(), "sectionClicked", Q_ARG(int, 1)));
    QCOMPARE(column(window->tckTable, 0), (QStringList{u8"固态电池", u8"低空经济", u8"机器人"}));
    // The dates move along with the names, so whole rows are sorted and not a single column.
    QCOMPARE(column(window->tckTable, 4), (QStringList{"2024-01-02", "2024-01-05", "2024-01-04"}));
    // The kept list stays in the reply's order, which the export follows.
    QCOMPARE(window->tckRows.first().first(), QString::fromUtf8(u8"低空经济"));
    // Row 2 now shows theme 302, while position 2 of the kept id list is still 303. The request
    // must take the id from the row itself.
    clickTheme(2);
    QTRY_COMPARE_WITH_TIMEOUT(targetsTo(vrn::PATH, "InfoGet").size(), 1, 20000);
    QVERIFY(targetsTo(vrn::PATH, "InfoGet").first().endsWith("&ID=302"));
    QCOMPARE(window->tckSelectedName, QString::fromUtf8(u8"机器人"));
}

// Follows one click through the detail request, the grid, the stock list and the texts to the
// quotes, which arrive last. Checks made before the quotes leave the change column out.
void TestPagesThemes::themeDetailWithStructure()
{
    showThemes();
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "302"}}, THEME_302);
    // Each stock has its own quote request, with the prefix sh for 600001 and sz for the other
    // two.
    service.route("/q=s_sh600001", {}, quote("sh600001", "600001", "-1.25"), 200, "text/plain");
    service.route("/q=s_sz300002", {}, quote("sz300002", "300002", "20.00"), 200, "text/plain");
    service.route("/q=s_sz000003", {}, quote("sz000003", "000003", "0"), 200, "text/plain");
    clickTheme(1);
    QTRY_COMPARE_WITH_TIMEOUT(window->tckmlTable->rowCount(), 3, 20000);

    QTableWidget *grid = window->tck2hTable;
    // There are six columns although the fullest row uses four: two level names and two stocks.
    // Unused cells read as empty.
    QCOMPARE(grid->columnCount(), 6);
    QCOMPARE(rowTexts(grid, 0), (QStringList{u8"核心部件", u8"减速器", u8"600001甲", "", "", ""}));
    // The Level1 name stands only in the first row of its group and is blank in the next.
    QCOMPARE(rowTexts(grid, 1), (QStringList{"", u8"电机", u8"300002乙", u8"000003丙", "", ""}));
    QVERIFY(grid->verticalHeader()->isHidden());
    QCOMPARE(grid->item(0, 0)->font().family(), QStringLiteral("Arial"));
    QCOMPARE(grid->item(0, 0)->font().pointSize(), 15);
    QVERIFY(grid->item(0, 0)->font().bold());
    QCOMPARE(grid->item(0, 1)->font().pointSize(), 12);
    QCOMPARE(grid->item(1, 2)->font().family(), QString::fromUtf8(u8"微软雅黑"));
    QCOMPARE(grid->item(1, 2)->font().pointSize(), 10);
    QVERIFY(!(grid->item(0, 2)->flags() & Qt::ItemIsEditable));
    // The limit-up stock is marked in the grid and in the stock list, nothing else.
    QVERIFY(markedRed(grid, 1, 2));
    QVERIFY(!markedRed(grid, 0, 2) && !markedRed(grid, 1, 3));

    // The stock list by popularity, largest first; the ChiNext name orange.
    QTableWidget *list = window->tckmlTable;
    QCOMPARE(column(list, 1), (QStringList{"300002", "000003", "600001"}));
    // The change column waits for the quotes, which may already have come.
    QCOMPARE(rowTexts(list, 0).mid(0, 4), (QStringList{u8"电机", "300002", u8"乙", "90"}));
    QCOMPARE(rowTexts(list, 0).at(5), QString::fromUtf8(u8"无框"));
    // In the stock list the mark is on the code cell, and the name beside it keeps its plain
    // background.
    QVERIFY(markedRed(list, 0, 1));
    QVERIFY(!markedRed(list, 1, 1) && !markedRed(list, 0, 2));
    QCOMPARE(foreground(list, 0, 2), ORANGE);

    QCOMPARE(window->tckTextEdit->toPlainText(), QString::fromUtf8(u8"人形机器人量产"));
    QCOMPARE(window->tckTextEdit->font().families(),
             (QStringList{"Microsoft YaHei", u8"微软雅黑", "Arial", "sans-serif"}));
    QCOMPARE(window->tckTextEdit->font().pointSize(), 13);
    QCOMPARE(window->tckAxWidget->control(), QStringLiteral("htmlfile"));
    // For a theme with structure the introduction is wrapped in a full page that states the
    // charset and fonts.
    QCOMPARE(window->tckAxWidget->source(),
             QString::fromUtf8(u8"<!DOCTYPE html><html><head><meta http-equiv='Content-Type' content='text/html; "
                               u8"charset=utf-8'><style>  body {    font-family: 'Microsoft YaHei', '微软雅黑', "
                               u8"sans-serif;  }</style></head><body><h3>机器人</h3><p>减速器</p></body></html>"));

    // The changes follow once every stock answered.
    QTRY_COMPARE_WITH_TIMEOUT(column(list, 4), (QStringList{"20.00", "0", "-1.25"}), 20000);
    // Only 20.00 is red; the unchanged "0" is green like the fall.
    QCOMPARE(foreground(list, 0, 4), RED);
    QCOMPARE(foreground(list, 1, 4), GREEN);
    QCOMPARE(foreground(list, 2, 4), GREEN);
    // The kept rows take the changes too, so a later sort does not lose them.
    QCOMPARE(window->tckxfRows.at(2).at(4), QStringLiteral("-1.25"));
}

void TestPagesThemes::changesFollowEachRowsOwnCode()
{
    // The detail is passed in directly with the change column blank, as it is before the quotes
    // come.
    window->gettcggFinished(Rows{}, 2, "jj", "<p/>",
                            Rows{{"a", "600001", u8"甲", "30", "", "r"}, {"b", "300002", u8"乙", "90", "", "r"},
                                 {"c", "000003", u8"丙", "60", "", "r"}},
                            QStringList{"300002"});
    // Sorted by code after the theme arrived.
    QVERIFY(QMetaObject::invokeMethod(window->tckmlTable->horizontalHeader(), "sectionClicked", Q_ARG(int, 1)));
    const QStringList codes = column(window->tckmlTable, 1);
    // Makes sure the click changed the order. If it had not, writing the changes by the old
    // positions would go unnoticed.
    QVERIFY(codes != (QStringList{"300002", "000003", "600001"}));
    // The limit-up mark survives the re-sort.
    QVERIFY(markedRed(window->tckmlTable, codes.indexOf("300002"), 1));
    // The changes are keyed by code and say nothing about rows, so the slot has to look up each
    // row's own code.
    window->gettcggZFFinished(QJsonObject{{"600001", "1.10"}, {"300002", "20.00"}, {"000003", "-3.00"}});
    // Table and kept rows are checked together: row r must be the same stock in both and carry
    // that stock's change, for example 20.00 for 300002 wherever it stands.
    for (int r = 0; r < 3; ++r) {
        const QString code = window->tckmlTable->item(r, 1)->text();
        const QString expected = code == "600001" ? "1.10" : code == "300002" ? "20.00" : "-3.00";
        QCOMPARE(window->tckmlTable->item(r, 4)->text(), expected);
        QCOMPARE(window->tckxfRows.at(r).at(1), code);
        QCOMPARE(window->tckxfRows.at(r).at(4), expected);
    }
}

// The text decides, not only its value: "0" is green but "0.00" is red. A stock without a quote
// keeps an empty cell and counts as red.
void TestPagesThemes::changeColours_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("falling") << "-2.30" << GREEN;
    QTest::newRow("zero") << "0" << GREEN;
    QTest::newRow("zero with decimals") << "0.00" << RED;
    QTest::newRow("rising") << "3.10" << RED;
    QTest::newRow("no quote") << QString() << RED;
}

void TestPagesThemes::changeColours()
{
    QFETCH(QString, change);
    QFETCH(QColor, colour);
    window->gettcggFinished(Rows{}, 2, "", "", Rows{{"a", "600001", u8"甲", "1", "", "r"}}, QStringList{});
    QJsonObject changes;
    // A null text means the stock is missing from the answer altogether, which differs from an
    // entry with an empty text.
    if (!change.isNull())
        changes.insert("600001", change);
    window->gettcggZFFinished(changes);
    QCOMPARE(window->tckmlTable->item(0, 4)->text(), change);
    QCOMPARE(foreground(window->tckmlTable, 0, 4), colour);
}

// A theme with structure is shown first, so the second one has to replace a grid of another shape.
void TestPagesThemes::themeWithoutStructure()
{
    showThemes();
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "302"}}, THEME_302);
    clickTheme(1);
    // The column count tells which theme is on screen, 6 for the first and 3 for the second, so
    // each wait ends only with the right one.
    QTRY_COMPARE_WITH_TIMEOUT(window->tck2hTable->columnCount(), 6, 20000);
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "303"}}, THEME_SHORT);
    clickTheme(2);
    QTRY_COMPARE_WITH_TIMEOUT(window->tck2hTable->columnCount(), 3, 20000);
    QCOMPARE(rowTexts(window->tck2hTable, 0), (QStringList{"600009", u8"庚", u8"首板"}));
    QVERIFY(window->tck2hTable->verticalHeader()->isHidden());
    // In this form the code has a column of its own, so the mark is in column 0.
    QVERIFY(markedRed(window->tck2hTable, 0, 0));
    QVERIFY(!markedRed(window->tck2hTable, 0, 1));
    // The fragment itself is the document; the second theme replaced the first.
    QCOMPARE(window->tckAxWidget->source(), QString::fromUtf8(u8"<p>只有股票</p>"));
    QCOMPARE(window->tckTextEdit->font().pointSize(), 13);
    QCOMPARE(column(window->tckmlTable, 1), QStringList{"600009"});
}

void TestPagesThemes::emptyThemeEmptiesThePage()
{
    // The page is filled first; on an empty page the checks below would prove nothing.
    window->gettcggFinished(Rows{{"600001", u8"甲", "r"}}, "jj", "<p>x</p>", Rows{{"a", "600001", u8"甲", "1", "", "r"}},
                            QStringList{"600001"});
    window->gettcggFinished(Rows{}, QString(), QString(), Rows{}, QStringList{});
    QCOMPARE(window->tck2hTable->rowCount(), 0);
    QCOMPARE(window->tckmlTable->rowCount(), 0);
    QVERIFY(window->tckxfRows.isEmpty());
    QVERIFY(window->tckTextEdit->toPlainText().isEmpty());
    QVERIFY(window->tckAxWidget->source().isEmpty());
}

// Runs two exports: one where a single theme of three fails, and one where no theme has stocks.
// The first leaves a file marked as partial, the second leaves none.
void TestPagesThemes::libraryExport()
{
    QTemporaryDir folder;
    window->exportFolder = folder.path();
    showThemes();
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "301"}}, R"({"BriefIntro":"低空,经济","StockList":[
        {"StockID":"600001","prod_name":"甲","HotNum":9,"Tag":[{"Name":"整机","Reason":"无人机,\"龙头\""}]}]})");
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "302"}}, THEME_302);
    // The error reply makes theme 303 fail while 301 and 302 succeed.
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "303"}}, "down", 500);
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages partial;
    window->ui->pushButton_excel->click();
    // The button is disabled within the click itself and enabled again at the end of the export,
    // so its state serves as the sign that the work is done.
    QVERIFY(!window->ui->pushButton_excel->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(window->ui->pushButton_excel->isEnabled(), 20000);
    const QString token = testsupport::testToken(5);
    // One request per theme in the order of the list, and the failed one is not asked again.
    QCOMPARE(targetsTo(vrn::PATH, "InfoGet"),
             (QStringList{"/w1/api/index.php?a=InfoGet&c=Theme&PhoneOSNew=1&&UserID=1000004&Token=" + token + "&ID=301",
                          "/w1/api/index.php?a=InfoGet&c=Theme&PhoneOSNew=1&&UserID=1000004&Token=" + token + "&ID=302",
                          "/w1/api/index.php?a=InfoGet&c=Theme&PhoneOSNew=1&&UserID=1000004&Token=" + token
                              + "&ID=303"}));
    // A theme failed: the library goes under a name that says it is partial.
    QFile file(folder.filePath(QString::fromUtf8(u8"全部题材库数据2024-01-05_不完整.csv")));
    // If the file is missing, the failure message lists what the folder holds, which shows under
    // what name it was written.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QDir(folder.path()).entryList().join(",")));
    // The header refresh may add its own notice for the fixture's day.
    QCOMPARE(partial.texts().filter(u8"导出"), QStringList{u8"部分数据获取失败,导出不完整:全部题材库数据2024-01-05_不完整.csv"});
    closeTimedMessages();

    // No theme with stocks: no file, and the user is told.
    QTemporaryDir empty;
    window->exportFolder = empty.path();
    service.clearRoutes();
    // The empty object is now the answer to every theme, so there are no stocks to write.
    service.route(vrn::PATH, {}, "{}");
    // Collects the messages shown from here on, so it must exist before the click.
    const testsupport::ShownMessages failed;
    window->ui->pushButton_excel->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->ui->pushButton_excel->isEnabled(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(failed.texts().filter(u8"导出"), QStringList{u8"导出失败!"}, 20000);
    // Without stocks not even an empty or partial file may be left behind.
    QVERIFY(QDir(empty.path()).entryList(QDir::Files).isEmpty());
    closeTimedMessages();
}

// Supplies main() with an application object, which widgets need before they can be created.
QTEST_MAIN(TestPagesThemes)
#include "tst_pages-themes.moc"
