#include "qjtjgg.h"

#include <QDebug>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/services.h"
#include "common/replyrows.h"
#include "common/validate.h"

namespace {
const QString ALL = QStringLiteral("all");
}

QJTJGG::QJTJGG(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void QJTJGG::run(const QString &bkCode, const QString &startDate, const QString &endDate, bool jxNew,
                 const QString &status)
{
    // The worker answers the request it was made for; a later one has a worker of its own.
    if (started)
        return;
    started = true;
    runs.begin(this, nullptr);
    data.clear();
    const bool all = status == ALL;
    const bool account = !Services::userId(vrnapi::INTERVAL_ACCOUNT).isEmpty()
                         && !Services::token(vrnapi::INTERVAL_ACCOUNT).isEmpty();
    // The plate code comes from a table filled by a reply, the dates from the page's edits.
    if (!validate::isDate(startDate) || !validate::isDate(endDate)
        || (!all && (!vrnapi::isPlateCode(bkCode) || !account))) {
        finish();
        return;
    }
    requestStatistics(bkCode, startDate, endDate, jxNew, 0, status);
}

void QJTJGG::requestStatistics(const QString &bkCode, const QString &startDate, const QString &endDate, bool jxNew,
                               int page, const QString &status)
{
    if (!pages.next()) {
        finish();
        return;
    }
    const bool all = status == ALL;
    if (!jxNew) {
        const ApiRequest plate = vrnapi::intervalStocksRequest(jxNew, false, page, bkCode, startDate, endDate);
        qDebug().noquote() << QStringLiteral("连接") << redactUrl(requestUrl(plate));
    }
    QNetworkReply *reply =
        sendRequest(manager, vrnapi::intervalStocksRequest(jxNew, all, page, bkCode, startDate, endDate));
    connect(reply, &QNetworkReply::finished, this, [=] {
        parseStatistics(reply, bkCode, startDate, endDate, jxNew, page, status);
    });
}

void QJTJGG::parseStatistics(QNetworkReply *reply, const QString &bkCode, const QString &startDate,
                             const QString &endDate, bool jxNew, int page, const QString &status)
{
    QJsonArray list;
    const bool ok = vrnapi::readList(reply, vrnapi::LIST_UPPER, &list);
    reply->deleteLater();
    // A failed page ends the paging: the stocks of the earlier pages are shown, and the failure is notified.
    if (!ok || !pages.take(list))
        lastPage = true;
    else
        for (const QJsonValue &value : replyrows::stocks(list, replyrows::codeAt(0), "interval stocks: no entry is a stock's"))
            data.append(vrnapi::intervalStockRow(value.toArray()));
    if (lastPage) {
        finish();
        return;
    }
    requestStatistics(bkCode, startDate, endDate, jxNew, page + 1, status);
}

void QJTJGG::finish()
{
    emit qjtjggFinished(data);
    runs.end();
}
