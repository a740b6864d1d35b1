#include "partialpages.h"

#include <QEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>

#include "common/failurenotifier.h"
#include "common/timedmessage.h"
#include "mainwindow/views/scanpages.h"
#include "mainwindow/widget.h"

namespace partialpages {

namespace {
constexpr int MESSAGE_MS = 3000;
const QString MARK_STYLE = QStringLiteral("color:red; background-color:white; border:1px solid red; padding:1px 4px");

// The mark floats over the page's top right corner, in no layout, so the page's tables keep every row of height.
class MarkPlace final : public QObject
{
public:
    MarkPlace(QLabel *mark, QWidget *page) : QObject(mark), mark(mark) { page->installEventFilter(this); }
    static void place(QLabel *mark)
    {
        const QWidget *page = mark->parentWidget();
        mark->adjustSize();
        mark->move(qMax(0, page->width() - mark->width()), 0);
        mark->raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            place(mark);
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel *mark;
};

QLabel *markOf(Widget &w, int page, bool make)
{
    QLabel *mark = w.partialMarks.value(page);
    if (mark || !make || !w.pageStack)
        return mark;
    QWidget *container = w.pageStack->widget(page);
    if (!container)
        return nullptr;
    mark = new QLabel(QString::fromUtf8(MARK), container);
    mark->setObjectName(QStringLiteral("partialMark"));
    mark->setStyleSheet(MARK_STYLE);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    new MarkPlace(mark, container);
    w.partialMarks.insert(page, mark);
    return mark;
}

// Once per run and page, after the run's failure notice has had its time, so the two are read one after the other.
void tellPartial(Widget &w, int page, quint64 run)
{
    quint64 &told = w.partialRunTold[page];
    if (told == run)
        return;
    told = run;
    QTimer::singleShot(FailureNotifier::SHOW_MS, &w, [&w, page, run] {
        if (w.partialRunTold.value(page) == run && shows(w, page))
            showTimedMessage(QString::fromUtf8(SHOWN_PARTIAL), MESSAGE_MS);
    });
}
}

namespace {
// A failed answer shows partial rows: its own, or, when it has none, the rows its run brought to the page's other
// tables (a run of several sources, one of which failed).
bool partialOf(const Widget &w, const Widget::PartialShown &shown)
{
    return shown.rows || (shown.run != 0 && w.rowsRun.value(shown.page) == shown.run);
}
}

bool shows(const Widget &w, int page)
{
    if (scanpages::stoppedEarly(w, page))
        return true;
    for (const Widget::PartialShown &shown : w.partialShown)
        if (shown.page == page && partialOf(w, shown))
            return true;
    return false;
}

void delivered(Widget &w, const Delivery &d)
{
    if (d.hasRows < 0)
        return;
    const auto it = w.partialShown.find(d.key);
    const int before = it != w.partialShown.end() ? it->page : -1;
    if (d.hasRows > 0 && d.page >= 0 && d.run != 0)
        w.rowsRun.insert(d.page, d.run);
    // A later empty result of the run that brought the rows leaves them partial.
    const bool sameRun = it != w.partialShown.end() && it->run == d.run;
    if (d.failed && d.page >= 0 && (d.hasRows > 0 || !sameRun))
        w.partialShown.insert(d.key, {d.page, d.run, d.hasRows > 0});
    else if (it != w.partialShown.end() && (!d.failed || !sameRun))
        w.partialShown.erase(it);
    if (d.page >= 0 && d.run != 0)
        for (const Widget::PartialShown &shown : qAsConst(w.partialShown))
            if (shown.page == d.page && shown.run == d.run && partialOf(w, shown)) {
                tellPartial(w, d.page, d.run);
                break;
            }
    if (before >= 0)
        updateMark(w, before);
    if (d.page >= 0 && d.page != before)
        updateMark(w, d.page);
}

void updateMark(Widget &w, int page)
{
    const bool partial = shows(w, page);
    QLabel *mark = markOf(w, page, partial);
    if (!mark)
        return;
    if (partial)
        MarkPlace::place(mark);
    mark->setVisible(partial);
}

}
