/*
 * Fetches the live stocks of one plate and emits them as rows of text, without those that the
 * caller's board flags drop. run() builds the request from the plate code and a window end derived
 * from dates, waits for the reply and hands it to stockRows(), which filters the entries and
 * shapes each through stockRow(). Runs go one at a time, so once runs.begin() has accepted a run,
 * its path must reach runs.end().
 */
#include "ssdpgg.h"

#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/timewindow.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace ssdpgg {

namespace {
constexpr int ACCOUNT = 4;
}

ApiRequest stocksRequest(const QString &plate, const QString &rEnd)
{
    // All four values go in by one arg() call, which fills the markers in a single pass; in
    // chained calls a value holding "%1" would itself be filled in.
    const QString query =
        QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0"
                       "&Token=0&Index=0&REnd=%1&Type=6&IsKZZType=0&PlateID=%2&Isst=1&FilterMotherboard=0&Filter=0"
                       "&Ratio=6&FilterTIB=0&FilterGem=0&UserID=%3&Token=%4")
            .arg(rEnd, plate, Services::userId(ACCOUNT), Services::token(ACCOUNT));
    return needing(vrn::get(vrnapi::WINDOW_HOST, query), Services::accountKeys(ACCOUNT));
}

QStringList stockRow(const QJsonArray &item)
{
    // Both amounts feed the ratio as well as columns of their own: 50000000 over 1000000000 shows
    // as "0.05", not as 5 percent.
    const qint64 mainNet = jsonvalues::toInt64(item.at(13));
    const qint64 floatValue = jsonvalues::toInt64(item.at(38));
    return {vrnapi::valueText(item.at(0)),
            vrnapi::valueText(item.at(1)),
            QString::number(jsonvalues::toDouble(item.at(6))),
            vrnapi::valueText(item.at(2)),
            // A plain ratio; a stock without a market value has none ("0.00").
            jsonvalues::fixedText(jsonvalues::ratio(double(mainNet), double(floatValue)), 2),
            formatAmount(mainNet),
            formatAmount(floatValue),
            formatAmount(jsonvalues::toInt64(item.at(10))),
            vrnapi::valueText(item.at(4))};
}

QList<QStringList> stockRows(const QJsonObject &reply, const BoardFlags &flags)
{
    QList<QStringList> rows;
    const QJsonArray stocks =
        replyrows::stocks(reply.value(vrnapi::LIST), replyrows::codeAt(0), "plate stocks: no entry is a stock's");
    for (const QJsonValue &value : stocks) {
        const QJsonArray item = value.toArray();
        if (flags.drops(vrnapi::valueText(item.at(0)), vrnapi::valueText(item.at(1))))
            continue;
        rows.append(stockRow(item));
    }
    return rows;
}

}

SSDPGG::SSDPGG(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

SSDPGG::~SSDPGG() = default;

void SSDPGG::run(QString dates, QString bkCode, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    if (!runs.begin(this, [=] { run(dates, bkCode, ST, KC, CY, ZHUBAN); }))
        return;
    data.clear();
    if (vrnapi::isPlateCode(bkCode)) {
        bool failed = false;
        const QJsonObject reply = fetchJson(manager, ssdpgg::stocksRequest(bkCode, currentREnd(dates)), &failed);
        if (!failed && !replyrows::isList(reply.value(vrnapi::LIST), replyrows::Arrays))
            failCurrentRun("plate stocks: the reply holds no list");
        data = ssdpgg::stockRows(reply, BoardFlags::of(ST, KC, CY, ZHUBAN));
    } else {
        // No request is sent for a code of another form: the run counts as failed, and empty rows
        // are still emitted unless a newer click waits.
        runs.fail();
    }
    // A newer click waits behind this run: its answer replaces this one, which is not shown.
    if (!runs.hasPending()) {
        emit ssdpggAnswered(bkCode);
        emit ssdpggFinished(data);
    }
    runs.end();
}
