#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;

// Every plate's change, turnover and money flow over a range of trading days, in one request.
class QJTJ final : public QObject
{
    Q_OBJECT
public:
    explicit QJTJ(QObject *parent = nullptr);

public slots:
    void run(const QString &startDate, const QString &endDate, bool jxNew);

signals:
    void qjtjFinished(QList<QStringList> data);

private:
    void requestStatistics(const QString &startDate, const QString &endDate, bool jxNew);

    QList<QStringList> data;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
