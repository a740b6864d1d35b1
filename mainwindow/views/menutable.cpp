/*
 * Holds the table of context menus and answers which menu slots a result table has. The rows are
 * built from a list of pages with their stock tables, plus a few tables with menus of their own.
 * menuRows builds them once, and menuSlotsOf filters them by table name. Row order matters
 * throughout, as it becomes the order of the slots handed out.
 */
#include "menutable.h"

namespace menutable {

namespace {
// Slots are named by text, so a renamed slot is not caught by the compiler here; the signature
// must stay in normalised form, without spaces.
const char *const STOCK_MENU = "showContextMenu3(QPoint)";

QVector<MenuRow> makeRows()
{
    // Every table whose rows are stocks gets "添加到自选股"; pages in order.
    const QVector<QPair<int, QVector<const char *>>> pages {
        {0, {"tableWidget3"}},
        {1, {"lbtt1Table", "lbtt2Table"}},
        {2, {"zrztTable"}},
        {3, {"rqbwctTable", "rqbthstTable", "rqbvrntTable", "rqbtgbtTable", "rqbtdxtTable"}},
        {4, {"zqfktTable"}},
        {5, {"yzlhTable"}},
        {6, {"bkld9Table", "bkld10Table", "bkld11Table", "bkld12Table", "bkld13Table", "bkld14Table",
             "bkld15Table", "bkld16Table"}},
        {7, {"jrlyTable"}},
        {8, {"ztbTable"}},
        {9, {"zhabanTable"}},
        {10, {"dtbTable"}},
        {11, {"tckmlTable"}},
        {13, {"sslhTable"}},
        {14, {"jjxgTable"}},
        {15, {"thsztTable"}},
        {16, {"jcydTable"}},
        {17, {"qjtjzbTable"}},
        {19, {"lhxwtTable"}},
        {20, {"yzdxDetailtTable"}},
        {22, {"pzldtTable", "yzydtTable", "dcydggtTable"}},
        {23, {"yzydjxTable"}},
        {24, {"vrnztTable"}},
        {25, {"ztgjjTable"}},
        {27, {"yzdx2xxTable"}},
        {29, {"xgbztTable"}},
        {31, {"xgbrdjdTable"}},
        {32, {"jjjesxTable", "wpqcTable"}},
        {37, {"ssdpggTable", "ssdpjjypTable"}},
        {38, {"bkdjTable"}},
        {39, {"fplztyyTable"}},
        {40, {"zdjkssTable", "zdjkhisTable", "wxhjTable"}},
        {41, {"fxbTable"}},
        {43, {"thslhbTable"}},
        {44, {"zlzjtsTable"}},
        {45, {"pmldTable", "kqxyTable"}},
        {46, {"dcznxgTable"}},
        {47, {"ltjj1Table", "ltjj1_Table", "ltjj2Table", "ltjj2_Table", "ltjj3Table", "ltjj3_Table", "ltjj4Table",
              "ltjj4_Table", "ltjjmoreTable", "ltjjmore_Table"}},
        {54, {"clsztTable"}},
        {57, {"dpzbTable"}},
    };
    // The plate and sub-plate tables of the selection page have their own export menus.
    QVector<MenuRow> rows {{0, "tableWidget1", "showContextMenu(QPoint)"}, {0, "tableWidget2", "showContextMenu2(QPoint)"}};
    // The page number is stored with each entry, so gaps in the numbering do no harm.
    for (const auto &page : pages)
        for (const char *table : page.second) {
            // The stock menu row goes in first: sslhTable yields showContextMenu3 and then
            // showSSLHBContextMenu.
            rows.append({page.first, table, STOCK_MENU});
            // The real-time dragon-tiger table opens its plates menu once the first menu has closed.
            if (QByteArray(table) == "sslhTable")
                rows.append({page.first, table, "showSSLHBContextMenu(QPoint)"});
        }
    return rows;
}
}

const QVector<MenuRow> &menuRows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QVector<MenuRow> rows = makeRows();
    return rows;
}

// The page is not compared, so a table name has to be unique across pages, or the slots of both
// would be returned.
QVector<QByteArray> menuSlotsOf(const QByteArray &table)
{
    QVector<QByteArray> out;
    for (const MenuRow &row : menuRows())
        if (row.table == table)
            out.append(row.slot);
    return out;
}

}
