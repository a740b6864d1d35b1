#pragma once

// The sortable tables of the auction pages.
namespace auctionsort {
// Adds the family's rows to the sort mechanism; Widget::addSortRows calls it.
void addSortRows();
}
