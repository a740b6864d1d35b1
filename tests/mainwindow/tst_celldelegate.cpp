/*
 * Paints each table twice into an image, with the window's CellDelegate and with a plain
 * QStyledItemDelegate, and reports the pixels that differ. differsFromQt() does the swap and is
 * used by both tests; MarkedTable lays a temporary selection, mark and hover over a live table for
 * the length of a scope. Equal images alone would also come from a delegate that left the work to
 * Qt, so both tests read CellDelegate's running count of painted cells before and after.
 */
#include <QApplication>
#include <QFile>
#include <QHoverEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "common/celldelegate.h"
#include "mainwindow/sorting/highlight.h"
#include "mainwindow/widget.h"
#include "support/programmain.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

// The window's cells painted by its own delegate against Qt's item painting, pixel for pixel: every page of the demo
// as a trader walks them, each shown table as it is, with a selected row, a marked cell under a highlight selection
// sheet and a hovered cell, and in a larger font; and a table of edge cells under both of the program's sheets.
class TestCellDelegate : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPageLooksAsQtPaintsIt();
    void edgeCellsLookAsQtPaintsThem_data();
    void edgeCellsLookAsQtPaintsThem();
};

namespace {
QImage viewportImage(QAbstractItemView *view)
{
    // Only the viewport is drawn, so headers and scroll bars take no part in the comparison.
    // grab() renders the widget afresh and does not depend on what is on screen.
    return view->viewport()->grab().toImage();
}

// The view painted as it is and then by Qt's own delegate; the pixels that differ, empty when none.
QString differsFromQt(QAbstractItemView *view)
{
    // A view does not own its delegate, so this one survives the swap. It must be put back before
    // the function returns, because the replacement lives on the stack.
    QAbstractItemDelegate *own = view->itemDelegate();
    const QImage ours = viewportImage(view);
    QStyledItemDelegate qts;
    view->setItemDelegate(&qts);
    const QImage theirs = viewportImage(view);
    view->setItemDelegate(own);
    int count = 0;
    const QString seen = testsupport::differingPixels(ours, theirs, &count);
    // An empty result means equal images; the helper's text is used only when at least one pixel
    // differs.
    return count == 0 ? QString() : seen;
}

void hover(QAbstractItemView *view, const QPoint &at)
{
    // The event goes straight to the viewport, so the view takes the cell as hovered without a
    // real mouse and before the next painting.
    QHoverEvent move(QEvent::HoverMove, at, QPoint(-1, -1));
    QApplication::sendEvent(view->viewport(), &move);
}

void leave(QAbstractItemView *view)
{
    QHoverEvent left(QEvent::HoverLeave, QPoint(-1, -1), QPoint(-1, -1));
    QApplication::sendEvent(view->viewport(), &left);
}

// A shown table with rows in view.
bool inView(const QTableView *view)
{
    return view->isVisible() && view->model() && view->model()->rowCount() > 0 && view->viewport()->width() > 0
           && view->viewport()->height() > 0;
}

// Selects a row, marks a cell under a highlight selection sheet and hovers another, and puts everything back as it
// was when it goes; the window hears of none of it (the selection's and model's notices are held).
class MarkedTable
{
public:
    explicit MarkedTable(QTableView *view) : view(view), sheet(view->styleSheet())
    {
        QItemSelectionModel *selection = view->selectionModel();
        kept = selection->selection();
        current = selection->currentIndex();
        // Blocking also keeps the view from hearing that its selection changed. The comparison
        // does not need that notice, because grab() draws the whole viewport.
        const QSignalBlocker holdSelection(selection);
        view->selectRow(0);
        if (auto *table = qobject_cast<QTableWidget *>(view)) {
            const QSignalBlocker holdModel(table->model());
            // Row 1, or row 0 when the table has a single row. A cell without an item gives null
            // and nothing is marked.
            marked = table->item(qMin(1, table->rowCount() - 1), 0);
            if (marked) {
                background = marked->background();
                marked->setBackground(highlight::MAGENTA);
            }
            table->setStyleSheet(highlight::RED_SELECTION_TIGHT);
        }
        // With three or more rows the hover falls on row 2, apart from the selected row 0 and the
        // marked row 1, so the three looks are tested separately. Smaller tables hover row 0,
        // which is also the selected one.
        hover(view, view->visualRect(view->model()->index(view->model()->rowCount() > 2 ? 2 : 0, 0)).center());
    }
    ~MarkedTable()
    {
        leave(view);
        if (marked) {
            const QSignalBlocker holdModel(view->model());
            marked->setBackground(background);
        }
        view->setStyleSheet(sheet);
        QItemSelectionModel *selection = view->selectionModel();
        const QSignalBlocker holdSelection(selection);
        // Replaces the test's selection with the kept one. The current index follows with
        // NoUpdate, since setting it in the usual way could change the selection just restored.
        selection->select(kept, QItemSelectionModel::ClearAndSelect);
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }

private:
    QTableView *view;
    const QString sheet;
    QItemSelection kept;
    // A plain QModelIndex holds good only while the model keeps its rows, so a MarkedTable must
    // not outlive a refill of its table.
    QModelIndex current;
    QTableWidgetItem *marked = nullptr;
    QBrush background;
};

QString resourceText(const QString &name)
{
    QFile file(name);
    // A missing resource gives an empty string, which the caller checks for; otherwise a wrong
    // name would compare unstyled tables and pass.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}

void TestCellDelegate::initTestCase()
{
    // Registers the resources by hand, which is needed when they are linked from a static library.
    // The style sheets are read from them.
    Q_INIT_RESOURCE(resources);
    QVERIFY(enterDemoFixture(QDateTime(QDate(2024, 5, 17), QTime(17, 0))));
}

void TestCellDelegate::cleanupTestCase()
{
    leaveFixture();
}

void TestCellDelegate::everyPageLooksAsQtPaintsIt()
{
    // 9 points where the desktop names none; the larger font is the tables' own, so one walk serves both.
    const QFont desktop = QApplication::font();
    QFont small = desktop;
    small.setPointSize(9);
    // Set before the window is built, so that its widgets start out with 9 points.
    QApplication::setFont(small);
    newWindow();
    window->fitToScreen(QRect(0, 0, 1366, 768), QMargins(1, 25, 1, 1));
    showWindow();
    // The window's sheet may come only after it is shown, and painting before that would compare
    // unstyled cells.
    QTRY_VERIFY(!window->styleSheet().isEmpty());
    QVERIFY(testsupport::settleRuns(service));
    // The count runs on for the whole process, so only the difference from here belongs to this
    // walk.
    const int paintedBefore = CellDelegate::cellsPaintedHere();
    QStringList bad;
    int tables = 0;
    const QString stopped = testsupport::visitEveryPage(window.get(), service, QDate(2024, 5, 17), [&](int page) {
        for (QTableView *view : window->findChildren<QTableView *>()) {
            if (!inView(view))
                continue;
            ++tables;
            const QString where = QStringLiteral("page %1, %2: ").arg(page).arg(view->objectName());
            if (!qobject_cast<CellDelegate *>(view->itemDelegate()))
                bad << where + QStringLiteral("painted by another delegate");
            QString seen = differsFromQt(view);
            if (!seen.isEmpty())
                bad << where + seen;
            // Lives until the end of the loop's body, so the 12-point comparison below is made
            // with the marks still on. The font is put back before the marks are taken off.
            const MarkedTable marked(view);
            seen = differsFromQt(view);
            if (!seen.isEmpty())
                bad << where + QStringLiteral("marked: ") + seen;
            const QFont own = view->font();
            QFont large = own;
            large.setPointSize(12);
            view->setFont(large);
            seen = differsFromQt(view);
            view->setFont(own);
            if (!seen.isEmpty())
                bad << where + QStringLiteral("12 points, marked: ") + seen;
        }
        return true;
    });
    // The window goes and the desktop's font comes back before the checks, because a failed check
    // leaves the function at once.
    window.reset();
    QApplication::setFont(desktop);
    QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    // Counts each table on each page where it is in view. Without a lower bound, a walk that met
    // only empty tables would pass.
    QVERIFY(tables > 50);
    // Most cells are plain text, painted here rather than handed to Qt's delegate.
    QVERIFY(CellDelegate::cellsPaintedHere() - paintedBefore > 10000);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.mid(0, 12).join('\n')));
}

void TestCellDelegate::edgeCellsLookAsQtPaintsThem_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("elide");
    // Two sheets, two sizes and two elide modes make eight rows. Adding 2 to the name skips its
    // ":/", giving "silvery.css 9pt elide 1" for the first.
    for (const char *sheet : {":/silvery.css", ":/darkblack.css"})
        for (int points : {9, 12})
            for (int elide : {int(Qt::ElideRight), int(Qt::ElideMiddle)})
                QTest::addRow("%s %dpt elide %d", sheet + 2, points, elide) << QString::fromLatin1(sheet) << points
                                                                            << elide;
}

void TestCellDelegate::edgeCellsLookAsQtPaintsThem()
{
    QFETCH(QString, sheet);
    QFETCH(int, points);
    QFETCH(int, elide);
    QWidget host;
    host.setStyleSheet(resourceText(sheet));
    QVERIFY(!host.styleSheet().isEmpty());
    QFont font = host.font();
    font.setPointSize(points);
    host.setFont(font);
    auto *table = new QTableWidget(5, 5, &host);
    (new QVBoxLayout(&host))->addWidget(table);
    // The table is the delegate's parent and deletes it, since setItemDelegate() takes no
    // ownership.
    table->setItemDelegate(new CellDelegate(table));
    table->setAlternatingRowColors(true);
    table->setTextElideMode(Qt::TextElideMode(elide));
    struct Cell
    {
        int row;
        int column;
        const char *text;
        Qt::Alignment alignment;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // 18 of the 25 cells get an item; the other 7, in the last two rows, stay without one and must
    // look right as well. The texts cover cut Chinese and Latin, a line break, outer spaces, an
    // empty string and alignment to the edges and corners.
    const Cell cells[] = {
        {0, 0, "一段放不下的很长的题材说明文字", left},
        {0, 1, "12.34", Qt::AlignRight | Qt::AlignVCenter},
        {0, 2, "中", Qt::AlignCenter},
        {0, 3, "", left},
        {0, 4, "-3.21%", Qt::AlignRight | Qt::AlignVCenter},
        {1, 0, "平安银行", left},
        {1, 1, "1234567890123", Qt::AlignRight | Qt::AlignVCenter},
        {1, 2, "long latin text cut here", Qt::AlignCenter},
        {1, 3, "上", Qt::AlignLeft | Qt::AlignTop},
        {1, 4, "下", Qt::AlignRight | Qt::AlignBottom},
        {2, 0, "two\nlines", left},
        {2, 1, "  spaced  ", left},
        {2, 2, "ABCDEFGHIJKLMNOP", Qt::AlignRight | Qt::AlignVCenter},
        {2, 3, "600519", left},
        {2, 4, "贵州茅台 ST", Qt::AlignCenter},
        {3, 0, "涨停", left},
        {3, 1, "0", left},
        {4, 0, "跌停", left},
    };
    for (const Cell &cell : cells) {
        auto *item = new QTableWidgetItem(QString::fromUtf8(cell.text));
        item->setTextAlignment(int(cell.alignment));
        table->setItem(cell.row, cell.column, item);
    }
    // Narrow enough that the long texts are cut, which brings the elide mode into play.
    for (int column = 0; column < 5; ++column)
        table->setColumnWidth(column, 70);
    // Cells with colours of their own stand in rows 1 and 3, the rows selected later, so item
    // colours meet both kinds of selection.
    table->item(1, 0)->setBackground(QColor(255, 0, 255));
    table->item(1, 1)->setForeground(QColor(255, 0, 0));
    table->item(3, 0)->setForeground(QColor(0, 180, 0));
    table->item(3, 0)->setBackground(QColor(239, 147, 1));
    table->item(3, 1)->setIcon(QIcon(QPixmap(8, 8)));
    table->item(4, 0)->setCheckState(Qt::Checked);
    host.resize(420, 260);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Of the two paintings in differsFromQt() only the first adds to this count, so the bound
    // below is set against 25 cells and not 50.
    const int paintedBefore = CellDelegate::cellsPaintedHere();
    const QString plain = differsFromQt(table);
    QVERIFY2(plain.isEmpty(), qPrintable(plain));
    // All but the two-line, icon and check cells and the one with the focus frame; the empty ones are painted here
    // too.
    QVERIFY(CellDelegate::cellsPaintedHere() - paintedBefore >= 25 - 4);
    table->selectRow(1);
    // Row 0 is outside the selected row, so hover and selection are seen on different cells.
    hover(table, table->visualRect(table->model()->index(0, 2)).center());
    const QString selected = differsFromQt(table);
    QVERIFY2(selected.isEmpty(), qPrintable("selected and hovered: " + selected));
    // Set on the table itself, over the sheet it takes from the host. Row 3 then brings the
    // coloured cell, the icon cell and three cells without items under the highlighted selection.
    table->setStyleSheet(highlight::MAGENTA_SELECTION);
    table->selectRow(3);
    const QString highlighted = differsFromQt(table);
    QVERIFY2(highlighted.isEmpty(), qPrintable("under a highlight sheet: " + highlighted));
}

DASHBOARD_PROGRAM_TEST_MAIN(TestCellDelegate)

#include "tst_celldelegate.moc"
