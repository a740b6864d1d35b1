/*
 * Registers the auction pages' sortable tables with the shared sort mechanism. Each entry ties a
 * table's name to the Widget members for its rows and sort column and to its description; some
 * also name a refill function from auctiontables that draws the cells with their own colours.
 */
#include "auctionsort.h"

#include "auctiontables.h"
#include "mainwindow/sorting/sorttable.h"
#include "mainwindow/widget.h"

void auctionsort::addSortRows()
{
    // The fields go by position, so an entry that needs a refill function must spell out the ones
    // before it.
    addSortTableRows({
        {"jjxgTable", &Widget::jingjiaRows, &Widget::jingjiaSortColumn, &auctiontables::JJXG_TABLE, KeptRows::Clicked,
         ShownRows::All, {}, auctiontables::refillJingjia},
        {"ztgjjTable", &Widget::ztgjjRows, &Widget::ztgjjSortColumn, &auctiontables::ZTGJJ_TABLE},
        // Page 32's kept rows stay as their display slots stored them; a click reorders the cells only.
        {"bkjjydTable", &Widget::bkjjydRows, &Widget::bkjjydSortColumn, &auctiontables::BKJJYD_TABLE,
         KeptRows::Arrived},
        {"ggjjydTable", &Widget::ggjjydRows, &Widget::ggjjydSortColumn, &auctiontables::GGJJYD_TABLE,
         KeptRows::Arrived, ShownRows::All, {}, auctiontables::refillGgjjyd},
        {"jjjesxTable", &Widget::jjjesxRows, &Widget::jjjesxSortColumn, &auctiontables::JJJESX_TABLE,
         KeptRows::Arrived, ShownRows::All, {}, auctiontables::refillJjjesx},
        {"wpqcTable", &Widget::wpqcRows, &Widget::wpqcSortColumn, &auctiontables::WPQC_TABLE, KeptRows::Arrived,
         ShownRows::All, {}, auctiontables::refillWpqc},
    });
}
