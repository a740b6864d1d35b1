#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace thsztjj {
// Pure: one reply in, rows out. Tests call these directly.
QString poolQuery(int page, const QString &date);
QJsonArray poolStocks(const QJsonObject &reply);
QStringList row(const QJsonObject &stock);
QList<QStringList> parsePool(const QJsonObject &reply, const BoardFlags &flags);

// Nine pages of 200 stocks at most; the tenth is never asked for.
constexpr int MAX_PAGES = 9;
}

// The day's limit-up pool of the Tonghuashun data API with seal orders and one-year sealing rates.
class THSZTJJ final : public QObject
{
    Q_OBJECT
public:
    explicit THSZTJJ(QObject *parent = nullptr);
    ~THSZTJJ() override;

public slots:
    void run(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void thsztFinished(QList<QStringList> allData);
    // Emitted just before thsztFinished when a page could not be read, so the rows may be incomplete.
    void thsztFailed();

private:
    QList<QStringList> allData;
    bool done = false;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
