#include "reviewtables.h"

#include "common/markettime.h"
#include "common/tablerecipe.h"

namespace reviewtables {

namespace {
using K = SortKind;
constexpr ColumnColour PLAIN = ColumnColour::Plain;
constexpr ColumnColour SIGN = ColumnColour::Auto;

ColumnDesc plain(const char *label, int width, K kind = K::None)
{
    return {QString::fromUtf8(label), width, kind, PLAIN};
}

TableDesc review(const char *name, QList<ColumnDesc> columns)
{
    TableDesc desc;
    desc.name = QLatin1String(name);
    desc.columns = std::move(columns);
    desc.links = Links::All;
    desc.sortable = false;
    return desc;
}
}

const TableDesc FXB_TABLE {
    QStringLiteral("fxbTable"),
    {
        plain("代码", 67, K::Collated), plain("名称", 67, K::Collated), plain("竞价\n量比", 40, K::Number),
        plain("主力", 40, K::Collated), plain("价格", 54, K::Number),
        {QStringLiteral("涨幅"), 54, K::Number, SIGN}, {QStringLiteral("竞价涨幅"), 54, K::Number, SIGN},
        plain("涨速", 47, K::Number), plain("连板", 67, K::BoardCount), plain("竞额", 67, K::Amount),
        {QStringLiteral("主力净额"), 67, K::Amount, SIGN}, plain("成交额", 67, K::Amount),
        plain("实际\n换手率", 54, K::Number), plain("换手率", 54, K::Number), plain("买成占比", 54, K::Number),
        plain("卖成占比", 54, K::Number), {QStringLiteral("净成占比"), 54, K::Number, SIGN},
        plain("买流占比", 54, K::Number), plain("卖流占比", 54, K::Number),
        {QStringLiteral("净流占比"), 54, K::Number, SIGN}, plain("量比", 40, K::Number),
        plain("实际流通", 67, K::Amount), plain("主力买", 67, K::Amount), plain("主力卖", 67, K::Amount),
        {QStringLiteral("300w\n大单净额"), 67, K::Amount, SIGN}, plain("收盘封单", 67, K::Amount),
        plain("最大封单", 67, K::Amount), plain("人气值\n排名", 54, K::Number), plain("排名\n变化", 27, K::Number),
        plain("所属板块", 108, K::Collated),
    },
    Links::All,
    true,
    10,
};

const TableDesc PMLD_TABLE = review("pmldTable", {plain("代码", 67), plain("名称", 67), plain("时间", 60),
                                                  plain("标签", 67), plain("概念", 81), plain("状态", 270)});
const TableDesc KQXY_TABLE = review("kqxyTable", {plain("代码", 67), plain("名称", 67),
                                                  {QStringLiteral("涨幅"), 60, K::None, SIGN},
                                                  {QStringLiteral("最大回撤"), 67, K::None, SIGN},
                                                  plain("所属板块", 162)});

void fillPmld(QTableWidget *table, const QList<QStringList> &rows)
{
    QList<QStringList> shown = rows;
    // Epoch seconds at the market's clock, whatever the machine's zone; a text that is no number is second 0.
    for (QStringList &row : shown)
        if (row.size() > 2)
            row[2] = markettime::secsText(row.at(2).toLongLong(), QStringLiteral("hh:mm"));
    fillTable(table, shown, PMLD_TABLE);
}

}
