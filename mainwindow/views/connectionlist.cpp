/*
 * Builds, once, the flat list of signal and slot rows that describes the window's wiring.
 * makeConnections() appends the rows: add() for a single connection, addTableRows() for a result
 * table's menus and terminal links, call() for a slot that has no sender. expectedConnections()
 * keeps the finished list and hands out a reference to it. Row order carries meaning, since Qt
 * calls the slots of one signal in the order they were connected: rows that share a sender and a
 * signal must keep their sequence.
 */
#include "mainwindow/views/connections.h"

// The window's connections to its own slots and the slots it calls by name. Rows sit in page order, one block
// per page; a new page adds its block, and removes its slots from the second list as it builds them.

namespace wiring {

namespace {
// The names are plain text, so the compiler checks none of them: a misspelt sender or slot shows
// only when the connection is tried. Signatures have to be in Qt's normalised form, as in
// customContextMenuRequested(QPoint) for an argument of type const QPoint &.
void add(QVector<Connection> &rows, int page, const char *sender, const char *signal, const char *slot)
{
    rows.append({page, sender, signal, slot});
}

// A slot the window calls by name: a page timer's tick, a key of the window.
void call(QVector<Connection> &rows, int page, const char *slot)
{
    // The empty sender is what marks such a row: there is no signal to connect, only a slot name
    // that has to exist.
    rows.append({page, QByteArray(), QByteArray(), slot});
}

// Page 34 cannot use addTableRows(), because its slot names put a "2" between the common part and
// the terminal. Its three nested loops make 2 x 2 x 7 = 28 rows: day 3 of the all-stocks row for
// THS gives the sender brxgxz3AllTable and the slot
// on_brxgxz3WidgetItemClicked2THS(QTableWidgetItem*). The terminal loop stands outside the day
// loop, so for one table the plain link still comes before the THS link.
QVector<Connection> makeConnections()
{
    QVector<Connection> r;
    // ---- the header and bottom bars ----
    add(r, BARS, "checkBox_st", "stateChanged(int)", "onCheckBox_ST_StateChanged(int)");
    // The slot names do not follow from the sender's by one rule: checkBox_bjs goes to a slot with
    // BJ in capitals and no S, while checkBox_zhuban keeps its lower case. So these rows are spelt
    // out and not made in a loop.
    add(r, BARS, "checkBox_kc", "stateChanged(int)", "onCheckBox_KC_StateChanged(int)");
    add(r, BARS, "checkBox_bjs", "stateChanged(int)", "onCheckBox_BJ_StateChanged(int)");
    add(r, BARS, "checkBox_cyb", "stateChanged(int)", "onCheckBox_CY_StateChanged(int)");
    add(r, BARS, "checkBox_showK", "stateChanged(int)", "onCheckBox_ShowK_StateChanged(int)");
    add(r, BARS, "checkBox_zhuban", "stateChanged(int)", "onCheckBox_zhuban_StateChanged(int)");
    add(r, BARS, "checkBox_tdx", "stateChanged(int)", "onCheckBox_TDX_StateChanged(int)");
    add(r, BARS, "checkBox_ths", "stateChanged(int)", "onCheckBox_THS_StateChanged(int)");
    add(r, BARS, "checkBox_znz", "stateChanged(int)", "onCheckBox_ZNZ_StateChanged(int)");
    add(r, BARS, "checkBox_dfcf", "stateChanged(int)", "onCheckBox_DFCF_StateChanged(int)");
    add(r, BARS, "checkBox_ckzd", "stateChanged(int)", "onCheckBox_CKZD_StateChanged(int)");
    add(r, BARS, "checkBox_ds", "stateChanged(int)", "onCheckBox_DS_StateChanged(int)");
    add(r, BARS, "checkBox_sx", "stateChanged(int)", "onCheckBox_SX_StateChanged(int)");
    // The signal passes the chosen text itself, so the slot has to turn it into seconds.
    add(r, BARS, "comboBox_time", "currentTextChanged(QString)", "onRefreshIntervalChanged(QString)");

    // ---- page 0 ----
    add(r, 0, "tableWidget1", "itemClicked(QTableWidgetItem*)", "on_tableWidgetItemClicked(QTableWidgetItem*)");
    // The first two tables get menu slots of their own, written by hand, and no links from
    // linkSlots(); on this page only tableWidget3 goes through addTableRows().
    add(r, 0, "tableWidget1", "customContextMenuRequested(QPoint)", "showContextMenu(QPoint)");
    add(r, 0, "tableWidget2", "customContextMenuRequested(QPoint)", "showContextMenu2(QPoint)");
    // The table's object name and its link word may differ. The object name is the sender and the
    // key for its menus, while the word goes into slot names such as
    // on_table3WidgetItemClickedTHS(QTableWidgetItem*).
    addTableRows(r, 0, "tableWidget3", "table3", Links::All);
    // This is the tick of jxRefreshTimer. The radio button's slot in the next row is no tick on
    // this page, unlike on page 1.
    call(r, 0, "onPageRefreshTimer()");
    call(r, 0, "on_radioButton_jx_toggled(bool)");
    // ---- page 1 ----
    addTableRows(r, 1, "lbtt1Table", "lbtt1", Links::All);
    addTableRows(r, 1, "lbtt2Table", "lbtt2", Links::All);
    // A tick has to be spelt here exactly as in the tick column of PAGE_TIMERS; lbttRefreshTimer
    // calls this very signature. Whoever renames the slot has to change both lists, since neither
    // is checked by the compiler.
    call(r, 1, "on_radioButton_lbtt_toggled(bool)");
    // ---- page 2 ----
    addTableRows(r, 2, "zrztTable", "zrzt", Links::All);
    call(r, 2, "on_radioButton_zrzt_toggled(bool)");
    // ---- page 3 ----
    for (const char *word : {"rqbwct", "rqbthst", "rqbvrnt", "rqbtgbt", "rqbtdxt"})
        addTableRows(r, 3, QByteArray(word) + "Table", word, Links::All);
    // Five tables are wired above, each with slots of its own, but the page has one timer and so
    // one tick.
    call(r, 3, "on_radioButton_rq_toggled(bool)");
    // ---- page 4 ----
    addTableRows(r, 4, "zqfktTable", "zqfkt", Links::All);
    call(r, 4, "on_radioButton_fk_toggled(bool)");
    // ---- page 5 ----
    addTableRows(r, 5, "yzlhTable", "yzlh", Links::All);
    // ---- page 6 ----
    // The detail tables link to Tongdaxin and Tonghuashun only.
    for (int n = 9; n <= 16; ++n) {
        // n runs from 9 to 16, which makes eight tables, from bkld9Table with the word bkld9 to
        // bkld16Table. Links::TdxThs gives each of them two link slots in place of four.
        const QByteArray word = "bkld" + QByteArray::number(n);
        addTableRows(r, 6, word + "Table", word.constData(), Links::TdxThs);
    }
    call(r, 6, "on_radioButton_bkld_toggled(bool)");
    // ---- page 7 ----
    addTableRows(r, 7, "jrlyTable", "jrly", Links::All);
    call(r, 7, "on_radioButton_todayLy_toggled(bool)");
    // ---- page 8 ----
    addTableRows(r, 8, "ztbTable", "ztb", Links::All);
    call(r, 8, "on_radioButton_ztb_toggled(bool)");
    // ---- page 9 ----
    addTableRows(r, 9, "zhabanTable", "zhaban", Links::All);
    call(r, 9, "on_radioButton_zb_toggled(bool)");
    // ---- page 10 ----
    addTableRows(r, 10, "dtbTable", "dtb", Links::All);
    call(r, 10, "on_radioButton_dtb_toggled(bool)");
    // ---- pages 11 and 12 ----
    add(r, 11, "tckTable", "itemClicked(QTableWidgetItem*)", "onSelectionChangedTck()");
    add(r, 11, "tck2hTable", "itemClicked(QTableWidgetItem*)", "tcklightSameText(QTableWidgetItem*)");
    // Added before the links of the same table, so on a click this slot runs first and the
    // terminals follow.
    add(r, 11, "tckmlTable", "itemClicked(QTableWidgetItem*)", "tckmllightSameText(QTableWidgetItem*)");
    addTableRows(r, 11, "tckmlTable", "tckml", Links::All);
    // These links hang on cellClicked(int,int), which also comes for a cell that holds no item.
    // linkSlots() builds only names that end in (QTableWidgetItem*), so the four are written out.
    for (const char *slot : {"on_tck2hWidgetItemClicked(int,int)", "on_tck2hWidgetItemClickedTHS(int,int)",
                             "on_tck2hWidgetItemClickedZNZ(int,int)", "on_tck2hWidgetItemClickedDFCF(int,int)"})
        add(r, 11, "tck2hTable", "cellClicked(int,int)", slot);
    call(r, 11, "on_radioButton_tck_toggled(bool)");
    // ---- page 13 ----
    addTableRows(r, 13, "sslhTable", "sslh", Links::All);
    // A slot may take fewer arguments than its signal sends: the bool of clicked(bool) is dropped
    // here. A slot that wanted more than the signal sends would fail to connect.
    add(r, 13, "sslhGenerateButton", "clicked(bool)", "onLhbPushbutton()");
    // ---- page 14 ----
    addTableRows(r, 14, "jjxgTable", "jjxg", Links::All);
    // The plate table gets neither menus nor terminal links from this list; a click hands the item
    // to this one slot.
    add(r, 14, "jjxgPlateTable", "itemClicked(QTableWidgetItem*)", "jjxgbkztShow(QTableWidgetItem*)");
    call(r, 14, "on_radioButton_jjxg_toggled(bool)");
    // ---- page 15 ----
    addTableRows(r, 15, "thsztTable", "thszt", Links::All);
    call(r, 15, "on_radioButton_thszt_toggled(bool)");
    // ---- page 16 ----
    addTableRows(r, 16, "jcydTable", "jcyd", Links::All);
    // ---- page 17 ----
    addTableRows(r, 17, "qjtjzbTable", "qjtjzb", Links::All);
    call(r, 17, "on_radioButton_qjtj_toggled(bool)");
    // ---- page 18 ----
    addTableRows(r, 18, "hxlhbkTable", "hxlhbk", Links::All);
    addTableRows(r, 18, "hxlhscdxTable", "hxlhscdx", Links::All);
    addTableRows(r, 18, "hxlhTable", "hxlh", Links::All);
    // Shares the signal with the four links that addTableRows() has just added, and so runs after
    // them.
    add(r, 18, "hxlhTable", "itemClicked(QTableWidgetItem*)", "highlightSameTextHxlh(QTableWidgetItem*)");
    // ---- page 19 ----
    addTableRows(r, 19, "lhxwtTable", "lhxwt", Links::All);
    // ---- page 20 ----
    // The group's details first, then the terminals, then the marks of equal texts.
    add(r, 20, "yzdxtTable", "cellClicked(int,int)", "yzdxDetailClicked(int,int)");
    // Only the links are taken here. addTableRows() would also look up the table's menus and add a
    // row for each menu slot.
    for (const QByteArray &slot : linkSlots(QStringLiteral("yzdxt"), Links::All))
        add(r, 20, "yzdxtTable", "itemClicked(QTableWidgetItem*)", slot);
    add(r, 20, "yzdxtTable", "itemClicked(QTableWidgetItem*)", "yzdxlightSameText(QTableWidgetItem*)");
    addTableRows(r, 20, "yzdxDetailtTable", "yzdxDetailt", Links::All);
    add(r, 20, "yzdxDetailtTable", "itemClicked(QTableWidgetItem*)", "yzdxdetaillightSameText(QTableWidgetItem*)");
    // ---- pages 21 and 22 ----
    add(r, 21, "csmTable", "cellClicked(int,int)", "csmDetailClicked(int,int)");
    addTableRows(r, 22, "pzldtTable", "pzldt", Links::All);
    addTableRows(r, 22, "yzydtTable", "yzydt", Links::All);
    addTableRows(r, 22, "dcydggtTable", "dcydggt", Links::All);
    call(r, 22, "on_radioButton_pzld_toggled(bool)");
    // ---- page 23 ----
    addTableRows(r, 23, "yzydjxTable", "yzydjx", Links::All);
    // ---- page 24 ----
    addTableRows(r, 24, "vrnztTable", "vrnzt", Links::All);
    call(r, 24, "on_radioButton_vrnzt_toggled(bool)");
    // ---- page 25 ----
    addTableRows(r, 25, "ztgjjTable", "ztgjj", Links::All);
    call(r, 25, "on_radioButton_ztgjj_toggled(bool)");
    // ---- page 26 ----
    addTableRows(r, 26, "agTable", "ag", Links::All);
    // ---- page 27 ----
    add(r, 27, "yzdx2Table", "cellClicked(int,int)", "yzdx2DetailClicked(int,int)");
    // The sender is yzdx2xxTable but the word is yzdx2, so the slots are named
    // on_yzdx2WidgetItemClicked and so on. yzdx2Table, despite its name, has no links; its clicks
    // go to the detail slot above.
    addTableRows(r, 27, "yzdx2xxTable", "yzdx2", Links::All);
    // ---- page 28 ----
    addTableRows(r, 28, "bkztld2Table", "bkztld2", Links::All);
    // ---- page 29 ----
    addTableRows(r, 29, "xgbztTable", "xgbzt", Links::All);
    call(r, 29, "on_radioButton_xgbzt_toggled(bool)");
    // ---- pages 30 to 35 ----
    addTableRows(r, 30, "xgbbkld2Table", "xgbbkld2", Links::All);
    addTableRows(r, 31, "xgbrdjdTable", "xgbrdjd", Links::All);
    add(r, 31, "xgbrdjdPlateTable", "itemClicked(QTableWidgetItem*)", "rdjdBKShow(QTableWidgetItem*)");
    call(r, 31, "on_radioButton_xgbrdjd_toggled(bool)");
    // ---- page 32 ----
    add(r, 32, "bkjjydTable", "clicked(QModelIndex)", "bkjjydClickedChange()");
    addTableRows(r, 32, "ggjjydTable", "ggjjyd", Links::All);
    addTableRows(r, 32, "jjjesxTable", "jjjesx", Links::All);
    addTableRows(r, 32, "wpqcTable", "wpqc", Links::All);
    call(r, 32, "on_radioButton_jjqc_toggled(bool)");
    // ---- page 33 ----
    addTableRows(r, 33, "tdxslbTable", "tdxslb", Links::All);
    // ---- page 34 ----
    // The detail tables link to Tongdaxin and Tonghuashun only: the new stocks' row, then all stocks' row.
    for (const char *row : {"", "2"})
        for (const char *terminal : {"", "THS"})
            for (int day = 1; day <= 7; ++day)
                r.append({34, QByteArray("brxgxz") + QByteArray::number(day) + (*row ? "AllTable" : "Table"),
                          "itemClicked(QTableWidgetItem*)",
                          QByteArray("on_brxgxz") + QByteArray::number(day) + "WidgetItemClicked" + row + terminal
                              + "(QTableWidgetItem*)"});
    // ---- page 35 ----
    addTableRows(r, 35, "aggdrsTable", "aggdrs", Links::All);
    // ---- page 36 ----
    addTableRows(r, 36, "agztyyTable", "agztyy", Links::All);
    // ---- pages 37 and 38 ----
    add(r, 37, "ssdpbkTable", "clicked(QModelIndex)", "ssdpSelectChanged(QModelIndex)");
    // The plate table above sends clicked(QModelIndex), a signal that any Qt item view has, and
    // its slot takes the index. The two stock tables are wired through addTableRows().
    addTableRows(r, 37, "ssdpggTable", "ssdpgg", Links::All);
    addTableRows(r, 37, "ssdpjjypTable", "ssdpjjyp", Links::All);
    call(r, 37, "on_radioButton_ssdp_toggled(bool)");
    addTableRows(r, 38, "bkdjTable", "bkdj", Links::All);
    // The button and the page's timer end in the same slot: the button through this connection,
    // the timer by name through the next row.
    add(r, 38, "bkdjStartButton", "clicked(bool)", "bkdjData()");
    call(r, 38, "bkdjData()");
    // ---- page 39 ----
    addTableRows(r, 39, "fplztyyTable", "fplztyy", Links::All);
    // ---- page 40 ----
    addTableRows(r, 40, "zdjkssTable", "zdjkss", Links::All);
    addTableRows(r, 40, "zdjkhisTable", "zdjkhis", Links::All);
    // The terminals first, then the letter's document.
    addTableRows(r, 40, "wxhjTable", "wxhj", Links::All);
    add(r, 40, "wxhjTable", "itemClicked(QTableWidgetItem*)", "showPdf(QTableWidgetItem*)");
    // ---- page 41 ----
    addTableRows(r, 41, "fxbTable", "fxb", Links::All);
    call(r, 41, "on_radioButton_fxb_toggled(bool)");
    // ---- page 42 ----
    add(r, 42, "checkBox_szbl", "stateChanged(int)", "onCheckBox_szbl_StateChanged(int)");
    // Check boxes that belong to a page carry its index; those of the header and bottom bars carry
    // BARS.
    add(r, 42, "checkBox_dbcrcgl", "stateChanged(int)", "onCheckBox_dbcrcgl_StateChanged(int)");
    add(r, 42, "checkBox_dmqx", "stateChanged(int)", "onCheckBox_dmqx_StateChanged(int)");
    add(r, 42, "checkBox_drqx", "stateChanged(int)", "onCheckBox_drqx_StateChanged(int)");
    add(r, 42, "checkBox_lbjs", "stateChanged(int)", "onCheckBox_lbjs_StateChanged(int)");
    add(r, 42, "checkBox_ztjs", "stateChanged(int)", "onCheckBox_ztjs_StateChanged(int)");
    add(r, 42, "checkBox_dtjs", "stateChanged(int)", "onCheckBox_dtjs_StateChanged(int)");
    add(r, 42, "checkBox_ylgd", "stateChanged(int)", "onCheckBox_ylgd_StateChanged(int)");
    add(r, 42, "checkBox_zxgd", "stateChanged(int)", "onCheckBox_zxgd_StateChanged(int)");
    // ---- page 43 ----
    addTableRows(r, 43, "thslhbTable", "thslhb", Links::All);
    // ---- page 44 ----
    // The clicked stock goes to the big-order monitor before the terminals.
    add(r, 44, "zlzjtsTable", "itemClicked(QTableWidgetItem*)", "on_zlzjtsClicked(QTableWidgetItem*)");
    // Same table and same signal as the row above, so only the place of this line keeps the links
    // behind the monitor's slot.
    addTableRows(r, 44, "zlzjtsTable", "zlzjts", Links::All);
    add(r, 44, "ssddStartButton", "clicked(bool)", "ssddData()");
    add(r, 44, "ssddStopButton", "clicked(bool)", "ssddxg()");
    call(r, 44, "on_radioButton_ssdd_toggled(bool)");
    // Page 44 has two timers: ssddRefreshTimer ticks the radio button's slot, and
    // ssddDataRefreshTimer ticks this one, which the start button also calls.
    call(r, 44, "ssddData()");
    // ---- page 45 ----
    addTableRows(r, 45, "pmldTable", "pmld", Links::All);
    addTableRows(r, 45, "kqxyTable", "kqxy", Links::All);
    // ---- page 46 ----
    add(r, 46, "dcznxgButton", "clicked(bool)", "addDcznxgHistory()");
    // Both slots hang on one click, so the history slot runs first and this one second; swapping
    // the two rows would swap the calls.
    add(r, 46, "dcznxgButton", "clicked(bool)", "dcznxgData()");
    addTableRows(r, 46, "dcznxgTable", "dcznxg", Links::All);
    add(r, 46, "dcznxgTable", "itemClicked(QTableWidgetItem*)", "onDcznxgRowClicked(QTableWidgetItem*)");
    // Of the button's two slots the timer ticks this one only; the history slot in the next row is
    // no tick.
    call(r, 46, "dcznxgData()");
    call(r, 46, "addDcznxgHistory()");
    // ---- page 47 ----
    addTableRows(r, 47, "ltjj1Table", "ltjj1", Links::All);
    // The closing underscore belongs to the word: ltjj1_ gives
    // on_ltjj1_WidgetItemClicked(QTableWidgetItem*), a different slot from the one that ltjj1
    // gives in the row above. Dropping it would wire the second table to the first one's slots.
    addTableRows(r, 47, "ltjj1_Table", "ltjj1_", Links::All);
    addTableRows(r, 47, "ltjj2Table", "ltjj2", Links::All);
    addTableRows(r, 47, "ltjj2_Table", "ltjj2_", Links::All);
    addTableRows(r, 47, "ltjj3Table", "ltjj3", Links::All);
    addTableRows(r, 47, "ltjj3_Table", "ltjj3_", Links::All);
    addTableRows(r, 47, "ltjj4Table", "ltjj4", Links::All);
    addTableRows(r, 47, "ltjj4_Table", "ltjj4_", Links::All);
    addTableRows(r, 47, "ltjjmoreTable", "ltjjmore", Links::All);
    addTableRows(r, 47, "ltjjmore_Table", "ltjjmore_", Links::All);
    call(r, 47, "on_radioButton_ltjj_toggled(bool)");
    // ---- pages 48 to 53 ----
    addTableRows(r, 49, "jybkld2Table", "jybkld2", Links::All);
    // The picture dialog first, then the catalyst text.
    add(r, 51, "jycykTable", "itemClicked(QTableWidgetItem*)", "showImg(QTableWidgetItem*)");
    add(r, 51, "jycykTable", "itemClicked(QTableWidgetItem*)", "jycykClicked(QTableWidgetItem*)");
    // No table is wired for page 52; its single row is the tick of ttxwRefreshTimer, the timer
    // that runs at all hours.
    call(r, 52, "on_radioButton_ttxw_toggled(bool)");
    addTableRows(r, 53, "zxgTable", "zxg", Links::All);
    add(r, 53, "zxgImportButton", "clicked(bool)", "openWatchListInput()");
    add(r, 53, "zxgClearButton", "clicked(bool)", "clearWatchList()");
    add(r, 53, "zxgColorButton", "clicked(bool)", "handleOptionZXGcolor()");
    call(r, 53, "on_radioButton_zxg_toggled(bool)");
    // ---- page 54 ----
    addTableRows(r, 54, "clsztTable", "clszt", Links::All);
    call(r, 54, "on_radioButton_clszt_toggled(bool)");
    // ---- page 55 ----
    // Each seal-order table marks the clicked text first, then links its stock.
    for (const char *word : {"jjfd", "jjfd2", "jjfd3", "jjfd4", "jjfd5"}) {
        // Sender name for the five rows of this table: one marking slot and four links, so the
        // loop adds 25 rows in all. No menu rows are added here, as addTableRows() is not used.
        const QByteArray table = QByteArray(word) + "Table";
        add(r, 55, table.constData(), "itemClicked(QTableWidgetItem*)", "jjfdTableCellClicked(QTableWidgetItem*)");
        for (const QByteArray &slot : linkSlots(QLatin1String(word), Links::All))
            r.append({55, table, "itemClicked(QTableWidgetItem*)", slot});
    }
    call(r, 55, "on_radioButton_jjfd_toggled(bool)");
    // ---- pages 56 and 57 ----
    add(r, 56, "thswcxgButton", "clicked(bool)", "addThswcxgHistory()");
    // The same sequence as on page 46: the history slot first, then the slot that the timer also
    // ticks.
    add(r, 56, "thswcxgButton", "clicked(bool)", "thswcxgData()");
    addTableRows(r, 56, "thswcxgTable", "thswcxg", Links::All);
    call(r, 56, "thswcxgData()");
    call(r, 56, "addThswcxgHistory()");
    addTableRows(r, 57, "dpzbTable", "dpzb", Links::All);
    call(r, 57, "on_radioButton_dpzb_toggled(bool)");
    return r;
}

}

const QVector<Connection> &expectedConnections()
{
    // Filled on the first call and kept until the program ends, so callers may hold on to the
    // reference. C++ lets just one thread do the filling.
    static const QVector<Connection> rows = makeConnections();
    return rows;
}

}
