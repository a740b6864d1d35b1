#pragma once

// The sortable tables of the sector pages.
namespace sectorssort {
// Adds the family's rows to the sort mechanism; Widget::addSortRows calls it.
void addSortRows();
}
