#pragma once

#include <functional>

#include <QString>

class QObject;
class QTextBrowser;

namespace newsdocument {
// Writes the page into the view as `setHtml` does, cut at the document's cap, keeping where the reader scrolled to;
// the page the view shows already is not written again.
void showPage(QTextBrowser *view, const QString &html);
// Makes the write on the next pass of the event loop: the flashes of an answer that arrive one signal each before it
// give one write, and a view asked again meanwhile is written once, by the latest write asked.
void writeOncePerPass(QTextBrowser *view, std::function<void()> write);
// Whether the view's page is laid out to its end: a long page is laid out in steps of the document's own timer.
bool laidOut(QTextBrowser *view);
}
