#pragma once

#include <QString>

class QTextBrowser;

namespace newsdocument {
// Shows a page in the view with the same document as `setHtml` gives, changing only the blocks that differ from
// what it shows, so that the blocks kept are not laid out again (a view of flashes gets a few new ones at a time); a
// page the view already shows is not written again. The view keeps where the reader scrolled to.
void showPage(QTextBrowser *view, const QString &html);
}
