#pragma once

#include <QString>
#include <QStringList>

class QTextBrowser;

namespace newsdocument {
// Shows the page head + pieces + tail (capped as a document) in the view with the same document as `setHtml` gives,
// changing only the pieces that changed: pieces gone are taken out, new ones added after the kept ones, which are
// not laid out again (a view of flashes gets a few new ones at a time, one call each); the same pieces again write
// nothing. Where the pieces do not make the document the whole page makes, the page is written whole. The view keeps
// where the reader scrolled to.
void showPage(QTextBrowser *view, const QString &head, const QStringList &pieces, const QString &tail);
}
