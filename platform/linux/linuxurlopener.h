#pragma once

#include "platform/urlopener.h"

// The desktop's handler, xdg-open. It ends with an error when no browser starts, which only its exit tells: the
// process is watched, and a failed exit is reported (reportOpenFailure) after open() has returned.
class LinuxUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};
