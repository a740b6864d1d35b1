#include "thswcxg.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/markettime.h"
#include "common/replyrows.h"
#include "common/rownumbers.h"
#include "common/settingkeys.h"
#include "servicekey.h"

namespace thswcxg {

namespace {
QJsonObject first(const QJsonArray &array)
{
    return array.at(0).toObject();
}

// A value's own text: a string as it is, true/false, empty for anything else.
QString ownText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}
}

ApiRequest questionRequest(const QString &text, const QString &headerValue)
{
    const QJsonObject addInfo {
        {QStringLiteral("urp"),
         QJsonObject {{QStringLiteral("scene"), true}, {QStringLiteral("company"), true}, {QStringLiteral("business"), true}}},
        {QStringLiteral("contentType"), QStringLiteral("json")},
        {QStringLiteral("searchInfo"), true},
    };
    // The question travels only in the body, as a JSON string; the document's text lists the keys alphabetically.
    const QJsonObject body {
        {QStringLiteral("add_info"), addInfo},
        {QStringLiteral("page"), 1},
        {QStringLiteral("perpage"), PAGE_SIZE},
        {QStringLiteral("question"), text},
        {QStringLiteral("source"), QStringLiteral("Ths_iwencai_Xuangu")},
    };
    ApiRequest request;
    request.hostKey = Keys::THS_WENCAI_HOST;
    request.path = PATH;
    request.method = "POST";
    request.headers = Headers::None;
    request.extraHeaders = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
                            {QByteArrayLiteral("hexin-v"), headerValue.toUtf8()}};
    request.body = QJsonDocument(body).toJson(QJsonDocument::Indented);
    return request;
}

QString numberText(double value)
{
    const qint64 whole = jsonvalues::roundedInt64(value);
    // From five whole digits up the amount units read better than the yuan; an outflow is written as an inflow is.
    if (std::fabs(value) >= 9999.5)
        return formatAmount(whole);
    return jsonvalues::fixedText(value, 2);
}

QString cellText(const QString &key, const QJsonValue &value)
{
    if (key.contains(QLatin1String("code"))) {
        if (value.isDouble())
            return jsonvalues::shortText(value);
        return ownText(value);
    }
    if (key.contains(QStringLiteral("时间")))
        return markettime::msecsText(jsonvalues::toInt64(value), QStringLiteral("HH:mm:ss"));
    if (key.contains(QStringLiteral("天数")) || key.contains(QStringLiteral("次数")))
        return QString::number(jsonvalues::toInt64(value));
    if (value.isDouble())
        return numberText(jsonvalues::finite(value.toDouble()));
    if (value.isString()) {
        const QString trimmed = value.toString().trimmed();
        bool ok = false;
        const double number = QLocale::c().toDouble(trimmed, &ok);
        // A spelling of a number out of range or not finite ("nan", "1e400") is a number field too, read as 0.
        if (ok || jsonvalues::numberText(trimmed) != trimmed)
            return numberText(jsonvalues::finite(ok ? number : 0.0));
    }
    return ownText(value);
}

QJsonObject tableComponent(const QJsonArray &components)
{
    for (const QJsonValue &component : components)
        if (component.toObject().value(QStringLiteral("show_type")).toString() == TABLE_COMPONENT)
            return component.toObject();
    return components.at(2).toObject();
}

namespace {
QString titleOf(const QJsonObject &column)
{
    const QString name = column.value(QStringLiteral("index_name")).toString();
    return name.isEmpty() ? column.value(QStringLiteral("key")).toString() : name;
}
}

bool parseAnswer(const QJsonObject &reply, QList<QStringList> *rows, QStringList *titles)
{
    const QJsonObject answer = first(servicekey::objectAt(reply, "data").value(QStringLiteral("answer")).toArray());
    const QJsonObject content = servicekey::objectAt(first(answer.value(QStringLiteral("txt")).toArray()), "content");
    const QJsonValue tableValue = tableComponent(content.value(QStringLiteral("components")).toArray()).value(
        QStringLiteral("data"));
    if (!tableValue.isObject())
        return false;
    const QJsonObject table = tableValue.toObject();
    const QJsonArray columns = table.value(QStringLiteral("columns")).toArray();
    const QJsonArray datas = table.value(QStringLiteral("datas")).toArray();
    QStringList keys;
    for (int i = 0; i < columns.size(); ++i) {
        const QJsonObject column = columns.at(i).toObject();
        if (i == 0 && rownumbers::isRowNumber(column.value(QStringLiteral("index_name")).toString(),
                                              column.value(QStringLiteral("key")).toString(), datas))
            continue;
        titles->append(titleOf(column));
        keys.append(column.value(QStringLiteral("key")).toString());
    }
    // The real answers list the code under a dated or suffixed column ("688496.SH") and give the bare code in a
    // key of the row that no column names; a table without a code column shows that one last, where links read it.
    const bool codeColumn = titles->contains(CODE_TITLE);
    const bool bareCodes = !codeColumn && !keys.contains(QStringLiteral("code"))
                           && datas.at(0).toObject().contains(QStringLiteral("code"));
    if (bareCodes) {
        titles->append(CODE_TITLE);
        keys.append(QStringLiteral("code"));
    }
    QList<QStringList> answered;
    for (const QJsonValue &value : replyrows::entries(table.value(QStringLiteral("datas")), replyrows::Objects)) {
        const QJsonObject stock = value.toObject();
        QStringList row;
        row.reserve(keys.size());
        for (const QString &key : qAsConst(keys))
            row.append(cellText(key, stock.value(key)));
        answered.append(row);
    }
    // A table without a code column lists no stocks to judge.
    const int code = titles->indexOf(CODE_TITLE);
    rows->append(code < 0 ? answered
                          : replyrows::stockRows(answered, code, "question answer: no entry is a stock's",
                                                 replyrows::Affix::MarketSuffix));
    return true;
}

}

THSWCXG::THSWCXG(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void THSWCXG::run(QString text)
{
    if (!runs.begin(this, [=] { run(text); }))
        return;
    allData.clear();
    titleList.clear();
    requestHeaderValue();
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, thswcxg::questionRequest(text, headerValue), &failed);
    // An answer without a stock table is no answer to the question.
    if (!parseAnswer(reply) && !failed)
        runs.fail();
    emit thswcxgFinished(allData, titleList);
    runs.end();
}

void THSWCXG::requestHeaderValue()
{
    headerValue = servicekey::fetchKey(manager, servicekey::THSWCXG_PATH);
}

bool THSWCXG::parseAnswer(const QJsonObject &reply)
{
    return thswcxg::parseAnswer(reply, &allData, &titleList);
}
