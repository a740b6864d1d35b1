/*
 * Keeps one table of keys, built on first use and unchanged afterwards, so pointers to its rows
 * stay valid; lookups scan it row by row.
 */
#include "virtualkeys.h"

#include <QVector>

#include <X11/keysym.h>

namespace {
const QVector<virtualkeys::Key> &keys()
{
    static const QVector<virtualkeys::Key> table = [] {
        QVector<virtualkeys::Key> t = {
            {0x0D, "Enter", 0x1C, XK_Return},
            {0x10, "Shift", 0x2A, XK_Shift_L},
            {0x11, "Ctrl", 0x1D, XK_Control_L},
            {0x12, "Alt", 0x38, XK_Alt_L},
            {0x1B, "ESC", 0x01, XK_Escape},
        };
        static const char *const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        // The 0 key sits after 9, so it has 0x0B, while 1 to 9 run from 0x02 to 0x0A: 5 gives 0x01
        // + 5 = 0x06.
        for (int d = 0; d <= 9; ++d)
            t.append({'0' + d, digits[d], d == 0 ? 0x0B : 0x01 + d, XK_0 + unsigned(d)});
        // Letters by keyboard row, as the scan codes run.
        static const char *const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        static const int starts[] = {0x10, 0x1E, 0x2C};
        static const char *const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                              "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // W is row 0, position 1: scan code 0x10 + 1 = 0x11, letter 22, keysym XK_a + 22, which is
        // XK_w. The lower-case symbol is the one typed without Shift.
        for (int r = 0; r < 3; ++r)
            for (int i = 0; rows[r][i]; ++i) {
                const int letter = rows[r][i] - 'A';
                t.append({rows[r][i], letters[letter], starts[r] + i, XK_a + unsigned(letter)});
            }
        static const char *const functions[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                                "F7", "F8", "F9", "F10", "F11", "F12"};
        // F10 ends the first run at 0x3B + 9 = 0x44; F11 and F12 lie apart at 0x57 and 0x58.
        for (int f = 0; f < 12; ++f)
            t.append({0x70 + f, functions[f], f < 10 ? 0x3B + f : 0x57 + (f - 10), XK_F1 + unsigned(f)});
        return t;
    }();
    return table;
}
}

const virtualkeys::Key *virtualkeys::find(int virtualKey)
{
    for (const Key &key : keys())
        if (key.virtualKey == virtualKey)
            return &key;
    return nullptr;
}

QString virtualkeys::nameOf(int virtualKey)
{
    if (const Key *key = find(virtualKey))
        return QString::fromLatin1(key->name);
    return QStringLiteral("0x") + QString::number(virtualKey, 16);
}
