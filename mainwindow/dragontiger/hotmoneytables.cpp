/*
 * Describes the hot-money tables and fills the two whose amounts arrive as plain numbers. Three
 * tables get their colours from functions attached to their descriptions. The other two go through
 * place(), which asks a cell function for the text and colour of each cell, so an amount is shown
 * formatted while the kept row stays a number the sort can compare. The refill functions repeat
 * the same fill after a header click.
 */
#include "hotmoneytables.h"

#include <QTableWidget>

#include "common/amount.h"
#include "common/tablerecipe.h"

namespace hotmoneytables {

namespace {
using K = SortKind;


// Looks for the sign alone: "-0.5" and a lone "-" are green, while "0" and an empty text are red.
QColor byMinus(const QString &text)
{
    return text.contains(QLatin1Char('-')) ? tablecolours::FALL : tablecolours::RISE;
}

QColor sslhColour(const QStringList &row, int column)
{
    if (column == SslhChange || column == SslhMainNet)
        return tablecolours::bySign(row.value(column));
    return QColor();
}

// The values are column positions and must follow the order of the columns in YZDXT_TABLE and
// YZDX_DETAIL_TABLE below.
enum YzdxtCol { YzdxtTrader, YzdxtCode, YzdxtName, YzdxtChange, YzdxtNet, YzdxtBuy, YzdxtSell };
enum YzdxDetailCol { DetailCode, DetailName, DetailDate, DetailChange, DetailSide, DetailAmount };

QColor yzdxtColour(const QStringList &row, int column)
{
    // Change and net are coloured by their own sign; buy and sell have fixed colours, whatever the
    // value.
    switch (column) {
    case YzdxtChange:
    case YzdxtNet: return byMinus(row.value(column));
    case YzdxtBuy: return tablecolours::RISE;
    case YzdxtSell: return tablecolours::FALL;
    default: return QColor();
    }
}

// A sell (类别 "卖出") and its amount green, a buy red.
QColor detailColour(const QStringList &row, int column)
{
    if (column == DetailChange)
        return byMinus(row.value(column));
    // The amount takes its colour from the side cell of the same row, as it carries no direction
    // itself. "卖出" contains "出" and turns both green; "买入", or an empty side, turns both red.
    if (column == DetailSide || column == DetailAmount)
        return row.value(DetailSide).contains(QStringLiteral("出")) ? tablecolours::FALL : tablecolours::RISE;
    return QColor();
}


// Expects whole yuan in plain digits. Text that does not read as an integer, with a decimal point
// for instance, counts as 0.
QString amountOf(const QString &yuan)
{
    return formatAmount(yuan.toLongLong());
}

// The cell function finds the raw value in text and an invalid colour. What it leaves untouched is
// shown that way, so it handles just the columns that need it.
void place(QTableWidget *table, const QList<QStringList> &rows,
           void (*cell)(const QStringList &row, int column, QString *text, QColor *colour))
{
    // The former state is restored at the end instead of simply switching updates on, so a caller
    // that had paused repainting keeps it paused.
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    table->setRowCount(rows.size());
    const int columns = table->columnCount();
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        // Limits the row to the cells both sides have: in a table of 7 columns, a row of 5 fills 5
        // and a row of 9 fills 7. The cell functions rely on this when they call row.at(column)
        // without a check.
        const int n = qMin(columns, row.size());
        for (int c = 0; c < n; ++c) {
            QString text = row.at(c);
            QColor colour;
            cell(row, c, &text, &colour);
            placeItem(table, r, c, text, colour);
        }
        // setRowCount keeps the items of rows that remain, so cells from column n on may still
        // stem from an earlier fill; trimRow is told where this row ends.
        trimRow(table, r, n);
    }
    table->setUpdatesEnabled(updates);
}

// The colour is taken from the raw value, before formatting adds a unit. The name and the counts
// of stocks pass through unchanged.
void yzdx2Cell(const QStringList &row, int column, QString *text, QColor *colour)
{
    if (column == Yzdx2Buy || column == Yzdx2Net) {
        *colour = tablecolours::bySign(row.at(column));
        *text = amountOf(row.at(column));
    } else if (column == Yzdx2Sell) {
        *colour = tablecolours::FALL;
        *text = amountOf(row.at(column));
    }
}

void yzdx2xxCell(const QStringList &row, int column, QString *text, QColor *colour)
{
    switch (column) {
    // Compares the whole text: exactly "买入" is red, anything else, an empty side included, is
    // green.
    case Yzdx2xxSide:
        *colour = row.at(column) == QStringLiteral("买入") ? tablecolours::RISE : tablecolours::FALL;
        break;
    case Yzdx2xxBuy:
        *colour = tablecolours::RISE;
        *text = amountOf(row.at(column));
        break;
    case Yzdx2xxSell:
        *colour = tablecolours::FALL;
        *text = amountOf(row.at(column));
        break;
    case Yzdx2xxNet:
        *colour = tablecolours::bySign(row.at(column));
        *text = amountOf(row.at(column));
        break;
    default: break;
    }
}
}

// sslhColour and sortedBy address columns by position, so a column inserted or moved here requires
// the Sslh constants to follow.
const TableDesc SSLH_TABLE = TableDesc::of(QStringLiteral("sslhTable"), {
    col("代码", 67, K::Collated), col("名称", 81, K::Collated), col("连板", 60, K::BoardCount), col("价格", 60, K::Number),
    col("涨幅", 67, K::Number), col("涨速", 67, K::Number), col("买流占比", 63, K::Number), col("净流占比", 63, K::Number),
    col("净成占比", 67, K::Number), col("买成占比", 67, K::Number), col("实际换手", 67, K::Number), col("换手率", 60, K::Number),
    col("量比", 60, K::Number), col("实际流通", 81, K::Amount), col("主力净额", 67, K::Amount), col("卖流占比", 67, K::Number),
    col("卖成占比", 67, K::Amount), col("主力买", 74, K::Amount), col("主力卖", 87, K::Amount), col("成交额", 74, K::Amount),
    col("总市值", 81, K::Amount), col("流通市值", 81, K::Amount), col("人气值排名", 67, K::Number), col("排名变化", 60, K::Number),
    col("涨停原因", 67, K::Collated), col("所属板块", 135, K::Collated),
}).sortedBy(SslhMainNet).withColours(sslhColour);

// Code and name stand in columns 1 and 2, since column 0 holds the trader; without that setting
// they would be looked for in the wrong cells.
const TableDesc YZDXT_TABLE = TableDesc::of(QStringLiteral("yzdxtTable"), {
        col("游资名", 67), col("个股代码", 81), col("个股名称", 87), col("涨幅", 67), col("净买(万)", 81), col("买入(万)", 81),
        col("卖出(万)", 81),
    }).fixed().withCodeAndName(1, 2).withColours(yzdxtColour);

const TableDesc YZDX_DETAIL_TABLE = TableDesc::of(QStringLiteral("yzdxDetailtTable"), {
    col("代码", 67), col("名称", 81), col("日期", 94), col("涨幅", 67), col("类别", 54), col("金额(万)", 108),
}).fixed().withColours(detailColour);

// The widths the header gives every column when none are set.
const TableDesc YZDX2_TABLE = TableDesc::of(QStringLiteral("yzdx2Table"), {
        col("游资名称", 100, K::Number), col("买入金额", 100, K::Number), col("卖出金额", 100, K::Number),
        col("买卖净额", 100, K::Number), col("买入家数", 100, K::Number), col("卖出家数", 100, K::Number),
        col("买卖家数", 100, K::Number),
    }).sortedBy(Yzdx2Net).withLinks(Links::None).withCodeAndName(-1, -1).withFixedSections();

// The amounts sort as K::Number, not K::Amount, because the kept rows hold plain digits; the units
// exist only in the cells.
const TableDesc YZDX2XX_TABLE = TableDesc::of(QStringLiteral("yzdx2xxTable"), {
    col("代码", 74, K::Collated), col("名称", 81, K::Collated), col("风口概念", 351, K::Collated), col("买卖标志", 60, K::Number),
    col("买入", 74, K::Number), col("卖出", 74, K::Number), col("净买入", 74, K::Number), col("席位", 337, K::Number),
}).sortedBy(Yzdx2xxNet).withFixedSections();

void fillYzdx2(QTableWidget *table, const QList<QStringList> &rows)
{
    place(table, rows, yzdx2Cell);
}

void fillYzdx2xx(QTableWidget *table, const QList<QStringList> &rows)
{
    place(table, rows, yzdx2xxCell);
}

// Has the shape the sort mechanism calls and needs nothing from the window. Going through the same
// fill keeps amounts formatted and coloured after a sort.
void refillYzdx2(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillYzdx2(table, rows);
}

void refillYzdx2xx(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillYzdx2xx(table, rows);
}

}
