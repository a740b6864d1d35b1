#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/tabledesc.h"

class QEvent;
class QObject;
class QTableWidget;
class QTableWidgetItem;

namespace tablecolours {
const QColor RISE(255, 0, 0);
const QColor FALL(0, 180, 0);
const QColor CHINEXT(254, 69, 0);

// The change rule of most tables: a text holding a minus, or exactly "0", is a fall; "0.00", an empty text and
// anything else paint as a rise.
inline bool falls(const QString &change)
{
    return change.contains(QLatin1Char('-')) || change == QLatin1String("0");
}

inline QColor bySign(const QString &change)
{
    return falls(change) ? FALL : RISE;
}
}

// Columns, widths, labels, left-aligned header, sort indicator, movable sections (fixed where the description
// says so), selection, no editing.
// The page makes its click, header and menu connections through the window.
void setupTable(QTableWidget *table, const TableDesc &desc);

// The corner between a scroll area's two bars comes and goes with them, but Qt repaints only what the bars' boxes
// uncover, and the style's corner outline reaches one pixel past the corner onto the frame. Fed every event of the
// program (the window's application-wide filter), this repaints the corner and that frame edge when a bar of a shown
// scroll area shows or hides: every table and text view, however it was made. Never takes the event.
void repaintScrollCorner(QObject *watched, const QEvent *event);

// A new table set up from the description.
QTableWidget *newTable(const TableDesc &desc);

// The columns' widths as the description gives them, also those narrower than the header's minimum section size.
void setColumnWidths(QTableWidget *table, const TableDesc &desc);

// For the life of this object the cells a page puts into the table tell the views nothing, then the views are told
// once of every cell: each item set or changed tells its one cell to the views and to itemChanged, about as much as
// the item itself costs, which for a table of a few thousand cells is most of the fill. Rows and columns are added
// or removed before or after, not within; a table that sorts itself is told cell by cell, as its rows move.
class CellsToldOnce
{
public:
    explicit CellsToldOnce(QTableWidget *table);
    ~CellsToldOnce();
    CellsToldOnce(const CellsToldOnce &) = delete;
    CellsToldOnce &operator=(const CellsToldOnce &) = delete;

private:
    QTableWidget *table;
    bool blocked;
};

// Replaces the table's rows in one pass: row count set once, the items there reused, painting held back while
// filling, the views told once of every cell (CellsToldOnce). Leaves the table's own sorting off and its sort indicator as it is: the caller sorts the rows it keeps
// (turning a table's sorting off would also hide its indicator).
void fillTable(QTableWidget *table, const QList<QStringList> &rows, const TableDesc &desc);

// Puts text into the cell (row, column), not editable, aligned left and centred vertically, in colour (an invalid
// colour: the table's default). The item already there is reused, its marks of the row that stood there before
// (background, item data) cleared; only an empty cell gets a new item. Refills run every few seconds under auto
// refresh, and creating and deleting items costs more than the rest of a refill.
QTableWidgetItem *placeItem(QTableWidget *table, int row, int column, const QString &text,
                            const QColor &colour = QColor());
// Empties the cells of one row from column `columns` on.
void trimRow(QTableWidget *table, int row, int columns);

// The colour of one cell by the shared rule; an invalid colour means the table's default.
QColor cellColour(const QStringList &row, int column, const TableDesc &desc);
