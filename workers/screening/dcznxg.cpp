#include "dcznxg.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/rownumbers.h"
#include "common/settingkeys.h"
#include "servicekey.h"

namespace dcznxg {

ApiRequest searchRequest(const QString &text, const QString &fingerprint)
{
    // The phrase travels only in the body, as a JSON string; the document's text lists the keys alphabetically.
    const QJsonObject body {
        {QStringLiteral("fingerprint"), fingerprint},
        {QStringLiteral("gids"), QJsonArray()},
        {QStringLiteral("keyWord"), text},
        {QStringLiteral("matchWord"), QString()},
        {QStringLiteral("needCorrect"), true},
        {QStringLiteral("ownSelectAll"), 1},
        {QStringLiteral("pageNo"), 1},
        {QStringLiteral("pageSize"), PAGE_SIZE},
        {QStringLiteral("removedConditionIdList"), QJsonArray()},
        {QStringLiteral("shareToGuba"), 0},
    };
    ApiRequest request;
    request.hostKey = Keys::EASTMONEY_SMART_HOST;
    request.path = PATH;
    request.method = "POST";
    request.headers = Headers::None;
    request.extraHeaders = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    request.body = QJsonDocument(body).toJson(QJsonDocument::Indented);
    return request;
}

QString cellText(const QJsonValue &value)
{
    // The service sends prices and ratios as numbers as often as as texts; both are shown.
    return jsonvalues::shortText(value);
}

void parseResult(const QJsonObject &reply, QList<QStringList> *rows, QStringList *titles)
{
    const QJsonObject result = servicekey::objectAt(servicekey::objectAt(reply, "data"), "result");
    const QJsonArray columns = result.value(QStringLiteral("columns")).toArray();
    const QJsonArray dataList = result.value(QStringLiteral("dataList")).toArray();
    QStringList keys;
    // The answer leads with its row number, or with the code at once; the page reads the code first.
    for (int i = 0; i < columns.size(); ++i) {
        const QJsonObject column = columns.at(i).toObject();
        const QString title = column.value(QStringLiteral("title")).toString();
        const QString key = column.value(QStringLiteral("key")).toString();
        if (i == 0 && rownumbers::isRowNumber(title, key, dataList))
            continue;
        titles->append(title);
        keys.append(key);
    }
    // A code sent as a number is padded as the stock lists pad it, where the first column is named the code.
    const bool codeFirst = !keys.isEmpty()
                           && (keys.first().contains(QLatin1String("code"), Qt::CaseInsensitive)
                               || titles->first().contains(QStringLiteral("代码")));
    for (const QJsonValue &value : replyrows::entries(result.value(QStringLiteral("dataList")), replyrows::Objects)) {
        const QJsonObject stock = value.toObject();
        QStringList row;
        row.reserve(keys.size());
        for (const QString &key : qAsConst(keys))
            row.append(row.isEmpty() && codeFirst ? replyrows::codeText(stock.value(key)) : cellText(stock.value(key)));
        rows->append(row);
    }
}

}

DCZNXG::DCZNXG(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void DCZNXG::run(QString text)
{
    if (!runs.begin(this, [=] { run(text); }))
        return;
    allData.clear();
    titleList.clear();
    requestFingerprint();
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, dcznxg::searchRequest(text, fingerprint), &failed);
    if (!failed && !reply.value(QStringLiteral("data")).isObject())
        runs.fail();
    parseResult(reply);
    emit dcznxgFinished(allData, titleList);
    runs.end();
}

void DCZNXG::requestFingerprint()
{
    fingerprint = servicekey::fetchKey(manager, servicekey::DCZNXG_PATH);
}

void DCZNXG::parseResult(const QJsonObject &reply)
{
    dcznxg::parseResult(reply, &allData, &titleList);
    allData = replyrows::stockRows(allData, 0, "smart screening: no entry is a stock's");
}
