#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace xgbrdjd {
// Pure: replies in, rows out. Tests call these directly.
// The plates of a day are asked by the epoch seconds of its midnight on the exchange's clock, the stocks by its
// eight digits.
QString platesQuery(const QString &date);
QString stocksQuery(const QString &date);

// A reply that holds the list under data.items at all (an empty list is an empty day).
bool readable(const QJsonObject &reply);
// Plate name to the explanation of its surge; a name given twice keeps the later text.
QHash<QString, QString> plateDescriptions(const QJsonObject &reply);
// Where each field stands in a stock's item: by the names the reply lists in data.fields, else in the order the
// service documents.
struct SurgeColumns
{
    int code = 0, name = 1, price = 2, change = 3, circulation = 4, description = 5, enterTime = 6, upLimit = 7,
        plates = 8, timeOnMarket = 9, turnover = 10, boards = 11;
    static SurgeColumns of(const QJsonObject &reply);
};
// One row of a stock for one of its plates, eleven columns.
QStringList stockRow(const QJsonArray &stock, const QString &plate, const QString &description,
                     const SurgeColumns &at = SurgeColumns());
// One row per (stock, plate), in the order of the stocks and of each stock's plates; a stock without a plate and
// a stock the flags drop give none. A field list without "plates" fails the run (as one without "code" does).
QList<QStringList> stockRows(const QJsonObject &reply, const QHash<QString, QString> &descriptions,
                             const BoardFlags &flags);
// Plate name and its number of rows, larger counts first, equal counts by name.
QList<QStringList> countRows(const QList<QStringList> &rows);
}

// The surge plates of a day with their explanations, and the surge stocks once per plate they belong to, from the
// Xuangubao flash API.
class XGBRDJD final : public QObject
{
    Q_OBJECT
public:
    explicit XGBRDJD(QObject *parent = nullptr);
    ~XGBRDJD() override;

public slots:
    void run(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void xgbrdjdFinished(QList<QStringList> data, QList<QStringList> bkztData);

private:
    void requestPlates(const QString &date);
    void requestStocks(const QString &date, const BoardFlags &flags);

    QList<QStringList> data;
    QJsonObject plateDescriptions;
    QList<QStringList> bkztData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
