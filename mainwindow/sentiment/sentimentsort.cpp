/*
 * Registers three tables for sorting by tying each table name to the Widget members with its rows
 * and sort column and to its description. Only zqfktTable names its own fill function, because its
 * times and colours need extra work.
 */
#include "sentimentsort.h"

#include "fundflowtables.h"
#include "reviewtables.h"
#include "sentimenttables.h"
#include "mainwindow/sorting/sorttable.h"
#include "mainwindow/widget.h"

void sentimentsort::addSortRows()
{
    addSortTableRows({
        {"zqfktTable", &Widget::fengKouRows, &Widget::fengKouSortColumn, &sentimenttables::ZQFK_TABLE,
         KeptRows::Clicked, ShownRows::All, {}, sentimenttables::fillZqfk},
        {"fxbTable", &Widget::fxbRows, &Widget::fxbSortColumn, &reviewtables::FXB_TABLE, KeptRows::Clicked,
         ShownRows::Count},
        {"zlzjtsTable", &Widget::zlzjtsRows, &Widget::zlzjtsSortColumn, &fundflowtables::ZLZJTS_TABLE,
         KeptRows::Clicked, ShownRows::Count},
    });
}
