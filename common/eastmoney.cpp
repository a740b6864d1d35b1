/*
 * Swaps a leading SH, SZ or BJ, in either case, for the market number; a bare code starting with 6
 * gets "1.".
 */
#include "eastmoney.h"

namespace eastmoney {

QString secid(const QString &code)
{
    const QString market = code.left(2).toUpper();
    if (market == QLatin1String("SH"))
        return QStringLiteral("1.") + code.mid(2);
    if (market == QLatin1String("SZ") || market == QLatin1String("BJ"))
        return QStringLiteral("0.") + code.mid(2);
    return (code.startsWith(QLatin1Char('6')) ? QStringLiteral("1.") : QStringLiteral("0.")) + code;
}

}
