#pragma once

#include <QTextBrowser>

// A text browser for text from services: it shows rich text but follows no link and loads no image or other
// resource, local or remote.
class InertTextBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit InertTextBrowser(QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;
};
