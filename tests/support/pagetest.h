#pragma once

// What every test of the window's pages uses: the fixture, the table helpers, the row lists and the colours the
// pages paint.

#include <QColor>
#include <QList>
#include <QStringList>

#include "support/testsupport.h"
#include "support/windowfixture.h"

using testsupport::closeTimedMessages;
using testsupport::codesOf;
using testsupport::column;
using testsupport::foreground;
using testsupport::hasAnyItem;
using testsupport::timedMessages;

using Rows = QList<QStringList>;

// A fall, a rise, and a ChiNext or STAR code.
const QColor GREEN(0, 180, 0);
const QColor RED(255, 0, 0);
const QColor ORANGE(254, 69, 0);
