#pragma once

#include <QJsonObject>
#include <QString>

#include "common/request.h"

class QNetworkAccessManager;

// The screening services want a current key of their own (a fingerprint, a header value) with every query; our
// service hands it out as the "data" string of a GET of a path of its own.
namespace servicekey {
const QString DCZNXG_PATH = QStringLiteral("/dfcfxgmy/");
const QString THSWCXG_PATH = QStringLiteral("/thsxgmy/");

ApiRequest keyRequest(const QString &path);
// The "data" string of the reply when it has the form of a key (printable token characters), else empty.
QString keyOf(const QJsonObject &reply);
bool isKeyText(const QString &text);
// Fetches and waits; a failed fetch or a reply without a usable key gives an empty key and fails the run under way,
// the query then goes out without it.
QString fetchKey(QNetworkAccessManager *manager, const QString &path);
// The JSON object under a key, or an empty one.
QJsonObject objectAt(const QJsonObject &parent, const char *key);
}
