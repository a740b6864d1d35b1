#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// The tables of the theme page (11), shared with the sort table. Nothing here knows the window's pages.
namespace themetables {
extern const TableDesc TCK_TABLE;
extern const TableDesc TCKML_TABLE;

enum TckCol { TckName, TckHeat, TckLimitUps, TckTag, TckCreated };
enum TckmlCol { MlSubTheme, MlCode, MlName, MlPopularity, MlChange, MlReason };

// The theme list in the order given: the creation date on the exchange's calendar, the tag in red, each row's
// theme id on its name.
void fillTck(QTableWidget *table, const QList<QStringList> &rows, const QStringList &ids);
// The sort table's refill: each row keeps the id it arrived with.
void refillTck(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
// The stock list with the limit-up marks of the codes given.
void fillTckml(QTableWidget *table, const QList<QStringList> &rows, const QStringList &ztCodes);
void refillTckml(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
// The structure grid: six columns of names and stock cells, or the three columns of a theme without structure.
void fillTck2h(QTableWidget *table, const QList<QStringList> &rows, const QStringList &ztCodes, bool structured);
// Stocks by popularity, largest first.
void sortByPopularity(QList<QStringList> &rows);
// A cell is marked when the theme's limit-up codes hold its first six characters.
bool isLimitUp(const QString &text, const QStringList &ztCodes);
// The document of a theme with a structure table: its fragment in the page's template.
QString themeDocument(const QString &fragment);
}
