#pragma once

#include <QDialog>

class QNetworkAccessManager;
class QPushButton;
class QTextEdit;

// The feedback dialog: a suggestion for the next release, sent to the system's own service as JSON data.
// "发送成功!" only after the service answered; on failure the text stays for another try.
class SENDADVICE : public QDialog
{
    Q_OBJECT
public:
    explicit SENDADVICE(QWidget *parent = nullptr);

    QTextEdit *textEdit = nullptr;
    QPushButton *sendButton = nullptr;
    QPushButton *closeButton = nullptr;
    QNetworkAccessManager *manager = nullptr;

public slots:
    void onSendClicked();
    void showSuccessMessage(QString text, int times);
    void addAdvice(QString advice);
};
