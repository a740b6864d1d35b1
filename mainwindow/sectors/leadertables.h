#pragma once

#include <QColor>
#include <QStringList>

#include "common/tabledesc.h"

// The tables of the today's-leaders page (7) and the concept-plate page (26), as data: the pages, the sort table
// and the tests read them here.
namespace leadertables {

extern const TableDesc JRLY_TABLE;
extern const TableDesc AG_TABLE;

// The leader mark of column 2 is always magenta.
const QColor LEADER_COLOUR(254, 0, 254);
// The today's-leaders colours: the ChiNext name orange-red, the leader mark magenta, and the change and net
// amount columns green when negative or empty, red otherwise (also for "0").
QColor jrlyColour(const QStringList &row, int column);

}
