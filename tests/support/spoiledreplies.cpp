#include "spoiledreplies.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "fakeservice.h"

namespace spoiled {

namespace {
QJsonValue spoiledValue(const QJsonValue &value, Spoil how)
{
    switch (value.type()) {
    case QJsonValue::String:
        return how == Spoil::Everything ? QJsonValue(1e300) : value;
    case QJsonValue::Double:
        return QStringLiteral("abc");
    case QJsonValue::Array: {
        QJsonArray out;
        for (const QJsonValue &entry : value.toArray())
            out.append(spoiledValue(entry, how));
        return out;
    }
    case QJsonValue::Object: {
        QJsonObject out;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), spoiledValue(it.value(), how));
        return out;
    }
    default:
        return value;
    }
}

QByteArray spoiledJson(const QByteArray &json, Spoil how, bool *ok)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    *ok = error.error == QJsonParseError::NoError && (document.isObject() || document.isArray());
    if (!*ok)
        return json;
    const QJsonValue spoiledDocument =
        spoiledValue(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()), how);
    return spoiledDocument.isObject() ? QJsonDocument(spoiledDocument.toObject()).toJson(QJsonDocument::Compact)
                                      : QJsonDocument(spoiledDocument.toArray()).toJson(QJsonDocument::Compact);
}
}

QByteArray spoil(const QByteArray &body, Spoil how)
{
    bool ok = false;
    const QByteArray whole = spoiledJson(body, how, &ok);
    if (ok)
        return whole;
    // JSONP: "callback(...)" with or without its final ";".
    const int open = body.indexOf('(');
    const int close = body.lastIndexOf(')');
    if (open <= 0 || close <= open)
        return body;
    const QByteArray inner = spoiledJson(body.mid(open + 1, close - open - 1), how, &ok);
    return ok ? body.left(open + 1) + inner + body.mid(close) : body;
}

QList<Route> routes(const QString &routesFile, Spoil how)
{
    QFile file(routesFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Route> out;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject route = value.toObject();
        QMap<QString, QString> keys;
        const QJsonObject k = route.value(QStringLiteral("keys")).toObject();
        for (auto it = k.begin(); it != k.end(); ++it)
            keys.insert(it.key(), it.value().toString());
        const QString fixture = route.value(QStringLiteral("file")).toString();
        if (fixture.isEmpty())
            return {};
        // A route's file sits beside the routes file (the demo's, in the build) or among the fixtures.
        QFile beside(QFileInfo(routesFile).absolutePath() + QLatin1Char('/') + fixture);
        const QByteArray body = beside.open(QIODevice::ReadOnly) ? beside.readAll() : FakeService::fixture(fixture);
        out.append({route.value(QStringLiteral("path")).toString(), keys, spoil(body, how),
                    route.value(QStringLiteral("status")).toInt(200)});
    }
    return out;
}

void serve(FakeService &service, const QList<Route> &routes)
{
    for (const Route &route : routes)
        service.route(route.path, route.keys, route.body, route.status);
}

}
