#pragma once

#include <QPointer>
#include <QStringList>

#include "platform/htmldocument.h"

// Records every call on the documents it makes, as "<container's object name>: Open(about:blank)", and keeps what
// was written; shows nothing.
class FakeHtmlDocuments final : public HtmlDocuments
{
public:
    std::unique_ptr<HtmlDocument> create(QWidget *container) override;

    QStringList calls;
};

class FakeHtmlDocument final : public HtmlDocument
{
public:
    FakeHtmlDocument(FakeHtmlDocuments &log, QWidget *container);
    QWidget *view() override { return shown; }
    void clear() override;
    void open(const QString &address) override;
    void write(const QString &text) override;
    QString source() const override { return written; }

private:
    void record(const QString &call);

    FakeHtmlDocuments &log;
    QPointer<QWidget> container;
    QWidget *shown;
    QString written;
    bool isOpen = false;
};
