#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace brxgxz {
// Pure: one reply in, rows out. Tests call these directly.
QString liveQuery(const QString &code);
QString historyQuery(const QString &date, const QString &code);
// Code, name without spaces, change.
QStringList stockRow(const QJsonArray &entry);
// Element 11 of 1 marks a stock that joined the group that day.
bool joinedThatDay(const QJsonArray &entry);

constexpr int MAX_DATES = 7;
}

// The new-high stocks of one group for each day that lists the group: today's from the quote host, the others'
// from the history host.
class BRXGXZ final : public QObject
{
    Q_OBJECT
public:
    explicit BRXGXZ(QObject *parent = nullptr);
    ~BRXGXZ() override;

public slots:
    void run(QStringList dateList, QString code);

signals:
    // Sent just before brxgxzFinished: the start these lists answer, so a result that a newer click has overtaken
    // is not laid out under the newer click's days.
    void brxgxzAnswered(QStringList dateList, QString code);
    // Two QList<QList<QStringList>>, one list per date: the stocks that joined that day, and all others.
    void brxgxzFinished(QVariant data1, QVariant data2);

private:
    void requestGroupStocks(const QString &date, const QString &code, const QString &today);

    QList<QList<QStringList>> data1;
    QList<QList<QStringList>> data2;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
