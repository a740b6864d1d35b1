#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace thslhb {
// Pure: one reply in, rows out. Tests call these directly.
QString listQuery(const QString &dates);
QJsonArray items(const QJsonObject &reply);
QStringList row(const QJsonObject &item);

const QString PATH = QStringLiteral("/dataapi/transaction/stock/v1/list");
// One page only: a day with more listed stocks shows the first ones by change.
constexpr int PAGE_SIZE = 2000;
}

// The day's dragon-tiger list of the Tonghuashun data API, with institution and hot-money net buying.
class THSLHB final : public QObject
{
    Q_OBJECT
public:
    explicit THSLHB(QObject *parent = nullptr);
    ~THSLHB() override;

public slots:
    void run(QString dates);

signals:
    void thslhbFinished(QList<QStringList> allData);

private:
    QList<QStringList> allData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
