#include "pinyin.h"

// Generated data, one letter per code point from U+4E00 (common/pinyintable.cpp).
extern const char PINYIN_INITIALS[20903];

namespace {
const ushort TABLE_FIRST = 0x4E00;
const int TABLE_SIZE = 20902;
}

QString toPinyinInitials(const QString &text)
{
    QString source = text;
    // Block names read 增长 as "ZC"; the table alone would give "ZZ".
    source.replace(QStringLiteral("增长"), QStringLiteral("ZC"));
    source.replace(QStringLiteral("重组"), QStringLiteral("ZZ"));

    QString result;
    result.reserve(source.size());
    for (const QChar c : source) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
            result += QChar(u >= 'a' ? u - 'a' + 'A' : u);
        else if ((u >= '0' && u <= '9') || u == '+' || u == '-' || u == '_')
            result += c;
        else if (u >= TABLE_FIRST && u - TABLE_FIRST < TABLE_SIZE)
            result += QLatin1Char(PINYIN_INITIALS[u - TABLE_FIRST]);
    }
    return result;
}
