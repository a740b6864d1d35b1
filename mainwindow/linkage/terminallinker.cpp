/*
 * Drives stock terminals from a stock code over three routes: a posted registered message,
 * simulated keystrokes, and a text placed in the memory of the terminal's own process. The finders
 * recognise a terminal by window class or title and store its handle in a per-terminal cache,
 * which typeInto checks before reusing. linkTHS starts from processes instead: it writes the text
 * into the first one it can open and sends the address to a window of that same process.
 * broadcastStockCode, typeInto and linkTHS return silently when a code fails validation.
 */
#include "terminallinker.h"

#include <QDebug>

#include "common/validate.h"

namespace {
// Serves twice: as the name registered with the system and as the message type for which
// broadcastParam adds a market digit.
const QString STOCK_MESSAGE = QStringLiteral("stock");
const QString THS_CLASSIC_EXE = QStringLiteral("hexin.exe");

// Registered on the first broadcast, kept for the rest of the run.
unsigned stockMessageId(TerminalPlatform &platform)
{
    // The platform of the first call does the registering; a linker with another platform later
    // gets the same id.
    static const unsigned id = platform.registerWindowMessage(STOCK_MESSAGE);
    return id;
}

// The finders pass this false on to the enumeration, so the first match in window order wins.
// Without a match the cache keeps its old value.
bool accept(WindowId &cache, const TopLevelWindow &window, const char *label)
{
    qDebug() << QString::fromUtf8(label) << QString::fromUtf8("窗口句柄:") << reinterpret_cast<void *>(window.id)
             << QString::fromUtf8("窗口类名:") << window.className << QString::fromUtf8("窗口标题:")
             << window.title;
    cache = window.id;
    return false;
}
}

TerminalLinker::TerminalLinker(TerminalPlatform *platform) : fixed(platform) {}

TerminalPlatform &TerminalLinker::platform() const
{
    return fixed ? *fixed : Platform::terminal();
}

qint32 TerminalLinker::broadcastParam(const QString &messageType, const QString &stockCode)
{
    QString text = stockCode;
    // For "stock", 600519 becomes 7600519, 000001 becomes 6000001 and 830799 becomes 4830799. With
    // another message type nothing is prepended and 000001 is read as plain 1.
    if (messageType == STOCK_MESSAGE) {
        // at(0) must not be called on an empty string; the null character matches no digit, so an
        // empty code ends up as 4.
        const QChar first = stockCode.isEmpty() ? QChar() : stockCode.at(0);
        if (first == QLatin1Char('0') || first == QLatin1Char('3'))
            text.prepend(QLatin1Char('6'));
        else if (first == QLatin1Char('6'))
            text.prepend(QLatin1Char('7'));
        else
            text.prepend(QLatin1Char('4'));
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

void TerminalLinker::broadcastStockCode(const QString &messageType, const QString &stockCode)
{
    if (!validate::isStockCode(stockCode))
        return;
    TerminalPlatform &p = platform();
    // The message id is the same whatever messageType says; messageType only decides whether the
    // parameter gets its market digit.
    const unsigned id = stockMessageId(p);
    p.postMessage(TerminalPlatform::BROADCAST, id, quintptr(broadcastParam(messageType, stockCode)), 0);
}

bool TerminalLinker::findTdxWindowProc(const TopLevelWindow &window)
{
    // Matched by a part of the class name, while the other three finders look at the title.
    if (window.className.contains(QLatin1String("TdxW"), Qt::CaseSensitive))
        return accept(tdxWindowHandle, window, "通达信ID:");
    return true;
}

bool TerminalLinker::findThsWindowProc(const TopLevelWindow &window)
{
    if (window.title.contains(QString::fromUtf8("同花顺远航版"), Qt::CaseSensitive)
        || window.title.contains(QString::fromUtf8("同花顺金融"), Qt::CaseSensitive))
        return accept(thsWindowHandle, window, "同花顺ID:");
    return true;
}

bool TerminalLinker::findZnzWindowProc(const TopLevelWindow &window)
{
    if (window.title.contains(QString::fromUtf8("指南针"), Qt::CaseSensitive))
        return accept(znzWindowHandle, window, "指南针ID:");
    return true;
}

bool TerminalLinker::findDfcfWindowProc(const TopLevelWindow &window)
{
    if (window.title.contains(QString::fromUtf8("东方财富终端"), Qt::CaseSensitive))
        return accept(dfcfWindowHandle, window, "东方财富ID:");
    return true;
}

void TerminalLinker::findWindow(Terminal terminal)
{
    // The cache is not cleared first: a caller that wants a fresh answer must zero it, or an old
    // handle survives a search without a match.
    platform().enumWindows([this, terminal](const TopLevelWindow &window) {
        switch (terminal) {
        case Terminal::Tdx:
            return findTdxWindowProc(window);
        case Terminal::Ths:
            return findThsWindowProc(window);
        case Terminal::Znz:
            return findZnzWindowProc(window);
        case Terminal::Dfcf:
            return findDfcfWindowProc(window);
        }
        return true;
    });
}

// Returns a reference so that typeInto can clear the member and then see what findWindow stored in
// it.
WindowId &TerminalLinker::windowCache(Terminal terminal)
{
    switch (terminal) {
    case Terminal::Tdx:
        return tdxWindowHandle;
    case Terminal::Ths:
        return thsWindowHandle;
    case Terminal::Znz:
        return znzWindowHandle;
    case Terminal::Dfcf:
        break;
    }
    return dfcfWindowHandle;
}

void TerminalLinker::sendKeysToWindow(WindowId window, const QByteArray &text)
{
    if (!window)
        return;
    TerminalPlatform &p = platform();
    p.setForegroundWindow(window);
    // Coming to the front takes a moment; without the wait the check below could still see the
    // previous window.
    p.sleep(FRONT_WAIT_MS);
    // Keys go to whatever window is in front: when the terminal did not come forward, they would land elsewhere.
    if (p.foregroundWindow() != window)
        return;
    for (const char byte : text) {
        // Each byte is taken as a virtual-key code: digits and capital letters are their own keys.
        const int scan = p.scanCodeOf(static_cast<signed char>(byte));
        // The second argument means key up: each key is pressed and released before the next one.
        p.sendScanCode(scan, false);
        p.sendScanCode(scan, true);
        // For a six-digit code the waits add up to 100 + 6 * 120 = 820 ms before Enter is sent.
        p.sleep(KEY_PAUSE_MS);
    }
    p.sendVirtualKey(TerminalPlatform::VK_RETURN, false);
    p.sendVirtualKey(TerminalPlatform::VK_RETURN, true);
}

void TerminalLinker::typeInto(Terminal terminal, const QString &code)
{
    if (!validate::isStockCode(code))
        return;
    WindowId &cache = windowCache(terminal);
    // A terminal closed or restarted since the last click leaves a handle that names no window, or another one.
    if (cache && !platform().isWindow(cache))
        cache = 0;
    if (!cache)
        findWindow(terminal);
    // findWindow returns nothing, so a cache that is still 0 is the sign that no window matched.
    if (!cache)
        return;
    sendKeysToWindow(cache, code.toUtf8());
}

// Puts one market byte before the code. The name matters only for codes starting with 6; an empty
// name counts as one without ST.
QByteArray TerminalLinker::thsMarketCode(const QByteArray &code, const QString &name)
{
    const bool st = name.contains(QLatin1String("ST"), Qt::CaseInsensitive);
    const bool sixFirst = code.startsWith('6');
    // Kept only by a code starting with 6 whose name contains ST, since none of the branches below
    // takes it. 600000 without ST gets 0x11, 113050 gets 0x13, 830799 gets 0x97 and 000001 falls
    // to the last branch with 0x21.
    char market = 0x16;
    if (sixFirst && !st)
        market = 0x11;
    else if (code.startsWith("11"))
        market = 0x13;
    else if (code.startsWith("12"))
        market = 0x23;
    else if (code.startsWith("83") || code.startsWith("87") || code.startsWith("43") || code.startsWith("92"))
        market = char(0x97);
    else if (!sixFirst)
        market = 0x21;
    return QByteArray(1, market) + code;
}

QList<ProcessId> TerminalLinker::findProcessIds(const QString &exeName)
{
    QList<ProcessId> ids;
    const QList<ProcessEntry> entries = platform().processSnapshot();
    // The name must match exactly, including upper and lower case.
    for (const ProcessEntry &entry : entries)
        if (entry.exeName == exeName)
            ids.append(entry.id);
    return ids;
}

// Processes that refuse the requested access are passed over. The caller owns the returned handle
// and must close it; a zero handle means that none could be opened.
TerminalLinker::OpenedProcess TerminalLinker::openProcessByName(const QString &exeName, quint32 access)
{
    const QList<ProcessId> ids = findProcessIds(exeName);
    for (const ProcessId id : ids)
        if (const ProcessHandle handle = platform().openProcess(id, access))
            return {id, handle};
    return {};
}

QList<WindowId> TerminalLinker::getEnabledWindowsOfProcess(ProcessId process)
{
    QList<WindowId> windows;
    platform().enumWindows([&windows, process](const TopLevelWindow &window) {
        // A window disabled by a modal dialog is left out, even though it is visible.
        if (window.processId == process && window.visible && window.enabled)
            windows.append(window.id);
        return true;
    });
    return windows;
}

WindowId TerminalLinker::findVisibleWindowOfProcess(ProcessId process)
{
    const QList<WindowId> windows = getEnabledWindowsOfProcess(process);
    return windows.isEmpty() ? 0 : windows.first();
}

// Each failure releases what the steps before it obtained: first the buffer, then the process
// handle, which is needed to free the buffer.
void TerminalLinker::linkTHS(const QString &code, const QString &name)
{
    if (!validate::isStockCode(code))
        return;
    TerminalPlatform &p = platform();
    // Only what the buffer needs: reserve, write and release memory.
    const OpenedProcess process =
        openProcessByName(THS_CLASSIC_EXE, TerminalPlatform::PROCESS_VM_OPERATION | TerminalPlatform::PROCESS_VM_WRITE);
    if (!process.handle)
        return;
    // The terminal reads a zero-terminated text.
    const QByteArray payload = thsMarketCode(code.toUtf8(), name) + '\0';
    // For a six-digit code this is 8 bytes: the market byte, the digits and the terminator.
    const RemoteAddress buffer = p.allocateMemory(process.handle, payload.size());
    if (!buffer) {
        p.closeProcess(process.handle);
        return;
    }
    if (!p.writeMemory(process.handle, buffer, payload)) {
        p.freeMemory(process.handle, buffer);
        p.closeProcess(process.handle);
        return;
    }
    // The address means something only inside the process that holds the buffer.
    const WindowId window = findVisibleWindowOfProcess(process.id);
    // Stored even when 0, so a failed search clears the handle of an earlier link; the returns
    // above leave it unchanged. ThsMarkInput reads it after the call.
    thsClassicWindowHandle = window;
    if (!window) {
        p.freeMemory(process.handle, buffer);
        p.closeProcess(process.handle);
        return;
    }
    // The send waits for an answer, up to the timeout. A posted message would give no sign of when
    // the buffer may be freed.
    const bool handled = p.sendMessage(window, THS_CLASSIC_MESSAGE, 0, qintptr(buffer), THS_SEND_TIMEOUT_MS);
    // A terminal that did not answer in time may still read the buffer later: it stays rather than vanish beneath it.
    if (handled)
        p.freeMemory(process.handle, buffer);
    p.closeProcess(process.handle);
}

QString TerminalLinker::processPathOfWindow(WindowId window)
{
    if (!window)
        return QString();
    TerminalPlatform &p = platform();
    const ProcessId process = p.windowProcessId(window);
    if (!process)
        return QString();
    return p.processImagePath(process);
}
