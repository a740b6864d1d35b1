#include "replyrows.h"

#include <QNetworkReply>
#include <QStringList>

#include "common/request.h"

namespace replyrows {

namespace {
bool ofKind(const QJsonValue &entry, Kind kind)
{
    return kind == Arrays ? entry.isArray() : entry.isObject();
}

// The list at path inside object, replaced by its entries of the kind; false when the shape does not hold.
bool replaceList(QJsonObject *object, const QStringList &path, Kind kind)
{
    const QString &key = path.first();
    if (path.size() > 1) {
        const QJsonValue inner = object->value(key);
        if (!inner.isObject())
            return false;
        QJsonObject child = inner.toObject();
        if (!replaceList(&child, path.mid(1), kind))
            return false;
        object->insert(key, child);
        return true;
    }
    const QJsonValue value = object->value(key);
    if (!value.isArray())
        return false;
    if (!isList(value, kind))
        return false;
    object->insert(key, entries(value, kind));
    return true;
}

void setFailed(bool *failed, bool value)
{
    if (failed)
        *failed = value;
}
}

QJsonArray entries(const QJsonValue &value, Kind kind)
{
    QJsonArray out;
    for (const QJsonValue &entry : value.toArray())
        if (ofKind(entry, kind))
            out.append(entry);
    return out;
}

bool isList(const QJsonValue &value, Kind kind)
{
    return value.isArray() && (value.toArray().isEmpty() || !entries(value, kind).isEmpty());
}

bool take(const QJsonValue &value, Kind kind, QJsonArray *rows, const char *why)
{
    *rows = QJsonArray();
    if (!value.isArray())
        return holds(false, why);
    const QJsonArray list = value.toArray();
    *rows = entries(list, kind);
    return holds(list.isEmpty() || !rows->isEmpty(), why);
}

QJsonObject checked(const QJsonObject &reply, const QString &key, Kind kind, const char *why, bool *failed)
{
    QJsonObject out = reply;
    const bool ok = holds(replaceList(&out, key.split(QLatin1Char('/')), kind), why);
    setFailed(failed, !ok);
    return ok ? out : QJsonObject();
}

QJsonObject fetch(QNetworkAccessManager *manager, const ApiRequest &request, const QString &key, Kind kind,
                  const char *why, bool *failed)
{
    bool requestFailed = false;
    const QJsonObject reply = fetchJson(manager, request, &requestFailed);
    if (requestFailed) {
        setFailed(failed, true);
        return QJsonObject();
    }
    return checked(reply, key, kind, why, failed);
}

QJsonObject read(QNetworkReply *reply, const QString &key, Kind kind, const char *why, bool *failed)
{
    const QJsonObject object = readReply(reply);
    // readReply has told of a failed reply.
    if (replyFailed(reply)) {
        setFailed(failed, true);
        return QJsonObject();
    }
    return checked(object, key, kind, why, failed);
}

bool holds(bool shapeHolds, const char *why)
{
    if (!shapeHolds)
        failCurrentRun(why);
    return shapeHolds;
}

}
