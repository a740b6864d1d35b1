#pragma once

#include <QList>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;

// The tables of the fund-flow page (44), as data: the page, the sort table and the tests read them here.
namespace fundflowtables {

extern const TableDesc ZLZJTS_TABLE;
extern const TableDesc SSDD_TABLE;

// The big orders in the reply's order, centred; sells green and buys red across the whole row.
void fillSsdd(QTableWidget *table, const QList<QStringList> &rows);

}
