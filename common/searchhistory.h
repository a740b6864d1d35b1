#pragma once

#include <QString>
#include <QStringList>

// The search histories of the screening pages: newest first, no two equal (letter case counts), in the
// framework's native per-user store under an organisation name of their own and no application name.
namespace searchhistory {
constexpr int CAP = 10;
extern const QString KEY;
extern const QString DCZNXG_STORE;
extern const QString THSWCXG_STORE;

QStringList load(const QString &store);
bool save(const QString &store, const QStringList &history);
// Puts the trimmed text in front, drops its older copies and, once over the cap, the oldest entry (only one, so a
// longer list written elsewhere keeps its length). False, with nothing changed, for an empty text.
bool add(QStringList &history, const QString &text);
}
