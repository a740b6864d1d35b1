#include "newsfields.h"

#include "common/jsonvalues.h"

namespace newsfields {

QDateTime marketTime(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, 8 * 3600);
}

qint64 int64Of(const QJsonValue &value)
{
    return jsonvalues::toInt64(value);
}

QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

}
