#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "common/request.h"
#include "common/serialruns.h"

namespace jcgsfp {
const QString PATH = QStringLiteral("/jystock-app/api/v1/action/diagram-url");
QByteArray diagramBody(const QString &date);
ApiRequest diagramRequest(const QString &date, const QString &cookie, qint64 timestampMs);
// Pure: the picture address of a reply, empty when it has none.
QString parseDiagramUrl(const QJsonObject &reply);
}

// The research community's limit-up review diagram of one day: the address of its one picture.
class JCGSFP final : public QObject
{
    Q_OBJECT
public:
    explicit JCGSFP(QObject *parent = nullptr);

public slots:
    void run(QString dates, QString jyydCookies);

signals:
    // The day a result answers, just before it: the page shows only the answer to its last request.
    void jcgsfpAnswered(QString dates);
    void jcgsfpFinished(QString data);

private:
    QString data;
    SerialRuns runs;
};
