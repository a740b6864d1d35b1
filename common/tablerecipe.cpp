#include "tablerecipe.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVector>

#include "common/textcap.h"

namespace {
const QString NO_TEXT;

const QString &textAt(const QStringList &row, int column)
{
    return column >= 0 && column < row.size() ? row.at(column) : NO_TEXT;
}

bool isChiNext(const QString &code)
{
    return code.startsWith(QLatin1String("30"));
}

// How one column of a table is coloured; the same for every row, so a fill decides it once per column.
enum class Rule {
    Custom,  // the description's own rule
    Default, // the table's default colour
    Name,    // orange for ChiNext codes
    Sign,
};

Rule columnRule(int column, const TableDesc &desc)
{
    if (desc.colourRule)
        return Rule::Custom;
    if (column == desc.nameColumn)
        return desc.codeColumn >= 0 ? Rule::Name : Rule::Default;
    if (column == desc.codeColumn)
        return Rule::Default;
    if (column < desc.columns.size() && desc.columns.at(column).colour == ColumnColour::Plain)
        return Rule::Default;
    return Rule::Sign;
}

QColor colourBy(Rule rule, const QStringList &row, int column, const TableDesc &desc)
{
    switch (rule) {
    case Rule::Custom:
        return desc.colourRule(row, column);
    case Rule::Default:
        break;
    case Rule::Name:
        if (isChiNext(textAt(row, desc.codeColumn)))
            return tablecolours::CHINEXT;
        break;
    case Rule::Sign:
        return tablecolours::bySign(textAt(row, column));
    }
    return QColor();
}

// The item kind placeItem makes: it knows which of the roles that a reuse clears hold a value, so a reuse asks
// only those (a data() probe of each role on each of 95,000 cells costs a tenth of a refill).
class RecipeItem : public QTableWidgetItem
{
public:
    enum Mark { Foreground = 1, Background = 2, User = 4 };

    // A copy (clone) is a plain item again, which is asked role by role.
    static constexpr int KIND = QTableWidgetItem::UserType + 1;

    explicit RecipeItem(const QString &text) : QTableWidgetItem(text, KIND) {}

    static const RecipeItem *of(const QTableWidgetItem *item)
    {
        return item->type() == KIND ? static_cast<const RecipeItem *>(item) : nullptr;
    }

    int marks() const { return held; }

    void setData(int role, const QVariant &value) override
    {
        QTableWidgetItem::setData(role, value);
        const int mark = markOf(role);
        if (mark)
            held = value.isValid() ? held | mark : held & ~mark;
    }

private:
    static int markOf(int role)
    {
        switch (role) {
        case Qt::ForegroundRole:
            return Foreground;
        case Qt::BackgroundRole:
            return Background;
        case Qt::UserRole:
            return User;
        default:
            return 0;
        }
    }

    int held = 0;
};

// Clears a reused item's marks of the row that stood there before; an item made elsewhere is asked role by role.
void clearMarks(QTableWidgetItem *item, bool keepForeground)
{
    const RecipeItem *own = RecipeItem::of(item);
    const int marks = own ? own->marks() : RecipeItem::Foreground | RecipeItem::Background | RecipeItem::User;
    if (!keepForeground && (marks & RecipeItem::Foreground) && item->data(Qt::ForegroundRole).isValid())
        item->setData(Qt::ForegroundRole, QVariant());
    if ((marks & RecipeItem::Background) && item->data(Qt::BackgroundRole).isValid())
        item->setData(Qt::BackgroundRole, QVariant());
    if ((marks & RecipeItem::User) && item->data(Qt::UserRole).isValid())
        item->setData(Qt::UserRole, QVariant());
}
}

void setColumnWidths(QTableWidget *table, const TableDesc &desc)
{
    // The header's minimum section size (from the style and font) would widen a narrow column.
    QHeaderView *header = table->horizontalHeader();
    for (const ColumnDesc &column : desc.columns)
        if (column.width > 0 && column.width < header->minimumSectionSize())
            header->setMinimumSectionSize(column.width);
    for (int i = 0; i < desc.columns.size(); ++i)
        table->setColumnWidth(i, desc.columns.at(i).width);
}

void setupTable(QTableWidget *table, const TableDesc &desc)
{
    if (!desc.name.isEmpty())
        table->setObjectName(desc.name);
    if (desc.fontPointSize > 0) {
        QFont font = table->font();
        font.setPointSize(desc.fontPointSize);
        table->setFont(font);
    }
    QStringList labels;
    table->setColumnCount(desc.columns.size());
    setColumnWidths(table, desc);
    for (const ColumnDesc &column : desc.columns)
        labels.append(column.label);
    table->setHorizontalHeaderLabels(labels);
    QHeaderView *header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft);
    if (desc.sortable) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(desc.indicatorColumn, desc.indicatorOrder);
    }
    const bool movable = !desc.fixedSections;
    header->setSectionsMovable(movable);
    header->setDragEnabled(movable);
    header->setDragDropMode(movable ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void repaintScrollCorner(QObject *watched, const QEvent *event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return;
    // Each bar sits in a box of the scroll area's own, which is what shows and hides.
    auto *area = qobject_cast<QAbstractScrollArea *>(watched->parent());
    if (!area || !area->isVisible())
        return;
    QScrollBar *vertical = area->verticalScrollBar();
    QScrollBar *horizontal = area->horizontalScrollBar();
    if (watched != vertical->parentWidget() && watched != horizontal->parentWidget())
        return;
    const QRect whole = area->rect();
    const int frame = area->frameWidth();
    const QSize size(vertical->sizeHint().width() + frame, horizontal->sizeHint().height() + frame);
    // A pixel more above and before it: scaled, the outline's pen straddles the corner's edges.
    const QRect bottomRight(whole.bottomRight() - QPoint(size.width(), size.height()), size + QSize(1, 1));
    area->update(QStyle::visualRect(area->layoutDirection(), whole, bottomRight));
}

QTableWidget *newTable(const TableDesc &desc)
{
    auto *table = new QTableWidget;
    setupTable(table, desc);
    return table;
}

QColor cellColour(const QStringList &row, int column, const TableDesc &desc)
{
    return colourBy(columnRule(column, desc), row, column, desc);
}

QTableWidgetItem *placeItem(QTableWidget *table, int row, int column, const QString &text, const QColor &colour)
{
    // Only an oversized text is copied.
    if (text.size() > textcap::CELL)
        return placeItem(table, row, column, textcap::capped(text, textcap::CELL), colour);
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new RecipeItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (colour.isValid())
            item->setForeground(colour);
        table->setItem(row, column, item);
        return item;
    }
    // Unchanged values cost no update: the item compares before it stores.
    item->setText(text);
    if (colour.isValid())
        item->setForeground(colour);
    clearMarks(item, colour.isValid());
    return item;
}

CellsToldOnce::CellsToldOnce(QTableWidget *table)
    : table(table), blocked(!table->isSortingEnabled() && !table->model()->signalsBlocked())
{
    if (blocked)
        table->model()->blockSignals(true);
}

CellsToldOnce::~CellsToldOnce()
{
    if (!blocked)
        return;
    QAbstractItemModel *model = table->model();
    model->blockSignals(false);
    if (model->rowCount() > 0 && model->columnCount() > 0)
        emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
}

void trimRow(QTableWidget *table, int row, int columns)
{
    for (int c = columns; c < table->columnCount(); ++c)
        if (table->item(row, c))
            delete table->takeItem(row, c);
}

void fillTable(QTableWidget *table, const QList<QStringList> &rows, const TableDesc &desc)
{
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    // Only new rows get new items and only surplus rows are removed.
    table->setRowCount(rows.size());
    const int columns = table->columnCount();
    QVector<Rule> rules(columns);
    for (int c = 0; c < columns; ++c)
        rules[c] = columnRule(c, desc);
    // Each cell set would tell the views of its one cell: most of a refill of a few thousand cells.
    const CellsToldOnce told(table);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const int n = qMin(columns, row.size());
        for (int c = 0; c < n; ++c) {
            const QString &text = row.at(c);
            const QColor colour = colourBy(rules.at(c), row, c, desc);
            if (c == desc.nameColumn && text.size() > textcap::NAME)
                placeItem(table, r, c, textcap::capped(text, textcap::NAME), colour);
            else
                placeItem(table, r, c, text, colour);
        }
        // A shorter row leaves no cells of the row that stood there before.
        trimRow(table, r, n);
    }
    table->setUpdatesEnabled(updates);
}
