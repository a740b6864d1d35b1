/*
 * Fetches the industry articles in one request and turns each into a row of marked title, creation
 * time, content and pictures. The cookie is read from the settings at the start of the run, not
 * handed in by the caller. If it has not the form of a cookie, no request is made and an empty
 * list is emitted. The signal thus follows in each run that gets past begin, and the caller need
 * not wait in vain.
 */
#include "jycyk.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/clock.h"
#include "common/community.h"
#include "common/jsonvalues.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "newsfields.h"

using newsfields::textOf;

namespace jycyk {

QByteArray listBody()
{
    // One request with these bounds is all a run makes: no later page is asked for, so at most
    // LIMIT articles are requested.
    const QJsonObject body{{QStringLiteral("keyword"), QString()},
                           {QStringLiteral("limit"), LIMIT},
                           {QStringLiteral("start"), 1}};
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

ApiRequest listRequest(const QString &cookie, qint64 timestampMs)
{
    return community::post(PATH, listBody(), cookie, timestampMs);
}

QString markedTitle(const QJsonObject &article)
{
    const QString title = textOf(article.value(QStringLiteral("title")));
    if (jsonvalues::wholeNumber(article.value(QStringLiteral("is_top"))) == 1)
        return QStringLiteral("新 ") + title;
    if (jsonvalues::wholeNumber(article.value(QStringLiteral("title_red"))) == 1)
        return QStringLiteral("热 ") + title;
    return title;
}

QList<QStringList> parseIndustryList(const QJsonObject &reply)
{
    QList<QStringList> rows;
    // Each step gives an empty object or array when the value is missing or of another type, so a
    // malformed reply yields no rows here. It is run that tells such a reply from an empty list.
    const QJsonArray result = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("result")).toArray();
    // An article without its title or its time is none.
    const auto isArticle = [](const QJsonValue &value) {
        const QJsonObject article = value.toObject();
        return entrychecks::isName(article.value(QStringLiteral("title")))
               && entrychecks::isName(article.value(QStringLiteral("create_time")));
    };
    for (const QJsonValue &value :
         entrychecks::kept(replyrows::entries(result, replyrows::Objects), isArticle,
                           "industry library: no entry is an article")) {
        const QJsonObject article = value.toObject();
        // Only title and time are required of an article. Content or pictures that are missing or
        // no text become empty cells, so a row has four cells in any case.
        rows.append({markedTitle(article), textOf(article.value(QStringLiteral("create_time"))),
                     textOf(article.value(QStringLiteral("content"))), textOf(article.value(QStringLiteral("imgs")))});
    }
    return rows;
}

}

JYCYK::JYCYK(QObject *parent) : QObject(parent) {}

void JYCYK::run()
{
    if (!runs.begin(this, [this] { run(); }))
        return;
    data.clear();
    const QString cookie = Services::value(Keys::COMMUNITY_COOKIE);
    // A cookie refused when the settings were read skips the request in the request layer, as a failure.
    if (community::isCookieText(cookie)) {
        // A manager of the run: cookies the site sets must not replace the configured one.
        QNetworkAccessManager manager;
        bool failed = false;
        const QJsonObject reply =
            fetchJson(&manager,
                      needing(jycyk::listRequest(cookie, Clock::now().toMSecsSinceEpoch()), {Keys::COMMUNITY_COOKIE}),
                      &failed);
        // Parsing gives no rows both for an empty result and for a missing one, so the array
        // itself is tested to mark only the latter as a failure.
        if (!failed && !reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("result")).isArray()) {
            failCurrentRun("industry library: the reply holds no list");
        }
        data = jycyk::parseIndustryList(reply);
    }
    emit jycykFinished(data);
    runs.end();
}
