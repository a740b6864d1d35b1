/*
 * Collects a suggestion and posts it as JSON without blocking the dialog. A click trims and checks
 * the text, addAdvice sends it, and the handler of the finished reply either closes the dialog or
 * leaves it open. The send button is disabled in between, so a second click cannot send the same
 * text twice.
 */
#include "sendadvice.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/request.h"
#include "common/settingkeys.h"
#include "common/timedmessage.h"

SENDADVICE::SENDADVICE(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("下个版本的功能建议"));
    setFixedSize(400, 300);
    textEdit = new QTextEdit(this);
    textEdit->setPlaceholderText(QStringLiteral("请输入功能建议内容,下个版本可能会加上..."));
    sendButton = new QPushButton(QStringLiteral("发送"), this);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    manager = new QNetworkAccessManager(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sendButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(textEdit);
    layout->addLayout(buttons);
    connect(sendButton, &QPushButton::clicked, this, &SENDADVICE::onSendClicked);
    connect(closeButton, &QPushButton::clicked, this, &SENDADVICE::reject);
}

void SENDADVICE::onSendClicked()
{
    const QString text = textEdit->toPlainText().trimmed();
    // A text of spaces or line breaks alone is empty after trimming and is not sent.
    if (text.isEmpty()) {
        showSuccessMessage(QStringLiteral("输入不能为空!"), 2000);
        return;
    }
    addAdvice(text);
}

void SENDADVICE::showSuccessMessage(QString text, int times)
{
    showTimedMessage(text, times);
}

void SENDADVICE::addAdvice(QString advice)
{
    ApiRequest request;
    request.hostKey = Keys::OWN_SERVICE_HOST;
    request.path = QStringLiteral("/addAdvice/");
    request.method = "POST";
    request.headers = Headers::JsonAgent;
    // The text travels as data, never as part of the address.
    request.body = QJsonDocument(QJsonObject {{QStringLiteral("advice"), advice}}).toJson(QJsonDocument::Compact);
    sendButton->setEnabled(false);
    QNetworkReply *reply = sendRequest(manager, request);
    // With the dialog as context, Qt drops this connection when the dialog is destroyed, so the
    // lambda never reaches a deleted button.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // The reply is still emitting its signal, so it is deleted later; replyOutcome can read it
        // until then.
        reply->deleteLater();
        sendButton->setEnabled(true);
        if (replyOutcome(reply) != Outcome::Ok) {
            showSuccessMessage(QStringLiteral("发送失败,请稍后再试!"), 2000);
            return;
        }
        showSuccessMessage(QStringLiteral("发送成功!"), 2000);
        accept();
    });
}
