#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace thswcxg {
const QString PATH = QStringLiteral("/customized/chart/get-robot-data");
constexpr int PAGE_SIZE = 5000;
// The answer component that holds the stock table, and the titles the page reads.
const QString TABLE_COMPONENT = QStringLiteral("xuangu_tableV1");
const QString CODE_TITLE = QStringLiteral("股票代码");

// Pure: the request, the rows and the text of one cell. Tests call these directly.
ApiRequest questionRequest(const QString &text, const QString &headerValue);
// False when the answer holds no stock table. The table is the component shown as one, else the third.
bool parseAnswer(const QJsonObject &reply, QList<QStringList> *rows, QStringList *titles);
QJsonObject tableComponent(const QJsonArray &components);
// The text of a value under a column key: codes as sent, times of day, counts, and numbers in their short form.
QString cellText(const QString &key, const QJsonValue &value);
// A number as shown: 亿/万 from five whole digits up (either sign), else two decimals.
QString numberText(double value);
}

// Tonghuashun's natural-language screening: a question in plain words, the stocks of its answer with the columns
// the service chose for it.
class THSWCXG final : public QObject
{
    Q_OBJECT
public:
    explicit THSWCXG(QObject *parent = nullptr);

public slots:
    void run(QString text);

signals:
    void thswcxgFinished(QList<QStringList> allData, QStringList titleList);

private:
    void requestHeaderValue();
    bool parseAnswer(const QJsonObject &reply);

    QList<QStringList> allData;
    QStringList titleList;
    QString headerValue;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
