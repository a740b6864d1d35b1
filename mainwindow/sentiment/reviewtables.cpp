/*
 * Describes the columns of three tables as data and fills the one that needs its time converted.
 * The descriptions carry heading, width, sort kind and colour per column, so pages and sorting
 * work from the same source.
 */
#include "reviewtables.h"

#include "common/markettime.h"
#include "common/tablerecipe.h"

namespace reviewtables {

namespace {
using K = SortKind;
constexpr ColumnColour SIGN = ColumnColour::Auto;
}

// The columns stand in the order of the row fields. Widget::fxbSortColumn holds an index into this
// list, so a column inserted in the middle shifts the meaning of the indexes after it.
const TableDesc FXB_TABLE {
    QStringLiteral("fxbTable"),
    {
        col("代码", 67, K::Collated), col("名称", 67, K::Collated), col("竞价\n量比", 40, K::Number),
        col("主力", 40, K::Collated), col("价格", 54, K::Number),
        col("涨幅", 54, K::Number, SIGN), col("竞价涨幅", 54, K::Number, SIGN),
        col("涨速", 47, K::Number), col("连板", 67, K::BoardCount), col("竞额", 67, K::Amount),
        col("主力净额", 67, K::Amount, SIGN), col("成交额", 67, K::Amount),
        col("实际\n换手率", 54, K::Number), col("换手率", 54, K::Number), col("买成占比", 54, K::Number),
        col("卖成占比", 54, K::Number), col("净成占比", 54, K::Number, SIGN),
        col("买流占比", 54, K::Number), col("卖流占比", 54, K::Number),
        col("净流占比", 54, K::Number, SIGN), col("量比", 40, K::Number),
        col("实际流通", 67, K::Amount), col("主力买", 67, K::Amount), col("主力卖", 67, K::Amount),
        col("300w\n大单净额", 67, K::Amount, SIGN), col("收盘封单", 67, K::Amount),
        col("最大封单", 67, K::Amount), col("人气值\n排名", 54, K::Number), col("排名\n变化", 27, K::Number),
        col("所属板块", 108, K::Collated),
    },
    Links::All,
    true,
    10,
};

// The review tables keep the worker's order: no sorting, no moving sections.
const TableDesc PMLD_TABLE = TableDesc::of(QStringLiteral("pmldTable"), {col("代码", 67), col("名称", 67),
    col("时间", 60), col("标签", 67), col("概念", 81), col("状态", 270)}).fixed();
// K::None is written out only to reach the colour, which comes after the sort kind in col().
const TableDesc KQXY_TABLE = TableDesc::of(QStringLiteral("kqxyTable"), {col("代码", 67), col("名称", 67),
    col("涨幅", 60, K::None, SIGN), col("最大回撤", 67, K::None, SIGN), col("所属板块", 162)}).fixed();

void fillPmld(QTableWidget *table, const QList<QStringList> &rows)
{
    // A copy, because the caller keeps the original rows with their epoch seconds; a second
    // conversion of "hh:mm" text would read as no number.
    QList<QStringList> shown = rows;
    // Epoch seconds at the market's clock, whatever the machine's zone; a text that is no number is second 0.
    for (QStringList &row : shown)
        if (row.size() > 2)
            row[2] = markettime::secsText(row.at(2).toLongLong(), QStringLiteral("hh:mm"));
    // Rows with fewer than three fields have no time and arrive here unchanged.
    fillTable(table, shown, PMLD_TABLE);
}

}
