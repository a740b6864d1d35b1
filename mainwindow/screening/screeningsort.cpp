/*
 * Registers the two result tables with the shared sort mechanism, tying each table name to the
 * Widget members that hold its rows and sort column.
 */
#include "screeningsort.h"

#include "scantables.h"
#include "mainwindow/sorting/sorttable.h"
#include "mainwindow/widget.h"

void screeningsort::addSortRows()
{
    addSortTableRows({
        // A fresh risk scan sorts its scores as integers.
        {"tdxslbTable", &Widget::tdxslbRows, &Widget::tdxslbSortColumn, &scantables::TDXSLB_TABLE, KeptRows::Clicked,
         ShownRows::All, {{2, SortKind::Integer}}},
        {"aggdrsTable", &Widget::aggdrsRows, &Widget::aggdrsSortColumn, &scantables::AGGDRS_TABLE},
    });
}
