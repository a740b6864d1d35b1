/*
 * Asks the community for one day's diagram by a POST with the day as its JSON body and the
 * caller's cookie. The run checks both inputs, fetches, tests the form of the address and emits
 * the day followed by the address. Refused input gives an empty address without a request.
 */
#include "jcgsfp.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/clock.h"
#include "common/community.h"
#include "common/validate.h"
#include "newsfields.h"

namespace jcgsfp {

QByteArray diagramBody(const QString &date)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("date"), date}}).toJson(QJsonDocument::Indented);
}

// The loop steps back after a removal because the following header moves into the freed index:
// with "origin" at 1 and 2, removing 1 and looking at 1 again finds the second.
ApiRequest diagramRequest(const QString &date, const QString &cookie, qint64 timestampMs)
{
    ApiRequest request = community::post(PATH, diagramBody(date), cookie, timestampMs);
    // This action is asked without an origin.
    for (int i = 0; i < request.extraHeaders.size(); ++i)
        if (request.extraHeaders.at(i).first == "origin")
            request.extraHeaders.removeAt(i--);
    return request;
}

QString parseDiagramUrl(const QJsonObject &reply)
{
    return newsfields::textOf(reply.value(QStringLiteral("data")));
}

}

JCGSFP::JCGSFP(QObject *parent) : QObject(parent) {}

void JCGSFP::run(QString dates, QString jyydCookies)
{
    if (!runs.begin(this, [this, dates, jyydCookies] { run(dates, jyydCookies); }))
        return;
    data.clear();
    if (validate::isDate(dates) && community::isCookieText(jyydCookies)) {
        // A manager of the run: cookies the site sets must not replace the one we were given.
        QNetworkAccessManager manager;
        bool failed = false;
        const QJsonObject reply =
            fetchJson(&manager, jcgsfp::diagramRequest(dates, jyydCookies, Clock::now().toMSecsSinceEpoch()), &failed);
        // A day without its diagram yet sends an empty address; an error object sends none.
        const QJsonValue address = reply.value(QStringLiteral("data"));
        // toString gives an empty text for a number or an object too, so the type is tested
        // separately below.
        const QString text = address.toString();
        // A missing key is undefined rather than null and does not pass, while an explicit null or
        // an empty text passes and leaves data empty.
        const bool shape = address.isNull()
                           || (address.isString()
                               && (text.isEmpty() || text.startsWith(QLatin1String("https://"))
                                   || text.startsWith(QLatin1String("http://"))));
        if (!failed && replyrows::holds(shape, "review diagram: the reply holds no address"))
            data = jcgsfp::parseDiagramUrl(reply);
    }
    emit jcgsfpAnswered(dates);
    emit jcgsfpFinished(data);
    runs.end();
}
