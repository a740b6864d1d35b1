#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class Widget;

// What the export buttons write, page by page, as data. A page without a row ignores the button. The rows
// themselves sit in views/exportlist.cpp; a page that is built adds its rows there. A page whose rows are partial
// (views/partialpages.h) writes its CSV and code-list files under the partial name, with a message that says so.
namespace exporttable {

using RowsFn = QList<QStringList> (*)(const Widget &);
using TextFn = QString (*)(const Widget &);
using CodesFn = QStringList (*)(const Widget &);
using HeaderFn = QStringList (*)(const Widget &);

// "excel导出": one CSV file. The file is title + name part + ".csv"; the name part is the date unless `name` says
// otherwise. With `emptyTest` set and empty, the file is skipped with `emptyMessage` (none when null). `done` is
// shown after the file (none when null); a failed write shows a message naming the file instead.
struct CsvFile
{
    int page;
    const char *title;
    RowsFn rows;
    QStringList header;
    int timeColumn = -1;
    const char *timeKind = "";
    RowsFn emptyTest = nullptr;
    const char *emptyMessage = nullptr;
    TextFn name = nullptr;
    const char *done = "导出成功!";
    // Set: the header line comes from the page (titles its last answer brought) in place of `header`.
    HeaderFn headerOf = nullptr;
};

// "代码txt导出": one code list. Each row gives one line: {code} for a bare code line, {code, text, number} for a
// market value line; `position` counts from 1. When the rows of any file of the page are empty, the page writes
// nothing and shows `emptyMessage` (none when null).
using LineFn = QStringList (*)(const QStringList &row, int position, const QString &dateDigits);
struct CodeListFile
{
    int page;
    const char *prefix;  // file name: prefix + date + ".txt"
    bool dateDigits;     // the date as yyyyMMdd rather than yyyy-MM-dd
    RowsFn rows;
    LineFn line;
    const char *emptyMessage;
    const char *done = "导出成功!";
};

// "导出通达信blk": one Tongdaxin block file of fixed name, written also when empty. With `name` set the file is
// that name + `fileName`; with `emptyMessage` set, no codes write nothing and show it.
struct BlockFile
{
    int page;
    const char *fileName;
    CodesFn codes;
    const char *done = "导出成功!";
    TextFn name = nullptr;
    const char *emptyMessage = nullptr;
};

const QVector<CsvFile> &csvFiles();
const QVector<CodeListFile> &codeListFiles();
const QVector<BlockFile> &blockFiles();
// Pages whose code-list export writes one day-record note per stock. With no stock row they write nothing and
// show NO_STOCK_ROWS, as their block file does.
bool writesDayRecords(int page);
constexpr const char *NO_STOCK_ROWS = "暂无数据";
// Pages whose CSV, code-list and block exports hand the plates to a plate-member loader.
bool handsToPlateLoader(int page);
// Pages whose CSV export hands the theme list to the theme-library loader, whose result writes the file.
bool handsToThemeLoader(int page);

}
