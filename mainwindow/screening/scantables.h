#pragma once

#include "common/tabledesc.h"

// The tables of the risk-scan page (33) and the shareholder-count page (35), as data: the pages, the sort table
// and the tests read them here.
namespace scantables {

enum class SlbCol { Code, Name, Score, Risks, Safe, RiskText };
enum class GdrsCol { Code, Name, Holders, Change, Change3, Chips, Price, Day };

extern const TableDesc TDXSLB_TABLE;
extern const TableDesc AGGDRS_TABLE;

}
