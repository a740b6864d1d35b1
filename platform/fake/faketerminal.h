#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include "platform/terminal.h"

// Scripted windows and processes; every call is logged in order and nothing reaches the desktop. Sleeps are
// logged, never slept.
class FakeTerminal final : public TerminalPlatform
{
public:
    struct Process
    {
        ProcessId id = 0;
        QString exeName;
        QString imagePath;
    };

    void enumWindows(const std::function<bool(const TopLevelWindow &)> &visit) override;
    bool isWindow(WindowId window) override;
    ProcessId windowProcessId(WindowId window) override;
    WindowId foregroundWindow() override;
    bool setForegroundWindow(WindowId window) override;
    unsigned registerWindowMessage(const QString &name) override;
    bool postMessage(WindowId window, unsigned message, quintptr wParam, qintptr lParam) override;
    bool sendMessage(WindowId window, unsigned message, quintptr wParam, qintptr lParam, int timeoutMs) override;
    int scanCodeOf(int virtualKey) override;
    void sendScanCode(int scanCode, bool keyUp) override;
    void sendVirtualKey(int virtualKey, bool keyUp) override;
    void moveCursor(const QPoint &screenPoint) override;
    void sendLeftButton(bool buttonUp) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() override;
    QString processImagePath(ProcessId process) override;
    QList<ProcessEntry> processSnapshot() override;
    ProcessHandle openProcess(ProcessId process, quint32 access) override;
    RemoteAddress allocateMemory(ProcessHandle process, int size) override;
    bool writeMemory(ProcessHandle process, RemoteAddress address, const QByteArray &bytes) override;
    void freeMemory(ProcessHandle process, RemoteAddress address) override;
    void closeProcess(ProcessHandle process) override;
    void sleep(int ms) override;
    // Logged as "sleep <ms>" like a blocking sleep; next runs from the event loop at once.
    void sleepThen(int ms, QObject *context, std::function<void()> next) override;

    // Closes a scripted window: it no longer enumerates and isWindow answers false.
    void closeWindow(WindowId window);
    // The handle openProcess gives for a process id.
    static ProcessHandle handleOf(ProcessId process) { return ProcessHandle(0x1000 + process); }
    // The address allocateMemory gives for the n-th allocation (0-based).
    static RemoteAddress addressOf(int n) { return RemoteAddress(0x7f0000 + 0x100 * n); }

    QList<TopLevelWindow> windows; // in enumeration order
    QList<Process> processes;      // in snapshot order
    WindowId foreground = 0;
    unsigned registeredMessageId = 0xC123;

    // Fault switches.
    QSet<ProcessId> unopenable;
    bool allocationFails = false;
    bool writeFails = false;
    bool sendTimesOut = false;
    bool foregroundRefused = false; // another window keeps the front

    QStringList calls;                  // every call, in order
    QMap<RemoteAddress, QByteArray> memory; // every allocation with what was written into it
    QSet<RemoteAddress> freed;
    QString clipboard;

private:
    void log(const QString &call) { calls.append(call); }
    int allocations = 0;
};
