#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The Tongdaxin mark file (T0002/mark.dat): INI-like sections of "key=value" lines, the key a market prefix and a
// six-digit code, GBK without byte-order mark, CR LF. Pure: bytes in, bytes out; the window finds and writes the file.
namespace markfile {

// The five sections the terminal reads, in the order they are written.
const QStringList SECTIONS {QStringLiteral("MARK"), QStringLiteral("TIP"), QStringLiteral("TIPWORD"),
                            QStringLiteral("TIPCOLOR"), QStringLiteral("TIME")};
const QString MARK_VALUE = QStringLiteral("7");
// Replaces a line break inside a value: the terminal shows it as one.
const QString LINE_BREAK_MARK = QStringLiteral("#$#$");

// "01" for codes beginning with 6, "00" for 0 and 30, "02" for every other code.
QString prefixOf(const QString &code);
QString keyOf(const QString &code);
// Every "\r\n", "\r" and "\n" becomes "#$#$", so a value stays on its line.
QString flatten(const QString &value);

struct Entry
{
    QString key;   // as read, trimmed: the full prefixed key
    QString value; // trimmed
};

// One header and the lines under it, kept as read so a rewrite carries them over; the block before the first
// header has no header.
struct Block
{
    QString name;
    bool hasHeader = false;
    QString headerLine;
    QStringList lines;
};

struct Document
{
    QList<Block> blocks;
    bool isEmpty() const { return blocks.isEmpty(); }
    // The entries of a section as the terminal's reader sees them: those of its last block, in file order.
    QList<Entry> entries(const QString &section) const;
    // The codes marked in [MARK] (last six characters of each key), each once.
    QStringList markedCodes() const;
};

// A file that begins with a UTF-8, UTF-16 or UTF-32 byte-order mark is read in that encoding, any other as GBK.
// Lines may end with LF or CR LF; blanks around keys, "=" and values are allowed.
Document parse(const QByteArray &bytes);
// The text of an entry line: trimmed, not a header, holding "="; false for any other line.
bool readEntry(const QString &line, Entry *entry);

struct Mark
{
    QString code;
    QString reason; // the short text beside the stock ([TIPWORD])
    QString detail; // the longer tip ([TIP])
};

// The marks of three parallel lists, walked as far as the shortest: codes that are not six digits are dropped,
// and a code given more than once is kept once, at its first place, with the texts of its last occurrence.
QList<Mark> zipMarks(const QStringList &codes, const QStringList &reasons, const QStringList &details);

// The file with the given marks. From an empty document ("clear"): the five headers, each followed by one line
// per mark. From a read document ("over"): every block and line as read, an entry whose key is a given mark's key
// taking the new value in place, then the marks the section does not hold yet; a section the file lacks is
// added at the end. colour is the packed colour text, date the eight digits yyyyMMdd.
QByteArray compose(const Document &existing, const QList<Mark> &marks, const QString &colour, const QString &date);

}
