#include "platetables.h"

#include "common/helpers.h"
#include "common/tablerecipe.h"

namespace platetables {

namespace {
using K = SortKind;

ColumnDesc col(const char *label, int width, K kind, ColumnColour colour = ColumnColour::Plain)
{
    return {QString::fromUtf8(label), width, kind, colour};
}

ColumnDesc signed_(const char *label, int width, K kind)
{
    return col(label, width, kind, ColumnColour::Auto);
}

QColor chinextName(const QStringList &row)
{
    return row.value(0).startsWith(QLatin1String("30")) ? tablecolours::CHINEXT : QColor();
}

QColor xgbrdjdColour(const QStringList &row, int column)
{
    if (column == 1)
        return chinextName(row);
    if (column == 5 || column == 6)
        return tablecolours::RISE;
    return QColor();
}

// A change is red only with its plus sign: a change without one, "0" and an empty text included, is green.
QColor jjypColour(const QStringList &row, int column)
{
    if (column == 1)
        return chinextName(row);
    if (column == 3 || column == 4)
        return row.value(column).contains(QLatin1Char('+')) ? tablecolours::RISE : tablecolours::FALL;
    return QColor();
}

QColor bkdjColour(const QStringList &row, int column)
{
    switch (column) {
    case 1:
        return chinextName(row);
    case 7:
        return tablecolours::RISE;
    case 8:
        return tablecolours::FALL;
    case 3:
    case 6:
    case 18:
        return tablecolours::bySign(row.value(column));
    default:
        return QColor();
    }
}

TableDesc makeXgbrdjd()
{
    TableDesc d;
    d.name = QStringLiteral("xgbrdjdTable");
    d.columns = {col("代码", 74, K::Collated),      col("名称", 74, K::Collated),   col("主题", 74, K::Collated),
                 col("理由", 337, K::Collated),     col("几天几板", 81, K::BoardCount), col("最新价", 67, K::Number),
                 col("涨跌幅", 67, K::Number),      col("涨停时间", 81, K::Number), col("换手率", 74, K::Number),
                 col("流通市值", 94, K::Amount),    col("解读", 540, K::Collated)};
    d.indicatorColumn = 4;
    d.colourRule = xgbrdjdColour;
    return d;
}

TableDesc plateList(const char *name, const QStringList &labels)
{
    TableDesc d;
    d.name = QLatin1String(name);
    for (const QString &label : labels)
        d.columns.append({label, 80, K::None, ColumnColour::Plain});
    d.links = Links::None;
    d.sortable = false;
    d.codeColumn = -1;
    d.nameColumn = -1;
    return d;
}

TableDesc makeSsdpbk()
{
    TableDesc d;
    d.name = QStringLiteral("ssdpbkTable");
    d.columns = {col("题材代码", 67, K::Collated),     col("题材板块", 67, K::Collated),
                 col("强度", 54, K::Number),           signed_("涨幅", 54, K::Number),
                 col("涨停\n数", 40, K::Number),       signed_("涨速", 40, K::Number),
                 col("成交额", 67, K::Amount),         signed_("主力净额", 67, K::Amount),
                 signed_("主力买", 67, K::Amount),     signed_("主力卖", 67, K::Amount),
                 col("3百万净额", 67, K::Amount),      col("量比", 67, K::Number)};
    // The plate code is no stock code: the plate table reaches no terminal.
    d.links = Links::None;
    d.codeColumn = -1;
    d.nameColumn = -1;
    d.indicatorColumn = 2;
    return d;
}

TableDesc makeSsdpgg()
{
    TableDesc d;
    d.name = QStringLiteral("ssdpggTable");
    d.columns = {col("代码", 74, K::Collated),         col("名称", 74, K::Collated),
                 signed_("涨幅", 60, K::Number),       col("板位", 54, K::Collated),
                 signed_("净买率", 54, K::Number),     signed_("主力净额", 74, K::Amount),
                 col("流通市值", 81, K::Amount),       col("实际流通", 81, K::Amount),
                 col("行业板块", 162, K::Collated)};
    d.indicatorColumn = 5;
    return d;
}

TableDesc makeJjyp()
{
    // The forecast table keeps the header's default widths.
    const int w = 100;
    TableDesc d;
    d.name = QStringLiteral("ssdpjjypTable");
    d.columns = {col("代码", w, K::Collated),     col("名称", w, K::Collated),      col("竞价成交", w, K::Amount),
                 col("竞价涨幅", w, K::Number),   col("实时涨幅", w, K::Number),    col("最大额", w, K::Amount),
                 col("最终额", w, K::Amount),     col("隔夜单/首开额", w, K::Amount), col("首加额", w, K::Amount),
                 col("结束", w, K::Time),         col("板块", w, K::Collated),      col("现价", w, K::Number),
                 col("流通市值", w, K::Amount)};
    d.indicatorColumn = 4;
    d.colourRule = jjypColour;
    return d;
}

TableDesc makeBkdj()
{
    TableDesc d;
    d.name = QStringLiteral("bkdjTable");
    d.columns = {col("代码", 67, K::Collated),       col("名称", 67, K::Collated),      col("价格", 54, K::Number),
                 col("涨幅", 54, K::Number),         col("涨速", 40, K::Number),        col("主力", 40, K::Collated),
                 col("主力净额", 67, K::Amount),     col("主力买", 67, K::Amount),      col("主力卖", 67, K::Amount),
                 col("成交额", 67, K::Amount),       col("实际换手率", 67, K::Number),  col("换手率", 67, K::Number),
                 col("量比", 54, K::Number),         col("总市值", 67, K::Amount),      col("流通市值", 67, K::Amount),
                 col("实际流通", 67, K::Amount),     col("买成占比", 67, K::Number),    col("卖成占比", 67, K::Number),
                 col("净成占比", 67, K::Number),     col("买流占比", 67, K::Number),    col("卖流占比", 67, K::Number),
                 col("净流占比", 67, K::Number),     col("区间涨幅", 67, K::Number),    col("板块名称", 135, K::Collated)};
    d.indicatorColumn = 3;
    d.colourRule = bkdjColour;
    return d;
}
}

const TableDesc XGBRDJD_TABLE = makeXgbrdjd();
const TableDesc XGBRDJD_PLATE_TABLE = plateList("xgbrdjdPlateTable", {QStringLiteral("板块"), QStringLiteral("数量")});
const TableDesc SSDPBK_TABLE = makeSsdpbk();
const TableDesc SSDPGG_TABLE = makeSsdpgg();
const TableDesc JJYP_TABLE = makeJjyp();
const TableDesc BKDJ_TABLE = makeBkdj();

QString hotSpotTime(const QString &seconds)
{
    return clockTimeOfSeconds(seconds);
}

void fillXgbrdjd(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    QList<QStringList> shown = rows;
    for (QStringList &row : shown)
        if (row.size() > 7)
            row[7] = hotSpotTime(row.at(7));
    fillTable(table, shown, XGBRDJD_TABLE);
}

}
