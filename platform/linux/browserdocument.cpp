#include "browserdocument.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <QtDebug>

#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "platform/urlopener.h"

namespace {
// What a refused or missing picture shows: nothing. A null value would let the document read a local file instead.
QImage nothing()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
}

DocumentBrowser::DocumentBrowser(QWidget *parent) : InertTextBrowser(parent)
{
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { openWebPage(url); });
}

bool DocumentBrowser::isAllowedPicture(const QUrl &url)
{
    if (!isWebAddress(url))
        return false;
    const QString host = url.host().toLower();
    const QStringList allowed =
        Services::value(Keys::DOCUMENT_PICTURE_HOSTS).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &entry : allowed)
        if (host == entry || host.endsWith(QLatin1Char('.') + entry))
            return true;
    return false;
}

void DocumentBrowser::clearDocument()
{
    ++generation;
    written.clear();
    asked.clear();
    pictures.clear();
    render();
}

void DocumentBrowser::openDocument()
{
    clearDocument();
}

void DocumentBrowser::writeDocument(const QString &text)
{
    written += text;
    render();
    // Asked for in the document's order, whether or not the view is laid out yet.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                fetch(QUrl(it.fragment().charFormat().toImageFormat().name()));
}

QVariant DocumentBrowser::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return type == QTextDocument::StyleSheetResource ? QVariant(QStringLiteral(" ")) : QVariant(nothing());
    const auto found = pictures.constFind(name);
    if (found == pictures.constEnd()) {
        fetch(name);
        return nothing();
    }
    // Shrunk to the width of the view, never enlarged.
    const int room = viewport()->width() - 2 * int(document()->documentMargin()) - 4;
    if (room > 16 && found->width() > room)
        return found->scaledToWidth(room, Qt::SmoothTransformation);
    return *found;
}

void DocumentBrowser::fetch(const QUrl &url)
{
    if (asked.contains(url) || asked.size() >= MAX_PICTURES || !isAllowedPicture(url))
        return;
    asked.insert(url);
    if (!manager)
        manager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager->get(request);
    limitReply(reply, requestlimits::workerDeadlineMs(), requestlimits::maxReplyBytes());
    const int of = generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, of] { received(reply, url, of); });
}

void DocumentBrowser::received(QNetworkReply *reply, const QUrl &url, int of)
{
    reply->deleteLater();
    if (of != generation)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "document picture not loaded:" << reply->errorString();
        return;
    }
    QByteArray bytes = takeReplyBody(reply);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > MAX_PIXELS)
        return;
    QImage image = reader.read();
    if (image.isNull())
        return;
    pictures.insert(url, image);
    render();
    emit pictureShown(url);
}

void DocumentBrowser::render()
{
    renderPending = false;
    renderedWidth = viewport()->width();
    QScrollBar *bar = verticalScrollBar();
    const int position = bar->value();
    setHtml(written);
    bar->setValue(position);
}

void DocumentBrowser::scheduleRender()
{
    if (renderPending)
        return;
    renderPending = true;
    QTimer::singleShot(0, this, [this] {
        if (renderPending)
            render();
    });
}

void DocumentBrowser::resizeEvent(QResizeEvent *event)
{
    InertTextBrowser::resizeEvent(event);
    // Pictures are fitted to the width: a new width lays them out again.
    if (!pictures.isEmpty() && viewport()->width() != renderedWidth)
        scheduleRender();
}

BrowserDocument::BrowserDocument(QWidget *container) : browser(new DocumentBrowser(container)) {}

void BrowserDocument::clear()
{
    isOpen = false;
    browser->clearDocument();
}

void BrowserDocument::open(const QString &)
{
    // Only a blank document is opened: the control never loads a page from an address.
    isOpen = true;
    browser->openDocument();
}

void BrowserDocument::write(const QString &text)
{
    if (!isOpen)
        open(QStringLiteral("about:blank"));
    browser->writeDocument(text);
}

QString BrowserDocument::source() const
{
    return browser->documentSource();
}

std::unique_ptr<HtmlDocument> BrowserDocuments::create(QWidget *container)
{
    return std::make_unique<BrowserDocument>(container);
}
