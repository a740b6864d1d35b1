/*
 * Shortens plain text and markup to a character limit; both cutters reserve one character for the
 * ellipsis and step back over half a surrogate pair.
 */
#include "textcap.h"

#include <QLabel>

namespace textcap {

namespace {
const QChar ELLIPSIS(0x2026);

// The length of a cut at most `keep` characters long that does not split a surrogate pair.
int cutAt(const QString &text, int keep)
{
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return keep;
}
}

QString capped(const QString &text, int limit)
{
    if (text.size() <= limit || limit <= 0)
        return limit <= 0 ? QString() : text;
    return text.left(cutAt(text, limit - 1)) + ELLIPSIS;
}

QString cappedHtml(const QString &html, int limit)
{
    if (html.size() <= limit || limit <= 0)
        return limit <= 0 ? QString() : html;
    int keep = cutAt(html, limit - 1);
    // With limit 8, "<b>ab</b>" gives keep 7; the "<" at 5 has no ">" after it, so the result is
    // "<b>ab…".
    const int open = html.lastIndexOf(QLatin1Char('<'), keep - 1);
    if (open >= 0 && html.lastIndexOf(QLatin1Char('>'), keep - 1) < open)
        keep = open;
    return html.left(keep) + ELLIPSIS;
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(capped(text, LABEL));
}

}
