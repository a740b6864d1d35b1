#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QTableWidgetItem;

// The tables the find box searches on a page, by object name in search order; empty for a page with none.
QStringList findTablesOfPage(int page);

// The background of the cell a search found, until the next search.
const QColor FOUND_CELL(255, 215, 0);

// Makes the first cell whose text contains text (letter case ignored) current, on the FOUND_CELL background, and
// scrolls to it: tables in order, rows top down, columns left to right. Null when no cell matches; the tables then
// stay as they were. Every search first gives the cell found before its own background again.
QTableWidgetItem *selectFirstContaining(const QList<QTableWidget *> &tables, const QString &text);
