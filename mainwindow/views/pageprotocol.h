#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class Widget;

// What a page slot does, as data. Each page's slot calls Widget::runPage with its page number, which follows the
// row of that page; a page whose start needs more than the row can hold does it in its start function.
namespace pageprotocol {

// Order of hiding the bottom-bar panels and switching the page (the panels are the export frame and the four
// time-window controls of page 0).
enum class Prelude {
    P1, // hide the five panels, set the page
    P2, // set the page, hide the five panels
    P3, // hide the four controls, set the page; the frame only when checked
    P4, // hide the four controls; set the page only when checked; the frame stays
    P5, // hide the five panels; set the page only when checked
    P6, // show the four controls, set the page; the frame only when checked (page 0)
};

enum class Unchecked {
    Return, // return at once
    Header, // refresh the header and the scheduler, then return
};

enum class JxNew {
    Set,  // the member becomes the newest-day test and goes with the start
    Arg,  // the start gets the newest-day test, the member is left alone
    Keep, // the member as it is
    None, // the start takes none
};

// Everything a start function needs of the moment of the call.
struct PageCall
{
    QString date;      // the chosen day D, "yyyy-MM-dd"
    bool newest = false;
    bool jxNew = false; // the value to pass: the newest-day test, or the member for Keep
    QString previous;  // the trading day before D, empty when none is known
};

// Emits the page's start signal(s) and starts the worker thread(s).
using StartFn = void (*)(Widget &window, const PageCall &call);
// A step of a page beyond the row's codes.
using StepFn = void (*)(Widget &window);

struct PageProtocol
{
    int page;
    Prelude prelude;
    Unchecked unchecked;
    bool tradingDayTest;         // T: a day that is no trading day starts nothing
    JxNew jx;
    QStringList clears;          // tables emptied on a non-trading day (object names)
    QString message;             // shown on a non-trading day; empty for none
    QString closingMessage;      // non-empty: before 16:30 on today this is shown and nothing starts
    StartFn start = nullptr;
    // The optional steps below keep their defaults on most rows.
    StepFn shown = nullptr;        // after the prelude, also when unchecked
    StepFn checkedFirst = nullptr; // when checked, before the date test
    StartFn after = nullptr;       // when checked, last, whatever the date test decided
    bool returnOnClosedDay = false; // a non-trading day skips the header refresh and the scheduler
};

const QVector<PageProtocol> &protocols();
const PageProtocol *protocolOf(int page);
// The page procedure of one row (views/pagerun.cpp); Widget::runPage runs the row of its page.
void runRow(Widget &window, const PageProtocol &row, bool checked);

}
