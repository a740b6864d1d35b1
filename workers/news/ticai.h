#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace ticai {
// The themes present account 1.
constexpr int ACCOUNT = 1;
ApiRequest listRequest();
// Whether the reply holds a theme list at all (either array).
bool readable(const QJsonObject &reply);
// Pure: the reply in, five texts per theme (new themes first, then running ones, each in reply order) and the id
// of each row. A theme listed in both arrays is listed twice.
QList<QStringList> parseThemes(const QJsonObject &reply, QStringList *idList);
// "新题材" for a new theme; a running one: its rising count followed by "↑ ", else "持续火爆" while hot, else empty.
QString popularityTag(qint64 hot, qint64 upNum);
}

// The market themes the VRN app follows (dragon-tiger host), with heat, limit-up count, tag and creation time.
class TICAI final : public QObject
{
    Q_OBJECT
public:
    explicit TICAI(QObject *parent = nullptr);
    ~TICAI() override;

public slots:
    void run();

signals:
    void tcFinished(QList<QStringList> data, QStringList idList);

private:
    QList<QStringList> data;
    QStringList idList;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
