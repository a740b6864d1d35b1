#include "keptrows.h"

#include "mainwindow/widget.h"

namespace keptrows {

bool delivers(Shown &shown, const SerialRuns::Emission &emission)
{
    if (emission.run == 0) {
        shown = Shown();
        return true;
    }
    // Another emit of the run that the slot shows already goes through, so a run's results never mix with an
    // earlier run's.
    if (emission.failed && shown.good && shown.request == emission.request && shown.run != emission.run)
        return false;
    shown = {emission.run, emission.request, !emission.failed};
    return true;
}

}

bool Widget::showsFailedRun(const QByteArray &record) const
{
    const QByteArray prefix = record + '/';
    for (auto it = shownRuns.cbegin(); it != shownRuns.cend(); ++it)
        if (it.key().startsWith(prefix) && it->run != 0 && !it->good)
            return true;
    return false;
}
