#include "bfyy.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/validate.h"
#include "common/vrnapi.h"

namespace bfyy {

bool isReason(const QJsonValue &value)
{
    // A text (null or none: the empty one), or a number shown as its digits; one past any figure is no reason.
    return entrychecks::isName(value) || (value.isDouble() && jsonvalues::isNumber(value));
}

bool isDay(const QJsonValue &value)
{
    const QJsonObject day = value.toObject();
    return entrychecks::isDateText(day.value(vrnapi::DATE)) && isReason(day.value(vrnapi::BOOM_REASON));
}

void liveReason(const QJsonObject &reply, QString *reason, QString *ztNum)
{
    *reason = vrnapi::valueText(reply.value(vrnapi::BOOM_REASON));
    // A count: a text that spells no number reads as 0.
    *ztNum = jsonvalues::numberFieldText(reply.value(vrnapi::ZT_NUM));
}

void historyReason(const QJsonObject &reply, const QString &date, QString *reason, QString *ztNum)
{
    reason->clear();
    ztNum->clear();
    for (const QJsonValue &value : replyrows::entries(reply.value(vrnapi::LIST_UPPER), replyrows::Objects)) {
        const QJsonObject day = value.toObject();
        if (isDay(day) && day.value(vrnapi::DATE).toString() == date) {
            liveReason(day, reason, ztNum);
            return;
        }
    }
}

}

BFYY::BFYY(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void BFYY::run(QString bkcode, QString dates, bool jxNew)
{
    // A click while a reason is awaited runs after it, so the label ends with the last click's reason.
    if (!runs.begin(this, [=] { run(bkcode, dates, jxNew); }))
        return;
    bfReason.clear();
    ztNum.clear();
    if (vrnapi::isPlateCode(bkcode) && (jxNew || validate::isDate(dates))) {
        QJsonObject reply;
        if (jxNew) {
            if (vrnapi::fetchObject(manager, vrnapi::burstReasonRequest(true, bkcode), &reply)
                && replyrows::holds(bfyy::isReason(reply.value(vrnapi::BOOM_REASON)),
                                    "burst reason: the reason is of another type"))
                bfyy::liveReason(reply, &bfReason, &ztNum);
        } else {
            QJsonArray days;
            if (vrnapi::fetchList(manager, vrnapi::burstReasonRequest(false, bkcode), vrnapi::LIST_UPPER, &days))
                bfyy::historyReason(
                    QJsonObject{{vrnapi::LIST_UPPER,
                                 entrychecks::kept(days, bfyy::isDay, "burst reasons: no entry is a day's")}},
                    dates, &bfReason, &ztNum);
        }
    }
    emit bfyyFinished(bfReason, ztNum);
    runs.end();
}
