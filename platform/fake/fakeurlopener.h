#pragma once

#include <QList>

#include "platform/urlopener.h"

// Records each address instead of opening it.
class FakeUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};
