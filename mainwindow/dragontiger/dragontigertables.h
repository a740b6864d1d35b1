#pragma once

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;

// The tables of the daily dragon-tiger pages (5, 18, 19 and 43), as data: the pages, the sort table and the tests
// read them here, without the pages' display code.
namespace dragontigertables {

enum LhxwCol { LhxwCode, LhxwName, LhxwChange, LhxwNetBuy = 9 };

extern const TableDesc YZLH_TABLE;
extern const TableDesc LHXW_TABLE;
extern const TableDesc THSLHB_TABLE;
// Page 18: no header labels, no sorting; the stock cells begin with the six-digit code.
extern const TableDesc HXLH_PLATE_TABLE;  // hxlhbkTable, 5 columns
extern const TableDesc HXLH_LADDER_TABLE; // hxlhscdxTable, 4 columns
extern const TableDesc HXLH_DEALS_TABLE;  // hxlhTable, 5 columns

// The market ladder as rows: the level's label and its first three stocks (code and name), the last key in text
// order on top.
QList<QStringList> ladderRows(const QJsonObject &ladder, const QJsonObject &ladderNames);

}
