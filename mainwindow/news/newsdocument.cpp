#include "newsdocument.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QVector>

#include <memory>

namespace newsdocument {

namespace {
// What the view was last given and the document's revision right after: a page given again is not written again.
const char WRITTEN_PAGE[] = "writtenPage";
const char WRITTEN_REVISION[] = "writtenRevision";
// Beyond this the comparison of the two documents costs more than a full write.
constexpr qint64 MAX_COMPARED = 250000;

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

QVector<BlockShape> shapesOf(const QTextDocument *doc)
{
    QVector<BlockShape> shapes;
    shapes.reserve(doc->blockCount());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        shapes.append({block.text(), block.blockFormat(), block.charFormat(), block.textFormats()});
    return shapes;
}

// The page as the view's own `setHtml` reads it, with its default font and style sheet, not laid out.
std::unique_ptr<QTextDocument> parsed(const QTextDocument *shown, const QString &html)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(shown->defaultFont());
    doc->setDefaultStyleSheet(shown->defaultStyleSheet());
    doc->setDefaultTextOption(shown->defaultTextOption());
    doc->setDocumentMargin(shown->documentMargin());
    doc->setIndentWidth(shown->indentWidth());
    doc->setUseDesignMetrics(shown->useDesignMetrics());
    doc->setUndoRedoEnabled(false);
    doc->setHtml(html);
    return doc;
}

enum class Step { Keep, Remove, Insert };

// The longest common run of blocks, as steps from the first block on.
QVector<Step> stepsBetween(const QVector<BlockShape> &from, const QVector<BlockShape> &to)
{
    const int n = from.size();
    const int m = to.size();
    QVector<int> longest((n + 1) * (m + 1), 0);
    auto at = [m](int i, int j) { return i * (m + 1) + j; };
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j)
            longest[at(i, j)] = from.at(i) == to.at(j) ? longest.at(at(i + 1, j + 1)) + 1
                                                       : qMax(longest.at(at(i + 1, j)), longest.at(at(i, j + 1)));
    QVector<Step> steps;
    int i = 0;
    int j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && from.at(i) == to.at(j)) {
            steps.append(Step::Keep);
            ++i;
            ++j;
        } else if (j < m && (i == n || longest.at(at(i, j + 1)) >= longest.at(at(i + 1, j)))) {
            steps.append(Step::Insert);
            ++j;
        } else {
            steps.append(Step::Remove);
            ++i;
        }
    }
    return steps;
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

void removeBlock(QTextDocument *doc, int number)
{
    const QTextBlock block = doc->findBlockByNumber(number);
    QTextCursor cursor(doc);
    if (block.next().isValid()) {
        cursor.setPosition(block.position());
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else {
        // The last block goes with the separator before it.
        cursor.setPosition(block.position() > 0 ? block.position() - 1 : 0);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

// A block of its own before block `number`, or after the last one.
void insertBlock(QTextDocument *doc, int number, const BlockShape &shape)
{
    QTextCursor cursor(doc);
    const QTextBlock before = doc->findBlockByNumber(number);
    if (before.isValid()) {
        cursor.setPosition(before.position());
        insertRuns(cursor, shape);
        cursor.insertBlock(before.blockFormat(), before.charFormat());
    } else {
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(shape.format, shape.charFormat);
        insertRuns(cursor, shape);
    }
}

// Turns the shown document into the page block by block; false where it could not be made the same.
bool rewriteChanged(QTextDocument *doc, const QTextDocument *page)
{
    if (doc->isEmpty() || page->isEmpty() || doc->rootFrame()->frameFormat() != page->rootFrame()->frameFormat()
        || !doc->rootFrame()->childFrames().isEmpty() || !page->rootFrame()->childFrames().isEmpty()
        || qint64(doc->blockCount()) * page->blockCount() > MAX_COMPARED)
        return false;
    const QVector<BlockShape> wanted = shapesOf(page);
    const QVector<Step> steps = stepsBetween(shapesOf(doc), wanted);
    int number = 0;
    int next = 0;
    for (Step step : steps) {
        switch (step) {
        case Step::Keep:
            ++number;
            ++next;
            break;
        case Step::Remove:
            removeBlock(doc, number);
            break;
        case Step::Insert:
            insertBlock(doc, number, wanted.at(next));
            ++number;
            ++next;
            break;
        }
    }
    // A split or joined block may have kept its neighbour's formats.
    QVector<BlockShape> now = shapesOf(doc);
    if (now.size() != wanted.size())
        return false;
    for (int i = 0; i < now.size(); ++i) {
        if (now.at(i) == wanted.at(i))
            continue;
        QTextCursor cursor(doc->findBlockByNumber(i));
        if (now.at(i).format != wanted.at(i).format)
            cursor.setBlockFormat(wanted.at(i).format);
        if (now.at(i).charFormat != wanted.at(i).charFormat)
            cursor.setBlockCharFormat(wanted.at(i).charFormat);
    }
    return shapesOf(doc) == wanted;
}
}

void showPage(QTextBrowser *view, const QString &html)
{
    QTextDocument *doc = view->document();
    if (view->property(WRITTEN_PAGE).toString() == html
        && view->property(WRITTEN_REVISION).toInt() == doc->revision())
        return;
    QScrollBar *bar = view->verticalScrollBar();
    const int position = bar->value();
    view->setUpdatesEnabled(false);
    const std::unique_ptr<QTextDocument> page = parsed(doc, html);
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    const bool rewritten = rewriteChanged(doc, page.get());
    doc->setUndoRedoEnabled(undo);
    if (rewritten) {
        // As after a whole write: no selection, the cursor at the start.
        if (view->textCursor().hasSelection() || view->textCursor().position() != 0)
            view->setTextCursor(QTextCursor(doc));
    } else {
        view->setHtml(html);
    }
    view->setUpdatesEnabled(true);
    bar->setValue(position);
    view->setProperty(WRITTEN_PAGE, html);
    view->setProperty(WRITTEN_REVISION, doc->revision());
}

}
