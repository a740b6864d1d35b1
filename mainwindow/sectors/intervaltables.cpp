/*
 * Describes the two interval tables as constants, giving each column its label, width, sort kind
 * and, where needed, a colour rule. The first sort is by the change column, whose index comes from
 * the vrnapi enums, so the order of the columns here has to agree with them.
 */
#include "intervaltables.h"

#include "common/vrnapi.h"

namespace intervaltables {

namespace {
using K = SortKind;
using vrnapi::QjtjCol;
using vrnapi::QjtjggCol;
}

// A plate is no stock: the table links to no terminal and has no ChiNext names.
const TableDesc QJTJBK_TABLE = TableDesc::of(QStringLiteral("qjtjbkTable"), {col("板块代码", 74, K::Collated),
    col("名称", 87, K::Collated), col("区间\n涨幅", 60, K::Number, ColumnColour::Auto), col("区间\n成交", 74, K::Amount),
    col("区间\n净额", 67, K::Amount, ColumnColour::Auto), col("主力买", 67, K::Amount), col("主力卖", 74, K::Amount),
    col("流通\n市值", 81, K::Amount), col("净流入\n天数", 60, K::Number)})
    .sortedBy(int(QjtjCol::Change))
    .withLinks(Links::None)
    .withCodeAndName(-1, -1);

// Its rows are stocks, so unlike the plate table it keeps the defaults for links and for the code
// and name columns.
const TableDesc QJTJZB_TABLE = TableDesc::of(QStringLiteral("qjtjzbTable"), {col("代码", 67, K::Collated),
    col("名称", 81, K::Collated), col("主力", 67, K::Collated), col("区间涨幅", 67, K::Number, ColumnColour::Auto),
    col("区间净额", 81, K::Amount, ColumnColour::Auto), col("主力买", 81, K::Amount), col("主力卖", 81, K::Amount),
    col("区间成交", 81, K::Amount), col("实际流通", 81, K::Amount), col("实际换手", 67, K::Number),
    col("所属板块", 162, K::Collated), col("净流入天数", 67, K::Number)}).sortedBy(int(QjtjggCol::Change));

}
