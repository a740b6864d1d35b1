/*
 * Opens X connections, records X errors and turns keysyms into key events sent through XTest.
 * keystrokeOf() searches the current keyboard map and packs its answer into one number, the
 * keycode in the low byte and the modifier mask above it; sendKeystroke() unpacks that number. The
 * recorded error is shared by all connections of the process, and a later error overwrites an
 * earlier one.
 */
#include "x11display.h"

#include <QVector>

#include <atomic>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "platform/virtualkeys.h"

namespace {
std::atomic<int> lastError {0};

int recordError(Display *, XErrorEvent *event)
{
    // A window that closed between two requests is an ordinary outcome here, not a reason to end the program.
    lastError = event->error_code;
    return 0;
}
}

_XDisplay *x11::openDisplay(const QByteArray &name)
{
    if (name.isEmpty())
        return nullptr;
    Display *display = XOpenDisplay(name.constData());
    // The handler applies to the whole process, not just to this connection.
    if (display)
        XSetErrorHandler(recordError);
    return display;
}

void x11::closeDisplay(_XDisplay *display)
{
    if (display)
        XCloseDisplay(display);
}

int x11::takeLastError()
{
    // Reads and resets in one step. Errors arrive late, so a caller that wants the outcome of its
    // own requests has to sync first.
    return lastError.exchange(0);
}

unsigned long x11::keysymOfVirtualKey(int virtualKey)
{
    const virtualkeys::Key *key = virtualkeys::find(virtualKey);
    return key ? key->keysym : 0;
}

namespace {
int bitCount(unsigned mask)
{
    int n = 0;
    // Each round clears the lowest set bit: 5 becomes 4, then 0, which counts two.
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

// The first key of each of the eight modifiers, 0 for a modifier no key sets.
QVector<int> modifierKeys(Display *display)
{
    QVector<int> keys(8, 0);
    XModifierKeymap *map = XGetModifierMapping(display);
    if (!map)
        return keys;
    // The map holds one row of max_keypermod keycodes for each modifier, where 0 marks an unused
    // slot.
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < map->max_keypermod; ++i)
            if (const KeyCode code = map->modifiermap[modifier * map->max_keypermod + i]) {
                keys[modifier] = code;
                break;
            }
    XFreeModifiermap(map);
    return keys;
}
}

int x11::keystrokeOf(_XDisplay *display, unsigned long keysym)
{
    if (!display || !keysym)
        return 0;
    XkbDescPtr xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!xkb)
        return 0;
    XkbStateRec state {};
    XkbGetState(display, XkbUseCoreKbd, &state);
    const QVector<int> modifiers = modifierKeys(display);
    int best = 0;
    // Higher than any real count, as a mask has at most eight bits. The scan stops at the first
    // key that needs no modifier.
    int bestCount = 99;
    for (int code = xkb->min_key_code; code <= xkb->max_key_code && bestCount > 0; ++code) {
        const int groups = XkbKeyNumGroups(xkb, code);
        if (groups == 0)
            continue;
        // A key may have fewer groups than the layout in use, so the group wraps: group 2 on a key
        // with two groups reads group 0.
        const int group = state.group % groups;
        XkbKeyTypePtr type = XkbKeyKeyType(xkb, code, group);
        for (int level = 0; level < XkbKeyGroupWidth(xkb, code, group); ++level) {
            if (XkbKeySymEntry(xkb, code, level, group) != keysym)
                continue;
            // The modifiers of the level: none for the first, else the smallest set the key's type maps to it,
            // Lock aside, as a lock key cannot be pressed and released around one key without side effects.
            int mask = level == 0 ? 0 : -1;
            for (int i = 0; level > 0 && i < type->map_count; ++i) {
                const XkbKTMapEntryRec &entry = type->map[i];
                if (!entry.active || entry.level != level || (entry.mods.mask & LockMask))
                    continue;
                if (mask < 0 || bitCount(entry.mods.mask) < bitCount(unsigned(mask)))
                    mask = entry.mods.mask;
            }
            // Still -1 when no usable entry leads to this level. A keycode above 255 would run
            // into the mask bits of the result.
            if (mask < 0 || code > 0xFF)
                continue;
            // A modifier that no key sets cannot be pressed, which rules this level out.
            bool pressable = true;
            for (int modifier = 0; modifier < 8; ++modifier)
                if ((mask & (1 << modifier)) && !modifiers.at(modifier))
                    pressable = false;
            // Strictly fewer, so among equals the lowest keycode and level win.
            if (pressable && bitCount(unsigned(mask)) < bestCount) {
                // Keycode 38 with Shift (mask 1) gives 38 + 256 = 294.
                best = code | (mask << 8);
                bestCount = bitCount(unsigned(mask));
            }
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    return best;
}

void x11::sendKeystroke(_XDisplay *display, int keystroke, bool keyUp)
{
    const unsigned code = unsigned(keystroke) & 0xFF;
    const unsigned mask = unsigned(keystroke) >> 8;
    if (!display || !code)
        return;
    const QVector<int> modifiers = mask ? modifierKeys(display) : QVector<int>();
    // Modifiers go down before the key and come up after it, in reverse order. A press therefore
    // needs a second call with keyUp set, or the modifiers stay down.
    if (!keyUp)
        for (int modifier = 0; modifier < 8; ++modifier)
            if (mask & (1u << modifier))
                XTestFakeKeyEvent(display, unsigned(modifiers.at(modifier)), True, CurrentTime);
    XTestFakeKeyEvent(display, code, keyUp ? False : True, CurrentTime);
    if (keyUp)
        for (int modifier = 8; modifier-- > 0;)
            if (mask & (1u << modifier))
                XTestFakeKeyEvent(display, unsigned(modifiers.at(modifier)), False, CurrentTime);
    // Sends the buffered events now, without waiting for the server to handle them.
    XFlush(display);
}
