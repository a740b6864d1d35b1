#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QGroupBox;
class QTableWidget;
class QTableWidgetItem;

// Marking equal texts in and across tables. A cell's mark is its item's background; cells without an item are
// skipped in every pass, and texts compare exactly.
namespace highlight {

const QColor BLUE(0, 120, 215);
const QColor MAGENTA(255, 0, 255);
const QColor ORANGE(239, 147, 1);
const QColor RED(255, 0, 0);
const QColor CHINEXT(254, 69, 0);

// Selection colours; the differing space before "{" is how each family has always written it.
const QString MAGENTA_SELECTION = QStringLiteral("QTableWidget::item:selected { background-color: rgb(255, 0, 255); }");
const QString ORANGE_SELECTION = QStringLiteral("QTableWidget::item:selected { background-color: rgb(239, 147, 1); }");
const QString BLUE_SELECTION = QStringLiteral("QTableWidget::item:selected { background-color: rgb(0, 120, 215); }");
const QString BLUE_SELECTION_TIGHT = QStringLiteral("QTableWidget::item:selected{ background-color: rgb(0, 120, 215); }");
const QString MAGENTA_SELECTION_TIGHT =
    QStringLiteral("QTableWidget::item:selected{ background-color: rgb(255, 0, 255); }");
const QString RED_SELECTION_TIGHT = QStringLiteral("QTableWidget::item:selected{ background-color: red; }");

// The part before the first space; the empty text when the text starts with one.
QString firstWord(const QString &text);
// The part before the first "(".
QString beforeParen(const QString &text);
// The plate name of a "name[N]" text; empty when the text holds no bracketed number.
QString plateName(const QString &text);

void clearAll(QTableWidget *table);
// Clears every cell whose background is not the kept colour.
void clearExcept(QTableWidget *table, const QColor &kept);
// Clears only the cells whose background is exactly the colour.
void clearOnly(QTableWidget *table, const QColor &colour);

// Paints every cell whose whole text equals key.
void paintEqual(QTableWidget *table, const QString &key, const QColor &colour);
// Paints every cell whose first word (of its first prefixLength characters; -1: of the whole text) equals that of
// the clicked text, unless that word is empty; each painted cell puts selectionSheet on the table.
void paintFirstWordEqual(QTableWidget *table, const QString &clicked, const QColor &colour,
                         const QString &selectionSheet, int prefixLength = -1);

// The theme page: a stock-grid cell holds a six-digit code and the name, the catalogue the names.
void paintCatalogueForGrid(QTableWidget *catalogue, const QString &gridText);
void paintGridForCatalogue(QTableWidget *grid, const QString &catalogueText);

// The ladder page: column-1 cells of the rows whose column-3 reason (before "(") the clicked text contains.
void paintLadderNames(const QList<QTableWidget *> &tables, const QString &clicked);

enum class Pick { First, Last };
// For each table: puts the sheet on, clears the selection and selects the first or last cell of the column whose
// text equals key (spaces removed from both when ignoreSpaces).
void selectEqualTexts(const QList<QTableWidget *> &tables, const QString &key, int column, Pick pick,
                      const QString &selectionSheet, bool ignoreSpaces = false);

// The ladder groups: column-4 cells whose reason (before "(") equals, contains or is contained in the clicked one.
void markLadderReasons(const QList<QTableWidget *> &tables, const QString &clicked);

// The plate-rotation page: a click within a second of the previous one is ignored and restarts the second.
bool rotationClickIgnored(qint64 nowMs, qint64 &lastMs);
struct RotationPick
{
    QList<int> tables; // index of each rotation table holding the plate
    QStringList codes;
    QStringList dates;
    QStringList flags; // "1" for the newest trading day
};
// Empties the detail tables and selects the plate (column 0 of rows 1 on, spaces removed) in every rotation table.
// A matched cell's code is its user data, else the plate's entry in plateCodes.
RotationPick selectRotationPlate(const QList<QTableWidget *> &rotation, const QList<QTableWidget *> &details,
                                 const QString &key, const QJsonObject &plateCodes, const QString &newestDate);

// The new-high page: selects the group (column 0) in every group table; dates come from the group-box titles.
struct GroupPick
{
    QVector<int> tables;
    QStringList dates;
    QString code;
};
GroupPick selectGroup(const QList<QTableWidget *> &groups, const QList<QGroupBox *> &boxes,
                      const QTableWidgetItem *clicked);

enum class PlateMatch { Equal, EqualOrContains };
// The name[N] plate pages: marks the plate's cells and lists its stocks of each day in that day's column of the
// stock table, from data keyed by plate name and the day of row 0. On time pages the entries run by time.
void listPlateStocks(QTableWidget *plates, QTableWidget *stocks, const QString &clicked, const QJsonObject &data,
                     PlateMatch match, bool timeDisplay);

} // namespace highlight
