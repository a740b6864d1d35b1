#pragma once

#include "common/tabledesc.h"

// The two tables of the interval statistics page (17), as data: the page, the sort table and the tests read them
// here.
namespace intervaltables {

// Every plate over the range; the change and the net amount coloured by sign.
extern const TableDesc QJTJBK_TABLE;
// The stocks of a plate or of the whole market over the range; the change and the net amount coloured by sign,
// the names of ChiNext stocks orange-red.
extern const TableDesc QJTJZB_TABLE;

}
