#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "common/tabledesc.h"

// The window's connections to its own slots, as data (views/connectionlist.cpp). The window connects only what
// this list names; a slot that a later page builds is on the list of slots still to come, and its connection is
// left out until the slot exists. A test checks both lists against the window.
namespace wiring {

constexpr int BARS = -1; // the header and bottom bars, the form's own controls

struct Connection
{
    int page;
    QByteArray sender; // object name; empty for a slot the window calls by name (a timer tick, a key)
    QByteArray signal; // normalised signature
    QByteArray slot;   // normalised signature of a Widget slot
};

struct ToCome
{
    int page;
    QByteArray slot;
};

// Every connection and every call by name that the window makes, grouped by page.
const QVector<Connection> &expectedConnections();
// Slots named above that are not built yet; the list only shrinks.
const QVector<ToCome> &slotsToCome();
bool isToCome(const QByteArray &slot);

// The rows of a result table: its menus (views/menutable.cpp), and its item clicks to the terminal links of linkWord.
void addTableRows(QVector<Connection> &rows, int page, const QByteArray &table, const char *linkWord, Links links);
// The link slots of a table's link word, to come with the terminal links.
void addLinksToCome(QVector<ToCome> &rows, int page, const char *linkWord, Links links);
QVector<QByteArray> linkSlots(const QString &linkWord, Links links);

// What the window did with each connection it was asked to make.
struct Attempt
{
    QString sender;
    QByteArray signal;
    QByteArray slot;
    bool made; // false: the slot is still to come
};

}
