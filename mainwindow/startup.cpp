#include "mainwindow/widget.h"

// Start-up phases; filled in as the start-up state lands.
void Widget::setupHideKey() {}
void Widget::setupCollator()
{
    collator.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
}
void Widget::startUpdateCheck() {}
void Widget::setupKeyboardFilter() {}
void Widget::readScreenSize() {}
void Widget::readStartupSettings() {}
void Widget::fetchStartupData() {}
void Widget::readDataFiles() {}
void Widget::buildTradingDays() {}
