#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QString>
#include <Qt>

// How a column is ordered on a header click and when fresh rows arrive.
enum class SortKind {
    Collated,       // the window's collator (Chinese locale, numeric mode)
    PlainText,      // plain QString order
    Number,         // C-locale floating point, 0 when no number
    Integer,
    Amount,         // 亿/万 amounts
    BoardCount,     // consecutive boards, compared as numbers
    BoardCountText, // consecutive boards as numbers, a cell without a count before every count
    ParenCount,     // "name(12)": the count in parentheses, collated tie-break
    Date,
    Time,
    DateTime,
    DayOrdinal,
    BarField,       // the number before the first "|"
    RankLabel,
    None,           // a click on this column does nothing
};

// Which terminals a table's clicks reach.
enum class Links {
    None,
    All,    // Tongdaxin, Tonghuashun, Compass and East Money
    TdxThs, // Tongdaxin and Tonghuashun only
};

// How fillTable colours a column's texts.
enum class ColumnColour {
    Auto,  // by sign: "-" inside or "0" green, else red; the code and name columns are left alone
    Plain, // the table's default colour
};

struct ColumnDesc
{
    QString label;
    int width = 80;
    SortKind sort = SortKind::Collated;
    ColumnColour colour = ColumnColour::Auto;
};

// A result table described as data; one recipe sets every table up from this.
struct TableDesc
{
    QString name;                 // object name of the table widget
    QList<ColumnDesc> columns;
    Links links = Links::All;
    bool sortable = true;
    int indicatorColumn = -1;     // -1: no sort indicator shown at start
    Qt::SortOrder indicatorOrder = Qt::DescendingOrder;
    int codeColumn = 0;           // the six-digit code; -1: none
    int nameColumn = 1;           // shown orange for ChiNext codes; -1: none
    int fontPointSize = 0;        // 0: the window's font
    // Set: decides the colour of every cell (an invalid colour: the default) in place of the column rules.
    QColor (*colourRule)(const QStringList &row, int column) = nullptr;
};
