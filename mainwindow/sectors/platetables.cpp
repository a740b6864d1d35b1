/*
 * Describes six tables as constant data, with their labels, widths, sort kinds and colours, and
 * turns the time column of one of them into clock text. Colours come about in two ways: a column
 * marked SIGN carries its rule in its own description, while three of the tables name a function
 * that gets the row's texts and a column index. Those functions find cells by position, so the
 * enums have to follow the column lists further down.
 */
#include "platetables.h"

#include "common/helpers.h"
#include "common/tablerecipe.h"

namespace platetables {

namespace {
using K = SortKind;
constexpr ColumnColour SIGN = ColumnColour::Auto;

// Positions in a row are also the column numbers of XGBRDJD_TABLE: 5 is 最新价 and 6 is 涨跌幅. A column
// put in before them there has to move these numbers too.
enum XgbrdjdCol { XgbrdjdCode, XgbrdjdName, XgbrdjdPrice = 5, XgbrdjdChange = 6 };
enum JjypCol { JjypCode, JjypName, JjypAuctionTurnover, JjypAuctionChange, JjypChange };
// Numbered after BKDJ_TABLE, with gaps for columns that take no colour: 净成占比, for example, is the
// nineteenth label of the list and so 18.
enum BkdjCol {
    BkdjCode, BkdjName, BkdjChange = 3, BkdjMainNet = 6, BkdjMainBuy = 7, BkdjMainSell = 8, BkdjNetDealRatio = 18
};

// A code such as "301001" gives the name its own colour. A row without a code reads as empty text
// and gets the invalid QColor, which the colour functions here return for a cell without a rule.
QColor chinextName(const QStringList &row)
{
    // Every table here has the code first.
    return row.value(0).startsWith(QLatin1String("30")) ? tablecolours::CHINEXT : QColor();
}

QColor xgbrdjdColour(const QStringList &row, int column)
{
    if (column == XgbrdjdName)
        return chinextName(row);
    // Red by column alone, without a look at the text; bkdjColour goes by the sign for its change
    // column.
    if (column == XgbrdjdPrice || column == XgbrdjdChange)
        return tablecolours::RISE;
    return QColor();
}

// A change is red only with its plus sign: a change without one, "0" and an empty text included, is green.
QColor jjypColour(const QStringList &row, int column)
{
    if (column == JjypName)
        return chinextName(row);
    if (column == JjypAuctionChange || column == JjypChange)
        return row.value(column).contains(QLatin1Char('+')) ? tablecolours::RISE : tablecolours::FALL;
    return QColor();
}

QColor bkdjColour(const QStringList &row, int column)
{
    switch (column) {
    case BkdjName:
        return chinextName(row);
    // The buy and sell columns have fixed colours, whatever sign their text has; the change and
    // the net columns below go by theirs.
    case BkdjMainBuy:
        return tablecolours::RISE;
    case BkdjMainSell:
        return tablecolours::FALL;
    case BkdjChange:
    case BkdjMainNet:
    case BkdjNetDealRatio:
        return tablecolours::bySign(row.value(column));
    default:
        return QColor();
    }
}

}

// Column 7 sorts as a number because the kept rows hold seconds there; the clock text exists just
// in the copy that fillXgbrdjd shows.
const TableDesc XGBRDJD_TABLE = TableDesc::of(QStringLiteral("xgbrdjdTable"), {col("代码", 74, K::Collated),
    col("名称", 74, K::Collated), col("主题", 74, K::Collated), col("理由", 337, K::Collated),
    col("几天几板", 81, K::BoardCount), col("最新价", 67, K::Number), col("涨跌幅", 67, K::Number),
    col("涨停时间", 81, K::Number), col("换手率", 74, K::Number), col("流通市值", 94, K::Amount), col("解读", 540, K::Collated)})
    .sortedBy(4)
    .withColours(xgbrdjdColour);

const TableDesc XGBRDJD_PLATE_TABLE = TableDesc::of(QStringLiteral("xgbrdjdPlateTable"), {col("板块", 80), col("数量", 80)})
                                          .unsorted()
                                          .withLinks(Links::None)
                                          .withCodeAndName(-1, -1);

// The plate code is no stock code: the plate table reaches no terminal.
const TableDesc SSDPBK_TABLE = TableDesc::of(QStringLiteral("ssdpbkTable"), {col("题材代码", 67, K::Collated),
    col("题材板块", 67, K::Collated), col("强度", 54, K::Number), col("涨幅", 54, K::Number, SIGN),
    col("涨停\n数", 40, K::Number), col("涨速", 40, K::Number, SIGN), col("成交额", 67, K::Amount),
    col("主力净额", 67, K::Amount, SIGN), col("主力买", 67, K::Amount, SIGN), col("主力卖", 67, K::Amount, SIGN),
    col("3百万净额", 67, K::Amount), col("量比", 67, K::Number)})
    .sortedBy(2)
    .withLinks(Links::None)
    .withCodeAndName(-1, -1);

const TableDesc SSDPGG_TABLE = TableDesc::of(QStringLiteral("ssdpggTable"), {col("代码", 74, K::Collated),
    col("名称", 74, K::Collated), col("涨幅", 60, K::Number, SIGN), col("板位", 54, K::Collated),
    col("净买率", 54, K::Number, SIGN), col("主力净额", 74, K::Amount, SIGN), col("流通市值", 81, K::Amount),
    col("实际流通", 81, K::Amount), col("行业板块", 162, K::Collated)}).sortedBy(5);

// The forecast table keeps the header's default widths.
const TableDesc JJYP_TABLE = TableDesc::of(QStringLiteral("ssdpjjypTable"), {col("代码", 100, K::Collated),
    col("名称", 100, K::Collated), col("竞价成交", 100, K::Amount), col("竞价涨幅", 100, K::Number),
    col("实时涨幅", 100, K::Number), col("最大额", 100, K::Amount), col("最终额", 100, K::Amount),
    col("隔夜单/首开额", 100, K::Amount), col("首加额", 100, K::Amount), col("结束", 100, K::Time),
    col("板块", 100, K::Collated), col("现价", 100, K::Number), col("流通市值", 100, K::Amount)})
    .sortedBy(4)
    .withColours(jjypColour);

// No column is marked SIGN here: the colouring is left to bkdjColour, so a moved column needs its
// number changed in BkdjCol.
const TableDesc BKDJ_TABLE = TableDesc::of(QStringLiteral("bkdjTable"), {col("代码", 67, K::Collated),
    col("名称", 67, K::Collated), col("价格", 54, K::Number), col("涨幅", 54, K::Number), col("涨速", 40, K::Number),
    col("主力", 40, K::Collated), col("主力净额", 67, K::Amount), col("主力买", 67, K::Amount), col("主力卖", 67, K::Amount),
    col("成交额", 67, K::Amount), col("实际换手率", 67, K::Number), col("换手率", 67, K::Number), col("量比", 54, K::Number),
    col("总市值", 67, K::Amount), col("流通市值", 67, K::Amount), col("实际流通", 67, K::Amount), col("买成占比", 67, K::Number),
    col("卖成占比", 67, K::Number), col("净成占比", 67, K::Number), col("买流占比", 67, K::Number), col("卖流占比", 67, K::Number),
    col("净流占比", 67, K::Number), col("区间涨幅", 67, K::Number), col("板块名称", 135, K::Collated)})
    .sortedBy(3)
    .withColours(bkdjColour);

QString hotSpotTime(const QString &seconds)
{
    return clockTimeOfSeconds(seconds);
}

// The window is not needed, but the parameter stays: the sort table takes this function as its
// filler, with this signature.
void fillXgbrdjd(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    // A copy, because the caller's rows must keep their seconds: converted in place, they would no
    // longer sort as numbers and the next fill would convert clock text again.
    QList<QStringList> shown = rows;
    // A row of seven fields or fewer has no time at index 7 and is shown as it came.
    for (QStringList &row : shown)
        if (row.size() > 7)
            row[7] = hotSpotTime(row.at(7));
    fillTable(table, shown, XGBRDJD_TABLE);
}

}
