#pragma once

#include <QList>
#include <QSet>

#include "platform/hotkey.h"

// Records what would be registered; press() plays the key as the platform would.
class FakeHotKey final : public GlobalHotKey
{
    Q_OBJECT
public:
    struct Registration
    {
        QWidget *window = nullptr;
        int id = 0;
        int virtualKey = 0;
    };

    using GlobalHotKey::GlobalHotKey;
    bool registerKey(QWidget *window, int id, int virtualKey) override;
    void unregisterKey(int id) override;
    bool isAvailable() const override;

    // Emits pressed(id) when that id is registered.
    void press(int id);

    QList<Registration> registrations; // every call, in order
    QSet<int> active;
    QList<int> unregistered;
    bool refuse = false; // answer as if the key were taken
};
