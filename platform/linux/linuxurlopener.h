#pragma once

#include "platform/urlopener.h"

// The desktop's handler through the framework's desktop services.
class LinuxUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};
