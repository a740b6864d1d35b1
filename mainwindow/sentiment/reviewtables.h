#pragma once

#include <QList>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// The tables of the bellwether page (41) and the market review page (45), as data: the pages, the sort table and
// the tests read them here.
namespace reviewtables {

extern const TableDesc FXB_TABLE;
extern const TableDesc PMLD_TABLE;
extern const TableDesc KQXY_TABLE;

// The highlights with their event time (epoch seconds) shown as market "hh:mm".
void fillPmld(QTableWidget *table, const QList<QStringList> &rows);

}
