#include "rowsplitter.h"

#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QTableView>

RowSplitter::RowSplitter(const QString &name, QWidget *parent) : QSplitter(Qt::Vertical, parent)
{
    setObjectName(name);
    connect(this, &QSplitter::splitterMoved, this, [this] { dragged = true; });
}

void RowSplitter::addPart(QWidget *part, const QList<QTableView *> &partTables, int stretch)
{
    addWidget(part);
    setStretchFactor(count() - 1, stretch);
    tables.append(partTables);
    // A table's own least height (its bars' arrows) would hold the parts apart on a low screen: the splitter's
    // shares and the handle decide, down to the part's title.
    for (QTableView *table : partTables) {
        table->setMinimumHeight(1);
        // Rows that arrive after the page is shown, and a font that makes them taller, need another share.
        connect(table->verticalHeader(), &QHeaderView::sectionCountChanged, this, &RowSplitter::shareSoon);
        connect(table->verticalHeader(), &QHeaderView::sectionResized, this, &RowSplitter::shareSoon);
        connect(table->verticalHeader(), &QHeaderView::geometriesChanged, this, &RowSplitter::shareSoon);
    }
    stretches.append(stretch);
}

void RowSplitter::setMainPart(QWidget *part)
{
    mainIndex = qMax(0, indexOf(part));
}

int RowSplitter::heightForRows(int index, int rows) const
{
    int most = 0;
    for (const QTableView *table : tables.at(index))
        most = qMax(most, heightForRows(widget(index), table, rows));
    return most;
}

int RowSplitter::heightForRows(const QWidget *part, const QTableView *table, int rows) const
{
    // What is around the rows: the part's title and margins, the table's frame, header and horizontal bar.
    int around = part->height() - table->viewport()->height();
    if (!table->isVisible() || table->viewport()->height() <= 0) {
        around = 2 * table->frameWidth();
        if (!table->horizontalHeader()->isHidden())
            around += table->horizontalHeader()->sizeHint().height();
    }
    // Columns just made wider than the table show their bar at the table's next layout.
    const QScrollBar *bar = table->horizontalScrollBar();
    if (!bar->isVisible() && table->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
        && table->horizontalHeader()->length() > table->viewport()->width())
        around += bar->sizeHint().height();
    const int fallback = table->verticalHeader()->defaultSectionSize();
    int height = 0;
    int counted = 0;
    const int have = table->model() ? table->model()->rowCount() : 0;
    for (int r = 0; r < have && counted < rows; ++r) {
        if (table->isRowHidden(r))
            continue;
        height += qMax(table->rowHeight(r), 1);
        ++counted;
    }
    // Rows still to come are counted at the default height.
    return around + height + (rows - counted) * fallback;
}

void RowSplitter::share()
{
    if (dragged || count() < 2)
        return;
    const int total = height() - (count() - 1) * handleWidth();
    // Each part's least: the main part's rows, the others' floor; what is left over goes by stretch. Where even the
    // least does not fit, the main part keeps its rows and the others share what remains.
    QList<int> sizes;
    int least = 0;
    int stretchSum = 0;
    for (int i = 0; i < count(); ++i) {
        sizes.append(heightForRows(i, i == mainIndex ? mainRows : floorRows));
        least += sizes.at(i);
        stretchSum += stretches.at(i);
    }
    const int over = total - least;
    if (over >= 0) {
        for (int i = 0; i < count(); ++i)
            sizes[i] += stretchSum > 0 ? over * stretches.at(i) / stretchSum : 0;
    } else {
        // A part too low for its title and header folds up to its handle, which drags it open again.
        const int others = least - sizes.at(mainIndex);
        const int left = qMax(0, total - sizes.at(mainIndex));
        for (int i = 0; i < count(); ++i) {
            if (i == mainIndex)
                continue;
            sizes[i] = others > 0 ? sizes.at(i) * left / others : 0;
            if (sizes.at(i) < widget(i)->minimumSizeHint().height())
                sizes[i] = 0;
        }
    }
    for (int i = 0; i < count(); ++i)
        setCollapsible(i, i != mainIndex);
    setSizes(sizes);
}

void RowSplitter::shareSoon()
{
    if (pending || dragged)
        return;
    pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending = false;
            if (isVisible())
                share();
        },
        Qt::QueuedConnection);
}

void RowSplitter::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    share();
}

void RowSplitter::showEvent(QShowEvent *event)
{
    QSplitter::showEvent(event);
    share();
}

QWidget *partOf(QLayout *layout)
{
    auto *part = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    part->setLayout(layout);
    return part;
}
