/*
 * Turns clicks on stock tables into links to four terminals. The macros generate one slot per
 * table and terminal; each passes its terminal and its row's name to linkItemClicked or
 * linkCellClicked, which stop if that terminal's box is unticked. runLink then reads the code by
 * the row's rule, may open the chart popup, hands the code to the terminal and finally shows a
 * detail text. Tables and rules live in linkrules.cpp, so slot names here have to agree with the
 * rows there.
 */
#include "mainwindow/widget.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>

#include "common/textcap.h"
#include "mainwindow/linkage/linkrules.h"
#include "mainwindow/ui_widget.h"

// Dfcf is answered after the switch, so the function returns a box on all paths and the compiler
// can still warn about a terminal that is not listed.
QCheckBox *Widget::linkBox(Terminal terminal) const
{
    switch (terminal) {
    case Terminal::Tdx:
        return ui->checkBox_tdx;
    case Terminal::Ths:
        return ui->checkBox_ths;
    case Terminal::Znz:
        return ui->checkBox_znz;
    case Terminal::Dfcf:
        break;
    }
    return ui->checkBox_dfcf;
}

void Widget::linkItemClicked(Terminal terminal, const QByteArray &slot, QTableWidgetItem *item)
{
    // A click can come without an item, so the pointer is tested before row and column are taken
    // from it.
    if (!linkBox(terminal)->isChecked() || !item)
        return;
    // The item's row and column in its own view (-1 for none); the code is read from the slot's own table.
    runLink(terminal, *findLinkRow(terminal, slot), item->row(), item->column());
}

// For signals that carry a position instead of an item. The cell may be empty here; linkCode finds
// no item and the click ends without a link.
void Widget::linkCellClicked(Terminal terminal, const QByteArray &slot, int row, int column)
{
    if (!linkBox(terminal)->isChecked())
        return;
    runLink(terminal, *findLinkRow(terminal, slot), row, column);
}

void Widget::runLink(Terminal terminal, const LinkRow &link, int row, int column)
{
    // The table is found by object name, not through the clicked item, so the name in the row
    // decides which table is read.
    QTableWidget *table = tableNamed(link.table);
    const QString code = linkCode(link.rule, table, row, column);
    // Also covers a missing table, for which linkCode returns an empty text; below this point
    // table is not null and row is not negative.
    if (code.isEmpty())
        return;
    // Only these two terminals open the chart; showStockChartPopup itself does nothing while its
    // option is off.
    if (terminal == Terminal::Tdx || terminal == Terminal::Ths)
        showStockChartPopup(code);
    switch (terminal) {
    case Terminal::Tdx:
        broadcast_stock_code(QStringLiteral("stock"), code);
        break;
    case Terminal::Ths: {
        // Rows without a name column, and empty name cells, pass an empty name on to linkTHS.
        const QTableWidgetItem *name = link.nameColumn >= 0 ? table->item(row, link.nameColumn) : nullptr;
        terminalLinker.linkTHS(code, name ? name->text() : QString());
        // Runs zero times for hxlh, twice for zqfkt and once for rows that keep the default.
        for (int i = 0; i < link.typings; ++i)
            terminalLinker.typeInto(Terminal::Ths, code);
        break;
    }
    case Terminal::Znz:
    case Terminal::Dfcf:
        // Both terminals share one list of rows, so the terminal has to be passed on to tell them
        // apart.
        terminalLinker.typeInto(terminal, code);
        break;
    }
    // Depends on the row, not on the link's success. A click in the ztb table shows column 12 for
    // Tdx and Ths, while its row for Znz and Dfcf has no detail column and leaves the label as it
    // was.
    if (link.detailColumn >= 0)
        showLinkDetail(table, row, link.detailColumn);
}

void Widget::showLinkDetail(QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    // With no item in the detail column, the label keeps the text of the earlier click.
    if (!item)
        return;
    ui->label_my->clear();
    textcap::setLabelText(ui->label_my, item->text());
    // Wrapping and top-left alignment let a long text run over several lines from the label's
    // upper corner.
    ui->label_my->setWordWrap(true);
    ui->label_my->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Widget::broadcast_stock_code(QString message_type, QString stock_code)
{
    terminalLinker.broadcastStockCode(message_type, stock_code);
}

QString Widget::getProcessPathFromHWND(quintptr window)
{
    return terminalLinker.processPathOfWindow(window);
}

// Each link slot names its row; tables that link to Tongdaxin and Tonghuashun only have the first two.
#define LINK_SLOTS_TDX_THS(word)                                                                                       \
    void Widget::on_##word##WidgetItemClicked(QTableWidgetItem *item)                                                  \
    {                                                                                                                  \
        linkItemClicked(Terminal::Tdx, #word "WidgetItemClicked", item);                                               \
    }                                                                                                                  \
    void Widget::on_##word##WidgetItemClickedTHS(QTableWidgetItem *item)                                               \
    {                                                                                                                  \
        linkItemClicked(Terminal::Ths, #word "WidgetItemClicked", item);                                               \
    }
// The word is pasted into the method name and also turned into the lookup text. LINK_SLOTS(ztb)
// defines on_ztbWidgetItemClicked and its THS, ZNZ and DFCF forms, all four looking up
// "ztbWidgetItemClicked"; the suffix is only in the method name, and the terminal goes along as an
// argument.
#define LINK_SLOTS(word)                                                                                               \
    LINK_SLOTS_TDX_THS(word)                                                                                           \
    void Widget::on_##word##WidgetItemClickedZNZ(QTableWidgetItem *item)                                               \
    {                                                                                                                  \
        linkItemClicked(Terminal::Znz, #word "WidgetItemClicked", item);                                               \
    }                                                                                                                  \
    void Widget::on_##word##WidgetItemClickedDFCF(QTableWidgetItem *item)                                              \
    {                                                                                                                  \
        linkItemClicked(Terminal::Dfcf, #word "WidgetItemClicked", item);                                              \
    }
// The selection page's second set of tables, named with a 2.
#define LINK_SLOTS_ALL_TABLE(n)                                                                                        \
    void Widget::on_brxgxz##n##WidgetItemClicked2(QTableWidgetItem *item)                                              \
    {                                                                                                                  \
        linkItemClicked(Terminal::Tdx, "brxgxz" #n "WidgetItemClicked2", item);                                        \
    }                                                                                                                  \
    void Widget::on_brxgxz##n##WidgetItemClicked2THS(QTableWidgetItem *item)                                           \
    {                                                                                                                  \
        linkItemClicked(Terminal::Ths, "brxgxz" #n "WidgetItemClicked2", item);                                        \
    }

// A word used here needs a row with the same word in the lists of its terminals. For table3,
// tableOf supplies the differing object name tableWidget3.
LINK_SLOTS(table3)
LINK_SLOTS(tckml)

void Widget::on_tck2hWidgetItemClicked(int row, int column)
{
    // Written out by hand because the macros generate slots that take an item, while this table's
    // rule uses the row and column of the signal. The lookup name is the same in all four slots.
    linkCellClicked(Terminal::Tdx, "tck2hWidgetItemClicked", row, column);
}

void Widget::on_tck2hWidgetItemClickedTHS(int row, int column)
{
    linkCellClicked(Terminal::Ths, "tck2hWidgetItemClicked", row, column);
}

void Widget::on_tck2hWidgetItemClickedZNZ(int row, int column)
{
    // The name stays without ZNZ: rows are stored without a suffix, and one with it would not be
    // found.
    linkCellClicked(Terminal::Znz, "tck2hWidgetItemClicked", row, column);
}

void Widget::on_tck2hWidgetItemClickedDFCF(int row, int column)
{
    linkCellClicked(Terminal::Dfcf, "tck2hWidgetItemClicked", row, column);
}

// One line per table. The bkld and brxgxz tables get the two-slot macro, since the list shared by
// Znz and Dfcf has no rows for them. Each brxgxz number appears twice, once for its first table
// and once, through LINK_SLOTS_ALL_TABLE, for its AllTable, so a new number needs both lines and a
// higher loop limit in addSelectionTables.
LINK_SLOTS(ltjj1)
LINK_SLOTS(ltjj1_)
LINK_SLOTS(ltjj2)
LINK_SLOTS(ltjj2_)
LINK_SLOTS(ltjj3)
LINK_SLOTS(ltjj3_)
LINK_SLOTS(ltjj4)
LINK_SLOTS(ltjj4_)
LINK_SLOTS(ltjjmore)
LINK_SLOTS(ltjjmore_)
LINK_SLOTS(thszt)
LINK_SLOTS(zrzt)
LINK_SLOTS(dtb)
LINK_SLOTS(lbtt1)
LINK_SLOTS(lbtt2)
LINK_SLOTS(clszt)
LINK_SLOTS(fplztyy)
LINK_SLOTS(ztb)
LINK_SLOTS(vrnzt)
LINK_SLOTS(xgbzt)
LINK_SLOTS(zhaban)
LINK_SLOTS(agztyy)
LINK_SLOTS(yzydjx)
LINK_SLOTS(jcyd)
LINK_SLOTS(zqfkt)
LINK_SLOTS(rqbwct)
LINK_SLOTS(rqbthst)
LINK_SLOTS(rqbvrnt)
LINK_SLOTS(rqbtgbt)
LINK_SLOTS(rqbtdxt)
LINK_SLOTS(yzlh)
LINK_SLOTS(hxlhbk)
LINK_SLOTS(hxlhscdx)
LINK_SLOTS(hxlh)
LINK_SLOTS(lhxwt)
LINK_SLOTS(thslhb)
LINK_SLOTS(sslh)
LINK_SLOTS(yzdxt)
LINK_SLOTS(yzdxDetailt)
LINK_SLOTS(yzdx2)
LINK_SLOTS(fxb)
LINK_SLOTS(zlzjts)
LINK_SLOTS(pmld)
LINK_SLOTS(kqxy)
LINK_SLOTS(jjxg)
LINK_SLOTS(jjfd)
LINK_SLOTS(jjfd2)
LINK_SLOTS(jjfd3)
LINK_SLOTS(jjfd4)
LINK_SLOTS(jjfd5)
LINK_SLOTS(pzldt)
LINK_SLOTS(yzydt)
LINK_SLOTS(dcydggt)
LINK_SLOTS(dpzb)
LINK_SLOTS(ztgjj)
LINK_SLOTS(ggjjyd)
LINK_SLOTS(jjjesx)
LINK_SLOTS(wpqc)
LINK_SLOTS(jrly)
LINK_SLOTS(qjtjzb)
LINK_SLOTS(ag)
LINK_SLOTS_TDX_THS(bkld9)
LINK_SLOTS_TDX_THS(bkld10)
LINK_SLOTS_TDX_THS(bkld11)
LINK_SLOTS_TDX_THS(bkld12)
LINK_SLOTS_TDX_THS(bkld13)
LINK_SLOTS_TDX_THS(bkld14)
LINK_SLOTS_TDX_THS(bkld15)
LINK_SLOTS_TDX_THS(bkld16)
LINK_SLOTS(bkztld2)
LINK_SLOTS(xgbbkld2)
LINK_SLOTS(jybkld2)
LINK_SLOTS(xgbrdjd)
LINK_SLOTS(ssdpgg)
LINK_SLOTS(ssdpjjyp)
LINK_SLOTS(bkdj)
LINK_SLOTS(dcznxg)
LINK_SLOTS(thswcxg)
LINK_SLOTS(zdjkss)
LINK_SLOTS(zdjkhis)
LINK_SLOTS(wxhj)
LINK_SLOTS(zxg)
LINK_SLOTS(tdxslb)
LINK_SLOTS(aggdrs)
LINK_SLOTS_TDX_THS(brxgxz1)
LINK_SLOTS_TDX_THS(brxgxz2)
LINK_SLOTS_TDX_THS(brxgxz3)
LINK_SLOTS_TDX_THS(brxgxz4)
LINK_SLOTS_TDX_THS(brxgxz5)
LINK_SLOTS_TDX_THS(brxgxz6)
LINK_SLOTS_TDX_THS(brxgxz7)
LINK_SLOTS_ALL_TABLE(1)
LINK_SLOTS_ALL_TABLE(2)
LINK_SLOTS_ALL_TABLE(3)
LINK_SLOTS_ALL_TABLE(4)
LINK_SLOTS_ALL_TABLE(5)
LINK_SLOTS_ALL_TABLE(6)
LINK_SLOTS_ALL_TABLE(7)
