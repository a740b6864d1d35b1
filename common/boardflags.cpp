/*
 * Tests a stock against each set flag in turn: one match drops it, and with no flag set every
 * stock stays.
 */
#include "boardflags.h"

bool BoardFlags::drops(const QString &code, const QString &name) const
{
    if (st && name.contains(QLatin1String("ST"), Qt::CaseInsensitive))
        return true;
    if (kc && code.startsWith(QLatin1String("688")))
        return true;
    // Two digits cover both 300 and 301 codes.
    if (cy && code.startsWith(QLatin1String("30")))
        return true;
    if (zhuban && (code.startsWith(QLatin1String("00")) || code.startsWith(QLatin1String("60"))))
        return true;
    if (bj && code.startsWith(QLatin1String("92")))
        return true;
    return false;
}
