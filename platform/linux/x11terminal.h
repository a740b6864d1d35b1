#pragma once

#include <QHash>

#include "platform/terminal.h"

struct _XDisplay;

// The window manager's window list and active window through X11, keys and mouse through XTest when the display
// has it, /proc for processes. Window messages and writing into another process do not exist here and report
// failure. Without a display there are no windows.
class X11Terminal final : public TerminalPlatform
{
public:
    // The display is opened on first use; an empty name means no display.
    explicit X11Terminal(const QByteArray &displayName = qgetenv("DISPLAY"));
    ~X11Terminal() override;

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

    bool hasDisplay();
    bool hasXTest();

private:
    _XDisplay *display();
    QList<WindowId> topLevelWindows();
    bool hasWindowManager();

    QByteArray displayName;
    _XDisplay *connection = nullptr;
    bool opened = false;
    int xtest = -1; // unknown until asked
    QHash<QString, unsigned> messageIds;
};
