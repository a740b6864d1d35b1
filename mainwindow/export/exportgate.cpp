/*
 * Decides whether rows may become a file and, if so, under which name and message, so that partial
 * rows never share a whole file's name.
 */
#include "exportgate.h"

#include "common/timedmessage.h"
#include "mainwindow/export/exportrows.h"
#include "mainwindow/views/partialpages.h"

namespace exportgate {

namespace {
const int MESSAGE_MS = 2000;
}

bool partialRows(const Widget &window, int page)
{
    return partialpages::shows(window, page);
}

Named named(bool partial, const QString &fileName, const QString &done)
{
    if (!partial)
        return {fileName, done};
    const QString name = exportfiles::partialName(fileName);
    return {name, exportfiles::partialMessage(name)};
}

QString stem(bool partial, const QString &name)
{
    return partial ? name + QStringLiteral("_不完整") : name;
}

bool refusedEmpty(bool empty)
{
    if (empty)
        showTimedMessage(QString::fromUtf8(NO_ROWS), MESSAGE_MS);
    // Hands the argument back, so a caller can show the notice and return in one test.
    return empty;
}

}
