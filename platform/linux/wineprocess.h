#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QByteArray;

// Where the program of a Windows process run by Wine lies on this machine. The process's own image is Wine's
// loader; the program is the ".exe" its command line names, in Windows form ("C:\tdx\tdxw.exe") or Unix form, and
// a drive letter means what the link of that letter in the prefix's "dosdevices" folder points to.
namespace wine {
// The items of a /proc file of zero-ended texts (cmdline, environ).
QStringList splitNulls(const QByteArray &bytes);
// True when an argument names a ".exe", in any letter case.
bool namesWindowsProgram(const QStringList &commandLine);
// The prefix folder of an environment ("NAME=value" items): WINEPREFIX, else ".wine" in HOME; empty for neither.
QString prefixOf(const QStringList &environment);
// The drive links of a prefix: "c:" to what dosdevices/c: points to; empty when the prefix has none.
QHash<QString, QString> driveLinks(const QString &prefix);
// The Unix path of the program the command line names, given the process's environment and the drive links of
// its prefix (a link that is relative counts from the prefix's dosdevices folder). A relative program path counts
// from the folder it was started in (PWD). Empty when the command line names no program, or its drive is not
// linked, or a relative path has no folder to count from.
QString programPath(const QStringList &commandLine, const QStringList &environment,
                    const QHash<QString, QString> &driveLinks);
}
