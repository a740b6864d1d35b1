#pragma once

// The sortable tables of the news and theme pages.
namespace newssort {
// Adds the family's rows to the sort mechanism; Widget::addSortRows calls it.
void addSortRows();
}
