/*
 * Builds a JSON POST as a filled-in ApiRequest and returns it; sending is left to the caller.
 * Hosts and token are read from Services on each call rather than kept here. The cookie goes into
 * the headers as given, so isCookieText has to be asked before post.
 */
#include "community.h"

#include <QUrl>

#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"

namespace community {

namespace {
const QByteArray BROWSER_AGENT = QByteArrayLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/117.0.0.0 Safari/537.36");
const QByteArray BROWSER_BRANDS =
    QByteArrayLiteral("\"Google Chrome\";v=\"117\", \"Not;A=Brand\";v=\"8\", \"Chromium\";v=\"117\"");
}

QByteArray hostName()
{
    const QUrl url(Services::baseUrl(Keys::COMMUNITY_HOST));
    QString host = url.host();
    // QUrl::port() is -1 when the address names no port, so "host" stays bare while "host:8443"
    // keeps its number.
    if (url.port() != -1)
        host += QLatin1Char(':') + QString::number(url.port());
    return host.toUtf8();
}

bool isCookieText(const QString &cookie)
{
    return validate::isCookieText(cookie);
}

ApiRequest post(const QString &path, const QByteArray &body, const QString &cookie, qint64 timestampMs)
{
    // The web site's address, not the API host's; it fills origin and, with a slash added,
    // Referer.
    const QByteArray origin = Services::baseUrl(Keys::COMMUNITY_WEB_HOST).toUtf8();
    ApiRequest request;
    request.hostKey = Keys::COMMUNITY_HOST;
    request.path = path;
    request.method = "POST";
    request.body = body;
    // Names the setting that the Token header below is filled from.
    request.needs = QStringList{Keys::COMMUNITY_ACCESS_TOKEN};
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
    return request;
}

}
