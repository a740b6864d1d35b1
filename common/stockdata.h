#pragma once

#include <QJsonObject>
#include <QString>

namespace stockdata {
extern const QString FILE_NAME; // "stock-data.json" in the working folder

// The stock file: names to six-digit codes. Empty, with a warning line, when the file cannot be opened, is no JSON
// or holds no object.
QJsonObject readStockData(const QString &fileName = FILE_NAME);
}
