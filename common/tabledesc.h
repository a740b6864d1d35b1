#pragma once

#include <utility>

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

// The column builder of the pages' descriptions: most columns keep the table's colour, and a column whose header
// click does nothing needs no sort.
inline ColumnDesc col(const QString &label, int width, SortKind sort = SortKind::None,
                      ColumnColour colour = ColumnColour::Plain)
{
    return {label, width, sort, colour};
}

// Columns without labels, for tables whose rows bring their own titles.
inline QList<ColumnDesc> blankColumns(int count, int width)
{
    QList<ColumnDesc> columns;
    for (int i = 0; i < count; ++i)
        columns.append(col(QString(), width));
    return columns;
}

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
    bool fixedSections = false;   // sections neither move nor drag: the columns stay in the worker's order

    // A description that names only what differs from the defaults:
    // TableDesc::of("jjxgTable", {...}).sortedBy(4).withCodeAndName(0, 1).
    static TableDesc of(const QString &name, QList<ColumnDesc> columns)
    {
        TableDesc desc;
        desc.name = name;
        desc.columns = std::move(columns);
        return desc;
    }
    // The column the sort indicator starts on.
    TableDesc &sortedBy(int indicator)
    {
        indicatorColumn = indicator;
        return *this;
    }
    TableDesc &unsorted()
    {
        sortable = false;
        return *this;
    }
    // Not sortable, sections fixed: tables that keep the worker's order of rows and columns.
    TableDesc &fixed()
    {
        sortable = false;
        fixedSections = true;
        return *this;
    }
    TableDesc &withLinks(Links value)
    {
        links = value;
        return *this;
    }
    // -1 for none.
    TableDesc &withCodeAndName(int code, int name)
    {
        codeColumn = code;
        nameColumn = name;
        return *this;
    }
    TableDesc &withColours(QColor (*rule)(const QStringList &row, int column))
    {
        colourRule = rule;
        return *this;
    }
    TableDesc &withFixedSections()
    {
        fixedSections = true;
        return *this;
    }
};
