/*
 * Gets a screening key from our own service and lets it through only in a form that fits a request
 * header. A fetch waits for the reply, takes its "data" text, checks it and returns either the key
 * or an empty string.
 */
#include "servicekey.h"

#include <QJsonValue>
#include <QRegularExpression>

#include "common/settingkeys.h"

namespace servicekey {

ApiRequest keyRequest(const QString &path)
{
    ApiRequest request;
    request.hostKey = Keys::OWN_SERVICE_HOST;
    request.path = path;
    request.headers = Headers::None;
    return request;
}

bool isKeyText(const QString &text)
{
    // Goes into a request header: no control characters, no line breaks, nothing a header could be split on.
    static const QRegularExpression form(QStringLiteral("\\A[A-Za-z0-9+/=_.:-]{1,4096}\\z"));
    // \A and \z bind the whole text; "$" would accept a line break at the end. The length of at
    // least 1 rejects an empty text.
    return form.match(text).hasMatch();
}

QString keyOf(const QJsonObject &reply)
{
    const QString text = reply.value(QStringLiteral("data")).toString();
    return isKeyText(text) ? text : QString();
}

QString fetchKey(QNetworkAccessManager *manager, const QString &path)
{
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, keyRequest(path), &failed);
    const QString key = keyOf(reply);
    if (!failed && key.isEmpty())
        failCurrentRun("screening: our service gave no usable key");
    return key;
}

QJsonObject objectAt(const QJsonObject &parent, const char *key)
{
    return parent.value(QLatin1String(key)).toObject();
}

}
