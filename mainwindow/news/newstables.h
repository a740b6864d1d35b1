#pragma once

#include <QDate>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/tabledesc.h"
#include "mainwindow/news/newsdocument.h"

class QTableWidget;
class Widget;

// The tables and views of the news, radar, topic and review-picture pages (12, 21, 22, 50, 51, 52, 57), shared with the sort table. Nothing here
// knows the window's pages.
namespace newstables {
extern const TableDesc CSM_TABLE;
extern const TableDesc PZLDT_TABLE;
extern const TableDesc YZYDT_TABLE;
extern const TableDesc DCYDGGT_TABLE;
extern const TableDesc JYCYK_TABLE;
extern const TableDesc DPZB_TABLE;

// The topics in the order received, each title cell keeping its topic's id (user role).
void fillCsm(QTableWidget *table, const QList<QStringList> &rows, const QStringList &ids);
// The review article as a whole page: every "<img" gets an inline style that centres the picture and fits it to the
// view's width.
QString ztfpPage(const QString &article);
// The review diagram as a whole page holding its one picture; the address is escaped for the attribute.
QString jcgsfpPage(const QString &address);

// Fill a table with the rows in the order given, in the page's colours.
void fillPzldt(QTableWidget *table, const QList<QStringList> &rows);
void fillYzydt(QTableWidget *table, const QList<QStringList> &rows);
void fillDcydggt(QTableWidget *table, const QList<QStringList> &rows);
void fillJycyk(QTableWidget *table, const QList<QStringList> &rows);
// The sort table's refills.
void refillYzydt(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
void refillDcydggt(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
void refillJycyk(Widget &window, QTableWidget *table, const QList<QStringList> &rows);

// One block of rows per comment, its stocks one per row; a comment without stocks gets one row of its own.
void fillDpzb(QTableWidget *table, const QList<QList<QStringList>> &data, const QStringList &commentList,
              const QStringList &timeList);

// Appends fresh flashes to the kept ones: a flash received again replaces its earlier copy, and the oldest go while
// more than cap are kept.
void keepNews(QList<QStringList> &kept, const QList<QStringList> &fresh, int cap);
// The page of one news view, the first five items marked new; every text cut at a cell's cap, then escaped.
QString newsPage(const QList<QStringList> &kept);
// The same page as its items, for a view that is edited item by item.
newsdocument::ItemPage newsItemPage(const QList<QStringList> &kept);

// The calendar from the newest trading day on; titles and contents are the community's rich text.
QString calendarHtml(const QJsonArray &data, const QDate &newest);
}
