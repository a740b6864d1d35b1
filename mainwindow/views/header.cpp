#include "mainwindow/widget.h"

void Widget::updateHeaderDatas() {}
