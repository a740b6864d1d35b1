/*
 * Registers the sector tables with the sort mechanism, one entry a table. An entry ties the
 * table's object name to the window members that hold its rows and its sort column, and to the
 * description of its columns, so the mechanism can work without knowing the page.
 */
#include "sectorssort.h"

#include "intervaltables.h"
#include "jxpage.h"
#include "leadertables.h"
#include "platetables.h"
#include "mainwindow/sorting/sorttable.h"
#include "mainwindow/widget.h"

void sectorssort::addSortRows()
{
    // An entry that ends after its description takes the defaults for the rest. xgbrdjdTable
    // spells them out to reach the last field, its filler: a plain fill would show the seconds of
    // its time column.
    addSortTableRows({
        // The plate tables keep their rows in arrival order; the stock table keeps the service order on column 5
        // when fresh rows arrive.
        {"tableWidget1", &Widget::jxRows, &Widget::jxSortColumn, &jxpage::JX_TABLE, KeptRows::Arrived,
         ShownRows::All, {}, jxpage::fillJx},
        {"tableWidget2", &Widget::zbkRows, &Widget::zbkSortColumn, &jxpage::ZBK_TABLE, KeptRows::Arrived,
         ShownRows::All, {}, jxpage::fillZbk},
        {"tableWidget3", &Widget::ggRows, &Widget::ggSortColumn, &jxpage::GG_TABLE, KeptRows::Arrived,
         ShownRows::All, {{5, SortKind::None}}, jxpage::fillGg},
        {"jrlyTable", &Widget::todayLongyiRows, &Widget::todayLongyiSortColumn, &leadertables::JRLY_TABLE,
         KeptRows::Clicked, ShownRows::Count},
        {"qjtjbkTable", &Widget::qjtjRows, &Widget::qjtjSortColumn, &intervaltables::QJTJBK_TABLE},
        {"qjtjzbTable", &Widget::qjtjggRows, &Widget::qjtjggSortColumn, &intervaltables::QJTJZB_TABLE},
        {"xgbrdjdTable", &Widget::xgbrdjdRows, &Widget::xgbrdjdSortColumn, &platetables::XGBRDJD_TABLE,
         KeptRows::Clicked, ShownRows::All, {}, platetables::fillXgbrdjd},
        {"ssdpbkTable", &Widget::ssdpBkRows, &Widget::ssdpBkSortColumn, &platetables::SSDPBK_TABLE},
        {"ssdpggTable", &Widget::ssdpGgRows, &Widget::ssdpGgSortColumn, &platetables::SSDPGG_TABLE},
        {"ssdpjjypTable", &Widget::jjypRows, &Widget::jjypSortColumn, &platetables::JJYP_TABLE},
        {"bkdjTable", &Widget::bkdjRows, &Widget::bkdjSortColumn, &platetables::BKDJ_TABLE},
    });
}
