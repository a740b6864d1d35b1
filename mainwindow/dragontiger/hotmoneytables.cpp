#include "hotmoneytables.h"

#include <QTableWidget>

#include "common/amount.h"
#include "common/tablerecipe.h"

namespace hotmoneytables {

namespace {
using K = SortKind;
constexpr ColumnColour PLAIN = ColumnColour::Plain;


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

QColor yzdxtColour(const QStringList &row, int column)
{
    switch (column) {
    case 3:
    case 4: return byMinus(row.value(column));
    case 5: return tablecolours::RISE;
    case 6: return tablecolours::FALL;
    default: return QColor();
    }
}

// A sell (类别 "卖出") and its amount green, a buy red.
QColor detailColour(const QStringList &row, int column)
{
    if (column == 3)
        return byMinus(row.value(column));
    if (column == 4 || column == 5)
        return row.value(4).contains(QStringLiteral("出")) ? tablecolours::FALL : tablecolours::RISE;
    return QColor();
}

TableDesc table(const char *name, QList<ColumnDesc> columns, Links links, bool sortable, int indicator,
                QColor (*rule)(const QStringList &, int))
{
    TableDesc desc;
    desc.name = QLatin1String(name);
    desc.columns = std::move(columns);
    desc.links = links;
    desc.sortable = sortable;
    desc.indicatorColumn = indicator;
    desc.colourRule = rule;
    return desc;
}

QString amountOf(const QString &yuan)
{
    return formatAmount(yuan.toLongLong());
}

void place(QTableWidget *table, const QList<QStringList> &rows,
           void (*cell)(const QStringList &row, int column, QString *text, QColor *colour))
{
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    table->setRowCount(rows.size());
    const int columns = table->columnCount();
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const int n = qMin(columns, row.size());
        for (int c = 0; c < n; ++c) {
            QString text = row.at(c);
            QColor colour;
            cell(row, c, &text, &colour);
            placeItem(table, r, c, text, colour);
        }
        trimRow(table, r, n);
    }
    table->setUpdatesEnabled(updates);
}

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

const TableDesc SSLH_TABLE = table("sslhTable", {
    {QStringLiteral("代码"), 67, K::Collated, PLAIN},
    {QStringLiteral("名称"), 81, K::Collated, PLAIN},
    {QStringLiteral("连板"), 60, K::BoardCount, PLAIN},
    {QStringLiteral("价格"), 60, K::Number, PLAIN},
    {QStringLiteral("涨幅"), 67, K::Number, PLAIN},
    {QStringLiteral("涨速"), 67, K::Number, PLAIN},
    {QStringLiteral("买流占比"), 63, K::Number, PLAIN},
    {QStringLiteral("净流占比"), 63, K::Number, PLAIN},
    {QStringLiteral("净成占比"), 67, K::Number, PLAIN},
    {QStringLiteral("买成占比"), 67, K::Number, PLAIN},
    {QStringLiteral("实际换手"), 67, K::Number, PLAIN},
    {QStringLiteral("换手率"), 60, K::Number, PLAIN},
    {QStringLiteral("量比"), 60, K::Number, PLAIN},
    {QStringLiteral("实际流通"), 81, K::Amount, PLAIN},
    {QStringLiteral("主力净额"), 67, K::Amount, PLAIN},
    {QStringLiteral("卖流占比"), 67, K::Number, PLAIN},
    {QStringLiteral("卖成占比"), 67, K::Amount, PLAIN},
    {QStringLiteral("主力买"), 74, K::Amount, PLAIN},
    {QStringLiteral("主力卖"), 87, K::Amount, PLAIN},
    {QStringLiteral("成交额"), 74, K::Amount, PLAIN},
    {QStringLiteral("总市值"), 81, K::Amount, PLAIN},
    {QStringLiteral("流通市值"), 81, K::Amount, PLAIN},
    {QStringLiteral("人气值排名"), 67, K::Number, PLAIN},
    {QStringLiteral("排名变化"), 60, K::Number, PLAIN},
    {QStringLiteral("涨停原因"), 67, K::Collated, PLAIN},
    {QStringLiteral("所属板块"), 135, K::Collated, PLAIN},
}, Links::All, true, SslhMainNet, sslhColour);

const TableDesc YZDXT_TABLE = [] {
    TableDesc desc = table("yzdxtTable", {
        {QStringLiteral("游资名"), 67, K::None, PLAIN},
        {QStringLiteral("个股代码"), 81, K::None, PLAIN},
        {QStringLiteral("个股名称"), 87, K::None, PLAIN},
        {QStringLiteral("涨幅"), 67, K::None, PLAIN},
        {QStringLiteral("净买(万)"), 81, K::None, PLAIN},
        {QStringLiteral("买入(万)"), 81, K::None, PLAIN},
        {QStringLiteral("卖出(万)"), 81, K::None, PLAIN},
    }, Links::All, false, -1, yzdxtColour);
    desc.codeColumn = 1;
    desc.nameColumn = 2;
    return desc;
}();

const TableDesc YZDX_DETAIL_TABLE = table("yzdxDetailtTable", {
    {QStringLiteral("代码"), 67, K::None, PLAIN},
    {QStringLiteral("名称"), 81, K::None, PLAIN},
    {QStringLiteral("日期"), 94, K::None, PLAIN},
    {QStringLiteral("涨幅"), 67, K::None, PLAIN},
    {QStringLiteral("类别"), 54, K::None, PLAIN},
    {QStringLiteral("金额(万)"), 108, K::None, PLAIN},
}, Links::All, false, -1, detailColour);

// The widths the header gives every column when none are set.
const TableDesc YZDX2_TABLE = [] {
    TableDesc desc = table("yzdx2Table", {
        {QStringLiteral("游资名称"), 100, K::Number, PLAIN},
        {QStringLiteral("买入金额"), 100, K::Number, PLAIN},
        {QStringLiteral("卖出金额"), 100, K::Number, PLAIN},
        {QStringLiteral("买卖净额"), 100, K::Number, PLAIN},
        {QStringLiteral("买入家数"), 100, K::Number, PLAIN},
        {QStringLiteral("卖出家数"), 100, K::Number, PLAIN},
        {QStringLiteral("买卖家数"), 100, K::Number, PLAIN},
    }, Links::None, true, Yzdx2Net, nullptr);
    desc.codeColumn = -1;
    desc.nameColumn = -1;
    return desc;
}();

const TableDesc YZDX2XX_TABLE = table("yzdx2xxTable", {
    {QStringLiteral("代码"), 74, K::Collated, PLAIN},
    {QStringLiteral("名称"), 81, K::Collated, PLAIN},
    {QStringLiteral("风口概念"), 351, K::Collated, PLAIN},
    {QStringLiteral("买卖标志"), 60, K::Number, PLAIN},
    {QStringLiteral("买入"), 74, K::Number, PLAIN},
    {QStringLiteral("卖出"), 74, K::Number, PLAIN},
    {QStringLiteral("净买入"), 74, K::Number, PLAIN},
    {QStringLiteral("席位"), 337, K::Number, PLAIN},
}, Links::All, true, Yzdx2xxNet, nullptr);

void fillYzdx2(QTableWidget *table, const QList<QStringList> &rows)
{
    place(table, rows, yzdx2Cell);
}

void fillYzdx2xx(QTableWidget *table, const QList<QStringList> &rows)
{
    place(table, rows, yzdx2xxCell);
}

void refillYzdx2(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillYzdx2(table, rows);
}

void refillYzdx2xx(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillYzdx2xx(table, rows);
}

}
