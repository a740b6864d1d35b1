#pragma once

#include <QString>

// Checks for values from outside before they go into a query; a value that fails is not sent.
namespace validate {
bool isStockCode(const QString &text);  // six ASCII digits
bool isDate(const QString &text);       // a valid "yyyy-MM-dd"
bool isTimeHHmm(const QString &text);   // four digits, a valid time
bool isNumericId(const QString &text);  // one or more ASCII digits
bool isAlnumId(const QString &text);    // ASCII letters, digits, "_", "-" and "."
// Setting values, checked as they are read.
bool isPlainId(const QString &text);      // ASCII letters, digits, "-" and "_": an id, token or key
bool isHostSetting(const QString &text);  // a bare host name ("example.org") or "http(s)://host[:port]", either with an optional path
bool isHexId(const QString &text);      // ASCII hex digits: an access parameter
bool isHexDashId(const QString &text);  // ASCII hex digits and "-": a client id
// A cookie or other header value: no control character that could end the header line or start another.
bool isCookieText(const QString &text);
// A cookie header's text: "name=value" pairs separated by ";" and spaces, a value bare or in double quotes.
bool isCookieList(const QString &text);
// Free text (a search phrase, a name) for a query: percent-encoded UTF-8.
QString encodeText(const QString &text);
// A plain file name: no path separators, no "..", no control characters.
QString plainFileName(const QString &name);
}
