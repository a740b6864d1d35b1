/*
 * Fetches one topic's text and answers with two signals, the id and then the text. An id not of
 * its form, a failed fetch or a reply without a text leaves the content empty, yet both signals
 * still go out before the run ends.
 */
#include "csmxd.h"

#include <QJsonObject>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "csm.h"

CSMXD::CSMXD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void CSMXD::run(QString id)
{
    if (!runs.begin(this, [this, id] { run(id); }))
        return;
    QString content;
    // A topic without a usable id has no text to ask for: the box is emptied.
    if (csm::isTopicId(id)) {
        bool failed = false;
        const QJsonObject reply = fetchJson(manager, csm::textRequest(id), &failed);
        if (!failed
            && replyrows::holds(entrychecks::isText(reply.value(QStringLiteral("Content"))),
                                "topic text: the reply holds no text"))
            content = csm::parseContent(reply);
    }
    emit csmxdAnswered(id);
    emit csmxdFinished(content);
    runs.end();
}
