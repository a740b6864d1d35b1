#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QObject;

// What the terminal links need of the desktop: top-level windows and processes, window messages, typed keys, mouse,
// clipboard and the memory of another process. Shaped like the Windows calls; a platform that lacks one reports
// failure (null, false, empty) instead of emulating it.
using WindowId = quintptr;
using ProcessId = qint64;
using ProcessHandle = quintptr;
using RemoteAddress = quintptr;

struct TopLevelWindow
{
    WindowId id = 0;
    QString className;
    QString title; // already decoded
    ProcessId processId = 0;
    bool visible = false;
    bool enabled = false;
};

struct ProcessEntry
{
    ProcessId id = 0;
    QString exeName; // image name without folder, "hexin.exe"
};

class TerminalPlatform
{
public:
    static constexpr WindowId BROADCAST = 0xFFFF;
    // Access rights of a process handle, as Windows numbers them.
    static constexpr quint32 PROCESS_VM_OPERATION = 0x0008;
    static constexpr quint32 PROCESS_VM_WRITE = 0x0020;
    static constexpr int VK_RETURN = 0x0D;

    virtual ~TerminalPlatform() = default;

    // Calls visit for every top-level window in the platform's order until it returns false.
    virtual void enumWindows(const std::function<bool(const TopLevelWindow &)> &visit) = 0;
    virtual bool isWindow(WindowId window) = 0;
    virtual ProcessId windowProcessId(WindowId window) = 0;
    virtual WindowId foregroundWindow() = 0;
    virtual bool setForegroundWindow(WindowId window) = 0;

    // 0 when the platform has no registered messages.
    virtual unsigned registerWindowMessage(const QString &name) = 0;
    virtual bool postMessage(WindowId window, unsigned message, quintptr wParam, qintptr lParam) = 0;
    // Waits at most timeoutMs for the window to handle the message; false on time-out or when not available.
    virtual bool sendMessage(WindowId window, unsigned message, quintptr wParam, qintptr lParam, int timeoutMs) = 0;

    // The scan code of a virtual-key code, 0 when there is none (the keys of platform/virtualkeys). On X11 it is the
    // key that bears the key's symbol in the current layout with the modifiers of that level, which sendScanCode
    // holds around the key: a digit on a French keyboard types a digit.
    virtual int scanCodeOf(int virtualKey) = 0;
    virtual void sendScanCode(int scanCode, bool keyUp) = 0;
    virtual void sendVirtualKey(int virtualKey, bool keyUp) = 0;
    virtual void moveCursor(const QPoint &screenPoint) = 0;
    virtual void sendLeftButton(bool buttonUp) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    // The clipboard's text, so an input sequence that pastes can put the user's text back.
    virtual QString clipboardText() = 0;

    // The full path of the process's main image, empty when unknown.
    virtual QString processImagePath(ProcessId process) = 0;
    virtual QList<ProcessEntry> processSnapshot() = 0;
    // 0 when the process cannot be opened with these rights.
    virtual ProcessHandle openProcess(ProcessId process, quint32 access) = 0;
    // Zero-filled, read-write; 0 on failure.
    virtual RemoteAddress allocateMemory(ProcessHandle process, int size) = 0;
    virtual bool writeMemory(ProcessHandle process, RemoteAddress address, const QByteArray &bytes) = 0;
    virtual void freeMemory(ProcessHandle process, RemoteAddress address) = 0;
    virtual void closeProcess(ProcessHandle process) = 0;

    // Blocks the calling thread, as the typing must pause between keys.
    virtual void sleep(int ms) = 0;
    // Waits without blocking: next runs on context's thread after ms, unless context is gone by then. For input
    // sequences long enough that the window must stay responsive.
    virtual void sleepThen(int ms, QObject *context, std::function<void()> next);
};

namespace Platform {
// The installed implementation; the platform's own one until another is installed.
TerminalPlatform &terminal();
// Installs an implementation (not owned); null goes back to the platform's own one.
void setTerminal(TerminalPlatform *terminal);
}
