/*
 * Fetches the plate ranking, of today or of a past day, and reduces it to pairs of code and name.
 * One request is made per run, and its reply passes through a filter that drops unusable entries.
 * A bad date or a reply without a list marks the run as failed, but the signal is still emitted.
 */
#include "bkdjbk.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace bkdjbk {

namespace {
constexpr int DEVICE = 2;
}

// Only the live request carries a device id and declares the device key it needs; the history
// request carries the date instead.
ApiRequest plateListRequest(const QString &date, bool jxNew)
{
    if (jxNew)
        return needing(vrn::get(vrnapi::QUOTE_HOST,
                                QStringLiteral("Order=1&a=RealRankingInfo&st=60&apiv=w33&Type=1&c=ZhiShuRanking"
                                               "&PhoneOSNew=1&DeviceID=%1&Index=0&ZSType=7")
                                    .arg(Services::deviceId(DEVICE))),
                       {Services::deviceKey(DEVICE)});
    return vrn::get(vrnapi::HISTORY_HOST, QStringLiteral("Order=1&a=RealRankingInfo&st=60&Type=1&c=ZhiShuRanking"
                                                         "&PhoneOSNew=1&Index=0&ZSType=7&Date=%1")
                                              .arg(date));
}

QList<QStringList> plateRows(const QJsonObject &reply)
{
    QList<QStringList> rows;
    // The code goes into the intersection query: a plate without a code of digits cannot be asked for, and one
    // without its name cannot be chosen.
    const auto isPlate = [](const QJsonValue &value) {
        // A value that is no array reads as an empty one, so its positions 0 and 1 are undefined
        // rather than out of bounds.
        return entrychecks::isDigitCode(value.toArray().at(0)) && entrychecks::isName(value.toArray().at(1));
    };
    for (const QJsonValue &value : entrychecks::kept(replyrows::entries(reply.value(vrnapi::LIST), replyrows::Arrays),
                                                     isPlate, "plate list: no entry is a plate's")) {
        const QJsonArray plate = value.toArray();
        rows.append({vrnapi::valueText(plate.at(0)), vrnapi::valueText(plate.at(1))});
    }
    return rows;
}

}

BKDJBK::BKDJBK(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

BKDJBK::~BKDJBK() = default;

void BKDJBK::run(QString dates, bool jxNew)
{
    if (!runs.begin(this, [=] { run(dates, jxNew); }))
        return;
    allData.clear();
    // The date is checked only for a past day, since the live query does not contain it.
    if (jxNew || validate::isDate(dates)) {
        bool failed = false;
        const QJsonObject reply = fetchJson(manager, bkdjbk::plateListRequest(dates, jxNew), &failed);
        // Marking the run as failed does not leave the method: the rows are still built, and emit
        // and end still follow.
        if (!failed && !replyrows::isList(reply.value(vrnapi::LIST), replyrows::Arrays))
            failCurrentRun("plate list: the reply holds no list");
        allData = bkdjbk::plateRows(reply);
    } else {
        runs.fail();
    }
    emit bkdjbkFinished(allData);
    runs.end();
}
