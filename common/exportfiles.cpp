#include "exportfiles.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QJsonDocument>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCodec>

#include "common/validate.h"

namespace exportfiles {

namespace {
const QByteArray CRLF = QByteArrayLiteral("\r\n");

QTextCodec *gbkCodec()
{
    static QTextCodec *const codec = QTextCodec::codecForName("GBK");
    return codec;
}

// Common characters GBK lacks, by the GBK form a reader takes for the same.
const QHash<uint, QString> &gbkForms()
{
    static const QHash<uint, QString> forms {
        {0x2010, QStringLiteral("-")}, {0x2011, QStringLiteral("-")}, {0x2012, QStringLiteral("-")},
        {0x2212, QStringLiteral("-")}, {0x2574, QStringLiteral("-")},
        {0xFE58, QStringLiteral("—")}, {0x2015, QStringLiteral("—")},
        {0x201A, QStringLiteral("‘")}, {0x201B, QStringLiteral("‘")}, {0x201E, QStringLiteral("“")},
        {0x201F, QStringLiteral("“")}, {0x2039, QStringLiteral("〈")}, {0x203A, QStringLiteral("〉")},
        {0x00AB, QStringLiteral("《")}, {0x00BB, QStringLiteral("》")},
        {0x2022, QStringLiteral("·")}, {0x30FB, QStringLiteral("·")}, {0xFF65, QStringLiteral("·")},
        {0x22EF, QStringLiteral("…")}, {0x301C, QStringLiteral("～")},
        {0x00A2, QStringLiteral("￠")}, {0x00A3, QStringLiteral("￡")}, {0x00A5, QStringLiteral("￥")},
        {0x20AC, QStringLiteral("EUR")},
    };
    return forms;
}

// What GBK cannot write becomes its GBK form: from the list above, else its compatibility form (half-width
// punctuation, a no-break space, "™"), else it stays and is written as "?" (emoji, signs such as "✓" or "©",
// characters of other scripts and rare ideographs outside GBK).
QString toGbkForms(const QString &text)
{
    QTextCodec *codec = gbkCodec();
    if (!codec || codec->canEncode(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (const uint point : text.toUcs4()) {
        const QString one = QString::fromUcs4(&point, 1);
        if (codec->canEncode(one)) {
            out += one;
            continue;
        }
        const auto form = gbkForms().constFind(point);
        if (form != gbkForms().constEnd() && codec->canEncode(*form)) {
            out += *form;
            continue;
        }
        const QString compatible = one.normalized(QString::NormalizationForm_KC);
        out += compatible != one && codec->canEncode(compatible) ? compatible : one;
    }
    return out;
}

// Terminals and spreadsheets on Chinese systems read these files as GBK; the codec is local to the write.
QByteArray gbk(const QString &text)
{
    QTextCodec *codec = gbkCodec();
    return codec ? codec->fromUnicode(toGbkForms(text)) : text.toLocal8Bit();
}

bool commit(const QString &path, const QByteArray &bytes)
{
    static QMutex turns;
    const QMutexLocker locker(&turns);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// A number or an amount as the tables show them: "3.5", "12%", "264.9万", "1.2亿".
bool isFigure(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^\\d+(\\.\\d+)?(%|万|亿|万亿)?$"));
    return figure.match(text).hasMatch();
}

// A spreadsheet runs a cell that begins with "=" or "@", or with "-" or "+" before anything but a figure ("-1+2",
// "+cmd"); a sign before a figure ("-3.5", "-264.9万", "+1.5%") or a row of dashes ("--") it shows as it is.
bool readsAsFormula(const QString &cell)
{
    if (cell.isEmpty())
        return false;
    const QChar first = cell.at(0);
    if (first == QLatin1Char('=') || first == QLatin1Char('@'))
        return true;
    if (first != QLatin1Char('-') && first != QLatin1Char('+'))
        return false;
    const QString rest = cell.mid(1);
    static const QRegularExpression dashes(QStringLiteral("^-*$"));
    return !isFigure(rest) && (first == QLatin1Char('+') || !dashes.match(rest).hasMatch());
}

// A cell can neither shift the columns nor be run by a spreadsheet, and reads back as written: a six-digit code
// outside the first column (which the leading tab keeps as text) goes as ="code", so its leading zeros stay.
QString csvCell(QString cell, bool first)
{
    // In its GBK forms first: a minus sign written as "-" is what the spreadsheet reads.
    cell = toGbkForms(cell);
    cell.remove(QLatin1Char('\n'));
    cell.remove(QLatin1Char('\r'));
    if (!first && validate::isStockCode(cell))
        return QStringLiteral("=\"") + cell + QLatin1Char('"');
    if (readsAsFormula(cell))
        cell.prepend(QLatin1Char('\''));
    const QString tab = first ? QStringLiteral("\t") : QString();
    if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"'))) {
        cell.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + tab + cell + QLatin1Char('"');
    }
    return tab + cell;
}

QString dzhPrefix(const QString &code)
{
    const QString digit = marketDigit(code);
    return digit == QLatin1String("1") ? QStringLiteral("SH") : digit == QLatin1String("0") ? QStringLiteral("SZ")
                                                                                             : QStringLiteral("BJ");
}

QString valueField(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('|'), QLatin1Char(' '));
    return text;
}

QString dayKey(const QString &line)
{
    const int open = line.indexOf(QLatin1String("[{"));
    const int close = line.indexOf(QLatin1String("}]"));
    if (open < 0 || close < 0)
        return QString();
    return line.mid(open + 2, close - open - 2);
}
}

bool commitBytes(const QString &path, const QByteArray &bytes)
{
    return commit(path, bytes);
}

QByteArray gbkBytes(const QString &text)
{
    return gbk(text);
}

QString marketDigit(const QString &code)
{
    if (code.startsWith(QLatin1Char('6')))
        return QStringLiteral("1");
    if (code.startsWith(QLatin1Char('0')) || code.startsWith(QLatin1String("30")))
        return QStringLiteral("0");
    return QStringLiteral("2");
}

QByteArray csvBytes(const QList<QStringList> &rows, const QStringList &header)
{
    QString text;
    if (!header.isEmpty()) {
        QStringList names;
        for (const QString &name : header)
            names << csvCell(name, false);
        text += names.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    for (const QStringList &row : rows) {
        QStringList cells;
        for (int c = 0; c < row.size(); ++c)
            cells << csvCell(row.at(c), c == 0);
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return gbk(text);
}

bool writeCsv(const QString &path, const QList<QStringList> &rows, const QStringList &header)
{
    return commit(path, csvBytes(rows, header));
}

QByteArray tdxBlkBytes(const QStringList &codes)
{
    QByteArray bytes;
    for (const QString &code : codes)
        bytes += (marketDigit(code) + code).toUtf8() + '\n';
    return bytes;
}

bool writeTdxBlk(const QString &path, const QStringList &codes)
{
    return commit(path, tdxBlkBytes(codes));
}

QByteArray dzhBlkBytes(const QStringList &codes)
{
    QByteArray bytes;
    for (const QString &code : codes)
        bytes += (dzhPrefix(code) + code).toUtf8() + '\n';
    return bytes;
}

bool writeDzhBlk(const QString &path, const QStringList &codes)
{
    return commit(path, dzhBlkBytes(codes));
}

QByteArray znzBlkBytes(const QStringList &codes)
{
    QByteArray bytes;
    for (const QString &code : codes) {
        const QString digit = marketDigit(code);
        if (digit == QLatin1String("1"))
            bytes += ("**ZNZ**SHHQ" + code + ",").toUtf8() + '\n';
        else if (digit == QLatin1String("0"))
            bytes += ("**ZNZ**SZHQ" + code + ",").toUtf8() + '\n';
    }
    return bytes;
}

bool writeZnzBlk(const QString &path, const QStringList &codes)
{
    return commit(path, znzBlkBytes(codes));
}

QByteArray codeListBytes(const QList<QStringList> &lines)
{
    QString text;
    for (const QStringList &line : lines) {
        const QString code = line.value(0);
        if (line.size() < 3)
            text += code;
        else
            text += marketDigit(code) + QLatin1Char('|') + valueField(code) + QLatin1Char('|') +
                    valueField(line.at(1)) + QLatin1Char('|') + valueField(line.at(2));
        text += QStringLiteral("\r\n");
    }
    return gbk(text);
}

bool writeCodeList(const QString &path, const QList<QStringList> &lines)
{
    return commit(path, codeListBytes(lines));
}

DayRecord writeDayRecord(const QString &path, const QString &key, const QJsonObject &record)
{
    QByteArray kept;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return DayRecord::Failed;
        const QByteArray content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return DayRecord::Failed;
        file.close();
        QList<QByteArray> lines = content.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (QByteArray line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (dayKey(QString::fromUtf8(line)) == key && !key.isEmpty())
                return DayRecord::AlreadyThere;
            kept += line + CRLF;
        }
    }
    const QByteArray entry =
        "[{" + key.toUtf8() + "}]" + QJsonDocument(record).toJson(QJsonDocument::Compact) + CRLF;
    return commit(path, entry + kept) ? DayRecord::Added : DayRecord::Failed;
}

QString exportPath(const QString &folder, const QString &name)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + validate::plainFileName(name));
}

QString typedFileName(const QString &typed)
{
    QString name = validate::plainFileName(typed);
    int dots = 0;
    while (dots < name.size() && name.at(dots) == QLatin1Char('.'))
        ++dots;
    name = name.mid(dots).trimmed();
    // Refused now rather than failing at every export; the exports add ".csv", ".blk" or ".txt".
    if (QFile::encodeName(name + QStringLiteral(".csv")).size() > MAX_FILE_NAME_BYTES)
        return QString();
    return name;
}

}
