#include "mainwindow/widget.h"

// Worker registry phases; filled in as the registry lands.
void Widget::createWorkers() {}
void Widget::connectStarts() {}
void Widget::connectResults() {}
