/*
 * Describes two tables as data and fills the second of them. The ranking is coloured column by
 * column through SIGN and PLAIN, whereas the order table gets one colour for a whole row from
 * bySide. Its fill goes through fillTable first and then centres the items.
 */
#include "fundflowtables.h"

#include <QTableWidget>

#include "common/tablerecipe.h"

namespace fundflowtables {

namespace {
using K = SortKind;
constexpr ColumnColour PLAIN = ColumnColour::Plain;
constexpr ColumnColour SIGN = ColumnColour::Auto;

// In the order of the columns of SSDD_TABLE; Kind is 4, the 买卖 column.
enum SsddCol { Time, Amount, Volume, Price, Kind };

QColor bySide(const QStringList &row, int)
{
    // The column is ignored, so all cells of a row agree. A row without 卖, even one too short to
    // have the field, is red.
    return row.value(Kind).contains(QStringLiteral("卖")) ? tablecolours::FALL : tablecolours::RISE;
}

}

const TableDesc ZLZJTS_TABLE {
    QStringLiteral("zlzjtsTable"),
    {
        {QStringLiteral("代码"), 67, K::Collated, PLAIN}, {QStringLiteral("名称"), 67, K::Collated, PLAIN},
        {QStringLiteral("最新价"), 67, K::Number, PLAIN}, {QStringLiteral("跌涨幅"), 54, K::Number, SIGN},
        {QStringLiteral("主力净额"), 67, K::Amount, SIGN}, {QStringLiteral("主力净\n占比"), 67, K::Number, SIGN},
        {QStringLiteral("超大单\n净额"), 67, K::Amount, SIGN}, {QStringLiteral("超大单\n净占比"), 74, K::Number, SIGN},
        {QStringLiteral("大单净额"), 67, K::Amount, SIGN}, {QStringLiteral("大单净\n占比"), 67, K::Number, SIGN},
        {QStringLiteral("中单净额"), 67, K::Amount, SIGN}, {QStringLiteral("中单净\n占比"), 67, K::Number, SIGN},
        {QStringLiteral("小单净额"), 67, K::Amount, SIGN}, {QStringLiteral("小单净\n占比"), 67, K::Number, SIGN},
    },
    Links::All,
    true,
    3,
};

// The rows keep the service's order and the sections stay in place.
const TableDesc SSDD_TABLE = TableDesc::of(QStringLiteral("ssddTable"), {col("时间", 94), col("金额", 94),
    col("成交量", 94), col("均价", 94), col("买卖", 94)})
    .fixed()
    .withLinks(Links::None)
    .withCodeAndName(-1, -1)
    .withColours(bySide);

void fillSsdd(QTableWidget *table, const QList<QStringList> &rows)
{
    fillTable(table, rows, SSDD_TABLE);
    // Comes after the fill because the alignment belongs to the items, and new rows bring new
    // ones. Cells without an item are skipped.
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            if (QTableWidgetItem *item = table->item(r, c))
                item->setTextAlignment(Qt::AlignCenter);
}

}
