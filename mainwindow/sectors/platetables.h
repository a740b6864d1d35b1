#pragma once

#include <QColor>
#include <QList>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// The tables of the hot-spot page (31), the live plate watch (37) and the plate intersection (38), as data: the
// pages, the sort table and the tests read them here.
namespace platetables {

extern const TableDesc XGBRDJD_TABLE;
extern const TableDesc XGBRDJD_PLATE_TABLE;
extern const TableDesc SSDPBK_TABLE;
extern const TableDesc SSDPGG_TABLE;
extern const TableDesc JJYP_TABLE;
extern const TableDesc BKDJ_TABLE;

// A limit-up time of the hot-spot rows: seconds since the epoch as "hh:mm:ss" on the exchange's clock, "0" as "--".
QString hotSpotTime(const QString &seconds);

// Fill a table from kept rows as its display slot does.
void fillXgbrdjd(Widget &window, QTableWidget *table, const QList<QStringList> &rows);

}
