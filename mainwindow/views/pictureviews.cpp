/*
 * Opens what a table cell refers to: one web address, or a list of picture addresses shown in a
 * maximized dialog. Each picture is fetched on its own and drawn scaled to its label, while the
 * label keeps the downloaded bytes in a property. The window is the event filter of these labels,
 * and showOriginalPicture answers a double click by decoding the kept bytes again for a full-size
 * viewer.
 */
#include "mainwindow/widget.h"

#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/request.h"
#include "platform/urlopener.h"

namespace {
const char *const ORIGINAL = "originalImageData";
// Pictures of one article; more would only be a service fault.
const int MAX_PICTURES = 30;

// Both a host and an http or https scheme are needed, so relative paths and file addresses fail.
// QUrl gives the scheme in lower case.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}
}

void Widget::showPdf(QTableWidgetItem *item)
{
    if (item)
        openWebAddress(item->data(Qt::UserRole).toString());
}

// The labels stand in the order of the addresses, whatever order the downloads end in. The caller
// runs the dialog and disposes of it.
QDialog *Widget::buildPictureDialog(const QJsonArray &addresses)
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("pictureDialog"));
    dialog->setWindowTitle(QStringLiteral("产业库详情"));
    dialog->setMinimumSize(800, 600);
    dialog->setWindowState(Qt::WindowMaximized);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *manager = new QNetworkAccessManager(dialog);
    int count = 0;
    for (const QJsonValue &value : addresses) {
        // Only addresses that pass both checks use up the limit: of 35 good ones the first 30 are
        // fetched.
        if (!value.isString() || count >= MAX_PICTURES)
            continue;
        const QUrl url(value.toString());
        if (!isWebAddress(url))
            continue;
        ++count;
        auto *label = new QLabel(dialog);
        label->setAlignment(Qt::AlignCenter);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        label->setBackgroundRole(QPalette::Base);
        label->setAutoFillBackground(true);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QStringLiteral("双击查看原图"));
        layout->addWidget(label);
        label->installEventFilter(this);
        QNetworkReply *reply = getLimited(manager, url);
        // The label is the context of the connection, so the handler does not run once the label
        // is gone.
        connect(reply, &QNetworkReply::finished, label, [reply, label] {
            // The deletion takes place back in the event loop, so the reply can still be read
            // below.
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                label->setText(QStringLiteral("下载图片失败: ") + reply->errorString());
                qDebug() << QString::fromUtf8("下载图片失败") << reply->errorString();
                return;
            }
            const QByteArray bytes = takeReplyBody(reply);
            // The bytes are kept unscaled, because the pixmap shown below no longer has the
            // original size.
            label->setProperty(ORIGINAL, bytes);
            QPixmap picture;
            if (!picture.loadFromData(bytes)) {
                label->setText(QStringLiteral("无法加载图片"));
                return;
            }
            label->setPixmap(picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        });
    }
    return dialog;
}

void Widget::showImg(QTableWidgetItem *item)
{
    if (!item || !item->tableWidget() || item->column() != 3)
        return;
    // Text that is not a JSON array gives an empty array, and the dialog then opens without
    // pictures.
    const QJsonArray addresses =
        QJsonDocument::fromJson(item->data(Qt::UserRole).toString().toUtf8()).array();
    QDialog *dialog = buildPictureDialog(addresses);
    dialog->exec();
    // Replies still on their way end with the dialog.
    dialog->deleteLater();
}

bool Widget::showOriginalPicture(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonDblClick
        || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton || !qobject_cast<QLabel *>(watched))
        return false;
    // The property is missing until the download has succeeded, so a double click before that, or
    // after a failure, returns false.
    const QVariant bytes = watched->property(ORIGINAL);
    QPixmap picture;
    if (!bytes.isValid() || !picture.loadFromData(bytes.toByteArray()))
        return false;
    showImageViewer(picture);
    return true;
}

QDialog *Widget::buildImageViewer(const QPixmap &picture)
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("imageViewer"));
    dialog->setWindowTitle(QStringLiteral("查看原图"));
    dialog->resize(800, 600);
    dialog->setWindowState(Qt::WindowMaximized);
    auto *area = new QScrollArea(dialog);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignCenter);
    auto *label = new QLabel;
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignCenter);
    // The label never gets smaller than the picture, so a picture larger than the viewport
    // scrolls, while a smaller one is centred in the stretched label.
    label->setMinimumSize(picture.size());
    area->setWidget(label);
    auto *close = new QPushButton(QStringLiteral("关闭"), dialog);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(area);
    layout->addWidget(close, 0, Qt::AlignRight);
    return dialog;
}

void Widget::showImageViewer(const QPixmap &picture)
{
    QDialog *dialog = buildImageViewer(picture);
    dialog->exec();
    dialog->deleteLater();
}
