/*
 * Checks that texts have the form of codes, dates, ids, cookies or host settings, and converts
 * text for use in an address or a file name. The pattern checks match the whole text, so an empty
 * one fails them, while isCookieText accepts it. Where a pattern cannot express a range, a second
 * step follows it. The static patterns are built on first use and then shared by later calls.
 */
#include "validate.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <QUrl>

namespace validate {

namespace {
// The pattern over the whole text: "^...$" would also take a text with a final line break.
QString whole(const QString &pattern)
{
    return QRegularExpression::anchoredPattern(pattern);
}
}

bool isStockCode(const QString &text)
{
    static const QRegularExpression re(whole(QStringLiteral("[0-9]{6}")));
    return re.match(text).hasMatch();
}

bool isDate(const QString &text)
{
    static const QRegularExpression re(whole(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    // The pattern fixes the digits and dashes, QDate the calendar: "2024-02-30" passes the first
    // and fails the second.
    return re.match(text).hasMatch() && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

bool isTimeHHmm(const QString &text)
{
    static const QRegularExpression re(whole(QStringLiteral("[0-9]{4}")));
    // "2359" passes; "2360" has four digits but is no time.
    return re.match(text).hasMatch() && QTime::fromString(text, QStringLiteral("HHmm")).isValid();
}

bool isNumericId(const QString &text)
{
    static const QRegularExpression re(whole(QStringLiteral("[0-9]+")));
    return re.match(text).hasMatch();
}

bool isAlnumId(const QString &text)
{
    static const QRegularExpression re(whole(QStringLiteral("[A-Za-z0-9_.\\-]+")));
    // Single dots are allowed, two in a row are not: "a.b" passes, "a..b" fails.
    return re.match(text).hasMatch() && !text.contains(QLatin1String(".."));
}

bool isPlainId(const QString &text)
{
    static const QRegularExpression re(whole(QStringLiteral("[A-Za-z0-9_\\-]+")));
    return re.match(text).hasMatch();
}

bool isHexId(const QString &text)
{
    static const QRegularExpression re(whole(QStringLiteral("[0-9A-Fa-f]+")));
    return re.match(text).hasMatch();
}

bool isHexDashId(const QString &text)
{
    // Dashes may stand anywhere, so no grouping is checked and "-" alone passes.
    static const QRegularExpression re(whole(QStringLiteral("[0-9A-Fa-f\\-]+")));
    return re.match(text).hasMatch();
}

bool isCookieList(const QString &text)
{
    // Names are header tokens; values cookie octets (a comma let in, as sites send it): no blank, ";" or backslash.
    static const QString pair = QStringLiteral("[!#$%&'*+.^_`|~0-9A-Za-z\\-]+="
                                               "(?:\"[\\x21\\x23-\\x2B\\x2D-\\x3A\\x3C-\\x5B\\x5D-\\x7E]*\""
                                               "|[\\x21\\x23-\\x3A\\x3C-\\x5B\\x5D-\\x7E]*)");
    // "a=1; b=2;" and "a=" match, "a" without an equals sign does not. A double quote is accepted
    // only as a pair around a whole value.
    static const QRegularExpression re(whole(QStringLiteral(" *%1(?: *; *%1)* *;? *").arg(pair)));
    return re.match(text).hasMatch();
}

bool isHostSetting(const QString &text)
{
    static const QRegularExpression re(whole(QStringLiteral(
        "(?:https?://)?(?:[A-Za-z0-9](?:[A-Za-z0-9\\-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9\\-]*[A-Za-z0-9])?)*"
        "|\\[[0-9A-Fa-f:.]+\\])(?::[0-9]{1,5})?(?:/[A-Za-z0-9._~/\\-]*)?")));
    if (!re.match(text).hasMatch())
        return false;
    // A port goes with a scheme; a bare name is https on the standard port.
    const bool hasScheme = text.contains(QLatin1String("://"));
    // The scheme goes first, so that its colon is not taken for the one before a port.
    const QString rest = hasScheme ? text.mid(text.indexOf(QLatin1String("://")) + 3) : text;
    const QString authority = rest.section(QLatin1Char('/'), 0, 0);
    const int colon = authority.lastIndexOf(QLatin1Char(':'));
    // In "[::1]" the last colon lies before the bracket, so there is no port; in "[::1]:8080" it
    // lies after. Without colon and bracket both positions are -1, which also means no port.
    const bool hasPort = colon > authority.lastIndexOf(QLatin1Char(']'));
    // The pattern lets five digits through, up to 99999, so the upper bound is tested here.
    if (hasPort && authority.mid(colon + 1).toInt() > 65535)
        return false;
    return hasScheme || !hasPort;
}

bool isCookieText(const QString &text)
{
    // Control characters, line breaks among them, would break up a header line; characters beyond
    // ASCII pass.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QString encodeText(const QString &text)
{
    // The encoded bytes are plain ASCII, so fromLatin1 loses nothing: "a b&c" becomes "a%20b%26c".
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
    // Runs after the separators are gone, as "./." only then becomes "..". One replacement turns
    // "...." into "..", hence the loop. The result may be empty.
    while (out.contains(QLatin1String("..")))
        out.replace(QLatin1String(".."), QLatin1String("."));
    return out.trimmed();
}

}
