#pragma once

#include "common/tabledesc.h"

// The tables of the board ladder (page 1) and the limit-up performance page (page 47); the sort groups of page 47
// point at the two ladder descriptions.
namespace ladderpages {
extern const TableDesc LBTT1_TABLE;
extern const TableDesc LBTT2_TABLE;
// The five tables of today's heights and the five of the stocks that failed; the builder names each one.
extern const TableDesc LTJJ_TABLE;
extern const TableDesc LTJJ2_TABLE;
}
