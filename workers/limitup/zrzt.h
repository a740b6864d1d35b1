#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace zrzt {
// Pure: one reply in, rows out. Tests call these directly.
QString liveQuery(int index, const QString &dates);
QString historyQuery(int index, const QString &dates);
QJsonArray list(const QJsonObject &reply);
QStringList row(const QJsonArray &stock);

constexpr int LIVE_PAGE_SIZE = 60;
// A live page of fewer entries than this is the last one.
constexpr int LIVE_LAST_PAGE_BELOW = 45;
constexpr int HISTORY_PAGE_SIZE = 30;
constexpr int MAX_PAGES = 200;
}

// How the stocks that hit their limit up on the previous trading day trade on the chosen day (VRN plate 801900).
class ZRZT final : public QObject
{
    Q_OBJECT
public:
    explicit ZRZT(QObject *parent = nullptr);
    ~ZRZT() override;

public slots:
    void run(bool ST, bool KC, bool CY, bool ZHUBAN, QString dates, bool jxNew);

signals:
    void ZrZtFinished(QList<QStringList> data);
    // Sent just before ZrZtFinished when a page request failed: the rows are those of the earlier pages only.
    void ZrZtFailed();

private:
    QList<QStringList> data;
    bool stopped = false;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
