/*
 * Hosts one HTML document in a widget and drives it by function name. setControl gets the document
 * from the replaceable factory and places its view in the layout; dynamicCall then cuts a
 * signature down to its bare name and forwards the call. Without a control, calls do nothing and
 * the source is empty.
 */
#include "htmldocument.h"

#include <QVBoxLayout>
#include <QtDebug>

#include "platform/linux/browserdocument.h"

namespace {
HtmlDocuments *installed = nullptr;

// "Write(QString)" -> "write"; "Clear()" and "Clear" alike, in any case, as the desktop control takes them.
QString functionName(const char *signature)
{
    QString name = QString::fromLatin1(signature).trimmed();
    const int paren = name.indexOf(QLatin1Char('('));
    if (paren >= 0)
        name.truncate(paren);
    return name.trimmed().toLower();
}
}

HtmlDocuments &Platform::htmlDocuments()
{
    static BrowserDocuments platformOwn;
    return installed ? *installed : platformOwn;
}

void Platform::setHtmlDocuments(HtmlDocuments *documents)
{
    installed = documents;
}

const QString HtmlView::HTML_DOCUMENT = QStringLiteral("htmlfile");

HtmlView::HtmlView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

HtmlView::~HtmlView() = default;

bool HtmlView::setControl(const QString &name)
{
    const QString wanted = name.trimmed().toLower();
    // Asking for the current control again keeps the document and its content.
    if (current && wanted == controlName)
        return true;
    // The old document goes before the name is checked, so an unknown name leaves the view without
    // a control.
    current.reset();
    controlName.clear();
    if (wanted != HTML_DOCUMENT) {
        qWarning().noquote() << "HTML view: no control" << name;
        return false;
    }
    current = Platform::htmlDocuments().create(this);
    if (!current)
        return false;
    // Stored only once creation has succeeded, so control() stays empty after a failure.
    controlName = wanted;
    layout()->addWidget(current->view());
    return true;
}

QString HtmlView::control() const
{
    return controlName;
}

QVariant HtmlView::dynamicCall(const char *function, const QVariant &argument)
{
    if (!current)
        return QVariant();
    const QString name = functionName(function);
    if (name == QLatin1String("clear")) {
        current->clear();
    } else if (name == QLatin1String("open")) {
        current->open(argument.toString());
    } else if (name == QLatin1String("write")) {
        current->write(argument.toString());
    } else {
        qWarning().noquote() << "HTML view: no function" << function;
        return QVariant();
    }
    // True marks a forwarded call; an invalid variant means no control or an unknown function.
    return QVariant(true);
}

QString HtmlView::source() const
{
    return current ? current->source() : QString();
}
