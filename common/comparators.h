#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

class QCollator;

// What a cell text counts as when a column is sorted. Every reading is total (no NaN), so each comparator below is a
// strict weak order, also for empty texts and texts that are no number.
namespace sortkeys {
// The whole text as a C-locale floating-point number, blanks around allowed; 0 when it is none ("5.2%", "1,000",
// "-", "") and for "nan".
double number(const QString &text);
// The whole text as a base-10 32-bit integer, blanks around allowed; 0 when it is none or out of range.
int integer(const QString &text);
// parseAmount of the text; 0 for a text without 亿 or 万.
double amount(const QString &text);
// parseBoardCount of the text as a number: 首板 is 1, 3天2板 is 2, no count is 0.
double boardCount(const QString &text);
// As boardCount, but a text without any count is below every count (-infinity), as an empty text sorted first.
double boardCountOrNone(const QString &text);
// The count at the end of a text, read whole: "(5)" is 5, "机器人(12)" is 12, "(123)" is 123, "7" is 7; 0 for none.
qint64 parenCount(const QString &text);
// "第3日" is 3; a text that is no number once 第 and 日 are gone is 0.
int dayOrdinal(const QString &text);
// The part before the first "|" read as number(): "12.5|3" is 12.5, "|8" is 0.
double barField(const QString &text);
// Milliseconds since midnight; -1 for a text that is no time, so it comes before midnight.
qint64 timeOfDay(const QString &text, const QString &format = QStringLiteral("hh:mm:ss"));
// Julian day; the smallest value for a text that is no "yyyy-MM-dd" date.
qint64 date(const QString &text);
// Milliseconds on a zone-free scale; the smallest value for a text the format does not read.
qint64 dateTime(const QString &text, const QString &format);
// Element 2 of a JSON array entry as whole seconds (a number or a text of digits); 0 when missing.
qint64 entryTime(const QVariant &entry);
}

// The rank of a leader label: "龙一" 40 down to "三十九" 1, "破板" and unknown labels 0, the empty label -2.
int rankLabelOrder(const QString &label);

// Row comparators: true when row a goes before row b. Descending puts the greater key first. A row shorter than the
// column reads an empty cell.
bool compareByNumber(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order);
bool compareByInteger(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order);
bool compareByAmount(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order);

enum class BoardCountForm {
    Numeric,
    Text, // also by number, but a cell without any count comes before the counts, as the empty text did
};
bool compareByBoardCount(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order,
                         BoardCountForm form = BoardCountForm::Numeric);
// Equal counts fall back to the collator on the whole texts, in the same direction.
bool compareByParenCount(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order,
                         const QCollator &collator);
bool compareByDayOrdinal(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order);
bool compareByBarField(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order);
bool compareByTime(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order,
                   const QString &format = QStringLiteral("hh:mm:ss"));
bool compareByDateTime(const QStringList &a, const QStringList &b, int column, const QString &format,
                       Qt::SortOrder order);
bool compareByRankLabel(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order);
bool compareByText(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order,
                   const QCollator &collator);
bool compareByPlainText(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order);

// Two "yyyy-MM-dd" texts; the trading-day list sorts descending, newest first, texts that are no date last.
bool compareByDate(const QString &a, const QString &b, Qt::SortOrder order);
// Two JSON array entries, earliest element 2 first.
bool compareByEntryTime(const QVariant &a, const QVariant &b);
