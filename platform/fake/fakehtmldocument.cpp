/*
 * Makes documents that log into their factory's shared list and keep the text that open, write and
 * clear leave behind.
 */
#include "fakehtmldocument.h"

std::unique_ptr<HtmlDocument> FakeHtmlDocuments::create(QWidget *container)
{
    return std::make_unique<FakeHtmlDocument>(*this, container);
}

// Holds the factory by reference, so the factory must outlive its documents.
FakeHtmlDocument::FakeHtmlDocument(FakeHtmlDocuments &log, QWidget *container)
    : log(log), container(container), shown(new QWidget(container))
{
    record(QStringLiteral("create"));
}

void FakeHtmlDocument::clear()
{
    record(QStringLiteral("Clear()"));
    written.clear();
    isOpen = false;
}

void FakeHtmlDocument::open(const QString &address)
{
    record(QStringLiteral("Open(%1)").arg(address));
    written.clear();
    isOpen = true;
}

void FakeHtmlDocument::write(const QString &text)
{
    record(QStringLiteral("Write(%1)").arg(text));
    if (!isOpen)
        written.clear();
    // A write also opens the document, so "a" then "b" gives "ab".
    isOpen = true;
    written += text;
}

void FakeHtmlDocument::record(const QString &call)
{
    // The guarded pointer turns null once the container is destroyed; the prefix is then empty.
    log.calls.append((container ? container->objectName() : QString()) + QStringLiteral(": ") + call);
}
