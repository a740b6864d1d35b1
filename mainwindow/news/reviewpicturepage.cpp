/*
 * Shows two review documents side by side for one chosen day, the first looked up by id in
 * historyZtfpDate, the second asked for by date. startReviewPictures notes what it asks for and
 * starts the threads. Each reply comes in two steps: an Answered slot stores the id or date it
 * belongs to, and a Finished slot brings the data and drops it when that is not the one requested.
 * The Answered slot therefore has to run first.
 */
#include <QHBoxLayout>
#include <QThread>

#include "common/textcap.h"
#include "common/timedmessage.h"
#include "mainwindow/news/newstables.h"
#include "mainwindow/widget.h"
#include "platform/htmldocument.h"

namespace {
const QString NOT_YET = QStringLiteral("还未到复盘时间,稍等片刻!");

HtmlView *makeView(const QString &name)
{
    auto *view = new HtmlView;
    view->setObjectName(name);
    return view;
}

void blank(HtmlView *view)
{
    view->dynamicCall("Clear()");
    view->dynamicCall("Open(QString)", QStringLiteral("about:blank"));
}

void showPage(HtmlView *view, const QString &page)
{
    view->setControl(HtmlView::HTML_DOCUMENT);
    view->dynamicCall("Open(QString)", QStringLiteral("about:blank"));
    view->dynamicCall("Write(QString)", textcap::cappedHtml(page, textcap::DOCUMENT));
}
}

void Widget::buildVrnPage(QWidget *page)
{
    // Empty, with no control, until the first result.
    ztfpAxWidget = makeView(QStringLiteral("ztfpAxWidget"));
    jcgsfpAxWidget = makeView(QStringLiteral("jcgsfpAxWidget"));
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(ztfpAxWidget, 0);
    layout->addWidget(jcgsfpAxWidget, 0);
}

void Widget::startReviewPictures(const QString &date)
{
    // The date must equal a whole entry of the pair, and the first match wins. A pair with one
    // entry gives an empty id, for which getztfpFinished ignores the reply.
    for (const QStringList &pair : historyZtfpDate) {
        if (pair.contains(date)) {
            ztfpFound = true;
            ztfpId = pair.value(1);
            break;
        }
    }
    if (ztfpFound) {
        ztfpRequested = ztfpId;
        emit startZtfp(ztfpId);
        ztfpThread->start();
        // The flag is a member, so it must go back to false here; otherwise a later day without a
        // match would ask for this id again.
        ztfpFound = false;
    } else {
        // An answer still on its way is for another day.
        ztfpRequested.clear();
        ztfpShownId.clear();
        blank(ztfpAxWidget);
        showTimedMessage(isNewestDay(date) ? QStringLiteral("VRN涨停复盘数据还未公布!")
                                           : QStringLiteral("当天未公布或者为非开盘时间!"),
                         2000);
    }
    if (isTradingDay(date)) {
        jcgsfpRequested = date;
        emit startJcgsfp(date, jcydCookies);
        jcgsfpThread->start();
    } else {
        jcgsfpRequested.clear();
        jcgsfpShownDate.clear();
        blank(jcgsfpAxWidget);
        showTimedMessage(QStringLiteral("周末和节假日为非开盘时间!"), 2000);
    }
}

void Widget::getztfpAnswered(QString id)
{
    ztfpAnsweredId = id;
}

void Widget::getztfpFinished(QString data)
{
    // The empty test is needed besides the comparison, because an empty answered id would equal a
    // cleared request.
    if (ztfpRequested.isEmpty() || ztfpAnsweredId != ztfpRequested)
        return;
    if (data.isEmpty()) {
        // Nothing yet for a newly chosen day: the previous day's article must not stand under its date.
        if (ztfpShownId != ztfpRequested) {
            blank(ztfpAxWidget);
            ztfpShownId.clear();
        }
        showTimedMessage(NOT_YET, 2000);
        return;
    }
    showPage(ztfpAxWidget, newstables::ztfpPage(data));
    ztfpShownId = ztfpRequested;
}

void Widget::getjcgsfpAnswered(QString dates)
{
    jcgsfpAnsweredDate = dates;
}

void Widget::getjcgsfpFinished(QString data)
{
    if (jcgsfpRequested.isEmpty() || jcgsfpAnsweredDate != jcgsfpRequested)
        return;
    if (data.isEmpty()) {
        // An empty reply for the date already on view keeps its document.
        if (jcgsfpShownDate != jcgsfpRequested) {
            blank(jcgsfpAxWidget);
            jcgsfpShownDate.clear();
        }
        showTimedMessage(NOT_YET, 2000);
        return;
    }
    showPage(jcgsfpAxWidget, newstables::jcgsfpPage(data));
    jcgsfpShownDate = jcgsfpRequested;
}
