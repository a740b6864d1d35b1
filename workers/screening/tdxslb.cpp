#include "tdxslb.h"

#include <algorithm>

#include <QJsonArray>

#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/settingkeys.h"

namespace tdxslb {

namespace {
const QString TRIG = QStringLiteral("trig");
const QString RISKS = QStringLiteral("num");
const QString TOTAL = QStringLiteral("total");
const QString DATA = QStringLiteral("data");
const QString ROWS = QStringLiteral("rows");
const QString SUB_ITEMS = QStringLiteral("commonlxid");

// A count, sent as a number or as a numeric text ("3", "36").
qint64 count(const QJsonValue &value)
{
    return jsonvalues::roundedInt64(jsonvalues::toDouble(value));
}

// A list the document reads items from: missing (or null) is an empty one; a list holds objects only, as an entry
// of another kind would be a deduction lost.
bool listOfObjects(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return true;
    const QJsonArray list = value.toArray();
    return value.isArray() && std::all_of(list.begin(), list.end(), [](const QJsonValue &v) { return v.isObject(); });
}

// Only the whole number 1 marks a triggered item; a text "1" does not.
bool triggered(const QJsonObject &item)
{
    const QJsonValue trig = item.value(TRIG);
    return trig.isDouble() && trig.toDouble() == 1.0;
}

// The triggered items of every group, in order: an item with triggered sub-items stands for them; a triggered
// item whose sub-items are all untriggered is one triggered item, of its own weight.
QList<QJsonObject> triggeredItems(const QJsonObject &reply)
{
    QList<QJsonObject> out;
    for (const QJsonValue &group : replyrows::entries(reply.value(DATA), replyrows::Objects)) {
        for (const QJsonValue &value : group.toObject().value(ROWS).toArray()) {
            const QJsonObject item = value.toObject();
            const int before = out.size();
            for (const QJsonValue &sub : item.value(SUB_ITEMS).toArray())
                if (triggered(sub.toObject()))
                    out.append(sub.toObject());
            if (out.size() == before && triggered(item))
                out.append(item);
        }
    }
    return out;
}
}

ApiRequest riskRequest(const QString &code)
{
    ApiRequest request;
    request.hostKey = Keys::TDX_WEB_CALL_HOST;
    request.path = QStringLiteral("/site/pcwebcall_static/bxb/json/%1.json").arg(code);
    request.headers = Headers::JsonAgent;
    return request;
}

bool holdsRisk(const QJsonObject &reply)
{
    // A count that is no number is no risk document; a missing risk count is none.
    if (!jsonvalues::isNumber(reply.value(TOTAL)) || (reply.contains(RISKS) && !jsonvalues::isNumber(reply.value(RISKS))))
        return false;
    // Items of another kind would read as none: a risky stock with a perfect score.
    const QJsonValue groups = reply.value(DATA);
    if (!listOfObjects(groups))
        return false;
    for (const QJsonValue &group : groups.toArray()) {
        const QJsonValue items = group.toObject().value(ROWS);
        if (!listOfObjects(items))
            return false;
        for (const QJsonValue &item : items.toArray())
            if (!listOfObjects(item.toObject().value(SUB_ITEMS)))
                return false;
    }
    // Risk items counted and none to read: the deductions are not there. More items than counted are read (an
    // item's sub-items each stand for it).
    return count(reply.value(RISKS)) <= 0 || !triggeredItems(reply).isEmpty();
}

bool withoutItems(const QJsonObject &reply)
{
    return count(reply.value(TOTAL)) == 0 && count(reply.value(RISKS)) == 0;
}

QStringList parseRisk(const QString &code, const QString &name, const QJsonObject &reply)
{
    const qint64 risks = count(reply.value(RISKS));
    const qint64 safe = count(reply.value(TOTAL)) - risks;
    if (safe <= 0 || name.contains(QLatin1String("st"), Qt::CaseInsensitive))
        return {};
    qint64 deducted = 0;
    QString text;
    for (const QJsonObject &item : triggeredItems(reply)) {
        text += item.value(QStringLiteral("lx")).toString() + ITEM_END;
        deducted += jsonvalues::toInt(item.value(QStringLiteral("fs")));
    }
    const qint64 score = qMax<qint64>(1, 100 - deducted);
    return {code, name, QString::number(score), QString::number(risks), QString::number(safe), text};
}

}

TDXSLB::TDXSLB(QObject *parent)
    : StockQueue(tdxslb::IN_FLIGHT, tdxslb::riskRequest, tdxslb::holdsRisk, tdxslb::withoutItems, tdxslb::parseRisk, parent)
{
}

void TDXSLB::emitProgress(int num)
{
    emit jdslbFinished(num);
}

void TDXSLB::emitResult(const QList<QStringList> &rows)
{
    emit tdxslbFinished(rows);
}
