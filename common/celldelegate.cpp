#include "celldelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCache>
#include <QEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QTableView>
#include <QTextLayout>

#include <memory>

namespace {

int paintedHere = 0;

// A paint device that draws nothing and notes the pen and font of the text drawn on it: Qt's item painting is asked
// once per state what colour its text takes under the sheet, since the sheet's item rules are not public.
class TextPenEngine final : public QPaintEngine
{
public:
    TextPenEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            pen = state.pen();
    }
    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        ++texts;
        textPen = pen;
        font = item.font();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}
    Type type() const override { return QPaintEngine::User; }

    QPen pen;
    QPen textPen;
    QFont font;
    int texts = 0;
};

class TextPenDevice final : public QPaintDevice
{
public:
    explicit TextPenDevice(const QWidget *like) : like(like) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable TextPenEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 4096;
        case PdmWidthMM:
        case PdmHeightMM:
            return 1000;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return like ? like->logicalDpiX() : 96;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return like ? like->logicalDpiY() : 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget *like;
};

// What Qt's item painting draws itself, as it draws it; the rest goes to Qt's delegate.
bool plainText(const QStyleOptionViewItem &option)
{
    const QStyleOptionViewItem::ViewItemFeatures other =
        QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;
    if (option.features & other)
        return false;
    if (option.state & (QStyle::State_HasFocus | QStyle::State_Editing))
        return false;
    // Without it the text's rectangle is the text's own size, which takes a layout to know.
    if (!option.showDecorationSelected)
        return false;
    // Line breaks, controls and the "\x9c" of multi-length texts take Qt's other paths.
    for (const QChar c : option.text) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

// A cell's text as Qt's item painting draws it in a text rectangle of one size: the layout drawn and where it goes
// within the rectangle. Drawn by Qt's delegate where it takes more than one line.
struct LaidText
{
    std::unique_ptr<QTextLayout> layout;
    qreal top = 0;
    bool oneLine = false;
};

struct LayoutKey
{
    QString text;
    QFont font;
    QSize size;
    int flags;
    bool operator==(const LayoutKey &other) const
    {
        return size == other.size && flags == other.flags && text == other.text && font == other.font;
    }
};

uint qHash(const LayoutKey &key, uint seed)
{
    return qHash(key.text, seed) ^ uint(key.size.width() * 31 + key.size.height() * 1031 + key.flags);
}

// Shared by every view; a page of a large window shows about a thousand cells.
const int KEPT_LAYOUTS = 4000;

QCache<LayoutKey, LaidText> &keptLayouts()
{
    static QCache<LayoutKey, LaidText> cache(KEPT_LAYOUTS);
    // The layouts hold the fonts' engines, which must go before the application's fonts do.
    static const bool dropped = [] {
        qAddPostRoutine([] { keptLayouts().clear(); });
        return true;
    }();
    Q_UNUSED(dropped)
    return cache;
}

// Lines as wide as the rectangle, one below the other; given a height, it stops after the last line that fits and
// tells which that is where more text follows (else -1).
void layOutLines(QTextLayout &layout, int lineWidth, int maxHeight = -1, int *lastVisibleLine = nullptr)
{
    if (lastVisibleLine)
        *lastVisibleLine = -1;
    qreal height = 0;
    layout.beginLayout();
    for (int i = 0;; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (maxHeight > 0 && lastVisibleLine && height + line.height() > maxHeight) {
            const QTextLine nextLine = layout.createLine();
            *lastVisibleLine = nextLine.isValid() ? i : -1;
            break;
        }
    }
    layout.endLayout();
}

// The text Qt's item painting draws, its lines that do not fit elided, and where it starts; `laid` is the layout it
// measured that with, which is the one drawn where nothing was elided or left out.
QString elidedLines(QTextLayout &laid, const QFont &font, const QRect &textRect, Qt::Alignment valign,
                    Qt::TextElideMode mode, QPointF *start, bool *whole)
{
    // Vertically centred, the lines that fit are shown from the first, not some from the middle.
    const bool fromFirst = valign.testFlag(Qt::AlignVCenter);
    int lastVisibleLine = -1;
    layOutLines(laid, textRect.width(), fromFirst ? textRect.height() : -1, &lastVisibleLine);
    const QRect layoutRect = QStyle::alignedRect(Qt::LeftToRight, valign, laid.boundingRect().size().toSize(), textRect);
    *start = QPointF(textRect.x(), layoutRect.top());
    *whole = lastVisibleLine < 0;
    QString shown;
    qreal height = 0;
    const int lineCount = laid.lineCount();
    for (int i = 0; i < lineCount; ++i) {
        const QTextLine line = laid.lineAt(i);
        height += line.height();
        if (height + layoutRect.top() <= textRect.top()) {
            start->ry() += line.height();
            *whole = false;
            continue;
        }
        const int from = line.textStart();
        const int length = line.textLength();
        const bool tooWide = line.naturalTextWidth() > textRect.width();
        bool elideLast = lastVisibleLine == i;
        if (!tooWide && i + 1 < lineCount) {
            const QTextLine nextLine = laid.lineAt(i + 1);
            const int nextHeight = height + nextLine.height() / 2;
            if (nextHeight + layoutRect.top() > textRect.height() + textRect.top())
                elideLast = true;
        }
        QString text = laid.text().mid(from, length);
        if (tooWide || elideLast) {
            *whole = false;
            if (elideLast) {
                if (text.endsWith(QChar::LineSeparator))
                    text.chop(1);
                text += QChar(0x2026);
            }
            shown += QFontMetrics(font).elidedText(text, mode, textRect.width());
            if (i < lineCount - 1 && !shown.endsWith(QChar::LineSeparator))
                shown += QChar::LineSeparator;
        } else {
            shown += text;
        }
        if (height + layoutRect.top() >= textRect.bottom() || (lastVisibleLine >= 0 && lastVisibleLine == i)) {
            *whole = *whole && i == lineCount - 1;
            break;
        }
    }
    return shown;
}

// The text as Qt's item painting lays it out to draw it in the rectangle: once to find what fits and where it
// starts, and, where something did not fit, what is shown again.
const LaidText &laidText(const QStyleOptionViewItem &option, const QRect &textRect)
{
    const bool wrap = option.features & QStyleOptionViewItem::WrapText;
    const LayoutKey key{option.text, option.font, textRect.size(),
                        int(option.displayAlignment) | int(option.direction) << 16 | int(option.textElideMode) << 20
                            | int(wrap) << 24};
    QCache<LayoutKey, LaidText> &cache = keptLayouts();
    if (const LaidText *kept = cache.object(key))
        return *kept;
    QTextOption textOption;
    textOption.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    auto *laid = new LaidText;
    laid->layout = std::make_unique<QTextLayout>(option.text, option.font);
    laid->layout->setTextOption(textOption);
    const QRect origin(QPoint(0, 0), textRect.size());
    QPointF start;
    bool whole = false;
    const QString shown = elidedLines(*laid->layout, option.font, origin, option.displayAlignment,
                                      option.textElideMode, &start, &whole);
    if (!whole || shown != option.text) {
        laid->layout = std::make_unique<QTextLayout>(shown, option.font);
        laid->layout->setTextOption(textOption);
        layOutLines(*laid->layout, textRect.width());
    }
    laid->top = start.y();
    // An elided wrapped text ends in a line break and so an empty line.
    int lines = 0;
    for (int i = 0; i < laid->layout->lineCount(); ++i)
        lines += laid->layout->lineAt(i).textLength() > 0 ? 1 : 0;
    laid->oneLine = lines <= 1;
    cache.insert(key, laid);
    return *cache.object(key);
}

} // namespace

uint qHash(const CellDelegate::ColourKey &key, uint seed)
{
    return ::qHash(quint64(uint(key.state)) << 32 | key.given, seed) ^ uint(key.alternate << 3 | key.position);
}

CellDelegate::CellDelegate(QAbstractItemView *view) : QStyledItemDelegate(view)
{
    view->installEventFilter(this);
}

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!plainText(opt)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem box = opt;
    box.text.clear();
    box.features &= ~QStyleOptionViewItem::HasDisplay;
    const LaidText *laid = nullptr;
    QRect textRect;
    QColor colour;
    if (!opt.text.isEmpty()) {
        colour = textColour(opt);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &box, widget).adjusted(margin, 0, -margin, 0);
        if (colour.isValid())
            laid = &laidText(opt, textRect);
        if (!laid || !laid->oneLine) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
    }
    ++paintedHere;
    painter->save();
    painter->setClipRect(opt.rect);
    style->drawControl(QStyle::CE_ItemViewItem, &box, painter, widget);
    if (laid) {
        painter->setPen(colour);
        laid->layout->draw(painter, QPointF(textRect.x(), textRect.y() + laid->top));
    }
    painter->restore();
}

QColor CellDelegate::textColour(const QStyleOptionViewItem &option) const
{
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role =
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    const ColourKey key{int(option.state), int(option.features & QStyleOptionViewItem::Alternate),
                        int(option.viewItemPosition), option.palette.color(group, role).rgba()};
    const auto found = colours.constFind(key);
    if (found != colours.constEnd())
        return *found;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem probe = option;
    if (probe.text.isEmpty())
        probe.text = QStringLiteral("0");
    TextPenDevice device(widget);
    {
        QPainter painter(&device);
        style->drawControl(QStyle::CE_ItemViewItem, &probe, &painter, widget);
    }
    const TextPenEngine &seen = device.engine;
    const bool plain = seen.texts > 0 && seen.textPen.brush().style() == Qt::SolidPattern && seen.font == option.font;
    const QColor colour = plain ? seen.textPen.color() : QColor();
    colours.insert(key, colour);
    return colour;
}

bool CellDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The base class filters its editors.
    if (watched != parent())
        return QStyledItemDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::DynamicPropertyChange:
        colours.clear();
        break;
    default:
        break;
    }
    return false;
}

void CellDelegate::adopt(QObject *watched, const QEvent *event, const QWidget *window)
{
    if (event->type() != QEvent::Show)
        return;
    auto *view = qobject_cast<QTableView *>(watched);
    if (!view || view->window() != window)
        return;
    QAbstractItemDelegate *own = view->itemDelegate();
    if (!own || own->metaObject() != &QStyledItemDelegate::staticMetaObject)
        return;
    view->setItemDelegate(new CellDelegate(view));
    if (own->parent() == view)
        own->deleteLater();
}

int CellDelegate::cellsPaintedHere()
{
    return paintedHere;
}
