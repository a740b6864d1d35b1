#pragma once

#include <QVector>

// The board filter boxes of radio row 1, as bits.
enum BoardFilter : unsigned {
    FILTER_ST = 1,
    FILTER_KC = 2,
    FILTER_BJ = 4,
    FILTER_CY = 8,
    FILTER_ZHUBAN = 16,
};
// What most stock lists send with their start.
constexpr unsigned STOCK_LIST_FILTERS = FILTER_ST | FILTER_KC | FILTER_CY | FILTER_ZHUBAN;

// One row per page whose start carries board filters: a change of one of its filters fetches the page again while
// it is on show, so the list matches the boxes. A page adds its row when it is built.
struct FilterRerun
{
    int page;
    unsigned filters; // the filters its start signal carries
};

const QVector<FilterRerun> &filterReruns();
const FilterRerun *filterRerunOf(int page);
