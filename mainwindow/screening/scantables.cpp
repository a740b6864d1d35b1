#include "scantables.h"

namespace scantables {

namespace {
using K = SortKind;

ColumnDesc col(const char *label, int width, K kind, ColumnColour colour = ColumnColour::Plain)
{
    return {QString::fromUtf8(label), width, kind, colour};
}

TableDesc makeTdxslb()
{
    TableDesc d;
    d.name = QStringLiteral("tdxslbTable");
    // A click on the code or the name sorts nothing.
    d.columns = {col("代码", 74, K::None),   col("名称", 87, K::None),   col("分数", 74, K::Number),
                 col("风险项", 74, K::Number), col("安全项", 74, K::Number), col("风险", 1080, K::PlainText)};
    d.indicatorColumn = int(SlbCol::Score);
    d.nameColumn = -1;
    return d;
}

TableDesc makeAggdrs()
{
    TableDesc d;
    d.name = QStringLiteral("aggdrsTable");
    // The two changes are red when they rise and green when they fall or stay at "0"; the rest keep the default.
    d.columns = {col("代码", 108, K::Number),
                 col("名称", 108, K::PlainText),
                 col("股东人数", 108, K::Number),
                 col("较上期人数变化(%)", 162, K::Number, ColumnColour::Auto),
                 col("连续3期人数变化(%)", 162, K::Number, ColumnColour::Auto),
                 col("筹码集中(亿)", 108, K::Number),
                 col("股价", 108, K::Number),
                 col("更新日期", 108, K::PlainText)};
    d.indicatorColumn = int(GdrsCol::Holders);
    d.nameColumn = -1;
    return d;
}
}

const TableDesc TDXSLB_TABLE = makeTdxslb();
const TableDesc AGGDRS_TABLE = makeAggdrs();

}
