/*
 * Holds the fixed table of pages to fetch again on a filter change and finds a page's row by a
 * linear scan. STOCK_LIST_FILTERS leaves out FILTER_BJ, so no row here reacts to that bit.
 */
#include "filterreruns.h"

// In page-number order.
const QVector<FilterRerun> &filterReruns()
{
    static const QVector<FilterRerun> rows {
        {2, STOCK_LIST_FILTERS},  // startZrZt
        {4, STOCK_LIST_FILTERS},  // startFengKou
        {7, STOCK_LIST_FILTERS},  // startlongyiToday
        {9, STOCK_LIST_FILTERS},  // startZhaBan
        {10, STOCK_LIST_FILTERS}, // startDtb
        {14, STOCK_LIST_FILTERS}, // startJingjia
        {15, STOCK_LIST_FILTERS}, // startthsztjj
        {24, STOCK_LIST_FILTERS}, // startvrnzt
        {29, STOCK_LIST_FILTERS}, // startxgbzt
        {41, STOCK_LIST_FILTERS}, // startfxb
        {54, STOCK_LIST_FILTERS}, // startclszt
    };
    return rows;
}

const FilterRerun *filterRerunOf(int page)
{
    for (const FilterRerun &row : filterReruns())
        if (row.page == page)
            return &row;
    // A page without a row gives null, so test the result before reading its filters.
    return nullptr;
}
