#include "dragontigertables.h"

#include <QJsonArray>

#include "common/tablerecipe.h"

namespace dragontigertables {

namespace {
using K = SortKind;
constexpr ColumnColour PLAIN = ColumnColour::Plain;
constexpr ColumnColour SIGN = ColumnColour::Auto;
constexpr int LADDER_STOCKS = 3;

TableDesc sortable(const char *name, int indicator, QList<ColumnDesc> columns)
{
    TableDesc desc;
    desc.name = QLatin1String(name);
    desc.columns = std::move(columns);
    desc.links = Links::All;
    desc.indicatorColumn = indicator;
    return desc;
}

TableDesc review(const char *name, int columns, QColor (*rule)(const QStringList &, int))
{
    TableDesc desc;
    desc.name = QLatin1String(name);
    for (int i = 0; i < columns; ++i)
        desc.columns.append({QString(), 100, K::None, PLAIN});
    desc.links = Links::All;
    desc.sortable = false;
    desc.codeColumn = -1;
    desc.nameColumn = -1;
    desc.colourRule = rule;
    return desc;
}

// Green only for a negative text: "0" and a text that does not read as a number above 0 with "-" in it.
QColor byMinusAndValue(const QString &text)
{
    if (text.contains(QLatin1Char('-')) && !(text.toDouble() > 0))
        return tablecolours::FALL;
    return tablecolours::RISE;
}

QColor lhxwColour(const QStringList &row, int column)
{
    if (column == LhxwName)
        return row.value(LhxwCode).startsWith(QLatin1String("30")) ? tablecolours::CHINEXT : QColor();
    if (column == LhxwChange || column == LhxwNetBuy)
        return byMinusAndValue(row.value(column));
    return QColor();
}

// A plate's header row ("name:N只") is red.
QColor plateColour(const QStringList &row, int column)
{
    const QString text = row.value(column);
    return text.contains(QStringLiteral("只")) && text.contains(QLatin1Char(':')) ? tablecolours::RISE : QColor();
}

QColor noColour(const QStringList &, int)
{
    return QColor();
}

// Negative amounts green; totals, sellers' rows and amounts red.
QColor dealColour(const QStringList &row, int column)
{
    const QString text = row.value(column);
    if (text.contains(QLatin1Char('-')))
        return tablecolours::FALL;
    if (text.contains(QStringLiteral("卖")) || text.contains(QStringLiteral("万")) || text.contains(QStringLiteral("亿")))
        return tablecolours::RISE;
    return QColor();
}
}

const TableDesc YZLH_TABLE = sortable("yzlhTable", 2, {
    {QStringLiteral("代码"), 74, K::Collated, PLAIN},
    {QStringLiteral("名称"), 87, K::Collated, PLAIN},
    {QStringLiteral("涨幅"), 67, K::Number, SIGN},
    {QStringLiteral("净买入"), 87, K::Amount, SIGN},
    {QStringLiteral("关联数"), 54, K::Number, PLAIN},
    {QStringLiteral("成交额"), 87, K::Amount, PLAIN},
    {QStringLiteral("总市值"), 101, K::Amount, PLAIN},
    {QStringLiteral("流通市值"), 101, K::Amount, PLAIN},
    {QStringLiteral("振幅"), 74, K::Number, PLAIN},
    {QStringLiteral("换手率"), 60, K::Number, PLAIN},
    {QStringLiteral("风口概念"), 1351, K::Collated, PLAIN},
});

const TableDesc LHXW_TABLE = [] {
    TableDesc desc = sortable("lhxwtTable", 9, {
        {QStringLiteral("代码"), 81, K::None, PLAIN},
        {QStringLiteral("名称"), 81, K::None, PLAIN},
        {QStringLiteral("涨幅"), 81, K::Number, PLAIN},
        {QStringLiteral("几板"), 81, K::None, PLAIN},
        // Wide enough for three seat names: the seats are what the list is read for.
        {QStringLiteral("买入席位"), 300, K::None, PLAIN},
        {QStringLiteral("卖出席位"), 300, K::None, PLAIN},
        {QStringLiteral("席位T"), 81, K::None, PLAIN},
        {QStringLiteral("涨停原因"), 81, K::None, PLAIN},
        {QStringLiteral("所属板块"), 81, K::None, PLAIN},
        {QStringLiteral("净买入"), 94, K::Amount, PLAIN},
        {QStringLiteral("成交额"), 94, K::Amount, PLAIN},
        {QStringLiteral("总市值"), 94, K::Amount, PLAIN},
        {QStringLiteral("流通市值"), 94, K::Amount, PLAIN},
        {QStringLiteral("振幅"), 81, K::Number, PLAIN},
        {QStringLiteral("换手率"), 81, K::Number, PLAIN},
    });
    desc.colourRule = lhxwColour;
    return desc;
}();

const TableDesc THSLHB_TABLE = sortable("thslhbTable", 3, {
    {QStringLiteral("代码"), 67, K::Collated, PLAIN},
    {QStringLiteral("名称"), 67, K::Collated, PLAIN},
    {QStringLiteral("席位"), 243, K::Collated, PLAIN},
    {QStringLiteral("涨幅"), 54, K::Number, SIGN},
    {QStringLiteral("机构净买入"), 81, K::Amount, SIGN},
    {QStringLiteral("游资净买入"), 81, K::Amount, SIGN},
    {QStringLiteral("所属概念"), 243, K::Collated, PLAIN},
    {QStringLiteral("同花顺人气"), 74, K::Number, PLAIN},
    {QStringLiteral("买方金额"), 67, K::Amount, PLAIN},
    {QStringLiteral("卖方金额"), 67, K::Amount, PLAIN},
    {QStringLiteral("净买金额"), 67, K::Amount, SIGN},
    {QStringLiteral("涨跌原因"), 243, K::Collated, PLAIN},
});

const TableDesc HXLH_PLATE_TABLE = review("hxlhbkTable", 5, plateColour);
const TableDesc HXLH_LADDER_TABLE = review("hxlhscdxTable", 4, noColour);
const TableDesc HXLH_DEALS_TABLE = review("hxlhTable", 5, dealColour);

QList<QStringList> ladderRows(const QJsonObject &ladder, const QJsonObject &ladderNames)
{
    // Keys in text order ("10" between "1" and "2"); the last key is shown on top.
    const QStringList keys = ladder.keys();
    QList<QStringList> rows;
    for (int i = keys.size() - 1; i >= 0; --i) {
        const QString &key = keys.at(i);
        QStringList row {ladderNames.value(key).toString()};
        const QJsonArray stocks = ladder.value(key).toArray();
        for (int s = 0; s < LADDER_STOCKS; ++s) {
            const QJsonArray stock = stocks.at(s).toArray();
            row << (s < stocks.size() ? stock.at(0).toString() + stock.at(1).toString() : QString());
        }
        rows.append(row);
    }
    return rows;
}

}
