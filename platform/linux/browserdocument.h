#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QThreadPool>
#include <QUrl>

#include "common/inerttextbrowser.h"
#include "platform/htmldocument.h"

class QNetworkAccessManager;
class QNetworkReply;

// Shows a written document as rich text, which runs no script and loads no frame. Pictures of the document it
// fetches itself: http and https addresses of the hosts the setting allows, at most MAX_PICTURES for each opened
// document, each under the size cap and the deadline of every request. A picture is kept as received (its bytes) and
// shown at the largest width up to its own that the view has room for, in a copy decoded and scaled off the GUI
// thread on arrival and again on every change of that room; a document takes at most MAX_PIXELS of pictures in all.
// The document is laid out again once the copies under way are ready, once for all of them. Links open in the
// desktop's browser, http and https ones only.
class DocumentBrowser final : public InertTextBrowser
{
    Q_OBJECT
public:
    static constexpr int MAX_PICTURES = 30;
    // The pixels of the pictures one document takes in all, at their own sizes: one that would pass it is not shown.
    static constexpr qint64 MAX_PIXELS = 40 * 1000 * 1000;
    // The width a picture is scaled to while the view is not laid out yet.
    static constexpr int UNLAID_WIDTH = 1280;

    explicit DocumentBrowser(QWidget *parent = nullptr);
    ~DocumentBrowser() override;

    void clearDocument();
    void openDocument();
    void writeDocument(const QString &text);
    QString documentSource() const { return written; }
    // Pictures asked for since the document was opened, and those shown.
    int picturesAsked() const { return asked.size(); }
    int picturesShown() const;
    // Replies to this document's pictures handled so far, shown or not.
    int picturesAnswered() const { return answered; }
    // Every picture that arrived is shown at the view's width and laid out, and no layout waits for its pass.
    bool isSettled() const { return underWay == 0 && !renderPending && !followPending; }
    // Pixels of the copies shown, and the pictures' own pixels taken for this document.
    qint64 keptPixels() const;
    qint64 decodedPixels() const { return decoded; }

    QVariant loadResource(int type, const QUrl &name) override;

    // The picture hosts of the setting: a host is allowed when it is one of them or ends with "." and one.
    static bool isAllowedPicture(const QUrl &url);

signals:
    // A picture arrived and the document was laid out again with it (once for all that came together).
    void pictureShown(const QUrl &url);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void scheduleRender();
    void fetch(const QUrl &url);
    void received(QNetworkReply *reply, const QUrl &url, int generation);
    // The width a picture may take in the view, the same with its scroll bar as without.
    int room() const;
    struct Picture
    {
        QByteArray bytes; // as received
        int width = 0; // its own
        QImage shown; // null until its first copy is ready
        int scaling = 0; // the width of the copy under way, 0 for none
    };
    int widthFor(const Picture &picture) const;
    void scale(const QUrl &url, Picture &picture);
    void scaled(int of, const QUrl &url, int width, const QImage &image);
    // The view's room has changed: the copies of another width are made again.
    void followWidth();

    QString written;
    int generation = 0; // a reply or a copy of an earlier document is dropped
    QSet<QUrl> asked;
    QHash<QUrl, Picture> pictures;
    QList<QUrl> unshown; // shown for the first time at the next layout
    qint64 decoded = 0;
    int answered = 0;
    int underWay = 0; // copies being made
    bool changed = false; // a copy is ready that the document does not show yet
    QNetworkAccessManager *manager = nullptr;
    QThreadPool scaler; // one thread: the copies come in the order asked
    bool renderPending = false;
    bool followPending = false;
};

class BrowserDocument final : public HtmlDocument
{
public:
    explicit BrowserDocument(QWidget *container);
    QWidget *view() override { return browser; }
    void clear() override;
    void open(const QString &address) override;
    void write(const QString &text) override;
    QString source() const override;

private:
    DocumentBrowser *browser;
    bool isOpen = false;
};

class BrowserDocuments final : public HtmlDocuments
{
public:
    std::unique_ptr<HtmlDocument> create(QWidget *container) override;
};
