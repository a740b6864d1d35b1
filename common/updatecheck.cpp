/*
 * Fetches the update document, compares its version with the running one and shows the outcome in
 * a dialog. start sends the request; onReply parses the answer, lets isNewer decide which dialog
 * opens, if one does, and then emits finished. The link is tested by isOpenableLink twice, when
 * the text is built and again when it is clicked. One member holds the pending reply, so a checker
 * must not be started again while a request is under way.
 */
#include "updatecheck.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include "common/settingkeys.h"
#include "common/textcap.h"

namespace updatecheck {

const QString PATH = QStringLiteral("/update.json");
const QString TITLE = QStringLiteral("软件更新");
const QString UP_TO_DATE_TEXT = QStringLiteral("已经是最新版本,无需更新!!!");
const QString LINK_TEXT = QStringLiteral("点击去下载");

namespace {
const QString PUBLISHER = QStringLiteral("复盘看板");
constexpr int DIALOG_POINT_SIZE = 16;

// The layout makes the label a child of the dialog, and the dialog deletes itself on closing, so a
// caller must not use either pointer after that.
QDialog *makeDialog(QWidget *parent, QLabel *label)
{
    auto *dialog = new QDialog(parent);
    dialog->setWindowTitle(TITLE);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QFont font = label->font();
    font.setPointSize(DIALOG_POINT_SIZE);
    label->setFont(font);
    auto *layout = new QHBoxLayout(dialog);
    layout->addWidget(label);
    return dialog;
}
}

ApiRequest request()
{
    ApiRequest req;
    req.hostKey = Keys::UPDATE_HOST;
    req.path = PATH;
    req.headers = Headers::JsonAgent;
    return req;
}

UpdateInfo parseUpdate(const QJsonObject &reply)
{
    UpdateInfo info;
    info.newestVersion = reply.value(QStringLiteral("NewestVersion")).toString();
    info.note = reply.value(QStringLiteral("Note")).toString();
    info.updateTime = reply.value(QStringLiteral("updateTime")).toString();
    info.url = reply.value(QStringLiteral("url")).toString();
    return info;
}

double versionNumber(const QString &version)
{
    bool ok = false;
    const double number = version.toDouble(&ok);
    return ok ? number : 0.0;
}

bool isNewer(const QString &newestVersion, const QString &currentVersion)
{
    // A reply without a version counts as 0 and so is not newer than a positive current version.
    return versionNumber(newestVersion) > versionNumber(currentVersion);
}

bool isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

QString updateText(const UpdateInfo &info)
{
    // Capped before it is escaped, so the cut cannot fall inside an entity such as "&lt;". The
    // line breaks follow after the escaping, which would otherwise turn "<br>" into visible text.
    QString note = textcap::capped(info.note, textcap::LABEL).toHtmlEscaped();
    note.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    const QUrl url(info.url, QUrl::StrictMode);
    // Both values go in with one arg call: with two chained calls, a "%20" in the address could be
    // taken for a place marker.
    const QString link = isOpenableLink(url)
                             ? QStringLiteral("<a href=\"%1\">%2</a>").arg(info.url.toHtmlEscaped(), LINK_TEXT)
                             : LINK_TEXT;
    return QStringLiteral("发现最新的软件,需要更新!!!<br><br>最新版本号:V") + info.newestVersion.toHtmlEscaped()
           + QStringLiteral("<br><br>") + note + QStringLiteral("更新时间:") + info.updateTime.toHtmlEscaped()
           + QStringLiteral("<br><br>最新版本下载地址:") + link + QStringLiteral("<br><br>")
           + QStringLiteral("发行作者:") + PUBLISHER + QStringLiteral("<br><br>")
           + QStringLiteral("提醒:下载后记得删除之前的软件,全部删除!!!然后使用最新的软件!!<br><br>");
}

QDialog *makeUpdateDialog(QWidget *parent, const UpdateInfo &info, const LinkOpener &open)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setText(updateText(info));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft);
    // The label opens no link itself: only a web link goes to the browser.
    label->setOpenExternalLinks(false);
    // This makes the link answer to mouse and keyboard; linkActivated then carries the address.
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The lambda keeps its own copy of open, since the reference ends with this call, and the
    // label as context ends the connection when it is deleted.
    QObject::connect(label, &QLabel::linkActivated, label, [open](const QString &link) {
        const QUrl url(link, QUrl::StrictMode);
        if (!isOpenableLink(url))
            return;
        if (open)
            open(url);
        else
            QDesktopServices::openUrl(url);
    });
    return makeDialog(parent, label);
}

QDialog *makeUpToDateDialog(QWidget *parent)
{
    auto *label = new QLabel(UP_TO_DATE_TEXT);
    label->setAlignment(Qt::AlignCenter);
    return makeDialog(parent, label);
}

}

// The window owns the checker and the checker owns the network manager, so closing down the
// window's object tree removes both.
UpdateChecker::UpdateChecker(QWidget *window, Mode mode, const QString &currentVersion)
    : QObject(window), window(window), mode(mode), currentVersion(currentVersion),
      manager(new QNetworkAccessManager(this))
{
}

void UpdateChecker::start()
{
    reply = sendRequest(manager, updatecheck::request());
    connect(reply, &QNetworkReply::finished, this, &UpdateChecker::onReply);
}

void UpdateChecker::onReply()
{
    const UpdateInfo info = updatecheck::parseUpdate(readReply(reply));
    // The reply is still emitting finished here, so it is deleted later from the event loop, and
    // only after readReply has used it.
    reply->deleteLater();
    reply = nullptr;
    const bool newer = updatecheck::isNewer(info.newestVersion, currentVersion);
    // exec runs its own event loop until the dialog closes, so the reply is released and its
    // pointer cleared before this.
    if (newer)
        updatecheck::makeUpdateDialog(window, info, linkOpener)->exec();
    else if (mode == Mode::Manual)
        updatecheck::makeUpToDateDialog(window)->exec();
    emit finished(newer);
}
