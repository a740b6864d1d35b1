#include "watchlist.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace watchlist {

QStringList parse(const QString &text)
{
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    QStringList codes;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString code = line.trimmed();
        if (sixDigits.match(code).hasMatch() && code != QLatin1String("000000"))
            codes.append(code);
    }
    return codes;
}

namespace {
Read readText(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.exists())
        return Read::Missing;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Read::Unreadable;
    *text = QString::fromUtf8(file.readAll());
    return Read::Ok;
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
    QString kept;
    if (readText(path, &kept) == Read::Unreadable)
        return Added::Failed;
    if (parse(kept).contains(code))
        return Added::AlreadyListed;
    if (!kept.isEmpty())
        kept += QLatin1Char('\n');
    kept += code;
    return save(kept, path) ? Added::Added : Added::Failed;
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
    for (const QString &kept : qAsConst(codes))
        text += kept + QLatin1Char('\n');
    return save(text, path) ? Removed::Removed : Removed::Failed;
}

}
