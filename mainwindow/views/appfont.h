#pragma once

#include <QString>
#include <QStringList>

namespace appfont {
// The tables' and bars' widths are made for the narrow CJK interface fonts of the trading desktops. A Linux
// desktop's default sans (often DejaVu Sans) sets digits and Latin letters much wider, which cuts codes and times in
// their columns: a CJK sans of the system becomes the application's font where one is installed, and the Windows
// faces the pages' fonts and sheets name resolve to it where the desktop lacks them (looked up through the fallback
// faces, every CJK character costs a search of their character sets). Returns whether one was installed.
bool useNarrowCjkFont();

// Of the faces `installed`: the CJK sans the application takes (empty for none), and the faces the pages name that
// resolve to it.
struct Choice
{
    QString face;
    QStringList substituted;
};
Choice choose(const QStringList &installed);
}
