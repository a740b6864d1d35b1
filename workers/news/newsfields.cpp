#include "newsfields.h"

#include "common/jsonvalues.h"
#include "common/markettime.h"

namespace newsfields {

QDateTime marketTime(qint64 msecs)
{
    return markettime::fromMSecs(msecs);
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
