#include "stylesheets.h"

#include <QString>
#include <QWidget>

namespace stylesheets {

void change(QWidget *widget, const QString &sheet)
{
    if (widget && widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

}
