#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/terminal.h"

enum class Terminal { Tdx, Ths, Znz, Dfcf };

// The terminal side of a link: the Tongdaxin broadcast, the window finders with their caches, keystroke typing
// and the Tonghuashun classic link. Every effect goes through the platform layer; callers hand in codes they have
// checked.
class TerminalLinker
{
public:
    // Null: the installed platform, looked up at every call.
    explicit TerminalLinker(TerminalPlatform *platform = nullptr);
    TerminalPlatform &platform() const;

    static constexpr unsigned THS_CLASSIC_MESSAGE = 1168; // WM_USER + 0x90
    static constexpr int THS_SEND_TIMEOUT_MS = 1000;
    static constexpr int FRONT_WAIT_MS = 100;
    static constexpr int KEY_PAUSE_MS = 120;

    // The Tongdaxin wParam: the market digit before the code for "stock" (6 for 0 and 3, 7 for 6, else 4),
    // read as a decimal integer; 0 when that fails.
    static qint32 broadcastParam(const QString &messageType, const QString &stockCode);
    // Posts the registered message "stock" to every top-level window; only a six-digit code goes out.
    void broadcastStockCode(const QString &messageType, const QString &stockCode);

    // Finders: a matching window fills the cache and stops the enumeration (false).
    bool findTdxWindowProc(const TopLevelWindow &window);
    bool findThsWindowProc(const TopLevelWindow &window);
    bool findZnzWindowProc(const TopLevelWindow &window);
    bool findDfcfWindowProc(const TopLevelWindow &window);
    // Runs the terminal's finder over the top-level windows.
    void findWindow(Terminal terminal);
    WindowId &windowCache(Terminal terminal);

    // Brings the window to the front and types the text, one scan-code pair per byte, then Enter; types nothing
    // unless the window is in front.
    void sendKeysToWindow(WindowId window, const QByteArray &text);
    // The typing step: a cached window that closed is dropped and looked up again.
    void typeInto(Terminal terminal, const QString &code);

    // Tonghuashun classic terminal.
    static QByteArray thsMarketCode(const QByteArray &code, const QString &name);
    QList<ProcessId> findProcessIds(const QString &exeName);
    struct OpenedProcess
    {
        ProcessId id = 0;
        ProcessHandle handle = 0;
    };
    OpenedProcess openProcessByName(const QString &exeName, quint32 access);
    QList<WindowId> getEnabledWindowsOfProcess(ProcessId process);
    WindowId findVisibleWindowOfProcess(ProcessId process);
    void linkTHS(const QString &code, const QString &name);

    // The image path of the process that owns the window; empty when unknown.
    QString processPathOfWindow(WindowId window);

    WindowId tdxWindowHandle = 0;
    WindowId thsWindowHandle = 0;
    WindowId znzWindowHandle = 0;
    WindowId dfcfWindowHandle = 0;
    WindowId thsClassicWindowHandle = 0;

private:
    TerminalPlatform *fixed = nullptr;
};
