#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include "common/paging.h"
#include "common/serialruns.h"
#include "common/vrnapi.h"

class QNetworkAccessManager;
class QNetworkReply;

// The interval statistics of the stocks of one plate, or of the whole market, 60 a page until an empty page,
// without blocking its thread. One worker serves one request and is deleted after its result.
class QJTJGG final : public QObject
{
    Q_OBJECT
public:
    explicit QJTJGG(QObject *parent = nullptr);

public slots:
    // status "all": the whole market (bkCode unused); any other: the stocks of the plate bkCode.
    void run(const QString &bkCode, const QString &startDate, const QString &endDate, bool jxNew,
             const QString &status);

signals:
    void qjtjggFinished(QList<QStringList> data);

private:
    void requestStatistics(const QString &bkCode, const QString &startDate, const QString &endDate, bool jxNew,
                           int page, const QString &status);
    void parseStatistics(QNetworkReply *reply, const QString &bkCode, const QString &startDate,
                         const QString &endDate, bool jxNew, int page, const QString &status);
    void finish();

    QList<QStringList> data;
    QNetworkAccessManager *manager = nullptr;
    bool lastPage = false;
    bool started = false;
    // The one run of this worker, the unit of its failure.
    SerialRuns runs;
    PageGuard pages{vrnapi::INTERVAL_MAX_PAGES};
};
