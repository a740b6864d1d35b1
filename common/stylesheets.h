#pragma once

class QString;
class QWidget;

namespace stylesheets {
// Sets the widget's style sheet where it differs from the one it has. Qt repolishes the widget and everything in it
// on every set, the same sheet again included: a table in a box restyled by each fill cost more than the fill.
void change(QWidget *widget, const QString &sheet);
}
