#pragma once

#include <QByteArray>
#include <QtGlobal>

class Widget;

// Partial rows, known from the run that brought them. A worker's result that comes from a failed run and reaches
// its slot (a first run, or a run of another request: the kept-rows gate lets it through, views/keptrows.h) with
// rows marks the page the run was started from; a later result of that slot that is whole, or has no rows, clears
// it. A failed result with no rows marks the page when the same run brought rows to the page's other tables (a run
// of several sources of which one failed, each source a result of its own). The scans tell how far they got themselves (scanpages::noteReach); a scan that stopped early is partial too.
// While a page shows partial rows it carries a mark in view, and every export of its rows goes under the partial
// name ("_不完整") with a message that says so (export/exportgate.h).
namespace partialpages {

// Whether the rows the page shows are partial: a failed run's result shown, or a scan that stopped early.
bool shows(const Widget &window, int page);

// A result reached its slot. `key` names the slot's result (and source); `hasRows` is null when the result carries
// no rows of its own (a flag or a count beside the main result), which leaves the mark as it is.
struct Delivery
{
    QByteArray key;
    quint64 run = 0;
    bool failed = false;
    int hasRows = -1; // -1: no rows of its own, 0: empty, 1: rows
    int page = -1;
};
void delivered(Widget &window, const Delivery &delivery);

// The page's mark follows what it shows (after a scan's reach changed, too).
void updateMark(Widget &window, int page);

constexpr const char *SHOWN_PARTIAL = "部分数据获取失败,显示不完整";
constexpr const char *MARK = "显示不完整:部分数据获取失败";

}
