#pragma once

// The sortable tables of the scan result pages.
namespace screeningsort {
// Adds the family's rows to the sort mechanism; Widget::addSortRows calls it.
void addSortRows();
}
