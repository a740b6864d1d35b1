/*
 * Draws the limit-up and broken-board pools, plus a plate list that narrows one of them. A result
 * slot sorts the received rows, fills the table through fillPool and keeps the same rows in the
 * window; a header click goes through sortAndRefill, and the refill functions draw the reordered
 * rows with the same styles. Kept rows hold the raw texts, so seal times stay Unix seconds for
 * sorting and become clock times only while a cell is drawn. The build methods must run before the
 * result slots, which use the tables they create.
 */
#include "poolpages.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/helpers.h"
#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "mainwindow/widget.h"

namespace {

// How one cell of a pool table is drawn.
enum class Cell {
    // Shows the text as received, in the table's default colour.
    Plain,
    Name,     // orange for ChiNext codes
    RiseFall, // green for "-" inside or "0", else red
    Red,
    Time,     // Unix seconds shown as local "hh:mm:ss"
};

using Styles = QList<Cell>;

// The plates of page 29: a gain on yesterday ("+") red, else green.
enum PlateCol { PlateName, PlateCount, PlateCompared };

// Builds a list with exactly one style per column: everything starts as Plain, then the listed
// columns are overwritten. Each listed index must be below columns, because the write goes
// straight to an existing element. For example, styles(13, {{1, Name}}) gives 13 entries with only
// entry 1 changed.
Styles styles(int columns, std::initializer_list<std::pair<int, Cell>> special)
{
    Styles out;
    for (int i = 0; i < columns; ++i)
        out.append(Cell::Plain);
    for (const auto &entry : special)
        out[entry.first] = entry.second;
    return out;
}

// The styled columns of each pool, named by their headers.
enum ZtbCol { ZtbName = 1, ZtbFirstSeal = 8, ZtbSealed = 9, ZtbColumns = 13 };
// Each value is the position of a header in ZHABAN_TABLE, such as 涨幅 at 3 and 首次封板 at 7, and the
// last one is the column count. Inserting or moving a column there means changing these numbers
// too, or the styles land on the wrong cells.
enum ZhabanCol {
    ZhabanName = 1, ZhabanChange = 3, ZhabanFirstSeal = 7, ZhabanLastSeal = 8, ZhabanLastBreak = 9, ZhabanColumns = 14
};
enum ThsztCol { ThsztName = 1, ThsztFirstLimit = 5, ThsztLastLimit = 6, ThsztColumns = 15 };
enum XgbztCol {
    XgbztName = 1, XgbztLimitPrice = 4, XgbztChange = 5, XgbztFirstSeal = 10, XgbztSealed = 11, XgbztColumns = 14
};

const Styles ZTB_CELLS =
    styles(ZtbColumns, {{ZtbName, Cell::Name}, {ZtbFirstSeal, Cell::Time}, {ZtbSealed, Cell::Time}});
const Styles ZHABAN_CELLS =
    styles(ZhabanColumns, {{ZhabanName, Cell::Name}, {ZhabanChange, Cell::RiseFall}, {ZhabanFirstSeal, Cell::Time},
                           {ZhabanLastSeal, Cell::Time}, {ZhabanLastBreak, Cell::Time}});
const Styles THSZT_CELLS =
    styles(ThsztColumns, {{ThsztName, Cell::Name}, {ThsztFirstLimit, Cell::Time}, {ThsztLastLimit, Cell::Time}});
const Styles XGBZT_CELLS =
    styles(XgbztColumns, {{XgbztName, Cell::Name}, {XgbztLimitPrice, Cell::Red}, {XgbztChange, Cell::Red},
                          {XgbztFirstSeal, Cell::Time}, {XgbztSealed, Cell::Time}});
// A plate click shows its stocks without the ChiNext orange.
const Styles XGBZT_PLATE_CELLS = styles(XgbztColumns, {{XgbztLimitPrice, Cell::Red}, {XgbztChange, Cell::Red},
                                                       {XgbztFirstSeal, Cell::Time}, {XgbztSealed, Cell::Time}});

const QString GROUP_BOX_STYLE = QStringLiteral("QGroupBox::title {color: red;font-size: 16px;font-weight: bold;}");

// Makes a read-only item for the plate list. Only the editable flag is cleared, so the item can
// still be selected and clicked, which the plate click depends on. The caller must hand it to a
// table, which then owns it.
QTableWidgetItem *makeItem(const QString &text)
{
    auto *item = new QTableWidgetItem(textcap::capped(text, textcap::CELL));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

// Picks the colour from the raw row rather than from the text shown. The Name style looks at the
// code in column 0, so the name beside "300001" turns orange while the one beside "600001" keeps
// the default.
QColor poolColour(const QStringList &row, int column, Cell style)
{
    const QString text = row.value(column);
    switch (style) {
    case Cell::Plain:
    case Cell::Time:
        break;
    case Cell::Name:
        if (row.value(0).startsWith(QLatin1String("30")))
            return tablecolours::CHINEXT;
        break;
    case Cell::RiseFall:
        return tablecolours::bySign(text);
    case Cell::Red:
        return tablecolours::RISE;
    }
    // An invalid colour means that the cell has no colour of its own.
    return QColor();
}

// setRows: the table takes one row per given row; otherwise the row count stays and rows beyond it are not shown.
// The items there are reused (see placeItem).
void fillPool(QTableWidget *table, const QList<QStringList> &rows, const Styles &cells, bool setRows)
{
    // The earlier state is put back at the end instead of a plain true, so a caller that has
    // already switched updates off keeps them off.
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    if (setRows)
        table->setRowCount(rows.size());
    // Read after the optional resize, so with setRows every row fits. Without it, 3 rows in a
    // table of 40 fill rows 0 to 2 and leave 37 to be trimmed, while 50 rows lose their last 10.
    const int shown = qMin(rows.size(), table->rowCount());
    // Bounds the column by both the table and the style list, since cells.at(c) needs a valid
    // index.
    const int columns = qMin(table->columnCount(), cells.size());
    // A named local, so it lives until the function returns and also covers the trimming below; an
    // unnamed temporary would be destroyed at once.
    const CellsToldOnce told(table);
    for (int r = 0; r < shown; ++r) {
        const QStringList &row = rows.at(r);
        for (int c = 0; c < columns; ++c) {
            const Cell style = cells.at(c);
            // value() gives an empty text where a row is shorter than the table, so short rows
            // need no check of their own.
            const QString text = row.value(c);
            placeItem(table, r, c, style == Cell::Time ? poolpages::localTimeOfSeconds(text) : text,
                      poolColour(row, c, style));
        }
    }
    // The rows below stay empty.
    for (int r = shown; r < table->rowCount(); ++r)
        trimRow(table, r, 0);
    table->setUpdatesEnabled(updates);
}

// Rebuilds the plate list from nothing: going to zero rows first deletes the old items. The list
// is replaced with each result and is not sorted, so no items are reused here.
void fillPlates(QTableWidget *table, const QList<QStringList> &rows)
{
    table->setRowCount(0);
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (int c = 0; c < table->columnCount(); ++c) {
            QTableWidgetItem *item = makeItem(row.value(c));
            // Only a plus sign makes the comparison red: "+3" is red, while "-2", "0" and an empty
            // text are green.
            if (c == PlateCompared)
                item->setForeground(row.value(c).contains(QLatin1Char('+')) ? tablecolours::RISE
                                                                           : tablecolours::FALL);
            table->setItem(r, c, item);
        }
    }
}

} // namespace

namespace poolpages {

// 首封 and 封住 sort as numbers because the kept rows hold seconds, not the clock text on screen. The
// first order is by column 6, 封单额.
const TableDesc ZTB_TABLE = TableDesc::of(QStringLiteral("ztbTable"), {
    col("代码", 81, SortKind::Collated), col("名称", 81, SortKind::Collated),
    col("涨停原因", 135, SortKind::Collated), col("涨停价", 54, SortKind::Number), col("涨幅", 54, SortKind::Number),
    col("换手率", 54, SortKind::Number), col("封单额", 67, SortKind::Amount), col("流通市值", 81, SortKind::Amount),
    col("首封", 94, SortKind::Number), col("封住", 94, SortKind::Number), col("开板", 47, SortKind::Number),
    col("几天几板", 67, SortKind::BoardCount), col("涨停分析", 810, SortKind::Collated)}).sortedBy(6);

// The three seal and break times sort by their raw seconds. The first order is by column 3, 涨幅.
const TableDesc ZHABAN_TABLE = TableDesc::of(QStringLiteral("zhabanTable"), {
    col("代码", 74, SortKind::Collated), col("名称", 74, SortKind::Collated), col("最新价", 67, SortKind::Number),
    col("涨幅", 67, SortKind::Number), col("换手率", 67, SortKind::Number), col("流通市值", 81, SortKind::Amount),
    col("总市值", 81, SortKind::Amount), col("首次封板", 87, SortKind::Number), col("最后封板", 87, SortKind::Number),
    col("最后炸板", 87, SortKind::Number), col("开板", 54, SortKind::Number), col("连板", 54, SortKind::Number),
    col("涨停原因", 94, SortKind::Collated), col("理由分析", 270, SortKind::Number)}).sortedBy(3);

// The first order is by column 2, 涨幅. 开始涨停 and 最后涨停 are kept as seconds and sort as numbers.
const TableDesc THSZT_TABLE = TableDesc::of(QStringLiteral("thsztTable"), {
    col("代码", 74, SortKind::Collated), col("名称", 74, SortKind::Collated), col("涨幅", 74, SortKind::Number),
    col("最新价", 74, SortKind::Number), col("涨停原因", 337, SortKind::Collated),
    col("开始涨停", 74, SortKind::Number), col("最后涨停", 74, SortKind::Number),
    col("涨停形态", 74, SortKind::Collated), col("开板次数", 74, SortKind::Number),
    col("几天几板", 87, SortKind::BoardCount), col("封单量", 87, SortKind::Amount),
    col("封单额", 87, SortKind::Amount), col("换手率", 74, SortKind::Number), col("流通市值", 87, SortKind::Amount),
    col("近一年涨停封板率", 121, SortKind::Number)}).sortedBy(2);

// The first order is by column 2, 连板. Column 3, 涨停原因, is the one xgbbkztShow searches for the
// clicked plate, so moving it means changing that index as well.
const TableDesc XGBZT_TABLE = TableDesc::of(QStringLiteral("xgbztTable"), {
    col("代码", 74, SortKind::Collated), col("名称", 81, SortKind::Collated), col("连板", 47, SortKind::Number),
    col("涨停原因", 81, SortKind::Collated), col("涨停价", 67, SortKind::Number), col("涨幅", 67, SortKind::Number),
    col("封单比", 67, SortKind::Number), col("换手率", 67, SortKind::Number), col("流通市值", 94, SortKind::Amount),
    col("总市值", 94, SortKind::Amount), col("首封", 94, SortKind::Number), col("封住", 94, SortKind::Number),
    col("开板", 47, SortKind::Number), col("涨停分析", 472, SortKind::Collated)}).sortedBy(2);

// buildXgbztPage reads the name, the labels and their number from here; the widths on screen
// follow the contents instead. The two -1 values say that the list has neither a stock code nor a
// stock name column.
const TableDesc XGBZT_PLATE_TABLE =
    TableDesc::of(QStringLiteral("xgbztPlateTable"), {col("板块", 80), col("数量", 80), col("与昨对比", 80)})
        .unsorted()
        .withLinks(Links::None)
        .withCodeAndName(-1, -1);

QString localTimeOfSeconds(const QString &seconds)
{
    return clockTimeOfSeconds(seconds);
}

// Passing true sizes the table to the given rows again, so every one of them is shown.
void refillZtb(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillPool(table, rows, ZTB_CELLS, true);
}

void refillZhaban(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillPool(table, rows, ZHABAN_CELLS, true);
}

// Leaves the row count that getthsztjjFinished set for the full result.
void refillThszt(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillPool(table, rows, THSZT_CELLS, false);
}

// Uses the full style list, so after a plate click the names of ChiNext stocks turn orange again.
// The row count was never reduced by that click, so there is still room for all the kept stocks.
void refillXgbzt(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillPool(table, rows, XGBZT_CELLS, false);
}

} // namespace poolpages

using namespace poolpages;

void Widget::buildZtbPage(QWidget *page)
{
    ztbTable = tableAloneOnPage(page, ZTB_TABLE, SLOT(sortTableByColumnZtb(int)), QStringLiteral("ztb"));
    // Centred until the first result arrives; the display slot aligns the labels left.
    ztbTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void Widget::buildZhabanPage(QWidget *page)
{
    zhabanTable = tableAloneOnPage(page, ZHABAN_TABLE, SLOT(sortTableByColumnZHABAN(int)), QStringLiteral("zhaban"));
}

void Widget::buildThsztPage(QWidget *page)
{
    thsztTable = tableAloneOnPage(page, THSZT_TABLE, SLOT(sortTableByColumnTHSZTJJ(int)), QStringLiteral("thszt"));
}

// Builds the page by hand because two tables share it. The widgets are created without a parent;
// the layouts give them one when they are set, and from then on the page owns the whole tree.
void Widget::buildXgbztPage(QWidget *page)
{
    xgbztTable = new QTableWidget;
    setupTable(xgbztTable, XGBZT_TABLE);
    connectTable(xgbztTable, XGBZT_TABLE, SLOT(sortTableByColumnXGBZT(int)), QStringLiteral("xgbzt"));

    // The plate list: no menu, no keyboard filter, no links, no sorting; a click narrows the stock table.
    xgbztPlateTable = new QTableWidget;
    xgbztPlateTable->setObjectName(XGBZT_PLATE_TABLE.name);
    xgbztPlateTable->setColumnCount(XGBZT_PLATE_TABLE.columns.size());
    QStringList labels;
    for (const ColumnDesc &column : XGBZT_PLATE_TABLE.columns)
        labels.append(column.label);
    xgbztPlateTable->setHorizontalHeaderLabels(labels);
    xgbztPlateTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    xgbztPlateTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The signal comes only from cells that hold an item, so a click on an empty part of the list
    // does nothing.
    connect(xgbztPlateTable, SIGNAL(itemClicked(QTableWidgetItem*)), this, SLOT(xgbbkztShow(QTableWidgetItem*)));

    xgbztGroupBox = new QGroupBox;
    xgbztGroupBox->setObjectName(QStringLiteral("xgbztGroupBox"));
    auto *stockBox = new QVBoxLayout;
    stockBox->addWidget(xgbztTable);
    xgbztGroupBox->setLayout(stockBox);
    xgbztPlateGroupBox = new QGroupBox;
    xgbztPlateGroupBox->setObjectName(QStringLiteral("xgbztPlateGroupBox"));
    auto *plateBox = new QVBoxLayout;
    plateBox->addWidget(xgbztPlateTable);
    xgbztPlateGroupBox->setLayout(plateBox);
    xgbztGroupBox->setStyleSheet(GROUP_BOX_STYLE);
    xgbztPlateGroupBox->setStyleSheet(GROUP_BOX_STYLE);

    auto *layout = new QHBoxLayout;
    // The stretch factors 5 and 1 share the width: of about 1200 pixels the stocks get roughly
    // 1000 and the plates 200, as far as the minimum sizes allow.
    layout->addWidget(xgbztGroupBox, 5);
    layout->addWidget(xgbztPlateGroupBox, 1);
    page->setLayout(layout);
}

void Widget::titleXgbztBoxes(const QString &date)
{
    xgbztGroupBox->setTitle(date);
    xgbztPlateGroupBox->setTitle(date);
}

void Widget::getZtbFinished(QList<QStringList> data, QJsonObject ltgData)
{
    ztbLtgData = ltgData;
    // Sorted before both drawing and keeping, so ztbRows starts in the same order as the table.
    const QList<QStringList> rows = sortReceived(ZTB_TABLE, data);
    ztbTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    fillPool(ztbTable, rows, ZTB_CELLS, true);
    ztbRows = rows;
    showRowCount(rows.size());
    // Remembers which result came last; the other sources write their own short names to the same
    // member.
    limitUpSource = QStringLiteral("ztb");
}

void Widget::getzhabanFinished(QList<QStringList> data)
{
    const QList<QStringList> rows = sortReceived(ZHABAN_TABLE, data);
    fillPool(zhabanTable, rows, ZHABAN_CELLS, true);
    zhabanRows = rows;
    // The last column, 理由分析, takes whatever width is left over.
    zhabanTable->horizontalHeader()->setSectionResizeMode(zhabanTable->columnCount() - 1, QHeaderView::Stretch);
    showRowCount(rows.size());
}

void Widget::getthsztjjFinished(QList<QStringList> data)
{
    const QList<QStringList> rows = sortReceived(THSZT_TABLE, data);
    // The result sets the row count here, which later header clicks then leave alone.
    fillPool(thsztTable, rows, THSZT_CELLS, true);
    thsztjjRows = rows;
    showRowCount(rows.size());
    limitUpSource = QStringLiteral("ths");
}

void Widget::getxgbztFinished(QList<QStringList> data, QList<QStringList> bkdata)
{
    const QList<QStringList> rows = sortReceived(XGBZT_TABLE, data);
    // Sizes the table to the full result, which also ends any earlier narrowing to one plate.
    fillPool(xgbztTable, rows, XGBZT_CELLS, true);
    fillPlates(xgbztPlateTable, bkdata);
    xgbztRows = rows;
    showRowCount(rows.size());
    limitUpSource = QStringLiteral("xgb");
}

void Widget::xgbbkztShow(QTableWidgetItem *item)
{
    if (!item)
        return;
    const QString plate = item->text();
    // Collects from the kept rows, which stay untouched, so a second plate click searches all
    // stocks again and not just the first plate's. A plate matches when its text occurs anywhere
    // in the reason: "芯片" finds "芯片+算力". With 3 matches among 40 stocks the table keeps 40 rows,
    // but the count reported is 3.
    QList<QStringList> matching;
    for (const QStringList &row : qAsConst(xgbztRows))
        if (row.value(3).contains(plate))
            matching.append(row);
    // The row count stays: the plate's stocks fill the top rows, the rows below stay empty.
    fillPool(xgbztTable, matching, XGBZT_PLATE_CELLS, false);
    showRowCount(matching.size());
}

// limitupsort::addSortRows ties each description to its kept rows, its sort column and its refill
// function, so these slots pass only the description and the clicked column.
void Widget::sortTableByColumnZtb(int column) { sortAndRefill(ZTB_TABLE, column); }
void Widget::sortTableByColumnZHABAN(int column) { sortAndRefill(ZHABAN_TABLE, column); }
void Widget::sortTableByColumnTHSZTJJ(int column) { sortAndRefill(THSZT_TABLE, column); }
void Widget::sortTableByColumnXGBZT(int column) { sortAndRefill(XGBZT_TABLE, column); }
