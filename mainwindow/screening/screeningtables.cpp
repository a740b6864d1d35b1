#include "screeningtables.h"

#include "common/tablerecipe.h"

namespace screeningtables {

namespace {
// The framework's own section width: the monitoring tables set none.
constexpr int DEFAULT_WIDTH = 100;

QList<ColumnDesc> monitorColumns()
{
    return {col("代码", DEFAULT_WIDTH), col("名称", DEFAULT_WIDTH), col("监控开始日期", DEFAULT_WIDTH),
            col("监控结束日期", DEFAULT_WIDTH), col("类别", DEFAULT_WIDTH)};
}

enum WxhjCol { WxhjCode, WxhjName, WxhjKind, WxhjDate, WxhjFile };

// Only the names of ChiNext stocks and the letters' link cells carry a colour here.
QColor letterColour(const QStringList &row, int column)
{
    if (column == WxhjName && row.value(WxhjCode).startsWith(QLatin1String("30")))
        return tablecolours::CHINEXT;
    if (column == WxhjFile)
        return tablecolours::RISE;
    return QColor();
}

TableDesc makeZxg()
{
    QList<ColumnDesc> columns {col("操作", 60)};
    for (const char *label : {"代码", "名称", "开盘价", "均价", "最高价", "跌停价", "振幅", "内盘", "外盘", "委比",
                              "量比"})
        columns.append(col(label, 67));
    for (const char *label : {"实际流通", "流通值", "流通股"})
        columns.append(col(label, 81));
    columns.append(col("市盈利(动)", 74));
    columns.append(col("市盈利(静)", 74));
    // Wide enough for its whole label.
    columns.append(col("市盈利(TTM)", 81));
    columns.append(col("市净率", 60));
    columns.append(col("总股本", 74));
    columns.append(col("涨停\n次数", 60));
    for (const char *label : {"溢价\n5%次数", "次日\n红盘率", "首板\n封板率", "首板\n破板率", "连板率"})
        columns.append(col(label, 67));
    // The watch list shows the service's figures without colours.
    return TableDesc::of(QStringLiteral("zxgTable"), columns).unsorted().withCodeAndName(1, -1);
}
}

const TableDesc DCZNXG_TABLE = TableDesc::of(QStringLiteral("dcznxgTable"), {}).unsorted().withCodeAndName(0, -1);
// The answer carries the code in its last column.
const TableDesc THSWCXG_TABLE =
    TableDesc::of(QStringLiteral("thswcxgTable"), {}).unsorted().withCodeAndName(-1, -1);

const TableDesc DCSSGG_TABLE {QStringLiteral("dcssggTable"),
                              {{QStringLiteral("板块名称"), 81}, {QStringLiteral("板块涨幅"), 67},
                               {QStringLiteral("龙头股"), 67}, {QStringLiteral("涨幅"), 67}},
                              Links::None,
                              false,
                              -1,
                              Qt::DescendingOrder,
                              -1,
                              -1};

// The monitoring tables keep the service's order and their sections in place.
const TableDesc ZDJKSS_TABLE = TableDesc::of(QStringLiteral("zdjkssTable"), monitorColumns()).fixed();
const TableDesc ZDJKHIS_TABLE = TableDesc::of(QStringLiteral("zdjkhisTable"), monitorColumns()).fixed();
const TableDesc WXHJ_TABLE =
    TableDesc::of(QStringLiteral("wxhjTable"), {col("代码", 81), col("名称", 81), col("函件类型", 135), col("日期", 94),
                                                col("文件详情", 135)})
        .fixed()
        .withColours(letterColour);
const TableDesc ZXG_TABLE = makeZxg();

}
