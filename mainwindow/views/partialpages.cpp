#include "partialpages.h"

#include "common/timedmessage.h"
#include "mainwindow/views/keptrows.h"
#include "mainwindow/views/scanpages.h"
#include "mainwindow/widget.h"
#include "workers/auction/jingjia.h"
#include "workers/auction/jjjesx.h"
#include "workers/auction/ztgjj.h"
#include "workers/dragontiger/sslhb.h"
#include "workers/limitup/dtb.h"
#include "workers/limitup/lbtt.h"
#include "workers/limitup/thsztjj.h"
#include "workers/limitup/vrnzt.h"
#include "workers/limitup/zrzt.h"
#include "workers/limitup/ztb.h"
#include "workers/news/tzrl.h"
#include "workers/sectors/bkld.h"
#include "workers/sectors/bkztld.h"
#include "workers/sectors/jx.h"
#include "workers/sectors/jybkld.h"
#include "workers/sectors/longyitoday.h"
#include "workers/sectors/qjtjgg.h"
#include "workers/sectors/ssdp.h"
#include "workers/sectors/xgbbkld.h"

namespace partialpages {

namespace {
constexpr int MESSAGE_MS = 3000;
}

const QVector<PartialPage> &partialPages()
{
    static const QVector<PartialPage> rows {
        // The plate ranking comes page by page: a page that failed ends it.
        {0, keptrows::recordOf(&JX::scrapyFinished), &Widget::jxRows},
        // The ladders ask one list per rung: a rung that failed is left out.
        {1, keptrows::recordOf(&LBTT::lbTTFinished), nullptr},
        // Yesterday's limit-ups come page by page: a page that failed ends them.
        {2, keptrows::recordOf(&ZRZT::ZrZtFinished), &Widget::zrztRows},
        // The rotations ask one list per day: a day that failed keeps its place, empty.
        {6, keptrows::recordOf(&BKLD::bkldFinished), &Widget::bkldRows},
        // A plate's leaders that failed leave its leaders out.
        {7, keptrows::recordOf(&LONGYIToday::LongyiFinish), &Widget::todayLongyiRows},
        // The pools come page by page: a page that failed ends them with the stocks of the pages before.
        {8, keptrows::recordOf(&ZTB::ztbFinished), &Widget::ztbRows},
        {10, keptrows::recordOf(&DTB::dtbFinished), &Widget::dtbRows},
        // The live ranking comes page by page: a page that failed ends it.
        {13, keptrows::recordOf(&SSLHB::sslhFinished), &Widget::sslhbRows},
        // The auction list comes page by page, as the pools.
        {14, keptrows::recordOf(&JINGJIA::jingjiaFinished), &Widget::jingjiaRows},
        {15, keptrows::recordOf(&THSZTJJ::thsztFinished), &Widget::thsztjjRows},
        // The interval's stocks come page by page: a page that failed ends them.
        {17, keptrows::recordOf(&QJTJGG::qjtjggFinished), &Widget::qjtjggRows},
        // A past day's reason that failed leaves the stock's reason cell empty; a live rung that failed is left out.
        {24, keptrows::recordOf(&VRNZT::vrnztFinished), &Widget::vrnztRows},
        // A stock whose plates could not be looked up has no line to read its figures from.
        {25, keptrows::recordOf(&ZTGJJ::ztgjjFinished), &Widget::ztgjjRows},
        // The rotations of limit-up plates, as page 6.
        {28, keptrows::recordOf(&BKZTLD::bkztldFinished), &Widget::bkztldRows},
        {30, keptrows::recordOf(&XGBBKLD::xgbbkldFinished), &Widget::xgbbkldRows},
        // A plate's auction stocks come page by page: a page that failed ends them.
        {32, keptrows::recordOf(&JJJESX::jjjesxFinished), &Widget::jjjesxRows},
        // A plate whose information failed keeps its row without its limit-up count.
        {37, keptrows::recordOf(&SSDP::ssdpFinished), &Widget::ssdpBkRows},
        {49, keptrows::recordOf(&JYBKLD::jybkldFinished), &Widget::jybkldRows},
        // The calendar asks one list per month: a month that failed leaves its days out.
        {50, keptrows::recordOf(&TZRL::tzrlFinished), nullptr},
    };
    return rows;
}

bool shows(const Widget &w, int page)
{
    if (scanpages::stoppedEarly(w, page))
        return true;
    for (const PartialPage &row : partialPages())
        if (row.page == page && w.showsFailedRun(row.record))
            return true;
    return false;
}

void delivered(Widget &w, const QByteArray &record, quint64 run)
{
    for (const PartialPage &row : partialPages()) {
        if (row.record != record)
            continue;
        if (row.rows && (w.*row.rows).isEmpty())
            return;
        quint64 &told = w.partialRunTold[record];
        if (told == run)
            return;
        told = run;
        showTimedMessage(QString::fromUtf8(SHOWN_PARTIAL), MESSAGE_MS);
        return;
    }
}

}
