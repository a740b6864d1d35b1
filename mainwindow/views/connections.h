#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "common/tabledesc.h"

// The window's connections to its own slots, as data (views/connectionlist.cpp). The window connects only what
// this list names, each connection once. A test checks the list against the window.
namespace wiring {

constexpr int BARS = -1; // the header and bottom bars, the form's own controls

struct Connection
{
    int page;
    QByteArray sender; // object name; empty for a slot the window calls by name (a timer tick, a key)
    QByteArray signal; // normalised signature
    QByteArray slot;   // normalised signature of a Widget slot
};

// Every connection and every call by name that the window makes, grouped by page.
const QVector<Connection> &expectedConnections();

// The rows of a result table: its menus (views/menutable.cpp), and its item clicks to the terminal links of linkWord.
void addTableRows(QVector<Connection> &rows, int page, const QByteArray &table, const char *linkWord, Links links);
QVector<QByteArray> linkSlots(const QString &linkWord, Links links);

// What the window did with each connection it was asked to make.
struct Attempt
{
    QString sender;
    QByteArray signal;
    QByteArray slot;
    bool made; // false: the connection failed, or it was there already
};

}
