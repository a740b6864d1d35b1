#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace fplztyy {
// Pure: replies in, rows out. Tests call these directly.
QString liveQuery();
QString historyQuery(const QString &date);

// Ten empty texts and the caption "<GroupStr> <ZSName>     <num>家涨停".
QStringList plateRow(const QJsonObject &plate);
QStringList stockRow(const QJsonArray &stock);
// Each plate's caption row, then its stock rows, in the order of the reply.
QList<QStringList> parsePlates(const QJsonObject &reply);

constexpr int COLUMNS = 11;
}

// The day's limit-up stocks of the VRN app grouped by plate, each plate led by a caption row.
class FPLZTYY final : public QObject
{
    Q_OBJECT
public:
    explicit FPLZTYY(QObject *parent = nullptr);

public slots:
    void run(QString date, bool jxNew);

signals:
    void fplztyyFinished(QList<QStringList> allData);

private:
    void requestPlates(const QString &date, bool jxNew);

    QList<QStringList> allData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
