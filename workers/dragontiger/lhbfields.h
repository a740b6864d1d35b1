#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class QNetworkAccessManager;
struct ApiRequest;

// Reply readers shared by the dragon-tiger workers. Services send numbers as JSON numbers or as numeric texts;
// both are read, and a value that is no finite number in range reads as 0.
namespace lhb {
// A JSON number or a numeric text; 0 for anything else.
double numberOf(const QJsonValue &value);
// numberOf rounded to whole yuan, a half upward (-0.5 gives 0).
qint64 yuanOf(const QJsonValue &value);
// numberOf cut toward zero.
qint64 truncatedOf(const QJsonValue &value);
// A whole number (JSON number or text); a fraction or anything else gives 0.
qint64 wholeOf(const QJsonValue &value);

// Fixed with two decimals: 12.35, 7.00.
QString fixed2(double value);
// Shortest of fixed and exponent notation, at most six significant digits: 12.3457, 5.
QString general6(double value);
// "%" removed, as the lists send their changes; a number out of range or not finite reads as "0".
QString withoutPercent(QString text);

// The texts of an array's elements (an element that is no text gives an empty text), each followed by sep.
QString eachFollowedBy(const QJsonValue &array, const QString &sep);

// Fetches one JSON reply that must hold the given member as an array (at top level or inside "data"); a reply of
// another shape counts as failed, like a network error, and is reported once.
QJsonObject fetchWithArray(QNetworkAccessManager *manager, const ApiRequest &request, const QStringList &path,
                           bool *failed);
// The array at path ("List"; "data", "items").
QJsonArray arrayAt(const QJsonObject &reply, const QStringList &path);
}
