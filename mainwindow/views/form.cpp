#include "mainwindow/widget.h"

// Form, frame and page phases; filled in as the form lands.
void Widget::setupForm() { resize(1280, 800); }
void Widget::setAuctionRanges() {}
void Widget::styleHeaderButtons() {}
void Widget::connectFormWidgets() {}
void Widget::buildPages() {}
void Widget::assemblePages() {}
void Widget::connectTimeWindowButtons() {}
