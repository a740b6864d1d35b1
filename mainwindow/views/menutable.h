#pragma once

#include <QByteArray>
#include <QSet>
#include <QVector>

// The context menus of the result tables, as data: which table opens which menu slot on a right click. A page that
// builds its table connects it through connectTable and the connection list, which take the rows from here; a
// table whose page is not built yet is on the list still to come, and a test checks that it is not wired.
namespace menutable {

struct MenuRow
{
    int page;
    QByteArray table; // object name
    QByteArray slot;  // normalised signature of a Widget slot taking the viewport point
};

const QVector<MenuRow> &menuRows();
// The menu slots of a table, in connection order; empty for a table without a menu.
QVector<QByteArray> menuSlotsOf(const QByteArray &table);

}
