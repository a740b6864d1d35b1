#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/entrychecks.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace bkztld {
constexpr int MAX_DAYS = 20;
// The live ladder presents device 1.
constexpr int DEVICE = 1;
const QString NOT_CLOSED = QStringLiteral("未收盘");

QString liveQuery();
QString historyQuery(const QString &date);
// The day's column: the day, then name[count] per plate in reply order; the plates' stocks go into stocks under
// name + day as [code, name, time (epoch seconds), board count].
QStringList parsePlates(const QJsonArray &list, const QString &day, QJsonObject *stocks);
QString parseBoardCount(const QString &text);
}

// The limit-up plates of each of up to twenty trading days, with the limit-up stocks of every plate.
class BKZTLD final : public QObject
{
    Q_OBJECT
public:
    explicit BKZTLD(QObject *parent = nullptr);
    ~BKZTLD() override;

public slots:
    // dateList: on the newest day the recent days oldest first (jxNew true), else the days from the chosen one
    // back, newest first.
    void run(QStringList dateList, bool jxNew);

signals:
    void bkztldFinished(QList<QStringList> data, QJsonObject jsonObj);

private:
    void requestLive(const QString &date);
    void requestHistory(const QStringList &dates, bool skipNewest);
    QJsonArray keptPlates(const QJsonArray &list);

    QList<QStringList> data;
    QJsonObject jsonObj;
    entrychecks::Tally plates;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
