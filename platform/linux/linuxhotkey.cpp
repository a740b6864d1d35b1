/*
 * Turns a virtual key into a grab on the X11 root window and reports each press through the
 * pressed signal with the caller's id. Registration opens the connection on first use, goes from
 * virtual key to keysym to keycode, grabs the key and checks the recorded X error. Presses then
 * arrive through the socket notifier. The map from id to keycode joins the two halves and holds
 * only grabs that succeeded.
 */
#include "linuxhotkey.h"

#include <QDebug>
#include <QSocketNotifier>

#include "platform/linux/x11display.h"
#include "platform/virtualkeys.h"

#include <X11/Xlib.h>

namespace {
// The key counts also while Caps Lock or Num Lock is on.
const unsigned int LOCK_MODIFIERS[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
}

LinuxHotKey::LinuxHotKey(const QByteArray &displayName, QObject *parent)
    : GlobalHotKey(parent), displayName(displayName)
{
}

LinuxHotKey::~LinuxHotKey()
{
    // The notifier goes first, as it watches the descriptor that closing the connection gives up.
    delete notifier;
    x11::closeDisplay(connection);
}

Display *LinuxHotKey::display()
{
    if (!opened) {
        // Set before the attempt, so a display that failed to open is not tried again.
        opened = true;
        connection = x11::openDisplay(displayName);
        if (connection) {
            notifier = new QSocketNotifier(ConnectionNumber(connection), QSocketNotifier::Read);
            connect(notifier, &QSocketNotifier::activated, this, &LinuxHotKey::readEvents);
        }
    }
    return connection;
}

void LinuxHotKey::grab(int keycode, bool on)
{
    Display *d = display();
    const Window root = DefaultRootWindow(d);
    for (unsigned int modifiers : LOCK_MODIFIERS) {
        if (on)
            XGrabKey(d, keycode, modifiers, root, False, GrabModeAsync, GrabModeAsync);
        else
            XUngrabKey(d, keycode, modifiers, root);
    }
    // Errors come back asynchronously: the sync waits until the server has handled these requests,
    // so takeLastError() can see a refusal.
    XSync(d, False);
}

bool LinuxHotKey::registerKey(QWidget *, int id, int virtualKey)
{
    Display *d = display();
    if (!d)
        return false;
    const unsigned long keysym = x11::keysymOfVirtualKey(virtualKey);
    const int keycode = keysym ? XKeysymToKeycode(d, keysym) : 0;
    if (!keycode) {
        qWarning().noquote() << "hot key" << virtualkeys::nameOf(virtualKey) << "not registered: no such key here";
        return false;
    }
    // An id holds one key. The old grab is released first and stays released if the new one fails.
    if (keycodes.contains(id))
        unregisterKey(id);
    // Drops an error left by an earlier request, which would otherwise be taken for a refusal of
    // this grab.
    x11::takeLastError();
    grab(keycode, true);
    // Another client holding the key answers the grab with an access error.
    if (x11::takeLastError() != 0) {
        // Some of the four lock combinations may have been granted, so all are released.
        grab(keycode, false);
        x11::takeLastError();
        // Nothing else tells the user why the key does nothing.
        qWarning().noquote() << "hot key" << virtualkeys::nameOf(virtualKey)
                             << "not registered: another program holds it";
        return false;
    }
    keycodes.insert(id, keycode);
    // The sync may have queued events that the notifier will not see.
    readEvents();
    return true;
}

void LinuxHotKey::unregisterKey(int id)
{
    if (!keycodes.contains(id) || !display())
        return;
    grab(keycodes.take(id), false);
    x11::takeLastError();
}

bool LinuxHotKey::isAvailable() const
{
    return const_cast<LinuxHotKey *>(this)->display() != nullptr;
}

void LinuxHotKey::readEvents()
{
    Display *d = connection;
    if (!d)
        return;
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type != KeyPress)
            continue;
        for (auto it = keycodes.constBegin(); it != keycodes.constEnd(); ++it)
            if (int(event.xkey.keycode) == it.value())
                Q_EMIT pressed(it.key());
    }
}
