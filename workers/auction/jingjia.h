#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace jingjia {
constexpr int PAGE_SIZE = 60;
// Offsets 0 to 5940: at most 6000 stocks a run.
constexpr int MAX_PAGES = 100;

// Pure: one reply in, rows out. Tests call these directly.
ApiRequest pageRequest(int index, const QString &dates, bool jxNew);
// The stocks of one reply; *shaped false when the reply holds no "info" array.
QJsonArray stocks(const QJsonObject &reply, bool *shaped = nullptr);
// The 18 cells of one stock.
QStringList row(const QJsonArray &stock);
// The concepts a stock names, empty parts kept.
QStringList concepts(const QJsonArray &stock);
QMap<QString, int> countConcepts(const QStringList &concepts);
}

// The call-auction list of one trading day, paged by 60, with the concepts the stocks name counted.
class JINGJIA final : public QObject
{
    Q_OBJECT
public:
    explicit JINGJIA(QObject *parent = nullptr);
    ~JINGJIA() override;

public slots:
    void run(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void jingjiaFinished(QList<QStringList> allData, QMap<QString, int> frequencyMap);

private:
    QList<QStringList> allData;
    bool stopped = false;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
