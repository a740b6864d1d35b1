#include "newssort.h"

#include "newstables.h"
#include "themetables.h"
#include "mainwindow/sorting/sorttable.h"
#include "mainwindow/widget.h"

void newssort::addSortRows()
{
    addSortTableRows({
        // The kept radar and industry rows stay in the order they were shown in; a click only reorders the cells.
        {"yzydtTable", &Widget::yzydRows, &Widget::yzydSortColumn, &newstables::YZYDT_TABLE, KeptRows::Arrived,
         ShownRows::Count, {}, newstables::refillYzydt},
        {"dcydggtTable", &Widget::dcydRows, &Widget::dcydSortColumn, &newstables::DCYDGGT_TABLE, KeptRows::Arrived,
         ShownRows::Count, {}, newstables::refillDcydggt},
        {"jycykTable", &Widget::jycykRows, &Widget::jycykSortColumn, &newstables::JYCYK_TABLE, KeptRows::Arrived,
         ShownRows::Count, {}, newstables::refillJycyk},
        // The theme list keeps the reply's order, which the library export follows; each row keeps its id.
        {"tckTable", &Widget::tckRows, &Widget::tckSortColumn, &themetables::TCK_TABLE, KeptRows::Arrived,
         ShownRows::All, {}, themetables::refillTck},
        {"tckmlTable", &Widget::tckxfRows, &Widget::tckxfSortColumn, &themetables::TCKML_TABLE, KeptRows::Clicked,
         ShownRows::All, {}, themetables::refillTckml},
    });
}
