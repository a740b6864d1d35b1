/*
 * Answers questions about windows over one X connection, opened at the first need, and types keys
 * and moves the mouse through XTest; process facts come from /proc and the clipboard from Qt. The
 * window methods get the connection from display(), read properties of the root or of a window
 * through the helpers at the top, and give empty results when there is no connection. A window may
 * vanish between being listed and being asked about, so failed requests are normal: they land in
 * the shared error record of x11display. Several methods empty that record when done, and
 * setForegroundWindow reads it as the verdict on its own requests.
 */
#include "x11terminal.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include "platform/linux/wineprocess.h"
#include "platform/linux/x11display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {
// Registered window messages have ids from here up, as on Windows.
constexpr unsigned FIRST_MESSAGE_ID = 0xC000;
// How long the window manager may take to bring a window to the front.
constexpr int ACTIVATION_WAIT_MS = 1000;
// With the wait above, this allows at most about 200 looks at the active window.
constexpr int ACTIVATION_POLL_MS = 5;

// False lets the server create a name it does not know yet, so a query for a property nobody has
// set simply finds nothing.
Atom atom(Display *display, const char *name)
{
    return XInternAtom(display, name, False);
}

// The items of a 32-bit property (windows, cardinals), empty when the window has none.
QList<unsigned long> cardinals(Display *display, Window window, const char *name, Atom type)
{
    // One request reads up to 4096 items; a longer list is cut there, as the rest reported in
    // after is not fetched.
    QList<unsigned long> values;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // Success alone does not mean there is a value: a missing property also succeeds, with format
    // 0, and one of another type comes back without items.
    if (XGetWindowProperty(display, window, atom(display, name), 0, 4096, False, type, &actualType, &format, &count,
                           &after, &data) == Success
        && data && format == 32) {
        // Xlib delivers 32-bit items as an array of C longs, 8 bytes each on a 64-bit system, so
        // reading them as 32-bit integers would take the upper halves for items.
        const auto *items = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            values.append(items[i]);
    }
    // Xlib may allocate a buffer even for an empty or mismatched property, so freeing depends on
    // the pointer and not on the checks above.
    if (data)
        XFree(data);
    return values;
}

QString utf8Property(Display *display, Window window, const char *name)
{
    QString text;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // The length counts 32-bit units, so 4096 admits 16384 bytes of text, while count is in bytes
    // because the format is 8.
    if (XGetWindowProperty(display, window, atom(display, name), 0, 4096, False, atom(display, "UTF8_STRING"),
                           &actualType, &format, &count, &after, &data) == Success
        && data && format == 8)
        text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
    if (data)
        XFree(data);
    return text;
}

QString windowTitle(Display *display, Window window)
{
    // The UTF-8 title is preferred; the older WM_NAME, in an encoding the client chose, is
    // converted only when that one is missing or empty.
    const QString name = utf8Property(display, window, "_NET_WM_NAME");
    if (!name.isEmpty())
        return name;
    XTextProperty property {};
    QString text;
    if (XGetWMName(display, window, &property) && property.value) {
        char **list = nullptr;
        int count = 0;
        // A positive result counts characters that could not be converted and still yields a list;
        // only negative values are errors, hence >= rather than ==.
        if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list && count > 0)
            text = QString::fromUtf8(list[0]);
        if (list)
            XFreeStringList(list);
        XFree(property.value);
    }
    return text;
}

QString windowClass(Display *display, Window window)
{
    XClassHint hint {};
    QString text;
    if (XGetClassHint(display, window, &hint)) {
        // WM_CLASS holds a class and an instance name; the instance name stands in when the class
        // is empty.
        text = QString::fromUtf8(hint.res_class ? hint.res_class : "");
        if (text.isEmpty() && hint.res_name)
            text = QString::fromUtf8(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
        if (hint.res_name)
            XFree(hint.res_name);
    }
    return text;
}

// Tells application windows from bare helper windows under the root. The strings do not matter
// here, but Xlib allocated them, so they are freed.
bool hasClassHint(Display *display, Window window)
{
    XClassHint hint {};
    if (!XGetClassHint(display, window, &hint))
        return false;
    if (hint.res_class)
        XFree(hint.res_class);
    if (hint.res_name)
        XFree(hint.res_name);
    return true;
}
}

X11Terminal::X11Terminal(const QByteArray &displayName) : displayName(displayName) {}

X11Terminal::~X11Terminal()
{
    x11::closeDisplay(connection);
}

Display *X11Terminal::display()
{
    if (!opened) {
        // Set before the attempt, so a failed opening is remembered as null and not tried again on
        // each call.
        opened = true;
        connection = x11::openDisplay(displayName);
    }
    return connection;
}

bool X11Terminal::hasDisplay()
{
    return display() != nullptr;
}

bool X11Terminal::hasXTest()
{
    Display *d = display();
    if (!d)
        return false;
    // Asked of the server once and then kept as 0 or 1, which saves a round trip for each key.
    // Without a display it stays -1.
    if (xtest < 0) {
        int event = 0, error = 0, major = 0, minor = 0;
        xtest = XTestQueryExtension(d, &event, &error, &major, &minor) ? 1 : 0;
    }
    return xtest == 1;
}

// The property is read anew on each call, so a manager that starts later is noticed.
bool X11Terminal::hasWindowManager()
{
    Display *d = display();
    return d && !cardinals(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).isEmpty();
}

QList<WindowId> X11Terminal::topLevelWindows()
{
    QList<WindowId> windows;
    Display *d = display();
    if (!d)
        return windows;
    const Window root = DefaultRootWindow(d);
    // The window manager's lists hold the client windows, also when it puts them into frames of its own. The
    // stacking list runs bottom to top; the front window comes first here, as a terminal's title may also be a
    // browser tab's behind it. The plain client list is in mapping order, for managers without the other.
    const QList<unsigned long> stacked = cardinals(d, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    // An empty list looks the same as a missing property, so a manager with no clients also falls
    // through to the next source.
    if (!stacked.isEmpty()) {
        // A stacking list of 5, 7, 9 comes out as 9, 7, 5.
        for (int i = stacked.size(); i-- > 0;)
            windows.append(stacked.at(i));
        return windows;
    }
    const QList<unsigned long> clients = cardinals(d, root, "_NET_CLIENT_LIST", XA_WINDOW);
    if (!clients.isEmpty()) {
        for (unsigned long w : clients)
            windows.append(w);
        return windows;
    }
    // No window manager: the clients are the root's children that name their class, topmost first.
    Window rootReturn = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, root, &rootReturn, &parent, &children, &count) && children) {
        // XQueryTree lists children bottom to top. Testing before the decrement lets the unsigned
        // index stop at 0 without wrapping, also when count is 0.
        for (unsigned int i = count; i-- > 0;)
            if (hasClassHint(d, children[i]))
                windows.append(children[i]);
        XFree(children);
    }
    return windows;
}

void X11Terminal::enumWindows(const std::function<bool(const TopLevelWindow &)> &visit)
{
    // This may be null, but then topLevelWindows is empty and the loop never uses it.
    Display *d = display();
    for (WindowId id : topLevelWindows()) {
        XWindowAttributes attributes {};
        // The window was closed after the list was read; skip it and go on.
        if (!XGetWindowAttributes(d, id, &attributes))
            continue;
        TopLevelWindow window;
        window.id = id;
        window.className = windowClass(d, id);
        window.title = windowTitle(d, id);
        const QList<unsigned long> pid = cardinals(d, id, "_NET_WM_PID", XA_CARDINAL);
        // The client sets this property itself, so 0 means that the window does not say, not that
        // it has no process.
        window.processId = pid.isEmpty() ? 0 : ProcessId(pid.first());
        // Viewable requires the window and all its ancestors to be mapped, so a window unmapped on
        // being minimised counts as not visible.
        window.visible = attributes.map_state == IsViewable;
        // X has no disabled windows.
        window.enabled = true;
        if (!visit(window))
            return;
    }
    // Windows closed during the walk leave errors behind; drop them so that a later call does not
    // take them for its own.
    x11::takeLastError();
}

bool X11Terminal::isWindow(WindowId window)
{
    Display *d = display();
    if (!d || !window)
        return false;
    XWindowAttributes attributes {};
    // The call waits for the server's reply, so a bad window's error has been recorded by the time
    // it is cleared below.
    const bool exists = XGetWindowAttributes(d, window, &attributes) != 0;
    x11::takeLastError();
    return exists;
}

ProcessId X11Terminal::windowProcessId(WindowId window)
{
    Display *d = display();
    if (!d || !window)
        return 0;
    const QList<unsigned long> pid = cardinals(d, window, "_NET_WM_PID", XA_CARDINAL);
    x11::takeLastError();
    return pid.isEmpty() ? 0 : ProcessId(pid.first());
}

WindowId X11Terminal::foregroundWindow()
{
    Display *d = display();
    if (!d)
        return 0;
    const Window root = DefaultRootWindow(d);
    if (hasWindowManager()) {
        // The manager's own word is used rather than the input focus, which may sit on a child
        // window.
        const QList<unsigned long> active = cardinals(d, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return active.isEmpty() ? 0 : active.first();
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // Both are special values rather than windows: no focus at all, and focus that follows the
    // pointer.
    if (focus == None || focus == PointerRoot)
        return 0;
    // The focus may sit on a child; the top-level window is the ancestor just below the root.
    const QList<WindowId> tops = topLevelWindows();
    // Climbs parent by parent: with focus on a text field inside a listed window, the field is not
    // in tops, its parent is tried next, and so on until a listed window or the root.
    for (Window w = focus; w && w != root;) {
        if (tops.contains(w))
            return w;
        Window rootReturn = 0, parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &rootReturn, &parent, &children, &count))
            break;
        // Only the parent is wanted, but Xlib allocates the child list as well.
        if (children)
            XFree(children);
        w = parent;
    }
    x11::takeLastError();
    return 0;
}

bool X11Terminal::setForegroundWindow(WindowId window)
{
    Display *d = display();
    // isWindow also empties the error record, so the result at the end does not count older
    // failures.
    if (!d || !isWindow(window))
        return false;
    if (hasWindowManager()) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom(d, "_NET_ACTIVE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // asked for by the user's action
        event.xclient.data.l[1] = CurrentTime;
        // Sent to the root with these masks, the request reaches the window manager, which listens
        // there on behalf of other clients.
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XRaiseWindow(d, window);
        XSync(d, False);
        // The manager activates the window when it gets to the request; keys sent before would go elsewhere.
        QElapsedTimer waited;
        waited.start();
        // A window that is already active passes at once; one the manager refuses to activate
        // costs the full wait and gives false.
        while (foregroundWindow() != window) {
            if (waited.elapsed() > ACTIVATION_WAIT_MS)
                return false;
            QThread::msleep(ACTIVATION_POLL_MS);
        }
    } else {
        XRaiseWindow(d, window);
        // Focusing a window that is not viewable is an X error, which the check below turns into
        // false.
        XSetInputFocus(d, window, RevertToParent, CurrentTime);
    }
    // Errors arrive asynchronously; without this round trip the record could be read before the
    // failure is in it.
    XSync(d, False);
    return x11::takeLastError() == 0;
}

unsigned X11Terminal::registerWindowMessage(const QString &name)
{
    auto found = messageIds.constFind(name);
    if (found != messageIds.constEnd())
        return found.value();
    // Names are never removed, so the size is always the next free number: the first name gets
    // 0xC000, the second 0xC001. The ids hold only within this object.
    const unsigned id = FIRST_MESSAGE_ID + unsigned(messageIds.size());
    messageIds.insert(name, id);
    return id;
}

bool X11Terminal::postMessage(WindowId, unsigned, quintptr, qintptr)
{
    return false;
}

bool X11Terminal::sendMessage(WindowId, unsigned, quintptr, qintptr, int)
{
    return false;
}

int X11Terminal::scanCodeOf(int virtualKey)
{
    Display *d = display();
    const unsigned long keysym = x11::keysymOfVirtualKey(virtualKey);
    if (!d || !keysym)
        return 0;
    // The result is a packed X keystroke, not the PC scan code of the virtualkeys table: keycode
    // 10 with Shift (mask 1) gives 0x10A. Pass it to sendScanCode unchanged.
    return x11::keystrokeOf(d, keysym);
}

void X11Terminal::sendScanCode(int scanCode, bool keyUp)
{
    if (!scanCode || !hasXTest())
        return;
    x11::sendKeystroke(display(), scanCode, keyUp);
}

void X11Terminal::sendVirtualKey(int virtualKey, bool keyUp)
{
    // A key the layout does not bear gives 0, which sendScanCode ignores.
    sendScanCode(scanCodeOf(virtualKey), keyUp);
}

void X11Terminal::moveCursor(const QPoint &screenPoint)
{
    if (!hasXTest())
        return;
    // Screen -1 means the one the pointer is on. The last argument is a delay, and CurrentTime is
    // 0, so the move happens at once.
    XTestFakeMotionEvent(display(), -1, screenPoint.x(), screenPoint.y(), CurrentTime);
    // Requests wait in Xlib's buffer; without the flush the move could stay there until some later
    // call.
    XFlush(display());
}

void X11Terminal::sendLeftButton(bool buttonUp)
{
    if (!hasXTest())
        return;
    XTestFakeButtonEvent(display(), Button1, buttonUp ? False : True, CurrentTime);
    XFlush(display());
}

void X11Terminal::setClipboardText(const QString &text)
{
    // Only a GUI application has a clipboard; under a plain QCoreApplication the text is dropped.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}

QString X11Terminal::clipboardText()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::clipboard()->text();
    return QString();
}

QString X11Terminal::processImagePath(ProcessId process)
{
    if (process <= 0)
        return QString();
    const QString folder = QStringLiteral("/proc/%1/").arg(process);
    QFile cmdline(folder + QStringLiteral("cmdline"));
    const QStringList commandLine = cmdline.open(QIODevice::ReadOnly) ? wine::splitNulls(cmdline.readAll())
                                                                       : QStringList();
    // The image of a Windows program is Wine's loader; the program is the one its command line names.
    if (wine::namesWindowsProgram(commandLine)) {
        QFile environFile(folder + QStringLiteral("environ"));
        // Without the environment the Wine prefix is unknown, so the answer is empty rather than
        // the loader's path.
        if (!environFile.open(QIODevice::ReadOnly))
            return QString();
        const QStringList environment = wine::splitNulls(environFile.readAll());
        // The prefix comes from the process's own environment, its drive links from the prefix,
        // and only with those can the Windows path be mapped to a file.
        return wine::programPath(commandLine, environment, wine::driveLinks(wine::prefixOf(environment)));
    }
    return QFileInfo(folder + QStringLiteral("exe")).symLinkTarget();
}

QList<ProcessEntry> X11Terminal::processSnapshot()
{
    QList<ProcessEntry> entries;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // Folders with a numeric name are processes; others, such as sys, are skipped.
        bool number = false;
        const ProcessId id = name.toLongLong(&number);
        if (!number)
            continue;
        // The command name is what ps shows; for a program run by a Windows loader it is the program's own name.
        QFile comm(QStringLiteral("/proc/%1/comm").arg(name));
        // The process may have ended since the folder was listed.
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        // The kernel ends the name with a newline and keeps at most 15 bytes of it, so
        // longprogramname.exe appears as longprogramname.
        entries.append({id, QString::fromUtf8(comm.readAll()).trimmed()});
    }
    return entries;
}

// No handle is ever given out, so the memory methods below have nothing to act on.
ProcessHandle X11Terminal::openProcess(ProcessId, quint32)
{
    return 0;
}

RemoteAddress X11Terminal::allocateMemory(ProcessHandle, int)
{
    return 0;
}

bool X11Terminal::writeMemory(ProcessHandle, RemoteAddress, const QByteArray &)
{
    return false;
}

void X11Terminal::freeMemory(ProcessHandle, RemoteAddress) {}

void X11Terminal::closeProcess(ProcessHandle) {}

void X11Terminal::sleep(int ms)
{
    // ms must not be negative, as the cast would make it an enormous wait.
    QThread::msleep(ulong(ms));
}
