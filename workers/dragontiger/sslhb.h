#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace sslhb {
constexpr int PAGE = 60;
// Index 8940 is the last live page asked for: at most 150 pages, 9000 rows.
constexpr int MAX_PAGES = 150;
constexpr int COLUMNS = 26;
// The live page at `index` or, for an older day, the whole history list. Times are "hhmm".
ApiRequest liveRequest(int index, const QString &start, const QString &end);
ApiRequest historyRequest(const QString &date, const QString &start, const QString &end);
// One ranking entry as the page's 26 texts.
QStringList row(const QJsonArray &entry);
}

// The ranking of a time window of one day (VRN quote host page by page, or the history host at once).
class SSLHB final : public QObject
{
    Q_OBJECT
public:
    explicit SSLHB(QObject *parent = nullptr);
    ~SSLHB() override;

public slots:
    void run(QString startTimes, QString endTimes, QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void sslhFinished(QList<QStringList> data);

private:
    void take(const QJsonArray &list, const BoardFlags &flags);
    QList<QStringList> data;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
