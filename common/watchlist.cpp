/*
 * Reads and changes a plain text list of six-digit codes. Reading goes from raw bytes, through the
 * encoding named by the byte-order mark, to text that parse filters down to valid codes. The two
 * ways of editing the list differ: append keeps the bytes it read and adds one encoded line, while
 * remove writes the parsed codes back through save, as UTF-8 without a mark. Both stop at a file
 * that will not open, before anything is written.
 */
#include "watchlist.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCodec>

namespace watchlist {

QStringList parse(const QString &text)
{
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    QStringList codes;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString code = line.trimmed();
        // Trimming has already taken off the carriage return of a "\r\n" file, so "600000\r" is
        // kept, while "600000 note" fails the pattern.
        if (sixDigits.match(code).hasMatch() && code != QLatin1String("000000"))
            codes.append(code);
    }
    return codes;
}

namespace {
// The list is written by hand in any editor: a byte-order mark says how it is encoded; without one, the codes
// read the same in UTF-8, GBK and ASCII.
enum class Encoding { Plain, Utf8Mark, Utf16LE, Utf16BE };

Encoding encodingOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8Mark;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16BE;
    return Encoding::Plain;
}

QTextCodec *utf16Codec(Encoding encoding)
{
    return QTextCodec::codecForName(encoding == Encoding::Utf16LE ? "UTF-16LE" : "UTF-16BE");
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Plain:
        return QString::fromUtf8(bytes);
    case Encoding::Utf8Mark:
        return QString::fromUtf8(bytes.mid(3));
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        return utf16Codec(encoding)->toUnicode(bytes.mid(2));
    }
    return QString();
}

QByteArray encode(const QString &text, Encoding encoding)
{
    if (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE) {
        // The mark stands once, at the start of the file.
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        return utf16Codec(encoding)->fromUnicode(text.constData(), text.size(), &state);
    }
    return text.toUtf8();
}

Read readBytes(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    // A missing file is told apart from one that will not open because append starts a new list
    // for the first and must not write over the second.
    if (!file.exists())
        return Read::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return Read::Unreadable;
    *bytes = file.readAll();
    return Read::Ok;
}

Read readText(const QString &path, QString *text)
{
    QByteArray bytes;
    const Read result = readBytes(path, &bytes);
    *text = decode(bytes, encodingOf(bytes));
    return result;
}

bool saveBytes(const QByteArray &bytes, const QString &path)
{
    // Opened without the Text flag: line-end translation on Windows would put a stray byte into
    // UTF-16 text.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
}

Read read(QStringList *codes, const QString &path)
{
    QString text;
    const Read result = readText(path, &text);
    *codes = parse(text);
    return result;
}

QStringList load(const QString &path)
{
    QStringList codes;
    read(&codes, path);
    return codes;
}

bool save(const QString &text, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Text) && file.write(text.toUtf8()) >= 0 && file.commit();
}

Added append(const QString &code, const QString &path)
{
    QByteArray bytes;
    if (readBytes(path, &bytes) == Read::Unreadable)
        return Added::Failed;
    const Encoding encoding = encodingOf(bytes);
    const QString text = decode(bytes, encoding);
    if (parse(text).contains(code))
        return Added::AlreadyListed;
    // Only the new line's bytes are added: notes in another encoding and the file's line ends stay as they are.
    const QString lineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // A file holding "600000" with no line end gets a line end and then the code; one that ends in
    // "\n", or is empty or missing, gets the code alone.
    const bool onNewLine = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    bytes += encode(onNewLine ? code : lineEnd + code, encoding);
    return saveBytes(bytes, path) ? Added::Added : Added::Failed;
}

Removed remove(const QString &code, const QString &path)
{
    QStringList codes;
    if (read(&codes, path) == Read::Unreadable)
        return Removed::Failed;
    if (!codes.contains(code))
        return Removed::NotListed;
    codes.removeAll(code);
    QString text;
    // Lines that parse rejects, such as notes, are not in codes and so are not written back.
    // Removing B from A, B, A, B leaves "A\nA\n".
    for (const QString &kept : qAsConst(codes))
        text += kept + QLatin1Char('\n');
    return save(text, path) ? Removed::Removed : Removed::Failed;
}

}
