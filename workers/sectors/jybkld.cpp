#include "jybkld.h"

#include <algorithm>

#include <QJsonDocument>
#include <QMap>
#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/amount.h"
#include "common/clock.h"
#include "common/community.h"
#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "workers/sectors/daycolumn.h"

namespace jybkld {

namespace {
QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

QJsonArray stockEntry(const QJsonObject &stock)
{
    const QJsonObject action = stock.value(QStringLiteral("article"))
                                   .toObject()
                                   .value(QStringLiteral("action_info"))
                                   .toObject();
    return QJsonArray{textOf(stock.value(QStringLiteral("code"))).right(6), textOf(stock.value(QStringLiteral("name"))),
                      textOf(action.value(QStringLiteral("time"))),
                      jybkld::parseBoardCount(textOf(action.value(QStringLiteral("num"))))};
}
}

QByteArray fieldBody(const QString &date)
{
    const QJsonObject body{{QStringLiteral("date"), date}, {QStringLiteral("pc"), 1}};
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

ApiRequest fieldRequest(const QString &date, const QString &cookie, qint64 timestampMs)
{
    return needing(community::post(PATH, fieldBody(date), cookie, timestampMs), {Keys::COMMUNITY_COOKIE});
}

QString parseBoardCount(const QString &text)
{
    return parseBoardCountPair(text, BoardPairForm::RotationLadderWithNull);
}

namespace {
// A field carries its id; the day's overview does not.
bool isField(const QJsonObject &field)
{
    return !textOf(field.value(QStringLiteral("action_field_id"))).isEmpty();
}
}

QStringList parseFields(const QJsonArray &fields, const QString &day, QJsonObject *stocks)
{
    QMap<QString, int> counts;
    for (const QJsonValue &value : replyrows::entries(fields, replyrows::Objects)) {
        const QJsonObject field = value.toObject();
        if (!isField(field))
            continue;
        const QString name = textOf(field.value(QStringLiteral("name")));
        counts.insert(name, jsonvalues::toInt(field.value(QStringLiteral("count"))));
        const QJsonArray list = field.value(QStringLiteral("list")).toArray();
        if (list.isEmpty())
            continue;
        // Two fields of one name on a day: the later one's stocks follow the earlier one's.
        QJsonArray entries = stocks->value(name + day).toArray();
        const replyrows::CodeAt code = replyrows::codeAt(QStringLiteral("code"), replyrows::Affix::MarketPrefix);
        for (const QJsonValue &stock : replyrows::stocks(list, code, "rotation fields: no entry is a stock's"))
            entries.append(stockEntry(stock.toObject()));
        stocks->insert(name + day, entries);
    }
    return daycolumn::byCount(day, counts);
}

}

JYBKLD::JYBKLD(QObject *parent) : QObject(parent) {}

JYBKLD::~JYBKLD() = default;

void JYBKLD::run(QStringList dateList)
{
    if (!runs.begin(this, [=] { run(dateList); }))
        return;
    allData.clear();
    jsonObj = QJsonObject();
    const QString cookie = Services::value(Keys::COMMUNITY_COOKIE);
    entrychecks::Tally tally;
    // A field is its id and its name, both texts (an empty id is a field the service leaves out); a day of none of
    // them is filled as a failed one.
    const auto saneField = [](const QJsonValue &value) {
        const QJsonObject field = value.toObject();
        return value.isObject() && entrychecks::isName(field.value(QStringLiteral("action_field_id")))
               && entrychecks::isName(field.value(QStringLiteral("name")));
    };
    for (const QString &date : dateList.mid(0, jybkld::MAX_DAYS)) {
        QJsonArray fields;
        // A day of another form is not posted; a refused cookie skips the request in the request layer.
        if (validate::isDate(date) && community::isCookieText(cookie)) {
            // A manager of the request: cookies the site sets must not replace the configured one.
            QNetworkAccessManager manager;
            bool failed = false;
            const QJsonObject reply =
                fetchJson(&manager, jybkld::fieldRequest(date, cookie, Clock::now().toMSecsSinceEpoch()), &failed);
            if (!failed && !replyrows::isList(reply.value(QStringLiteral("data")), replyrows::Objects))
                failCurrentRun("action fields: the reply holds no list");
            fields = tally.kept(reply.value(QStringLiteral("data")).toArray(), saneField,
                                "action fields: no entry is a field's");
        }
        allData.append(jybkld::parseFields(fields, date, &jsonObj));
    }
    // Days whose fields were all of another type: their columns stand for nothing.
    if (tally.noneKept()) {
        allData.clear();
        jsonObj = QJsonObject();
    }
    emit jybkldFinished(allData, jsonObj);
    runs.end();
}
