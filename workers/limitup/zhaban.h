#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace zhaban {
// Pure: one reply in, rows out. Tests call these directly.
QString poolQuery(bool jxNew, const QString &date);
// The rows of the broken-board pool, without the stocks the flags drop; names with a capital "ST" never show.
QList<QStringList> parseBrokenPool(const QJsonObject &reply, const BoardFlags &flags);
QStringList row(const QJsonObject &stock);
}

// The day's broken-board pool of the Xuangubao flash API: stocks that touched the limit-up price and did not stay
// sealed.
class ZHABAN final : public QObject
{
    Q_OBJECT
public:
    explicit ZHABAN(QObject *parent = nullptr);
    ~ZHABAN() override;

public slots:
    void run(bool jxNew, QString dates, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void zhabanFinished(QList<QStringList> allData);
    // Emitted just before zhabanFinished when the pool could not be read, so the empty rows are no empty day.
    void zhabanFailed();

private:
    QList<QStringList> allData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
