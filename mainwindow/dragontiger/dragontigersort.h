#pragma once

// The sortable tables of the dragon-tiger and hot-money pages.
namespace dragontigersort {
// Adds the family's rows to the sort mechanism; Widget::addSortRows calls it.
void addSortRows();
}
