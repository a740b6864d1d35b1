/*
 * Fetches the theme list in one request and turns it into table rows and a parallel list of theme
 * ids. run() takes its turn from runs, clears the last result, fetches, checks the shape with
 * readable(), parses and emits both lists together. Row i and id i belong to the same theme, so
 * the two appends in parseThemes() must stay paired. The emit does not depend on the request
 * having succeeded.
 */
#include "ticai.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace ticai {

namespace {
const QString NEW = QStringLiteral("New");
const QString LIST = QStringLiteral("List");

QStringList themeRow(const QJsonObject &theme, const QString &tag)
{
    return {theme.value(QStringLiteral("Name")).toString(),
            QString::number(jsonvalues::toInt64(theme.value(QStringLiteral("Sort")))),
            QString::number(jsonvalues::toInt64(theme.value(QStringLiteral("ZTNum")))), tag,
            QString::number(jsonvalues::toInt64(theme.value(QStringLiteral("CreateTime"))))};
}
}

ApiRequest listRequest()
{
    const QString query = QStringLiteral("a=USTList&c=ThemeSubscribe&UserID=%1&Token=%2")
                              .arg(Services::userId(ACCOUNT), Services::token(ACCOUNT));
    return needing(vrn::get(Keys::VRN_DRAGON_TIGER_HOST, query), Services::accountKeys(ACCOUNT));
}

bool readable(const QJsonObject &reply)
{
    // Either list may be missing; one that is there holds themes.
    const QJsonValue fresh = reply.value(NEW);
    const QJsonValue list = reply.value(LIST);
    // A missing key reads as undefined and passes as long as the other one is an array; a key that
    // is present with null is not undefined and has to pass isList().
    return (fresh.isArray() || list.isArray()) && (fresh.isUndefined() || replyrows::isList(fresh, replyrows::Objects))
           && (list.isUndefined() || replyrows::isList(list, replyrows::Objects));
}

QString popularityTag(qint64 hot, qint64 upNum)
{
    // The rising count wins over heat: upNum 3 with hot 5 gives "3↑ ", upNum 0 with hot 5 the hot
    // text.
    if (upNum >= 1)
        return QString::number(upNum) + QStringLiteral("↑ ");
    return hot > 0 ? QStringLiteral("持续火爆") : QString();
}

QList<QStringList> parseThemes(const QJsonObject &reply, QStringList *idList)
{
    QList<QStringList> rows;
    // A theme is told by its name, a text.
    const auto isTheme = [](const QJsonValue &value) {
        return entrychecks::isName(value.toObject().value(QStringLiteral("Name")));
    };
    const QJsonArray fresh = replyrows::entries(reply.value(NEW), replyrows::Objects);
    const QJsonArray running = replyrows::entries(reply.value(LIST), replyrows::Objects);
    // No theme left of either list is a reply of the wrong shape.
    QJsonArray both = fresh;
    for (const QJsonValue &theme : running)
        both.append(theme);
    // Run for its check alone, on both lists joined, so one list without themes is accepted while
    // the other has some. The loops filter again because the tag depends on the list an entry came
    // from.
    entrychecks::kept(both, isTheme, "theme list: no entry is a theme's");
    for (const QJsonValue &value : fresh) {
        if (!isTheme(value))
            continue;
        const QJsonObject theme = value.toObject();
        rows.append(themeRow(theme, QStringLiteral("新题材")));
        // Appended only for entries that passed isTheme(), like the row above it. The list is not
        // cleared here; run() does that.
        idList->append(vrnapi::valueText(theme.value(QStringLiteral("ID"))));
    }
    for (const QJsonValue &value : running) {
        if (!isTheme(value))
            continue;
        const QJsonObject theme = value.toObject();
        rows.append(themeRow(theme, popularityTag(jsonvalues::toInt64(theme.value(QStringLiteral("Hot"))),
                                                  jsonvalues::toInt64(theme.value(QStringLiteral("UpNum"))))));
        idList->append(vrnapi::valueText(theme.value(QStringLiteral("ID"))));
    }
    return rows;
}

}

TICAI::TICAI(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

TICAI::~TICAI() = default;

void TICAI::run()
{
    if (!runs.begin(this, [this] { run(); }))
        return;
    data.clear();
    idList.clear();
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, ticai::listRequest(), &failed);
    // A failed request is left out here, so it is not also reported as a reply of the wrong shape.
    if (!failed && !ticai::readable(reply))
        failCurrentRun("theme list: the reply holds neither list");
    data = ticai::parseThemes(reply, &idList);
    emit tcFinished(data, idList);
    runs.end();
}
