#pragma once

#include <QByteArray>
#include <QString>

#include "common/request.h"

// Requests to the research community's app API: POSTs with a JSON body and the header set of its web site, in the
// order the service checks them.
namespace community {
// The app host's name as the "Host" header carries it (with the port when the setting names one).
QByteArray hostName();
// A cookie goes into a header as it is, so it must not hold line breaks or other control characters.
bool isCookieText(const QString &cookie);
// timestampMs is the time the request is built, sent as "Timestamp".
ApiRequest post(const QString &path, const QByteArray &body, const QString &cookie, qint64 timestampMs);
}
