#pragma once

#include <QObject>

class QWidget;

// A system-wide hot key without modifiers, identified by the caller's id and given as a Windows virtual-key code
// (F1 112 ... F12 123, Esc 27, letters their upper-case code).
class GlobalHotKey : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // False when the platform offers no global hot key or the key is taken.
    virtual bool registerKey(QWidget *window, int id, int virtualKey) = 0;
    virtual void unregisterKey(int id) = 0;
    virtual bool isAvailable() const = 0;

signals:
    void pressed(int id);
};

namespace Platform {
// The installed implementation; the platform's own one until another is installed.
GlobalHotKey *hotKey();
// Installs an implementation (not owned); null goes back to the platform's own one.
void setHotKey(GlobalHotKey *hotKey);
}
