/*
 * Builds parallel lists of codes, mark texts and detail texts from table rows. collectLimitUpMarks
 * picks a column layout by source tag, drops unusable rows and forms the mark by kind, with
 * boardPrefix and boardCountLabel supplying the count. Each kept row adds one item to all three
 * lists, so an index means the same stock in each. The guard functions are not called from here;
 * the caller has to ask them first.
 */
#include "marklists.h"

#include <QRegularExpression>

namespace marklists {

namespace {
struct Columns
{
    // Positions counted from 0; cell gives an empty text where a row is too short for them.
    int board;
    int reason;
    int detail; // -1: the last column; -2: none
};

Columns columnsOf(const QString &source)
{
    if (source == QLatin1String("xgb"))
        return {2, 3, -1};
    if (source == QLatin1String("vrn"))
        return {5, 2, -1};
    if (source == QLatin1String("ths"))
        return {9, 4, -2};
    if (source == QLatin1String("cls"))
        return {6, 7, -1};
    if (source == QLatin1String("ztb"))
        return {11, 2, 12};
    return {3, 6, -1};
}

bool isJc(const QString &source)
{
    // These tags must match the ones in columnsOf. A tag added only there would still be read as
    // "jc", and its columns would never be used.
    for (const char *tag : {"xgb", "vrn", "ths", "cls", "ztb"})
        if (source == QLatin1String(tag))
            return false;
    return true;
}

QString cell(const QStringList &row, int column)
{
    return column >= 0 && column < row.size() ? row.at(column) : QString();
}

QString boardPrefix(const QString &source, const QString &boardText, const QJsonObject &circled)
{
    // The cell itself is the key here, while "vrn" first reduces its text to a count: "3连板" is
    // looked up as "3". A key that is not found gives an empty prefix, leaving the reason alone.
    if (source == QLatin1String("xgb"))
        return circled.value(boardText).toString();
    if (source == QLatin1String("vrn"))
        return circled.value(boardCountLabel(boardText)).toString();
    return boardCountLabel(boardText);
}
}

QString boardCountLabel(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("1");
    static const QRegularExpression allDigits(QStringLiteral("^[0-9]+$"));
    if (allDigits.match(text).hasMatch())
        return text;
    // Takes only digits with no ASCII letter, digit or underscore beside them: "3连板" gives 3, "A3"
    // and "3_2" give nothing.
    static const QRegularExpression number(QStringLiteral("(?<![A-Za-z0-9_])[0-9]+(?![A-Za-z0-9_])"));
    QStringList numbers;
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers.append(it.next().captured());
    // Tested before the numbers are used, so "首板2" still gives "1".
    if (text.contains(QString::fromUtf8("首")))
        return QStringLiteral("1");
    // Only the first two are compared, as text, but the last of all is returned when they are
    // equal: "2天2板4" gives "4".
    if (numbers.size() >= 2)
        return numbers.at(0) == numbers.at(1) ? numbers.last() : numbers.at(0) + QLatin1Char('_') + numbers.at(1);
    // One count among words ("3连板"); no count at all claims none.
    return numbers.value(0);
}

QString guardMessage(Kind kind, const QString &source, bool leaderLabelsLoaded)
{
    // The leader mark also needs its labels; the other kinds need only a table.
    if (kind == Kind::Leader)
        return source.isEmpty() || !leaderLabelsLoaded ? QString::fromUtf8("先切换到涨停板再标记!") : QString();
    return source.isEmpty() ? QString::fromUtf8("先切换到涨停页面再标记!") : QString();
}

QString allMarksGuardMessage(bool reasonsLoaded)
{
    return reasonsLoaded ? QString() : QString::fromUtf8("先切换到A股涨停原因页面加载完数据!");
}

MarkLists collectLimitUpMarks(Kind kind, const QString &source, const QList<QStringList> &rows,
                              const QJsonObject &leaderLabels, const QJsonObject &circledNumbers)
{
    MarkLists out;
    const bool jc = isJc(source);
    const Columns columns = columnsOf(jc ? QStringLiteral("jc") : source);
    for (const QStringList &row : rows) {
        // Also guarantees that row.at(0) and row.last() below exist.
        if (row.size() < 4)
            continue;
        const QString first = row.at(0);
        // The theme headings and column titles of the community table carry no market prefix.
        if (jc && !(first.startsWith(QLatin1String("sz")) || first.startsWith(QLatin1String("sh"))
                    || first.startsWith(QLatin1String("bj"))))
            continue;
        // "sh600000" becomes "600000"; the other sources are taken to hold the bare code.
        const QString code = jc ? first.right(6) : first;
        const QString reason = cell(row, columns.reason);
        QString mark;
        switch (kind) {
        case Kind::Normal:
            mark = reason;
            break;
        case Kind::BoardCount:
            mark = boardPrefix(jc ? QStringLiteral("jc") : source, cell(row, columns.board), circledNumbers) + reason;
            break;
        case Kind::Leader:
            // A code without a label still gets the "+", so its mark reads "+" and the reason.
            mark = leaderLabels.value(code).toString() + QLatin1Char('+') + reason;
            break;
        }
        QString detail;
        // With -2 neither branch runs and the detail stays empty.
        if (columns.detail == -1)
            detail = row.last();
        else if (columns.detail >= 0)
            detail = cell(row, columns.detail);
        // The same mark that markfile::flatten writes for a line break.
        if (jc)
            detail.replace(QLatin1Char('\n'), QStringLiteral("#$#$"));
        out.codeList.append(code);
        out.reasonList.append(mark);
        out.detailReasonList.append(detail);
    }
    return out;
}

MarkLists collectAllLimitUpMarks(const QList<QStringList> &agztyyRows)
{
    MarkLists out;
    for (const QStringList &row : agztyyRows) {
        // With four cells or more the last one lies beyond column 2, so reason and detail never
        // come from the same cell.
        if (row.size() < 4)
            continue;
        out.codeList.append(row.at(0));
        out.reasonList.append(row.at(2));
        out.detailReasonList.append(row.last());
    }
    return out;
}

QString replaceCircledNumbers(const QString &text, const QJsonObject &circledNumbers)
{
    QString out = text;
    // The object maps a number to its circled form and is read backwards here: each value found in
    // the text gives way to its key.
    for (auto it = circledNumbers.constBegin(); it != circledNumbers.constEnd(); ++it)
        out.replace(it.value().toString(), it.key());
    return out;
}

}
