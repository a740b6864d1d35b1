/*
 * Compares style sheets without their insignificant white space, so that a widget is restyled only
 * when its sheet really differs.
 */
#include "stylesheets.h"

#include <QString>
#include <QWidget>

namespace stylesheets {

namespace {
bool isPunctuation(QChar c)
{
    return c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char(':') || c == QLatin1Char(';')
           || c == QLatin1Char(',');
}

QString normalised(const QString &sheet)
{
    QString out;
    out.reserve(sheet.size());
    bool space = false;
    for (const QChar c : sheet) {
        if (c.isSpace()) {
            space = true;
            continue;
        }
        // A space is only noted, then written before the next character if neither neighbour is
        // punctuation: "a : b  c" becomes "a:b c", and spaces at both ends vanish.
        if (space && !out.isEmpty() && !isPunctuation(c) && !isPunctuation(out.back()))
            out.append(QLatin1Char(' '));
        space = false;
        out.append(c);
    }
    return out;
}
}

bool same(const QString &a, const QString &b)
{
    return a == b || normalised(a) == normalised(b);
}

void change(QWidget *widget, const QString &sheet)
{
    if (widget && !same(widget->styleSheet(), sheet))
        widget->setStyleSheet(sheet);
}

}
