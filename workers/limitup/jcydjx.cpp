#include "jcydjx.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/clock.h"
#include "common/community.h"
#include "common/jsonvalues.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"

namespace jcydjx {

namespace {
// The community writes a code behind its market letters ("sh603045"); rows show it as sent.
const replyrows::CodeAt CODE = replyrows::codeAt(QStringLiteral("code"), replyrows::Affix::MarketPrefix);

// Hundredths as sent by the service; a value with a fraction is no such count and reads as 0.
qint64 wholeNumber(const QJsonValue &value)
{
    return jsonvalues::wholeNumber(value);
}

QString hundredths(const QJsonValue &value)
{
    return QString::number(double(wholeNumber(value)) / 100.0, 'g', 6);
}

const QStringList TITLE_ROW{QStringLiteral("代码"),   QStringLiteral("名称"),     QStringLiteral("最新价"),
                            QStringLiteral("几天几板"), QStringLiteral("涨跌幅"),   QStringLiteral("涨停时间"),
                            QStringLiteral("个股异动原因"), QStringLiteral("异动解析")};
}

QByteArray fieldBody(const QString &date)
{
    QJsonObject body;
    body.insert(QStringLiteral("date"), date);
    body.insert(QStringLiteral("pc"), 1);
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

ApiRequest fieldRequest(const QString &date, const QString &cookie, qint64 timestampMs)
{
    return community::post(PATH, fieldBody(date), cookie, timestampMs);
}

QStringList stockRow(const QJsonObject &stock)
{
    const QJsonObject info =
        stock.value(QStringLiteral("article")).toObject().value(QStringLiteral("action_info")).toObject();
    QString expound = info.value(QStringLiteral("expound")).toString();
    expound.remove(QLatin1Char(','));
    expound.remove(QLatin1Char('\n'));
    const int firstPoint = expound.indexOf(QStringLiteral("1、"));
    return {stock.value(QStringLiteral("code")).toString(),
            stock.value(QStringLiteral("name")).toString(),
            hundredths(info.value(QStringLiteral("price"))),
            info.value(QStringLiteral("num")).toString(),
            hundredths(info.value(QStringLiteral("shares_range"))),
            info.value(QStringLiteral("time")).toString(),
            firstPoint < 0 ? expound : expound.left(firstPoint),
            expound};
}

Field parseField(const QJsonObject &reply)
{
    Field field;
    const QJsonArray themes = reply.value(QStringLiteral("data")).toArray();
    // The first element is the day's overview, not a theme.
    for (int i = 1; i < themes.size(); ++i) {
        if (!themes.at(i).isObject())
            continue;
        const QJsonObject theme = themes.at(i).toObject();
        const QJsonValue list = theme.value(QStringLiteral("list"));
        const QJsonArray stocks = replyrows::stocks(list, CODE, "expectations: no entry is a stock's");
        // A theme is named by a text; one whose entries are none a stock's heads nothing.
        if (!entrychecks::isName(theme.value(QStringLiteral("name")))
            || (stocks.isEmpty() && !list.toArray().isEmpty()))
            continue;
        field.reasons.append(theme.value(QStringLiteral("reason")).toString());
        QStringList themeRow{theme.value(QStringLiteral("name")).toString() + QLatin1Char('(')
                                 + QString::number(wholeNumber(theme.value(QStringLiteral("count")))) + QLatin1Char(')'),
                             theme.value(QStringLiteral("date")).toString()};
        while (themeRow.size() < COLUMNS)
            themeRow.append(QString());
        field.rows.append(themeRow);
        field.rows.append(TITLE_ROW);
        for (const QJsonValue &stock : stocks)
            field.rows.append(stockRow(stock.toObject()));
        field.num += stocks.size();
    }
    return field;
}

}

JCYDJX::JCYDJX(QObject *parent) : QObject(parent) {}

void JCYDJX::run(QString datest, QString jyydCookies)
{
    if (!runs.begin(this, [=] { run(datest, jyydCookies); }))
        return;
    if (!requestField(datest, jyydCookies))
        emit jcydjxFailed();
    emit jcgsjxFinished(allData, num, reasonDas);
    runs.end();
}

bool JCYDJX::requestField(const QString &datest, const QString &jyydCookies)
{
    allData.clear();
    reasonDas.clear();
    num = 0;
    if (!validate::isDate(datest) || !validate::isCookieText(jyydCookies))
        return false;
    // A manager of its own per request: cookies the site sets must not replace the one we were given.
    QNetworkAccessManager manager;
    bool failed = false;
    const QByteArray body = fetchBody(
        &manager, jcydjx::fieldRequest(datest, jyydCookies, Clock::now().toMSecsSinceEpoch()), &failed);
    if (failed)
        return false;
    bool isObject = false;
    const QJsonObject reply = parseJsonReply(body, &isObject);
    // A 200 reply that is no JSON object (an error page) is a failure, not an empty day.
    if (!isObject) {
        runs.fail();
        return false;
    }
    // "data": the day's overview, then the themes.
    const QJsonValue data = reply.value(QStringLiteral("data"));
    QJsonArray themes = data.toArray();
    if (!themes.isEmpty())
        themes.removeFirst();
    if (!replyrows::holds(data.isArray() && (themes.isEmpty() || !replyrows::entries(themes, replyrows::Objects).isEmpty()),
                          "expectation field: the reply holds no themes"))
        return false;
    const jcydjx::Field field = jcydjx::parseField(reply);
    allData = field.rows;
    num = field.num;
    reasonDas = field.reasons;
    return true;
}
