#include "timedmessage.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>

void showTimedMessage(const QString &message, int ms)
{
    auto *box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("提示"));
    box->setTextFormat(Qt::PlainText);
    box->setText(message);
    // The box sizes itself to its text; a short text would leave its title cut to "…". A row of the minimum
    // width under the text keeps it wide enough.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(TIMED_MESSAGE_MIN_WIDTH, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box->setObjectName(QStringLiteral("timedMessageBox"));
    // Lets tests see how long the box stays.
    box->setProperty("closeAfterMs", ms);
    box->show();
    QTimer::singleShot(ms, box, &QMessageBox::close);
}

void showManualAddress(const QString &address)
{
    auto *box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("manualAddressBox"));
    box->setWindowTitle(QStringLiteral("提示"));
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("无法打开浏览器，请手动访问：") + address);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->show();
}
