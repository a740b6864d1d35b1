/*
 * Ties each sortable table of the dragon-tiger and hot-money pages to its kept rows, its sort
 * column and its column description, so that one sort mechanism can serve them all. The two trader
 * tables also name a refill function, because their amounts are formatted while the cells are
 * filled.
 */
#include "dragontigersort.h"

#include "dragontigertables.h"
#include "hotmoneytables.h"
#include "mainwindow/sorting/sorttable.h"
#include "mainwindow/widget.h"

void dragontigersort::addSortRows()
{
    // Entries that end after the description take the defaults for the rest.
    addSortTableRows({
        {"yzlhTable", &Widget::yzlhRows, &Widget::yzlhSortColumn, &dragontigertables::YZLH_TABLE, KeptRows::Clicked,
         ShownRows::Count},
        {"lhxwtTable", &Widget::lhxwRows, &Widget::lhxwSortColumn, &dragontigertables::LHXW_TABLE},
        {"thslhbTable", &Widget::thslhbRows, &Widget::thslhbSortColumn, &dragontigertables::THSLHB_TABLE,
         KeptRows::Clicked, ShownRows::Count},
        {"sslhTable", &Widget::sslhbRows, &Widget::sslhbSortColumn, &hotmoneytables::SSLH_TABLE},
        // The trader lists keep their arrival order; a click reorders the rows shown.
        {"yzdx2Table", &Widget::yzdx2Rows, &Widget::yzdx2SortColumn, &hotmoneytables::YZDX2_TABLE, KeptRows::Arrived,
         ShownRows::Count, {}, hotmoneytables::refillYzdx2},
        {"yzdx2xxTable", &Widget::yzdx2xxRows, &Widget::yzdx2xxSortColumn, &hotmoneytables::YZDX2XX_TABLE,
         KeptRows::Arrived, ShownRows::Count, {}, hotmoneytables::refillYzdx2xx},
    });
}
