/*
 * Keeps a list of past search texts: load and save move it between a named per-user store and
 * memory, while add edits only the caller's list, so a change lasts only once save is called.
 */
#include "searchhistory.h"

#include <QSettings>

namespace searchhistory {

const QString KEY = QStringLiteral("history");
const QString DCZNXG_STORE = QStringLiteral("东财智能选股.ini");
const QString THSWCXG_STORE = QStringLiteral("同花顺问财选股.ini");

QStringList load(const QString &store)
{
    // A single text reads as a one-entry list.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, store, QString()).value(KEY).toStringList();
}

bool save(const QString &store, const QStringList &history)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, store, QString());
    settings.setValue(KEY, history);
    // Writes now, so that status can report a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool add(QStringList &history, const QString &text)
{
    const QString entry = text.trimmed();
    if (entry.isEmpty())
        return false;
    history.removeAll(entry);
    history.prepend(entry);
    // With ten entries held, a new text makes eleven and the oldest goes; repeating a held one
    // stays at ten.
    if (history.size() > CAP)
        history.removeLast();
    return true;
}

}
