#include "failurestreak.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

bool FailureStreak::serviceDown(Outcome outcome, int status)
{
    switch (outcome) {
    case Outcome::Timeout:
    case Outcome::Network:
        return true;
    case Outcome::HttpStatus:
        return status >= 500;
    default:
        return false;
    }
}

bool FailureStreak::note(Outcome outcome, int status)
{
    count = serviceDown(outcome, status) ? count + 1 : 0;
    return ended();
}

bool FailureStreak::note(QNetworkReply *reply)
{
    return note(replyOutcome(reply), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

QJsonObject fetchJsonCounted(QNetworkAccessManager *manager, const ApiRequest &request, FailureStreak *streak,
                             bool *failed)
{
    QNetworkReply *reply = sendRequest(manager, request);
    if (!reply->isFinished()) {
        // Ends at the reply's deadline at the latest, or when the thread is asked to quit.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!reply->isFinished())
        reply->abort();
    const QByteArray body = readReplyBody(reply);
    bool bad = replyFailed(reply);
    QJsonObject object;
    if (!bad) {
        bool ok = false;
        object = parseJsonReply(body, &ok);
        if (!ok) {
            bad = true;
            failCurrentRun("a reply that is no JSON object");
        }
    }
    streak->note(reply);
    reply->deleteLater();
    if (failed)
        *failed = bad;
    return object;
}
