#include "stockdata.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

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

}
