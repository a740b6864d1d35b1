#include "screeningtables.h"

#include "common/tablerecipe.h"

namespace screeningtables {

namespace {
TableDesc resultTable(const QString &name, int codeColumn)
{
    TableDesc desc;
    desc.name = name;
    desc.links = Links::All;
    desc.sortable = false;
    desc.codeColumn = codeColumn;
    desc.nameColumn = -1;
    return desc;
}

// The framework's own section width: the monitoring tables set none.
constexpr int DEFAULT_WIDTH = 100;

ColumnDesc plain(const char *label, int width)
{
    return {QString::fromUtf8(label), width, SortKind::None, ColumnColour::Plain};
}

TableDesc fixed(const char *name, QList<ColumnDesc> columns, int codeColumn, int nameColumn)
{
    TableDesc desc;
    desc.name = QLatin1String(name);
    desc.columns = std::move(columns);
    desc.links = Links::All;
    desc.sortable = false;
    desc.codeColumn = codeColumn;
    desc.nameColumn = nameColumn;
    return desc;
}

QList<ColumnDesc> monitorColumns()
{
    return {plain("代码", DEFAULT_WIDTH), plain("名称", DEFAULT_WIDTH), plain("监控开始日期", DEFAULT_WIDTH),
            plain("监控结束日期", DEFAULT_WIDTH), plain("类别", DEFAULT_WIDTH)};
}

// Only the names of ChiNext stocks and the letters' link cells carry a colour here.
QColor letterColour(const QStringList &row, int column)
{
    if (column == 1 && row.value(0).startsWith(QLatin1String("30")))
        return tablecolours::CHINEXT;
    if (column == 4)
        return tablecolours::RISE;
    return QColor();
}

TableDesc makeWxhj()
{
    TableDesc desc = fixed("wxhjTable",
                           {plain("代码", 81), plain("名称", 81), plain("函件类型", 135), plain("日期", 94),
                            plain("文件详情", 135)},
                           0, 1);
    desc.colourRule = letterColour;
    return desc;
}

TableDesc makeZxg()
{
    QList<ColumnDesc> columns {plain("操作", 60)};
    for (const char *label : {"代码", "名称", "开盘价", "均价", "最高价", "跌停价", "振幅", "内盘", "外盘", "委比",
                              "量比"})
        columns.append(plain(label, 67));
    for (const char *label : {"实际流通", "流通值", "流通股"})
        columns.append(plain(label, 81));
    columns.append(plain("市盈利(动)", 74));
    columns.append(plain("市盈利(静)", 74));
    // Wide enough for its whole label.
    columns.append(plain("市盈利(TTM)", 81));
    columns.append(plain("市净率", 60));
    columns.append(plain("总股本", 74));
    columns.append(plain("涨停\n次数", 60));
    for (const char *label : {"溢价\n5%次数", "次日\n红盘率", "首板\n封板率", "首板\n破板率", "连板率"})
        columns.append(plain(label, 67));
    // The watch list shows the service's figures without colours.
    return fixed("zxgTable", columns, 1, -1);
}
}

const TableDesc DCZNXG_TABLE = resultTable(QStringLiteral("dcznxgTable"), 0);
// The answer carries the code in its last column.
const TableDesc THSWCXG_TABLE = resultTable(QStringLiteral("thswcxgTable"), -1);

const TableDesc DCSSGG_TABLE {QStringLiteral("dcssggTable"),
                              {{QStringLiteral("板块名称"), 81}, {QStringLiteral("板块涨幅"), 67},
                               {QStringLiteral("龙头股"), 67}, {QStringLiteral("涨幅"), 67}},
                              Links::None,
                              false,
                              -1,
                              Qt::DescendingOrder,
                              -1,
                              -1};

const TableDesc ZDJKSS_TABLE = fixed("zdjkssTable", monitorColumns(), 0, 1);
const TableDesc ZDJKHIS_TABLE = fixed("zdjkhisTable", monitorColumns(), 0, 1);
const TableDesc WXHJ_TABLE = makeWxhj();
const TableDesc ZXG_TABLE = makeZxg();

}
