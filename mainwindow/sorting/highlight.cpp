/*
 * Marks and selects matching cells across the tables of a page after a click. Most functions are
 * one pass over the cells: a key is cut from the clicked text, compared with each cell's text, and
 * a match gets a background or becomes the current cell. Old marks stay unless a function clears
 * them itself, so the order of clearing and painting matters to callers. The plate and group
 * functions also return what they matched, or fill a second table with its stocks. Apart from the
 * time of the last rotation click, which the caller holds, no state is kept between calls.
 */
#include "highlight.h"

#include <algorithm>

#include <QDateTime>
#include <QGroupBox>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVariant>

#include "common/comparators.h"
#include "common/markettime.h"
#include "common/stylesheets.h"
#include "common/textcap.h"

namespace highlight {

namespace {

const QString SPACE = QStringLiteral(" ");

// The table's size is read once before the loops, so a visitor must not add or remove rows or
// columns.
template <typename Visit>
void eachItem(QTableWidget *table, Visit visit)
{
    if (!table)
        return;
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (QTableWidgetItem *item = table->item(r, c))
                visit(item);
        }
    }
}

bool hasBackground(const QTableWidgetItem *item, const QColor &colour)
{
    // A cell without a background has a brush of style NoBrush whose colour is black; without the
    // style test it would count as painted black.
    const QBrush brush = item->background();
    return brush.style() != Qt::NoBrush && brush.color() == colour;
}

void paint(QTableWidgetItem *item, const QColor &colour)
{
    item->setBackground(QBrush(colour));
}

QString withoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// Goes through QVariant because QJsonValue::toString() gives an empty text for a number; this way
// 12 and "12" both read as 12. A missing element gives the empty text.
QString entryText(const QJsonValue &value)
{
    return value.toVariant().toString();
}

// Element 0 of the entry is the code, kept as user data and not shown; elements 1 and 3 are shown,
// cut to length, and element 2 ends the text. On time pages the time worked out by
// sortkeys::entryTime() replaces element 2. The caller must give the new item to a table, which
// then owns it.
QTableWidgetItem *stockItem(const QJsonArray &entry, bool timeDisplay)
{
    QString when = entryText(entry.at(2));
    if (timeDisplay)
        when = markettime::secsText(sortkeys::entryTime(QVariant::fromValue(entry)));
    const QString code = entryText(entry.at(0));
    auto *item = new QTableWidgetItem(textcap::capped(entryText(entry.at(1)), textcap::NAME) + QStringLiteral("  ")
                                      + textcap::capped(entryText(entry.at(3)), textcap::NAME) + SPACE + when);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setData(Qt::UserRole, code);
    if (code.startsWith(QLatin1String("30")))
        item->setForeground(CHINEXT);
    return item;
}

} // namespace

QString firstWord(const QString &text)
{
    const int space = text.indexOf(QLatin1Char(' '));
    return space < 0 ? text : text.left(space);
}

QString beforeParen(const QString &text)
{
    const int paren = text.indexOf(QLatin1Char('('));
    return paren < 0 ? text : text.left(paren);
}

QString plateName(const QString &text)
{
    // The lazy group stops at the first bracketed number: "AB[12]" gives "AB", and "AB[1]C[2]"
    // also gives "AB".
    static const QRegularExpression name(QStringLiteral("(.*?)\\[\\d+\\]"));
    const QRegularExpressionMatch match = name.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

void clearAll(QTableWidget *table)
{
    eachItem(table, [](QTableWidgetItem *item) { item->setBackground(QBrush()); });
}

void clearExcept(QTableWidget *table, const QColor &kept)
{
    eachItem(table, [&](QTableWidgetItem *item) {
        if (!hasBackground(item, kept))
            item->setBackground(QBrush());
    });
}

void clearOnly(QTableWidget *table, const QColor &colour)
{
    eachItem(table, [&](QTableWidgetItem *item) {
        if (hasBackground(item, colour))
            item->setBackground(QBrush());
    });
}

void paintEqual(QTableWidget *table, const QString &key, const QColor &colour)
{
    eachItem(table, [&](QTableWidgetItem *item) {
        if (item->text() == key)
            paint(item, colour);
    });
}

void paintFirstWordEqual(QTableWidget *table, const QString &clicked, const QColor &colour,
                         const QString &selectionSheet, int prefixLength)
{
    // The text is cut before the word is taken: with a length of 4, "abcdef gh" gives "abcd" and
    // "ab cdef" gives "ab". Clicked text and cells go through the same cut, so they stay
    // comparable.
    auto wordOf = [prefixLength](const QString &text) {
        return firstWord(prefixLength < 0 ? text : text.left(prefixLength));
    };
    const QString key = wordOf(clicked);
    if (key.isEmpty())
        return;
    eachItem(table, [&](QTableWidgetItem *item) {
        if (wordOf(item->text()) != key)
            return;
        paint(item, colour);
        stylesheets::change(table, selectionSheet);
    });
}

void paintCatalogueForGrid(QTableWidget *catalogue, const QString &gridText)
{
    // A grid cell is the six-digit code followed by the name; four characters are a bare name.
    const int n = gridText.size();
    if (n < 4)
        return;
    // "600000ABCD" gives "ABCD", while the bare "ABCD" is used whole. With several matches each
    // one scrolls, so the last ends up in the centre.
    const QString name = n == 4 ? gridText : gridText.mid(6);
    eachItem(catalogue, [&](QTableWidgetItem *item) {
        if (item->text() != name)
            return;
        paint(item, BLUE);
        catalogue->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    });
}

void paintGridForCatalogue(QTableWidget *grid, const QString &catalogueText)
{
    eachItem(grid, [&](QTableWidgetItem *item) {
        const QString text = item->text();
        // mid(6) of an empty text is empty too, so without the first test an empty cell would
        // match an empty catalogue text.
        const bool nameMatches = !text.isEmpty() && text.mid(6) == catalogueText;
        const bool wholeMatches = !catalogueText.isEmpty() && text == catalogueText;
        if (!nameMatches && !wholeMatches)
            return;
        paint(item, BLUE);
        grid->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    });
}

void paintLadderNames(const QList<QTableWidget *> &tables, const QString &clicked)
{
    if (clicked.isEmpty())
        return;
    for (QTableWidget *table : tables) {
        if (!table)
            continue;
        for (int r = 0; r < table->rowCount(); ++r) {
            QTableWidgetItem *reason = table->item(r, 3);
            QTableWidgetItem *name = table->item(r, 1);
            if (!reason || !name)
                continue;
            // The test runs one way only: the clicked text must contain the row's reason, not the
            // reverse. With "A+B" clicked, a row with the reason "A(2)" has its name painted.
            if (clicked.contains(beforeParen(reason->text())) && !name->text().isEmpty())
                paint(name, BLUE);
        }
    }
}

void selectEqualTexts(const QList<QTableWidget *> &tables, const QString &key, int column, Pick pick,
                      const QString &selectionSheet, bool ignoreSpaces)
{
    const QString wanted = ignoreSpaces ? withoutSpaces(key) : key;
    for (QTableWidget *table : tables) {
        if (!table)
            continue;
        // The sheet and the cleared selection apply to every table, with or without a match, so no
        // earlier selection stays beside the new one.
        stylesheets::change(table, selectionSheet);
        table->clearSelection();
        QTableWidgetItem *chosen = nullptr;
        for (int r = 0; r < table->rowCount(); ++r) {
            QTableWidgetItem *item = table->item(r, column);
            if (!item)
                continue;
            const QString text = ignoreSpaces ? withoutSpaces(item->text()) : item->text();
            if (text != wanted)
                continue;
            // For a key in rows 2 and 5, First stops at 2, while Last runs on and ends with 5.
            chosen = item;
            if (pick == Pick::First)
                break;
        }
        if (chosen)
            table->setCurrentItem(chosen);
    }
}

void markLadderReasons(const QList<QTableWidget *> &tables, const QString &clicked)
{
    for (QTableWidget *table : tables)
        clearAll(table);
    for (QTableWidget *table : tables) {
        if (table)
            table->clearSelection();
    }
    const QString b = beforeParen(clicked);
    for (QTableWidget *table : tables) {
        if (!table)
            continue;
        for (int r = 0; r < table->rowCount(); ++r) {
            QTableWidgetItem *item = table->item(r, 4);
            if (!item)
                continue;
            const QString a = beforeParen(item->text());
            // With "A(2)" clicked, b is "A"; a cell "A+B(3)" gives "A+B", which contains it and is
            // painted. The clearing is finished for all tables before this pass starts.
            if (a == b || a.contains(b) || b.contains(a)) {
                paint(item, BLUE);
                stylesheets::change(table, BLUE_SELECTION);
            }
        }
    }
}

bool rotationClickIgnored(qint64 nowMs, qint64 &lastMs)
{
    // The time is renewed even for an ignored click. After a click taken at 5000, one at 5600 is
    // ignored, and so is one at 6500, only 900 after the last; a gap of exactly 1000 is accepted.
    const bool ignored = nowMs - lastMs < 1000;
    lastMs = nowMs;
    return ignored;
}

RotationPick selectRotationPlate(const QList<QTableWidget *> &rotation, const QList<QTableWidget *> &details,
                                 const QString &key, const QJsonObject &plateCodes, const QString &newestDate)
{
    RotationPick pick;
    for (QTableWidget *table : details) {
        if (table)
            table->clearContents();
    }
    for (QTableWidget *table : rotation) {
        if (table)
            stylesheets::change(table, BLUE_SELECTION_TIGHT);
    }
    for (int k = 0; k < rotation.size(); ++k) {
        QTableWidget *table = rotation.at(k);
        if (!table)
            continue;
        table->clearSelection();
        // Row 0 holds the day.
        for (int r = 1; r < table->rowCount(); ++r) {
            QTableWidgetItem *item = table->item(r, 0);
            // Only the cell's text loses its spaces here, so key must arrive without any.
            if (!item || withoutSpaces(item->text()) != key)
                continue;
            const QTableWidgetItem *dateItem = table->item(0, 0);
            const QString day = dateItem ? dateItem->text() : QString();
            // The four lists grow together, one entry per matched cell, so the same position in
            // each describes the same match. A plate found twice in one table gives two entries
            // with the same index.
            pick.tables.append(k);
            // The rotation cell carries its own day's plate code; the ranking of page 0 stands in for a cell
            // without one.
            const QString own = item->data(Qt::UserRole).toString();
            pick.codes.append(own.isEmpty() ? plateCodes.value(key).toVariant().toString() : own);
            pick.dates.append(day);
            pick.flags.append(day == newestDate ? QStringLiteral("1") : QStringLiteral("0"));
            table->setCurrentItem(item);
        }
    }
    return pick;
}

GroupPick selectGroup(const QList<QTableWidget *> &groups, const QList<QGroupBox *> &boxes,
                      const QTableWidgetItem *clicked)
{
    GroupPick pick;
    if (!clicked)
        return pick;
    const QString key = clicked->text();
    // The code comes from column 0 of the clicked row, whichever column was clicked.
    if (QTableWidget *source = clicked->tableWidget()) {
        if (const QTableWidgetItem *codeItem = source->item(clicked->row(), 0))
            pick.code = codeItem->data(Qt::UserRole).toString();
    }
    for (int k = 0; k < groups.size(); ++k) {
        QTableWidget *table = groups.at(k);
        if (!table)
            continue;
        table->clearSelection();
        for (int r = 0; r < table->rowCount(); ++r) {
            stylesheets::change(table, BLUE_SELECTION_TIGHT);
            QTableWidgetItem *item = table->item(r, 0);
            if (!item || item->text() != key)
                continue;
            const QGroupBox *box = boxes.value(k);
            // The day is the title up to the first "|", or the whole title when there is none. A
            // missing box adds an empty text, so that dates stays in step with tables.
            pick.dates.append(box ? box->title().section(QLatin1Char('|'), 0, 0) : QString());
            table->setCurrentItem(item);
            pick.tables.append(k);
        }
    }
    return pick;
}

void listPlateStocks(QTableWidget *plates, QTableWidget *stocks, const QString &clicked, const QJsonObject &data,
                     PlateMatch match, bool timeDisplay)
{
    if (!plates || !stocks)
        return;
    clearAll(plates);
    stocks->clearContents();
    const QString k = plateName(clicked);
    auto matches = [&](const QString &p) {
        // Any text contains the empty one, so without this test a cell without a bracketed number,
        // such as a day in row 0, would match on the pages that accept containment.
        if (p.isEmpty() || k.isEmpty())
            return false;
        if (p == k)
            return true;
        return match == PlateMatch::EqualOrContains && (p.contains(k) || k.contains(p));
    };
    for (int r = 0; r < plates->rowCount(); ++r) {
        for (int c = 0; c < plates->columnCount(); ++c) {
            QTableWidgetItem *item = plates->item(r, c);
            if (!item)
                continue;
            const QString p = plateName(item->text());
            if (!matches(p))
                continue;
            paint(item, BLUE);
            const QTableWidgetItem *dayItem = plates->item(0, c);
            // The key uses the cell's own plate name, not the clicked one: if "AB[3]" is clicked
            // and "ABC[5]" matches in a column headed D1, the stocks are looked up under "ABCD1".
            const QJsonValue found = data.value(p + (dayItem ? dayItem->text() : QString()));
            if (!found.isArray())
                continue;
            QVariantList entries;
            for (const QJsonValue &entry : found.toArray())
                entries.append(QVariant::fromValue(entry.toArray()));
            // The stable sort keeps entries of equal time in the order the data gave them.
            if (timeDisplay)
                std::stable_sort(entries.begin(), entries.end(), compareByEntryTime);
            // The stock table is not made longer: with 30 entries and 20 rows the first 20 are
            // listed, after sorting on time pages.
            const int shown = qMin(entries.size(), stocks->rowCount());
            for (int i = 0; i < shown; ++i)
                stocks->setItem(i, c, stockItem(entries.at(i).value<QJsonArray>(), timeDisplay));
            stocks->setTextElideMode(Qt::ElideNone);
            stocks->resizeRowsToContents();
        }
    }
    stylesheets::change(plates, BLUE_SELECTION);
}

} // namespace highlight
