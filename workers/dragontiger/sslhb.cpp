/*
 * Collects the ranking of a time window, either from the live host in pages or from the history
 * host in one request, and turns each entry into a row. run checks the window and the day before
 * building a query, then passes each fetched list to take, which filters by board and appends to
 * the shared rows. Rows therefore keep the order of the pages. The signal also goes out after a
 * refused window or a failed fetch, with whatever was gathered by then.
 */
#include "sslhb.h"

#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/paging.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace sslhb {

namespace {
// The filter fields both requests end with.
const QString TAIL = QStringLiteral("REnd=%1&Type=1&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0&");

QString text(const QJsonArray &entry, int i)
{
    // Reading past the end of a QJsonArray gives an undefined value, so a short entry yields empty
    // texts here instead of an error.
    return entry.at(i).toString();
}

QString general(double value)
{
    // Six significant digits: 12.34567 becomes "12.3457", and 1234567 becomes "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QString general(const QJsonArray &entry, int i)
{
    return general(jsonvalues::numberOnly(entry.at(i)));
}

QString fixed(const QJsonArray &entry, int i)
{
    return jsonvalues::fixedText(jsonvalues::numberOnly(entry.at(i)), 2);
}

QString wide(const QJsonArray &entry, int i)
{
    return formatAmountWide(jsonvalues::toInt64(entry.at(i)));
}
}

ApiRequest liveRequest(int index, const QString &start, const QString &end)
{
    // TAIL gets its own arg call before the two parts are joined, because its %1 would otherwise
    // be filled together with the %1 of the first part. The st value equals PAGE, the step by
    // which run raises index; change them together.
    const QString query = QStringLiteral("Order=1&a=RealRankingInfo_W8&st=60&c=NewStockRanking&PhoneOSNew=1&RStart=%1"
                                         "&Isst=0&index=%2&Date=&")
                              .arg(start)
                              .arg(index)
                          + TAIL.arg(end);
    return vrn::get(Keys::VRN_LIVE_HOST, query);
}

ApiRequest historyRequest(const QString &date, const QString &start, const QString &end)
{
    // Asks from index 0 with st=6000, since run makes a single history request and does not page.
    const QString query = QStringLiteral("Order=1&a=HisRankingInfo_W8&st=6000&c=HisStockRanking&PhoneOSNew=1&RStart=%1"
                                         "&&Isst=0&index=0&Date=%2&")
                              .arg(start, date)
                          + TAIL.arg(end);
    return vrn::get(Keys::VRN_HISTORY_HOST, query);
}

QStringList row(const QJsonArray &e)
{
    // The order is that of the displayed columns, not of the entry's fields, and has to give
    // COLUMNS texts. Field 15 is shown with its sign turned, 3.5 as "-3.5"; adding 0.0 turns the
    // negative zero that comes from negating 0 into plain 0, which would otherwise print as "-0".
    return {text(e, 0),
            text(e, 1),
            text(e, 23),
            general(e, 5),
            general(e, 6),
            fixed(e, 9),
            general(e, 17),
            general(e, 19),
            general(e, 16),
            general(e, 14),
            general(e, 8),
            general(e, 25),
            fixed(e, 21),
            wide(e, 10),
            wide(e, 13),
            general(e, 18),
            general(-jsonvalues::numberOnly(e.at(15)) + 0.0),
            wide(e, 11),
            wide(e, 12),
            wide(e, 7),
            wide(e, 37),
            wide(e, 38),
            QString::number(jsonvalues::wholeNumber(e.at(58))),
            QString::number(jsonvalues::toInt64(e.at(59))),
            text(e, 39),
            text(e, 4)};
}

}

SSLHB::SSLHB(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

SSLHB::~SSLHB() = default;

void SSLHB::run(QString startTimes, QString endTimes, QString dates, bool jxNew, bool ST, bool KC, bool CY,
                bool ZHUBAN)
{
    if (!runs.begin(this, [=] { run(startTimes, endTimes, dates, jxNew, ST, KC, CY, ZHUBAN); }))
        return;
    data.clear();
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    QString start;
    QString end;
    // Typed times and the day go into the query only in their forms; anything else sends nothing.
    if (!vrnapi::windowTime(startTimes, &start) || !vrnapi::windowTime(endTimes, &end)
        || (!jxNew && !validate::isDate(dates))) {
        failCurrentRun("window or day not of its form");
    } else if (!jxNew) {
        QJsonArray list;
        if (vrnapi::fetchList(manager, sslhb::historyRequest(dates, start, end), vrnapi::LIST, &list))
            take(list, flags);
    } else {
        PageGuard pages(sslhb::MAX_PAGES);
        // index runs 0, 60, 120 and so on, while the guard limits the number of pages.
        for (int index = 0; pages.next(); index += sslhb::PAGE) {
            QJsonArray list;
            // A failed page ends the ranking; the rows of the pages before it are still shown.
            if (!vrnapi::fetchList(manager, sslhb::liveRequest(index, start, end), vrnapi::LIST, &list))
                break;
            // Asked before the rows are added, so a page the guard refuses leaves nothing in the
            // result.
            if (!pages.take(list))
                break;
            take(list, flags);
        }
    }
    if (!runs.hasPending())
        emit sslhFinished(data);
    runs.end();
}

void SSLHB::take(const QJsonArray &list, const BoardFlags &flags)
{
    // Code and name are read at 0 and 1, the same places sslhb::row shows first.
    for (const QJsonValue &value : replyrows::stocks(list, replyrows::codeAt(0), "dragon-tiger: no entry is a stock's")) {
        const QJsonArray entry = value.toArray();
        if (!flags.drops(entry.at(0).toString(), entry.at(1).toString()))
            data.append(sslhb::row(entry));
    }
}
