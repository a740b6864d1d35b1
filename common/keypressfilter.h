#pragma once

#include <QObject>

class QTableWidget;

// The keyboard filter of the result tables: Up and Down repeat the table's click for the new current row, so the
// linked terminals follow the row. One object serves every table and never consumes an event.
class KEYPRESSFILTER : public QObject
{
    Q_OBJECT
public:
    explicit KEYPRESSFILTER(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void clickCurrentItem(QTableWidget *table);
};
