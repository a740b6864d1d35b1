/*
 * Builds the watch-list page and keeps its table in step with the watch-list file. Importing,
 * deleting and clearing change the file first and then call on_radioButton_zxg_toggled(true)
 * instead of editing the table's rows themselves. Rows handed to getzxgFinished are shown behind
 * an extra first column of delete buttons, while zxgRows keeps them without it.
 */
#include "mainwindow/widget.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "common/timedmessage.h"
#include "common/watchlist.h"
#include "mainwindow/screening/screeningtables.h"
#include "mainwindow/screening/textinputdialog.h"

using namespace screeningtables;

namespace {
const char *const DELETE_STYLE = "QPushButton {  background-color: rgb(74, 144, 226);  border-radius: 4px;  "
                                 "padding: 2px 5px;}QPushButton:hover {  background-color: #FF7171;}";

QPushButton *pageButton(const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QLatin1String(name));
    return button;
}
}

void Widget::buildZxgPage(QWidget *page)
{
    zxgImportButton = pageButton("zxgImportButton", "导入自选股");
    zxgClearButton = pageButton("zxgClearButton", "清空自选股");
    zxgColorButton = pageButton("zxgColorButton", "自选股高亮颜色");
    wire(zxgImportButton, "clicked(bool)", "openWatchListInput()");
    wire(zxgClearButton, "clicked(bool)", "clearWatchList()");
    wire(zxgColorButton, "clicked(bool)", "handleOptionZXGcolor()");
    zxgTable = new QTableWidget;
    setupTable(zxgTable, ZXG_TABLE);
    // No sort slot is passed, in line with ZXG_TABLE being unsorted.
    connectTable(zxgTable, ZXG_TABLE, nullptr, QStringLiteral("zxg"));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(50);
    buttons->addWidget(zxgImportButton);
    buttons->addWidget(zxgClearButton);
    buttons->addWidget(zxgColorButton);
    buttons->setAlignment(Qt::AlignCenter);
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(zxgTable);
    auto *layout = new QVBoxLayout(page);
    // The buttons and the table were made without a parent; joining a layout that is set on the
    // page makes the page their owner.
    layout->addLayout(buttons);
    layout->addLayout(tableRow);
}

void Widget::buildUnusedPage(QWidget *page)
{
    unusedPageLayout = new QVBoxLayout(page);
}

void Widget::getzxgFinished(QList<QStringList> data)
{
    // The buttons go with their rows; new rows get new buttons.
    zxgTable->setRowCount(0);
    // An empty text goes in front of each row, so {code, name} becomes {"", code, name} and the
    // code lands in column 1. Column n of zxgRows is therefore column n + 1 of the table.
    QList<QStringList> shown;
    for (const QStringList &row : qAsConst(data))
        shown.append(QStringList{QString()} + row);
    fillTable(zxgTable, shown, ZXG_TABLE);
    for (int r = 0; r < shown.size(); ++r) {
        // The button takes the place of a text item; takeItem hands over ownership, so the item
        // has to be deleted here, and deleting null does nothing.
        delete zxgTable->takeItem(r, 0);
        auto *button = new QPushButton(QStringLiteral("删除"));
        button->setStyleSheet(QLatin1String(DELETE_STYLE));
        // The button is captured, not r, so the row is looked up at the time of the click.
        connect(button, &QPushButton::clicked, this, [this, button] { deleteWatchListRow(button); });
        zxgTable->setCellWidget(r, 0, button);
    }
    zxgRows = data;
}

void Widget::deleteWatchListRow(QWidget *button)
{
    for (int r = 0; r < zxgTable->rowCount(); ++r) {
        if (zxgTable->cellWidget(r, 0) != button)
            continue;
        // The text is passed by value, so it outlives the item should the call refill the table.
        if (const QTableWidgetItem *code = zxgTable->item(r, 1))
            removeWatchListCode(code->text());
        // Stops at the match: after the removal the table may hold other rows, and r would no
        // longer fit them.
        return;
    }
}

void Widget::removeWatchListCode(QString code)
{
    switch (watchlist::remove(code)) {
    case watchlist::Removed::Removed:
        showTimedMessage(QStringLiteral("删除成功!"), 1000);
        break;
    // A code the file no longer holds means the page is out of date, so this case goes on to the
    // reload as well.
    case watchlist::Removed::NotListed:
        showTimedMessage(QString::fromUtf8("%1不在自选股中!").arg(code), 2000);
        break;
    case watchlist::Removed::Failed:
        // The list on file and on the page stay as they were.
        showTimedMessage(QString::fromUtf8("删除失败: ") + watchlist::FILE_NAME, 2000);
        return;
    }
    on_radioButton_zxg_toggled(true);
}

bool Widget::confirmWatchListClear()
{
    const QString question = QStringLiteral("确定清空自选股吗?");
    // A callable set here answers in place of the modal box.
    if (confirmClearWatchList)
        return confirmClearWatchList(question);
    return QMessageBox::question(this, QStringLiteral("提示"), question) == QMessageBox::Yes;
}

void Widget::clearWatchList()
{
    QFile file(watchlist::FILE_NAME);
    // Checked before the question, so nobody is asked to confirm clearing a list that does not
    // exist.
    if (!file.exists()) {
        qWarning("File does not exist: %s", qPrintable(watchlist::FILE_NAME));
        showTimedMessage(QStringLiteral("文件不存在!"), 2000);
        return;
    }
    if (!confirmWatchListClear())
        return;
    if (!file.remove()) {
        showTimedMessage(QString::fromUtf8("清空失败: ") + watchlist::FILE_NAME, 2000);
        return;
    }
    // Reached only after the file is gone; a refusal or a failed removal leaves the page as it
    // was.
    on_radioButton_zxg_toggled(true);
    showTimedMessage(QStringLiteral("清空成功!"), 2000);
}

void Widget::openWatchListInput()
{
    // One more dialog on every click; each closes with the window at the latest.
    auto *dialog = new TextInputDialog(this);
    // The dialog deletes itself on closing, which also ends this connection, so no pointer to it
    // is kept.
    connect(dialog, &TextInputDialog::saveOK, this, &Widget::zxgSaveOK);
    dialog->show();
}

// Runs before the dialog opens its success message, since saveText emits saveOK ahead of it.
void Widget::zxgSaveOK()
{
    on_radioButton_zxg_toggled(true);
}
