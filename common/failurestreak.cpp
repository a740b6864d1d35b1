#include "failurestreak.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

bool FailureStreak::note(Outcome outcome)
{
    count = outcome != Outcome::Ok ? count + 1 : 0;
    return ended();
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
    Outcome outcome = replyOutcome(reply);
    QJsonObject object;
    if (outcome == Outcome::Ok) {
        bool ok = false;
        object = parseJsonReply(body, &ok);
        if (!ok) {
            outcome = Outcome::Shape;
            failCurrentRun("a reply that is no JSON object");
        }
    }
    streak->note(outcome);
    reply->deleteLater();
    if (failed)
        *failed = outcome != Outcome::Ok;
    return object;
}
