#pragma once

#include <QList>
#include <QStringList>

class QTableWidget;
class Widget;
struct TableDesc;

// The small plate tables beside a stock list, and what a plate click shows in the list.
namespace platelists {

using FillRows = void (*)(Widget &, QTableWidget *, const QList<QStringList> &);

// A read-only plate table named and headed as its description says, its columns as wide as their contents.
QTableWidget *makePlateList(const QString &name, const TableDesc &desc);

// A plate click lists that plate's rows in the stock table: the table keeps its row count, the rows below stay
// empty, and the count shows the rows listed.
void showPlateRows(Widget &window, QTableWidget *table, const QList<QStringList> &rows, FillRows fill);

}
