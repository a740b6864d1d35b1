#include "allbk.h"

#include <algorithm>

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSet>

#include "common/failurestreak.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace allbk {

namespace {
// The plate lists of a stock's reply, in the order their texts are joined.
const QStringList PLATE_LISTS{vrnapi::LIST_UPPER, vrnapi::LIST_JX};

// Some replies hold plate objects in `List` beside the plates of `ListJX`: those are read from `ListJX`, as the
// concept scan reads every reply.
QStringList listsOf(const QJsonObject &reply)
{
    const QJsonArray upper = reply.value(vrnapi::LIST_UPPER).toArray();
    const bool objects =
        !upper.isEmpty() && std::all_of(upper.begin(), upper.end(), [](const QJsonValue &v) { return v.isObject(); });
    if (objects && vrnapi::holdsStockPlates(reply, {vrnapi::LIST_JX}))
        return {vrnapi::LIST_JX};
    return PLATE_LISTS;
}
}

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

bool holdsPlates(const QJsonObject &reply)
{
    return vrnapi::holdsStockPlates(reply, listsOf(reply));
}

bool withoutPlates(const QJsonObject &reply)
{
    return vrnapi::namesNoPlate(reply, listsOf(reply));
}

QString plateText(const QJsonObject &reply)
{
    // A nameless plate would show as a bare figure.
    QString text;
    for (const QJsonValue &value : vrnapi::namedStockPlates(reply, listsOf(reply))) {
        const QJsonArray plate = value.toArray();
        text += plate.at(1).toString() + QLatin1Char(':') + jsonvalues::fixedText(jsonvalues::toDouble(plate.at(2)), 2)
                + QStringLiteral("、");
    }
    return text;
}

}

ALLBK::ALLBK(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this))
{
    // A loop over many stocks keeps its own count of failures.
    runs.keepAskingDownHosts();
}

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
    const bool cut = codes.size() > allbk::MAX_CODES;
    if (cut) {
        codes = codes.mid(0, allbk::MAX_CODES);
        failCurrentRun("more stocks than the plate lookup asks for");
    }
    // A service that is down ends the lookup with the plates found so far. Only the stocks read go out with their
    // texts: a failed one leaves its cell as it was.
    FailureStreak streak;
    QStringList read;
    for (const QString &code : qAsConst(codes)) {
        if (streak.ended()) {
            failCurrentRun("plate lookup: the service is down");
            break;
        }
        QJsonObject reply;
        StockAnswer answer = fetchStock(manager, allbk::platesRequest(code), &reply);
        const bool holds = allbk::holdsPlates(reply);
        answer = judgedShape(answer, holds, holds && allbk::withoutPlates(reply),
                             "plate lookup: the reply holds no list");
        streak.note(answer);
        if (answer == StockAnswer::Failed)
            continue;
        read << code;
        allBKList << (answer == StockAnswer::Data ? allbk::plateText(reply) : QString());
    }
    // No stock is without plates: a lookup in which none had data empties no cell.
    if (streak.noneHadData()) {
        failCurrentRun("plate lookup: no stock had data");
        read.clear();
        allBKList.clear();
    }
    const bool whole = !cut && read.size() == codes.size() && !streak.noneHadData();
    if (!runs.hasPending())
        emit sybkFinished(read, allBKList, whole);
    runs.end();
}
