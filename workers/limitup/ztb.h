#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class PageGuard;
class QNetworkAccessManager;

namespace ztb {
// What the VRN app tells of one stock's limit-up.
struct Reason
{
    QString reason;   // column 2
    QString analysis; // column 12
    QString leader;   // the leader text kept in ltgData
};

// Pure: replies in, rows out. Tests call these directly.
QString poolQuery(int page, const QString &date);
QString todayReasonQuery(const QString &code);
QString historyReasonQuery(const QString &date, const QString &code);

QJsonArray poolStocks(const QJsonObject &reply);
Reason todayReason(const QJsonObject &reply);
Reason historyReason(const QJsonObject &reply);
QStringList row(const QJsonObject &stock, const Reason &reason);

constexpr int PAGE_SIZE = 200;
// The pool ends at its first empty page; a service that ignores the page number stops here (6000 stocks).
constexpr int MAX_POOL_PAGES = 30;
}

// The day's limit-up pool of the Tonghuashun data API, each stock completed with its reason and leader text from
// the VRN app (today's reason service for the newest trading day, the history service otherwise).
class ZTB final : public QObject
{
    Q_OBJECT
public:
    explicit ZTB(QObject *parent = nullptr);
    ~ZTB() override;

public slots:
    void run(QString dates, bool jxNew);

signals:
    void ztbFinished(QList<QStringList> data, QJsonObject ltgData);
    // Emitted just before ztbFinished when a request of the run failed, so the rows may be incomplete.
    void ztbFailed();

private:
    bool requestPoolPage(const QString &date, bool jxNew, int page, PageGuard *pages, bool *failed);
    ztb::Reason requestReason(const QString &date, bool jxNew, const QString &code, bool *failed);

    QList<QStringList> data;
    QJsonObject ltgData;
    QNetworkAccessManager *manager = nullptr;
    QNetworkAccessManager *reasonManager = nullptr;
    SerialRuns runs;
};
