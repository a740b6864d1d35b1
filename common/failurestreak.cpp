/*
 * Each stock's request ends as one StockAnswer, which a loop over many stocks feeds to its tally.
 * fetchStock sends the request, blocks its caller in a local event loop and has readStockReply
 * classify the reply. judgedShape can then lower a Data answer once the caller has looked at the
 * object, so it belongs before note.
 */
#include "failurestreak.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
constexpr int NOT_FOUND = 404;
}

StockAnswer readStockReply(QNetworkReply *reply, QJsonObject *object)
{
    *object = QJsonObject();
    if (replyOutcome(reply) == Outcome::HttpStatus
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == NOT_FOUND)
        return StockAnswer::NotFound;
    const QByteArray body = readReplyBody(reply);
    // Asked again after the read, so a failure that shows only while the body is read counts too.
    if (replyOutcome(reply) != Outcome::Ok)
        return StockAnswer::Failed;
    bool ok = false;
    *object = parseJsonReply(body, &ok);
    if (!ok) {
        failCurrentRun("a stock's reply that is no JSON object");
        return StockAnswer::Failed;
    }
    return object->isEmpty() ? StockAnswer::NoData : StockAnswer::Data;
}

StockAnswer judgedShape(StockAnswer answer, bool shapeHolds, bool emptyForm, const char *why)
{
    if (answer != StockAnswer::Data)
        return answer;
    if (!shapeHolds) {
        failCurrentRun(why);
        return StockAnswer::Failed;
    }
    return emptyForm ? StockAnswer::NoData : StockAnswer::Data;
}

bool FailureStreak::note(StockAnswer answer)
{
    if (answer == StockAnswer::Failed) {
        ++count;
    } else {
        // Failed, Failed, NotFound, Failed leaves count at 1, so the loop goes on.
        count = 0;
        ++read;
        withData = withData || answer == StockAnswer::Data;
    }
    return ended();
}

void FailureStreak::reset()
{
    *this = FailureStreak();
}

StockAnswer fetchStock(QNetworkAccessManager *manager, const ApiRequest &request, QJsonObject *object)
{
    QNetworkReply *reply = sendRequest(manager, request);
    // A reply already finished may not signal again, and the loop would wait for nothing.
    if (!reply->isFinished()) {
        // Ends at the reply's deadline at the latest, or when the thread is asked to quit.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The loop can also end because the thread quits; the abort finishes the reply before it is
    // read.
    if (!reply->isFinished())
        reply->abort();
    const StockAnswer answer = readStockReply(reply, object);
    reply->deleteLater();
    return answer;
}
