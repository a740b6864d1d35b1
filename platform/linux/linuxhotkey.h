#pragma once

#include <QByteArray>
#include <QMap>

#include "platform/hotkey.h"

class QSocketNotifier;
struct _XDisplay;

// A key grab on the X11 root window, on a connection of its own whose events a socket notifier reads. Without a
// display, registration reports failure and the window is simply not hidden by key.
class LinuxHotKey final : public GlobalHotKey
{
    Q_OBJECT
public:
    explicit LinuxHotKey(const QByteArray &displayName = qgetenv("DISPLAY"), QObject *parent = nullptr);
    ~LinuxHotKey() override;
    bool registerKey(QWidget *window, int id, int virtualKey) override;
    void unregisterKey(int id) override;
    bool isAvailable() const override;

private:
    _XDisplay *display();
    void readEvents();
    void grab(int keycode, bool on);

    QByteArray displayName;
    _XDisplay *connection = nullptr;
    bool opened = false;
    QSocketNotifier *notifier = nullptr;
    QMap<int, int> keycodes; // id to grabbed keycode
};
