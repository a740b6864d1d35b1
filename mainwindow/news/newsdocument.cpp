#include "newsdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>

#include "common/textcap.h"

namespace newsdocument {

namespace {
template <typename State>
State *stateOf(QTextBrowser *view)
{
    for (QObject *child : view->children())
        if (auto *state = dynamic_cast<State *>(child))
            return state;
    return new State(view);
}

// The page a view was last given (at most the document's cap), and the document's revision it left.
class ShownPage : public QObject
{
public:
    explicit ShownPage(QObject *parent) : QObject(parent) {}
    QString page;
    int revision = -1;
};

// A write asked for and not yet made.
class PendingWrite : public QObject
{
public:
    explicit PendingWrite(QObject *parent) : QObject(parent) {}
    std::function<void()> write;
};

// A write first empties the document: its scroll bar would go, the page be laid out without it, and laid out once
// more at the narrower width when the bar came back. A view whose page needed the bar keeps it through the write;
// once the new page is laid out to its end the bar is the page's again (a short page shows none, as before).
class KeptBar : public QObject
{
public:
    explicit KeptBar(QTextBrowser *view) : QObject(view), view(view) {}
    void write(const QString &page)
    {
        if (view->verticalScrollBar()->isVisibleTo(view)) {
            kept = true;
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            connect(view->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                    &KeptBar::releaseOnceLaidOut, Qt::UniqueConnection);
        }
        // The emptied document is laid out too: that is not the page.
        writing = true;
        view->setHtml(page);
        writing = false;
        // A page laid out whole within the write.
        releaseOnceLaidOut();
    }

private:
    void releaseOnceLaidOut()
    {
        if (!kept || writing)
            return;
        if (!laidOut(view))
            return;
        QTextDocument *doc = view->document();
        // A page taller than the view keeps the bar once the bar's range has come (the view sets it when the
        // document tells its new size, which may come a pass after the layout).
        if (doc->size().height() > view->viewport()->height() && view->verticalScrollBar()->maximum() == 0)
            return;
        kept = false;
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    QTextBrowser *const view;
    bool kept = false;
    bool writing = false;
};

void writePending(QTextBrowser *view)
{
    PendingWrite *pending = stateOf<PendingWrite>(view);
    const std::function<void()> write = std::move(pending->write);
    pending->write = nullptr;
    if (write)
        write();
}
}

void showPage(QTextBrowser *view, const QString &html)
{
    QTextDocument *doc = view->document();
    ShownPage *shown = stateOf<ShownPage>(view);
    const QString page = textcap::cappedHtml(html, textcap::DOCUMENT);
    if (shown->revision == doc->revision() && shown->page == page)
        return;
    QScrollBar *bar = view->verticalScrollBar();
    const int position = bar->value();
    view->setUpdatesEnabled(false);
    stateOf<KeptBar>(view)->write(page);
    view->setUpdatesEnabled(true);
    bar->setValue(position);
    shown->page = page;
    shown->revision = doc->revision();
}

bool laidOut(QTextBrowser *view)
{
    const QTextLayout *last = view->document()->lastBlock().layout();
    return last && last->lineCount() > 0;
}

void writeOncePerPass(QTextBrowser *view, std::function<void()> write)
{
    PendingWrite *pending = stateOf<PendingWrite>(view);
    const bool asked = bool(pending->write);
    pending->write = std::move(write);
    if (asked)
        return;
    const QPointer<QTextBrowser> target(view);
    QMetaObject::invokeMethod(
        view,
        [target] {
            if (target)
                writePending(target);
        },
        Qt::QueuedConnection);
}

}
