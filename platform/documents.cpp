/*
 * Routes addresses to one replaceable opener, with the desktop's own as fallback. Text from
 * outside is filtered before it gets that far.
 */
#include "documents.h"

#include <QDesktopServices>

namespace {
class DesktopOpener final : public DocumentOpener
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

DocumentOpener *installed = nullptr;
}

DocumentOpener &Platform::documents()
{
    static DesktopOpener platformOwn;
    return installed ? *installed : platformOwn;
}

void Platform::setDocuments(DocumentOpener *opener)
{
    installed = opener;
}

bool Platform::openWebAddress(const QString &text)
{
    // fromUserInput puts http in front of a bare host name, so such text passes the scheme test
    // below.
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    const QString scheme = url.scheme().toLower();
    if (text.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return documents().openUrl(url);
}
