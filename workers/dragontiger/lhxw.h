#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace lhxw {
// Pure: one reply in, rows out. Tests call these directly.
QString listQuery(const QString &dates);
// The stocks of the list that pass the flags, 15 texts each, in reply order.
QList<QStringList> parseList(const QJsonObject &reply, const BoardFlags &flags);
// The tags of one side's seats, each followed by "、".
QString seatTags(const QJsonObject &icons, const QString &code);
}

// The day's dragon-tiger list with the tags of each stock's buying and selling seats (VRN dragon-tiger service).
class LHXW final : public QObject
{
    Q_OBJECT
public:
    explicit LHXW(QObject *parent = nullptr);
    ~LHXW() override;

public slots:
    void run(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void lhxwFinished(QList<QStringList> data);
    // Sent just before lhxwFinished when the request failed: an empty list then says nothing about the day.
    void lhxwFailed();

private:
    QList<QStringList> data;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
