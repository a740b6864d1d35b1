#pragma once

#include <QJsonArray>

// Ends a paging loop at an empty page, at a page equal to the one before it (a service that ignores the page
// number), and at its cap. Stopping at the cap or on a repeated page is a partial result, which the run reports
// like a failure.
//
//     PageGuard pages(MAX_PAGES);
//     for (int page = 1; pages.next(); ++page) {
//         const QJsonArray items = ...;   // the page's list; empty for a failed request
//         if (!pages.take(items)) break;  // empty or repeated: no rows from it
//         ... rows of items ...
//         if (items.size() < PAGE_SIZE) pages.last();  // where a short page is the last one
//     }
//
// A partial result is reported through failCurrentRun, so the run's end notifies once; partial() tells the worker.
class PageGuard
{
public:
    explicit PageGuard(int cap) : cap(cap) {}

    // Before each request: false once the loop ended or reached its cap.
    bool next();
    // After each page: false (and the loop ends) at an empty page or one equal to the one before.
    bool take(const QJsonArray &items);
    // The page just taken was the last.
    void last() { ended = true; }
    bool partial() const { return stoppedEarly; }
    int pages() const { return count; }

private:
    int cap;
    int count = 0;
    bool ended = false;
    bool stoppedEarly = false;
    QJsonArray previous;
};
