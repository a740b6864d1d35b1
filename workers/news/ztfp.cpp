/*
 * Fetches one article by its id and emits its body. run() checks the id, sends the request, takes
 * Content out of the reply's Msg object, then emits the id followed by the text. Both signals go
 * out in each run that begins, with an empty text when the id is refused, the request fails or
 * there is no article.
 */
#include "ztfp.h"

#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "newsfields.h"

namespace ztfp {

bool isArticleId(const QString &id)
{
    return validate::isAlnumId(id);
}

ApiRequest articleRequest(const QString &id)
{
    // The query starts with an empty item: "?&c=...".
    const QString query = Query()
                              .raw(QStringLiteral("&"))
                              .add(QStringLiteral("c"), QStringLiteral("ForumsMsgJX"))
                              .add(QStringLiteral("a"), QStringLiteral("GetInfo"))
                              .add(QStringLiteral("MsgID"), id)
                              .add(QStringLiteral("Tag"), QStringLiteral("1"))
                              .add(QStringLiteral("UserID"), Services::userId(ACCOUNT))
                              .add(QStringLiteral("Token"), Services::token(ACCOUNT))
                              .text();
    return needing(vrn::get(Keys::VRN_ARTICLE_HOST, query), Services::accountKeys(ACCOUNT));
}

QString parseArticle(const QJsonObject &reply)
{
    return newsfields::textOf(reply.value(QStringLiteral("Msg")).toObject().value(QStringLiteral("Content")));
}

}

ZTFP::ZTFP(QObject *parent) : QObject(parent) {}

void ZTFP::run(QString id)
{
    if (!runs.begin(this, [this, id] { run(id); }))
        return;
    data.clear();
    if (ztfp::isArticleId(id)) {
        // Lives only for this block, so the fetch has to be complete when fetchJson() returns.
        QNetworkAccessManager manager;
        bool failed = false;
        const QJsonObject reply = fetchJson(&manager, ztfp::articleRequest(id), &failed);
        // No article for the id sends "Msg": null.
        const QJsonValue msg = reply.value(QStringLiteral("Msg"));
        // A failed request skips the shape check. A null Msg passes it and parses to an empty
        // text; a missing Msg is undefined, neither object nor null, and does not pass.
        if (!failed && replyrows::holds(msg.isObject() || msg.isNull(), "review article: the reply holds no article"))
            data = ztfp::parseArticle(reply);
    }
    emit ztfpAnswered(id);
    emit ztfpFinished(data);
    runs.end();
}
