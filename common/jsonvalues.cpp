#include "jsonvalues.h"

#include <QString>

namespace jsonvalues {

qint64 toInt64(const QJsonValue &value)
{
    if (value.isDouble())
        return qRound64(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

qint64 wholeNumber(const QJsonValue &value)
{
    const double d = value.toDouble();
    if (!value.isDouble() || d != double(qint64(d)))
        return 0;
    return qint64(d);
}

}
