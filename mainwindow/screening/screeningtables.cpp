#include "screeningtables.h"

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

}
