#pragma once

#include <QString>

#include "common/request.h"

// Conventions shared by every request to the VRN app API.
namespace vrn {
const QString PATH = QStringLiteral("/w1/api/index.php");

// A GET of the API on the host of the given setting key.
ApiRequest get(const QString &hostKey, const QString &query, Headers headers = Headers::JsonAgent);
}
