#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace yzydjx {
// Pure: one reply in, rows out. Tests call these directly.
QByteArray body(const QString &dates);
// The headers in the order the community's app expects them; the clock gives the timestamp.
QList<QPair<QByteArray, QByteArray>> headers();
QList<QStringList> parseActions(const QJsonObject &reply);
// The analysis without line feeds, split into the reason line (before the first "1、") and the points.
QPair<QString, QString> splitExpound(const QString &expound);

constexpr int LIMIT = 100;
}

// The research community's one-word-board anomalies of one day: one POST, at most 100 stocks.
class YZYDJX final : public QObject
{
    Q_OBJECT
public:
    explicit YZYDJX(QObject *parent = nullptr);
    ~YZYDJX() override;

public slots:
    void run(QString dates);

signals:
    void yzydjxFinished(QList<QStringList> allData);
    // Sent just before an empty yzydjxFinished when the request failed, so the page does not take it for a list
    // that is not published yet.
    void yzydjxFailed();

private:
    QList<QStringList> allData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
