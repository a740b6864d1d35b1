#pragma once

#include <QString>

// The board filters of a start signal: a set flag drops the stocks of its board.
struct BoardFlags
{
    bool st = false;     // name contains "ST", any letter case
    bool kc = false;     // STAR market, code "688..."
    bool cy = false;     // ChiNext, code "30..."
    bool zhuban = false; // main board, code "00..." or "60..."
    bool bj = false;     // Beijing exchange, code "92..." (plate stocks only)

    static BoardFlags of(bool st, bool kc, bool cy, bool zhuban)
    {
        BoardFlags flags;
        flags.st = st;
        flags.kc = kc;
        flags.cy = cy;
        flags.zhuban = zhuban;
        return flags;
    }
    bool drops(const QString &code, const QString &name) const;
};
