#pragma once

#include <QString>

namespace eastmoney {
// East Money's security id of a stock: "1." for Shanghai, "0." for Shenzhen and Beijing, then the six digits.
// Takes a code with its market letters ("SH600519", "BJ920099") or a bare six-digit code, whose market follows
// from its first digit.
QString secid(const QString &code);
}
