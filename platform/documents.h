#pragma once

#include <QList>
#include <QUrl>

// Hands an address to the desktop's browser or document viewer (tutorial links, documents behind table cells).
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;
    virtual bool openUrl(const QUrl &url) = 0;
};

namespace Platform {
DocumentOpener &documents();
// Installs an implementation (not owned); null goes back to the platform's own one.
void setDocuments(DocumentOpener *opener);
// Opens only http and https addresses; anything else opens nothing.
bool openWebAddress(const QString &text);
}
