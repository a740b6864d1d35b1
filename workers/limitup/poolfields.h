#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class QNetworkAccessManager;
struct ApiRequest;

// Field readers shared by the limit-up pool workers, whose services send the same kinds of values.
namespace poolfields {
// A JSON number rounded to the nearest integer, or a text holding an integer; anything else gives 0.
qint64 int64Of(const QJsonValue &value);
// A JSON number that is a whole int; anything else gives 0.
int wholeOf(const QJsonValue &value);
// Shortest general form with at most six significant digits: 12.3, 8, 1234.57.
QString price(double value);
// Fixed with two decimals: 10.00, -1.20.
QString fixed2(double value);
QString withoutLineFeeds(QString text);

// Of the "surge_reason" object of the Xuangubao pools: every related plate name joined by "+", the first plate's
// name, and the first plate's reason directly followed by the stock's reason (line feeds removed).
QString plateNames(const QJsonObject &surge);
QString firstPlateName(const QJsonObject &surge);
QString surgeAnalysis(const QJsonObject &surge);
}
