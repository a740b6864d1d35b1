/*
 * Pages through the VRN list of plate 801900, live or for a past day, and turns its positional
 * arrays into text rows of nineteen columns. run steps the index through liveQuery or
 * historyQuery, while a PageGuard decides when the paging ends. Each page is checked for its
 * shape, its entries go through zrzt::row, and the board flags drop unwanted stocks. Rows gather
 * in data over the pages, so a failure on a later page keeps the earlier ones.
 */
#include "zrzt.h"

#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/jsonvalues.h"
#include "common/amount.h"
#include "common/paging.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/timewindow.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace zrzt {

namespace {
// The account these lists present.
constexpr int ACCOUNT = 1;

// An index past the end reads as undefined in QJsonArray, so a short entry gives an empty text
// here.
QString text(const QJsonArray &a, int i)
{
    return a.at(i).toString();
}

double number(const QJsonArray &a, int i)
{
    return jsonvalues::numberOnly(a.at(i));
}

double numberOrNumericText(const QJsonArray &a, int i)
{
    return jsonvalues::toDouble(a.at(i));
}

qint64 wholeYuan(const QJsonArray &a, int i)
{
    return jsonvalues::toInt64(a.at(i));
}

// Six significant digits without trailing zeros: 9.98 stays "9.98" and 10.0 becomes "10".
QString general(double value)
{
    return QString::number(value, 'g', 6);
}

QString fixed2(double value)
{
    return jsonvalues::fixedText(value, 2);
}

QString amount(const QJsonArray &a, int i)
{
    return formatAmount(wholeYuan(a, i));
}
}

// st is the page size and has to agree with LIVE_PAGE_SIZE, by which run moves the index. The one
// arg call with four values fills all markers in a single pass, so a percent sign inside the token
// is not taken for a marker.
QString liveQuery(int index, const QString &dates)
{
    return QStringLiteral("Order=1&TSZB=0&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1"
                          "&IsZZ=0&UserID=%1&Token=%2&Index=%3&REnd=%4"
                          "&Type=1&IsKZZType=&PlateID=801900&TSZB_Type=0&filterType=0&")
        .arg(Services::userId(ACCOUNT), Services::token(ACCOUNT), QString::number(index), currentREnd(dates));
}

// Here st is 30, matching HISTORY_PAGE_SIZE, and the day goes in as Date instead of the live
// query's time range.
QString historyQuery(int index, const QString &dates)
{
    return QStringLiteral("Order=1&TSZB=0&a=ZhiShuStockList_W8&st=30&c=ZhiShuRanking&PhoneOSNew=1&old=1&IsZZ=0"
                          "&UserID=%1&Token=%2&Index=%3&Date=%4"
                          "&Type=6&IsKZZType=0&PlateID=801900&TSZB_Type=0&filterType=0&")
        .arg(Services::userId(ACCOUNT), Services::token(ACCOUNT), QString::number(index), dates);
}

QJsonArray list(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("list")).toArray();
}

// The numbers are positions in the service's array and follow no order. Code and name must stay
// the first two columns, because run hands row.at(0) and row.at(1) to the board flags.
QStringList row(const QJsonArray &s)
{
    return {text(s, 0),
            text(s, 1),
            text(s, 23),
            general(number(s, 5)),
            general(number(s, 6)),
            general(number(s, 34)),
            amount(s, 35),
            general(numberOrNumericText(s, 36)),
            fixed2(number(s, 8)),
            amount(s, 38),
            amount(s, 37),
            amount(s, 13),
            text(s, 2),
            amount(s, 50),
            fixed2(number(s, 21)),
            amount(s, 11),
            amount(s, 12),
            amount(s, 7),
            text(s, 4)};
}

}

ZRZT::ZRZT(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

ZRZT::~ZRZT() = default;

void ZRZT::run(bool ST, bool KC, bool CY, bool ZHUBAN, QString dates, bool jxNew)
{
    if (!runs.begin(this, [=] { run(ST, KC, CY, ZHUBAN, dates, jxNew); }))
        return;
    data.clear();
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    bool failed = false;
    // Only the history list names the day in its query.
    if (!jxNew && !validate::isDate(dates))
        stopped = true;
    // The history list is asked for 30 entries a page, so it moves on by 30 and a shorter page is its last.
    const int step = jxNew ? zrzt::LIVE_PAGE_SIZE : zrzt::HISTORY_PAGE_SIZE;
    // A live page of 50 entries is followed by another request, one of 44 is not; a history page
    // has to be full with 30 to go on.
    const int lastBelow = jxNew ? zrzt::LIVE_LAST_PAGE_BELOW : zrzt::HISTORY_PAGE_SIZE;
    PageGuard pages(zrzt::MAX_PAGES);
    for (int page = 0; !stopped && pages.next(); ++page) {
        // The index counts stocks, not pages: page 2 starts at 120 live and at 60 in the history.
        const int index = page * step;
        const ApiRequest request =
            needing(jxNew ? vrn::get(Keys::VRN_LIVE_HOST3, zrzt::liveQuery(index, dates))
                          : vrn::get(Keys::VRN_HISTORY_HOST, zrzt::historyQuery(index, dates)),
                    Services::accountKeys(zrzt::ACCOUNT));
        bool pageFailed = false;
        const QJsonObject reply = fetchJson(manager, request, &pageFailed);
        const QJsonValue listValue = reply.value(QStringLiteral("list"));
        // A day without stocks sends no list.
        if (!pageFailed && !listValue.isUndefined() && !listValue.isNull()
            && !replyrows::holds(replyrows::isList(listValue, replyrows::Arrays), "limit-up list: the reply holds no list"))
            pageFailed = true;
        failed = failed || pageFailed;
        // A failed page counts as empty, and take ends the loop on it.
        const QJsonArray list = pageFailed ? QJsonArray() : listValue.toArray();
        if (!pages.take(list))
            break;
        // Marks the end before the rows are read, so the stocks of this last page are still added.
        if (list.size() < lastBelow)
            pages.last();
        for (const QJsonValue &value : replyrows::stocks(list, replyrows::codeAt(0), "limit-up list: no entry is a stock's")) {
            const QStringList row = zrzt::row(value.toArray());
            if (!flags.drops(row.at(0), row.at(1)))
                data.append(row);
        }
    }
    failed = failed || pages.partial();
    if (failed)
        emit ZrZtFailed();
    emit ZrZtFinished(data);
    // The flag belongs to one run; left set, it would keep the next run's loop from starting.
    stopped = false;
    runs.end();
}
