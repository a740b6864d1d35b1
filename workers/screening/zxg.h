#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/entrychecks.h"
#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace zxg {
// A watch list asks for at most this many stocks in one run; the rest wait for the list to shrink.
constexpr int MAX_CODES = 500;
const QString WATCH_LIST_CUT = QStringLiteral("自选股超过500只,只显示前500只!");
// Pure: the request of one code and the row of its reply. Tests call these directly.
ApiRequest panKouRequest(const QString &code);
// 25 texts: code, name, the quote figures, the share counts and the limit-up statistics.
QStringList quoteRow(const QString &code, const QJsonObject &reply);
// Whether the reply names the stock's total shares; without it the total-shares cell stays empty.
bool hasTotalShares(const QJsonObject &reply);
}

// Live order-book summaries of the watch list from the VRN app: one request per distinct code, in list order.
class ZXG final : public QObject
{
    Q_OBJECT
public:
    explicit ZXG(QObject *parent = nullptr);

    // The six-digit codes of the list, each once, in the order of first occurrence.
    static QStringList dedupeCodes(const QStringList &codes);

public slots:
    void run(QStringList zxgList);

signals:
    // One row per distinct code, also for a failed reply or one whose name is of another type (the code and
    // zeros); none when every quote that came was of another type; an empty list emits at once.
    void zxgFinished(QList<QStringList> data);

private:
    void requestPanKou(const QString &code);

    QNetworkAccessManager *manager = nullptr;
    QList<QStringList> data;
    entrychecks::Tally quotes;
    SerialRuns runs;
};
