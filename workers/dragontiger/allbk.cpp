#include "allbk.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSet>

#include "common/jsonvalues.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace allbk {

ApiRequest platesRequest(const QString &code)
{
    const QString query = QStringLiteral("a=GetStockIDPlate&apiv=w35&Type=2&c=StockL2Data&StockID=%1&PhoneOSNew=1"
                                         "&UserID=%2&DeviceID=%3&VerSion=5.13.0.2&Token=%4&")
                              .arg(code, Services::userId(vrnapi::PLATE_ACCOUNT),
                                   Services::deviceId(vrnapi::PLATE_DEVICE), Services::token(vrnapi::PLATE_ACCOUNT));
    ApiRequest r = vrn::get(vrnapi::QUOTE_HOST2, query);
    r.needs = QStringList{Keys::accountUserIdKey(vrnapi::PLATE_ACCOUNT), Keys::deviceIdKey(vrnapi::PLATE_DEVICE),
                          Keys::accountTokenKey(vrnapi::PLATE_ACCOUNT)};
    return r;
}

QString plateText(const QJsonObject &reply)
{
    QString text;
    for (const QString &key : {QStringLiteral("List"), QStringLiteral("ListJX")}) {
        for (const QJsonValue &value : reply.value(key).toArray()) {
            const QJsonArray plate = value.toArray();
            text += plate.at(1).toString() + QLatin1Char(':')
                    + jsonvalues::fixedText(jsonvalues::numberOnly(plate.at(2)), 2) + QStringLiteral("、");
        }
    }
    return text;
}

}

ALLBK::ALLBK(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

ALLBK::~ALLBK() = default;

void ALLBK::run(QStringList codeList)
{
    if (!runs.begin(this, [=] { run(codeList); }))
        return;
    allBKList.clear();
    QStringList codes;
    QSet<QString> seen;
    for (const QString &code : codeList) {
        // Only six-digit codes go into a query, each once.
        if (validate::isStockCode(code) && !seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    }
    if (codes.size() > allbk::MAX_CODES) {
        codes = codes.mid(0, allbk::MAX_CODES);
        failCurrentRun("more stocks than the plate lookup asks for");
    }
    for (const QString &code : qAsConst(codes))
        allBKList << allbk::plateText(fetchJson(manager, allbk::platesRequest(code)));
    if (!runs.hasPending())
        emit sybkFinished(codes, allBKList);
    runs.end();
}
