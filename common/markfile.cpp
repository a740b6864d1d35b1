/*
 * Turns the bytes of a mark file into blocks of lines and back, carrying over what a rewrite does
 * not own. parse cuts the text at bracketed header lines, and readEntry alone decides what counts
 * as an entry, for Document::entries and compose alike. Both take the last block of a repeated
 * section as the live one, through lastBlocks. compose matches by keyOf, so a mark replaces an
 * entry only when prefix and code agree.
 */
#include "markfile.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

#include "common/validate.h"

namespace markfile {

namespace {
QTextCodec *gbk()
{
    // Looked up once and owned by Qt, so it must not be deleted. compose writes with it even when
    // parse read the file in a Unicode encoding.
    static QTextCodec *codec = QTextCodec::codecForName("GBK");
    return codec;
}

bool isHeader(const QString &trimmed)
{
    // Expects trimmed text. A line such as "[a]=[b]" counts as a header too, so it never becomes
    // an entry.
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

// Any section name other than the four tested gets the date. Every free text passes through
// flatten, because a raw line break would cut the entry in two.
QString valueIn(const QString &section, const Mark &mark, const QString &colour, const QString &date)
{
    if (section == QLatin1String("MARK"))
        return MARK_VALUE;
    if (section == QLatin1String("TIP"))
        return flatten(mark.detail);
    if (section == QLatin1String("TIPWORD"))
        return flatten(mark.reason);
    if (section == QLatin1String("TIPCOLOR"))
        return flatten(colour);
    return flatten(date);
}

// The index of the last block of each of the five sections.
QHash<QString, int> lastBlocks(const Document &doc)
{
    QHash<QString, int> last;
    // Inserting a name again replaces its index: with [TIP] at blocks 0 and 3 the result holds 3.
    for (int i = 0; i < doc.blocks.size(); ++i)
        if (doc.blocks.at(i).hasHeader && SECTIONS.contains(doc.blocks.at(i).name))
            last.insert(doc.blocks.at(i).name, i);
    return last;
}
}

QString prefixOf(const QString &code)
{
    if (code.startsWith(QLatin1Char('6')))
        return QStringLiteral("01");
    if (code.startsWith(QLatin1Char('0')) || code.startsWith(QLatin1String("30")))
        return QStringLiteral("00");
    return QStringLiteral("02");
}

QString keyOf(const QString &code)
{
    // For example "600000" gives "01600000" and "300750" gives "00300750".
    return prefixOf(code) + code;
}

QString flatten(const QString &value)
{
    // "\r\n" stands first in the pattern so that a CR LF becomes one mark and not two: "a\r\nb"
    // gives "a#$#$b".
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QString out = value;
    return out.replace(breaks, LINE_BREAK_MARK);
}

bool readEntry(const QString &line, Entry *entry)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || isHeader(trimmed))
        return false;
    // Split at the first "=", so a value may hold more of them: "01600000 = a=b" gives the value
    // "a=b". On a false return the entry is left untouched.
    const int eq = trimmed.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    entry->key = trimmed.left(eq).trimmed();
    entry->value = trimmed.mid(eq + 1).trimmed();
    return true;
}

QList<Entry> Document::entries(const QString &section) const
{
    QList<Entry> out;
    // -1 for a section that is absent or not one of the five, since lastBlocks records no others;
    // the result is then empty.
    const int last = lastBlocks(*this).value(section, -1);
    if (last < 0)
        return out;
    for (const QString &line : blocks.at(last).lines) {
        Entry entry;
        if (readEntry(line, &entry))
            out.append(entry);
    }
    return out;
}

QStringList Document::markedCodes() const
{
    QStringList codes;
    for (const Entry &entry : entries(QStringLiteral("MARK"))) {
        // Drops the prefix, so two keys that differ only in it count as one code.
        const QString code = entry.key.right(6);
        if (!codes.contains(code))
            codes.append(code);
    }
    return codes;
}

Document parse(const QByteArray &bytes)
{
    Document doc;
    const QString text = QTextCodec::codecForUtfText(bytes, gbk())->toUnicode(bytes);
    // Empty input splits into one empty string, which the next step removes, leaving a document
    // without blocks.
    QStringList lines = text.split(QLatin1Char('\n'));
    // The last line break ends the last line; it opens no empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : qAsConst(lines)) {
        // compose ends every line with CR LF itself; a "\r" left here would be written twice.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (isHeader(trimmed)) {
            Block block;
            block.name = trimmed.mid(1, trimmed.size() - 2);
            block.hasHeader = true;
            // Kept untrimmed, so compose writes the header back with its blanks.
            block.headerLine = line;
            doc.blocks.append(block);
            continue;
        }
        // Lines before the first header need a block of their own, or they would be lost in a
        // rewrite.
        if (doc.blocks.isEmpty())
            doc.blocks.append(Block());
        doc.blocks.last().lines.append(line);
    }
    return doc;
}

QList<Mark> zipMarks(const QStringList &codes, const QStringList &reasons, const QStringList &details)
{
    QList<Mark> marks;
    // Code to index in marks. The indexes stay valid because marks is only appended to or
    // overwritten in place.
    QHash<QString, int> placeOf;
    const int n = qMin(codes.size(), qMin(reasons.size(), details.size()));
    for (int i = 0; i < n; ++i) {
        const QString &code = codes.at(i);
        if (!validate::isStockCode(code))
            continue;
        const Mark mark {code, reasons.at(i), details.at(i)};
        const auto found = placeOf.constFind(code);
        if (found != placeOf.constEnd()) {
            marks[*found] = mark;
            continue;
        }
        // The size before the append is the index the new mark gets.
        placeOf.insert(code, marks.size());
        marks.append(mark);
    }
    return marks;
}

QByteArray compose(const Document &existing, const QList<Mark> &marks, const QString &colour, const QString &date)
{
    // Expects each code once, as zipMarks gives it: of two equal keys only the last index would be
    // found here, while appendNew would write both.
    QHash<QString, int> markOfKey;
    for (int i = 0; i < marks.size(); ++i)
        markOfKey.insert(keyOf(marks.at(i).code), i);
    const QHash<QString, int> last = lastBlocks(existing);

    QStringList out;
    auto appendNew = [&](const QString &section, const QSet<QString> &held) {
        for (const Mark &mark : marks) {
            const QString key = keyOf(mark.code);
            if (!held.contains(key))
                out.append(key + QLatin1Char('=') + valueIn(section, mark, colour, date));
        }
    };
    for (int b = 0; b < existing.blocks.size(); ++b) {
        const Block &block = existing.blocks.at(b);
        if (block.hasHeader)
            out.append(block.headerLine);
        // Blocks without a header, of other sections, or repeated earlier are copied as read; only
        // the live block is edited.
        if (!block.hasHeader || last.value(block.name, -1) != b) {
            out.append(block.lines);
            continue;
        }
        QSet<QString> held;
        for (const QString &line : block.lines) {
            Entry entry;
            // A line that is no entry takes the same way as an entry with an unknown key: it is
            // copied unchanged.
            const auto found = readEntry(line, &entry) ? markOfKey.constFind(entry.key) : markOfKey.constEnd();
            if (found == markOfKey.constEnd()) {
                out.append(line);
                continue;
            }
            // A key standing twice in the block is rewritten both times; held only keeps appendNew
            // from adding it again.
            held.insert(entry.key);
            out.append(entry.key + QLatin1Char('=') + valueIn(block.name, marks.at(*found), colour, date));
        }
        appendNew(block.name, held);
    }
    // For an empty document no section is found, so all five are written here, in the order of
    // SECTIONS.
    for (const QString &section : SECTIONS) {
        if (last.contains(section))
            continue;
        out.append(QLatin1Char('[') + section + QLatin1Char(']'));
        appendNew(section, {});
    }
    QString text;
    for (const QString &line : qAsConst(out))
        text += line + QLatin1String("\r\n");
    return gbk()->fromUnicode(text);
}

}
