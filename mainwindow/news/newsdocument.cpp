#include "newsdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <cmath>

#include <vector>

#include "common/textcap.h"

namespace newsdocument {

namespace {
template <typename State>
State *stateOf(QTextBrowser *view)
{
    for (QObject *child : view->children())
        if (auto *state = dynamic_cast<State *>(child))
            return state;
    return new State(view);
}

// The page a view was last given (at most the document's cap), and the document's revision it left.
class ShownPage : public QObject
{
public:
    explicit ShownPage(QObject *parent) : QObject(parent) {}
    QString page;
    int revision = -1;
};

// A write asked for and not yet made.
class PendingWrite : public QObject
{
public:
    explicit PendingWrite(QObject *parent) : QObject(parent) {}
    std::function<void()> write;
};

// A write first empties the document: its scroll bar would go, the page be laid out without it, and laid out once
// more at the narrower width when the bar came back. A view whose page needed the bar keeps it through the write;
// once the new page is laid out to its end the bar is the page's again (a short page shows none, as before).
class KeptBar : public QObject
{
public:
    explicit KeptBar(QTextBrowser *view) : QObject(view), view(view) {}
    void write(const QString &page)
    {
        write([this, &page] { view->setHtml(page); });
    }
    void write(const std::function<void()> &fill)
    {
        if (view->verticalScrollBar()->isVisibleTo(view)) {
            kept = true;
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            connect(view->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                    &KeptBar::releaseOnceLaidOut, Qt::UniqueConnection);
        }
        // The emptied document is laid out too: that is not the page.
        writing = true;
        fill();
        writing = false;
        // A page laid out whole within the write.
        releaseOnceLaidOut();
    }

private:
    void releaseOnceLaidOut()
    {
        if (!kept || writing)
            return;
        if (!laidOut(view))
            return;
        QTextDocument *doc = view->document();
        // A page taller than the view keeps the bar once the bar's range has come (the view sets it when the
        // document tells its new size, which may come a pass after the layout).
        if (doc->size().height() > view->viewport()->height() && view->verticalScrollBar()->maximum() == 0)
            return;
        kept = false;
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    QTextBrowser *const view;
    bool kept = false;
    bool writing = false;
};

const QString EDGE_ANCHOR = QStringLiteral("newsdocument-edge");
const QString EDGE_END_ANCHOR = QStringLiteral("newsdocument-edge-end");

// The items a view shows as it was last given them, and each item's blocks.
class ShownItems : public QObject
{
public:
    explicit ShownItems(QObject *parent) : QObject(parent) {}
    ItemPage page;
    // Empty for a page written whole until an edit looks for them.
    QVector<int> blocks;
    int revision = -1;
    // For each item of the last edit, the earlier item it kept (-1 for one put in).
    QVector<int> keptFrom;
};

// One item as the document holds it in its place: its blocks' text and formats. Qt reads an empty text of an item
// one way or another by what stands beside it, and the page's last item brings the page's end with it, so an item
// is read between edges of the page's own kind (none before the first, none after the last).
struct Piece
{
    QTextDocumentFragment fragment;
    QVector<QTextBlockFormat> blockFormats;
    QVector<QTextCharFormat> charFormats;
    bool last = false;
};

// Which of an edge's anchors the block holds: 1 for the edge's first blocks, 2 for its last, 0 for none.
int edgeMark(const QTextBlock &block)
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QStringList names = it.fragment().charFormat().anchorNames();
        if (names.contains(EDGE_END_ANCHOR))
            return 2;
        if (names.contains(EDGE_ANCHOR))
            return 1;
    }
    return 0;
}

// Reads the items `wanted` (in page order) in one go, each where it stands: the first item at the page's start, the
// last at its end, an edge between any two.
QHash<int, Piece> piecesOf(const QTextDocument *doc, const ItemPage &page, const QVector<int> &wanted)
{
    QHash<int, Piece> pieces;
    if (wanted.isEmpty())
        return pieces;
    const int n = page.items.size();
    QString html = page.head;
    for (int w = 0; w < wanted.size(); ++w) {
        if (wanted.at(w) != 0)
            html += page.edge;
        html += page.items.at(wanted.at(w));
    }
    if (wanted.last() != n - 1)
        html += page.edge;
    html += page.tail;
    QTextDocument scratch;
    scratch.setDefaultFont(doc->defaultFont());
    scratch.setDefaultStyleSheet(doc->defaultStyleSheet());
    scratch.setHtml(html);
    QTextBlock block = scratch.begin();
    for (int w = 0; w < wanted.size(); ++w) {
        const int j = wanted.at(w);
        Piece piece;
        piece.last = j == n - 1;
        if (j != 0) {
            // Past the edge before it.
            while (block.isValid() && edgeMark(block) != 2)
                block = block.next();
            block = block.next();
        }
        const QTextBlock from = block;
        while (block.isValid() && edgeMark(block) == 0) {
            piece.blockFormats.append(block.blockFormat());
            piece.charFormats.append(block.charFormat());
            block = block.next();
        }
        if (!piece.blockFormats.isEmpty()) {
            QTextCursor selection(&scratch);
            selection.setPosition(from.position());
            if (block.isValid())
                selection.setPosition(block.position(), QTextCursor::KeepAnchor);
            else
                selection.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            piece.fragment = QTextDocumentFragment(selection);
        }
        pieces.insert(j, piece);
    }
    return pieces;
}

// Each format set is a change the layout hears of: only those that differ are set.
void setFormats(const QTextBlock &block, const QTextBlockFormat &blockFormat, const QTextCharFormat &charFormat)
{
    QTextCursor cursor(block);
    if (block.blockFormat() != blockFormat)
        cursor.setBlockFormat(blockFormat);
    if (block.charFormat() != charFormat)
        cursor.setBlockCharFormat(charFormat);
}

// Puts the piece in before block k, or at the end. The text that follows a piece keeps its own block's formats.
void insertPiece(QTextDocument *doc, int k, const Piece &piece)
{
    if (piece.blockFormats.isEmpty())
        return;
    QTextCursor cursor(doc);
    if (k >= doc->blockCount()) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
    }
    const QTextBlock next = doc->findBlockByNumber(k);
    const QTextBlockFormat nextBlock = next.blockFormat();
    const QTextCharFormat nextChar = next.charFormat();
    cursor.setPosition(next.position());
    cursor.insertFragment(piece.fragment);
    QTextBlock block = doc->findBlockByNumber(k);
    for (int b = 0; b < piece.blockFormats.size() && block.isValid(); ++b, block = block.next())
        setFormats(block, piece.blockFormats.at(b), piece.charFormats.at(b));
    // The last item takes in the empty block it was put in; before any other the next block is there still.
    if (!piece.last && block.isValid())
        setFormats(block, nextBlock, nextChar);
}

// Takes out n blocks from block k; what follows keeps its formats.
void removeBlocks(QTextDocument *doc, int k, int n)
{
    if (n <= 0)
        return;
    QTextCursor cursor(doc);
    if (k + n < doc->blockCount()) {
        const QTextBlock next = doc->findBlockByNumber(k + n);
        const QTextBlockFormat nextBlock = next.blockFormat();
        const QTextCharFormat nextChar = next.charFormat();
        cursor.setPosition(doc->findBlockByNumber(k).position());
        cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        setFormats(doc->findBlockByNumber(k), nextBlock, nextChar);
        return;
    }
    // Every block (the flashes before them have none): the one empty block left is taken in by the last flash put in.
    if (k == 0) {
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        return;
    }
    // The page's last blocks: the block before them ends the page now.
    const QTextBlock before = doc->findBlockByNumber(k - 1);
    const QTextBlockFormat beforeBlock = before.blockFormat();
    const QTextCharFormat beforeChar = before.charFormat();
    cursor.setPosition(before.position() + before.length() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setFormats(doc->findBlockByNumber(k - 1), beforeBlock, beforeChar);
}

QStringList keysOf(const ItemPage &page)
{
    return page.keys.size() == page.items.size() ? page.keys : page.items;
}

bool sameKind(const ItemPage &a, const ItemPage &b)
{
    return a.head == b.head && a.tail == b.tail && a.edge == b.edge;
}

// The old items that stay where they are, as pairs (old, new): the longest run in common of items read alike (the
// first and the last item are read with the page's edges).
std::vector<std::pair<int, int>> keptItems(const QStringList &before, const QStringList &after)
{
    // Items are told apart by their keys.
    const int n = before.size();
    const int m = after.size();
    const auto alike = [&](int i, int j) {
        return before.at(i) == after.at(j) && (i == 0) == (j == 0) && (i == n - 1) == (j == m - 1);
    };
    std::vector<int> length(size_t(n + 1) * size_t(m + 1), 0);
    const auto at = [m](int i, int j) { return size_t(i) * size_t(m + 1) + size_t(j); };
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j)
            length[at(i, j)] = alike(i, j) ? length[at(i + 1, j + 1)] + 1
                                           : qMax(length[at(i + 1, j)], length[at(i, j + 1)]);
    std::vector<std::pair<int, int>> kept;
    for (int i = 0, j = 0; i < n && j < m;) {
        if (alike(i, j)) {
            kept.emplace_back(i, j);
            ++i;
            ++j;
        } else if (length[at(i + 1, j)] >= length[at(i, j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
    return kept;
}

// Writes the items into the view's document. The items kept stay as they are laid out; each stretch between two of
// them is one edit, so that only its blocks are laid out again (one edit of everything would lay out all that lies
// between its first change and its last).
// Returns false, having written nothing, where the page has an item that reads as no block at all: what it leaves
// goes into the blocks beside it, so the page is written whole.
bool writeItems(QTextBrowser *view, ShownItems *shown, const ItemPage &page)
{
    QTextDocument *doc = view->document();
    std::vector<std::pair<int, int>> kept = keptItems(keysOf(shown->page), keysOf(page));
    // The stretches: old items [i0, i1) give way to new items [j0, j1), up to the next kept pair (or the end).
    kept.emplace_back(shown->page.items.size(), page.items.size());
    QVector<int> wanted;
    for (int j = 0, p = 0; j < page.items.size(); ++j) {
        while (kept.at(size_t(p)).second < j)
            ++p;
        if (kept.at(size_t(p)).second == j) {
            if (shown->blocks.value(kept.at(size_t(p)).first) == 0)
                return false;
        } else {
            wanted.append(j);
        }
    }
    // Each new item read beside its edges costs more than its part of a whole write: a page of mostly new items is
    // written whole.
    if (2 * wanted.size() > page.items.size())
        return false;
    const QHash<int, Piece> pieces = piecesOf(doc, page, wanted);
    for (const Piece &piece : pieces)
        if (piece.blockFormats.isEmpty())
            return false;
    QVector<int> blocks(page.items.size(), 0);
    const auto fill = [&] {
        doc->setUndoRedoEnabled(false);
        int i0 = 0;
        int j0 = 0;
        int k = 0;
        for (const auto &pair : kept) {
            int gone = 0;
            for (int i = i0; i < pair.first; ++i)
                gone += shown->blocks.at(i);
            if (gone > 0 || j0 < pair.second) {
                QTextCursor edit(doc);
                edit.beginEditBlock();
                removeBlocks(doc, k, gone);
                for (int j = j0; j < pair.second; ++j) {
                    const Piece piece = pieces.value(j);
                    insertPiece(doc, k, piece);
                    blocks[j] = piece.blockFormats.size();
                    k += blocks.at(j);
                }
                edit.endEditBlock();
            }
            if (pair.second < page.items.size()) {
                blocks[pair.second] = shown->blocks.at(pair.first);
                k += blocks.at(pair.second);
            }
            i0 = pair.first + 1;
            j0 = pair.second + 1;
        }
    };
    {
        // One write tells its change once, however many edits it took.
        const QSignalBlocker quiet(view);
        fill();
    }
    emit view->textChanged();
    shown->keptFrom = QVector<int>(page.items.size(), -1);
    for (const auto &pair : kept)
        if (pair.second < page.items.size())
            shown->keptFrom[pair.second] = pair.first;
    shown->page = page;
    shown->blocks = blocks;
    int total = 0;
    for (int n : blocks)
        total += n;
    shown->revision = total == doc->blockCount() ? doc->revision() : -1;
    return true;
}

// QChar::isSpace, without its table look-up for the CJK text of flashes: no white space lies above U+3000, none
// between U+00A0 and U+1680.
bool isSpace(QChar c)
{
    const ushort u = c.unicode();
    if (u > 0x3000)
        return false;
    if (u < 0x1680)
        return u == 0x20 || (u >= 0x09 && u <= 0x0d) || u == 0x85 || u == 0xa0;
    return c.isSpace();
}

// The characters of an item's text but for white space, as the document holds them: its markup left out, its
// character references read. False for a reference this reading does not know.
bool itemCharacters(const QString &html, QString *out)
{
    // Never more characters than the text has.
    out->resize(html.size());
    QChar *next = out->data();
    const auto append = [&next](QChar c) { *next++ = c; };
    const auto done = [&] {
        out->truncate(int(next - out->constData()));
        return true;
    };
    for (int i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            const int end = html.indexOf(QLatin1Char('>'), i);
            if (end < 0)
                return false;
            i = end;
            continue;
        }
        if (c != QLatin1Char('&')) {
            if (!isSpace(c))
                append(c);
            continue;
        }
        const int end = html.indexOf(QLatin1Char(';'), i);
        if (end < 0)
            return false;
        const QStringRef name = html.midRef(i + 1, end - i - 1);
        QChar read;
        if (name == QLatin1String("amp"))
            read = QLatin1Char('&');
        else if (name == QLatin1String("lt"))
            read = QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            read = QLatin1Char('>');
        else if (name == QLatin1String("quot"))
            read = QLatin1Char('"');
        else if (name == QLatin1String("apos") || name == QLatin1String("#39"))
            read = QLatin1Char('\'');
        else if (name == QLatin1String("nbsp"))
            read = QChar(0x00a0);
        else
            return false;
        if (!isSpace(read))
            append(read);
        i = end;
    }
    return done();
}

// After a whole write: which blocks each item left, found by the items' characters in the blocks' texts. Items
// are block-level, so a block holds the text of one item; a block with no text where one item ends and the next
// begins could be of either, and then nothing is known (empty).
QVector<int> blocksOfWholePage(const QTextDocument *doc, const ItemPage &page)
{
    QVector<int> blocks(page.items.size(), 0);
    QString wanted;
    QTextBlock block = doc->begin();
    for (int j = 0; j < page.items.size(); ++j) {
        if (!itemCharacters(page.items.at(j), &wanted) || wanted.isEmpty())
            return {};
        int matched = 0;
        while (matched < wanted.size()) {
            if (!block.isValid())
                return {};
            const QString text = block.text();
            const int before = matched;
            for (const QChar c : text) {
                if (isSpace(c))
                    continue;
                if (matched >= wanted.size() || wanted.at(matched) != c)
                    return {};
                ++matched;
            }
            if (before == 0 && matched == 0)
                return {};
            ++blocks[j];
            block = block.next();
        }
    }
    if (block.isValid())
        return {};
    return blocks;
}

// Where the view's shown items lie before an edit: the items in view, each from the top of its first block to the
// bottom of its last, in document pixels.
struct ItemsInView
{
    bool known = false;
    int top = 0;
    QSize viewport;
    int firstItem = 0;
    QVector<QPair<qreal, qreal>> extents;
};

QPair<qreal, qreal> extentOf(const QTextDocument *doc, const QTextBlock &first, const QTextBlock &last)
{
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    return {layout->blockBoundingRect(first).top(), layout->blockBoundingRect(last).bottom()};
}

// Only a page taller than the view, whose items are known block by block, scrolled only up and down.
ItemsInView itemsInView(QTextBrowser *view, const ShownItems *shown)
{
    ItemsInView in;
    const QTextDocument *doc = view->document();
    const QWidget *viewport = view->viewport();
    if (shown->revision != doc->revision() || view->horizontalScrollBar()->value() != 0 || !laidOut(view))
        return in;
    in.top = view->verticalScrollBar()->value();
    in.viewport = viewport->size();
    if (doc->size().height() < in.top + in.viewport.height())
        return in;
    QTextBlock block = doc->begin();
    for (int i = 0; i < shown->blocks.size() && block.isValid(); ++i) {
        const QTextBlock first = block;
        for (int b = 1; b < shown->blocks.at(i) && block.isValid(); ++b)
            block = block.next();
        if (!block.isValid())
            return in;
        const QPair<qreal, qreal> extent = extentOf(doc, first, block);
        block = block.next();
        if (extent.second < in.top)
            continue;
        if (in.extents.isEmpty())
            in.firstItem = i;
        in.extents.append(extent);
        if (extent.second >= in.top + in.viewport.height())
            break;
    }
    in.known = !in.extents.isEmpty();
    return in;
}

// After an edit: the items that stayed in view, moved all by the same whole pixels, are moved on the screen as
// they are (the new flashes come in at the top and every shown line moves by their height); the rest of the view
// is painted. False where that cannot be told: the view is then painted whole.
bool paintWhatMoved(QTextBrowser *view, const ShownItems *shown, const ItemsInView &before)
{
    QWidget *viewport = view->viewport();
    const QTextDocument *doc = view->document();
    if (!before.known || shown->revision != doc->revision() || viewport->size() != before.viewport
        || view->verticalScrollBar()->value() != before.top || view->horizontalScrollBar()->value() != 0)
        return false;
    // The longest run of items in view kept next to one another.
    const int last = before.firstItem + before.extents.size() - 1;
    int runFrom = -1;
    int runLength = 0;
    for (int j = 0; j < shown->keptFrom.size(); ++j) {
        const int i = shown->keptFrom.at(j);
        if (i < before.firstItem || i > last)
            continue;
        int n = 1;
        while (j + n < shown->keptFrom.size() && shown->keptFrom.at(j + n) == i + n && i + n <= last)
            ++n;
        if (n > runLength) {
            runFrom = j;
            runLength = n;
        }
        j += n - 1;
    }
    if (runLength == 0)
        return false;
    QTextBlock block = doc->begin();
    for (int j = 0; j < runFrom && block.isValid(); ++j)
        for (int b = 0; b < shown->blocks.at(j); ++b)
            block = block.next();
    const QTextBlock first = block;
    for (int j = runFrom; j < runFrom + runLength; ++j)
        for (int b = (j == runFrom ? 1 : 0); b < shown->blocks.at(j) && block.isValid(); ++b)
            block = block.next();
    if (!first.isValid() || !block.isValid())
        return false;
    const QPair<qreal, qreal> now = extentOf(doc, first, block);
    const int i = shown->keptFrom.at(runFrom) - before.firstItem;
    const QPair<qreal, qreal> was{before.extents.at(i).first, before.extents.at(i + runLength - 1).second};
    const qreal shift = now.first - was.first;
    const int dy = qRound(shift);
    if (qAbs(shift - dy) > 0.01 || qAbs(now.second - was.second - shift) > 0.01)
        return false;
    // A pixel inside the run's edges, whatever its first and last lines draw past them.
    const int height = before.viewport.height();
    const int from = qMax(0, int(std::ceil(was.first)) - before.top + 1);
    const int to = qMin(height, int(std::floor(was.second)) - before.top - 1);
    if (to - from <= 0)
        return false;
    const QRect moved(0, from + dy, before.viewport.width(), to - from);
    if (dy != 0) {
        // Qt moves the pixels in the window's store only for a widget that paints all of its own; the page covers the
        // viewport whole here (its styled background shows only below a short page).
        const bool opaque = viewport->testAttribute(Qt::WA_OpaquePaintEvent);
        viewport->setAttribute(Qt::WA_OpaquePaintEvent, true);
        viewport->scroll(0, dy, QRect(0, qMin(from, from + dy), before.viewport.width(), to - from + qAbs(dy)));
        viewport->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }
    viewport->update(QRegion(viewport->rect()) - moved);
    return true;
}

void writePending(QTextBrowser *view)
{
    PendingWrite *pending = stateOf<PendingWrite>(view);
    const std::function<void()> write = std::move(pending->write);
    pending->write = nullptr;
    if (write)
        write();
}
}

void showPage(QTextBrowser *view, const QString &html)
{
    QTextDocument *doc = view->document();
    ShownPage *shown = stateOf<ShownPage>(view);
    const QString page = textcap::cappedHtml(html, textcap::DOCUMENT);
    if (shown->revision == doc->revision() && shown->page == page)
        return;
    QScrollBar *bar = view->verticalScrollBar();
    const int position = bar->value();
    view->setUpdatesEnabled(false);
    stateOf<KeptBar>(view)->write(page);
    view->setUpdatesEnabled(true);
    bar->setValue(position);
    shown->page = page;
    shown->revision = doc->revision();
}

void showItems(QTextBrowser *view, const ItemPage &page)
{
    QTextDocument *doc = view->document();
    ShownItems *shown = stateOf<ShownItems>(view);
    int size = page.head.size() + page.tail.size();
    for (const QString &item : page.items)
        size += item.size();
    // A page over the document's cap is cut as a whole.
    if (page.items.isEmpty() || size > textcap::DOCUMENT) {
        shown->revision = -1;
        showPage(view, page.head + page.items.join(QString()) + page.tail);
        return;
    }
    bool edits = shown->revision == doc->revision() && sameKind(shown->page, page);
    if (edits && shown->page.items == page.items)
        return;
    // A page written whole: its items' blocks are found once an edit needs them.
    if (edits && shown->blocks.isEmpty()) {
        shown->blocks = blocksOfWholePage(doc, shown->page);
        edits = !shown->blocks.isEmpty();
    }
    bool written = false;
    if (edits) {
        QScrollBar *bar = view->verticalScrollBar();
        const int position = bar->value();
        const ItemsInView before = itemsInView(view, shown);
        QWidget *viewport = view->viewport();
        if (before.known) {
            // Held back without the whole repaint that turning updates on again makes: what moved is moved below.
            view->setAttribute(Qt::WA_UpdatesDisabled, true);
            viewport->setAttribute(Qt::WA_UpdatesDisabled, true);
        } else {
            view->setUpdatesEnabled(false);
        }
        written = writeItems(view, shown, page);
        // An edit that left other blocks than it counted: the page is written whole.
        if (shown->revision < 0)
            written = false;
        if (before.known) {
            view->setAttribute(Qt::WA_UpdatesDisabled, false);
            viewport->setAttribute(Qt::WA_UpdatesDisabled, false);
            const bool moved = written && paintWhatMoved(view, shown, before);
            if (!moved)
                view->update();
        } else {
            view->setUpdatesEnabled(true);
        }
        bar->setValue(position);
    }
    if (written)
        return;
    shown->revision = -1;
    showPage(view, page.head + page.items.join(QString()) + page.tail);
    // The next write edits the page written whole, where its items can be told apart; it finds their blocks (a
    // write of mostly new items writes whole again and needs none).
    shown->page = page;
    shown->blocks.clear();
    shown->revision = doc->revision();
}

bool laidOut(QTextBrowser *view)
{
    const QTextLayout *last = view->document()->lastBlock().layout();
    return last && last->lineCount() > 0;
}

void writeOncePerPass(QTextBrowser *view, std::function<void()> write)
{
    PendingWrite *pending = stateOf<PendingWrite>(view);
    const bool asked = bool(pending->write);
    pending->write = std::move(write);
    if (asked)
        return;
    const QPointer<QTextBrowser> target(view);
    QMetaObject::invokeMethod(
        view,
        [target] {
            if (target)
                writePending(target);
        },
        Qt::QueuedConnection);
}

}
