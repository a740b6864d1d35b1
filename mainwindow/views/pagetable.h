#pragma once

#include <QString>
#include <QVector>

class QWidget;
class Widget;

constexpr int PAGE_COUNT = 58;
constexpr int EMPTY_PAGE = 48; // in the stack so later pages keep their numbers; nothing selects it

// One row per page radio button; the page slots, the date change and the refresh all read this table.
struct PageRow
{
    const char *radio;      // object name of the radio button
    int page;               // index in the page stack
    bool rerunOnDateChange; // a new date re-runs the page slot
};

const QVector<PageRow> &pageRows();
const PageRow *pageRowOf(const QString &radio);
const PageRow *pageRowAt(int page);

// A page's builder creates its widgets and installs its layout on the page container.
using PageBuilder = void (Widget::*)(QWidget *page);
struct PageBuild
{
    int page;
    PageBuilder build;
};

const QVector<PageBuild> &pageBuilders();
