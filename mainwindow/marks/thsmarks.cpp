/*
 * Starts simulated mark entry in the Tonghuashun terminal and lets the user set the point it
 * clicks. The dialog saves that point to a file, and every accepted request reads the file again,
 * so a new point counts from the next run on. One runner, made on first use, serves all runs and
 * reports back by signal.
 */
#include "mainwindow/widget.h"

#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "common/marklists.h"
#include "common/timedmessage.h"
#include "mainwindow/marks/thsmarkinput.h"

namespace {
const QString CLICK_POINT_FILE = QStringLiteral("dataTHS.txt");
}

// The connection is made only along with the runner; made on each call, it would show one message
// several times.
ThsMarkInput *Widget::thsMarkRunner()
{
    if (!thsMarkInput) {
        thsMarkInput = new ThsMarkInput(terminalLinker, this);
        connect(thsMarkInput, &ThsMarkInput::finished, this, [](const QString &message) {
            if (!message.isEmpty())
                showTimedMessage(message, 2000);
        });
    }
    return thsMarkInput;
}

void Widget::writeMarkTHSFile(QStringList codeList, QStringList reasonList, QStringList detailReasonList)
{
    // The terminal's tip takes only the short text.
    Q_UNUSED(detailReasonList)
    ThsMarkInput *runner = thsMarkRunner();
    // A request during a run is dropped, not queued.
    if (runner->isRunning()) {
        showTimedMessage(QString::fromUtf8("同花顺标记进行中,按Esc取消"), 2000);
        return;
    }
    const QPoint saved = ThsMarkInput::readClickPoint(CLICK_POINT_FILE);
    const QPoint point = ThsMarkInput::clickPoint(saved, QSize(screenWidth, screenHeight));
    // The label in the log tells whether the saved point was kept or replaced.
    if (point == saved)
        qDebug() << QString::fromUtf8("像素:") << point;
    else
        qDebug() << QString::fromUtf8("像素位:") << point;
    QStringList texts;
    // One text per reason, in order, since the runner pairs codes and texts by position.
    for (const QString &reason : qAsConst(reasonList))
        texts.append(replaceCircledNumbers(reason, circledNumbers));
    runner->start(codeList, texts, point);
}

void Widget::handleOptionCLEARTHS()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("thsClickPointDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("同花顺定位标记"));
    thsXEdit = new QLineEdit(dialog);
    thsXEdit->setPlaceholderText(QStringLiteral("横坐标"));
    thsYEdit = new QLineEdit(dialog);
    thsYEdit->setPlaceholderText(QStringLiteral("纵坐标"));
    thsSaveButton = new QPushButton(QStringLiteral("保存位置"), dialog);
    connect(thsSaveButton, &QPushButton::clicked, this, &Widget::saveThsClickPoints);
    auto *edits = new QHBoxLayout;
    edits->addWidget(thsXEdit);
    edits->addWidget(thsYEdit);
    auto *note = new QLabel(QStringLiteral("定位坐标之前记得先看同花顺标记教程!!!"), dialog);
    note->setStyleSheet(QStringLiteral("color:red"));
    note->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(edits);
    layout->addWidget(thsSaveButton);
    layout->addWidget(note);
    dialog->exec();
    // The edits go with their dialog; null keeps saveThsClickPoints from reading dead widgets.
    thsXEdit = thsYEdit = nullptr;
    thsSaveButton = nullptr;
}

void Widget::saveThsClickPoints()
{
    const QString x = thsXEdit ? thsXEdit->text() : QString();
    const QString y = thsYEdit ? thsYEdit->text() : QString();
    if (x.isEmpty() || y.isEmpty()) {
        showTimedMessage(QString::fromUtf8("请填写横坐标和纵坐标!"), 2000);
        return;
    }
    // Nothing replaces the former file until commit() succeeds, so a failed save keeps the old
    // point. Entries 640 and 480 become "x=640 y=480", the form readClickPoint expects.
    QSaveFile file(CLICK_POINT_FILE);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)
        || file.write((QStringLiteral("x=") + x + QStringLiteral(" y=") + y + QLatin1Char('\n')).toUtf8()) < 0
        || !file.commit()) {
        showTimedMessage(QString::fromUtf8("保存失败: ") + CLICK_POINT_FILE, 2000);
        return;
    }
    showTimedMessage(QStringLiteral("保存生效!"), 2000);
}
