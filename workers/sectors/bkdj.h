#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace bkdj {
// Pure: requests and rows. Tests call these directly.
// Plate ids: empty, or digits joined by ",".
bool isPlateList(const QString &ids);
ApiRequest intersectionRequest(const QString &plates);
ApiRequest quotesRequest(const QString &codes);
// The six-digit codes of the intersection reply, joined by ",".
QString commonCodes(const QJsonObject &reply);
// One stock of the quote reply, 24 texts; positions the array lacks give "" for texts and "0" for numbers.
QStringList quoteRow(const QJsonArray &element);
QList<QStringList> quoteRows(const QJsonObject &reply, const BoardFlags &flags);
}

// The stocks common to the chosen plates, with their live quotes.
class BKDJ final : public QObject
{
    Q_OBJECT
public:
    explicit BKDJ(QObject *parent = nullptr);
    ~BKDJ() override;

public slots:
    void run(QString stockids, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void bkdjFinished(QList<QStringList> allData);

private:
    QString requestIntersection(const QString &plates);

    QList<QStringList> allData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
