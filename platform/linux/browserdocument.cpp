#include "browserdocument.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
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

// Qt's rich text reads <link> as an element that holds what follows it, so the rest of the document would vanish;
// a link element loads nothing here anyway.
QString withoutLinkElements(QString html)
{
    static const QRegularExpression link(QStringLiteral("<\\s*/?\\s*link\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    return html.remove(link);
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
    decoded = 0;
    answered = 0;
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
    const auto found = pictures.find(name);
    if (found == pictures.end()) {
        fetch(name);
        return nothing();
    }
    // A view made narrower than the kept copy narrows the copy once; a wider one shows it as it is.
    const int width = room();
    if (width > 16 && found->width() > width)
        *found = found->scaledToWidth(width, Qt::SmoothTransformation);
    return *found;
}

qint64 DocumentBrowser::keptPixels() const
{
    qint64 sum = 0;
    for (const QImage &image : pictures)
        sum += qint64(image.width()) * image.height();
    return sum;
}

int DocumentBrowser::room() const
{
    // Room also for the scroll bar that a long document brings, so a picture fits with it as without it.
    const int bar = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return viewport()->width() - bar - 2 * int(document()->documentMargin()) - 4;
}

void DocumentBrowser::fetch(const QUrl &url)
{
    if (asked.contains(url) || asked.size() >= MAX_PICTURES || !isAllowedPicture(url))
        return;
    asked.insert(url);
    if (!manager)
        manager = new QNetworkAccessManager(this);
    QNetworkReply *reply = getLimited(manager, url);
    const int of = generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, of] { received(reply, url, of); });
}

void DocumentBrowser::received(QNetworkReply *reply, const QUrl &url, int of)
{
    reply->deleteLater();
    if (of != generation)
        return;
    ++answered;
    if (reply->error() != QNetworkReply::NoError) {
        qWarning().noquote() << "document picture not loaded:" << reply->errorString();
        return;
    }
    QByteArray bytes = takeReplyBody(reply);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : 0;
    if (pixels <= 0 || decoded + pixels > MAX_PIXELS)
        return;
    decoded += pixels;
    // Scaled once here: redraws and layouts then use the small copy. A reader that can decode smaller (JPEG) does.
    const int shown = room() >= 100 ? room() : UNLAID_WIDTH;
    if (size.width() > shown)
        reader.setScaledSize(QSize(shown, qMax(1, int(qint64(size.height()) * shown / size.width()))));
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
    setHtml(withoutLinkElements(written));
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
