#include "mainwindow/widget.h"

#include <QDialog>
#include <QFont>
#include <QJsonObject>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace {
const char *const TEMPLATE = "名称:%1;所属板块: %2;<br>主力净额: %3;实际换手率: %4;<br>涨停委买额: %5;总买: %6;总卖: %7";
const char *const KEYS[] = {"names", "ssbk", "zlje", "sjhsl", "ztwme", "zm", "zm1"};
}

void Widget::getsousuoFinished(QJsonObject obj)
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("sousuoDialog"));
    dialog->setWindowTitle(QStringLiteral("个股实时搜索"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The label is rich text for its line breaks; the values from the service are escaped, so a name holding
    // markup shows as text and never becomes a link.
    QStringList values;
    for (const char *key : KEYS)
        values << obj.value(QLatin1String(key)).toString().toHtmlEscaped();
    // One pass, so a "%2" inside a value stays as it is.
    const QString text = QString::fromUtf8(TEMPLATE).arg(values.at(0), values.at(1), values.at(2), values.at(3),
                                                         values.at(4), values.at(5), values.at(6));
    auto *label = new QLabel(text, dialog);
    QFont font = label->font();
    font.setPixelSize(20);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setOpenExternalLinks(true);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignLeft);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(label);
    dialog->exec();
}
