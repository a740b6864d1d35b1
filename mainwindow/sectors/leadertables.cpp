/*
 * Describes two tables as data and picks the text colours of the first. The position of an entry
 * in a column list is its column number, and jrlyColour casts that number to LyCol, so moving an
 * entry without the enum would colour the wrong column.
 */
#include "leadertables.h"

#include "common/tablerecipe.h"
#include "common/vrnapi.h"

namespace leadertables {

namespace {
using K = SortKind;
using vrnapi::LyCol;
}

const TableDesc JRLY_TABLE = TableDesc::of(QStringLiteral("jrlyTable"), {col("代码", 81, K::Collated),
    col("名称", 81, K::Collated), col("领涨", 47, K::Collated), col("领涨\n次数", 40, K::Number), col("价格", 54, K::Number),
    col("竞价\n量比", 60, K::Number), col("竞价金额", 67, K::Amount), col("竞价\n涨幅", 60, K::Number),
    col("涨幅", 60, K::Number), col("连板", 54, K::BoardCount), col("涨速", 54, K::Number), col("主力净额", 67, K::Amount),
    col(">300w\n大单净额", 67, K::Amount), col("主力买", 67, K::Amount), col("主力卖", 67, K::Amount),
    col("板块", 135, K::Collated), col("区间\n涨幅", 54, K::Number), col("成交额", 67, K::Amount),
    col("实际流通", 67, K::Amount), col("实际换手", 60, K::Number), col("净流占比", 60, K::Number), col("量比", 54, K::Number),
    col("收盘封单", 81, K::Amount), col("最大封单", 81, K::Amount)}).sortedBy(int(LyCol::Change)).withColours(jrlyColour);

// The plate lists keep their order and their sections in place.
const TableDesc AG_TABLE =
    TableDesc::of(QStringLiteral("agTable"), {col("代码", 81), col("名称", 81), col("所属概念板块", 2702)})
        .fixed()
        .withCodeAndName(0, -1);

QColor jrlyColour(const QStringList &row, int column)
{
    switch (LyCol(column)) {
    case LyCol::Name:
        // The name cell takes its colour from the code cell of the same row: "300750" gives the
        // ChiNext colour, "600519" none.
        return row.value(int(LyCol::Code)).startsWith(QLatin1String("30")) ? tablecolours::CHINEXT : QColor();
    case LyCol::Leader:
        return LEADER_COLOUR;
    case LyCol::AuctionChange:
    case LyCol::Change:
    case LyCol::MainNet:
    case LyCol::Big3MNet: {
        const QString text = row.value(column);
        // Only the text is tested, no number is parsed, so a value with a unit works too. "-1.2"
        // is a fall, "0.00" a rise, and a cell missing from a short row reads as empty and counts
        // as a fall.
        return text.isEmpty() || text.contains(QLatin1Char('-')) ? tablecolours::FALL : tablecolours::RISE;
    }
    default:
        return QColor();
    }
}

}
