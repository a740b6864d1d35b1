/*
 * Fetches a list of traders with a fixed POST request and turns each into a row of seven texts.
 * run takes the list out of the first result set, keeps the entries that are arrays and start with
 * a usable name, and converts those with trendRow. Content that is missing is told apart from
 * content that is empty: only the first marks the run as failed.
 */
#include "yzdx2.h"

#include <cmath>

#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/settingkeys.h"

namespace yzdx2 {

ApiRequest trendRequest()
{
    ApiRequest r;
    r.hostKey = Keys::TDX_SENTIMENT_HOST;
    r.path = QStringLiteral("/TQLEX");
    r.query = QStringLiteral("Entry=CWServ.pcwebcall_yzfp_yzdx");
    r.headers = Headers::JsonAgent;
    r.method = "POST";
    r.body = QByteArrayLiteral("{\"Params\": [1]}");
    return r;
}

bool readContent(const QJsonObject &reply, QJsonArray *content)
{
    // Each step tolerates a missing level: at(0) of an empty array is undefined and turns into an
    // empty object, so the result is false.
    const QJsonValue value =
        reply.value(QStringLiteral("ResultSets")).toArray().at(0).toObject().value(QStringLiteral("Content"));
    *content = value.toArray();
    return value.isArray();
}

qint64 wholeYuan(const QJsonValue &value)
{
    return jsonvalues::roundedInt64(std::floor(jsonvalues::numberOnly(value) + 0.5));
}

namespace {
QString count(const QJsonValue &value)
{
    const qint64 n = jsonvalues::wholeNumber(value);
    // A number outside the int range becomes 0, so 3000000000 shows as "0".
    return QString::number(n >= INT_MIN && n <= INT_MAX ? n : 0);
}
}

QStringList trendRow(const QJsonArray &e)
{
    // Reorders the entry: the name, then the amounts from 2, 4 and 5, then the counts from 1, 3
    // and 6.
    return {e.at(0).toString(),
            QString::number(wholeYuan(e.at(2))),
            QString::number(wholeYuan(e.at(4))),
            QString::number(wholeYuan(e.at(5))),
            count(e.at(1)),
            count(e.at(3)),
            count(e.at(6))};
}

}

YZDX2::YZDX2(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

YZDX2::~YZDX2() = default;

void YZDX2::run(QString dates)
{
    // The day does not influence the request; it is only passed on when the start is repeated.
    Q_UNUSED(dates)
    if (!runs.begin(this, [=] { run(dates); }))
        return;
    data.clear();
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, yzdx2::trendRequest(), &failed);
    QJsonArray content;
    // Skipped when the fetch itself failed, as the empty reply would then lack its content anyway.
    if (!yzdx2::readContent(reply, &content) && !failed)
        runs.fail();
    // The traders' list: rows of another kind are skipped, a list of nothing else is of the wrong shape.
    if (!failed)
        if (replyrows::take(content, replyrows::Arrays, &content, "hot-money trend: no entry is a trader's"))
            // A trader is told by name: the detail is asked by it.
            content = entrychecks::kept(
                content, [](const QJsonValue &entry) { return entrychecks::isName(entry.toArray().at(0)); },
                "hot-money trend: no entry is a trader's");
    for (const QJsonValue &entry : qAsConst(content))
        data.append(yzdx2::trendRow(entry.toArray()));
    if (!runs.hasPending())
        emit yzdx2Finished(data);
    runs.end();
}
