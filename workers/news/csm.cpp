/*
 * Fetches the list of topics in one request and flattens its groups into table rows, with a
 * parallel list of topic ids. run sends listRequest, checks the reply's shape, lets parseTopics do
 * the reading and emits both lists together. textRequest and parseContent are the matching pair
 * for the content of a single topic. csmFinished goes out after a failed request as well, then
 * with empty lists.
 */
#include "csm.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/replyrows.h"
#include "newsfields.h"

using newsfields::textOf;

namespace csm {

// Index 0 and a size of 1000 ask for the list in one go, so run has no paging loop. The keys given
// to needing must be those of the account whose id and token stand in the query.
ApiRequest listRequest()
{
    const QString query = Query()
                              .add(QStringLiteral("a"), QStringLiteral("InfoList"))
                              .add(QStringLiteral("st"), QStringLiteral("1000"))
                              .add(QStringLiteral("c"), QStringLiteral("Topic"))
                              .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
                              .add(QStringLiteral("UserID"), Services::userId(LIST_ACCOUNT))
                              .add(QStringLiteral("Token"), Services::token(LIST_ACCOUNT))
                              .add(QStringLiteral("index"), QStringLiteral("0"))
                              .text();
    return needing(vrn::get(Keys::VRN_DRAGON_TIGER_HOST, query), Services::accountKeys(LIST_ACCOUNT));
}

bool isTopicId(const QString &id)
{
    return validate::isAlnumId(id);
}

// Uses TEXT_ACCOUNT throughout, where the list uses LIST_ACCOUNT; id, token and needed keys have
// to change together.
ApiRequest textRequest(const QString &id)
{
    const QString query = Query()
                              .add(QStringLiteral("a"), QStringLiteral("InfoGet"))
                              .add(QStringLiteral("c"), QStringLiteral("Topic"))
                              .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
                              .add(QStringLiteral("UserID"), Services::userId(TEXT_ACCOUNT))
                              .add(QStringLiteral("Token"), Services::token(TEXT_ACCOUNT))
                              .add(QStringLiteral("ID"), id)
                              .text();
    return needing(vrn::get(Keys::VRN_DRAGON_TIGER_HOST, query), Services::accountKeys(TEXT_ACCOUNT));
}

// Rows and ids are filled in step: ids[i] belongs to rows[i]. An entry must be added to both or to
// neither, or a row would lead to another topic's id.
Topics parseTopics(const QJsonObject &reply)
{
    Topics topics;
    QJsonArray entries;
    // The reply nests two lists of the same name: the outer one holds groups, each inner one the
    // topics. Collecting them first lets the check below judge all groups together, not each by
    // itself.
    for (const QJsonValue &group : reply.value(QStringLiteral("List")).toArray())
        for (const QJsonValue &value : replyrows::entries(group.toObject().value(QStringLiteral("List")), replyrows::Objects))
            entries.append(value);
    // A topic is told by its title and day, texts.
    const auto isTopic = [](const QJsonValue &value) {
        const QJsonObject topic = value.toObject();
        return entrychecks::isName(topic.value(QStringLiteral("Title")))
               && entrychecks::isName(topic.value(QStringLiteral("Day")));
    };
    for (const QJsonValue &value : entrychecks::kept(entries, isTopic, "topics: no entry is a topic's")) {
        const QJsonObject topic = value.toObject();
        topics.rows.append({textOf(topic.value(QStringLiteral("Title"))), textOf(topic.value(QStringLiteral("Day"))),
                            QString::number(jsonvalues::toInt64(topic.value(QStringLiteral("HotVal"))))});
        // An id sent as a number is read as its digits.
        topics.ids.append(jsonvalues::shortText(topic.value(QStringLiteral("ID"))));
    }
    return topics;
}

QString parseContent(const QJsonObject &reply)
{
    return textOf(reply.value(QStringLiteral("Content")));
}

}

CSM::CSM(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void CSM::run()
{
    if (!runs.begin(this, [this] { run(); }))
        return;
    data.clear();
    idList.clear();
    bool failed = false;
    // On failure the shape check is skipped, as the reply has already failed for another reason.
    QJsonObject reply = fetchJson(manager, csm::listRequest(), &failed);
    if (!failed)
        reply = replyrows::checked(reply, QStringLiteral("List"), replyrows::Objects, "topics: the reply holds no list");
    // A reply without the list simply gives no topics, so no separate branch is needed for it.
    const csm::Topics topics = csm::parseTopics(reply);
    data = topics.rows;
    idList = topics.ids;
    emit csmFinished(data, idList);
    runs.end();
}
