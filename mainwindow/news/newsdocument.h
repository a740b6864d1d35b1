#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QObject;
class QTextBrowser;

namespace newsdocument {
// Writes the page into the view as `setHtml` does, cut at the document's cap, keeping where the reader scrolled to;
// the page the view shows already is not written again.
void showPage(QTextBrowser *view, const QString &html);
// A page made of items: `head`, then each item's HTML (a whole block-level element), then `tail`. It shows what
// `showPage(view, head + items + tail)` shows; a view that shows an earlier list of these items is edited instead of
// written anew: the items gone are taken out, the new ones put in, the others keep their layout. `edge` is an item
// of the page's kind whose texts are anchors named "newsdocument-edge", the last "newsdocument-edge-end": it stands
// beside an item as it is read, so that the item is read as it is in its place. Two items of one key (by default
// its HTML) read alike in the same place.
struct ItemPage
{
    QString head;
    QStringList items;
    QString tail;
    QString edge;
    QStringList keys;
};
void showItems(QTextBrowser *view, const ItemPage &page);
// Makes the write on the next pass of the event loop: the flashes of an answer that arrive one signal each before it
// give one write, and a view asked again meanwhile is written once, by the latest write asked.
void writeOncePerPass(QTextBrowser *view, std::function<void()> write);
// Whether the view's page is laid out to its end: a long page is laid out in steps of the document's own timer.
bool laidOut(QTextBrowser *view);
}
