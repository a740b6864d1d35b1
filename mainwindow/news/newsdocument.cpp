#include "newsdocument.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>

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
    view->setHtml(page);
    view->setUpdatesEnabled(true);
    bar->setValue(position);
    shown->page = page;
    shown->revision = doc->revision();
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
