#include "scantables.h"

namespace scantables {

namespace {
using K = SortKind;
}

// A click on the code or the name sorts nothing.
const TableDesc TDXSLB_TABLE = TableDesc::of(QStringLiteral("tdxslbTable"), {col("代码", 74, K::None),
    col("名称", 87, K::None), col("分数", 74, K::Number), col("风险项", 74, K::Number), col("安全项", 74, K::Number),
    col("风险", 1080, K::PlainText)}).sortedBy(int(SlbCol::Score)).withCodeAndName(0, -1);

// The two changes are red when they rise and green when they fall or stay at "0"; the rest keep the default.
const TableDesc AGGDRS_TABLE = TableDesc::of(QStringLiteral("aggdrsTable"), {col("代码", 108, K::Number),
    col("名称", 108, K::PlainText), col("股东人数", 108, K::Number),
    col("较上期人数变化(%)", 162, K::Number, ColumnColour::Auto), col("连续3期人数变化(%)", 162, K::Number, ColumnColour::Auto),
    col("筹码集中(亿)", 108, K::Number), col("股价", 108, K::Number), col("更新日期", 108, K::PlainText)})
    .sortedBy(int(GdrsCol::Holders))
    .withCodeAndName(0, -1);

}
