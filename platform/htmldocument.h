#pragma once

#include <memory>

#include <QString>
#include <QVariant>
#include <QWidget>

// One document of the desktop's HTML document control, with the control's document semantics: open starts a new,
// empty document, write appends to the open document (a write with none open opens one first), clear empties it.
class HtmlDocument
{
public:
    virtual ~HtmlDocument() = default;
    // The widget that shows the document; the container lays it out and owns it.
    virtual QWidget *view() = 0;
    virtual void clear() = 0;
    virtual void open(const QString &address) = 0;
    virtual void write(const QString &text) = 0;
    // The document as written since it was opened, empty after clear.
    virtual QString source() const = 0;
};

// Makes the documents of the control "htmlfile".
class HtmlDocuments
{
public:
    virtual ~HtmlDocuments() = default;
    virtual std::unique_ptr<HtmlDocument> create(QWidget *container) = 0;
};

namespace Platform {
// The installed implementation; the platform's own one until another is installed.
HtmlDocuments &htmlDocuments();
// Installs an implementation (not owned); null goes back to the platform's own one. Views already made keep theirs.
void setHtmlDocuments(HtmlDocuments *documents);
}

// The container of the control, driven as pages drive the desktop one: the control is chosen by name and its
// functions are called by signature ("Clear()", "Open(QString)", "Write(QString)"). Empty until a control is set.
class HtmlView : public QWidget
{
    Q_OBJECT
public:
    static const QString HTML_DOCUMENT; // "htmlfile"

    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    // Only the HTML document control is known; choosing it again keeps the document, another name drops it.
    bool setControl(const QString &name);
    QString control() const;
    // An unknown function, or any call before a control is set, does nothing and gives an invalid value.
    QVariant dynamicCall(const char *function, const QVariant &argument = QVariant());
    HtmlDocument *document() const { return current.get(); }
    // The written document, empty without a control.
    QString source() const;

private:
    QString controlName;
    std::unique_ptr<HtmlDocument> current;
};
