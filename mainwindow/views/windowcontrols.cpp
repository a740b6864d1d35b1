#include "mainwindow/widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTableWidget>
#include <QWindow>

#include "common/timedmessage.h"
#include "mainwindow/ui_widget.h"

namespace {
constexpr int SMART_PICK_PAGE = 46;
constexpr int NATURAL_PICK_PAGE = 56;

// A count only: the scan's end comes as a signal of its own (scanpages::endScan).
void advance(QProgressDialog *dialog, int num)
{
    // A count still on its way when the dialog was cancelled or closed would show it again (a progress dialog
    // shows itself on a new value), as a modal dialog once more while its exec unwinds: Qt then keeps it
    // listed as modal after it hides, every other window stays blocked, and the close of all windows at the
    // program's end never ends.
    if (dialog && dialog->isVisible() && !dialog->wasCanceled())
        dialog->setValue(num);
}
}

void Widget::onCheckBox_CKZD_StateChanged(int state)
{
    QWindow *handle = windowHandle();
    if (!handle)
        return;
    if (state == Qt::Checked && ui->checkBox_ckzd->isEnabled())
        handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
    else
        handle->setFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
}

QString Widget::selectionText(QTableWidget *table)
{
    QString text;
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    for (const QTableWidgetSelectionRange &range : ranges) {
        for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
            for (int c = range.leftColumn(); c <= range.rightColumn(); ++c) {
                const QTableWidgetItem *item = table->item(r, c);
                if (item)
                    text += item->text();
                text += c == range.rightColumn() ? QLatin1Char('\n') : QLatin1Char(',');
            }
        }
    }
    return text;
}

bool Widget::handleWindowKey(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        if (auto *table = qobject_cast<QTableWidget *>(QApplication::focusWidget())) {
            QApplication::clipboard()->setText(selectionText(table));
            showTimedMessage(QStringLiteral("复制成功!"), 2000);
        }
    }
    if (event->key() == Qt::Key_Return) {
        const int page = pageStack ? pageStack->currentIndex() : -1;
        if (page == SMART_PICK_PAGE) {
            callByName("dcznxgData()");
            callByName("addDcznxgHistory()");
        } else if (page == NATURAL_PICK_PAGE) {
            callByName("thswcxgData()");
            callByName("addThswcxgHistory()");
        } else {
            on_pushButton_find_clicked();
        }
    }
    if (event->key() == Qt::Key_F5) {
        on_pushButton_sxAll_clicked();
        return true;
    }
    return false;
}

void Widget::getjdFinished(int num)
{
    advance(agProgress, num);
}

void Widget::getjdslbFinished(int num)
{
    advance(tdxslbProgress, num);
}

void Widget::getjdaggdrsFinished(int num)
{
    advance(aggdrsProgress, num);
}

void Widget::coupleHorizontalScroll(QTableWidget *left, QTableWidget *right)
{
    QScrollBar *a = left->horizontalScrollBar();
    QScrollBar *b = right->horizontalScrollBar();
    connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
}
