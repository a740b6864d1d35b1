#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace yzyd {
QString indexQuery();
QString manyQuery();
// Pure: one reply in, rows out. Tests call these directly.
QList<QStringList> parseDeviationIndex(const QJsonObject &reply);
QList<QStringList> parseDeviationMany(const QJsonObject &reply);
QStringList indexRow(const QJsonArray &element);
QStringList manyRow(const QJsonArray &element);
// The general format with 6 significant digits: 9.87, 10, 1.23457e+06.
QString significant6(const QJsonValue &value);
}

// The deviation values of the VRN app's abnormal-move service: the deviation index list and the multiple-move list,
// both always the live ones.
class YZYD final : public QObject
{
    Q_OBJECT
public:
    explicit YZYD(QObject *parent = nullptr);

public slots:
    void run();

signals:
    void yzydFinished(QList<QStringList> yzydData, QList<QStringList> dcydData);

private:
    void requestDeviationIndex();
    void requestDeviationMany();

    QList<QStringList> yzydData;
    QList<QStringList> dcydData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
