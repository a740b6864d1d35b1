#pragma once

#include <QList>

#include "platform/urlopener.h"

// Records each address instead of opening it; with `starts` false it answers as a desktop without a browser.
class FakeUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return starts;
    }
    QList<QUrl> opened;
    bool starts = true;
};
