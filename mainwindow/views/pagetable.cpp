/*
 * Holds the fixed tables that tie page buttons, stack pages and page-building members together,
 * and answers lookups in the button table. A lookup walks the rows from the front and returns a
 * pointer to the first match, or null, so one list serves both directions, from button name to
 * page and back. The tables are built on first use and not changed afterwards, so the references
 * and pointers handed out stay valid while the program runs.
 */
#include "pagetable.h"

#include "mainwindow/widget.h"

// Positions and page numbers part after 47, because page 48 has no button: rows[47] is page 47,
// but rows[48] is page 49. Find a row through its page field or the two lookups below, not by
// indexing. The object name must be written exactly as the button carries it, since the comparison
// includes case.
const QVector<PageRow> &pageRows()
{
    static const QVector<PageRow> rows {
        {"radioButton_jx", 0, true},
        {"radioButton_lbtt", 1, true},
        {"radioButton_zrzt", 2, true},
        {"radioButton_rq", 3, false},
        {"radioButton_fk", 4, true},
        {"radioButton_lhb", 5, true},
        {"radioButton_bkld", 6, true},
        {"radioButton_todayLy", 7, true},
        {"radioButton_ztb", 8, true},
        {"radioButton_zb", 9, true},
        {"radioButton_dtb", 10, true},
        {"radioButton_tck", 11, false},
        {"radioButton_vrn", 12, true},
        {"radioButton_sslh", 13, true},
        {"radioButton_jjxg", 14, true},
        {"radioButton_thszt", 15, true},
        {"radioButton_jiucai", 16, true},
        {"radioButton_qjtj", 17, true},
        {"radioButton_hxlh", 18, true},
        {"radioButton_lhxw", 19, true},
        {"radioButton_yzdx", 20, true},
        {"radioButton_csm", 21, false},
        {"radioButton_pzld", 22, false},
        {"radioButton_one_jx", 23, true},
        {"radioButton_vrnzt", 24, true},
        {"radioButton_ztgjj", 25, true},
        {"radioButton_A", 26, true},
        {"radioButton_yzdx2", 27, true},
        {"radioButton_bkztld", 28, true},
        {"radioButton_xgbzt", 29, true},
        {"radioButton_bkztldxgb", 30, true},
        {"radioButton_xgbrdjd", 31, true},
        {"radioButton_jjqc", 32, true},
        {"radioButton_thsztjj", 33, true},
        {"radioButton_brxg", 34, true},
        {"radioButton_aggdNum", 35, false},
        {"radioButton_agvrnztyy", 36, false},
        {"radioButton_ssdp", 37, false},
        {"radioButton_bkdj", 38, true},
        {"radioButton_fplztyy", 39, true},
        {"radioButton_zdjk", 40, false},
        {"radioButton_fxb", 41, true},
        {"radioButton_scqx", 42, false},
        {"radioButton_thslhb", 43, true},
        {"radioButton_ssdd", 44, true},
        {"radioButton_pmsl", 45, true},
        {"radioButton_dcznxg", 46, false},
        {"radioButton_ltjj", 47, true},
        {"radioButton_jybkld", 49, false},
        {"radioButton_tzrl", 50, false},
        {"radioButton_jycyk", 51, true},
        {"radioButton_ttxw", 52, true},
        {"radioButton_zxg", 53, true},
        {"radioButton_clszt", 54, true},
        {"radioButton_jjfd", 55, true},
        {"radioButton_thswcxg", 56, true},
        {"radioButton_dpzb", 57, true},
    };
    return rows;
}

// Goes from a button's object name to its row: "radioButton_zb" gives page 9 with
// rerunOnDateChange true. An empty or unknown name gives null, which the caller must check.
const PageRow *pageRowOf(const QString &radio)
{
    // The row is taken by reference, so the address returned is that of the table's own element; a
    // copy made in the loop would be gone after the return.
    for (const PageRow &row : pageRows())
        if (radio == QLatin1String(row.radio))
            return &row;
    return nullptr;
}

// The same search by page number. Page 48 gives null, as do -1 and numbers from 58 up, so an
// existing page does not imply a button for it.
const PageRow *pageRowAt(int page)
{
    for (const PageRow &row : pageRows())
        if (row.page == page)
            return &row;
    return nullptr;
}

// One line per page that has a builder, in page order: {page, &Widget::buildXxxPage}.
const QVector<PageBuild> &pageBuilders()
{
    // Each page from 0 to 57 has one entry, 48 included although no button leads there. A position
    // here is not a page number (the second entry is page 16), so go by the page field. The
    // pointers are to members of Widget and need a window object to be called on.
    static const QVector<PageBuild> builders {
        {0, &Widget::buildJxPage},
        {16, &Widget::buildJcydPage},
        {36, &Widget::buildAgztyyPage},
        {39, &Widget::buildFplztyyPage},
        {2, &Widget::buildZrztPage},
        {10, &Widget::buildDtbPage},
        {11, &Widget::buildTckPage},
        {23, &Widget::buildYzydjxPage},
        {24, &Widget::buildVrnztPage},
        {54, &Widget::buildClsztPage},
        {8, &Widget::buildZtbPage},
        {9, &Widget::buildZhabanPage},
        {15, &Widget::buildThsztPage},
        {29, &Widget::buildXgbztPage},
        {1, &Widget::buildLbttPage},
        {47, &Widget::buildLtjjPage},
        {3, &Widget::buildRqbPage},
        {4, &Widget::buildZqfkPage},
        {34, &Widget::buildBrxgPage},
        {22, &Widget::buildPzldPage},
        {50, &Widget::buildTzrlPage},
        {51, &Widget::buildJycykPage},
        {52, &Widget::buildTtxwPage},
        {57, &Widget::buildDpzbPage},
        {12, &Widget::buildVrnPage},
        {21, &Widget::buildCsmPage},
        {5, &Widget::buildYzlhPage},
        {18, &Widget::buildHxlhPage},
        {19, &Widget::buildLhxwPage},
        {43, &Widget::buildThslhbPage},
        {13, &Widget::buildSslhPage},
        {20, &Widget::buildYzdxPage},
        {27, &Widget::buildYzdx2Page},
        {41, &Widget::buildFxbPage},
        {42, &Widget::buildScqxPage},
        {44, &Widget::buildSsddPage},
        {45, &Widget::buildPmslPage},
        {14, &Widget::buildJjxgPage},
        {55, &Widget::buildJjfdPage},
        {25, &Widget::buildZtgjjPage},
        {32, &Widget::buildJjqcPage},
        {7, &Widget::buildJrlyPage},
        {26, &Widget::buildAgPage},
        {17, &Widget::buildQjtjPage},
        {6, &Widget::buildBkldPage},
        {28, &Widget::buildBkztldPage},
        {30, &Widget::buildXgbbkldPage},
        {49, &Widget::buildJybkldPage},
        {31, &Widget::buildXgbrdjdPage},
        {37, &Widget::buildSsdpPage},
        {38, &Widget::buildBkdjPage},
        {46, &Widget::buildDcznxgPage},
        {56, &Widget::buildThswcxgPage},
        {40, &Widget::buildZdjkPage},
        {48, &Widget::buildUnusedPage},
        {53, &Widget::buildZxgPage},
        {33, &Widget::buildTdxslbPage},
        {35, &Widget::buildAggdrsPage},
    };
    return builders;
}
