/*
 * Exercises the rules by which a click in one table paints or selects related cells in others, and
 * which earlier paint is taken back. Some tests call the free functions in the highlight
 * namespace; the others go through the click methods of one real window that lives for the whole
 * run. The common path is to build a small table from string lists, put stale paint or a selection
 * in it where that matters, make the call, and read the painted cells back as column and row
 * points. The fake service and its hosts are set up before the window is built, and the log
 * captured over the window's life is judged at the very end.
 */
#include <QtTest>

#include <QDateTime>
#include <QGroupBox>
#include <QJsonArray>
#include <QTableWidget>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/sorting/highlight.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

using Cells = QList<QPoint>; // x = column, y = row

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name plus
// "_data". The window is shared, so state a test leaves in it is seen by the tests after it.
class TestHighlight : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void textParts_data();
    void textParts();
    void wholeTextClick_data();
    void wholeTextClick();
    void firstWordClick_data();
    void firstWordClick();
    void themeGridToCatalogue_data();
    void themeGridToCatalogue();
    void themeCatalogueToGrid_data();
    void themeCatalogueToGrid();
    void themeClearSparesRed();
    void ladderNames_data();
    void ladderNames();
    void equalTextSelection_data();
    void equalTextSelection();
    void ladderReasons();
    void rotationClicks_data();
    void rotationClicks();
    void rotationPlate();
    void newHighGroup();
    void plateStocksPerDay_data();
    void plateStocksPerDay();
    void sealOrderCells();
    void sealOrderClickFromNoTable();

private:
    FakeService service;
    Widget *window = nullptr;
    testsupport::LogCapture *log = nullptr;
};

namespace {

// A null string leaves the cell without an item, while "" makes an item with empty text; the tests
// rely on that difference. Short rows leave their last cells without items too. Without an owner
// the caller must delete the table.
QTableWidget *tableOf(const QList<QStringList> &rows, QObject *owner = nullptr)
{
    auto *table = new QTableWidget;
    // The table is also the context object of the connection, so if it is deleted first the
    // connection goes with it and the lambda cannot delete it twice.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, table, [table] { delete table; });
    int columns = 0;
    for (const QStringList &row : rows)
        columns = qMax(columns, row.size());
    table->setColumnCount(columns);
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            if (!rows.at(r).at(c).isNull())
                table->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    return table;
}

// Scans row by row, left to right, so expected lists must be written in that order unless the test
// sorts both sides.
Cells cellsIn(const QTableWidget *table, const QColor &colour)
{
    Cells cells;
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            if (const QTableWidgetItem *item = table->item(r, c))
                if (item->background().style() != Qt::NoBrush && item->background().color() == colour)
                    cells.append(QPoint(c, r));
    return cells;
}

// Prints row before column, the reverse of the QPoint literals in the tests: Cells{{2, 0}} is
// reported as (0,2).
QString describe(const Cells &cells)
{
    QStringList parts;
    for (const QPoint &p : cells)
        parts.append(QStringLiteral("(%1,%2)").arg(p.y()).arg(p.x()));
    return parts.join(' ');
}

// A list such as Cells{{0, 0}} must be wrapped in parentheses when passed here, since the
// preprocessor splits arguments at commas inside braces. The arguments appear more than once in
// the expansion, so they must have no side effects. A mismatch returns from the calling function,
// which is why most tables sit in a QScopedPointer.
#define COMPARE_CELLS(actual, expected) \
    QVERIFY2((actual) == (expected), qPrintable(describe(actual) + " != " + describe(expected)))

} // namespace

void TestHighlight::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    // Capturing starts before the window is constructed, so messages logged during its
    // construction are caught as well.
    log = new testsupport::LogCapture;
    window = new Widget;
}

void TestHighlight::cleanupTestCase()
{
    // The window goes first so that what it logs while being torn down still reaches the capture.
    // The check comes last because a failing QVERIFY2 returns at once and would skip the deletes.
    delete window;
    const QStringList warnings = log->connectWarnings();
    delete log;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

void TestHighlight::textParts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("paren");
    QTest::addColumn<QString>("plate");
    QTest::newRow("plain") << "机器人" << "机器人" << "机器人" << "";
    QTest::newRow("space and brackets") << "机器人 (工业母机)" << "机器人" << "机器人 " << "";
    // The word ends at the first space, here at index 0, so it is empty. There is no parenthesis,
    // so the second part is the whole text, and the plate name loses "[5]" but keeps its leading
    // space.
    QTest::newRow("leading space") << " 半导体[5]" << "" << " 半导体[5]" << " 半导体";
    QTest::newRow("plate count") << "半导体[5]" << "半导体[5]" << "半导体[5]" << "半导体";
    // Only a bracket holding a number marks a plate, so this text yields an empty plate name
    // rather than "半导体".
    QTest::newRow("bracket without number") << "半导体[新]" << "半导体[新]" << "半导体[新]" << "";
    QTest::newRow("paren first") << "(12)" << "(12)" << "" << "";
}

void TestHighlight::textParts()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QString, paren);
    QFETCH(QString, plate);
    QCOMPARE(highlight::firstWord(text), word);
    QCOMPARE(highlight::beforeParen(text), paren);
    QCOMPARE(highlight::plateName(text), plate);
}

namespace {
// Holds near misses for an exact comparison: a trailing blank in row 0, two letter cases of one
// name, empty texts, and in row 3 a column without an item.
const QList<QStringList> TRADERS = {
    {"章盟主", "华鑫", "章盟主 "},
    {"章盟主", "", "章盟主"},
    {"", "章盟主", "zhang"},
    {"ZHANG", QString(), "华鑫"},
};
}

void TestHighlight::wholeTextClick_data()
{
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    QTest::addColumn<Cells>("painted");
    // QPoint() stands for "no first click". QPoint(0, 0) is null as well, so the top left cell
    // cannot serve as the first click.
    QTest::newRow("equal texts, not a trailing blank") << QPoint() << QPoint(0, 0)
                                                         << Cells{{0, 0}, {2, 1}, {0, 1}, {1, 2}};
    // The first click, on "华鑫", matches (1, 0) and (2, 3) as column and row. Neither may still be
    // blue after the second click.
    QTest::newRow("a second click removes the first") << QPoint(1, 0) << QPoint(0, 0)
                                                        << Cells{{0, 0}, {0, 1}, {2, 1}, {1, 2}};
    // The cell at column 1, row 3 has no item and so is not among the empty cells that get
    // painted.
    QTest::newRow("an empty cell paints the empty cells") << QPoint() << QPoint(1, 1) << Cells{{1, 1}, {0, 2}};
    QTest::newRow("letter case counts") << QPoint() << QPoint(2, 2) << Cells{{2, 2}};
}

void TestHighlight::wholeTextClick()
{
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    QFETCH(Cells, painted);
    QScopedPointer<QTableWidget> table(tableOf(TRADERS));
    if (!first.isNull())
        window->yzdxlightSameText(table->item(first.y(), first.x()));
    window->yzdxlightSameText(table->item(second.y(), second.x()));
    Cells actual = cellsIn(table.data(), highlight::BLUE);
    // The expected lists are not written in scan order and QPoint has no ordering of its own, so
    // both sides are sorted by row, then column.
    std::sort(actual.begin(), actual.end(), [](QPoint a, QPoint b) { return qMakePair(a.y(), a.x()) < qMakePair(b.y(), b.x()); });
    std::sort(painted.begin(), painted.end(), [](QPoint a, QPoint b) { return qMakePair(a.y(), a.x()) < qMakePair(b.y(), b.x()); });
    COMPARE_CELLS(actual, painted);
}

void TestHighlight::firstWordClick_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QPoint>("clicked");
    QTest::addColumn<bool>("dragonTiger");
    QTest::addColumn<Cells>("painted");
    const QList<QStringList> plates = {{"锂电池 12", "锂电池", "锂电"}, {" 锂电池", "锂电池 3", ""}};
    // The first word of "锂电池 12" is "锂电池". It equals the first words of three cells, but not the
    // shorter "锂电", nor " 锂电池", whose first word is empty.
    QTest::newRow("same first word") << plates << QPoint(0, 0) << false << Cells{{0, 0}, {1, 0}, {1, 1}};
    QTest::newRow("text starting with a space paints nothing") << plates << QPoint(0, 1) << false << Cells{};
    QTest::newRow("empty text paints nothing") << plates << QPoint(2, 1) << false << Cells{};
    const QList<QStringList> seats = {{"东方财富拉萨团结路", "东方财富拉萨东环路"}, {"东方财富 拉萨", "华泰证券"}};
    // Both seats of the first row begin with "东方财富拉萨" and differ only from the seventh character
    // on, so they count as the same.
    QTest::newRow("dragon-tiger: first six characters") << seats << QPoint(0, 0) << true
                                                        << Cells{{0, 0}, {1, 0}};
    // The first six characters here are "东方财富 拉", space included, which differ from the "东方财富拉萨"
    // of the row above, so only the clicked cell is painted.
    QTest::newRow("dragon-tiger: a space within six") << seats << QPoint(0, 1) << true << Cells{{0, 1}};
}

void TestHighlight::firstWordClick()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QPoint, clicked);
    QFETCH(bool, dragonTiger);
    QFETCH(Cells, painted);
    QScopedPointer<QTableWidget> table(tableOf(rows));
    // Stale paint from an earlier click. The rows that expect nothing painted pass only if the
    // click clears it even when it matches nothing.
    table->item(1, 1)->setBackground(highlight::MAGENTA);
    QTableWidgetItem *item = table->item(clicked.y(), clicked.x());
    if (dragonTiger)
        window->highlightSameTextHxlh(item);
    else
        window->xgbbkld2HighlightSameText(item);
    const QColor colour = dragonTiger ? highlight::ORANGE : highlight::MAGENTA;
    COMPARE_CELLS(cellsIn(table.data(), colour), painted);
    // The selection style is expected only when something was painted; a click without a match
    // must leave the style sheet empty.
    const QString sheet = painted.isEmpty() ? QString()
                          : dragonTiger     ? highlight::ORANGE_SELECTION
                                            : highlight::MAGENTA_SELECTION;
    QCOMPARE(table->styleSheet(), sheet);
}

namespace {
// The two tables name stocks differently: the grid mostly puts a six-digit code before the name,
// the catalogue has the bare name. Matching in either direction has to bridge those six
// characters.
const QList<QStringList> CATALOGUE = {{"锂电", "", "宁德时代"}, {"储能", "锂电", "固态"}};
const QList<QStringList> GRID = {{"300750宁德时代", "300014亿纬锂能", "锂电"}, {"600000", "", "002074固态"}};
}

void TestHighlight::themeGridToCatalogue_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<Cells>("painted");
    QTest::newRow("code and name: the name") << "300750宁德时代" << Cells{{2, 0}};
    QTest::newRow("four characters: the whole text") << "锂电储能" << Cells{};
    QTest::newRow("four characters that are a name") << "宁德时代" << Cells{{2, 0}};
    // Dropping six characters from "600000" leaves an empty name, and that equals the empty
    // catalogue cell at column 1, row 0.
    QTest::newRow("five or six characters leave an empty name") << "600000" << Cells{{1, 0}};
    QTest::newRow("three characters paint nothing") << "锂电池" << Cells{};
}

void TestHighlight::themeGridToCatalogue()
{
    QFETCH(QString, clicked);
    QFETCH(Cells, painted);
    QScopedPointer<QTableWidget> catalogue(tableOf(CATALOGUE));
    highlight::paintCatalogueForGrid(catalogue.data(), clicked);
    COMPARE_CELLS(cellsIn(catalogue.data(), highlight::BLUE), painted);
}

void TestHighlight::themeCatalogueToGrid_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<Cells>("painted");
    QTest::newRow("a name finds code and name cells") << "固态" << Cells{{2, 1}};
    QTest::newRow("a name finds a bare name cell") << "锂电" << Cells{{2, 0}};
    // Cells of at most six characters have nothing left after the code, so "锂电" and "600000" both
    // match an empty click. The cell that is itself empty is left out.
    QTest::newRow("empty: cells of one to six characters, no empty cell") << "" << Cells{{2, 0}, {0, 1}};
}

void TestHighlight::themeCatalogueToGrid()
{
    QFETCH(QString, clicked);
    QFETCH(Cells, painted);
    QScopedPointer<QTableWidget> grid(tableOf(GRID));
    highlight::paintGridForCatalogue(grid.data(), clicked);
    COMPARE_CELLS(cellsIn(grid.data(), highlight::BLUE), painted);
}

// Red is a mark that has to outlive the clearing done between clicks, so clearing takes the colour
// to spare and removes the blue next to it.
void TestHighlight::themeClearSparesRed()
{
    QScopedPointer<QTableWidget> grid(tableOf(GRID));
    grid->item(0, 0)->setBackground(highlight::RED);
    grid->item(0, 1)->setBackground(highlight::BLUE);
    highlight::clearExcept(grid.data(), highlight::RED);
    COMPARE_CELLS(cellsIn(grid.data(), highlight::RED), (Cells{{0, 0}}));
    QVERIFY(cellsIn(grid.data(), highlight::BLUE).isEmpty());
}

void TestHighlight::ladderNames_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<Cells>("painted");
    // The clicked text contains "机器人", the part of row 0's reason before its bracket. "(5)"
    // reduces to an empty text, which any click contains, so row 2 is painted too. Row 3 matches
    // by its reason but has no name to paint.
    QTest::newRow("reason before the bracket") << "机器人+减速器" << Cells{{1, 0}, {1, 2}};
    // Needs a rule of its own: an empty click also contains the empty reason of row 2 and would
    // otherwise paint that name.
    QTest::newRow("empty click paints nothing") << "" << Cells{};
}

void TestHighlight::ladderNames()
{
    QFETCH(QString, clicked);
    QFETCH(Cells, painted);
    // Rows: code, name, -, reason. The row with an empty reason matches any click; the empty name never.
    QScopedPointer<QTableWidget> table(tableOf({{"600001", "甲", "", "机器人(3)"},
                                                {"600002", "乙", "", "芯片"},
                                                {"600003", "丙", "", "(5)"},
                                                {"600004", "", "", "机器人"},
                                                {"600005", "戊"}}));
    // Row 1 matches no click, so its blue can only be left over and must be gone afterwards. The
    // orange beside it belongs to another mark, and clearOnly must not touch it.
    table->item(1, 1)->setBackground(highlight::BLUE);
    table->item(1, 0)->setBackground(highlight::ORANGE);
    highlight::clearOnly(table.data(), highlight::BLUE);
    highlight::paintLadderNames({table.data()}, clicked);
    COMPARE_CELLS(cellsIn(table.data(), highlight::BLUE), painted);
    COMPARE_CELLS(cellsIn(table.data(), highlight::ORANGE), (Cells{{0, 1}}));
}

void TestHighlight::equalTextSelection_data()
{
    QTest::addColumn<int>("pick"); // 0 first, 1 last
    QTest::addColumn<bool>("ignoreSpaces");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QList<int>>("rows"); // selected row per table, -1 none
    // The first table has the key in rows 0 and 2, so Pick::Last gives 2. The second table spells
    // it with a space and, as spaces count here, gets no selection.
    QTest::newRow("popularity: the last equal cell") << 1 << false << "新能源车" << QList<int>{2, -1};
    QTest::newRow("detail: spaces removed, the first cell") << 0 << true << "新能源 车" << QList<int>{0, 1};
    QTest::newRow("exact: only the cell with the space") << 0 << false << "新能源 车" << QList<int>{-1, 1};
}

void TestHighlight::equalTextSelection()
{
    QFETCH(int, pick);
    QFETCH(bool, ignoreSpaces);
    QFETCH(QString, key);
    QFETCH(QList<int>, rows);
    QScopedPointer<QTableWidget> a(tableOf({{"新能源车"}, {"芯片"}, {"新能源车"}}));
    // The last cell has no item, so the search has to step over missing cells.
    QScopedPointer<QTableWidget> b(tableOf({{"芯片"}, {"新能源 车"}, {QString()}}));
    // Gives the second table an earlier selection, so the row that expects none there shows that
    // the old one is removed.
    b->setCurrentCell(0, 0);
    highlight::selectEqualTexts({a.data(), b.data()}, key, 0, pick ? highlight::Pick::Last : highlight::Pick::First,
                                highlight::BLUE_SELECTION_TIGHT, ignoreSpaces);
    const QList<QTableWidget *> tables{a.data(), b.data()};
    for (int i = 0; i < tables.size(); ++i) {
        const QList<QTableWidgetItem *> selected = tables.at(i)->selectedItems();
        // The style is set on each table passed in, including one where nothing matched.
        QCOMPARE(tables.at(i)->styleSheet(), highlight::BLUE_SELECTION_TIGHT);
        if (rows.at(i) < 0) {
            QVERIFY2(selected.isEmpty(), qPrintable(QString::number(i)));
            continue;
        }
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first()->row(), rows.at(i));
    }
}

// A reason matches when either text contains the other, compared before the parenthesis. The click
// reduces to "机器人": "机器人概念" contains it, "机器" is contained in it, and "芯片" does neither, so its
// stale blue must go.
void TestHighlight::ladderReasons()
{
    QScopedPointer<QTableWidget> one(tableOf({{"", "", "", "", "机器人概念"}, {"", "", "", "", "芯片(3)"}}));
    QScopedPointer<QTableWidget> two(tableOf({{"", "", "", "", "机器(2)"}, {"", "", "", "", "机器人"}}));
    one->item(1, 4)->setBackground(highlight::BLUE);
    highlight::markLadderReasons({one.data(), two.data()}, "机器人(工业母机)");
    COMPARE_CELLS(cellsIn(one.data(), highlight::BLUE), (Cells{{4, 0}}));
    COMPARE_CELLS(cellsIn(two.data(), highlight::BLUE), (Cells{{4, 0}, {4, 1}}));
    QCOMPARE(two->styleSheet(), highlight::BLUE_SELECTION);
}

void TestHighlight::rotationClicks_data()
{
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<bool>>("ignored");
    QTest::newRow("twice within a second, then 1.2 s later")
        << QList<qint64>{10000, 10500, 11700} << QList<bool>{false, true, false};
    // The gap is measured from the previous click even if that one was ignored: 11800 is 1800 ms
    // after the accepted click but 900 ms after the ignored one, so it is ignored. 12900 comes
    // 1100 ms later and counts.
    QTest::newRow("each ignored click restarts the second")
        << QList<qint64>{10000, 10900, 11800, 12900} << QList<bool>{false, true, true, false};
}

void TestHighlight::rotationClicks()
{
    QFETCH(QList<qint64>, times);
    QFETCH(QList<bool>, ignored);
    // The call updates this value through its reference, so the clicks of one row build on each
    // other. Starting at 0 makes the first click far from any earlier one.
    qint64 last = 0;
    for (int i = 0; i < times.size(); ++i)
        QVERIFY2(highlight::rotationClickIgnored(times.at(i), last) == ignored.at(i), qPrintable(QString::number(i)));
}

void TestHighlight::rotationPlate()
{
    QList<QTableWidget *> rotation;
    const QStringList days{"2024-05-06", "2024-05-07", "2024-05-08"};
    // Row 0 holds the date and plates start at row 1. Two of the days write the plate with a space
    // inside, which must not prevent the match.
    for (const QString &day : days)
        rotation.append(tableOf({{day}, {"芯片"}, {day == "2024-05-07" ? "半导体" : "半 导体"}}));
    rotation.append(tableOf({{"半导体"}, {"芯片"}})); // a date row that names the plate is no match
    QScopedPointer<QTableWidget> detail(tableOf({{"600001", "x"}}));
    const QJsonObject codes{{"半导体", "BK0001"}};
    // A code stored on the cell wins over the one looked up by name, hence "801099" between two
    // "BK0001" in the result.
    rotation.at(1)->item(2, 0)->setData(Qt::UserRole, "801099");
    const highlight::RotationPick pick =
        highlight::selectRotationPlate(rotation, {detail.data()}, "半导体", codes, "2024-05-08");
    QCOMPARE(pick.tables, (QList<int>{0, 1, 2}));
    QCOMPARE(pick.codes, (QStringList{"BK0001", "801099", "BK0001"}));
    QCOMPARE(pick.dates, days);
    // The lists in the pick run parallel, one entry for each matched table. The flag is "1" only
    // where the table's date equals the day passed in, 2024-05-08.
    QCOMPARE(pick.flags, (QStringList{"0", "0", "1"}));
    QVERIFY(!detail->item(0, 0));
    QCOMPARE(rotation.at(1)->currentRow(), 2);
    QVERIFY(rotation.at(3)->selectedItems().isEmpty());
    // "芯片" is in all four tables but has no code on its cells or in the map. Each match still adds
    // an empty code, which keeps the lists aligned.
    const highlight::RotationPick unknown = highlight::selectRotationPlate(rotation, {}, "芯片", codes, "2024-05-08");
    QCOMPARE(unknown.codes, (QStringList{"", "", "", ""}));
    qDeleteAll(rotation);
}

// The clicked cell supplies the code and the name to look for in the other groups. A group without
// that name is left out of the pick, and the dates are the part of the box titles before the bar.
void TestHighlight::newHighGroup()
{
    QList<QTableWidget *> groups{tableOf({{"锂电"}, {"芯片"}}), tableOf({{"芯片"}}), tableOf({{"光伏"}})};
    groups.at(0)->item(1, 0)->setData(Qt::UserRole, "G1002");
    QGroupBox first("2024-05-07|新高"), second("2024-05-08|新高"), third("2024-05-09");
    const highlight::GroupPick pick =
        highlight::selectGroup(groups, {&first, &second, &third}, groups.at(0)->item(1, 0));
    QCOMPARE(pick.code, QStringLiteral("G1002"));
    QCOMPARE(pick.tables, (QVector<int>{0, 1}));
    QCOMPARE(pick.dates, (QStringList{"2024-05-07", "2024-05-08"}));
    QCOMPARE(groups.at(1)->currentRow(), 0);
    qDeleteAll(groups);
}

void TestHighlight::plateStocksPerDay_data()
{
    QTest::addColumn<int>("match"); // 0 equal, 1 equal or contained
    QTest::addColumn<bool>("timeDisplay");
    QTest::addColumn<Cells>("marked");
    QTest::addColumn<QStringList>("column0");
    QTest::addColumn<QStringList>("column1");
    const QString early = QStringLiteral("09:25:00");
    const QString late = QStringLiteral("09:31:05");
    // Only cells whose plate name is exactly "半导体" count, whatever the number in brackets.
    // "半导体设备[2]" joins them in the other case because it contains the name.
    QTest::newRow("equal names, stored order")
        << 0 << false << Cells{{0, 1}, {1, 2}}
        << QStringList{"甲  首板 1715304665", "乙  2连板 1715304300"} << QStringList{"丙  首板 7", ""};
    // Times are seconds since the epoch shown as UTC+8: 1715304665 is 01:31:05 UTC and so
    // 09:31:05, and 7 becomes 08:00:07. Sorting by time puts 乙 before 甲, the reverse of the stored
    // order.
    QTest::newRow("contained names, by time")
        << 1 << true << Cells{{0, 1}, {1, 1}, {1, 2}}
        << QStringList{"乙  2连板 " + early, "甲  首板 " + late} << QStringList{"丙  首板 " + QStringLiteral("08:00:07"), ""};
}

void TestHighlight::plateStocksPerDay()
{
    QFETCH(int, match);
    QFETCH(bool, timeDisplay);
    QFETCH(Cells, marked);
    QFETCH(QStringList, column0);
    QFETCH(QStringList, column1);
    QScopedPointer<QTableWidget> plates(
        tableOf({{"2024-05-09", "2024-05-10"}, {"半导体[5]", "半导体设备[2]"}, {"芯片[3]", "半导体[1]"}}));
    QScopedPointer<QTableWidget> stocks(tableOf({{"old", "old"}, {"", ""}}));
    // Keys are the plate name followed directly by the date from row 0 of the column. One time is
    // a string and the others are numbers, so both forms must be read. The third stock is also the
    // latest, so it is cut off in either order.
    const QJsonObject data{
        {"半导体2024-05-09", QJsonArray{QJsonArray{"600001", "甲", 1715304665, "首板"},
                                         QJsonArray{"300002", "乙", "1715304300", "2连板"},
                                         QJsonArray{"600003", "丁", 1715309999, "不显示"}}},
        {"半导体2024-05-10", QJsonArray{QJsonArray{"600004", "丙", 7, "首板"}}},
        {"半导体设备2024-05-10", QJsonArray{QJsonArray{"600005", "戊", 8, "首板"}}},
    };
    // The table shows two rows: the third stock of the day is not shown.
    highlight::listPlateStocks(plates.data(), stocks.data(), "半导体[5]", data,
                               match ? highlight::PlateMatch::EqualOrContains : highlight::PlateMatch::Equal,
                               timeDisplay);
    COMPARE_CELLS(cellsIn(plates.data(), highlight::BLUE), marked);
    // A missing item and an empty text both read as "", so the checks do not depend on which of
    // them a cleared cell has.
    auto column = [&](int c) {
        QStringList texts;
        for (int r = 0; r < stocks->rowCount(); ++r)
            texts.append(stocks->item(r, c) ? stocks->item(r, c)->text() : QString());
        return texts;
    };
    if (!timeDisplay) {
        QCOMPARE(column(0), column0);
        QCOMPARE(column(1), column1);
        // Row 1 is 乙 only in stored order, so this is checked in this branch. The visible text
        // lacks the stock code; it travels in the user role and, here starting with 300, goes with
        // the special colour.
        QCOMPARE(stocks->item(1, 0)->foreground().color(), highlight::CHINEXT);
        QCOMPARE(stocks->item(1, 0)->data(Qt::UserRole).toString(), QStringLiteral("300002"));
    } else {
        QCOMPARE(column(0), column0);
        // Day two lists both plates in turn; the second one listed wins the cells it fills.
        QCOMPARE(column(1).at(0), QStringLiteral("丙  首板 ") + QStringLiteral("08:00:07"));
    }
    QCOMPARE(plates->styleSheet(), highlight::BLUE_SELECTION);
}

void TestHighlight::sealOrderCells()
{
    QScopedPointer<QTableWidget> a(tableOf({{"600001", "09:25:00"}, {"600002", ""}}));
    QScopedPointer<QTableWidget> b(tableOf({{"600002", "600001"}}));
    // The index maps a text to the cells that show it, across both tables, so a highlight need not
    // scan them. Empty texts are kept out of it.
    window->jjfdCodeIndex = Widget::indexCellTexts({a.data(), b.data()});
    QVERIFY(!window->jjfdCodeIndex.contains(QString()));
    QCOMPARE(window->jjfdCodeIndex.value("600001").size(), 2);

    window->highlight("600001");
    COMPARE_CELLS(cellsIn(a.data(), highlight::ORANGE), (Cells{{0, 0}}));
    COMPARE_CELLS(cellsIn(b.data(), highlight::ORANGE), (Cells{{1, 0}}));

    // A refill may drop a cell the index still names.
    delete b->takeItem(0, 0);
    window->highlight("600002");
    COMPARE_CELLS(cellsIn(a.data(), highlight::ORANGE), (Cells{{0, 1}}));
    QVERIFY(cellsIn(b.data(), highlight::ORANGE).isEmpty());
    // Only the cell that was really painted is remembered for the next clearing, not the one that
    // has been removed.
    QCOMPARE(window->jjfdHighlighted.size(), 1);

    // A text the index lacks still clears the previous highlight.
    window->highlight("no such text");
    QVERIFY(cellsIn(a.data(), highlight::ORANGE).isEmpty());
    QVERIFY(window->jjfdHighlighted.isEmpty());
    // The window outlives both tables, so the index has to be emptied before they are destroyed at
    // the end of this test.
    window->jjfdCodeIndex.clear();
}

void TestHighlight::sealOrderClickFromNoTable()
{
    testsupport::LogCapture capture;
    // Called directly instead of through a signal, the slot has no sender in Qt, so it must take
    // its error branch and report that, with a null item as well.
    window->jjfdTableCellClicked(nullptr);
    QVERIFY(capture.contains("Error: Signal sender is not a QTableWidget."));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestHighlight)
#include "tst_highlight.moc"
