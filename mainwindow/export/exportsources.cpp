/*
 * Collects the texts and codes that exports need from table widgets and kept rows, returning new
 * lists and leaving the sources unchanged. ladderGroups and anomalyNotes read from top to bottom
 * and carry the last heading down to the stocks below it, so their results depend on the row
 * order.
 */
#include "exportsources.h"

#include <QGroupBox>
#include <QTableWidget>

namespace exportsources {

const char *const LADDER_TITLES[6] = {"1连板", "2连板", "3连板", "4连板", "5连板", "高度板"};

QStringList column(const QList<QStringList> &rows, int c)
{
    QStringList out;
    // A row too short for the column adds an empty text, so the result has one entry per row.
    for (const QStringList &row : rows)
        out << row.value(c);
    return out;
}

QList<QStringList> tableTexts(const QTableWidget *table)
{
    QList<QStringList> rows;
    if (!table)
        return rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            row << (item ? item->text() : QString());
        }
        rows << row;
    }
    return rows;
}

QList<QStringList> ladderTexts(const QList<QTableWidget *> &tables, const QList<QGroupBox *> &boxes)
{
    QList<QStringList> rows;
    for (int i = 0; i < tables.size(); ++i) {
        // value() gives null when there are fewer boxes than tables, which leaves the title empty;
        // a null table still gets its title and column heads.
        const QGroupBox *box = boxes.value(i);
        rows << QStringList{box ? box->title() : QString(), QString(), QString(), QString(), QString()};
        rows << QStringList{"代码", "名称", "涨停时间", "主力净额", "涨停原因"};
        rows << tableTexts(tables.at(i));
    }
    return rows;
}

QMap<QString, QStringList> ladderGroups(const QTableWidget *table)
{
    QMap<QString, QStringList> groups;
    if (!table)
        return groups;
    QString title;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *item = table->item(r, 0);
        // Runs before the title test, so a column head is neither a title nor a code.
        if (!item || item->text().contains(QStringLiteral("代码")))
            continue;
        const QString text = item->text();
        // Rows "1连板", "600000", "2连板", "000001" give two groups of one code each. The map orders
        // them by title text, not by table position.
        if (text.contains(QStringLiteral("板"))) {
            title = text;
            groups[title] = QStringList();
        } else if (!title.isEmpty()) {
            groups[title] << text;
        }
    }
    return groups;
}

bool isPrefixedStock(const QString &head)
{
    return head.startsWith(QLatin1String("sh")) || head.startsWith(QLatin1String("sz")) ||
           head.startsWith(QLatin1String("bj"));
}

QList<StockNote> anomalyNotes(const QList<QStringList> &rows, const QStringList &reasons, const QString &date)
{
    QList<StockNote> notes;
    QString group;
    QString reason;
    int next = 0;
    for (const QStringList &row : rows) {
        const QString head = row.value(0);
        // The nth heading takes the nth reason, so both lists must be in the same order. Once the
        // reasons run out, a row with brackets is no longer a heading and is tested as a stock.
        if ((head.contains(QLatin1Char('(')) || head.contains(QLatin1Char(')'))) && next < reasons.size()) {
            group = head;
            group.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            reason = reasons.at(next++);
        } else if (isPrefixedStock(head)) {
            // Keeps the last six characters: "sh600000" becomes "600000".
            const QString code = head.right(6);
            QString expound = row.value(7);
            expound.replace(QLatin1String("<br>"), QLatin1String("\n"));
            notes << StockNote{code, QJsonObject{{"code", code},
                                                 {"name", row.value(1)},
                                                 {"date", date},
                                                 {"bkmc", group},
                                                 {"reason", reason},
                                                 {"lb", row.value(3)},
                                                 {"expound", expound}}};
        }
    }
    return notes;
}

}
