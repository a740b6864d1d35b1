/*
 * Lets only http and https addresses with a host reach the browser opener, either the installed
 * one or the Linux default. Text goes through openWebAddress into openWebPage, so both share one
 * check.
 */
#include "urlopener.h"

#include "platform/linux/linuxurlopener.h"

#include <QtDebug>

namespace {
UrlOpener *installed = nullptr;
std::function<void(const QUrl &)> failureHandler;
}

UrlOpener &urlOpener()
{
    static LinuxUrlOpener platformOwn;
    return installed ? *installed : platformOwn;
}

void setUrlOpener(UrlOpener *opener)
{
    installed = opener;
}

bool openWebPage(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // A refused address gives false without a failure report; the report is for pages the opener
    // could not open.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (urlOpener().open(url))
        return true;
    reportOpenFailure(url);
    return false;
}

void setOpenFailureHandler(std::function<void(const QUrl &)> handler)
{
    failureHandler = std::move(handler);
}

void reportOpenFailure(const QUrl &url)
{
    if (failureHandler)
        failureHandler(url);
    else
        qWarning().noquote() << "no browser could open" << url.toString();
}

bool openWebAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    // fromUserInput puts http before a bare host name, so that passes the check, while a file path
    // becomes a file URL and is refused.
    return !trimmed.isEmpty() && openWebPage(QUrl::fromUserInput(trimmed));
}
