#pragma once

#include "common/tabledesc.h"

// The tables of yesterday's limit-ups (page 2), the limit-down pool (page 10) and the one-word-board moves
// (page 23); the sort rows of the first two point at these.
extern const TableDesc ZRZT_TABLE;
extern const TableDesc DTB_TABLE;
extern const TableDesc YZYDJX_TABLE;
