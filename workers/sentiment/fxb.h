#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace fxb {
// The VRN app's bellwether plate.
const QString PLATE_ID = QStringLiteral("801225");
constexpr int COLUMNS = 30;

// Pure: the request of one day and one stock's row. Tests call these directly.
// liveEnd: the end of today's window ("HHmm"), sent only live.
ApiRequest request(bool jxNew, const QString &dates, const QString &liveEnd);
QStringList row(const QJsonArray &stock);
}

// The stocks of the bellwether plate with thirty auction, price, flow, turnover, seal and popularity figures,
// filtered by the board flags.
class FXB final : public QObject
{
    Q_OBJECT
public:
    explicit FXB(QObject *parent = nullptr);

public slots:
    void run(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    // Once per start, empty when nothing passed the filters or the request failed.
    void fxbFinished(QList<QStringList> allData);

private:
    QList<QStringList> allData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
