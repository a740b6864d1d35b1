#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace stockdata {
extern const QString FILE_NAME; // "stock-data.json" in the working folder

// The stock file: names to six-digit codes. Empty, with a warning line, when the file cannot be opened, is no JSON
// or holds no object.
QJsonObject readStockData(const QString &fileName = FILE_NAME);

// A code of an A share of the Shanghai (60, 68), Shenzhen (00, 30) or Beijing (43, 83, 87, 88, 92) boards; the
// B shares, funds and indices the quote list may also carry are not.
bool isAShareCode(const QString &code);

// A list is made again when there is none (a file missing, unreadable, no object or empty) or when the file was
// written more than a trading week ago: five trading days or more after the day it was made, up to today.
constexpr int TRADING_WEEK = 5;
bool needsMaking(const QJsonObject &stocks, const QString &fileName, const QDate &today,
                 const QStringList &historyDates);

// Writes the list whole (a failed write leaves the file before it as it was); false when it could not.
bool writeStockData(const QJsonObject &stocks, const QString &fileName = FILE_NAME);
}
