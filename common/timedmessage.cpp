#include "timedmessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

void showTimedMessage(const QString &message, int ms)
{
    auto *box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("提示"));
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    box->setObjectName(QStringLiteral("timedMessageBox"));
    // Lets tests see how long the box stays.
    box->setProperty("closeAfterMs", ms);
    box->show();
    QTimer::singleShot(ms, box, &QMessageBox::close);
}
