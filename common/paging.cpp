/*
 * Counts the pages of a loop and decides when it stops; once ended is set, next refuses for good.
 */
#include "paging.h"

#include "common/request.h"

bool PageGuard::next()
{
    if (ended)
        return false;
    if (count >= cap) {
        ended = true;
        stoppedEarly = true;
        failCurrentRun("paging stopped at its cap");
        return false;
    }
    ++count;
    return true;
}

bool PageGuard::take(const QJsonArray &items)
{
    if (items.isEmpty()) {
        ended = true;
        return false;
    }
    // The first page has no predecessor, so comparing starts with the second.
    if (count > 1 && items == previous) {
        ended = true;
        stoppedEarly = true;
        failCurrentRun("paging stopped at a repeated page");
        return false;
    }
    previous = items;
    return true;
}
