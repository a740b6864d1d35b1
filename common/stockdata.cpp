/*
 * Reads, ages and rewrites a JSON file of stock names and codes. Each failed read yields an empty
 * object, which needsMaking takes as reason enough to make the list again. The age comes from the
 * file's modification time, so nothing about it is stored inside.
 */
#include "stockdata.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

#include "common/markettime.h"
#include "common/tradingdays.h"
#include "common/validate.h"

namespace stockdata {

const QString FILE_NAME = QStringLiteral("stock-data.json");

QJsonObject readStockData(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning().noquote() << QStringLiteral("无法打开文件:") + fileName;
        return {};
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << QStringLiteral("JSON 解析错误:") + error.errorString();
        return {};
    }
    if (!document.isObject()) {
        qWarning().noquote() << QStringLiteral("JSON 数据不是一个对象");
        return {};
    }
    return document.object();
}

bool isAShareCode(const QString &code)
{
    static const QStringList BOARDS{QStringLiteral("60"), QStringLiteral("68"), QStringLiteral("00"),
                                    QStringLiteral("30"), QStringLiteral("43"), QStringLiteral("83"),
                                    QStringLiteral("87"), QStringLiteral("88"), QStringLiteral("92")};
    // The first two digits decide: 300750 passes by 30, while 510300 is refused because 51 is not
    // listed.
    return validate::isStockCode(code) && BOARDS.contains(code.left(2));
}

bool needsMaking(const QJsonObject &stocks, const QString &fileName, const QDate &today,
                 const QStringList &historyDates)
{
    if (stocks.isEmpty())
        return true;
    const QDateTime written = QFileInfo(fileName).lastModified();
    if (!written.isValid())
        return true;
    // The day is taken after the change to market time, since the computer's own zone may already
    // be on another date.
    const QDate made = markettime::toMarket(written).date();
    return tradingdays::tradingDaysBetween(made, today, historyDates) >= TRADING_WEEK;
}

bool writeStockData(const QJsonObject &stocks, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(stocks).toJson(QJsonDocument::Indented));
    // QSaveFile remembers a failed write and commit() then returns false, so the result of write()
    // needs no check of its own.
    return file.commit();
}

}
