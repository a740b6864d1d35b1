#pragma once

namespace appfont {
// The tables' and bars' widths are made for the narrow CJK interface fonts of the trading desktops. A Linux
// desktop's default sans (often DejaVu Sans) sets digits and Latin letters much wider, which cuts codes and times in
// their columns: a CJK sans of the system becomes the application's font where one is installed. Returns whether one
// was.
bool useNarrowCjkFont();
}
