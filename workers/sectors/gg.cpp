#include "gg.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/replyrows.h"
#include "common/services.h"
#include "common/timewindow.h"
#include "common/validate.h"
#include "common/vrnapi.h"

namespace gg {

QList<QStringList> parsePage(const QJsonArray &list, const BoardFlags &flags)
{
    QList<QStringList> kept;
    for (const QJsonValue &value : replyrows::stocks(list, replyrows::codeAt(0), "plate stocks: no entry is a stock's")) {
        QStringList row = vrnapi::plateStockRow(value.toArray());
        if (!vrnapi::dropsPlateStock(flags, row.at(int(vrnapi::GgCol::Code)), row.at(int(vrnapi::GgCol::Name))))
            kept.append(row);
    }
    return kept;
}

}

GG::GG(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void GG::run(QString code, bool ST, bool KC, bool CY, bool ZHUBAN, bool BJ, bool jxNew, QString dates, bool jxBegin,
             QString rsatrt, QString rend)
{
    // The worker answers the request it was made for; a later one has a worker of its own.
    if (started)
        return;
    started = true;
    runs.begin(this, nullptr);
    rows.clear();
    request.code = code;
    request.flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    request.flags.bj = BJ;
    request.jxNew = jxNew;
    request.dates = dates;
    request.jxBegin = jxBegin;
    const bool window = !jxBegin || (vrnapi::windowTime(rend, &request.end)
                                     && vrnapi::windowTime(rsatrt, &request.start));
    // An account refused when the settings were read is sent to the request layer, which skips it as a failure;
    // one never set asks nothing.
    const QStringList accountKeys = Services::accountKeys(vrnapi::PLATE_ACCOUNT);
    const bool account = (!Services::userId(vrnapi::PLATE_ACCOUNT).isEmpty()
                          && !Services::token(vrnapi::PLATE_ACCOUNT).isEmpty())
                         || Services::isRefused(accountKeys.at(0)) || Services::isRefused(accountKeys.at(1));
    if (!vrnapi::isPlateCode(code) || !window || !account || (!jxNew && !validate::isDate(dates))) {
        if (!account)
            failCurrentRun("no plate account");
        finish();
        return;
    }
    pages.next();
    requestPage(0);
}

void GG::requestPage(int page)
{
    const Request &r = request;
    QNetworkReply *reply = sendRequest(manager, vrnapi::plateStocksRequest(r.jxNew, r.jxBegin, page, r.code, r.dates,
                                                                           r.start, r.end, currentREnd(r.dates)));
    connect(reply, &QNetworkReply::finished, this, [this, reply, page] { parsePage(reply, page); });
}

void GG::parsePage(QNetworkReply *reply, int page)
{
    QJsonArray list;
    const bool ok = vrnapi::readList(reply, vrnapi::LIST, &list);
    reply->deleteLater();
    if (!ok) {
        finish();
        return;
    }
    // A service that ignores the offset sends the same page again: what arrived is shown, as a failure.
    if (!pages.take(list)) {
        finish();
        return;
    }
    rows += gg::parsePage(list, request.flags);
    if (list.size() < vrnapi::STOCKS_LAST_BELOW)
        pages.last();
    if (!pages.next()) {
        finish();
        return;
    }
    requestPage(page + 1);
}

void GG::finish()
{
    emit GGFinished(rows);
    runs.end();
}
