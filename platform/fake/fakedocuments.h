#pragma once

#include <QList>

#include "platform/documents.h"

// Records each address instead of opening it.
class FakeDocuments final : public DocumentOpener
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};
