#pragma once

#include <QString>
#include <QStringList>

// The watch list: the plain text file myZxg.txt in the working folder, one code per line, read by its byte-order
// mark (UTF-8 or UTF-16) where it has one. Every reader applies
// the same rule; every writer goes through QSaveFile, so a failed write leaves the previous list whole.
namespace watchlist {

const QString FILE_NAME = QStringLiteral("myZxg.txt");

// The valid entries of a text: lines that, trimmed, are six digits other than "000000", in order, repeats kept.
QStringList parse(const QString &text);

enum class Read { Ok, Missing, Unreadable };
// The file's valid entries; a missing or unreadable file gives none.
Read read(QStringList *codes, const QString &path = FILE_NAME);
QStringList load(const QString &path = FILE_NAME);

// Replaces the file's content with text as it stands; false when the new file could not be committed.
bool save(const QString &text, const QString &path = FILE_NAME);

enum class Added { Added, AlreadyListed, Failed };
// Appends one code on a line of its own (the last line has no line end, as the menus have always written it),
// in the file's own encoding and line ends, every other byte of the file kept.
Added append(const QString &code, const QString &path = FILE_NAME);

enum class Removed { Removed, NotListed, Failed };
// Rewrites the file with its valid entries, every occurrence of code left out. A code that is not listed, and a
// file that cannot be read, leave the file as it is.
Removed remove(const QString &code, const QString &path = FILE_NAME);

}
