#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace jjjesx {
constexpr int PAGE_SIZE = 60;
// Offsets 0 to 5940: at most 6000 stocks a plate.
constexpr int MAX_PAGES = 100;
// Today's lists present account 4, a past day's account 6 with device 3.
constexpr int LIVE_ACCOUNT = 4;
constexpr int HISTORY_ACCOUNT = 6;
constexpr int HISTORY_DEVICE = 3;

// Pure: one page's request, one stock's row. Tests call these directly.
ApiRequest pageRequest(int index, int filter, const QString &dates, bool jxNew, const QString &code);
QStringList row(const QJsonArray &stock);
// The auction net amount in 万 over the float in whole 亿, one decimal, unsigned; "--" under 1亿 of float.
QString netFlowRatio(qint64 net, qint64 floatValue);
}

// The auction figures of the stocks of one plate, paged by 60.
class JJJESX final : public QObject
{
    Q_OBJECT
public:
    explicit JJJESX(QObject *parent = nullptr);
    ~JJJESX() override;

public slots:
    void run(int filter, QString dates, bool jxNew, QString code);

signals:
    void jjjesxFinished(QList<QStringList> allData);

private:
    QList<QStringList> allData;
    bool stopped = false;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
