#include "keypressfilter.h"

KEYPRESSFILTER::KEYPRESSFILTER(QObject *parent) : QObject(parent) {}

bool KEYPRESSFILTER::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}
