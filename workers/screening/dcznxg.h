#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace dcznxg {
const QString PATH = QStringLiteral("/api/smart-tag/stock/v3/pw/search-code");
constexpr int PAGE_SIZE = 6000;

// Pure: the request and the rows. Tests call these directly.
ApiRequest searchRequest(const QString &text, const QString &fingerprint);
// The titles of the columns after the first, and one row per stock with a cell per such column.
void parseResult(const QJsonObject &reply, QList<QStringList> *rows, QStringList *titles);
// A cell's text: a string as it is, a number in its shortest form, anything else empty.
QString cellText(const QJsonValue &value);
}

// East Money's smart screening: conditions in plain words, the stocks that meet them with the columns the service
// chose for them.
class DCZNXG final : public QObject
{
    Q_OBJECT
public:
    explicit DCZNXG(QObject *parent = nullptr);

public slots:
    void run(QString text);

signals:
    void dcznxgFinished(QList<QStringList> allData, QStringList titleList);

private:
    void requestFingerprint();
    void parseResult(const QJsonObject &reply);

    QList<QStringList> allData;
    QStringList titleList;
    QString fingerprint;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
