#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace zdjk {
// The app account the monitoring service is asked with.
constexpr int ACCOUNT = 5;
// Pure: the four requests and the rows of one list entry. Tests call these directly.
ApiRequest monitorTodayRequest();
ApiRequest monitorHistoryRequest();
ApiRequest inquiryRecentRequest();
ApiRequest inquiryHistoryRequest();
// code, name, period start, period end, "动态发布"
QStringList monitorRow(const QJsonArray &entry);
// code, name, kind text, date, document address
QStringList inquiryRow(const QJsonArray &entry);
QString kindText(qint64 kind);
}

// The exchanges' key-monitoring lists and their inquiry letters, from the VRN app's abnormal-move service. Nothing
// depends on the chosen day: every run asks for the lists as they stand.
class ZDJK final : public QObject
{
    Q_OBJECT
public:
    explicit ZDJK(QObject *parent = nullptr);

public slots:
    // The board flags travel with the start; the lists are shown whole, as the exchanges publish them.
    void run(bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    // Once per start; a list whose request failed adds no rows.
    void zdjkFinished(QList<QStringList> allData, QList<QStringList> allHisData, QList<QStringList> allWhData);

private:
    void requestMonitorToday();
    void requestMonitorHistory();
    void requestInquiryRecent();
    void requestInquiryHistory();
    QJsonArray fetchList(const ApiRequest &request);

    QList<QStringList> allData;
    QList<QStringList> allHisData;
    QList<QStringList> allWhData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
