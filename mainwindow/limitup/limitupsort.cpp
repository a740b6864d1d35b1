#include "limitupsort.h"

#include "downpages.h"
#include "poolpages.h"
#include "vrnpages.h"
#include "mainwindow/sorting/sorttable.h"
#include "mainwindow/widget.h"

void limitupsort::addSortRows()
{
    addSortTableRows({
        {"zrztTable", &Widget::zrztRows, &Widget::zrztSortColumn, &ZRZT_TABLE},
        // The kept limit-down rows stay in the order they arrived in; a click only reorders the cells.
        {"dtbTable", &Widget::dtbRows, &Widget::dtbSortColumn, &DTB_TABLE, KeptRows::Arrived},
        {"vrnztTable", &Widget::vrnztRows, &Widget::vrnztSortColumn, &vrnpages::VRNZT_TABLE, KeptRows::Clicked,
         ShownRows::All, {}, vrnpages::fillVrnzt},
        // The kept Cailianshe rows stay in the order they arrived in; a click refills the rows the table shows.
        {"clsztTable", &Widget::clsztRows, &Widget::clsztSortColumn, &vrnpages::CLSZT_TABLE, KeptRows::Arrived,
         ShownRows::Count},
        {"ztbTable", &Widget::ztbRows, &Widget::ztbSortColumn, &poolpages::ZTB_TABLE, KeptRows::Clicked,
         ShownRows::All, {}, poolpages::refillZtb},
        // The kept broken-board rows keep the order they arrived in; a click only reorders the cells.
        {"zhabanTable", &Widget::zhabanRows, &Widget::zhabanSortColumn, &poolpages::ZHABAN_TABLE, KeptRows::Arrived,
         ShownRows::All, {}, poolpages::refillZhaban},
        {"thsztTable", &Widget::thsztjjRows, &Widget::thsztjjSortColumn, &poolpages::THSZT_TABLE, KeptRows::Clicked,
         ShownRows::Count, {}, poolpages::refillThszt},
        // A plate click leaves the row count; a header click then shows the top rows of all kept stocks.
        {"xgbztTable", &Widget::xgbztRows, &Widget::xgbztSortColumn, &poolpages::XGBZT_TABLE, KeptRows::Clicked,
         ShownRows::Count, {}, poolpages::refillXgbzt},
    });
}
