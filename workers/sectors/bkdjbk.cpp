#include "bkdjbk.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/services.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace bkdjbk {

namespace {
constexpr int DEVICE = 2;
}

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
    for (const QJsonValue &value : replyrows::entries(reply.value(vrnapi::LIST), replyrows::Arrays)) {
        const QJsonArray plate = value.toArray();
        const QString code = vrnapi::valueText(plate.at(0));
        // The code goes into the intersection query: a plate without a code of digits cannot be asked for.
        if (vrnapi::isPlateCode(code))
            rows.append({code, vrnapi::valueText(plate.at(1))});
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
    if (jxNew || validate::isDate(dates)) {
        bool failed = false;
        const QJsonObject reply = fetchJson(manager, bkdjbk::plateListRequest(dates, jxNew), &failed);
        if (!failed && !replyrows::isList(reply.value(vrnapi::LIST), replyrows::Arrays))
            failCurrentRun("plate list: the reply holds no list");
        allData = bkdjbk::plateRows(reply);
    } else {
        runs.fail();
    }
    emit bkdjbkFinished(allData);
    runs.end();
}
