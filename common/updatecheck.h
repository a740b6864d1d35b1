#pragma once

#include <functional>

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "common/request.h"

class QDialog;
class QNetworkAccessManager;
class QNetworkReply;
class QUrl;
class QWidget;

// The update document of the own update service.
struct UpdateInfo
{
    QString newestVersion;
    QString note;
    QString updateTime;
    QString url;
};

namespace updatecheck {
extern const QString PATH;
extern const QString TITLE;
extern const QString UP_TO_DATE_TEXT;
extern const QString LINK_TEXT;

ApiRequest request();
// Members that are no JSON string read as empty.
UpdateInfo parseUpdate(const QJsonObject &reply);
// Versions compare as decimal numbers (37.10 is 37.1); a text that is no number counts as 0.
double versionNumber(const QString &version);
bool isNewer(const QString &newestVersion, const QString &currentVersion);
// Only web links leave the program.
bool isOpenableLink(const QUrl &url);
// The dialog's rich text; every text of the reply goes in escaped, the download link only when it is a web link.
QString updateText(const UpdateInfo &info);
// What a click on the download link does with a web link; none given, the desktop's services open it.
using LinkOpener = std::function<void(const QUrl &)>;
QDialog *makeUpdateDialog(QWidget *parent, const UpdateInfo &info, const LinkOpener &open = {});
QDialog *makeUpToDateDialog(QWidget *parent);
}

// One check: sends the request and returns; the reply, whenever it arrives, may show a modal dialog. At start-up
// only a newer release is shown, the manual check also answers when the running release is current.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Startup, Manual };
    UpdateChecker(QWidget *window, Mode mode, const QString &currentVersion);
    void start();
    void setLinkOpener(updatecheck::LinkOpener open) { linkOpener = std::move(open); }

signals:
    // After the reply has been handled and any dialog closed.
    void finished(bool newer);

private:
    void onReply();

    QWidget *window = nullptr;
    Mode mode;
    QString currentVersion;
    QNetworkAccessManager *manager = nullptr;
    QNetworkReply *reply = nullptr;
    updatecheck::LinkOpener linkOpener;
};
