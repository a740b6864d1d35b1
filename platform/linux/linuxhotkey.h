#pragma once

#include "platform/hotkey.h"

// This desktop offers no global hot key to the program: registration reports failure, so the window is simply not
// hidden by key.
class LinuxHotKey final : public GlobalHotKey
{
    Q_OBJECT
public:
    using GlobalHotKey::GlobalHotKey;
    bool registerKey(QWidget *window, int id, int virtualKey) override;
    void unregisterKey(int id) override;
    bool isAvailable() const override;
};
