/*
 * Builds and fills two pages: a pair of ladder tables side by side, and five board heights, each
 * with a table of stocks that made it and one of stocks that failed. On the ladder page, rows are
 * shown as received and the promotion rates are then written over cells of the section rows. On
 * the heights page, position ties everything together: index i means the same height in HEIGHTS,
 * in the table and box lists and in the received vectors. Results and header sorts both go through
 * fillLtjjTable, so cells look the same after either.
 */
#include "ladderpages.h"

#include <algorithm>

#include <QDateTime>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/helpers.h"
#include "common/stylesheets.h"
#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "mainwindow/sorting/sorttable.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/rowsplitter.h"
#include "mainwindow/widget.h"

namespace ladderpages {

// The ladders and the level tables keep their sections in place.
const TableDesc LBTT1_TABLE = TableDesc::of(QStringLiteral("lbtt1Table"), blankColumns(8, 80)).fixed();
// Same shape as the first ladder: eight untitled columns, 80 wide until getLbttFinished sets
// columns 2 to 6.
const TableDesc LBTT2_TABLE = TableDesc::of(QStringLiteral("lbtt2Table"), blankColumns(8, 80)).fixed();

// The name is empty because five tables share this recipe and buildLtjjPage gives each copy its
// own. The limit-up time is sorted as a number since its cells arrive as seconds.
const TableDesc LTJJ_TABLE = TableDesc::of(QString(), {col("代码", 54, SortKind::Collated),
    col("名称", 60, SortKind::Collated, ColumnColour::Auto), col("涨停时间", 67, SortKind::Number, ColumnColour::Auto),
    col("实际流通", 67, SortKind::Amount, ColumnColour::Auto), col("涨停原因", 81, SortKind::ParenCount, ColumnColour::Auto)})
    .sortedBy(2)
    .withFixedSections();

// Shared in the same way by the five tables of failed stocks. Its initial sort is by column 3, the
// change.
const TableDesc LTJJ2_TABLE = TableDesc::of(QString(), {col("代码", 54, SortKind::Collated),
    col("名称", 60, SortKind::Collated, ColumnColour::Auto), col("现价", 54, SortKind::Number),
    col("涨幅", 54, SortKind::Number, ColumnColour::Auto), col("实际流通", 67, SortKind::Amount, ColumnColour::Auto),
    col("主题", 81, SortKind::Collated, ColumnColour::Auto)})
    .sortedBy(3)
    .withFixedSections();

}

using namespace ladderpages;

namespace {

// The level tables and the failed ones below them (LTJJ_TABLE, LTJJ2_TABLE).
enum LtjjCol { LtjjCode, LtjjName, LtjjTime, LtjjFloat, LtjjReason };
// Both enums must follow the column order of their recipes. The coloured last column is 4 in a
// level table and 5 in a failed one, so a column added to a recipe has to be added here too.
enum FailedCol { FailedCode, FailedName, FailedPrice, FailedChange, FailedFloat, FailedTheme };

const QColor SECTION_BACKGROUND(251, 100, 75);
const QColor LIMIT_TIME(227, 76, 29);
const QColor REASON(227, 132, 0);

// Construction and fill write the level boxes' sheet with a different spacing; both are kept as they were. A fill
// sets its sheet only where it says something else (each set repolishes the box and its table): the boxes keep the
// construction's.
const QString LEVEL_BOX_SHEET = QStringLiteral("QGroupBox { color: rgb(185, 55, 32); font-size: 15px;font-weight: bold;}");
const QString FAILED_BOX_SHEET = QStringLiteral("QGroupBox { color: rgb(66, 159, 0); font-size: 15px;font-weight: bold;}");
const QString LEVEL_BOX_FILLED =
    QStringLiteral("QGroupBox { color: rgb(185, 55, 32); font-size: 15px;font-weight: bold; }");
const QString FAILED_BOX_FILLED =
    QStringLiteral("QGroupBox { color: rgb(66, 159, 0);font-size: 15px; font-weight: bold;}");

// The texts for one board height: object name, box title and link name of the level table, then
// the same three for the failed table below it.
struct Height
{
    const char *levelTable;
    const char *levelTitle;
    const char *levelLink;
    const char *failedTable;
    const char *failedTitle;
    const char *failedLink;
};

// The order is the order of the received vectors, and the build and fill loops count to five by
// hand, so a new height means changing those loops too. Each title ends in the colon at which
// countedTitle cuts.
const Height HEIGHTS[] = {
    {"ltjj1Table", "一板:", "ltjj1", "ltjj1_Table", "今日首板破板个股:", "ltjj1_"},
    {"ltjj2Table", "二板:", "ltjj2", "ltjj2_Table", "未涨停的昨日一板个股:", "ltjj2_"},
    {"ltjj3Table", "三板:", "ltjj3", "ltjj3_Table", "未涨停的昨日二板个股:", "ltjj3_"},
    {"ltjj4Table", "四板:", "ltjj4", "ltjj4_Table", "未涨停的昨日三板个股:", "ltjj4_"},
    {"ltjjmoreTable", "四板以上:", "ltjjmore", "ltjjmore_Table", "未涨停的昨日四板及以上个股:", "ltjjmore_"},
};

// Makes a read-only cell and caps its text, so an overlong value from the data cannot fill the
// table. The caller owns the item until setItem hands it to the table.
QTableWidgetItem *newItem(const QString &text)
{
    auto *item = new QTableWidgetItem(textcap::capped(text, textcap::CELL));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

// Starts from the table's own font, so family and other traits stay; without bold the weight stays
// as well.
QFont sizedFont(const QTableWidget *table, int pointSize, bool bold)
{
    QFont font = table->font();
    font.setPointSize(pointSize);
    if (bold)
        font.setWeight(75);
    return font;
}

void styleSection(QTableWidgetItem *item)
{
    item->setForeground(QBrush(Qt::white));
    item->setBackground(QBrush(SECTION_BACKGROUND));
}

// The ladder's columns as the worker lays them out: a section row's label and count, then its rate.
enum LadderCol { LadderLabel, LadderCount, LadderRate };

// Recognised by the label alone, such as "5连板" or "高度板". value() gives an empty string for an
// empty row, which then counts as an ordinary one.
bool isSectionRow(const QStringList &row)
{
    const QString label = row.value(LadderLabel);
    return label.contains(QStringLiteral("连板")) || label.contains(QStringLiteral("高度"));
}

// Every row as the worker laid it out; section rows coloured, their label and count large.
void fillLadder(QTableWidget *table, const QList<QStringList> &rows)
{
    // Every cell of every row is set anew, so nothing of an earlier list remains. A row shorter
    // than the table gets empty cells, and values beyond the last column are not shown.
    table->setRowCount(rows.size());
    const QFont large = sizedFont(table, 20, false);
    const QFont bold = sizedFont(table, 10, true);
    // A section's large label ("高度板", "5连板") is read whole: its column grows to the widest.
    const QFontMetrics largeMetrics(large);
    // Measured in the large font over section rows only, with 12 pixels added so the text does not
    // touch the edge.
    int labelWidth = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const bool section = isSectionRow(row);
        if (section)
            labelWidth = qMax(labelWidth, largeMetrics.horizontalAdvance(row.value(LadderLabel)) + 12);
        for (int c = 0; c < table->columnCount(); ++c) {
            QTableWidgetItem *item = newItem(row.value(c));
            if (section) {
                styleSection(item);
                // Columns 0 and 1, label and count, are large; the rest of the section row is
                // small and bold like the stock rows.
                item->setFont(c <= LadderCount ? large : bold);
            } else {
                item->setFont(bold);
            }
            table->setItem(r, c, item);
        }
    }
    // The column is widened but never narrowed here: at 80 wide, a label needing 102 makes it 102,
    // and a later one needing 95 leaves it there.
    if (labelWidth > table->columnWidth(LadderLabel))
        table->setColumnWidth(LadderLabel, labelWidth);
}

// Expects at least one column, which the eight of the ladder recipes provide.
void stretchLastColumn(QTableWidget *table)
{
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(table->columnCount() - 1, QHeaderView::Stretch);
    header->setStretchLastSection(true);
}

// Cuts at the first colon before adding the count, so it can be applied to its own result: "一板:"
// with 12 becomes "一板:(12)", and with 7 after that "一板:(7)", not a chain of counts.
QString countedTitle(const QString &title, int count)
{
    const int colon = title.indexOf(QLatin1Char(':'));
    const QString stem = colon < 0 ? title : title.left(colon);
    return stem + QStringLiteral(":(") + QString::number(count) + QLatin1Char(')');
}

} // namespace

void Widget::buildLbttPage(QWidget *page)
{
    lbtt1Table = new QTableWidget(page);
    lbtt2Table = new QTableWidget(page);
    setupTable(lbtt1Table, LBTT1_TABLE);
    setupTable(lbtt2Table, LBTT2_TABLE);
    // Highlighting runs before the terminal links on this page.
    for (QTableWidget *table : {lbtt1Table, lbtt2Table}) {
        // Qt calls slots in the order they were connected, so this has to stay ahead of the
        // connectTable calls below.
        connect(table, &QTableWidget::itemClicked, this, &Widget::lbttlightSameText);
        table->horizontalHeader()->hide();
    }
    connectTable(lbtt1Table, LBTT1_TABLE, nullptr, QStringLiteral("lbtt1"));
    connectTable(lbtt2Table, LBTT2_TABLE, nullptr, QStringLiteral("lbtt2"));

    auto *layout = new QHBoxLayout(page);
    // lbtt2Table, which takes the first list of a result, stands on the left, and lbtt1Table with
    // the rates on the right.
    layout->addWidget(lbtt2Table);
    layout->addWidget(lbtt1Table);
}

// Fills the named members and the indexed lists with the same pointers. The arrays hold addresses
// of the members, so one loop can assign all twenty.
void Widget::buildLtjjPage(QWidget *page)
{
    QTableWidget **levelTables[] = {&ltjj1Table, &ltjj2Table, &ltjj3Table, &ltjj4Table, &ltjjmoreTable};
    QTableWidget **failedTables[] = {&ltjj1_Table, &ltjj2_Table, &ltjj3_Table, &ltjj4_Table, &ltjjmore_Table};
    QGroupBox **levelBoxes[] = {&ltjj1GroupBox, &ltjj2GroupBox, &ltjj3GroupBox, &ltjj4GroupBox, &ltjjmoreGroupBox};
    QGroupBox **failedBoxes[] = {&ltjj1_GroupBox, &ltjj2_GroupBox, &ltjj3_GroupBox, &ltjj4_GroupBox,
                                 &ltjjmore_GroupBox};
    // The lists are appended to below, so leftovers from an earlier build would shift the heights
    // away from their indexes.
    ltjjTables1.clear();
    ltjjTables2.clear();
    ltjjGroupBoxes1.clear();
    ltjjGroupBoxes2.clear();

    auto makeTable = [this](const TableDesc &base, const char *name, int sortColumn, const char *sortSlot,
                            const char *link) {
        // A copy, because object name and sort arrow differ from table to table while the shared
        // recipe must stay unchanged.
        TableDesc desc = base;
        desc.name = QLatin1String(name);
        desc.indicatorColumn = sortColumn;
        auto *table = new QTableWidget;
        setupTable(table, desc);
        table->verticalHeader()->hide();
        // Links first, then the highlighting of equal reasons.
        connectTable(table, desc, sortSlot, QString::fromLatin1(link));
        connect(table, &QTableWidget::itemClicked, this, &Widget::ltjjlightSameText);
        return table;
    };
    // Adding the table to the box's layout makes the box its parent, so the table is deleted along
    // with the box.
    auto makeBox = [](const char *title, const QString &sheet, QTableWidget *table) {
        auto *box = new QGroupBox(QString::fromUtf8(title));
        box->setStyleSheet(sheet);
        auto *inner = new QVBoxLayout(box);
        inner->addWidget(table);
        return box;
    };

    auto *levelRow = new QHBoxLayout;
    auto *failedRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        const Height &h = HEIGHTS[i];
        QTableWidget *level =
            makeTable(LTJJ_TABLE, h.levelTable, ltjjSortColumn, SLOT(sortTableByColumnLTJJ(int)), h.levelLink);
        QTableWidget *failed =
            makeTable(LTJJ2_TABLE, h.failedTable, ltjj2SortColumn, SLOT(sortTableByColumnLTJJ2(int)), h.failedLink);
        QGroupBox *levelBox = makeBox(h.levelTitle, LEVEL_BOX_SHEET, level);
        QGroupBox *failedBox = makeBox(h.failedTitle, FAILED_BOX_SHEET, failed);
        // "ltjj1Table" gives "ltjj1GroupBox" and "ltjj1_Table" gives "ltjj1_GroupBox"; the
        // underscore keeps the two names apart.
        levelBox->setObjectName(QString::fromLatin1(h.levelTable).replace(QLatin1String("Table"), "GroupBox"));
        failedBox->setObjectName(QString::fromLatin1(h.failedTable).replace(QLatin1String("Table"), "GroupBox"));
        *levelTables[i] = level;
        *failedTables[i] = failed;
        *levelBoxes[i] = levelBox;
        *failedBoxes[i] = failedBox;
        // Appended in step with i, since fillLtjjTable and getltjjFinished find table and box by
        // that index.
        ltjjTables1.append(level);
        ltjjTables2.append(failed);
        ltjjGroupBoxes1.append(levelBox);
        ltjjGroupBoxes2.append(failedBox);

        levelRow->addWidget(levelBox);
        failedRow->addWidget(failedBox);
    }
    // The failed stocks are the longer lists: they get the room for ten rows.
    auto *splitter = new RowSplitter(QStringLiteral("ltjjSplitter"));
    splitter->addPart(partOf(levelRow), ltjjTables1);
    splitter->addPart(partOf(failedRow), ltjjTables2);
    // Widget 1 is the second part added, the failed row, so this must follow both addPart calls.
    splitter->setMainPart(splitter->widget(1));
    (new QVBoxLayout(page))->addWidget(splitter);

    // The heights and the failed stocks sort as two groups, each table refilled with the page's own cell styles.
    QStringList levelNames;
    // Must be the same strings makeTable gave the tables as names, in the same order as the data
    // vectors.
    QStringList failedNames;
    for (const Height &h : HEIGHTS) {
        levelNames << QLatin1String(h.levelTable);
        failedNames << QLatin1String(h.failedTable);
    }
    // Ties the tables to their rows, sort column and recipe for sortGroupAndRefill. The lambda
    // supplies group 0, the level tables; the row below supplies group 1, the failed ones.
    addSortGroupRow({"ltjj", levelNames, &Widget::ltjjData1, &Widget::ltjjSortColumn, &LTJJ_TABLE,
                     [](Widget &w, int i, QTableWidget *t, const RowTable &rows) { w.fillLtjjTable(0, i, t, rows); }});
    addSortGroupRow({"ltjj2", failedNames, &Widget::ltjjData2, &Widget::ltjj2SortColumn, &LTJJ2_TABLE,
                     [](Widget &w, int i, QTableWidget *t, const RowTable &rows) { w.fillLtjjTable(1, i, t, rows); }});
}

// Gives the trading days up to the chosen one, oldest first. The newest view takes the recent list
// whole, and a date found in neither list gives an empty result.
QStringList Widget::lbttDays(const QString &date, bool newest) const
{
    if (newest)
        return recentDates;
    QStringList days;
    const int at = historyDates.indexOf(date);
    if (at >= 0) {
        // The history runs from newest to oldest. With Wed, Tue, Mon and Tue asked for, mid leaves
        // Tue, Mon and the reversal gives Mon, Tue.
        days = historyDates.mid(at);
        std::reverse(days.begin(), days.end());
    } else {
        // A recent day the history list does not hold yet: the recent list up to it, already oldest first.
        const int recent = recentDates.indexOf(date);
        // The + 1 includes the date itself: found at index 2, the first three days are taken.
        if (recent >= 0)
            days = recentDates.mid(0, recent + 1);
    }
    return days;
}

// The second list fills lbtt1Table and is the one kept in lbttRows; the first fills lbtt2Table.
// The five rates belong to lbtt1Table alone.
void Widget::getLbttFinished(QList<QStringList> lbttData, QList<QStringList> dataLBTT, QString rateGD,
                             QString rateFive, QString rateFour, QString rateThree, QString rateTwo)
{
    lbttFailed = false;
    if (ui && ui->frame)
        ui->frame->hide();
    lbttRows = dataLBTT;

    const int todayWidths[] = {114, 114, 74, 67, 67};
    // Sets columns 2 to 6. Column 0 may be widened by fillLadder, and the last one takes up what
    // is left.
    for (int i = 0; i < 5; ++i)
        lbtt1Table->setColumnWidth(2 + i, todayWidths[i]);
    lbtt1Table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    lbtt1Table->horizontalHeader()->hide();
    lbtt1Table->verticalHeader()->hide();
    // Must run before the rate loop, which replaces some of the cells made here.
    fillLadder(lbtt1Table, dataLBTT);

    // The rates go to the section rows in the worker's order: 高度板, 5连板 down to 2连板; 1连板 has none.
    const QString rates[] = {rateGD, rateFive, rateFour, rateThree, rateTwo};
    const QFont rateFont = sizedFont(lbtt1Table, 12, false);
    // Walks the received rows, not the table, and counts with lbttRateRows those that hold a rate.
    // The counter starts at 1, so rate row n takes rates[n - 1].
    for (int r = 0; r < dataLBTT.size(); ++r) {
        if (!dataLBTT.at(r).value(LadderRate).contains(QStringLiteral("晋级率")))
            continue;
        // The first five rate rows get a text such as 晋级率40%. The sixth gets an empty cell in
        // section colours, and further ones keep what fillLadder wrote.
        if (lbttRateRows <= 5) {
            QTableWidgetItem *item =
                newItem(QStringLiteral("晋级率") + rates[lbttRateRows - 1] + QLatin1Char('%'));
            // The new item replaces the one from fillLadder together with its look, so colours and
            // font have to be set again.
            styleSection(item);
            item->setFont(rateFont);
            lbtt1Table->setItem(r, LadderRate, item);
        } else if (lbttRateRows == 6) {
            QTableWidgetItem *item = newItem(QString());
            styleSection(item);
            lbtt1Table->setItem(r, LadderRate, item);
        }
        ++lbttRateRows;
    }
    stretchLastColumn(lbtt1Table);

    lbtt2Table->horizontalHeader()->hide();
    lbtt2Table->verticalHeader()->hide();
    const int previousWidths[] = {108, 114, 74, 67, 67};
    for (int i = 0; i < 5; ++i)
        lbtt2Table->setColumnWidth(2 + i, previousWidths[i]);
    lbtt2Table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    fillLadder(lbtt2Table, lbttData);
    stretchLastColumn(lbtt2Table);

    // Back to 1 for the next result. After six rate rows the counter stands at 7, and without the
    // reset no rate would be written next time.
    lbttRateRows = 1;
}

// Only notes the failure; the ladders keep their rows until a result arrives and clears the flag.
void Widget::getLbttFailed()
{
    lbttFailed = true;
}

// Shows one height: group 0 is a level table, any other a failed one, and index picks its box. It
// serves both new results and header sorts, and does nothing for a null table.
void Widget::fillLtjjTable(int group, int index, QTableWidget *table, const QList<QStringList> &rows)
{
    if (!table)
        return;
    const bool level = group == 0;
    const TableDesc &desc = level ? LTJJ_TABLE : LTJJ2_TABLE;
    // The earlier state is remembered and restored, so a caller that had already switched updates
    // off does not find them on again.
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    table->clearContents();
    table->setRowCount(0);
    table->setRowCount(rows.size());
    const CellsToldOnce told(table);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (int c = 0; c < table->columnCount(); ++c) {
            QString text = row.value(c);
            QColor colour;
            // Only the text of the cell is converted. The row keeps its seconds, because a later
            // sort works on the stored rows and not on the table.
            if (level && c == LtjjTime) {
                // Kept as seconds so the column sorts by time; shown as the local clock time.
                text = clockTimeOfSeconds(text);
                colour = LIMIT_TIME;
            } else if (c == (level ? int(LtjjReason) : int(FailedTheme))) {
                colour = REASON;
            } else {
                colour = cellColour(row, c, desc);
            }
            QTableWidgetItem *item = newItem(text);
            // An invalid colour means no rule applied, and the cell then keeps the table's normal
            // text colour.
            if (colour.isValid())
                item->setForeground(colour);
            table->setItem(r, c, item);
        }
    }
    table->setUpdatesEnabled(updates);

    const QList<QGroupBox *> &boxes = level ? ltjjGroupBoxes1 : ltjjGroupBoxes2;
    // value() gives null for an index outside the list, so a table without a box is still filled
    // and only the title is skipped.
    if (QGroupBox *box = boxes.value(index)) {
        box->setTitle(countedTitle(box->title(), rows.size()));
        stylesheets::change(box, level ? LEVEL_BOX_FILLED : FAILED_BOX_FILLED);
    }
}

// Sorts both groups, fills the ten tables and then stores the sorted rows, from which the next
// header click starts.
void Widget::getltjjFinished(QVector<QList<QStringList>> data1, QVector<QList<QStringList>> data2)
{
    ltjjFailed = false;
    const QVector<QList<QStringList>> sorted1 = sortGroupReceived(LTJJ_TABLE, data1);
    const QVector<QList<QStringList>> sorted2 = sortGroupReceived(LTJJ2_TABLE, data2);
    // Always the five heights; a vector that came short shows empty tables there.
    for (int i = 0; i < 5; ++i) {
        // value(i) also covers short lists: a missing table comes as null and is skipped inside,
        // and a missing height comes as an empty list that clears its table and sets the count to
        // 0.
        fillLtjjTable(0, i, ltjjTables1.value(i), sorted1.value(i));
        fillLtjjTable(1, i, ltjjTables2.value(i), sorted2.value(i));
    }
    ltjjData1 = sorted1;
    ltjjData2 = sorted2;
}

// Tables and stored rows stay as they were, and the next result clears the flag.
void Widget::getltjjFailed()
{
    ltjjFailed = true;
}

// Sorts the five level tables together by the same column; the failed tables have their own slot
// and sort column and are not touched.
void Widget::sortTableByColumnLTJJ(int column)
{
    sortGroupAndRefill(LTJJ_TABLE, column);
}

void Widget::sortTableByColumnLTJJ2(int column)
{
    sortGroupAndRefill(LTJJ2_TABLE, column);
}
