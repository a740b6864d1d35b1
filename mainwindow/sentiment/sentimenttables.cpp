/*
 * Holds the column descriptions of the popularity, ranking and new-high tables and the functions
 * that fill them. Most fills hand the rows to fillTable and then recolour single cells by column
 * index, so those indexes must follow the column order of the descriptions. fillGroups builds its
 * cells itself, because they carry a second, hidden value.
 */
#include "sentimenttables.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTableWidget>

#include "common/tablerecipe.h"
#include "common/markettime.h"
#include "common/textcap.h"

namespace sentimenttables {

namespace {
using K = SortKind;
constexpr ColumnColour PLAIN = ColumnColour::Plain;

// Column indexes of ZQFK_TABLE, equal to the field indexes of its rows. The jump to 7 passes over
// the three amount columns 4 to 6, which need no special handling.
enum ZqfkCol { ZqfkCode, ZqfkName, ZqfkStrength, ZqfkChange, ZqfkTime = 7 };

// A text that is no number counts as 0.
bool above0(const QString &text)
{
    return text.toDouble() > 0;
}

// There is no neutral colour: "1.2" gives RISE, while "0", "-0.4" and an unreadable text give
// FALL.
QColor riseAbove0(const QString &text)
{
    return above0(text) ? tablecolours::RISE : tablecolours::FALL;
}

void colour(QTableWidget *table, int row, int column, const QColor &c)
{
    // item() is null for a cell that was never filled, as can happen with a short row.
    if (QTableWidgetItem *item = table->item(row, column))
        item->setForeground(c);
}

QTableWidgetItem *makeItem(const QString &text)
{
    auto *item = new QTableWidgetItem(textcap::capped(text, textcap::CELL));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

// Epoch seconds at the market's clock, whatever the machine's zone.
QString marketTime(const QString &seconds)
{
    return markettime::secsText(seconds.toLongLong(), QStringLiteral("hh:mm"));
}
}

// The rank and price columns are wide enough for "淘股吧" and four-digit prices.
const TableDesc RQB_TGB_TABLE = TableDesc::of(QStringLiteral("rqbtgbtTable"), {col("淘股吧\n排名", 47), col("代码", 60),
    col("名称", 60), col("几天几板", 67), col("原因", 162)}).fixed().withCodeAndName(1, 2);
// Column 0 holds the rank in the popularity tables, so code and name are declared at 1 and 2.
const TableDesc RQB_TDX_TABLE = TableDesc::of(QStringLiteral("rqbtdxtTable"), {col("通达信\n排名", 47), col("代码", 74),
    col("名称", 74), col("涨幅", 54, K::None, ColumnColour::Auto), col("几天几板", 67)}).fixed().withCodeAndName(1, 2);
// Columns 3 and 4 have no colour here because fillPopularity paints them by index; moving them
// means changing the indexes there.
const TableDesc RQB_VRN_TABLE = TableDesc::of(QStringLiteral("rqbvrntTable"), {col("VRN\n排名", 47), col("代码", 74),
    col("名称", 74), col("排名\n变化", 54), col("涨幅", 67)}).fixed().withCodeAndName(1, 2);
const TableDesc RQB_THS_TABLE = TableDesc::of(QStringLiteral("rqbthstTable"), {col("同花顺\n排名", 47), col("代码", 74),
    col("名称", 74), col("原因", 162)}).fixed().withCodeAndName(1, 2);
const TableDesc RQB_DC_TABLE = TableDesc::of(QStringLiteral("rqbwctTable"), {col("东财\n排名", 47), col("代码", 74),
    col("名称", 74), col("价格", 67), col("涨幅", 67)}).fixed().withCodeAndName(1, 2);

// Changing the column order also means changing ZqfkCol, which fillZqfk uses to find the change
// and the time.
const TableDesc ZQFK_TABLE {
    QStringLiteral("zqfktTable"),
    {
        {QStringLiteral("代码"), 67, K::Collated, PLAIN},
        {QStringLiteral("名称"), 81, K::Collated, PLAIN},
        {QStringLiteral("强度"), 60, K::Number, PLAIN},
        {QStringLiteral("跌涨幅%"), 60, K::Number, PLAIN},
        {QStringLiteral("主力净额"), 81, K::Amount, PLAIN},
        {QStringLiteral("主力买"), 81, K::Amount, PLAIN},
        {QStringLiteral("主力卖"), 81, K::Amount, PLAIN},
        // Epoch seconds: the collator's numeric mode orders them as numbers.
        {QStringLiteral("时间"), 67, K::Collated, PLAIN},
        {QStringLiteral("所属板块"), 1080, K::Number, PLAIN},
    },
    Links::All,
    true,
    2,
};

// One description for the seven day tables. Its three columns show the second to fourth field of a
// row; see fillGroups.
const TableDesc BRXG_TABLE {
    QString(),
    {col("板块", 74), col("总", 36), col("增", 33)},
    Links::None,
    false,
    -1,
    Qt::DescendingOrder,
    -1,
    -1,
};

const TableDesc BRXGXZ_TABLE {
    QString(),
    {col("代码", 67), col("名称", 74), col("涨幅", 67, K::None, ColumnColour::Auto)},
    Links::TdxThs,
    false,
    -1,
    Qt::DescendingOrder,
    0,
    // The detail tables draw every name in the default colour.
    -1,
};

void fillPopularity(QTableWidget *table, const QList<QStringList> &rows, const TableDesc &desc)
{
    fillTable(table, rows, desc);
    // Only these two sources get colours of their own; the others are finished after fillTable.
    // The recolouring has to come after it, since it works on existing cells.
    const bool vrn = desc.name == RQB_VRN_TABLE.name;
    const bool dc = desc.name == RQB_DC_TABLE.name;
    if (!vrn && !dc)
        return;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        if (vrn) {
            // The arrow counts only with the space after it. A rank change without it, also an
            // empty one, is drawn in FALL.
            colour(table, r, 3,
                   row.value(3).contains(QStringLiteral("↑ ")) ? tablecolours::RISE : tablecolours::FALL);
            colour(table, r, 4, riseAbove0(row.value(4)));
        } else {
            // The price takes the colour of the change.
            colour(table, r, 3, riseAbove0(row.value(4)));
            colour(table, r, 4, riseAbove0(row.value(4)));
        }
    }
}

// The unnamed Widget parameter is there so that the function fits the sort entry in
// sentimentsort::addSortRows.
void fillZqfk(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    // The times are formatted in a copy, so the caller's rows stay sortable by their seconds.
    QList<QStringList> shown = rows;
    for (QStringList &row : shown)
        if (row.size() > ZqfkTime)
            row[ZqfkTime] = marketTime(row.at(ZqfkTime));
    fillTable(table, shown, ZQFK_TABLE);
    for (int r = 0; r < rows.size(); ++r)
        colour(table, r, ZqfkChange, riseAbove0(rows.at(r).value(ZqfkChange)));
}

void fillGroups(QTableWidget *table, const QList<QStringList> &rows)
{
    // Going through 0 rows deletes the old cells, so a short row cannot show leftovers of an
    // earlier fill.
    table->setRowCount(0);
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        // A short row shows what it has.
        for (int c = 0; c < 3 && c + 1 < row.size(); ++c) {
            // Each cell shows one field and carries the field before it as user data. The row "x",
            // "y", "12", "3" shows y, 12 and 3 with x, y and 12 behind them, so the first field is
            // reachable only through column 0.
            QTableWidgetItem *item = makeItem(row.at(c + 1));
            item->setData(Qt::UserRole, row.at(c));
            table->setItem(r, c, item);
        }
    }
}

// Serves both stock rows of the page; getbrxgxzFinished sets columns and headings through dress
// before calling it.
void fillGroupStocks(QTableWidget *table, const QList<QStringList> &rows)
{
    fillTable(table, rows, BRXGXZ_TABLE);
}

}
