#include "urlopener.h"

#include "platform/linux/linuxurlopener.h"

namespace {
UrlOpener *installed = nullptr;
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
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return urlOpener().open(url);
}

bool openWebAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && openWebPage(QUrl::fromUserInput(trimmed));
}
