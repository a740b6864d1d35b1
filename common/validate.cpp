#include "validate.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <QUrl>

namespace validate {

bool isStockCode(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{6}$"));
    return re.match(text).hasMatch();
}

bool isDate(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    return re.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

bool isTimeHHmm(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
    return re.match(text).hasMatch() && QTime::fromString(text, QStringLiteral("HHmm")).isValid();
}

bool isNumericId(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(text).hasMatch();
}

bool isAlnumId(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.\\-]+$"));
    return re.match(text).hasMatch() && !text.contains(QLatin1String(".."));
}

QString encodeText(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString plainFileName(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            continue;
        out += c;
    }
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("."));
    return out.trimmed();
}

}
