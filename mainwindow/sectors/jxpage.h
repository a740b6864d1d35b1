#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// The three tables of the selection page, shared with the sort table.
namespace jxpage {
extern const TableDesc JX_TABLE;  // tableWidget1: the plate ranking, code in column 12
extern const TableDesc ZBK_TABLE; // tableWidget2: sub-plates; kept rows carry the code as a third, hidden text
extern const TableDesc GG_TABLE;  // tableWidget3: the stocks of the picked plate

// Fill as the display slots do; column 0 of the plate tables carries the plate code as user data.
void fillJx(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
void fillZbk(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
void fillGg(Widget &window, QTableWidget *table, const QList<QStringList> &rows);

// The watch-list colour from its packed decimal text: red + 256 * green + 65536 * blue.
QColor watchListColour(const QString &packed);
}
