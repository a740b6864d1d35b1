#include "mainwindow/widget.h"

// The chart dialog comes with the stock-table menus; until then a linked click shows no pictures.
void Widget::showStockChartPopup(QString code)
{
    if (!showKFlag)
        return;
    Q_UNUSED(code)
}
