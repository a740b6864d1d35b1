#pragma once

#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QEvent;
class QObject;
class QWidget;

// Paints a cell of plain text as Qt's item painting under the window's style sheet does, to the pixel, for a
// fraction of its cost: Qt lays the text out seven times a cell and every paint (six to place the item's parts, two
// to elide and draw), which at 1,000 cells in view is most of a large window's page switch. Here the style paints the
// cell without its text (background, selection, hover, the sheet's rules), the text's place comes from the style's
// own rectangle and the text is laid out once and kept. Whatever else a cell holds (an icon, a check box, wrapped or
// multi-line text, an editor, the focus frame) is painted by Qt's delegate as before.
class CellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CellDelegate(QAbstractItemView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Gives a table view of the window this delegate as it is shown, where it still has Qt's own. Fed every event
    // of the program (the window's application-wide filter), so tables made late get it too; never takes the event.
    static void adopt(QObject *watched, const QEvent *event, const QWidget *window);

    // Cells painted here rather than by Qt's delegate since the program started.
    static int cellsPaintedHere();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The text colour Qt's painting gives a cell of this state and palette under the view's style sheet; invalid
    // where that painting draws no text or another font.
    QColor textColour(const QStyleOptionViewItem &option) const;

    struct ColourKey
    {
        int state;
        int alternate;
        int position;
        QRgb given;
        bool operator==(const ColourKey &other) const
        {
            return state == other.state && alternate == other.alternate && position == other.position
                   && given == other.given;
        }
    };
    friend uint qHash(const ColourKey &key, uint seed);
    mutable QHash<ColourKey, QColor> colours;
};
