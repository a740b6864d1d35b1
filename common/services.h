#pragma once

#include <QString>

// Hosts, accounts and device ids, read from the service settings file. Read-only while the program runs,
// except that tests and demos may point a host elsewhere.
class Services
{
public:
    // Loads the settings file; the default is services.ini in the program's folder.
    static void load(const QString &iniPath = QString());
    static QString defaultPath();

    static QString value(const QString &key);
    static void setValue(const QString &key, const QString &value);

    // "https://<host>" for a bare host name, or the base URL as written ("http://127.0.0.1:8080").
    static QString baseUrl(const QString &hostKey);

    // Accounts 1 to 8 and devices 1 to 3. Accounts 3 and 5 present the UserID of account 4, account 8 that of
    // account 2.
    static QString userId(int account);
    static QString token(int account);
    static QString deviceId(int device);
};
