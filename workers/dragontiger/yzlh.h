#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace yzlh {
// Pure: one reply in, rows out. Tests call these directly.
// The live list (jxNew) names no day.
QString listQuery(const QString &dates, bool jxNew);
// The stocks of the list that pass the flags, 11 texts each, in reply order.
QList<QStringList> parseList(const QJsonObject &reply, const BoardFlags &flags);
// The hot concepts of one stock, in key order, joined by "、".
QString concepts(const QJsonObject &fkgn, const QString &code);
}

// The day's dragon-tiger list with hot-money figures and hot concepts (VRN dragon-tiger service).
class YZLH final : public QObject
{
    Q_OBJECT
public:
    explicit YZLH(QObject *parent = nullptr);
    ~YZLH() override;

public slots:
    void run(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void yzLhFinished(QList<QStringList> dataYz);

private:
    QList<QStringList> dataYz;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
