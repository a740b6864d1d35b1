#pragma once

#include <QList>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// The tables of the popularity page (3), the trend-stock page (4) and the new-high page (34), as data: the pages,
// the sort table and the tests read them here, without the pages' display code.
namespace sentimenttables {

extern const TableDesc RQB_TGB_TABLE;
extern const TableDesc RQB_TDX_TABLE;
extern const TableDesc RQB_VRN_TABLE;
extern const TableDesc RQB_THS_TABLE;
extern const TableDesc RQB_DC_TABLE;
extern const TableDesc ZQFK_TABLE;
extern const TableDesc BRXG_TABLE;
extern const TableDesc BRXGXZ_TABLE;

// One popularity table filled in its colours: ChiNext names orange, the VRN rank change red for a rise, changes
// and DC prices red above 0, the TDX change by sign.
void fillPopularity(QTableWidget *table, const QList<QStringList> &rows, const TableDesc &desc);
// The trend-stock table: the change red above 0, the time of the kept epoch seconds as market "hh:mm".
void fillZqfk(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
// A new-high group table: the name shown with the group code as its user data, the total and the added count.
void fillGroups(QTableWidget *table, const QList<QStringList> &rows);
// A new-high stock table: the change by sign.
void fillGroupStocks(QTableWidget *table, const QList<QStringList> &rows);

}
