#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/entrychecks.h"
#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace xgbbkld {
constexpr int MAX_DAYS = 20;
const QString PATH = QStringLiteral("/api/pool/detail");

// Today's pool carries no date.
ApiRequest poolRequest(const QString &date, const QString &today);
// The day's column: the day, then plate[count] by count, most first; every counted stock is appended to stocks
// under plate + day as [code, name, first limit-up (epoch seconds), days]. The pool's entries and its stocks are
// counted in tally.
QStringList parsePool(const QJsonArray &pool, const QString &day, QJsonObject *stocks,
                      entrychecks::Tally *tally = nullptr);
}

// The Xuangubao limit-up pool of each of up to twenty days, each stock filed under its first related plate.
class XGBBKLD final : public QObject
{
    Q_OBJECT
public:
    explicit XGBBKLD(QObject *parent = nullptr);
    ~XGBBKLD() override;

public slots:
    void run(QStringList dateList);

signals:
    void xgbbkldFinished(QList<QStringList> allData, QJsonObject jsonObj);

private:
    QList<QStringList> allData;
    QJsonObject jsonObj;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
