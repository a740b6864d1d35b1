#pragma once

#include <QString>

// Capital pinyin initials of a text, for short ASCII block-file names: '创业板' gives "CYB", '中证500' "ZZ500".
// ASCII letters (upper-cased), digits and "+-_" are kept; CJK outside U+4E00..U+9FA5 and everything else is dropped.
QString toPinyinInitials(const QString &text);
