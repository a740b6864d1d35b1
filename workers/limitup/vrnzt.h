#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace vrnzt {
// Pure: replies in, rows out. Tests call these directly.
QString liveListQuery(int pidType);
QString historyPageQuery(int page, const QString &date);
QString plateInfoQuery(const QString &date);
QString reasonQuery(const QString &date, const QString &code);

QJsonObject parsePool(const QJsonObject &reply);
QStringList liveRow(const QJsonArray &element, const QJsonObject &pool);
QStringList historyRow(const QJsonArray &element, const QString &reason);
QString reasonText(const QJsonObject &reply);
QList<QStringList> platesFromTexts(const QStringList &plateTexts);
QList<QStringList> historyPlates(const QJsonObject &reply);
void sortByLastLimitUp(QList<QStringList> &rows);
QList<QStringList> filtered(const QList<QStringList> &rows, const BoardFlags &flags);

// A service that ignores the page number cannot keep a pass going for ever.
constexpr int MAX_HISTORY_PAGES = 50;
constexpr int PAGE_SIZE = 60;
}

// The limit-up stocks of one day from the VRN app, with their reasons, and the plates behind them.
class VRNZT final : public QObject
{
    Q_OBJECT
public:
    explicit VRNZT(QObject *parent = nullptr);
    ~VRNZT() override;

public slots:
    void run(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void vrnztFinished(QList<QStringList> allData, QList<QStringList> bkData);

private:
    void livePass(const BoardFlags &flags);
    void historyPass(const QString &date, const BoardFlags &flags);
    void requestPool();
    void requestPlateInfo(const QString &date);

    QList<QStringList> allData;
    QList<QStringList> bkData;
    QStringList plateTexts;
    QJsonObject poolObj;
    QNetworkAccessManager *manager = nullptr;
    QNetworkAccessManager *manager2 = nullptr;
    QNetworkAccessManager *manager3 = nullptr;
    SerialRuns runs;
};
