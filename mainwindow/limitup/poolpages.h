#pragma once

#include <QList>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// The limit-up pool tables of pages 8, 9, 15 and 29, shared by their page builders and the sort table.
namespace poolpages {

extern const TableDesc ZTB_TABLE;
extern const TableDesc ZHABAN_TABLE;
extern const TableDesc THSZT_TABLE;
extern const TableDesc XGBZT_TABLE;
extern const TableDesc XGBZT_PLATE_TABLE;

// Header-click refills: the cells in each table's own styles (seal times as local "hh:mm:ss").
void refillZtb(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
void refillZhaban(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
void refillThszt(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
void refillXgbzt(Widget &window, QTableWidget *table, const QList<QStringList> &rows);

// Unix seconds as the machine's local clock time; a text that is no number reads as second 0.
QString localTimeOfSeconds(const QString &seconds);

}
