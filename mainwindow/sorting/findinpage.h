#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QTableWidgetItem;

// The tables the find box searches on a page, by object name in search order; empty for a page with none.
QStringList findTablesOfPage(int page);

// Makes the first cell whose text contains text (letter case ignored) current and scrolls to it: tables in order,
// rows top down, columns left to right. Null when no cell matches; the tables then stay as they were.
QTableWidgetItem *selectFirstContaining(const QList<QTableWidget *> &tables, const QString &text);
