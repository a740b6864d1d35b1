#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace sousuo {
// The VRN app account the live search presents.
constexpr int ACCOUNT = 4;
ApiRequest realDataRequest(const QString &code);
ApiRequest panKouRequest(const QString &code);
ApiRequest platesRequest(const QString &code);
// Pure: the figures of each reply into the result object ("zlje", "sjhsl"; "ztwme", "names", "zm", "zm1"; "ssbk"
// only when the reply lists two plates or more; an entry whose name is no text is no plate).
void parseRealData(const QJsonObject &reply, QJsonObject *obj);
void parsePanKou(const QJsonObject &reply, QJsonObject *obj);
void parsePlates(const QJsonObject &reply, QJsonObject *obj);
}

// The live snapshot of one stock for the search box: its fund figures, its order book and its plates, asked one
// after the other, merged into one object of seven texts.
class SOUSUO final : public QObject
{
    Q_OBJECT
public:
    explicit SOUSUO(QObject *parent = nullptr);

public slots:
    void run(QString name);

signals:
    void sousuoFinished(QJsonObject obj);

private:
    void requestRealData(const QString &code);
    void requestPanKou(const QString &code);
    void requestPlates(const QString &code);

    QNetworkAccessManager *manager = nullptr;
    QJsonObject obj;
    SerialRuns runs;
};
