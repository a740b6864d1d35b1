#pragma once

// The sortable tables of the sentiment pages.
namespace sentimentsort {
// Adds the family's rows to the sort mechanism; Widget::addSortRows calls it.
void addSortRows();
}
