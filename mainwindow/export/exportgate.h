#pragma once

#include <QString>

class Widget;

// The one rule of every file written from a page's rows (the bottom bar, the table menus, the plate loaders, the
// timed, range and block exports): no rows write no file and replace none; partial rows go under the partial name,
// never over a whole file, with a message that says so, never "导出成功!".
namespace exportgate {

constexpr const char *NO_ROWS = "暂无数据!";

// Whether the page's rows are partial (views/partialpages.h).
bool partialRows(const Widget &window, int page);

// The name a file of rows gets, and what is said once it is committed.
struct Named
{
    QString fileName;
    QString done;
};
Named named(bool partial, const QString &fileName, const QString &done);
// A name without its extension (a loader adds it): the stem that the partial name has.
QString stem(bool partial, const QString &name);

// True when there are no rows: nothing is written, and "暂无数据!" is said.
bool refusedEmpty(bool empty);

}
