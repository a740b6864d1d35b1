/*
 * Decides whether a result may replace what its slot shows, and which page a result belongs to.
 * delivers updates the Shown record it is given, and showsFailedRun searches the stored ones for
 * failures. noteStart has to run while the starting page is still current, since pageOfResult
 * reads that index later.
 */
#include "keptrows.h"

#include <QStackedLayout>

#include "mainwindow/widget.h"

namespace keptrows {

bool variantFilled(const QVariant &value)
{
    if (!value.canConvert<QVariantList>())
        return !value.toString().isEmpty();
    const QSequentialIterable items = value.value<QSequentialIterable>();
    for (const QVariant &item : items)
        if (variantFilled(item))
            return true;
    return false;
}

bool delivers(Shown &shown, const SerialRuns::Emission &emission)
{
    // Run 0 carries no history: the record is cleared, so a later failure passes too.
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
    // The slash keeps a record from matching a longer name that begins alike.
    const QByteArray prefix = record + '/';
    for (auto it = shownRuns.cbegin(); it != shownRuns.cend(); ++it)
        if (it.key().startsWith(prefix) && it->run != 0 && !it->good)
            return true;
    return false;
}

int Widget::pageOfResult(const QObject *worker) const
{
    const auto it = startPages.constFind(worker);
    if (it != startPages.constEnd() && *it >= 0)
        return *it;
    return pageStack ? pageStack->currentIndex() : -1;
}

void Widget::noteStart(const QObject *worker)
{
    startPages.insert(worker, pageStack ? pageStack->currentIndex() : -1);
}
