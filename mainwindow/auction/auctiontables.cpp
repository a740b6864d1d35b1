/*
 * Describes the auction tables column by column and turns rows of text into coloured cells. Rows
 * for the first table pass through withYesterdayBid, which adds a column, then picked, which
 * filters, then fillJingjia; the grab tables are redrawn in place by fillGrab, and the boards of
 * page 55 by fillJjfd. The refill functions redraw a table with the window's current watch list
 * and colour. Columns are addressed by number, so a column moved in a description must also move
 * in the enums, colour sets and filters that point at it.
 */
#include "auctiontables.h"

#include <algorithm>

#include <QHeaderView>
#include <QTableWidget>

#include "common/amount.h"
#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "mainwindow/widget.h"

namespace auctiontables {

namespace {
using K = SortKind;
constexpr ColumnColour SIGN = ColumnColour::Auto;
// Must stay the index of 昨日涨停委买额 in JJXG_TABLE, since the inserted value pushes the later cells
// one to the right.
constexpr int YESTERDAY_AT = 5;
const QColor SNAPSHOT_915(220, 123, 24);

// Positions in ZTGJJ_TABLE: 4 is 竞价涨幅 and 7 is 主力净额, the two columns ztgjjColour judges by their
// text.
enum ZtgjjCol { ZtgjjCode = 0, ZtgjjName = 1, ZtgjjAuctionChange = 4, ZtgjjMainNet = 7 };
// The board snapshots of page 55: the columns come with each answer's title row.
enum JjfdCol { JjfdCode = 0, JjfdName = 1, JjfdChange = 4 };

// Page 25: a fall, or a text starting with "0", is green.
QColor ztgjjColour(const QStringList &row, int column)
{
    if (column == ZtgjjAuctionChange || column == ZtgjjMainNet) {
        const QString text = row.value(column);
        const bool fall = text.contains(QLatin1Char('-')) || text.startsWith(QLatin1Char('0'));
        return fall ? tablecolours::FALL : tablecolours::RISE;
    }
    if (column == ZtgjjName && row.value(ZtgjjCode).startsWith(QLatin1String("30")))
        return tablecolours::CHINEXT;
    return QColor();
}

QTableWidgetItem *makeItem(const QString &text)
{
    auto *item = new QTableWidgetItem(textcap::capped(text, textcap::CELL));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}


// A text that is no number counts as 0.
double number(const QStringList &row, int column)
{
    return row.value(column).toDouble();
}

double amountOf(const QStringList &row, int column)
{
    return parseAmount(row.value(column));
}
}

// Describes the rows as they stand after withYesterdayBid: a received row of 18 cells becomes
// these 19. Column 4, named for the sort, is 涨停委买额.
const TableDesc JJXG_TABLE = TableDesc::of(QStringLiteral("jjxgTable"),
                                  {col("代码", 74, K::Collated), col("名称", 87, K::Collated),
                                   col("竞价涨幅", 67, K::Number, SIGN), col("实时涨幅", 67, K::Number, SIGN),
                                   col("涨停委买额", 81, K::Amount), col("昨日涨停委买额", 108, K::Amount),
                                   col("20分后涨停委买", 108, K::Amount), col("所属板块", 162, K::Collated),
                                   col("竞价净额", 81, K::Amount, SIGN),
                                   col("竞价成交额", 81, K::Amount), col("竞价换手率", 81, K::Number),
                                   col("实际流通", 81, K::Amount), col("净流比", 54, K::Number),
                                   col("连板", 67, K::BoardCount), col("价格", 54, K::Number),
                                   col("主力净额", 74, K::Amount, SIGN), col("主力买", 74, K::Amount, SIGN),
                                   col("主力卖", 74, K::Amount, SIGN), col("20分后委流比", 87, K::Number)})
                                  .sortedBy(4);

// Takes the pairs conceptRows builds, name then count. No cell holds a stock code or name, hence
// -1 for both.
const TableDesc JJXG_PLATE_TABLE = TableDesc::of(QStringLiteral("jjxgPlateTable"),
                                        {col("板块名称", 74), col("数量", 47)})
                                        .fixed()
                                        .withLinks(Links::None)
                                        .withCodeAndName(-1, -1);

// One description serves the five tables of page 55, so it carries no name; buildJjfdPage gives
// each table its own, and fillJjfd sets the titles.
const TableDesc JJFD_TABLE = TableDesc::of(QString(),
                                  {col(QString(), 81), col(QString(), 56), col(QString(), 56), col(QString(), 56),
                                   col(QString(), 54)})
                                  .fixed()
                                  .withCodeAndName(-1, -1);

// Header clicks on the code, name and plate columns do nothing.
const TableDesc ZTGJJ_TABLE = TableDesc::of(QStringLiteral("ztgjjTable"),
                       {col("代码", 81), col("名称", 81), col("竞价量比", 60, K::Number, SIGN),
                        col("竞额", 81, K::Amount, SIGN), col("竞价涨幅", 67, K::Number, SIGN),
                        col("最大封单", 81, K::Amount, SIGN), col("收盘封单", 81, K::Amount, SIGN),
                        col("主力净额", 81, K::Amount, SIGN), col("300万大单净额", 87, K::Amount, SIGN),
                        col("成交额", 81, K::Amount, SIGN), col("实际换手", 67, K::Number, SIGN),
                        col("主力买", 81, K::Amount, SIGN), col("主力卖", 87, K::Amount, SIGN),
                        col("卖成占比", 74, K::Number, SIGN), col("净成占比", 74, K::Number, SIGN),
                        col("买成占比", 74, K::Number, SIGN), col("所属板块", 175)})
                       .sortedBy(7)
                       .withColours(ztgjjColour);

// The plate anomalies: no links, no name colour, the main-force net by sign.
const TableDesc BKJJYD_TABLE = TableDesc::of(QStringLiteral("bkjjydTable"),
                                    {col("板块代码", 74, K::Collated), col("板块名称", 74, K::Collated),
                                     col("异动值", 60, K::Number), col("异动金额", 74, K::Amount),
                                     col("主力净额", 74, K::Amount, SIGN), col("类型", 81, K::Collated)})
                                    .sortedBy(2)
                                    .withLinks(Links::None)
                                    .withCodeAndName(-1, -1);

// Sized to its contents on every fill.
const TableDesc GGJJYD_TABLE = TableDesc::of(QStringLiteral("ggjjydTable"),
                                    {col("代码", 80, K::Collated), col("名称", 80, K::Collated),
                                     col("抢筹金额", 80, K::Amount), col("竞价涨幅", 80, K::Number, SIGN),
                                     col("竞价成交额", 80, K::Amount), col("实时涨幅", 80, K::Number, SIGN),
                                     col("所属板块", 80, K::Collated)})
                                    .sortedBy(4);

// The ratio and board columns sort with the collator, the plates as numbers, as the service's own app does.
const TableDesc JJJESX_TABLE = TableDesc::of(QStringLiteral("jjjesxTable"),
                                    {col("代码", 74, K::Collated), col("名称", 74, K::Collated), col("价格", 74, K::Number),
                                     col("竞价量比", 74, K::Number), col("竞价金额", 101, K::Amount),
                                     col("竞价净额", 101, K::Amount, SIGN), col("竞价换手", 67, K::Number),
                                     col("竞价涨幅", 74, K::Number, SIGN), col("实时涨幅", 74, K::Number, SIGN),
                                     col("流通市值", 101, K::Amount), col("净流比", 54, K::Collated),
                                     col("是否连板", 87, K::Collated), col("所属板块", 135, K::Number)})
                                    .sortedBy(4);

const TableDesc WPQC_TABLE = TableDesc::of(QStringLiteral("wpqcTable"),
                                  {col("代码", 74, K::Collated), col("名称", 74, K::Collated), col("抢筹金额", 87, K::Amount),
                                   col("撮合成交", 87, K::Amount), col("抢筹幅度", 67, K::Number), col("抢筹占比", 74, K::Number),
                                   col("涨跌幅", 74, K::Number, SIGN), col("板块", 121, K::Collated),
                                   col("主力净额", 81, K::Amount, SIGN),
                                   col("主力买", 81, K::Amount), col("主力卖", 81, K::Amount), col("成交额", 81, K::Amount),
                                   col("实际流通", 81, K::Amount)})
                                  .sortedBy(2);

// Inserts the previous day's amount at column 5, looked up by the row's code. The former cell 5
// moves to 6, and so on to the end of the row. A code that is not in yesterday gets an empty cell,
// which keeps the later columns in place.
QList<QStringList> withYesterdayBid(const QList<QStringList> &rows, const QJsonObject &yesterday)
{
    QList<QStringList> out;
    out.reserve(rows.size());
    for (QStringList row : rows) {
        // An empty row has no code to look up and passes unchanged. A row of three cells is padded
        // to five first, because inserting past the end of a list is not allowed.
        if (!row.isEmpty()) {
            while (row.size() < YESTERDAY_AT)
                row.append(QString());
            row.insert(YESTERDAY_AT, yesterday.value(row.at(Code)).toString());
        }
        out.append(row);
    }
    return out;
}

QList<QStringList> picked(const QList<QStringList> &rows, const PickFilters &f)
{
    QList<QStringList> out;
    for (const QStringList &row : rows) {
        // A cell without a readable number counts as 0: with gj at 20 such a row passes the price
        // filter, while a change range of 2 to 5 drops it.
        const double price = number(row, Price);
        const double change = number(row, AuctionChange);
        const double rate = number(row, AuctionTurnoverRate);
        // Strict where the caption says < or >, both bounds kept in the two ranges.
        if (f.on[0] && !(price < f.gj))
            continue;
        if (f.on[1] && !(f.jjzf1 <= change && change <= f.jjzf2))
            continue;
        // The amount bounds are in units of ten thousand: 500 asks for more than 5,000,000, and
        // exactly 5,000,000 is dropped.
        if (f.on[2] && !(amountOf(row, LimitUpBid) > f.ztwm * 10000))
            continue;
        if (f.on[3] && !(amountOf(row, LaterBid) > f.ztwm20 * 10000))
            continue;
        if (f.on[4] && !(amountOf(row, AuctionNet) > f.jjje * 10000))
            continue;
        if (f.on[5] && !(amountOf(row, AuctionTurnover) > f.jjcje * 10000))
            continue;
        // This bound is in units of a hundred million: 50 keeps a float below 5,000,000,000.
        if (f.on[6] && !(amountOf(row, RealFloat) < f.ltsz * 10000 * 10000))
            continue;
        if (f.on[7] && !(f.jjhsl1 <= rate && rate <= f.jjhsl2))
            continue;
        out.append(row);
    }
    return out;
}

// Red is the low byte, then green, then blue: "255" is pure red and "65280", which is 255 * 256,
// pure green. A text that is no number gives 0, which is black.
QColor packedColour(const QString &packed)
{
    const int v = packed.toInt();
    return QColor(v & 255, v >> 8 & 255, v >> 16 & 255);
}

// Draws the whole table anew; signs chooses which columns are coloured by sign. The two sets
// differ in one column: a received list colours MainSell, a concept click Price.
void fillJingjia(QTableWidget *table, const QList<QStringList> &rows, SignColumns signs,
                 const QStringList &watchCodes, const QColor &watchColour)
{
    static const QList<int> received{AuctionChange, Change, AuctionNet, MainNet, MainBuy, MainSell};
    static const QList<int> conceptClick{AuctionChange, Change, AuctionNet, Price, MainNet, MainBuy};
    const QList<int> &coloured = signs == SignColumns::Received ? received : conceptClick;
    // The former state is put back at the end instead of true, so a caller that has already paused
    // painting stays paused.
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    // Going through 0 deletes the old items, so a short row leaves empty cells and not those of an
    // earlier list.
    table->setRowCount(0);
    table->setRowCount(rows.size());
    const int columns = table->columnCount();
    const CellsToldOnce told(table);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (int c = 0; c < columns && c < row.size(); ++c) {
            QTableWidgetItem *item = makeItem(row.at(c));
            if (coloured.contains(c))
                item->setForeground(tablecolours::bySign(row.at(c)));
            // The watch list wins over the board: a listed code starting with "30" gets the watch
            // colour, not CHINEXT.
            if (c == Name) {
                const QString code = row.value(Code);
                if (watchCodes.contains(code))
                    item->setForeground(watchColour);
                else if (code.startsWith(QLatin1String("30")))
                    item->setForeground(tablecolours::CHINEXT);
            }
            table->setItem(r, c, item);
        }
    }
    table->setUpdatesEnabled(updates);
}

// Redraws with the colour set of a received list, even when the table last showed the result of a
// concept click.
void refillJingjia(Widget &window, QTableWidget *table, const QList<QStringList> &rows)
{
    fillJingjia(table, rows, SignColumns::Received, window.zxgCodes, packedColour(window.zxgColor));
}

QList<QStringList> conceptRows(const QMap<QString, int> &counts)
{
    QList<QStringList> rows;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        rows.append({it.key(), QString::number(it.value())});
    // QMap hands out its keys in ascending order and the stable sort keeps that order among equal
    // counts: B 2, A 2, C 5 comes out as C, A, B.
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        return a.at(1).toInt() > b.at(1).toInt();
    });
    return rows;
}

// Redraws in place, without emptying the table first: placeItem takes the cells the row has and
// trimRow the rest of the line. A limit of 0 or less turns the limit off.
void fillGrab(QTableWidget *table, const QList<QStringList> &rows, const GrabColours &colours, double limit,
              int limitColumn)
{
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    // A header sized to its contents would measure again at every item.
    QHeaderView *header = table->horizontalHeader();
    // Column 0 answers for the whole header, since the mode is changed and set back for all
    // sections alike.
    const bool fitted = table->columnCount() > 0 && header->sectionResizeMode(0) == QHeaderView::ResizeToContents;
    if (fitted)
        header->setSectionResizeMode(QHeaderView::Interactive);
    table->setRowCount(rows.size());
    const int columns = table->columnCount();
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        // Below the big-order limit the line stays, empty, where the row stands.
        if (limit > 0 && !(parseAmount(row.value(limitColumn)) > limit)) {
            // At a limit of 1,000,000 a row of exactly that amount is left blank too. Table row r
            // still stands for rows.at(r).
            trimRow(table, r, 0);
            continue;
        }
        const int n = qMin(columns, row.size());
        for (int c = 0; c < n; ++c) {
            QColor colour;
            if (colours.sign.contains(c))
                colour = tablecolours::bySign(row.at(c));
            if (c == Name) {
                const QString code = row.value(Code);
                if (colours.watchCodes.contains(code))
                    colour = colours.watchColour;
                else if (code.startsWith(QLatin1String("30")))
                    colour = tablecolours::CHINEXT;
            }
            placeItem(table, r, c, row.at(c), colour);
        }
        // A longer row may have stood here before; its cells from n on must not remain.
        trimRow(table, r, n);
    }
    if (fitted) {
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->resizeColumnsToContents();
    }
    table->setUpdatesEnabled(updates);
}

// Columns 3 and 5 are 竞价涨幅 and 实时涨幅, the SIGN columns of GGJJYD_TABLE.
GrabColours ggjjydColours(const Widget &window)
{
    return {{3, 5}, window.zxgCodes, packedColour(window.zxgColor)};
}

GrabColours wpqcColours(const Widget &window)
{
    return {{6, 8}, window.zxgCodes, packedColour(window.zxgColor)};
}

GrabColours jjjesxColours(const Widget &window)
{
    return {{5, 7, 8}, window.zxgCodes, packedColour(window.zxgColor)};
}

void refillGgjjyd(Widget &window, QTableWidget *table, const QList<QStringList> &rows)
{
    fillGrab(table, rows, ggjjydColours(window));
}

void refillWpqc(Widget &window, QTableWidget *table, const QList<QStringList> &rows)
{
    fillGrab(table, rows, wpqcColours(window));
}

void refillJjjesx(Widget &window, QTableWidget *table, const QList<QStringList> &rows)
{
    // The big-order choice holds for every order of the rows.
    fillGrab(table, rows, jjjesxColours(window), window.jjjesxLimit(), JJJESX_AMOUNT);
}

// Draws one board. The first line of section holds the column titles and the rest the rows, so
// section must not be empty; getjjfdFinished skips empty ones before calling.
void fillJjfd(QTableWidget *table, const QList<QStringList> &section, const QStringList &codes)
{
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    // Nothing of the former board stays behind in a cell the new one leaves empty.
    table->clearContents();
    table->setRowCount(section.size() - 1);
    table->setHorizontalHeaderLabels(section.first());
    const int columns = table->columnCount();
    for (int r = 0; r + 1 < section.size(); ++r) {
        const QStringList &row = section.at(r + 1);
        for (int c = 0; c < columns && c < row.size(); ++c) {
            QTableWidgetItem *item = makeItem(row.at(c));
            if (c == JjfdName)
                item->setForeground(SNAPSHOT_915);
            if (c == JjfdChange) {
                const QString &text = row.at(c);
                const bool fall = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('0'));
                item->setForeground(fall ? tablecolours::FALL : tablecolours::RISE);
            }
            // The code travels behind the visible text as user data; with fewer codes than rows,
            // the last rows go without.
            if (c == JjfdCode && r < codes.size())
                item->setData(Qt::UserRole, codes.at(r));
            table->setItem(r, c, item);
        }
    }
    table->setUpdatesEnabled(updates);
}

}
