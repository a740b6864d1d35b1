#include "newsdocument.h"

#include <QHash>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QVector>

#include "common/textcap.h"

namespace newsdocument {

namespace {
// The readings a view keeps for its later writes, at most (then it starts them anew).
constexpr int MAX_PIECES_PARSED = 1000;

struct BlockShape
{
    QString text;
    QTextBlockFormat format;
    QTextCharFormat charFormat;
    QVector<QTextLayout::FormatRange> runs;

    bool operator==(const BlockShape &other) const
    {
        return text == other.text && runs == other.runs && format == other.format && charFormat == other.charFormat;
    }
};
using Shapes = QVector<BlockShape>;

Shapes shapesOf(const QTextDocument *doc)
{
    Shapes shapes;
    shapes.reserve(doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        shapes.append({block.text(), block.blockFormat(), block.charFormat(), block.textFormats()});
    return shapes;
}

// What a view shows, piece by piece, as its last write left it.
class ShownPieces : public QObject
{
public:
    explicit ShownPieces(QObject *parent) : QObject(parent) {}
    bool valid = false;
    int revision = -1;
    QString head;
    QString tail;
    QStringList pieces;
    QVector<int> blocks; // of each piece
    // The blocks a piece makes on a page of its own, by its text.
    QHash<QString, Shapes> alone;
    // The blocks of a few pieces read together, by their page: a refresh that brings its flashes one at a time
    // moves each to the end in turn, and the next refresh does the same again.
    QHash<QString, Shapes> together;
};

ShownPieces *stateOf(QTextBrowser *view)
{
    for (QObject *child : view->children())
        if (auto *state = dynamic_cast<ShownPieces *>(child))
            return state;
    return new ShownPieces(view);
}

// The page as the view's own `setHtml` reads it, with its default font and style sheet, not laid out; no shapes for
// a page that is empty or holds a frame.
Shapes parsedShapes(const QTextDocument *shown, const QString &html)
{
    QTextDocument doc;
    doc.setDefaultFont(shown->defaultFont());
    doc.setDefaultStyleSheet(shown->defaultStyleSheet());
    doc.setDefaultTextOption(shown->defaultTextOption());
    doc.setDocumentMargin(shown->documentMargin());
    doc.setIndentWidth(shown->indentWidth());
    doc.setUseDesignMetrics(shown->useDesignMetrics());
    doc.setUndoRedoEnabled(false);
    doc.setHtml(html);
    if (doc.isEmpty() || !doc.rootFrame()->childFrames().isEmpty())
        return {};
    return shapesOf(&doc);
}

// The blocks a piece makes on a page of its own; none for one with an empty part, whose blocks depend on its
// neighbours (an empty block at the end of the page), or that makes no block: pages with one are written whole.
const Shapes &aloneOf(ShownPieces *state, const QTextDocument *shown, const QString &piece)
{
    auto found = state->alone.constFind(piece);
    if (found != state->alone.constEnd())
        return found.value();
    if (state->alone.size() > MAX_PIECES_PARSED)
        state->alone.clear();
    Shapes shapes = parsedShapes(shown, state->head + piece + state->tail);
    for (const BlockShape &shape : qAsConst(shapes))
        if (shape.text.isEmpty())
            shapes.clear();
    return state->alone.insert(piece, shapes).value();
}

int blocksOf(ShownPieces *state, const QTextDocument *shown, const QString &piece)
{
    return aloneOf(state, shown, piece).size();
}

// The blocks of pieces [from, to) as the whole page reads them: a block's margins follow its neighbours', so the
// pieces are read with one neighbour on each side. False where the pieces cannot tell.
bool blocksInPage(ShownPieces *state, const QTextDocument *shown, const QStringList &pieces, int from, int to,
                  Shapes *out)
{
    const int first = qMax(0, from - 1);
    const int end = qMin(int(pieces.size()), to + 1);
    QString html = state->head;
    QVector<int> counts;
    for (int i = first; i < end; ++i) {
        html += pieces.at(i);
        counts.append(blocksOf(state, shown, pieces.at(i)));
        if (counts.last() == 0)
            return false;
    }
    html += state->tail;
    auto found = state->together.constFind(html);
    if (found == state->together.constEnd()) {
        if (state->together.size() > MAX_PIECES_PARSED)
            state->together.clear();
        found = state->together.insert(html, parsedShapes(shown, html));
    }
    const Shapes &shapes = found.value();
    int all = 0;
    for (int count : qAsConst(counts))
        all += count;
    if (shapes.size() != all)
        return false;
    const int skip = first < from ? counts.first() : 0;
    const int after = end > to ? counts.last() : 0;
    *out = shapes.mid(skip, all - skip - after);
    return true;
}

void insertRuns(QTextCursor &cursor, const BlockShape &shape)
{
    int done = 0;
    for (const QTextLayout::FormatRange &run : shape.runs) {
        if (run.start > done)
            cursor.insertText(shape.text.mid(done, run.start - done), shape.charFormat);
        cursor.insertText(shape.text.mid(run.start, run.length), run.format);
        done = run.start + run.length;
    }
    if (done < shape.text.size())
        cursor.insertText(shape.text.mid(done), shape.charFormat);
}

// Blocks [first, first + count) go; at least one block stays.
void removeBlocks(QTextDocument *doc, int first, int count)
{
    const QTextBlock from = doc->findBlockByNumber(first);
    const QTextBlock last = doc->findBlockByNumber(first + count - 1);
    QTextCursor cursor(doc);
    if (last.next().isValid()) {
        cursor.setPosition(from.position());
        cursor.setPosition(last.next().position(), QTextCursor::KeepAnchor);
    } else {
        // The last blocks go with the separator before them.
        cursor.setPosition(from.position() > 0 ? from.position() - 1 : 0);
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

void appendBlock(QTextDocument *doc, const BlockShape &shape)
{
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(shape.format, shape.charFormat);
    insertRuns(cursor, shape);
}

// Edits made while it lives are one change of the document, laid out once.
class OneChange
{
public:
    explicit OneChange(QTextDocument *doc) : cursor(doc) { cursor.beginEditBlock(); }
    ~OneChange() { cursor.endEditBlock(); }

private:
    QTextCursor cursor;
};

// Turns the shown pieces into the new ones: the pieces gone are taken out, the new ones added after the last; of
// the pieces kept only those beside a change may get other formats. False where the document could not be made the
// page's.
bool rewriteChanged(QTextDocument *doc, ShownPieces *state, const QStringList &pieces)
{
    const QStringList &old = state->pieces;
    // Which shown pieces stay, in their order; the pieces after the last kept one are new.
    QVector<int> gone;
    QVector<int> oldIndex;
    // A piece of another text that makes the same blocks on a page of its own, margins included (a flash that lost
    // its new mark), is kept too, as it is.
    for (int i = 0; i < old.size(); ++i) {
        const int at = oldIndex.size();
        const bool same = at < pieces.size() && old.at(i) == pieces.at(at);
        if (same
            || (at < pieces.size() && !aloneOf(state, doc, old.at(i)).isEmpty()
                && aloneOf(state, doc, old.at(i)) == aloneOf(state, doc, pieces.at(at)))) {
            oldIndex.append(i);
        } else {
            gone.append(i);
        }
    }
    const int kept = oldIndex.size();
    if (kept == 0)
        return false;
    QVector<int> firstBlock(old.size() + 1, 0);
    for (int i = 0; i < old.size(); ++i)
        firstBlock[i + 1] = firstBlock.at(i) + state->blocks.at(i);
    if (firstBlock.last() != doc->blockCount())
        return false;
    Shapes added;
    if (kept < pieces.size() && !blocksInPage(state, doc, pieces, kept, pieces.size(), &added))
        return false;
    for (int k = gone.size() - 1; k >= 0; --k)
        removeBlocks(doc, firstBlock.at(gone.at(k)), state->blocks.at(gone.at(k)));
    {
        const OneChange once(doc);
        for (const BlockShape &shape : qAsConst(added))
            appendBlock(doc, shape);
    }
    QVector<int> blocks;
    for (const QString &piece : pieces)
        blocks.append(blocksOf(state, doc, piece));
    // The kept pieces with another neighbour than before, or now first or last.
    QVector<bool> beside(kept, false);
    for (int i = 0; i < kept; ++i) {
        const bool firstChanged = i == 0 ? oldIndex.at(0) != 0 : oldIndex.at(i - 1) != oldIndex.at(i) - 1;
        if (firstChanged) {
            beside[i] = true;
            if (i > 0)
                beside[i - 1] = true;
        }
    }
    if (kept < pieces.size() || oldIndex.last() != old.size() - 1)
        beside[kept - 1] = true;
    int at = 0;
    for (int i = 0; i < kept;) {
        if (!beside.at(i)) {
            at += blocks.at(i++);
            continue;
        }
        int j = i;
        while (j < kept && beside.at(j))
            ++j;
        Shapes wanted;
        if (!blocksInPage(state, doc, pieces, i, j, &wanted))
            return false;
        const OneChange once(doc);
        for (int b = 0; b < wanted.size(); ++b) {
            const QTextBlock block = doc->findBlockByNumber(at + b);
            if (block.text() != wanted.at(b).text || block.textFormats() != wanted.at(b).runs)
                return false;
            QTextCursor cursor(block);
            if (block.blockFormat() != wanted.at(b).format)
                cursor.setBlockFormat(wanted.at(b).format);
            if (block.charFormat() != wanted.at(b).charFormat)
                cursor.setBlockCharFormat(wanted.at(b).charFormat);
        }
        at += wanted.size();
        i = j;
    }
    state->blocks = blocks;
    return true;
}
}

void showPage(QTextBrowser *view, const QString &head, const QStringList &pieces, const QString &tail)
{
    QTextDocument *doc = view->document();
    ShownPieces *state = stateOf(view);
    const bool same = state->valid && state->revision == doc->revision() && state->head == head
                      && state->tail == tail;
    if (same && state->pieces == pieces)
        return;
    const QString html = head + pieces.join(QString()) + tail;
    QScrollBar *bar = view->verticalScrollBar();
    const int position = bar->value();
    view->setUpdatesEnabled(false);
    bool rewritten = false;
    if (same && html.size() <= textcap::DOCUMENT) {
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        rewritten = rewriteChanged(doc, state, pieces);
        doc->setUndoRedoEnabled(undo);
    }
    if (rewritten) {
        // As after a whole write: no selection, the cursor at the start.
        if (view->textCursor().hasSelection() || view->textCursor().position() != 0)
            view->setTextCursor(QTextCursor(doc));
    } else {
        view->setHtml(textcap::cappedHtml(html, textcap::DOCUMENT));
        // Later writes go piece by piece where the pieces make the blocks of this very document.
        if (state->head != head || state->tail != tail) {
            state->alone.clear();
            state->together.clear();
        }
        state->head = head;
        state->tail = tail;
        state->blocks.clear();
        // A page over the cap shows cut: it is written whole every time, and its pieces are not read.
        const bool whole = html.size() <= textcap::DOCUMENT;
        int all = 0;
        for (int i = 0; whole && i < pieces.size(); ++i) {
            state->blocks.append(blocksOf(state, doc, pieces.at(i)));
            all += state->blocks.last();
        }
        state->valid = whole && !state->blocks.contains(0) && all == doc->blockCount();
    }
    view->setUpdatesEnabled(true);
    bar->setValue(position);
    state->pieces = pieces;
    state->revision = doc->revision();
}

}
