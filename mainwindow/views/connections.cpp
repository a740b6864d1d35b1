/*
 * Expands a result table into rows: first the menu slots that menutable lists for it, then one
 * click row for each terminal link that linkSlots() names.
 */
#include "connections.h"

#include <QSet>

#include "mainwindow/views/menutable.h"

namespace wiring {

QVector<QByteArray> linkSlots(const QString &linkWord, Links links)
{
    QVector<QByteArray> out;
    if (links == Links::None || linkWord.isEmpty())
        return out;
    // "ztb" gives on_ztbWidgetItemClicked(QTableWidgetItem*), then the same with THS before the
    // bracket; Links::All adds ZNZ and DFCF.
    const QByteArray base = "on_" + linkWord.toLatin1() + "WidgetItemClicked";
    QList<QByteArray> suffixes {"", "THS"};
    if (links == Links::All)
        suffixes << "ZNZ" << "DFCF";
    for (const QByteArray &suffix : suffixes)
        out.append(base + suffix + "(QTableWidgetItem*)");
    return out;
}

void addTableRows(QVector<Connection> &rows, int page, const QByteArray &table, const char *linkWord, Links links)
{
    for (const QByteArray &slot : menutable::menuSlotsOf(table))
        rows.append({page, table, "customContextMenuRequested(QPoint)", slot});
    for (const QByteArray &slot : linkSlots(QLatin1String(linkWord), links))
        rows.append({page, table, "itemClicked(QTableWidgetItem*)", slot});
}

}
