#include "sorttable.h"

#include "mainwindow/widget.h"
#include "mainwindow/limitup/downpages.h"
#include "mainwindow/limitup/vrnpages.h"
#include "mainwindow/limitup/poolpages.h"
#include "mainwindow/sentiment/sentimenttables.h"
#include "mainwindow/news/newstables.h"
#include "mainwindow/news/themetables.h"
#include "mainwindow/dragontiger/dragontigertables.h"
#include "mainwindow/dragontiger/hotmoneytables.h"
#include "mainwindow/sentiment/reviewtables.h"
#include "mainwindow/sentiment/fundflowtables.h"
#include "mainwindow/sectors/jxpage.h"
#include "mainwindow/sectors/intervaltables.h"
#include "mainwindow/auction/auctiontables.h"
#include "mainwindow/sectors/leadertables.h"
#include "mainwindow/sectors/platetables.h"
#include "mainwindow/screening/scantables.h"

// Every sortable table of the window, one row each. Each page adds the rows of its tables here.
const QList<SortTableRow> &sortTableRows()
{
    static const QList<SortTableRow> rows = {
        // The plate tables keep their rows in arrival order; the stock table keeps the service order on column 5
        // when fresh rows arrive.
        {"tableWidget1", &Widget::jxRows, &Widget::jxSortColumn, &jxpage::JX_TABLE, false, false, {}, jxpage::fillJx},
        {"tableWidget2", &Widget::zbkRows, &Widget::zbkSortColumn, &jxpage::ZBK_TABLE, false, false, {},
         jxpage::fillZbk},
        {"tableWidget3", &Widget::ggRows, &Widget::ggSortColumn, &jxpage::GG_TABLE, false, false,
         {{5, SortKind::None}}, jxpage::fillGg},
        {"zrztTable", &Widget::zrztRows, &Widget::zrztSortColumn, &ZRZT_TABLE},
        // The kept limit-down rows stay in the order they arrived in; a click only reorders the cells.
        {"dtbTable", &Widget::dtbRows, &Widget::dtbSortColumn, &DTB_TABLE, false},
        {"vrnztTable", &Widget::vrnztRows, &Widget::vrnztSortColumn, &vrnpages::VRNZT_TABLE, true, false, {},
         vrnpages::fillVrnzt},
        // The kept Cailianshe rows stay in the order they arrived in; a click refills the rows the table shows.
        {"clsztTable", &Widget::clsztRows, &Widget::clsztSortColumn, &vrnpages::CLSZT_TABLE, false, true},
        {"ztbTable", &Widget::ztbRows, &Widget::ztbSortColumn, &poolpages::ZTB_TABLE, true, false, {},
         poolpages::refillZtb},
        // The kept broken-board rows keep the order they arrived in; a click only reorders the cells.
        {"zhabanTable", &Widget::zhabanRows, &Widget::zhabanSortColumn, &poolpages::ZHABAN_TABLE, false, false, {},
         poolpages::refillZhaban},
        {"thsztTable", &Widget::thsztjjRows, &Widget::thsztjjSortColumn, &poolpages::THSZT_TABLE, true, true, {},
         poolpages::refillThszt},
        // A plate click leaves the row count; a header click then shows the top rows of all kept stocks.
        {"xgbztTable", &Widget::xgbztRows, &Widget::xgbztSortColumn, &poolpages::XGBZT_TABLE, true, true, {},
         poolpages::refillXgbzt},
        {"zqfktTable", &Widget::fengKouRows, &Widget::fengKouSortColumn, &sentimenttables::ZQFK_TABLE, true, false, {},
         sentimenttables::fillZqfk},
        // The kept radar and industry rows stay in the order they were shown in; a click only reorders the cells.
        {"yzydtTable", &Widget::yzydRows, &Widget::yzydSortColumn, &newstables::YZYDT_TABLE, false, true, {},
         newstables::refillYzydt},
        {"dcydggtTable", &Widget::dcydRows, &Widget::dcydSortColumn, &newstables::DCYDGGT_TABLE, false, true, {},
         newstables::refillDcydggt},
        {"jjxgTable", &Widget::jingjiaRows, &Widget::jingjiaSortColumn, &auctiontables::JJXG_TABLE, true, false, {},
         auctiontables::refillJingjia},
        {"ztgjjTable", &Widget::ztgjjRows, &Widget::ztgjjSortColumn, &auctiontables::ZTGJJ_TABLE},
        // Page 32's kept rows stay as their display slots stored them; a click reorders the cells only.
        {"bkjjydTable", &Widget::bkjjydRows, &Widget::bkjjydSortColumn, &auctiontables::BKJJYD_TABLE, false},
        {"ggjjydTable", &Widget::ggjjydRows, &Widget::ggjjydSortColumn, &auctiontables::GGJJYD_TABLE, false, false,
         {}, auctiontables::refillGgjjyd},
        {"jjjesxTable", &Widget::jjjesxRows, &Widget::jjjesxSortColumn, &auctiontables::JJJESX_TABLE, false, false,
         {}, auctiontables::refillJjjesx},
        {"wpqcTable", &Widget::wpqcRows, &Widget::wpqcSortColumn, &auctiontables::WPQC_TABLE, false, false, {},
         auctiontables::refillWpqc},
        // The theme list keeps the reply's order, which the library export follows; each row keeps its id.
        {"tckTable", &Widget::tckRows, &Widget::tckSortColumn, &themetables::TCK_TABLE, false, false, {},
         themetables::refillTck},
        {"tckmlTable", &Widget::tckxfRows, &Widget::tckxfSortColumn, &themetables::TCKML_TABLE, true, false, {},
         themetables::refillTckml},
        {"jycykTable", &Widget::jycykRows, &Widget::jycykSortColumn, &newstables::JYCYK_TABLE, false, true, {},
         newstables::refillJycyk},
        {"yzlhTable", &Widget::yzlhRows, &Widget::yzlhSortColumn, &dragontigertables::YZLH_TABLE, true, true},
        {"lhxwtTable", &Widget::lhxwRows, &Widget::lhxwSortColumn, &dragontigertables::LHXW_TABLE},
        {"thslhbTable", &Widget::thslhbRows, &Widget::thslhbSortColumn, &dragontigertables::THSLHB_TABLE, true, true},
        {"fxbTable", &Widget::fxbRows, &Widget::fxbSortColumn, &reviewtables::FXB_TABLE, true, true},
        {"zlzjtsTable", &Widget::zlzjtsRows, &Widget::zlzjtsSortColumn, &fundflowtables::ZLZJTS_TABLE, true, true},
        {"jrlyTable", &Widget::todayLongyiRows, &Widget::todayLongyiSortColumn, &leadertables::JRLY_TABLE, true, true},
        {"qjtjbkTable", &Widget::qjtjRows, &Widget::qjtjSortColumn, &intervaltables::QJTJBK_TABLE},
        {"qjtjzbTable", &Widget::qjtjggRows, &Widget::qjtjggSortColumn, &intervaltables::QJTJZB_TABLE},
        {"xgbrdjdTable", &Widget::xgbrdjdRows, &Widget::xgbrdjdSortColumn, &platetables::XGBRDJD_TABLE, true, false, {},
         platetables::fillXgbrdjd},
        {"ssdpbkTable", &Widget::ssdpBkRows, &Widget::ssdpBkSortColumn, &platetables::SSDPBK_TABLE},
        {"ssdpggTable", &Widget::ssdpGgRows, &Widget::ssdpGgSortColumn, &platetables::SSDPGG_TABLE},
        {"ssdpjjypTable", &Widget::jjypRows, &Widget::jjypSortColumn, &platetables::JJYP_TABLE},
        {"bkdjTable", &Widget::bkdjRows, &Widget::bkdjSortColumn, &platetables::BKDJ_TABLE},
        // A fresh risk scan sorts its scores as integers.
        {"tdxslbTable", &Widget::tdxslbRows, &Widget::tdxslbSortColumn, &scantables::TDXSLB_TABLE, true, false,
         {{2, SortKind::Integer}}},
        {"aggdrsTable", &Widget::aggdrsRows, &Widget::aggdrsSortColumn, &scantables::AGGDRS_TABLE},
        {"sslhTable", &Widget::sslhbRows, &Widget::sslhbSortColumn, &hotmoneytables::SSLH_TABLE},
        // The trader lists keep their arrival order; a click reorders the rows shown.
        {"yzdx2Table", &Widget::yzdx2Rows, &Widget::yzdx2SortColumn, &hotmoneytables::YZDX2_TABLE, false, true, {},
         hotmoneytables::refillYzdx2},
        {"yzdx2xxTable", &Widget::yzdx2xxRows, &Widget::yzdx2xxSortColumn, &hotmoneytables::YZDX2XX_TABLE, false,
         true, {}, hotmoneytables::refillYzdx2xx},
    };
    return rows;
}

namespace {
QList<SortGroupRow> &groupRows()
{
    static QList<SortGroupRow> rows;
    return rows;
}
}

void addSortGroupRow(const SortGroupRow &row)
{
    for (SortGroupRow &kept : groupRows()) {
        if (QLatin1String(kept.group) == QLatin1String(row.group)) {
            kept = row;
            return;
        }
    }
    groupRows().append(row);
}

const QList<SortGroupRow> &sortGroupRows()
{
    return groupRows();
}

const SortTableRow *findSortTableRow(const QString &table)
{
    for (const SortTableRow &row : sortTableRows()) {
        if (table == QLatin1String(row.table))
            return &row;
    }
    return nullptr;
}

const SortGroupRow *findSortGroupRow(const QString &group)
{
    for (const SortGroupRow &row : sortGroupRows()) {
        if (group == QLatin1String(row.group))
            return &row;
    }
    return nullptr;
}
