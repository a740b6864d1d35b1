#include "services.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QReadWriteLock>
#include <QSettings>

#include "common/settingkeys.h"

namespace {
QReadWriteLock lock;
QHash<QString, QString> values;
}

QString Keys::accountUserIdKey(int n)
{
    return QStringLiteral("account%1/UserID").arg(n);
}

QString Keys::accountTokenKey(int n)
{
    return QStringLiteral("account%1/Token").arg(n);
}

QString Keys::deviceIdKey(int n)
{
    return QStringLiteral("device%1/DeviceID").arg(n);
}

QString Services::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("services.ini"));
}

void Services::load(const QString &iniPath)
{
    QSettings ini(iniPath.isEmpty() ? defaultPath() : iniPath, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    QHash<QString, QString> loaded;
    for (const QString &key : ini.allKeys())
        loaded.insert(key, ini.value(key).toString());
    QWriteLocker locker(&lock);
    values = loaded;
}

QString Services::value(const QString &key)
{
    QReadLocker locker(&lock);
    return values.value(key);
}

void Services::setValue(const QString &key, const QString &value)
{
    QWriteLocker locker(&lock);
    values.insert(key, value);
}

QString Services::baseUrl(const QString &hostKey)
{
    QString host = value(hostKey).trimmed();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    if (host.contains(QLatin1String("://")))
        return host;
    return QStringLiteral("https://") + host;
}

QString Services::userId(int account)
{
    if (account == 3 || account == 5)
        account = 4;
    else if (account == 8)
        account = 2;
    return value(Keys::accountUserIdKey(account));
}

QString Services::token(int account)
{
    return value(Keys::accountTokenKey(account));
}

QString Services::deviceId(int device)
{
    return value(Keys::deviceIdKey(device));
}
