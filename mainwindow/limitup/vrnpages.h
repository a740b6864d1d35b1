#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// The tables of the VRN and Cailianshe limit-up pages, shared with the sort table.
namespace vrnpages {
extern const TableDesc VRNZT_TABLE;
extern const TableDesc CLSZT_TABLE;

// A limit-up time in seconds since the epoch as local "hh:mm:ss"; other texts are shown as they came.
QString limitUpTime(const QString &text);
// The plate a VRN reason text names: the text before its count in parentheses.
QString reasonPlate(const QString &reason);

// Fills a stock table as its display slot does (the VRN table shows its times as clock times).
void fillVrnzt(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
void fillClszt(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
}
