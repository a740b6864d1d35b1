/*
 * Wraps items into lines through one routine, arrange, which both measures and places:
 * heightForWidth and lineCount run it dry, setGeometry runs it with apply set, so the measured
 * height agrees with the placed one. The layout owns the items in its list until takeAt hands one
 * back. Empty items, such as hidden widgets, take no room or gap but still count as items.
 */
#include "flowlayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    items.append(item);
}

void FlowLayout::addLayout(QLayout *layout)
{
    // Gives the sublayout its parent, which addItem alone would not do, as it only stores the
    // pointer.
    addChildLayout(layout);
    addItem(layout);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // An index out of range gives null, as Qt expects when it walks a layout's items.
    return items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

int FlowLayout::count() const
{
    return items.size();
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// As narrow as its widest item: every item stays whole on a line of its own.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : items)
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// All items on one line.
QSize FlowLayout::sizeHint() const
{
    const int gap = qMax(0, spacing());
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? gap : 0) + item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::lineCount(int width) const
{
    int lines = 0;
    arrange(QRect(0, 0, width, 0), false, &lines);
    return lines;
}

// Each item gets its size hint; the items of a line share its height and sit centred in it.
int FlowLayout::arrange(const QRect &rect, bool apply, int *lines) const
{
    const int gap = qMax(0, spacing());
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QList<QLayoutItem *>> rows;
    QList<int> heights;
    int x = 0;
    for (QLayoutItem *item : items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // With width 100 and gap 6, items of 40, 40 and 30 break before the third: 86 + 6 + 30 is
        // over 100. The x > 0 test lets an item wider than the area stay on the line just opened
        // for it.
        if (rows.isEmpty() || (x > 0 && x + gap + hint.width() > area.width())) {
            rows.append(QList<QLayoutItem *>());
            heights.append(0);
            x = 0;
        } else if (x > 0) {
            x += gap;
        }
        rows.last().append(item);
        heights.last() = qMax(heights.last(), hint.height());
        x += hint.width();
    }
    int y = area.y();
    for (int r = 0; r < rows.size(); ++r) {
        if (r > 0)
            y += gap;
        int left = area.x();
        for (QLayoutItem *item : qAsConst(rows.at(r))) {
            const QSize hint = item->sizeHint();
            if (apply)
                item->setGeometry(QRect(QPoint(left, y + (heights.at(r) - hint.height()) / 2), hint));
            left += hint.width() + gap;
        }
        y += heights.at(r);
    }
    if (lines)
        *lines = rows.size();
    const QMargins m = contentsMargins();
    // Subtracting the area's top makes the height independent of where rect lies; the margins
    // removed above are added back, so an empty layout measures just its margins.
    return y - area.y() + m.top() + m.bottom();
}
