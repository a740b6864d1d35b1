/*
 * Builds the about menu and carries out its entries, which either open a dialog or send a link to
 * the browser. Link addresses are read from Services when they are needed and go through
 * openWebAddress. The picture and usage dialogs block until closed and are then deleted by the
 * code that opened them, while the advice window stays open beside the main window and deletes
 * itself.
 */
#include "mainwindow/widget.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/sendadvice.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "mainwindow/ui_widget.h"
#include "platform/urlopener.h"

namespace {
QLabel *pictureLabel(const QString &resource, const QSize &box, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Keeping the aspect ratio means the picture fits inside box without necessarily filling it:
    // 400 by 400 in a box of 200 by 300 becomes 200 by 200.
    label->setPixmap(QPixmap(resource).scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *captionLabel(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The sheet sets the colour only, so size and weight still come from the font below. Weight 75
    // is bold on the scale of Qt 5.
    label->setStyleSheet(QStringLiteral("color:red"));
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(75);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
}

QString Widget::usageText()
{
    return QString::fromUtf8(
        "1:关于每个页面:人气榜，题材库，游资动向，明天炒什么，雷达\\异动，A股概念版只有实时数据，没有历史数据\n"
        "其他的选项有实时数据和历史数据，要看历史数据直接选择日期即可!\n\n"
        "2:默认可以同时联动大智慧和通达信以及同花顺，单击个股即可实现联动\n\n"
        "3:精选板块支持自定义排序，默认按照强度排序，点击选择板块，显示板块下的子板块和所有个股，同时选中子版块可显示其对应个股\n\n"
        "4:导出的文件找不到问题:软件左下脚自己选择要导出的文件路径和名称，不选择默认导出的文件和软件同目录\n\n"
        "5:双击运行软件没有反应的，把图标名称改成test重启或者百度下载微软VC运行库即可!!!!!");
}

// The menu has no parent, so the caller takes it over. It is built anew for each click, which also
// reads the promo caption again.
QMenu *Widget::buildAboutMenu()
{
    auto *menu = new QMenu;
    menu->setObjectName(QStringLiteral("aboutMenu"));
    QString promo = Services::value(Keys::LINK_PROMO_CAPTION);
    if (promo.isEmpty())
        promo = QString::fromUtf8("宣传视频");
    // Slots are named by text, so the compiler does not notice a renamed slot; change the string
    // here along with it.
    addMenuEntry(menu, promo, "handleOptionxcsp()");
    addMenuEntry(menu, QStringLiteral("软件更新"), "handleOptiongx()");
    addMenuEntry(menu, QStringLiteral("功能建议"), "handleOptiongnjyfk()");
    addMenuEntry(menu, QStringLiteral("打赏作者"), "handleOptionAb()");
    addMenuEntry(menu, QStringLiteral("标记教程"), "handleOptionBjjc()");
    addMenuEntry(menu, QStringLiteral("导出教程"), "handleOptiondcjc()");
    addMenuEntry(menu, QStringLiteral("软件教程"), "handleOptionjsjc()");
    return menu;
}

void Widget::on_pushButton_wex_aboutme_clicked()
{
    execMenuBelow(buildAboutMenu(), ui->pushButton_wex_aboutme);
}

void Widget::on_pushButton_dashangme_clicked()
{
    QDialog *dialog = buildAboutDialog();
    dialog->exec();
    // The dialog is a child of the window, so without this delete each opening would leave one
    // more in memory until the window closes.
    delete dialog;
}

// Returns the dialog unopened, and the caller has to delete it. The inner rows are created without
// a parent and pass to the dialog's layout through addLayout.
QDialog *Widget::buildAboutDialog()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("aboutDialog"));
    dialog->setWindowTitle(QStringLiteral("关于软件"));
    const QSize box(200, 300);
    auto *top = new QHBoxLayout;
    top->addWidget(pictureLabel(QStringLiteral(":/wex.png"), box, dialog));
    top->addWidget(pictureLabel(QStringLiteral(":/wex1.png"), box, dialog));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(pictureLabel(QStringLiteral(":/wex2.png"), box, dialog));
    bottom->addWidget(pictureLabel(QStringLiteral(":/wex3.png"), box, dialog));
    QLabel *caption = captionLabel(QString(), 20, dialog);
    caption->setTextFormat(Qt::RichText);
    // The address lands inside a quoted href attribute. Escaping turns a quote into &quot; and &
    // into &amp;, so the address cannot end the attribute early.
    const QString link = Services::value(Keys::LINK_SOFTWARE_TUTORIAL).toHtmlEscaped();
    caption->setText(QStringLiteral("软件使用教程:<a style=\"color:rgb(38, 95, 153)\" href=\"%1\">访问软件使用教程</a>")
                         .arg(link));
    // Through the one opener, which takes only web addresses.
    caption->setOpenExternalLinks(false);
    // A label emits linkActivated only while it does not open external links itself, so this
    // connection depends on the setting above.
    connect(caption, &QLabel::linkActivated, this, [](const QString &url) { openWebAddress(url); });
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->addWidget(caption);
    return dialog;
}

void Widget::handleOptionAb()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("donationDialog"));
    dialog->setWindowTitle(QStringLiteral("打赏作者"));
    const QSize box(300, 400);
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(pictureLabel(QStringLiteral(":/skm2.jpg"), box, dialog));
    pictures->addWidget(pictureLabel(QStringLiteral(":/skm1.jpg"), box, dialog));
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(pictures);
    layout->addWidget(captionLabel(QStringLiteral("您的打赏是我一直更新的动力!"), 15, dialog));
    dialog->exec();
    delete dialog;
}

void Widget::handleOptionSYSM()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("usageDialog"));
    dialog->setWindowTitle(QStringLiteral("使用说明"));
    auto *label = new QLabel(usageText(), dialog);
    QFont font;
    font.setPointSize(16);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft);
    // AutoText would treat the text as HTML if it contained tags, and its \n characters would then
    // no longer break lines. Keep usageText free of tags.
    label->setTextFormat(Qt::AutoText);
    auto *layout = new QHBoxLayout(dialog);
    layout->addWidget(label);
    dialog->exec();
    delete dialog;
}

void Widget::handleOptiongnjyfk()
{
    // With no parent and show() instead of exec(), this is a separate window that does not block
    // the main one. WA_DeleteOnClose frees it on closing, so the pointer must not be kept, and
    // each click opens another.
    auto *dialog = new SENDADVICE;
    dialog->setObjectName(QStringLiteral("adviceDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void Widget::handleOptionxcsp()
{
    openWebAddress(Services::value(Keys::LINK_PROMO_VIDEO));
}

void Widget::handleOptionBjjc()
{
    openWebAddress(Services::value(Keys::LINK_MARK_TUTORIAL));
}

void Widget::handleOptiondcjc()
{
    openWebAddress(Services::value(Keys::LINK_EXPORT_TUTORIAL));
}

void Widget::handleOptionjsjc()
{
    openWebAddress(Services::value(Keys::LINK_SOFTWARE_TUTORIAL));
}

void Widget::handleOptionthsbjjc()
{
    openWebAddress(Services::value(Keys::LINK_THS_MARK_TUTORIAL));
}
