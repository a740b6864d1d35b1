#include "ag.h"

#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/request.h"
#include "common/services.h"
#include "common/validate.h"
#include "common/vrnapi.h"

namespace ag {

QString suffixedCode(const QString &code)
{
    if (code.startsWith(QLatin1Char('6')))
        return code + QStringLiteral(".SH");
    if (code.startsWith(QLatin1Char('0')) || code.startsWith(QLatin1String("30")))
        return code + QStringLiteral(".SZ");
    return code + QStringLiteral(".BJ");
}

QJsonArray queueOf(const QJsonObject &stocks)
{
    QJsonArray queue;
    for (auto it = stocks.begin(); it != stocks.end(); ++it)
        queue.append(QJsonObject{{QStringLiteral("f12"), it.value().toString()}, {QStringLiteral("f14"), it.key()}});
    return queue;
}

QStringList plateRow(const QString &code, const QString &name, const QJsonObject &reply)
{
    QStringList names;
    for (const QJsonValue &plate : reply.value(vrnapi::LIST_JX).toArray())
        names.append(vrnapi::valueText(plate.toArray().at(1)));
    if (names.isEmpty())
        return {};
    return {suffixedCode(code), name, names.join(PLATE_SEPARATOR)};
}

}

AG::AG(QObject *parent) : QObject(parent), requestManager(new QNetworkAccessManager(this)) {}

AG::~AG() = default;

void AG::run(const QJsonObject &currentAgJson)
{
    startQueue(currentAgJson);
}

void AG::startQueue(const QJsonObject &stocks)
{
    // A start during a run waits for its end (a stop ends it at once).
    if (!runs.begin(this, [=] { startQueue(stocks); }))
        return;
    ++runNumber;
    data.clear();
    stopped = false;
    nextIndex = 0;
    queue = ag::queueOf(stocks);
    batchSize = ag::IN_FLIGHT;
    pending = 0;
    const bool account = !Services::userId(vrnapi::PLATE_ACCOUNT).isEmpty()
                         && !Services::token(vrnapi::PLATE_ACCOUNT).isEmpty();
    // Without the account (not set, or refused) nothing is asked, and the user hears of it.
    if (!account) {
        nextIndex = queue.size();
        failCurrentRun("no plate account");
    }
    requestNextBatch();
    // Nothing to ask (an empty stock file): the end at once, so the progress dialog closes.
    if (pending == 0)
        finish();
}

void AG::requestNextBatch()
{
    for (int i = 0; i < batchSize && !stopped && nextIndex < queue.size(); ++i)
        requestStock(nextIndex);
}

void AG::requestStock(int index)
{
    // Only a six-digit code goes into StockID; an entry of another form is passed over for the next one.
    for (nextIndex = index; nextIndex < queue.size(); ++nextIndex) {
        const QJsonObject entry = queue.at(nextIndex).toObject();
        const QString code = entry.value(QStringLiteral("f12")).toString();
        if (!validate::isStockCode(code))
            continue;
        const QString name = entry.value(QStringLiteral("f14")).toString();
        const int at = nextIndex++;
        QNetworkReply *reply = sendRequest(requestManager, vrnapi::stockPlatesRequest(code));
        ++pending;
        inFlight.insert(reply);
        const quint64 run = runNumber;
        connect(reply, &QNetworkReply::finished, this, [=] {
            reply->deleteLater();
            inFlight.remove(reply);
            if (run == runNumber && !stopped)
                parsePlates(reply, code, name, at);
        });
        return;
    }
}

void AG::parsePlates(QNetworkReply *reply, const QString &code, const QString &name, int index)
{
    --pending;
    // A failed request gives no row and no progress; a body that is no JSON object still counts the stock.
    const QByteArray body = readReplyBody(reply);
    if (!replyFailed(reply)) {
        bool ok = false;
        const QJsonObject object = parseJsonReply(body, &ok);
        if (!ok)
            failCurrentRun("concept plates that are no JSON object");
        const QStringList row = ag::plateRow(code, name, object);
        if (!row.isEmpty()) {
            QMutexLocker lock(&mutex);
            data.append(row);
        }
        emit jdFinished(index);
    }
    if (!stopped && nextIndex < queue.size())
        requestStock(nextIndex);
    if (pending == 0)
        finish();
}

void AG::stopWork()
{
    if (!runs.running() || stopped)
        return;
    stopped = true;
    // The replies still out are dropped unread; the rows so far are the result.
    const QSet<QNetworkReply *> outstanding = inFlight;
    inFlight.clear();
    ++runNumber;
    for (QNetworkReply *reply : outstanding)
        reply->abort();
    pending = 0;
    finish();
}

void AG::finish()
{
    QList<QStringList> rows;
    {
        QMutexLocker lock(&mutex);
        rows = data;
    }
    emit agFinished(rows);
    emit jdFinished(ag::END_MARKER);
    runs.end();
}
