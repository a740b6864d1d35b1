#pragma once

#include <QString>

// A message box titled "提示" that closes itself after ms milliseconds; returns at once. GUI thread only.
void showTimedMessage(const QString &message, int ms);
