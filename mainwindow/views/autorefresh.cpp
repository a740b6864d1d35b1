#include "mainwindow/widget.h"

void Widget::onPageChanged(int) {}
