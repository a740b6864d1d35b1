#include "inerttextbrowser.h"

#include <QImage>
#include <QTextDocument>

InertTextBrowser::InertTextBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant InertTextBrowser::loadResource(int type, const QUrl &)
{
    // Never null: on a null value the document reads a local file of that name itself.
    if (type == QTextDocument::StyleSheetResource)
        return QStringLiteral(" ");
    QImage nothing(1, 1, QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    return nothing;
}
