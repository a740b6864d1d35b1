/*
 * Holds the columns, widths, sort kinds and colours of the daily dragon-tiger tables as constants,
 * and turns the market ladder into table rows. The colour functions handed to withColours receive
 * a whole row and a column, so one cell can be coloured by another; an invalid QColor means no
 * colour of its own. They judge the text as it is shown, units included.
 */
#include "dragontigertables.h"

#include <QJsonArray>

#include "common/tablerecipe.h"

namespace dragontigertables {

namespace {
using K = SortKind;
constexpr ColumnColour SIGN = ColumnColour::Auto;
// With the label this makes the four columns of HXLH_LADDER_TABLE; change the two together.
constexpr int LADDER_STOCKS = 3;

// Green only for a negative text: "0" and a text that does not read as a number above 0 with "-" in it.
QColor byMinusAndValue(const QString &text)
{
    // A text with a unit does not read as a number and gives 0, so "-1.2亿" is green through its
    // minus sign. "1e-5" also holds a minus but reads above 0 and is red. A text without a minus,
    // an empty one included, is red.
    if (text.contains(QLatin1Char('-')) && !(text.toDouble() > 0))
        return tablecolours::FALL;
    return tablecolours::RISE;
}

QColor lhxwColour(const QStringList &row, int column)
{
    // The name is coloured by the code in the same row: a code beginning with "30" marks a ChiNext
    // stock. value() gives an empty text when the row is too short, which means no colour.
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
    // Both marks are required: "name:12只" is red, while a text with just one of them keeps the
    // default colour.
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
    // The minus is tested first, since a negative amount such as "-3.1亿" also contains a unit and
    // would turn red below.
    if (text.contains(QLatin1Char('-')))
        return tablecolours::FALL;
    if (text.contains(QStringLiteral("卖")) || text.contains(QStringLiteral("万")) || text.contains(QStringLiteral("亿")))
        return tablecolours::RISE;
    return QColor();
}
}

const TableDesc YZLH_TABLE = TableDesc::of(QStringLiteral("yzlhTable"), {
    col("代码", 74, K::Collated), col("名称", 87, K::Collated), col("涨幅", 67, K::Number, SIGN),
    col("净买入", 87, K::Amount, SIGN), col("关联数", 54, K::Number), col("成交额", 87, K::Amount), col("总市值", 101, K::Amount),
    col("流通市值", 101, K::Amount), col("振幅", 74, K::Number), col("换手率", 60, K::Number), col("风口概念", 1351, K::Collated),
}).sortedBy(2);

// sortedBy(9) is 净买入, the column LhxwNetBuy names. A column inserted before it must move both
// numbers, and lhxwColour relies on the same positions.
const TableDesc LHXW_TABLE = TableDesc::of(QStringLiteral("lhxwtTable"), {
        col("代码", 81), col("名称", 81), col("涨幅", 81, K::Number), col("几板", 81),
        // Wide enough for three seat names: the seats are what the list is read for.
        col("买入席位", 300), col("卖出席位", 300), col("席位T", 81), col("涨停原因", 81), col("所属板块", 81),
        col("净买入", 94, K::Amount), col("成交额", 94, K::Amount), col("总市值", 94, K::Amount), col("流通市值", 94, K::Amount),
        col("振幅", 81, K::Number), col("换手率", 81, K::Number),
    }).sortedBy(9).withColours(lhxwColour);

const TableDesc THSLHB_TABLE = TableDesc::of(QStringLiteral("thslhbTable"), {
    col("代码", 67, K::Collated), col("名称", 67, K::Collated), col("席位", 243, K::Collated),
    col("涨幅", 54, K::Number, SIGN), col("机构净买入", 81, K::Amount, SIGN), col("游资净买入", 81, K::Amount, SIGN),
    col("所属概念", 243, K::Collated), col("同花顺人气", 74, K::Number), col("买方金额", 67, K::Amount),
    col("卖方金额", 67, K::Amount), col("净买金额", 67, K::Amount, SIGN), col("涨跌原因", 243, K::Collated),
}).sortedBy(3);

// The -1 pair says that no single column holds the code or the name; stocks may stand in any of
// the cells.
const TableDesc HXLH_PLATE_TABLE =
    TableDesc::of(QStringLiteral("hxlhbkTable"), blankColumns(5, 100)).unsorted().withCodeAndName(-1, -1).withColours(plateColour);
const TableDesc HXLH_LADDER_TABLE =
    TableDesc::of(QStringLiteral("hxlhscdxTable"), blankColumns(4, 100)).unsorted().withCodeAndName(-1, -1).withColours(noColour);
const TableDesc HXLH_DEALS_TABLE =
    TableDesc::of(QStringLiteral("hxlhTable"), blankColumns(5, 100)).unsorted().withCodeAndName(-1, -1).withColours(dealColour);

QList<QStringList> ladderRows(const QJsonObject &ladder, const QJsonObject &ladderNames)
{
    // Keys in text order ("10" between "1" and "2"); the last key is shown on top.
    const QStringList keys = ladder.keys();
    QList<QStringList> rows;
    // Walks backwards through the sorted keys. Keys "1", "2" and "10" sort as "1", "10", "2", so
    // the rows come out as "2", "10", "1".
    for (int i = keys.size() - 1; i >= 0; --i) {
        const QString &key = keys.at(i);
        QStringList row {ladderNames.value(key).toString()};
        const QJsonArray stocks = ladder.value(key).toArray();
        for (int s = 0; s < LADDER_STOCKS; ++s) {
            // Past the end of the list at() gives an undefined value and toArray() an empty array,
            // so this line holds for short levels too.
            const QJsonArray stock = stocks.at(s).toArray();
            // Each stock is an array of code and name, joined without a space. Missing stocks add
            // empty cells: a level with one stock gives label, stock and two blanks, so each row
            // has four cells.
            row << (s < stocks.size() ? stock.at(0).toString() + stock.at(1).toString() : QString());
        }
        rows.append(row);
    }
    return rows;
}

}
