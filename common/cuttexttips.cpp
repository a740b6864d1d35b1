/*
 * Answers tool-tip events for item views and their headers. handle() works out from the viewport's
 * parent which of the two was hit, finds the section or cell under the pointer, and lets
 * headerCuts or cellCuts measure whether the text fits; show() then opens or closes the tip.
 * Nothing is remembered between events, so a changed width or font counts at the next one.
 */
#include "cuttexttips.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolTip>

namespace cuttexttips {

namespace {
// Lines are drawn one below another, so the longest one alone decides the width.
int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The room a section's label has: its width less the margins, and less the arrow where the indicator stands.
bool headerCuts(const QHeaderView *header, int section, const QString &text)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
    int room = header->sectionSize(section) - 2 * margin;
    // The arrow takes half the header's height plus one margin: a section 100 wide with margin 4
    // and height 24 has room for 92, or 76 with the arrow.
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
        room -= header->orientation() == Qt::Horizontal ? header->height() / 2 + margin : 0;
    QFont font = header->font();
    const QVariant own = header->model() ? header->model()->headerData(section, header->orientation(), Qt::FontRole)
                                         : QVariant();
    // A font given by the model for this section replaces the header's own, because it changes the
    // text's width.
    if (own.canConvert<QFont>())
        font = own.value<QFont>();
    return widestLine(QFontMetrics(font), text) > room;
}

bool cellCuts(const QAbstractItemView *view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.font = view->font();
    option.rect = view->visualRect(index);
    option.features |= QStyleOptionViewItem::HasDisplay;
    // Asking the delegate measures the cell by its own rules, so a custom delegate's size hint
    // counts too.
    const QSize needed = view->itemDelegate(index)->sizeHint(option, index);
    return needed.width() > option.rect.width();
}

// Returns true in both cases: hiding a tip left over from a neighbouring cell also settles the
// event.
bool show(const QHelpEvent *help, QWidget *over, const QString &text, bool cut)
{
    if (cut && !text.isEmpty())
        QToolTip::showText(help->globalPos(), text, over);
    else
        QToolTip::hideText();
    return true;
}
}

bool handle(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto *viewport = qobject_cast<QWidget *>(watched);
    if (!viewport)
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    // A header is a view of its own: its viewport's parent is the header.
    if (auto *header = qobject_cast<QHeaderView *>(viewport->parent())) {
        // The header can have other child widgets, whose positions would not be in viewport
        // coordinates.
        if (header->viewport() != viewport || !header->model())
            return false;
        const int section = header->logicalIndexAt(help->pos());
        if (section < 0)
            return false;
        const Qt::Orientation orientation = header->orientation();
        if (header->model()->headerData(section, orientation, Qt::ToolTipRole).isValid())
            return false;
        const QString text = header->model()->headerData(section, orientation, Qt::DisplayRole).toString();
        return show(help, viewport, text, headerCuts(header, section, text));
    }
    auto *view = qobject_cast<QAbstractItemView *>(viewport->parent());
    if (!view || view->viewport() != viewport || qobject_cast<QHeaderView *>(view) || !view->model())
        return false;
    const QModelIndex index = view->indexAt(help->pos());
    if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
        return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    return show(help, viewport, text, cellCuts(view, index));
}

}
