#pragma once

#include <QString>

// End of the intraday window ("0925" to "1500") for the REnd field of VRN requests started for a date
// ("yyyy-MM-dd"). A past date gets the whole day; today follows the clock, in steps of five minutes.
// Both read the time only through Clock, so any thread may call them.

// Rounds down; the midday pause lasts until 13:05. A text that is no date counts as today.
QString currentREnd(const QString &date);
// Rounds to the nearest five minutes; the midday pause ends at 13:00. A text that is no date gets "1500".
QString currentREndRounded(const QString &date);
