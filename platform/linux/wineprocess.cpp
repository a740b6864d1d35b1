/*
 * Works out which file on this machine a Windows process was started from, using its command line
 * and environment. programPath() picks the program argument and resolves it as a Unix path,
 * through the drive links, or against PWD. splitNulls() and driveLinks() yield the forms it takes
 * as input. No state is kept between calls, only driveLinks() reads the file system, and an empty
 * path means that none could be determined.
 */
#include "wineprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {
QString valueOf(const QStringList &environment, const QString &name)
{
    // With the equals sign included, a longer name that begins alike does not match: HOME does not
    // find "HOMEPAGE=x".
    const QString start = name + QLatin1Char('=');
    for (const QString &item : environment)
        if (item.startsWith(start))
            return item.mid(start.size());
    return QString();
}

bool isProgram(const QString &argument)
{
    return argument.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}
}

QStringList wine::splitNulls(const QByteArray &bytes)
{
    QStringList items;
    // The zero after the last item yields an empty piece, which is dropped. Empty arguments are
    // dropped too, so positions can differ from the real command line.
    for (const QByteArray &item : bytes.split('\0'))
        if (!item.isEmpty())
            items.append(QString::fromLocal8Bit(item));
    return items;
}

bool wine::namesWindowsProgram(const QStringList &commandLine)
{
    return std::any_of(commandLine.begin(), commandLine.end(), isProgram);
}

QString wine::prefixOf(const QStringList &environment)
{
    const QString prefix = valueOf(environment, QStringLiteral("WINEPREFIX"));
    // A variable that is set but empty counts as not set.
    if (!prefix.isEmpty())
        return QDir::cleanPath(prefix);
    const QString home = valueOf(environment, QStringLiteral("HOME"));
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.wine"));
}

QHash<QString, QString> wine::driveLinks(const QString &prefix)
{
    QHash<QString, QString> links;
    if (prefix.isEmpty())
        return links;
    // Takes "c:" but not "c::" or "com1", which name devices rather than folders.
    static const QRegularExpression drive(QStringLiteral("^[a-z]:$"));
    const QDir devices(prefix + QStringLiteral("/dosdevices"));
    // The System filter also lists links whose target does not exist.
    const QFileInfoList entries = devices.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        if (entry.isSymLink() && drive.match(entry.fileName()).hasMatch())
            links.insert(entry.fileName(), entry.symLinkTarget());
    return links;
}

QString wine::programPath(const QStringList &commandLine, const QStringList &environment,
                          const QHash<QString, QString> &driveLinks)
{
    // The first match counts: a loader without the ending is passed over, and a later ".exe" is an
    // argument of the program.
    const auto found = std::find_if(commandLine.begin(), commandLine.end(), isProgram);
    if (found == commandLine.end())
        return QString();
    QString program = *found;
    if (program.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(program);
    static const QRegularExpression drivePath(QStringLiteral("^([A-Za-z]:)[\\\\/](.*)$"));
    const QRegularExpressionMatch onDrive = drivePath.match(program);
    if (onDrive.hasMatch()) {
        // Keys of the link map are lower case, while a command line may say "C:".
        QString target = driveLinks.value(onDrive.captured(1).toLower());
        if (target.isEmpty())
            return QString();
        if (QDir::isRelativePath(target)) {
            const QString prefix = prefixOf(environment);
            if (prefix.isEmpty())
                return QString();
            target = prefix + QStringLiteral("/dosdevices/") + target;
        }
        const QString rest = onDrive.captured(2).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // With prefix /w and the link "../drive_c", "C:\tdx\tdxw.exe" becomes
        // /w/dosdevices/../drive_c/tdx/tdxw.exe, cleaned to /w/drive_c/tdx/tdxw.exe.
        return QDir::cleanPath(target + QLatin1Char('/') + rest);
    }
    // A drive without a folder after it ("C:tdxw.exe") or a network path names no folder of this machine.
    if (program.contains(QLatin1Char(':')) || program.startsWith(QLatin1String("\\\\")))
        return QString();
    const QString started = valueOf(environment, QStringLiteral("PWD"));
    if (!started.startsWith(QLatin1Char('/')))
        return QString();
    // "bin\a.exe" started in /opt/x gives /opt/x/bin/a.exe.
    return QDir::cleanPath(started + QLatin1Char('/') + program.replace(QLatin1Char('\\'), QLatin1Char('/')));
}
