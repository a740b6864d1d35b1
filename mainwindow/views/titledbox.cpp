/*
 * Frames a widget in a titled box that owns it; the box itself starts without a parent.
 */
#include "titledbox.h"

#include <QGroupBox>
#include <QVBoxLayout>

QGroupBox *titledBox(const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}
