#pragma once

#include <functional>

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

class FakeService;

// Replies of the right shape with values of the wrong type, as a stand-in service that spoils them sends: every
// key and list kept, the values turned.
namespace spoiled {
enum class Spoil {
    Everything,  // every text turned into the number 1e300, every number into the text "abc"
    NumbersOnly, // every number turned into the text "abc", texts kept
};

// The body spoiled: a JSON object or list, or one wrapped as JSONP; any other body as it is.
QByteArray spoil(const QByteArray &body, Spoil how);

struct Route
{
    QString path;
    QMap<QString, QString> keys;
    QByteArray body;
    int status = 200;
};
// The routes of a routes file (as FakeService::loadRoutes reads it), each answer spoiled; empty when unreadable.
QList<Route> routes(const QString &routesFile, Spoil how);
// The same with every value under a key (of any object, at any depth) turned by turn; other values kept.
using Turn = std::function<QJsonValue(const QString &key, const QJsonValue &value)>;
QList<Route> routes(const QString &routesFile, const Turn &turn);
void serve(FakeService &service, const QList<Route> &routes);
}
