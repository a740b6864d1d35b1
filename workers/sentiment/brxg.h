#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace brxg {
// Pure: one reply in, rows out. Tests call these directly.
QString liveQuery();
QString historyQuery(const QString &date);
// Group code, name, total of new highs, stocks added. The live list's names lose their spaces.
QStringList groupRow(const QJsonArray &entry, bool live);
QList<QStringList> groupRows(const QJsonObject &reply, bool live);

// The page shows seven days.
constexpr int MAX_DATES = 7;
}

// The groups of the stocks at hundred-day highs, one list per trading day: the live list for the newest day when
// asked for, the stored lists for the others.
class BRXG final : public QObject
{
    Q_OBJECT
public:
    explicit BRXG(QObject *parent = nullptr);
    ~BRXG() override;

public slots:
    void run(QStringList dateList, bool jxNew);

signals:
    // A QList<QList<QStringList>>: element n belongs to the n-th date; a failed date keeps its place, empty.
    void brxgFinished(QVariant brxgData);

private:
    void requestLive();
    void requestHistory(const QStringList &dates);

    QList<QStringList> rows;
    QList<QList<QStringList>> rows2;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
