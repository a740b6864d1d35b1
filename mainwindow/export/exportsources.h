#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QGroupBox;
class QTableWidget;

// Rows and codes that the exports read from the pages' tables and kept rows.
namespace exportsources {

// The ladder titles of the board ladder table, in the order of their block files.
extern const char *const LADDER_TITLES[6];

QStringList column(const QList<QStringList> &rows, int c);
// Every row of a table as the texts of its cells; a cell without an item is an empty text.
QList<QStringList> tableTexts(const QTableWidget *table);
// Per ladder table: its group box's title and four empty cells, the column heads, then its rows.
QList<QStringList> ladderTexts(const QList<QTableWidget *> &tables, const QList<QGroupBox *> &boxes);
// The codes of column 0 under each title ("1连板", "高度板", ...) of a ladder table; repeated heads holding "代码"
// and codes above the first title are dropped, and a title met again starts its group afresh.
QMap<QString, QStringList> ladderGroups(const QTableWidget *table);

// The stocks of the community anomaly rows with the group and reason they stand under.
struct StockNote
{
    QString code;
    QJsonObject record;
};
QList<StockNote> anomalyNotes(const QList<QStringList> &rows, const QStringList &reasons, const QString &date);
// Stock rows of those rows hold a two-letter market prefix before the code.
bool isPrefixedStock(const QString &head);

}
