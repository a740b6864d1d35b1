#pragma once

// The sortable tables of the limit-up pages (the ladder page adds its groups as it builds them).
namespace limitupsort {
// Adds the family's rows to the sort mechanism; Widget::addSortRows calls it.
void addSortRows();
}
