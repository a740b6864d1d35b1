#include "fundflowtables.h"

#include <QTableWidget>

#include "common/tablerecipe.h"

namespace fundflowtables {

namespace {
using K = SortKind;
constexpr ColumnColour PLAIN = ColumnColour::Plain;
constexpr ColumnColour SIGN = ColumnColour::Auto;

enum SsddCol { Time, Amount, Volume, Price, Kind };

QColor bySide(const QStringList &row, int)
{
    return row.value(Kind).contains(QStringLiteral("卖")) ? tablecolours::FALL : tablecolours::RISE;
}

TableDesc ssddTable()
{
    TableDesc desc;
    desc.name = QStringLiteral("ssddTable");
    for (const char *label : {"时间", "金额", "成交量", "均价", "买卖"})
        desc.columns.append({QString::fromUtf8(label), 94, K::None, PLAIN});
    desc.links = Links::None;
    desc.sortable = false;
    desc.codeColumn = -1;
    desc.nameColumn = -1;
    desc.colourRule = bySide;
    return desc;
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

const TableDesc SSDD_TABLE = ssddTable();

void fillSsdd(QTableWidget *table, const QList<QStringList> &rows)
{
    fillTable(table, rows, SSDD_TABLE);
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            if (QTableWidgetItem *item = table->item(r, c))
                item->setTextAlignment(Qt::AlignCenter);
}

}
