#pragma once

#include "common/tabledesc.h"

// The tables of the screening pages. The two result tables take their columns from each answer, so their
// descriptions hold none: no colours, no sorting, the service's order.
namespace screeningtables {
extern const TableDesc DCZNXG_TABLE;
extern const TableDesc THSWCXG_TABLE;
extern const TableDesc DCSSGG_TABLE;
}
