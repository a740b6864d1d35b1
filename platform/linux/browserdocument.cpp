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

#include <utility>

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
    undecoded.clear();
    unshown.clear();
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
    // Decoded one a pass: a picture takes milliseconds, and the replies of a document often come in together.
    undecoded.append({url, bytes});
    if (undecoded.size() == 1)
        QTimer::singleShot(0, this, &DocumentBrowser::decodeNext);
}

void DocumentBrowser::decodeNext()
{
    if (undecoded.isEmpty())
        return;
    Arrival next = undecoded.takeFirst();
    if (!undecoded.isEmpty())
        QTimer::singleShot(0, this, &DocumentBrowser::decodeNext);
    QBuffer buffer(&next.bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // Scaled once here: redraws and layouts then use the small copy. A reader that can decode smaller (JPEG) does.
    const int shown = room() >= 100 ? room() : UNLAID_WIDTH;
    if (size.width() > shown)
        reader.setScaledSize(QSize(shown, qMax(1, int(qint64(size.height()) * shown / size.width()))));
    QImage image = reader.read();
    if (!image.isNull()) {
        // Kept in the form the screen draws: every layout asks each picture for a pixmap again, and a picture of
        // another form (a PNG of a few colours) would be converted whole each time.
        const QImage::Format drawn =
            image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        image = std::move(image).convertToFormat(drawn);
        pictures.insert(next.url, image);
        unshown.append(next.url);
    }
    // Each layout writes the whole document again: the pictures that came together share one.
    if (undecoded.isEmpty() && !unshown.isEmpty())
        scheduleRender();
}

void DocumentBrowser::render()
{
    renderPending = false;
    QScrollBar *bar = verticalScrollBar();
    const int position = bar->value();
    setHtml(withoutLinkElements(written));
    bar->setValue(position);
    for (const QUrl &url : std::exchange(unshown, {}))
        emit pictureShown(url);
}

bool DocumentBrowser::aPictureNarrows() const
{
    const int width = room();
    if (width <= 16)
        return false;
    for (const QImage &image : pictures)
        if (image.width() > width)
            return true;
    return false;
}

void DocumentBrowser::scheduleRender()
{
    if (renderPending)
        return;
    renderPending = true;
    // Decided once the pass is over: by then a scroll bar that came or went with the width has taken its room.
    QTimer::singleShot(0, this, [this] {
        if (renderPending && (!unshown.isEmpty() || aPictureNarrows()))
            render();
        renderPending = false;
    });
}

void DocumentBrowser::resizeEvent(QResizeEvent *event)
{
    InertTextBrowser::resizeEvent(event);
    // The text follows a new width by itself; the pictures are laid out again only when one no longer fits. A kept
    // copy never grows, so a wider view, or a scroll bar that comes or goes beside pictures that fit, changes none.
    if (!pictures.isEmpty())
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
