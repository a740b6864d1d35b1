/*
 * Shows two chart pictures of a clicked stock in one reusable popup, provided the option is ticked
 * and the code is valid. A click creates the dialog if needed, sends one request per picture and
 * shows the dialog at once; each reply fills its own label later. Counters per picture and the
 * cleared dialog pointer decide whether a late reply may still be shown.
 */
#include "mainwindow/widget.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "common/eastmoney.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"

namespace {
bool webScheme(const QUrl &url)
{
    // QUrl keeps schemes in lower case, so exact comparison is enough; an address without a scheme
    // fails.
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}
}

// The order is part of the contract: showStockChartPopup uses the index to choose the label and
// the counter, 0 for minute and 1 for day.
QList<ApiRequest> Widget::chartPictureRequests(const QString &code)
{
    ApiRequest minute;
    minute.hostKey = Keys::EASTMONEY_MINUTE_PIC_HOST;
    minute.path = QStringLiteral("/GetPic.aspx");
    minute.query = QStringLiteral("imageType=r&nid=") + eastmoney::secid(code);
    minute.headers = Headers::None;
    ApiRequest day;
    day.hostKey = Keys::EASTMONEY_KLINE_PIC_HOST;
    day.path = QStringLiteral("/GetPic.aspx");
    day.query = QStringLiteral("nid=") + eastmoney::secid(code) + QStringLiteral("&imageType=KXL");
    day.headers = Headers::None;
    return {minute, day};
}

void Widget::onCheckBox_ShowK_StateChanged(int state)
{
    showKFlag = state == Qt::Checked;
}

void Widget::showStockChartPopup(QString code)
{
    if (!showKFlag || !validate::isStockCode(code))
        return;
    if (!chartPopupDialog) {
        chartPopupDialog = new QDialog(this);
        chartPopupDialog->setObjectName(QStringLiteral("chartPopupDialog"));
        chartPopupDialog->setWindowTitle(QStringLiteral("分时图与日k线"));
        chartMinuteLabel = new QLabel(chartPopupDialog);
        chartDayLabel = new QLabel(chartPopupDialog);
        auto *layout = new QVBoxLayout(chartPopupDialog);
        layout->addWidget(chartMinuteLabel);
        layout->addWidget(chartDayLabel);
        // The dialog deletes itself on close, so the pointers are cleared here; the next click
        // then builds a new one and late replies see that none is open.
        connect(chartPopupDialog, &QDialog::finished, this, [this] {
            chartPopupDialog = nullptr;
            chartMinuteLabel = chartDayLabel = nullptr;
        });
        chartPopupDialog->setAttribute(Qt::WA_DeleteOnClose);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Placed only on creation, so a popup the user has moved stays put while it is open. Its
        // left edge starts at mid-screen, 960 on a screen 1920 wide.
        chartPopupDialog->move(screen.width() / 2, (screen.height() - chartPopupDialog->height()) / 4);
    }
    if (!chartPictureManager)
        chartPictureManager = new QNetworkAccessManager(this);
    const QList<ApiRequest> requests = chartPictureRequests(code);
    for (int i = 0; i < requests.size(); ++i) {
        // Skips just this picture; the other one can still be loaded.
        if (!Services::isUsable(requests.at(i).hostKey) || !webScheme(QUrl(requestUrl(requests.at(i)))))
            continue;
        // If two quick clicks get numbers 1 and 2, the reply holding 1 no longer equals the
        // counter and is dropped.
        const int asked = ++chartPictureAsked[i];
        QNetworkReply *reply = sendRequest(chartPictureManager, requests.at(i));
        connect(reply, &QNetworkReply::finished, this, [this, reply, i, asked] {
            // Scheduled before the early returns, so the reply is released on those paths as well.
            reply->deleteLater();
            // A slower reply of an earlier click never replaces a later picture.
            if (asked != chartPictureAsked[i] || !chartPopupDialog || replyOutcome(reply) != Outcome::Ok)
                return;
            QPixmap picture;
            // Data that is no readable image leaves the label's former picture in place.
            if (!picture.loadFromData(takeReplyBody(reply)))
                return;
            QLabel *label = i == 0 ? chartMinuteLabel : chartDayLabel;
            label->setPixmap(picture);
            label->setFixedSize(picture.size());
        });
    }
    chartPopupDialog->show();
}
