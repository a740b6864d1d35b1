/*
 * Reads single JSON values by type, giving a default instead of an error.
 */
#include "newsfields.h"

#include "common/jsonvalues.h"

namespace newsfields {

qint64 int64Of(const QJsonValue &value)
{
    return jsonvalues::toInt64(value);
}

QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

}
