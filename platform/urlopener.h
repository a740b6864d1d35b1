#pragma once

#include <functional>

#include <QList>
#include <QUrl>

// The desktop's default web browser.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when no browser could be started; an opener that learns so only later calls reportOpenFailure.
    virtual bool open(const QUrl &url) = 0;
};

// The installed implementation; the platform's own one until another is installed.
UrlOpener &urlOpener();
// Installs an implementation (not owned); null goes back to the platform's own one.
void setUrlOpener(UrlOpener *opener);
// Every outside page goes through here: only an http or https address is opened.
bool openWebPage(const QUrl &url);
// The same for an address typed or read as text (a setting, a cell); an empty text opens nothing.
bool openWebAddress(const QString &text);

// Told when a web address could not be opened, so the user can open it by hand; the window installs what shows it.
void setOpenFailureHandler(std::function<void(const QUrl &)> handler);
void reportOpenFailure(const QUrl &url);
