#pragma once

#include <functional>

#include <QString>

class QObject;
class QTextBrowser;

namespace newsdocument {
// Writes the page into the view as `setHtml` does, cut at the document's cap, keeping where the reader scrolled to;
// the page the view shows already is not written again.
void showPage(QTextBrowser *view, const QString &html);
// Makes the write once, after the answer being delivered has come whole: a worker that sends one signal per flash
// has the rest of its answer delivered before the view is written, and a view asked again meanwhile is written once,
// by the latest write asked. `sender` is the object whose signal is being delivered; with none (or one of the view's
// own thread) the view is written on the next pass of the event loop.
void writeOnceDelivered(QTextBrowser *view, QObject *sender, std::function<void()> write);
}
