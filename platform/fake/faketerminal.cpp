/*
 * Plays a desktop from scripted lists of windows and processes. Calls append a text line to one
 * shared log before they act, so the order of window, input and memory steps can be compared as a
 * whole. Lookups search the lists, while the foreground window, clipboard and memory keep their
 * state between calls. The fault switches make a call fail after it has been logged. Remote memory
 * is keyed by address alone: allocateMemory creates a buffer, writeMemory fills it and freeMemory
 * marks it.
 */
#include "faketerminal.h"

#include <QTimer>

#include "platform/virtualkeys.h"

namespace {
QString hex(quintptr value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

QString hexBytes(const QByteArray &bytes)
{
    // Pairs separated by spaces: the bytes of "AB" become "41 42".
    return QString::fromLatin1(bytes.toHex(' '));
}
}

void FakeTerminal::enumWindows(const std::function<bool(const TopLevelWindow &)> &visit)
{
    log(QStringLiteral("enumWindows"));
    // The loop runs over a copy, so a visitor may close or add windows; the walk still covers the
    // list as it was at the start.
    const QList<TopLevelWindow> snapshot = windows;
    for (const TopLevelWindow &window : snapshot)
        if (!visit(window))
            return;
}

bool FakeTerminal::isWindow(WindowId window)
{
    log(QStringLiteral("isWindow %1").arg(hex(window)));
    for (const TopLevelWindow &w : qAsConst(windows))
        if (w.id == window)
            return true;
    return false;
}

ProcessId FakeTerminal::windowProcessId(WindowId window)
{
    log(QStringLiteral("windowProcessId %1").arg(hex(window)));
    for (const TopLevelWindow &w : qAsConst(windows))
        if (w.id == window)
            return w.processId;
    return 0;
}

WindowId FakeTerminal::foregroundWindow()
{
    log(QStringLiteral("foregroundWindow"));
    return foreground;
}

bool FakeTerminal::setForegroundWindow(WindowId window)
{
    log(QStringLiteral("setForegroundWindow %1").arg(hex(window)));
    // A refusal leaves the foreground window as it was. The id is not looked up, so an unscripted
    // window is accepted.
    if (foregroundRefused)
        return false;
    foreground = window;
    return true;
}

unsigned FakeTerminal::registerWindowMessage(const QString &name)
{
    log(QStringLiteral("registerWindowMessage %1").arg(name));
    return registeredMessageId;
}

bool FakeTerminal::postMessage(WindowId window, unsigned message, quintptr wParam, qintptr lParam)
{
    // The message is logged in hex and lParam in decimal; sendMessage does the reverse, so the two
    // kinds of line differ.
    log(QStringLiteral("postMessage %1 %2 %3 %4").arg(hex(window), hex(message)).arg(wParam).arg(lParam));
    return true;
}

bool FakeTerminal::sendMessage(WindowId window, unsigned message, quintptr wParam, qintptr lParam, int timeoutMs)
{
    log(QStringLiteral("sendMessage %1 %2 %3 %4 %5ms")
            .arg(hex(window), QString::number(message))
            .arg(wParam)
            .arg(hex(quintptr(lParam)))
            .arg(timeoutMs));
    return !sendTimesOut;
}

int FakeTerminal::scanCodeOf(int virtualKey)
{
    log(QStringLiteral("scanCodeOf %1").arg(hex(quintptr(virtualKey))));
    const virtualkeys::Key *key = virtualkeys::find(virtualKey);
    // A key missing from the table gives 0.
    return key ? key->pcScanCode : 0;
}

void FakeTerminal::sendScanCode(int scanCode, bool keyUp)
{
    log(QStringLiteral("scanCode %1 %2").arg(hex(quintptr(scanCode)), keyUp ? "up" : "down"));
}

void FakeTerminal::sendVirtualKey(int virtualKey, bool keyUp)
{
    // A key the desktop platform cannot send is refused here too, so that a test sees it missing.
    log(QStringLiteral("virtualKey %1 %2%3")
            .arg(hex(quintptr(virtualKey)), keyUp ? "up" : "down", virtualkeys::find(virtualKey) ? "" : " refused"));
}

void FakeTerminal::moveCursor(const QPoint &screenPoint)
{
    log(QStringLiteral("moveCursor %1 %2").arg(screenPoint.x()).arg(screenPoint.y()));
}

void FakeTerminal::sendLeftButton(bool buttonUp)
{
    log(QStringLiteral("leftButton %1").arg(buttonUp ? "up" : "down"));
}

void FakeTerminal::setClipboardText(const QString &text)
{
    log(QStringLiteral("setClipboardText %1").arg(text));
    clipboard = text;
}

QString FakeTerminal::clipboardText()
{
    // Reading adds no line to the log, unlike setClipboardText.
    return clipboard;
}

QString FakeTerminal::processImagePath(ProcessId process)
{
    log(QStringLiteral("processImagePath %1").arg(process));
    for (const Process &p : qAsConst(processes))
        if (p.id == process)
            return p.imagePath;
    return QString();
}

QList<ProcessEntry> FakeTerminal::processSnapshot()
{
    log(QStringLiteral("processSnapshot"));
    QList<ProcessEntry> entries;
    for (const Process &p : qAsConst(processes))
        entries.append({p.id, p.exeName});
    return entries;
}

ProcessHandle FakeTerminal::openProcess(ProcessId process, quint32 access)
{
    log(QStringLiteral("openProcess %1 %2").arg(process).arg(hex(access)));
    // A blocked id and an unscripted one both give 0. Otherwise the handle follows from the id:
    // process 5 gives 0x1005.
    if (unopenable.contains(process))
        return 0;
    for (const Process &p : qAsConst(processes))
        if (p.id == process)
            return handleOf(process);
    return 0;
}

RemoteAddress FakeTerminal::allocateMemory(ProcessHandle process, int size)
{
    log(QStringLiteral("allocateMemory %1 %2").arg(hex(process)).arg(size));
    if (allocationFails)
        return 0;
    // The counter only grows, so a freed address is not handed out again: the first two
    // allocations get 0x7f0000 and 0x7f0100. A failed allocation uses up no number.
    const RemoteAddress address = addressOf(allocations++);
    memory.insert(address, QByteArray(size, '\0'));
    return address;
}

bool FakeTerminal::writeMemory(ProcessHandle process, RemoteAddress address, const QByteArray &bytes)
{
    log(QStringLiteral("writeMemory %1 %2 [%3]").arg(hex(process), hex(address), hexBytes(bytes)));
    // Accepts only the start address of a buffer not yet freed, and only bytes that fit: five
    // bytes into a buffer of four fail and change nothing.
    if (writeFails || !memory.contains(address) || freed.contains(address) || bytes.size() > memory.value(address).size())
        return false;
    // Overwrites from the front; the buffer keeps its size and its remaining bytes.
    memory[address].replace(0, bytes.size(), bytes);
    return true;
}

void FakeTerminal::freeMemory(ProcessHandle process, RemoteAddress address)
{
    log(QStringLiteral("freeMemory %1 %2").arg(hex(process), hex(address)));
    // The buffer stays in memory, so its content can still be inspected; the mark is what makes
    // later writes fail.
    freed.insert(address);
}

void FakeTerminal::closeProcess(ProcessHandle process)
{
    log(QStringLiteral("closeProcess %1").arg(hex(process)));
}

void FakeTerminal::sleep(int ms)
{
    log(QStringLiteral("sleep %1").arg(ms));
}

void FakeTerminal::sleepThen(int ms, QObject *context, std::function<void()> next)
{
    log(QStringLiteral("sleep %1").arg(ms));
    // The zero timer keeps the step asynchronous: next runs after control returns to the event
    // loop, and is dropped if context is destroyed first.
    QTimer::singleShot(0, context, std::move(next));
}

void FakeTerminal::closeWindow(WindowId window)
{
    // Removal shifts later windows down, so the index steps back to look at the one that moved in.
    // Without that, the second of two adjacent matches would be skipped.
    for (int i = 0; i < windows.size(); ++i)
        if (windows.at(i).id == window)
            windows.removeAt(i--);
    if (foreground == window)
        foreground = 0;
}
