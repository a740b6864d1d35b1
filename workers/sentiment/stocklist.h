#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace stocklist {
// Pure: the name and six-digit code of one entry of the quote list; false for an entry that is no A share of the
// three exchanges, or has no name.
bool entry(const QJsonValue &value, QString *name, QString *code);
}

// The list of every A share the whole-market scans walk (stock-data.json, name to code), made from the fund-flow
// page's quote list paged to its end. Written whole, and only when every page came: a failed or cut page leaves the
// file before it as it was.
class StockList final : public QObject
{
    Q_OBJECT
public:
    explicit StockList(QObject *parent = nullptr);

public slots:
    void run();

signals:
    // The list read, empty when it could not be made; written tells whether the file holds it now.
    void stockListFinished(QJsonObject stocks, bool written);

private:
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
