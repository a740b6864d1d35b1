/*
 * Holds the service settings in process-wide tables behind one read-write lock, so that several
 * threads can use them. load fills the tables from an ini file and setValue changes one entry;
 * both pass the text through acceptable, which picks its check by the key's name. A text that
 * passes goes into values, while one that fails leaves only its key in refused. Base URLs, user
 * ids, tokens and device ids are all read through value, where a refused setting is empty.
 */
#include "services.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QReadWriteLock>
#include <QSet>
#include <QSettings>
#include <QtDebug>

#include "common/settingkeys.h"
#include "common/validate.h"

namespace {
QReadWriteLock lock;
QHash<QString, QString> values;
QSet<QString> refused;
QString loadedPath;
// Describes the last load only: setValue changes refused but not this list, so the notice keeps
// matching the file.
QStringList refusedOnLoad;

enum class Kind { Host, Id, HexId, HexDashId, Cookie, Other };

// Goes by the last part of the key: "account3/UserID" gives "UserID" and so Id, whatever the
// group. Unmatched names become Other, which secretValues leaves out, so the name of a new secret
// must be added here to be hidden in logs.
Kind kindOf(const QString &key)
{
    const QString name = key.section(QLatin1Char('/'), -1);
    if (name.endsWith(QLatin1String("Host")) || name.endsWith(QLatin1String("host")))
        return Kind::Host;
    if (name.endsWith(QLatin1String("cookie"), Qt::CaseInsensitive))
        return Kind::Cookie;
    if (name == QLatin1String("quoteUt"))
        return Kind::HexId;
    if (name == QLatin1String("globalId"))
        return Kind::HexDashId;
    static const QStringList ids{QStringLiteral("UserID"), QStringLiteral("Token"), QStringLiteral("DeviceID"),
                                 QStringLiteral("accessToken"), QStringLiteral("appKey"), QStringLiteral("ut")};
    if (ids.contains(name))
        return Kind::Id;
    return Kind::Other;
}

// Refused without showing the value: it may be a credential.
void logRefused(const QString &key)
{
    qWarning().noquote() << "services.ini: the value of" << key << "is not of its form; requests that need it are skipped";
}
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
    const QString path = iniPath.isEmpty() ? defaultPath() : iniPath;
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    QHash<QString, QString> loaded;
    QSet<QString> bad;
    for (const QString &key : ini.allKeys()) {
        const QString text = ini.value(key).toString();
        if (acceptable(key, text)) {
            loaded.insert(key, text);
        } else {
            bad.insert(key);
            logRefused(key);
        }
    }
    // A QSet has no fixed order; sorting makes the notice list the keys predictably.
    QStringList badKeys = bad.values();
    badKeys.sort();
    // Locked only once reading and checking are done, so readers wait briefly and never meet a
    // half-filled table. The tables are replaced, not merged: earlier setValue entries are lost.
    QWriteLocker locker(&lock);
    values = loaded;
    refused = bad;
    loadedPath = path;
    refusedOnLoad = badKeys;
}

QString Services::loadedFile()
{
    QReadLocker locker(&lock);
    return loadedPath;
}

QStringList Services::refusedAtLoad()
{
    QReadLocker locker(&lock);
    return refusedOnLoad;
}

QString Services::refusalNotice()
{
    const QStringList keys = refusedAtLoad();
    if (keys.isEmpty())
        return QString();
    // Both texts go into one arg call, so a "%2" within the path is not taken for a placeholder.
    return QStringLiteral("设置文件 %1 中 %2 的值格式不对，未被采用；需要它的请求不会发出")
        .arg(QDir::toNativeSeparators(loadedFile()), keys.join(QStringLiteral("、")));
}

bool Services::acceptable(const QString &key, const QString &text)
{
    // For hosts, ids and cookies an empty text means not set and passes, so a blank entry is not
    // reported as refused.
    switch (kindOf(key)) {
    case Kind::Host:
        return text.isEmpty() || validate::isHostSetting(text);
    case Kind::Id:
        return text.isEmpty() || validate::isPlainId(text);
    case Kind::HexId:
        return text.isEmpty() || validate::isHexId(text);
    case Kind::HexDashId:
        return text.isEmpty() || validate::isHexDashId(text);
    case Kind::Cookie:
        return text.isEmpty() || validate::isCookieList(text);
    case Kind::Other:
        return validate::isCookieText(text);
    }
    return false;
}

bool Services::isRefused(const QString &key)
{
    QReadLocker locker(&lock);
    return refused.contains(key);
}

QStringList Services::secretValues()
{
    QReadLocker locker(&lock);
    QStringList out;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Kind kind = kindOf(it.key());
        // Short values would hide ordinary parts of an address.
        if (kind != Kind::Host && kind != Kind::Other && it.value().size() >= 6)
            out.append(it.value());
    }
    return out;
}

QString Services::value(const QString &key)
{
    QReadLocker locker(&lock);
    return values.value(key);
}

void Services::setValue(const QString &key, const QString &value)
{
    const bool ok = acceptable(key, value);
    if (!ok)
        logRefused(key);
    QWriteLocker locker(&lock);
    if (ok) {
        values.insert(key, value);
        refused.remove(key);
    } else {
        // A refused text also removes the earlier value, so requests cannot go on using the old
        // one; a key is thus never in both tables.
        values.remove(key);
        refused.insert(key);
    }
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

namespace {
int userIdAccount(int account)
{
    // Affects the UserID only: account 3 sends the UserID of account 4 but its own Token.
    if (account == 3 || account == 5)
        return 4;
    if (account == 8)
        return 2;
    return account;
}
}

QString Services::userId(int account)
{
    return value(Keys::accountUserIdKey(userIdAccount(account)));
}

QStringList Services::accountKeys(int account)
{
    // Must use the same mapping as userId, or a request would be checked against a UserID it does
    // not send.
    return {Keys::accountUserIdKey(userIdAccount(account)), Keys::accountTokenKey(account)};
}

QString Services::deviceKey(int device)
{
    return Keys::deviceIdKey(device);
}

QString Services::token(int account)
{
    return value(Keys::accountTokenKey(account));
}

QString Services::deviceId(int device)
{
    return value(Keys::deviceIdKey(device));
}
