/*
 * Lets the user edit the watch list as plain text: the constructor builds the editor and loads the
 * file's codes, and saveText writes the editor's whole content back. A successful save emits
 * saveOK first and accepts the dialog only once the success message has been closed. After an
 * empty text or a failed write the dialog stays open with its text intact.
 */
#include "textinputdialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "common/watchlist.h"

TextInputDialog::TextInputDialog(QWidget *parent)
    : QDialog(parent), textEdit(new QPlainTextEdit(this)), saveButton(new QPushButton(QStringLiteral("保存"), this)),
      closeButton(new QPushButton(QStringLiteral("关闭"), this))
{
    setObjectName(QStringLiteral("textInputDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("自选股代码输入"));
    resize(400, 300);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setPlaceholderText(QStringLiteral("在此粘贴个股代码,注意需要换行..."));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(saveButton, &QPushButton::clicked, this, &TextInputDialog::saveText);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(textEdit);
    layout->addLayout(buttons);
    loadStockCodesFromFile(watchlist::FILE_NAME);
}

void TextInputDialog::loadStockCodesFromFile(QString filename)
{
    QStringList codes;
    // Any result but Ok opens an empty editor without a message, and whatever codes may hold by
    // then is ignored.
    if (watchlist::read(&codes, filename) != watchlist::Read::Ok) {
        textEdit->setPlainText(QString());
        textEdit->moveCursor(QTextCursor::Start);
        textEdit->setFocus();
        return;
    }
    QString text = codes.join(QLatin1Char('\n'));
    // Ready for more codes to be pasted below the last one.
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    // Codes A and B arrive here as "A\nB\n", so the cursor at the end stands on an empty third
    // line.
    textEdit->setPlainText(text);
    textEdit->moveCursor(QTextCursor::End);
    textEdit->setFocus();
}

// Returns at once, so the caller can still connect to the box; the box deletes itself on closing,
// so the pointer must not be kept.
QMessageBox *TextInputDialog::say(int icon, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Icon(icon), title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("textInputMessage"));
    box->open();
    return box;
}

void TextInputDialog::saveText()
{
    const QString text = textEdit->toPlainText();
    // Only a text of no characters is refused; a lone space or line break goes on to be saved.
    if (text.isEmpty()) {
        say(QMessageBox::Warning, QStringLiteral("警告"), QStringLiteral("文本内容为空!"));
        return;
    }
    // Stored as typed: readers skip what is no code.
    if (!watchlist::save(text)) {
        say(QMessageBox::Critical, QStringLiteral("错误"), QStringLiteral("无法保存文件!"));
        return;
    }
    emit saveOK();
    QMessageBox *box = say(QMessageBox::Information, QStringLiteral("成功"), QStringLiteral("文本已保存!"));
    // Accepting right away would delete this dialog, and its child box with it, before the message
    // could be read.
    connect(box, &QDialog::finished, this, &QDialog::accept);
}
