#include "jcydjx.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QUrl>

#include "common/jsonvalues.h"
#include "common/clock.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"

namespace jcydjx {

namespace {
const QByteArray BROWSER_AGENT = QByteArrayLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/117.0.0.0 Safari/537.36");
const QByteArray BROWSER_BRANDS =
    QByteArrayLiteral("\"Google Chrome\";v=\"117\", \"Not;A=Brand\";v=\"8\", \"Chromium\";v=\"117\"");

// Hundredths as sent by the service; a value with a fraction is no such count and reads as 0.
qint64 wholeNumber(const QJsonValue &value)
{
    return jsonvalues::wholeNumber(value);
}

QString hundredths(const QJsonValue &value)
{
    return QString::number(double(wholeNumber(value)) / 100.0, 'g', 6);
}

QByteArray hostName()
{
    const QUrl url(Services::baseUrl(Keys::COMMUNITY_HOST));
    QString host = url.host();
    if (url.port() != -1)
        host += QLatin1Char(':') + QString::number(url.port());
    return host.toUtf8();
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
    // The app API expects requests to come from the community's web site.
    const QByteArray origin = Services::baseUrl(Keys::COMMUNITY_WEB_HOST).toUtf8();
    ApiRequest request;
    request.hostKey = Keys::COMMUNITY_HOST;
    request.path = PATH;
    request.method = "POST";
    request.body = fieldBody(date);
    request.headers = Headers::None;
    request.extraHeaders = {
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")},
        {QByteArrayLiteral("cookie"), cookie.toUtf8()},
        {QByteArrayLiteral("origin"), origin},
        {QByteArrayLiteral("Platform"), QByteArrayLiteral("3")},
        {QByteArrayLiteral("Referer"), origin + '/'},
        {QByteArrayLiteral("User-Agent"), BROWSER_AGENT},
        {QByteArrayLiteral("Token"), Services::value(Keys::COMMUNITY_ACCESS_TOKEN).toUtf8()},
        {QByteArrayLiteral("Sec-Ch-Ua"), BROWSER_BRANDS},
        {QByteArrayLiteral("Host"), hostName()},
        {QByteArrayLiteral("Timestamp"), QByteArray::number(timestampMs)},
    };
    request.needs = QStringList{Keys::COMMUNITY_ACCESS_TOKEN};
    return request;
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
        const QJsonObject theme = themes.at(i).toObject();
        field.reasons.append(theme.value(QStringLiteral("reason")).toString());
        QStringList themeRow{theme.value(QStringLiteral("name")).toString() + QLatin1Char('(')
                                 + QString::number(wholeNumber(theme.value(QStringLiteral("count")))) + QLatin1Char(')'),
                             theme.value(QStringLiteral("date")).toString()};
        while (themeRow.size() < COLUMNS)
            themeRow.append(QString());
        field.rows.append(themeRow);
        field.rows.append(TITLE_ROW);
        const QJsonArray stocks = theme.value(QStringLiteral("list")).toArray();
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
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (failed)
        return false;
    // A 200 reply that is no JSON object (an error page) is a failure, not an empty day.
    if (!document.isObject()) {
        runs.fail();
        return false;
    }
    const jcydjx::Field field = jcydjx::parseField(document.object());
    allData = field.rows;
    num = field.num;
    reasonDas = field.reasons;
    return true;
}
