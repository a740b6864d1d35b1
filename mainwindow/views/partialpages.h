#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVector>

class Widget;

// Pages whose run can end failed with rows: a worker that fans out (one request per stock or plate, gathered into
// one result) shows what arrived on a first run, or a run of another request, that failed (the kept-rows gate lets
// it through, views/keptrows.h). Such a page says so once, and every export of its rows goes under the partial
// name ("_不完整") with a message that says so. The scan pages tell how far they got themselves
// (scanpages::noteReach); their exports are partial the same way.
namespace partialpages {

struct PartialPage
{
    int page;
    QByteArray record;              // the result whose failed run the page shows (keptrows::recordOf)
    QList<QStringList> Widget::*rows; // what the page shows of it; null: a view the result fills itself
};

// In page order.
const QVector<PartialPage> &partialPages();

// Whether the rows the page shows are partial: a failed run's result shown, or a scan that stopped early.
bool shows(const Widget &window, int page);

// A result of a failed run reached its slot: a page of the list that shows rows says once per run that they are
// partial.
void delivered(Widget &window, const QByteArray &record, quint64 run);

constexpr const char *SHOWN_PARTIAL = "部分数据获取失败,显示不完整";

}
