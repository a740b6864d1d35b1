#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

namespace jycyk {
const QString PATH = QStringLiteral("/jystock-app/api/v1/industry/list");
constexpr int LIMIT = 200;
QByteArray listBody();
ApiRequest listRequest(const QString &cookie, qint64 timestampMs);
// Pure: one reply in, the article rows out. Tests call these directly.
QList<QStringList> parseIndustryList(const QJsonObject &reply);
// "新 " for a top article, else "热 " for a red one, else the title as it is.
QString markedTitle(const QJsonObject &article);
}

// The research community's industry articles: title with its mark, creation time, catalyst and pictures.
class JYCYK final : public QObject
{
    Q_OBJECT
public:
    explicit JYCYK(QObject *parent = nullptr);

public slots:
    void run();

signals:
    void jycykFinished(QList<QStringList> data);

private:
    QList<QStringList> data;
    SerialRuns runs;
};
