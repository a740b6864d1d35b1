#include "timedmessage.h"

#include <QApplication>
#include <QGridLayout>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>

#include <iterator>

namespace {
bool closed = false;
// The boxes above that stand now.
QList<QPointer<QMessageBox>> &standingBoxes()
{
    static QList<QPointer<QMessageBox>> boxes;
    boxes.removeAll(QPointer<QMessageBox>());
    return boxes;
}
}

void closeMessageBoxes()
{
    closed = true;
    const QList<QPointer<QMessageBox>> boxes = standingBoxes();
    for (const QPointer<QMessageBox> &box : boxes)
        if (box)
            box->close();
}

void allowMessageBoxes()
{
    closed = false;
}

void showTimedMessage(const QString &message, int ms)
{
    if (closed)
        return;
    auto *box = new QMessageBox;
    standingBoxes().append(box);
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

void showManualAddress(const QString &address, QWidget *window)
{
    // A page that opens its address on every arrival of its data would stack a box per arrival.
    static QHash<QString, QPointer<QMessageBox>> standing;
    if (closed)
        return;
    const QPointer<QMessageBox> shown = standing.value(address);
    if (shown && shown->isVisible())
        return;
    for (auto it = standing.begin(); it != standing.end();)
        it = it.value() ? std::next(it) : standing.erase(it);
    // A box of the window's own stays above it, also after a click on the window; not modal, the window answers
    // while it stands.
    auto *box = new QMessageBox(window);
    standing.insert(address, box);
    standingBoxes().append(box);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("manualAddressBox"));
    box->setWindowTitle(QStringLiteral("提示"));
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("无法打开浏览器，请手动访问：") + address);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->show();
}
