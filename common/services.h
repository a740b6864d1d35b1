#pragma once

#include <QString>
#include <QStringList>

// Hosts, accounts and device ids, read from the service settings file. Read-only while the program runs,
// except that tests and demos may point a host elsewhere.
class Services
{
public:
    // Loads the settings file; the default is services.ini in the program's folder.
    static void load(const QString &iniPath = QString());
    static QString defaultPath();

    // Values are checked as they are read (also by setValue): a host by its form, an id or token as plain
    // alphanumerics with "-" and "_", East Money's quoteUt as hex digits and its globalId as hex digits and "-", a
    // cookie by the cookie syntax, any other value without control characters. A value that fails is refused:
    // logged without its text, read as empty, and the requests that need it are skipped.
    static QString value(const QString &key);
    static void setValue(const QString &key, const QString &value);
    static bool isRefused(const QString &key);
    // The settings file last loaded, and the keys whose values it refused then, sorted.
    static QString loadedFile();
    static QStringList refusedAtLoad();
    // What the user is told of those once the window is shown: the keys and the file, never a value; empty when
    // nothing was refused.
    static QString refusalNotice();
    static bool isUsable(const QString &hostKey) { return !isRefused(hostKey); }
    // The values of ids, tokens and cookies now held, so a log line can hide them wherever they appear.
    static QStringList secretValues();
    // The check a value of this key must pass.
    static bool acceptable(const QString &key, const QString &value);

    // "https://<host>" for a bare host name, or the base URL as written ("http://127.0.0.1:8080").
    static QString baseUrl(const QString &hostKey);

    // Accounts 1 to 8 and devices 1 to 3. Accounts 3 and 5 present the UserID of account 4, account 8 that of
    // account 2.
    static QString userId(int account);
    static QString token(int account);
    static QString deviceId(int device);
    // The setting keys behind userId(account) and token(account), and behind deviceId(device), for
    // ApiRequest::needs.
    static QStringList accountKeys(int account);
    static QString deviceKey(int device);
};
