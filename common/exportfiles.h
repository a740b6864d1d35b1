#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The export file formats, written by the window's exports and by the workers that export. Every writer goes
// through QSaveFile and returns whether the file was committed, so a failed write leaves the previous file whole.
namespace exportfiles {

// Commits bytes to a file through QSaveFile. Writes of all exports, from any thread, take turns, so a manual and a
// timed export of one file never interleave.
bool commitBytes(const QString &path, const QByteArray &bytes);

// Text as GBK, for terminals and spreadsheets on Chinese systems. A common character GBK lacks (a dash, a minus,
// a quote or dot of another form, half-width punctuation) is written in its GBK form; what has none (emoji, signs
// such as "✓", rare ideographs) is written as "?".
QByteArray gbkBytes(const QString &text);

// "1" for a code starting with "6", "0" for one starting with "0" or "30", "2" for every other (also empty) code.
QString marketDigit(const QString &code);

// The page CSV: GBK, CR LF, a header line unless the header is empty, every data line a tab then the cells joined
// by ",". Line breaks inside a cell are removed; a six-digit code outside the first column is written ="code" (its
// leading zeros stay); a cell with a comma or a quote is quoted (the tab of a first cell inside the quotes), and a
// cell that a spreadsheet would run as a formula ("=", "@", or "-" or "+" before anything but a figure) gets a
// leading apostrophe.
QByteArray csvBytes(const QList<QStringList> &rows, const QStringList &header);
bool writeCsv(const QString &path, const QList<QStringList> &rows, const QStringList &header);

// Tongdaxin block file: market digit, code, LF per code.
QByteArray tdxBlkBytes(const QStringList &codes);
bool writeTdxBlk(const QString &path, const QStringList &codes);
// Dazhihui list: "SH", "SZ" or "BJ" in place of the digit.
QByteArray dzhBlkBytes(const QStringList &codes);
bool writeDzhBlk(const QString &path, const QStringList &codes);
// Compass list: Shanghai and Shenzhen codes only, "**ZNZ**SHHQ<code>," or "**ZNZ**SZHQ<code>,".
QByteArray znzBlkBytes(const QStringList &codes);
bool writeZnzBlk(const QString &path, const QStringList &codes);

// Code lists for Windows terminals: GBK, CR LF. A line of one field is a bare code; a line of three fields
// (code, text value, number value) is a market value line "digit|code|text|number", with "|" and line breaks in
// the values replaced by a space.
QByteArray codeListBytes(const QList<QStringList> &lines);
bool writeCodeList(const QString &path, const QList<QStringList> &lines);

// Keyed day records, newest first, one "[{key}]{json}" line each, UTF-8 with CR LF. A key already in the file
// leaves it unchanged; a file that exists but cannot be read is never rewritten.
enum class DayRecord { Added, AlreadyThere, Failed };
DayRecord writeDayRecord(const QString &path, const QString &key, const QJsonObject &record);

// folder + "/" + name, with the name reduced to a plain file name.
QString exportPath(const QString &folder, const QString &name);

// The longest file name the file systems take, in bytes of its encoded form.
constexpr int MAX_FILE_NAME_BYTES = 255;

// A name the user typed for the export files, as a plain file name that is not hidden: leading dots dropped too.
// Empty when nothing usable is left (an empty name, separators or dots only) or when the name with an export's
// extension is longer than a file name can be.
QString typedFileName(const QString &typed);

}
