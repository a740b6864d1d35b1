/*
 * Turns loosely typed JSON members into the numbers and texts that the list parsers put in their
 * rows, and fetches replies that have to hold a list. The integer readers all go through numberOf
 * and then checked, and differ only in how they treat a fraction. fetchWithArray looks at the list
 * while it is still a raw value, so callers can afterwards read it with arrayAt, for which a
 * missing list and an empty one look the same.
 */
#include "lhbfields.h"

#include <cmath>
#include <limits>

#include <QDebug>
#include <QStringList>

#include "common/replyrows.h"
#include "common/jsonvalues.h"
#include "common/request.h"

namespace lhb {

namespace {
qint64 checked(double d)
{
    return jsonvalues::truncatedInt64(d);
}
}

double numberOf(const QJsonValue &value)
{
    return jsonvalues::toDouble(value);
}

qint64 yuanOf(const QJsonValue &value)
{
    // Adding 0.5 before floor sends halves upward on both sides of zero: 2.5 gives 3, -2.5 gives
    // -2.
    return checked(std::floor(numberOf(value) + 0.5));
}

qint64 truncatedOf(const QJsonValue &value)
{
    return checked(std::trunc(numberOf(value)));
}

qint64 wholeOf(const QJsonValue &value)
{
    const double d = numberOf(value);
    // NaN is unequal to itself, so it leaves here as 0 too; 3.0 passes, 2.5 does not.
    if (d != std::floor(d))
        return 0;
    return checked(d);
}

QString fixed2(double value)
{
    return jsonvalues::fixedText(value, 2);
}

QString general6(double value)
{
    return QString::number(value, 'g', 6);
}

QString withoutPercent(QString text)
{
    text.remove(QLatin1Char('%'));
    return jsonvalues::numberText(text);
}

QString eachFollowedBy(const QJsonValue &array, const QString &sep)
{
    QString out;
    if (!array.isArray())
        return out;
    for (const QJsonValue &element : array.toArray())
        out += element.toString() + sep;
    return out;
}

QJsonArray arrayAt(const QJsonObject &reply, const QStringList &path)
{
    QJsonObject level = reply;
    for (int i = 0; i + 1 < path.size(); ++i)
        level = level.value(path.at(i)).toObject();
    // A step that is absent or no object becomes an empty object, so a broken path ends in an
    // empty array.
    return level.value(path.value(path.size() - 1)).toArray();
}

QJsonObject fetchWithArray(QNetworkAccessManager *manager, const ApiRequest &request, const QStringList &path,
                           bool *failed)
{
    bool bad = false;
    QJsonObject reply = fetchJson(manager, request, &bad);
    if (!bad) {
        QJsonObject level = reply;
        for (int i = 0; i + 1 < path.size(); ++i)
            level = level.value(path.at(i)).toObject();
        const QJsonValue list = level.value(path.value(path.size() - 1));
        // A list of nothing but numbers or texts holds no row either.
        if (!replyrows::isList(list, replyrows::Arrays) && !replyrows::isList(list, replyrows::Objects)) {
            // A 200 reply that is not the list: an error page or a changed service, not an empty day.
            failCurrentRun("dragon-tiger reply without its list");
            bad = true;
            reply = QJsonObject();
        }
    }
    if (failed)
        *failed = bad;
    // After a failure this is an empty object.
    return reply;
}

}
