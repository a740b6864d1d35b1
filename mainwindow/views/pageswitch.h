#pragma once

class QStackedLayout;

// Shows page `index` of the stack as `QStackedLayout::setCurrentIndex` does, touching only the pages that change: the
// layout turns the updates of its parent, the whole window, off and on around the switch, which walks every widget of
// every page twice and has each shown one repainted. Here only the parent is marked for the switch, and the page
// shown is painted as it is shown, with the old and new places of what the switch's layout run moved beside it.
void showStackedPage(QStackedLayout *stack, int index);
