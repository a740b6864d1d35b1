#pragma once

#include <QObject>

// The keyboard filter of the result tables; one object serves every table and never consumes an event.
class KEYPRESSFILTER : public QObject
{
    Q_OBJECT
public:
    explicit KEYPRESSFILTER(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;
};
