#include "mainwindow/widget.h"

#include <QDateEdit>
#include <QFrame>
#include <QStackedLayout>
#include <QTableWidget>

#include "common/clock.h"
#include "common/timedmessage.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pageprotocol.h"
#include "mainwindow/views/pagetable.h"

using namespace pageprotocol;

namespace {
const char *const TIME_CONTROLS[] = {"jxStartTimeEdit", "jxEndTimeEdit", "jxTimeRangeButton", "jxRestoreButton"};
}

bool Widget::isTradingDay(const QString &date) const
{
    return historyDates.contains(date) || recentDates.contains(date);
}

bool Widget::isNewestDay(const QString &date) const
{
    return !recentDates.isEmpty() && date == recentDates.last();
}

QString Widget::previousTradingDay(const QString &date) const
{
    if (isNewestDay(date))
        return recentDates.size() >= 2 ? recentDates.at(recentDates.size() - 2) : historyDates.value(0);
    const int at = historyDates.indexOf(date);
    if (at < 0)
        return historyDates.value(0);
    return historyDates.value(at + 1);
}

bool Widget::beforeClose(const QString &date) const
{
    const QDateTime now = Clock::now();
    return date == now.date().toString(QStringLiteral("yyyy-MM-dd")) && now.time() < QTime(16, 30);
}

void Widget::runPageOf(const QString &radioName, bool checked)
{
    if (const PageRow *row = pageRowOf(radioName))
        runPage(row->page, checked);
}

void Widget::runPage(int page, bool checked)
{
    const PageProtocol *row = protocolOf(page);
    auto setPage = [this, page] {
        if (pageStack)
            pageStack->setCurrentIndex(page);
    };
    auto hideControls = [this] {
        for (const char *name : TIME_CONTROLS)
            if (QWidget *control = findChild<QWidget *>(QLatin1String(name)))
                control->hide();
    };
    auto hideFrame = [this] {
        if (ui && ui->frame)
            ui->frame->hide();
    };
    if (!row) {
        // A page that fetches nothing of its own still follows the header and the scheduler, so no other page's
        // timer keeps running behind it.
        setPage();
        if (checked) {
            updateHeaderDatas();
            if (sxFlag)
                onPageChanged(page);
        }
        return;
    }

    switch (row->prelude) {
    case Prelude::P1: hideFrame(); hideControls(); setPage(); break;
    case Prelude::P2: setPage(); hideFrame(); hideControls(); break;
    case Prelude::P3: hideControls(); setPage(); break;
    case Prelude::P4: hideControls(); break;
    case Prelude::P5: hideFrame(); hideControls(); break;
    }
    if (row->shown)
        row->shown(*this);
    if (!checked) {
        if (row->unchecked == Unchecked::Header) {
            updateHeaderDatas();
            if (sxFlag)
                onPageChanged(page);
        }
        return;
    }
    if (row->prelude == Prelude::P3)
        hideFrame();
    if (row->prelude == Prelude::P4 || row->prelude == Prelude::P5)
        setPage();
    if (row->checkedFirst)
        row->checkedFirst(*this);

    PageCall call;
    call.date = ui && ui->dateEdit ? ui->dateEdit->text() : QString();
    call.newest = isNewestDay(call.date);
    call.jxNew = row->jx == JxNew::Keep ? jxNew : call.newest;
    call.previous = previousTradingDay(call.date);
    bool go = true;
    if (row->tradingDayTest && !isTradingDay(call.date)) {
        for (const QString &name : row->clears)
            if (auto *table = findChild<QTableWidget *>(name))
                table->clearContents();
        if (!row->message.isEmpty())
            showTimedMessage(row->message, 2000);
        if (row->returnOnClosedDay)
            return;
        go = false;
    }
    if (go && !row->closingMessage.isEmpty() && beforeClose(call.date)) {
        showTimedMessage(row->closingMessage, 2000);
        go = false;
    }
    if (go && row->start) {
        if (row->jx == JxNew::Set)
            jxNew = call.newest;
        row->start(*this, call);
    }
    updateHeaderDatas();
    if (sxFlag)
        onPageChanged(page);
    if (row->after)
        row->after(*this, call);
}
