#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QUrl>

#include "common/inerttextbrowser.h"
#include "platform/htmldocument.h"

class QNetworkAccessManager;
class QNetworkReply;

// Shows a written document as rich text, which runs no script and loads no frame. Pictures of the document it
// fetches itself: http and https addresses of the hosts the setting allows, at most MAX_PICTURES for each opened
// document, each under the size cap and the deadline of every request. A picture is scaled once, on arrival, to the
// view's width and only that copy is kept; a document decodes at most MAX_PIXELS in all, one picture a pass of the
// event loop. The document is laid out again once for the pictures that arrived together, and on a change of width
// only when a picture no longer fits. Links open in the desktop's browser, http and https ones only.
class DocumentBrowser final : public InertTextBrowser
{
    Q_OBJECT
public:
    static constexpr int MAX_PICTURES = 30;
    // The pixels one document decodes in all: a picture that would pass it is not decoded.
    static constexpr qint64 MAX_PIXELS = 40 * 1000 * 1000;
    // The width a picture is scaled to while the view is not laid out yet.
    static constexpr int UNLAID_WIDTH = 1280;

    explicit DocumentBrowser(QWidget *parent = nullptr);

    void clearDocument();
    void openDocument();
    void writeDocument(const QString &text);
    QString documentSource() const { return written; }
    // Pictures asked for since the document was opened, and those shown.
    int picturesAsked() const { return asked.size(); }
    int picturesShown() const { return pictures.size() - unshown.size(); }
    // Replies to this document's pictures handled so far, shown or not.
    int picturesAnswered() const { return answered; }
    // Every picture that arrived is decoded and laid out, and no layout waits for its pass.
    bool isSettled() const { return undecoded.isEmpty() && !renderPending; }
    // Pixels of the pictures kept, and pixels decoded for this document.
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

private:
    void render();
    void scheduleRender();
    void fetch(const QUrl &url);
    void received(QNetworkReply *reply, const QUrl &url, int generation);
    void decodeNext();
    // The width a picture may take in the view.
    int room() const;
    // A kept picture is wider than the view has room for, so the next layout narrows it.
    bool aPictureNarrows() const;

    QString written;
    int generation = 0; // a reply of an earlier document is dropped
    QSet<QUrl> asked;
    QHash<QUrl, QImage> pictures; // scaled to the view's width
    struct Arrival
    {
        QUrl url;
        QByteArray bytes;
    };
    QList<Arrival> undecoded; // arrived, decoded one a pass
    QList<QUrl> unshown; // decoded since the last layout
    qint64 decoded = 0;
    int answered = 0;
    QNetworkAccessManager *manager = nullptr;
    bool renderPending = false;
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
