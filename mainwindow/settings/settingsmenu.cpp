/*
 * Runs the settings menu and its dialogs, and sets the export folder and name of the bottom bar. A
 * click on the settings button builds a menu for that one showing, whose entries lead to slots of
 * the same Widget. Style, colours and hot key are stored through saveSettings() or settingsfiles,
 * while the font size goes straight to the live widgets and is not written here. The export slots
 * write the file before they change the member, so a failed write leaves the value in use as it
 * was.
 */
#include "mainwindow/widget.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/exportfiles.h"
#include "common/timedmessage.h"
#include "common/validate.h"
#include "mainwindow/settings/settingsfiles.h"
#include "mainwindow/ui_widget.h"

using namespace settingsfiles;

namespace {
const QStringList HIDE_KEYS{QStringLiteral("ESC"), QStringLiteral("W"),   QStringLiteral("Q"),  QStringLiteral("F1"),
                            QStringLiteral("F2"),  QStringLiteral("F3"),  QStringLiteral("F4"), QStringLiteral("F5"),
                            QStringLiteral("F6"),  QStringLiteral("F7"),  QStringLiteral("F8"), QStringLiteral("F9"),
                            QStringLiteral("F10"), QStringLiteral("F11"), QStringLiteral("F12")};
const QString SAVED = QStringLiteral("设置成功!");
const QString NOT_SAVED = QStringLiteral("设置失败!");

constexpr int MIN_FONT = 8;
constexpr int MAX_FONT = 20;
const QString FONT_VALUE_STYLE =
    QStringLiteral("QLabel { font-size: %1px; font-weight: bold; color: #e74c3c; margin: 10px; }");
// The handle's margin of -6px lets it stand out over the groove: 6px of groove plus 6px above and
// below make 18px, equal to its width, so the 9px radius gives a circle.
const QString SLIDER_STYLE = QStringLiteral(
    "QSlider::groove:horizontal { height: 6px; border: 1px solid #bbb; background: #ecf0f1; border-radius: 3px; }"
    "QSlider::sub-page:horizontal { background: #3498db; border-radius: 3px; }"
    "QSlider::add-page:horizontal { background: #ecf0f1; border-radius: 3px; }"
    "QSlider::handle:horizontal { width: 18px; margin: -6px 0; border-radius: 9px; background: #e74c3c; }"
    "QSlider::handle:horizontal:hover { background: #c0392b; }");

QLabel *rangeLabel(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPointSize(8);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel { color: #7f8c8d; }"));
    return label;
}
}

// Entries whose dialog another feature builds: shown, but greyed until their slot exists. The window test fails
// for a name here that exists, so the list only shrinks.
QStringList Widget::settingsMenuToCome()
{
    // An entry is a slot signature with its parentheses, such as handleOptionSYSM(), because the
    // menu compares the whole text. With the empty list the usage entry is connected.
    return {};
}

// The caller owns the returned menu and must delete it; the submenu and the actions go with it as
// its children.
QMenu *Widget::buildSettingsMenu()
{
    // No parent window, so the window's style sheet does not reach the menu.
    auto *menu = new QMenu;
    menu->setObjectName(QStringLiteral("settingsMenu"));
    QMenu *hotKey = menu->addMenu(QStringLiteral("隐藏快捷键"));
    connect(hotKey->addAction(QStringLiteral("快捷键设置")), &QAction::triggered, this, &Widget::handleOptionKJJ);
    connect(menu->addAction(QStringLiteral("字体大小")), &QAction::triggered, this, &Widget::handleOptionFont);
    QAction *usage = menu->addAction(QStringLiteral("使用说明"));
    // Held as text, the slot is looked up at run time, not when compiling. SLOT() puts a 1 in
    // front of a signature, and the connect below does so by hand, giving 1handleOptionSYSM().
    const QByteArray usageSlot("handleOptionSYSM()");
    if (settingsMenuToCome().contains(QLatin1String(usageSlot)))
        usage->setEnabled(false);
    else
        connect(usage, SIGNAL(triggered()), this, QByteArray("1" + usageSlot).constData());
    connect(menu->addAction(QStringLiteral("明亮风格")), &QAction::triggered, this, &Widget::handleOptionYS1);
    connect(menu->addAction(QStringLiteral("暗黑风格")), &QAction::triggered, this, &Widget::handleOptionYS2);
    connect(menu->addAction(QStringLiteral("更新股票列表")), &QAction::triggered, this, &Widget::handleOptionGPLB);
    return menu;
}

void Widget::on_pushButton_settings_clicked()
{
    QMenu *menu = buildSettingsMenu();
    QPushButton *button = ui->pushButton_settings;
    // exec() returns only when the menu has closed, so the delete comes after its last use;
    // without a parent nothing else would free it. The point (0, height) is the button's lower
    // left corner.
    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    delete menu;
}

// ---- Hide-window hot key ----

void Widget::handleOptionKJJ()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("kjjDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("自定义快捷键设置"));
    hideKeyLabel = new QLabel(QStringLiteral("隐藏快捷键设置:"), dialog);
    kjjCombo = new QComboBox(dialog);
    kjjCombo->addItems(HIDE_KEYS);
    kjjSaveButton = new QPushButton(QStringLiteral("保存设置"), dialog);
    connect(kjjSaveButton, &QPushButton::clicked, this, &Widget::SaveHideKjjSettings);

    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(hideKeyLabel);
    keyRow->addWidget(kjjCombo);
    auto *note = new QLabel(QStringLiteral("隐藏快捷键只能从f1-f12选择,点击保存设置后重启软件生效"), dialog);
    note->setStyleSheet(QStringLiteral("color:red"));
    note->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(keyRow);
    layout->addWidget(kjjSaveButton);
    layout->addWidget(note);
    // Blocks until the dialog closes. WA_DeleteOnClose then deletes it with its children, so no
    // code after this line may use the local pointers.
    dialog->exec();
}

void Widget::SaveHideKjjSettings()
{
    if (!kjjCombo)
        return;
    // The key in use stays registered: a new one is taken at the next start.
    showTimedMessage(writeHideKey(kjjCombo->currentText()) ? SAVED : NOT_SAVED, 2000);
}

// ---- Font size ----

void Widget::handleOptionFont()
{
    // On the stack the dialog outlives exec(), so the slider, which belongs to it through the
    // layouts, can still be read after it has closed.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("fontDialog"));
    dialog.setWindowTitle(QStringLiteral("字体大小设置"));
    dialog.setFixedSize(450, 200);

    auto *title = new QLabel(QStringLiteral("调整字体大小"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("QLabel { font-size: 16px; font-weight: bold; color: #2c3e50; }"));
    auto *value = new QLabel(QString::number(MIN_FONT));
    value->setObjectName(QStringLiteral("fontValueLabel"));
    value->setAlignment(Qt::AlignCenter);
    value->setStyleSheet(FONT_VALUE_STYLE.arg(MIN_FONT));

    auto *slider = new QSlider(Qt::Horizontal);
    slider->setRange(MIN_FONT, MAX_FONT);
    slider->setValue(MIN_FONT);
    slider->setSingleStep(1);
    slider->setStyleSheet(SLIDER_STYLE);
    connect(slider, &QSlider::valueChanged, value, [value](int v) {
        value->setText(QString::number(v));
        value->setStyleSheet(FONT_VALUE_STYLE.arg(qMax(v, MIN_FONT)));
    });

    auto *ends = new QHBoxLayout;
    ends->setContentsMargins(20, 0, 20, 0);
    ends->addWidget(rangeLabel(QString::number(MIN_FONT)));
    ends->addStretch();
    ends->addWidget(rangeLabel(QString::number(MAX_FONT)));
    auto *panel = new QWidget;
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(20, 10, 20, 10);
    panelLayout->addWidget(slider);
    panelLayout->addLayout(ends);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(title);
    layout->addWidget(value);
    layout->addWidget(panel);
    layout->addWidget(buttons);
    if (dialog.exec() == QDialog::Accepted)
        applyFontSize(slider->value());
}

// Copies the application's font and changes only its point size, so the widgets reached also take
// that font's family. It reaches the radio buttons, push buttons and table widgets that exist at
// the time of the call, in every window of the program.
void Widget::applyFontSize(int size)
{
    QFont font = QApplication::font();
    font.setPointSize(size);
    for (QWidget *widget : QApplication::allWidgets()) {
        if (qobject_cast<QRadioButton *>(widget) || qobject_cast<QPushButton *>(widget)) {
            widget->setFont(font);
        } else if (auto *table = qobject_cast<QTableWidget *>(widget)) {
            table->setFont(font);
            table->horizontalHeader()->setFont(font);
            table->verticalHeader()->setFont(font);
        }
    }
}

// ---- Style and colours ----

void Widget::applyStyle(int index)
{
    // Set before the two calls below, so that they run with the new style in place: 0 for the
    // bright one, 1 for the dark one.
    styleIndex = index;
    // Stored first, so the next start opens in the chosen style.
    saveSettings();
    applyStyleSheet();
}

void Widget::handleOptionYS1()
{
    applyStyle(0);
}

void Widget::handleOptionYS2()
{
    applyStyle(1);
}

// The member comes by reference, so one routine serves both colours. The stored text only sets the
// colour the picker opens with, black when it is no number.
void Widget::chooseColour(QString &member, const QString &stored, const QString &title)
{
    const QColor chosen = QColorDialog::getColor(unpackColor(stored), this, title);
    // A cancelled picker returns an invalid colour; leaving here keeps both the member and the
    // file at the old value.
    if (!chosen.isValid())
        return;
    // Red 231, green 76 and blue 60 become 231 + 256 * 76 + 65536 * 60 = 3951847.
    member = packColor(chosen);
    saveSettings();
}

void Widget::handleOptionBJYS()
{
    chooseColour(markColor, readSelect().defaultBJYS, QStringLiteral("选择颜色"));
}

void Widget::handleOptionZXGcolor()
{
    chooseColour(zxgColor, readSelect().defaultZXGColor, QStringLiteral("自选股高亮选择颜色"));
}

// ---- Export folder and name of the bottom bar ----

bool Widget::exportFolderReady()
{
    // Tested at each call, since a folder that existed when it was chosen may have been removed or
    // renamed since. The message is shown here, so a caller only has to stop on false.
    if (!exportFolder.isEmpty() && QFileInfo(exportFolder).isDir())
        return true;
    showTimedMessage(QStringLiteral("请先设置导出文件夹!"), 2000);
    return false;
}

void Widget::on_pushButton_path_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("选择文件夹"), QDir::homePath(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (!writeExportFolder(folder)) {
        showTimedMessage(NOT_SAVED, 2000);
        return;
    }
    exportFolder = folder;
    ui->lineEdit_path->setPlaceholderText(folder);
}

// Opens the name for typing; on_pushButton_nameSave_clicked() locks it again once a name is
// stored.
void Widget::on_pushButton_fileName_clicked()
{
    ui->lineEdit_fileName->setEnabled(true);
}

void Widget::on_pushButton_nameSave_clicked()
{
    QLineEdit *edit = ui->lineEdit_fileName;
    const QString name = exportfiles::typedFileName(edit->text());
    // Empty means that no usable name was typed. This return and the next leave the edit enabled
    // with its text, so the user can correct it and try again.
    if (name.isEmpty()) {
        showTimedMessage(QStringLiteral("文件名无效，请重新输入"), 2000);
        return;
    }
    if (!writeExportName(name)) {
        showTimedMessage(NOT_SAVED, 2000);
        return;
    }
    // What a file name cannot hold is dropped; the user hears of the name actually used.
    if (name != edit->text())
        showTimedMessage(QStringLiteral("文件名已改为：") + name, 2000);
    exportName = name;
    // The edit shows the name in use, which drops what a file name cannot hold.
    edit->setText(name);
    edit->setPlaceholderText(name);
    edit->setEnabled(false);
}
