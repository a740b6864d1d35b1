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

    bool drops(const QString &code, const QString &name) const;
};
