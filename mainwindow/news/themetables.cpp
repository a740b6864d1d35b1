/*
 * Describes the theme page's tables and fills them. The fill functions show rows in the order
 * given, while the refill functions serve a sorted list and first fetch from the window what the
 * rows themselves lack: the theme ids or the limit-up codes. Rows are plain string lists indexed
 * by the column enums, so the enums, the table descriptions and the incoming rows must keep the
 * same column order.
 */
#include "themetables.h"

#include <algorithm>

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QTableWidget>

#include "common/markettime.h"
#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "mainwindow/widget.h"

namespace themetables {

namespace {
using K = SortKind;


// Tests the cell's own text, so in a stock row only the cells that begin with a listed code turn
// red, not the whole row.
void mark(QTableWidgetItem *item, const QStringList &ztCodes)
{
    if (item && isLimitUp(item->text(), ztCodes))
        item->setBackground(Qt::red);
}

const QString TEMPLATE = QStringLiteral(
    "<!DOCTYPE html><html><head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'><style>  body {"
    "    font-family: 'Microsoft YaHei', '微软雅黑', sans-serif;  }</style></head><body>%1</body></html>");
}

// Sections fixed on both: the columns stay in the worker's order.
const TableDesc TCK_TABLE = TableDesc::of(QStringLiteral("tckTable"),
                                          {col(QStringLiteral("名称"), 94, K::Collated),
                                           col(QStringLiteral("热度"), 81, K::Number),
                                           col(QStringLiteral("涨停\n数量"), 60, K::Number),
                                           col(QStringLiteral("人气"), 74, K::Collated),
                                           col(QStringLiteral("生成时间"), 135, K::Number)})
                                .sortedBy(1)
                                .withLinks(Links::None)
                                .withCodeAndName(-1, -1)
                                .withFixedSections();

// The columns stand in the order of TckmlCol, so moving one here means moving it there too.
// sortedBy(3) is MlPopularity, the column fillThemeStocks sorts a new theme by.
const TableDesc TCKML_TABLE = TableDesc::of(QStringLiteral("tckmlTable"),
                                            {col(QStringLiteral("题材\n细分"), 108, K::PlainText),
                                             col(QStringLiteral("代码"), 74, K::PlainText),
                                             col(QStringLiteral("名称"), 81, K::PlainText, ColumnColour::Auto),
                                             col(QStringLiteral("人气"), 74, K::Number),
                                             col(QStringLiteral("涨幅"), 54, K::Number, ColumnColour::Auto),
                                             col(QStringLiteral("个股\n介绍"), 162, K::PlainText)})
                                  .sortedBy(3)
                                  .withCodeAndName(MlCode, MlName)
                                  .withFixedSections();

bool isLimitUp(const QString &text, const QStringList &ztCodes)
{
    // Compares whole codes: "123456 ABC" is cut to "123456" and matches that entry. A text shorter
    // than six characters is compared as it is.
    return !ztCodes.isEmpty() && ztCodes.contains(text.left(6));
}

QString themeDocument(const QString &fragment)
{
    // The template holds a single placeholder, and a percent sign inside the fragment is not
    // treated as another one.
    return TEMPLATE.arg(fragment);
}

void fillTck(QTableWidget *table, const QList<QStringList> &rows, const QStringList &ids)
{
    // Painting is held back until every cell is placed, so the table is redrawn once and not cell
    // by cell.
    table->setUpdatesEnabled(false);
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (int c = 0; c < table->columnCount(); ++c) {
            QString text = row.value(c);
            // Only the shown text becomes a date; the row keeps its seconds, so a numeric sort of
            // this column still has numbers to compare. A text that is no number is passed on as
            // 0.
            if (c == TckCreated)
                text = markettime::secsText(text.toLongLong(), QStringLiteral("yyyy-MM-dd"));
            QTableWidgetItem *item = placeItem(table, r, c, text, c == TckTag ? tablecolours::RISE : QColor());
            // When there are fewer ids than rows, the rest get an empty id.
            if (c == TckName)
                item->setData(Qt::UserRole, ids.value(r));
        }
    }
    table->setUpdatesEnabled(true);
}

void refillTck(Widget &window, QTableWidget *table, const QList<QStringList> &rows)
{
    // Equal rows (a theme listed twice alike) take their ids in turn.
    QMultiHash<QStringList, int> positions;
    // Filled from the last row to the first because find returns the value inserted latest for a
    // key. With equal rows at positions 2 and 5, 5 goes in first and 2 is found first.
    for (int i = window.tckRows.size() - 1; i >= 0; --i)
        positions.insert(window.tckRows.at(i), i);
    QStringList ids;
    for (const QStringList &row : rows) {
        const auto it = positions.find(row);
        // A row that is not among the kept ones still needs an entry, or the ids of the rows after
        // it would shift up by one.
        if (it == positions.end()) {
            ids.append(QString());
            continue;
        }
        ids.append(window.tckIdList.value(it.value()));
        // Takes the used position out, so that the next equal row finds the following one: after 2
        // comes 5.
        positions.erase(it);
    }
    fillTck(table, rows, ids);
}

void fillTckml(QTableWidget *table, const QList<QStringList> &rows, const QStringList &ztCodes)
{
    table->setUpdatesEnabled(false);
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const QString text = rows.at(r).value(c);
            // The change is coloured by its sign from the text itself; the other columns take the
            // colour their description in TCKML_TABLE gives.
            QTableWidgetItem *item = placeItem(table, r, c, text, c == MlChange ? tablecolours::bySign(text)
                                                                   : cellColour(rows.at(r), c, TCKML_TABLE));
            mark(item, ztCodes);
        }
    }
    table->setUpdatesEnabled(true);
}

void refillTckml(Widget &window, QTableWidget *table, const QList<QStringList> &rows)
{
    // The codes are those of the theme shown last, so a sorted list keeps the same marks.
    fillTckml(table, rows, window.tcggZtCodes);
}

void fillTck2h(QTableWidget *table, const QList<QStringList> &rows, const QStringList &ztCodes, bool structured)
{
    table->clearContents();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (structured)
        table->verticalHeader()->hide();
    const int columns = structured ? 6 : 3;
    table->setColumnCount(columns);
    table->setRowCount(rows.size());
    QFont level1(QStringLiteral("Arial"), 15, 75);
    QFont level2(QStringLiteral("Arial"), 12, 75);
    QFont stock(QStringLiteral("微软雅黑"), 10);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            // Each fill creates new items, and the table owns them once setItem has run. A missing
            // entry becomes an empty cell.
            auto *item = new QTableWidgetItem(textcap::capped(rows.at(r).value(c), textcap::CELL));
            if (structured) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setFont(c == 0 ? level1 : c == 1 ? level2 : stock);
                // The first two columns of a structured theme hold its headings, so marks are
                // looked for from the third column on.
                if (c >= 2)
                    mark(item, ztCodes);
            } else {
                mark(item, ztCodes);
            }
            table->setItem(r, c, item);
        }
    }
}

void sortByPopularity(QList<QStringList> &rows)
{
    // The sort is stable, so stocks of equal popularity stay in the order they came. A blank
    // counts as 0: "300", "" and "1200" become "1200", "300" and "".
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        return a.value(MlPopularity).toLongLong() > b.value(MlPopularity).toLongLong();
    });
}

}
