#include "browserdocument.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScrollBar>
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

// A picture as received, decoded at `width` (its own or less) in the form the screen draws. A reader that can decode
// smaller (JPEG) does.
QImage copyAt(QByteArray bytes, int width)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() > width)
        reader.setScaledSize(QSize(width, qMax(1, int(qint64(size.height()) * width / size.width()))));
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // Every layout asks each picture for a pixmap again, and a picture of another form (a PNG of a few colours)
    // would be converted whole each time.
    const QImage::Format drawn = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return std::move(image).convertToFormat(drawn);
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
    scaler.setMaxThreadCount(1);
    // Each bar sits in a box of the scroll area's own, which is what shows and hides.
    horizontalScrollBar()->parentWidget()->installEventFilter(this);
    verticalScrollBar()->parentWidget()->installEventFilter(this);
}

DocumentBrowser::~DocumentBrowser()
{
    // A copy being made hands itself to this view: it ends first.
    scaler.clear();
    scaler.waitForDone();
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
    underWay = 0;
    changed = false;
    scaler.clear();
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
    const auto found = pictures.constFind(name);
    if (found == pictures.constEnd()) {
        fetch(name);
        return nothing();
    }
    // Drawn as it is: a copy at another width is made off this thread and laid out when ready.
    return found->shown.isNull() ? nothing() : found->shown;
}

int DocumentBrowser::picturesShown() const
{
    int shown = 0;
    for (const Picture &picture : pictures)
        shown += picture.shown.isNull() ? 0 : 1;
    return shown - unshown.size();
}

qint64 DocumentBrowser::keptPixels() const
{
    qint64 sum = 0;
    for (const Picture &picture : pictures)
        sum += qint64(picture.shown.width()) * picture.shown.height();
    return sum;
}

int DocumentBrowser::room() const
{
    // Room also for the scroll bar that a long document brings, so a picture fits with it as without it: the frame's
    // inside less a bar, whether the bar is there or not.
    return contentsRect().width() - verticalScrollBar()->sizeHint().width() - 2 * int(document()->documentMargin())
           - 4;
}

int DocumentBrowser::widthFor(const Picture &picture) const
{
    const int width = room();
    return qMin(picture.width, width >= 100 ? width : UNLAID_WIDTH);
}

void DocumentBrowser::scale(const QUrl &url, Picture &picture)
{
    const int width = widthFor(picture);
    picture.scaling = width;
    ++underWay;
    const QByteArray bytes = picture.bytes;
    const int of = generation;
    // Decoding and scaling take milliseconds a picture: the GUI thread only takes the copy that is ready.
    scaler.start([this, bytes, width, url, of] {
        const QImage image = copyAt(bytes, width);
        QMetaObject::invokeMethod(this, [this, of, url, width, image] { scaled(of, url, width, image); },
                                  Qt::QueuedConnection);
    });
}

void DocumentBrowser::scaled(int of, const QUrl &url, int width, const QImage &image)
{
    if (of != generation)
        return;
    --underWay;
    const auto found = pictures.find(url);
    if (found == pictures.end())
        return;
    found->scaling = 0;
    if (image.isNull()) {
        if (found->shown.isNull())
            pictures.erase(found);
    } else {
        // A copy that the view's room passed meanwhile is shown only as the first one, until the next is ready.
        const bool first = found->shown.isNull();
        if (first || width == widthFor(*found)) {
            found->shown = image;
            changed = true;
            if (first)
                unshown.append(url);
        }
        if (width != widthFor(*found))
            scale(url, *found);
    }
    // Each layout writes the whole document again: the copies made together share one.
    if (underWay == 0 && changed)
        scheduleRender();
}

void DocumentBrowser::followWidth()
{
    followPending = false;
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        if (it->scaling == 0 && !it->shown.isNull() && it->shown.width() != widthFor(*it))
            scale(it.key(), *it);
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
    Picture &picture = pictures[url];
    picture.bytes = bytes;
    picture.width = size.width();
    scale(url, picture);
}

void DocumentBrowser::render()
{
    renderPending = false;
    QScrollBar *bar = verticalScrollBar();
    const int position = bar->value();
    changed = false;
    setHtml(withoutLinkElements(written));
    bar->setValue(position);
    for (const QUrl &url : std::exchange(unshown, {}))
        emit pictureShown(url);
}

void DocumentBrowser::scheduleRender()
{
    if (renderPending)
        return;
    renderPending = true;
    QTimer::singleShot(0, this, [this] {
        if (renderPending && changed)
            render();
        renderPending = false;
    });
}

void DocumentBrowser::resizeEvent(QResizeEvent *event)
{
    InertTextBrowser::resizeEvent(event);
    // The text follows a new width by itself; the pictures follow the room a pass later, when the resize is over. A
    // scroll bar that comes or goes changes no room.
    if (pictures.isEmpty() || followPending)
        return;
    followPending = true;
    QTimer::singleShot(0, this, &DocumentBrowser::followWidth);
}

bool DocumentBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // A bar that comes or goes (a picture wider than the room until its narrower copy is laid out) has Qt repaint
    // only what its box uncovers, while the style's outlines of the bars and their corner reach past it onto the
    // frame: the whole frame is repainted.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide)
        && (watched == horizontalScrollBar()->parentWidget() || watched == verticalScrollBar()->parentWidget()))
        update();
    return InertTextBrowser::eventFilter(watched, event);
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
