#pragma once

class QString;
class QWidget;

namespace stylesheets {
// Whether two sheets say the same but for the white space that style sheets ignore (around "{", "}", ":", ";", ","
// and runs of it).
bool same(const QString &a, const QString &b);
// Sets the widget's style sheet only where it says something other than the one it has. Qt repolishes the widget
// and everything in it on every set, the same sheet again included: page 47's boxes, restyled by each fill with
// their construction's sheets but for spaces, cost more than the fill.
void change(QWidget *widget, const QString &sheet);
}
