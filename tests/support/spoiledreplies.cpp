/*
 * Builds fake-service answers whose JSON keeps its structure while its values are changed by a
 * Turn function. The routes overload taking a Turn reads the routes file, finds each body and
 * passes it through turnedBody, which handles plain JSON and JSONP; turned then walks the tree and
 * calls the function on the leaves. The Spoil overloads only supply a ready-made Turn, and serve
 * hands the finished routes to the service.
 */
#include "spoiledreplies.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "fakeservice.h"

namespace spoiled {

namespace {
// The value with every text, number, list and object below it turned; key is the key it stands under ("" in a list).
QJsonValue turned(const QString &key, const QJsonValue &value, const Turn &turn)
{
    switch (value.type()) {
    case QJsonValue::Array: {
        QJsonArray out;
        // Entries inherit their list's key: for {"a":[1,2]} turn gets ("a", 1) and ("a", 2). The
        // key is empty only when no object encloses the value.
        for (const QJsonValue &entry : value.toArray())
            out.append(turned(key, entry, turn));
        return out;
    }
    case QJsonValue::Object: {
        QJsonObject out;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), turned(it.key(), it.value(), turn));
        return out;
    }
    default:
        // Booleans and nulls arrive here too, so a Turn must return those it does not want to
        // change.
        return turn(key, value);
    }
}

Turn spoiling(Spoil how)
{
    return [how](const QString &, const QJsonValue &value) -> QJsonValue {
        if (value.isString())
            return how == Spoil::Everything ? QJsonValue(1e300) : value;
        if (value.isDouble())
            return QStringLiteral("abc");
        return value;
    };
}

QByteArray turnedJson(const QByteArray &json, const Turn &turn, bool *ok)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    *ok = error.error == QJsonParseError::NoError && (document.isObject() || document.isArray());
    // The caller gets its input back untouched and must look at ok to tell that from a turned
    // document.
    if (!*ok)
        return json;
    const QJsonValue turnedDocument =
        turned(QString(), document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()), turn);
    return turnedDocument.isObject() ? QJsonDocument(turnedDocument.toObject()).toJson(QJsonDocument::Compact)
                                     : QJsonDocument(turnedDocument.toArray()).toJson(QJsonDocument::Compact);
}

QByteArray turnedBody(const QByteArray &body, const Turn &turn)
{
    bool ok = false;
    const QByteArray whole = turnedJson(body, turn, &ok);
    if (ok)
        return whole;
    // JSONP: "callback(...)" with or without its final ";".
    const int open = body.indexOf('(');
    const int close = body.lastIndexOf(')');
    // A name must precede the bracket. In cb({"a":1}); open is 2 and close is 10, so the 7
    // characters between are turned, and "cb(" and ");" are put back around them.
    if (open <= 0 || close <= open)
        return body;
    const QByteArray inner = turnedJson(body.mid(open + 1, close - open - 1), turn, &ok);
    return ok ? body.left(open + 1) + inner + body.mid(close) : body;
}
}

QByteArray spoil(const QByteArray &body, Spoil how)
{
    return turnedBody(body, spoiling(how));
}

QList<Route> routes(const QString &routesFile, Spoil how)
{
    return routes(routesFile, spoiling(how));
}

QList<Route> routes(const QString &routesFile, const Turn &turn)
{
    QFile file(routesFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Route> out;
    // A file that is not a JSON array yields an empty array here, and so no routes.
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject route = value.toObject();
        QMap<QString, QString> keys;
        const QJsonObject k = route.value(QStringLiteral("keys")).toObject();
        for (auto it = k.begin(); it != k.end(); ++it)
            keys.insert(it.key(), it.value().toString());
        const QString fixture = route.value(QStringLiteral("file")).toString();
        // One entry without a file discards the whole list, including routes already built.
        if (fixture.isEmpty())
            return {};
        // A route's file sits beside the routes file (the demo's, in the build) or among the fixtures.
        QFile beside(QFileInfo(routesFile).absolutePath() + QLatin1Char('/') + fixture);
        // The neighbouring file wins when both places have one of that name.
        const QByteArray body = beside.open(QIODevice::ReadOnly) ? beside.readAll() : FakeService::fixture(fixture);
        out.append({route.value(QStringLiteral("path")).toString(), keys, turnedBody(body, turn),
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
