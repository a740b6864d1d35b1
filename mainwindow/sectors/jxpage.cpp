/*
 * Builds and drives a page of three linked tables: plates, sub-plates and stocks. A plate click
 * asks for the burst reason and the sub-plates and then, through onSelectionChanged, for the
 * stocks; a sub-plate click asks for stocks alone. The answers fill the tables through fillCells
 * and stay in jxRows, zbkRows and ggRows. jxBegin, set and cleared by the two time buttons,
 * travels with the requests to say whether a time window applies, and ggRequest decides which
 * stock answer still counts.
 */
#include "jxpage.h"

#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "common/timedmessage.h"
#include "common/vrnapi.h"
#include "common/watchlist.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/connections.h"
#include "mainwindow/widget.h"
#include "mainwindow/views/resultwiring.h"
#include "workers/sectors/gg.h"

namespace {

using vrnapi::GgCol;
using vrnapi::JxCol;

const QString NOT_OPEN = QStringLiteral("时间不在开盘日期内!");
const QString BAD_WINDOW = QStringLiteral("时间错误!,必须为5的倍数:格式:09:25");
const QColor LEADER(254, 0, 254);

// A sub-plate's code rides behind its two shown columns.
enum ZbkCol { ZbkName, ZbkStrength, ZbkCode };

QColor riseFall(const QString &text)
{
    return tablecolours::bySign(text);
}

// The stock table tests the first character, so a change of 0.35 is green there.
QColor riseFallByFirst(const QString &text)
{
    // "-1.2" and "0.35" give FALL and "1.2" gives RISE; an empty text starts with neither
    // character and gives RISE too.
    return text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('0')) ? tablecolours::FALL
                                                                                   : tablecolours::RISE;
}

// Widens the section under the sort arrow when its label and the arrow the style draws do not fit side by side
// (the plate tables' narrow sections under a two-line header); a section that fits keeps its given width.
void roomForArrow(QTableWidget *table, int column)
{
    QHeaderView *header = table->horizontalHeader();
    const QTableWidgetItem *label = table->horizontalHeaderItem(column);
    if (!label)
        return;
    // Describes the section to the style as for painting, so the margin and the arrow's width are
    // those of the style in use.
    QStyleOptionHeader option;
    option.initFrom(header);
    option.rect = QRect(0, 0, table->columnWidth(column), header->sizeHint().height());
    option.sortIndicator = QStyleOptionHeader::SortDown;
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
    const int arrow = header->style()->subElementRect(QStyle::SE_HeaderArrow, &option, header).width();
    // Each line of the label is measured by itself, since a two-line label needs only the width of
    // its longer line.
    int widest = 0;
    for (const QString &line : label->text().split(QLatin1Char('\n')))
        widest = qMax(widest, header->fontMetrics().horizontalAdvance(line));
    // A label of 50 pixels, an arrow of 10 and a margin of 4 need 50 + 10 + 12 = 72: a section of
    // 67 grows to 72, one of 81 stays.
    const int needed = widest + arrow + 3 * margin;
    if (table->columnWidth(column) < needed)
        table->setColumnWidth(column, needed);
}

// What a fill wants for one cell besides its text. Both members start out invalid, so a fill sets
// only what differs from a plain cell.
struct Cell
{
    QColor colour;     // invalid: the table's own
    QVariant userData; // invalid: none
};

// Refills reuse the items already in place (auto refresh every few seconds), creating only for new rows.
template <typename CellFn>
void fillCells(QTableWidget *table, const QList<QStringList> &rows, CellFn cell)
{
    // The earlier state is restored at the end, not simply switched on, so a caller that had
    // turned updates off keeps them off.
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    // Removes surplus rows together with their items; added rows start without items, which the
    // loop below creates.
    table->setRowCount(rows.size());
    const int columns = table->columnCount();
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (int c = 0; c < columns; ++c) {
            QTableWidgetItem *item = table->item(r, c);
            const bool fresh = !item;
            if (fresh)
                item = new QTableWidgetItem;
            // value() gives an empty text past the end of a short row, so such a row leaves blank
            // cells.
            item->setText(textcap::capped(row.value(c), textcap::CELL));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setTextAlignment(align);
            const Cell look = cell(row, c);
            // The invalid variant is needed because items are reused: without it a cell would keep
            // the colour of the row that stood there before. The user data below is overwritten
            // for the same reason.
            item->setData(Qt::ForegroundRole, look.colour.isValid() ? QVariant(QBrush(look.colour)) : QVariant());
            item->setData(Qt::UserRole, look.userData);
            // A new item goes in once it is complete, and the table then owns it.
            if (fresh)
                table->setItem(r, c, item);
        }
    }
    table->setUpdatesEnabled(updates);
}

// A column past the end of a row has no order to give: the service's order stays.
bool sortable(const QList<QStringList> &rows, int column)
{
    // One short row is enough to refuse: column 3 fails on a row of three texts. An empty list
    // passes.
    for (const QStringList &row : rows)
        if (column < 0 || column >= row.size())
            return false;
    return true;
}

QPushButton *fixedButton(const QString &text, const QString &name, int width)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Never narrower than its caption.
    button->setFixedWidth(qMax(width, button->sizeHint().width()));
    return button;
}

} // namespace

namespace jxpage {

// The columns have to stay in the order of JxCol: the fill picks its coloured cells by that enum,
// and clicks and the limit-up counts find a plate's code through it. The first sort is by column
// 1.
const TableDesc JX_TABLE = TableDesc::of(QStringLiteral("tableWidget1"), {col("名称", 81, SortKind::Collated),
    col("强度", 54, SortKind::Number), col("涨幅", 49, SortKind::Number), col("总涨\n停数", 47, SortKind::Number),
    col("涨速", 47, SortKind::Number), col("3百万\n净额", 67, SortKind::Amount), col("成交额", 67, SortKind::Amount),
    col("主力净额", 67, SortKind::Amount), col("主力买", 70, SortKind::Amount), col("主力卖", 71, SortKind::Amount),
    col("量比", 40, SortKind::Number), col("流通市值", 81, SortKind::Amount), col("代码", 67, SortKind::Number)})
    .sortedBy(1)
    .withLinks(Links::None)
    .withCodeAndName(int(JxCol::Code), -1);

// The sub-plate sections stay in place.
const TableDesc ZBK_TABLE = TableDesc::of(QStringLiteral("tableWidget2"), {col("名称", 83),
                                                                           col("强度", 40, SortKind::Number)})
    .sortedBy(1)
    .withLinks(Links::None)
    .withCodeAndName(-1, -1)
    .withFixedSections();

// The columns have to stay in the order of GgCol, by which fillGg picks its colours. The first
// sort is by column 5, whose rank labels have a sort kind of their own.
const TableDesc GG_TABLE = TableDesc::of(QStringLiteral("tableWidget3"), {col("代码", 67, SortKind::Collated),
    col("名称", 67, SortKind::Collated), col("涨幅", 47, SortKind::Number), col("连板", 47, SortKind::BoardCount),
    col("涨速", 58, SortKind::Number), col("领涨", 49, SortKind::RankLabel), col("主力", 47, SortKind::Collated),
    col("领涨\n次数", 40, SortKind::Number), col("价格", 62, SortKind::Number), col("竞价\n量比", 47, SortKind::Number),
    col("竞价\n金额", 70, SortKind::Amount), col("竞价\n涨幅", 54, SortKind::Number), col("主力\n净额", 72, SortKind::Amount),
    col("主力买", 67, SortKind::Amount), col("主力卖", 67, SortKind::Amount), col("成交额", 67, SortKind::Amount),
    col("区间\n涨幅", 58, SortKind::Number), col(">3百万\n大单净额", 67, SortKind::Amount),
    col("实际\n流通", 74, SortKind::Amount), col("实际\n换手", 59, SortKind::Number), col("净流\n占比", 54, SortKind::Number),
    col("量比", 47, SortKind::Number), col("收盘\n封单", 67, SortKind::Amount), col("最大\n封单", 67, SortKind::Amount),
    col("板块", 135, SortKind::Number), col("人气值", 67, SortKind::Number), col("排名\n变化", 45, SortKind::Number)})
    .sortedBy(5);

// The lowest byte is red, the next green, the third blue: 255 gives pure red and 65280 pure green.
// Text that is no number counts as 0 and gives black.
QColor watchListColour(const QString &packed)
{
    const int v = packed.toInt();
    return QColor(v & 255, (v >> 8) & 255, (v >> 16) & 255, 255);
}

// Takes the window only to share its signature with the other fills. Four columns are coloured by
// sign, and the code also goes into the name item's user data.
void fillJx(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillCells(table, rows, [](const QStringList &row, int c) {
        Cell cell;
        const JxCol column = JxCol(c);
        if (column == JxCol::Change || column == JxCol::MainNet || column == JxCol::MainBuy
            || column == JxCol::MainSell)
            cell.colour = riseFall(row.value(c));
        // Each row's own code, also where two plates share a name.
        if (column == JxCol::Name)
            cell.userData = row.value(int(JxCol::Code));
        return cell;
    });
}

// The table shows two columns, so the third text gets no cell of its own; it is stored in the name
// item, where onSelectionChanged reads it.
void fillZbk(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillCells(table, rows, [](const QStringList &row, int c) {
        Cell cell;
        if (c == ZbkName)
            cell.userData = row.value(ZbkCode);
        return cell;
    });
}

void fillGg(Widget &window, QTableWidget *table, const QList<QStringList> &rows)
{
    const QColor watched = watchListColour(window.zxgColor);
    // A set, because the list is searched once for each stock in the table.
    const QSet<QString> watchList(window.zxgCodes.cbegin(), window.zxgCodes.cend());
    fillCells(table, rows, [&](const QStringList &row, int c) {
        Cell cell;
        switch (GgCol(c)) {
        case GgCol::Change:
        case GgCol::AuctionChange:
        case GgCol::MainNet:
        case GgCol::MainBuy:
        case GgCol::MainSell:
        case GgCol::Turnover:
        case GgCol::Big3MNet:
            cell.colour = riseFallByFirst(row.value(c));
            break;
        // The watch list is tested last and wins: a watched stock whose code starts with 30 gets
        // the watch colour, not the ChiNext one.
        case GgCol::Name: {
            const QString code = row.value(int(GgCol::Code));
            if (code.startsWith(QLatin1String("30")))
                cell.colour = tablecolours::CHINEXT;
            if (watchList.contains(code))
                cell.colour = watched;
            break;
        }
        case GgCol::Leader:
            cell.colour = LEADER;
            break;
        default:
            break;
        }
        return cell;
    });
}

} // namespace jxpage

using namespace jxpage;

QStringList Widget::loadWatchList()
{
    return watchlist::load();
}

void Widget::buildJxPage(QWidget *page)
{
    QTableWidget *plates = ui->tableWidget1;
    QTableWidget *subPlates = ui->tableWidget2;
    QTableWidget *stocks = ui->tableWidget3;
    // Comes first, since the labels and widths set from the descriptions are what roomForArrow
    // measures below.
    setupTable(plates, JX_TABLE);
    setupTable(subPlates, ZBK_TABLE);
    setupTable(stocks, GG_TABLE);
    // The plate ranking's labels keep the framework's centring.
    plates->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    subPlates->verticalHeader()->hide();
    stocks->verticalHeader()->hide();
    plates->horizontalHeader()->setSortIndicator(jxSortColumn, Qt::DescendingOrder);
    subPlates->horizontalHeader()->setSortIndicator(zbkSortColumn, Qt::DescendingOrder);
    // The plate tables' narrow sections under their two-line header get room for the arrow beside the label.
    roomForArrow(plates, jxSortColumn);
    roomForArrow(subPlates, zbkSortColumn);
    stocks->horizontalHeader()->setSortIndicator(ggSortColumn, Qt::DescendingOrder);
    plates->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid yellow; }"));
    subPlates->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid lightblue; }"));
    stocks->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid rgb(255, 192, 203); }"));
    stocks->setMouseTracking(true);
    connectJxTables();

    // On a screen 1920 wide a button gets 192 pixels and an edit 91, because 2.1 edits share the
    // width of one button.
    const int buttonWidth = static_cast<int>(screenWidth * 0.1);
    const int editWidth = static_cast<int>(screenWidth * 0.1 / 2.1);
    jxStartTimeEdit = new QLineEdit(this);
    jxStartTimeEdit->setObjectName(QStringLiteral("jxStartTimeEdit"));
    jxStartTimeEdit->setPlaceholderText(QStringLiteral("精选09:25"));
    // Room for the whole placeholder ("精选09:25"), which the screen's share may not give.
    const int placeholderWidth = jxStartTimeEdit->fontMetrics().horizontalAdvance(QStringLiteral("精选09:25")) + 14;
    jxStartTimeEdit->setFixedWidth(qMax(editWidth, placeholderWidth));
    jxEndTimeEdit = new QLineEdit(this);
    jxEndTimeEdit->setObjectName(QStringLiteral("jxEndTimeEdit"));
    jxEndTimeEdit->setPlaceholderText(QStringLiteral("精选15:00"));
    // Uses the width measured for the first edit's placeholder, so both edits come out equally
    // wide.
    jxEndTimeEdit->setFixedWidth(qMax(editWidth, placeholderWidth));
    jxTimeRangeButton = fixedButton(QStringLiteral("获取精选时刻段数据"), QStringLiteral("jxTimeRangeButton"), buttonWidth);
    jxRestoreButton = fixedButton(QStringLiteral("还原精选时刻"), QStringLiteral("jxRestoreButton"), buttonWidth);
    // One line in the bottom bar, beside the ranges: the bar keeps its height.
    auto *times = new QHBoxLayout;
    for (QWidget *control : {static_cast<QWidget *>(jxStartTimeEdit), static_cast<QWidget *>(jxEndTimeEdit),
                             static_cast<QWidget *>(jxTimeRangeButton), static_cast<QWidget *>(jxRestoreButton)})
        times->addWidget(control);
    jxTimeLayout = new QVBoxLayout;
    jxTimeLayout->setContentsMargins(0, 0, 0, 0);
    jxTimeLayout->addLayout(times, 0);
    if (bottomTimeSlot)
        bottomTimeSlot->setLayout(jxTimeLayout);

    auto *layout = new QHBoxLayout(page);
    // The stretch factors share the width as 5, 1 and 8 parts of 14, most of it for the stocks.
    layout->addWidget(plates, 5);
    layout->addWidget(subPlates, 1);
    layout->addWidget(stocks, 8);
}

void Widget::connectTimeWindowButtons()
{
    // Does nothing before buildJxPage has made the buttons. After that it should run once, since a
    // second call would make every click count twice.
    if (!jxTimeRangeButton)
        return;
    connect(jxTimeRangeButton, &QPushButton::clicked, this, &Widget::jxbegin_endStartButton);
    connect(jxRestoreButton, &QPushButton::clicked, this, &Widget::jxDelete_OnButton);
}

void Widget::connectJxTables()
{
    QTableWidget *plates = ui->tableWidget1;
    QTableWidget *subPlates = ui->tableWidget2;
    QTableWidget *stocks = ui->tableWidget3;
    connect(subPlates, &QTableWidget::itemClicked, this, &Widget::onSelectionChanged);
    plates->installEventFilter(keyPressFilter);
    subPlates->installEventFilter(keyPressFilter);
    // These three connections name their slots as text, so a renamed slot shows up only at run
    // time, as a header that no longer sorts.
    connect(plates->horizontalHeader(), SIGNAL(sectionClicked(int)), this, SLOT(sortTableByColumnJX(int)));
    connect(subPlates->horizontalHeader(), SIGNAL(sectionClicked(int)), this, SLOT(sortTableByColumnZBK(int)));
    connect(stocks->horizontalHeader(), SIGNAL(sectionClicked(int)), this, SLOT(sortTableByColumnGG(int)));
    // A plate click asks for its burst reason and sub-plates first, then for its stocks.
    wire(plates, "itemClicked(QTableWidgetItem*)", "on_tableWidgetItemClicked(QTableWidgetItem*)");
    // Qt calls slots in the order they were connected, so this line has to stay below the wire
    // call for the plates.
    connect(plates, &QTableWidget::itemClicked, this, &Widget::onSelectionChanged);
    const QPair<QTableWidget *, const char *> menus[] = {
        {plates, "showContextMenu(QPoint)"}, {subPlates, "showContextMenu2(QPoint)"}, {stocks, "showContextMenu3(QPoint)"}};
    for (const auto &menu : menus) {
        menu.first->setContextMenuPolicy(Qt::CustomContextMenu);
        wire(menu.first, "customContextMenuRequested(QPoint)", menu.second);
    }
    // Adds one click handler for each slot that the table's link setting yields; an empty list
    // adds none.
    for (const QByteArray &link : wiring::linkSlots(QStringLiteral("table3"), GG_TABLE.links))
        wire(stocks, "itemClicked(QTableWidgetItem*)", link);
}

// ---- display slots ----

void Widget::getjxFailed()
{
    // Has to be called before getJXdata delivers the same run's result, which reads the flag and
    // resets it.
    jxFailedRun = true;
}

void Widget::getJXdata(QList<QStringList> data, QStringList codeDataList, QJsonObject valueObj)
{
    QTableWidget *table = ui->tableWidget1;
    // Read and cleared at once, so a failure silences the message for one answer only; the next
    // empty ranking shows it again.
    const bool failed = jxFailedRun;
    jxFailedRun = false;
    // An empty ranking after a failure is the network's doing, which the failure notice reports.
    if (data.isEmpty() && !failed)
        showTimedMessage(BAD_WINDOW, 2000);
    // Keeps the order of the answer while the table may be sorted, so a shown row's code has to be
    // read from the row itself and not from here by index.
    jxCodes = codeDataList;
    jxValueObj = valueObj;
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    // If any row lacks the sort column, the whole answer stays in the order it came in.
    const QList<QStringList> rows =
        sortable(data, jxSortColumn) ? sortReceived(JX_TABLE, data) : data;
    fillJx(*this, table, rows);
    // qMax keeps the upper bound at 1 for an empty ranking, so the range becomes 1 to 1 and never
    // 1 to 0.
    ui->spinBox1->setRange(1, qMax(1, rows.size()));
    jxRows = rows;
}

void Widget::getjxNumTJFinished(QMap<QString, int> jsonObj)
{
    QTableWidget *table = ui->tableWidget1;
    const int countColumn = int(JxCol::LimitUps);
    // Matches by the code in each row and not by position, so the counts land correctly whatever
    // the sort order. A plate missing from the map gets 0.
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *code = table->item(r, int(JxCol::Code));
        if (!code)
            continue;
        const QString count = QString::number(jsonObj.value(code->text(), 0));
        QTableWidgetItem *item = table->item(r, countColumn);
        // The cell is empty after clearContents, for instance, so an item is made with the same
        // flags and alignment as in fillCells.
        if (!item) {
            item = new QTableWidgetItem;
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            table->setItem(r, countColumn, item);
        }
        item->setText(count);
    }
    // The kept rows take the same counts, so that filling the table from them again does not bring
    // back the old ones. The code column lies behind the count column, so the one size check
    // covers both.
    for (QStringList &row : jxRows)
        if (row.size() > int(JxCol::Code))
            row[countColumn] = QString::number(jsonObj.value(row.at(int(JxCol::Code)), 0));
}

// Brings the sub-plate table back to its empty state, with the arrow on column 1 and its starting
// widths. zbkRows is emptied too, so it does not keep rows the table no longer shows.
void Widget::getZBKdata(bool flag)
{
    Q_UNUSED(flag)
    QTableWidget *table = ui->tableWidget2;
    zbkSortColumn = 1;
    table->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    table->setRowCount(0);
    table->clearContents();
    table->setColumnWidth(0, 108);
    table->setColumnWidth(1, 58);
    // Runs after the widths are set, because it only widens what it finds.
    roomForArrow(table, 1);
    zbkRows.clear();
}

void Widget::getZBKdata(QList<QStringList> dataAll, QStringList codeDataList)
{
    QTableWidget *table = ui->tableWidget2;
    // The rows are shown in the order received, and the sort column goes back to the strength
    // whatever header was clicked before.
    zbkSortColumn = 1;
    table->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    // The code rides along as a hidden third text, so it stays with its row through a header sort.
    QList<QStringList> rows;
    // Keeps the first two texts and adds the code: {name, strength, other} with code C becomes
    // {name, strength, C}. A missing code becomes an empty text.
    for (int i = 0; i < dataAll.size(); ++i)
        rows.append(QStringList(dataAll.at(i).mid(0, 2)) << codeDataList.value(i));
    fillZbk(*this, table, rows);
    zbkRows = rows;
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void Widget::getbfyyFinished(QString bfReason, QString ztNum)
{
    Q_UNUSED(ztNum)
    QLabel *label = ui->label_my;
    // Text from the service is shown as it is, never as markup.
    label->setTextFormat(Qt::PlainText);
    // An empty reason clears the label, which would otherwise show the bare prefix.
    if (bfReason.isEmpty())
        label->clear();
    else
        textcap::setLabelText(label, QStringLiteral("爆发原因:") + bfReason);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Widget::getGGdata(QList<QStringList> GGData)
{
    QTableWidget *table = ui->tableWidget3;
    // Sorts by the column the user last chose, provided every row reaches that far.
    const QList<QStringList> rows =
        sortable(GGData, ggSortColumn) ? sortReceived(GG_TABLE, GGData) : GGData;
    fillGg(*this, table, rows);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    showRowCount(rows.size());
    // Kept in the order shown, so row r of the table is entry r of ggRows.
    ggRows = rows;
}

void Widget::sortTableByColumnJX(int column)
{
    sortAndRefill(JX_TABLE, column);
}

void Widget::sortTableByColumnZBK(int column)
{
    sortAndRefill(ZBK_TABLE, column);
}

void Widget::sortTableByColumnGG(int column)
{
    sortAndRefill(GG_TABLE, column);
}

// ---- starters ----

void Widget::on_tableWidgetItemClicked(QTableWidgetItem *item)
{
    if (!item)
        return;
    // Read from the clicked row's own cell, which stays right after a header sort.
    const QTableWidgetItem *codeItem = ui->tableWidget1->item(item->row(), int(JxCol::Code));
    const QString code = codeItem ? codeItem->text() : QString();
    zbkSectorCode = code;
    const QString date = ui->dateEdit->text();
    jxNew = isNewestDay(date);
    emit startbfyy(code, date, jxNew);
    // Started after its signal was emitted, as is the sub-plates' thread below.
    bfyyThread->start();
    emit startZbk(code, jxNew, date, jxBegin, QString(), jxEndTimeEdit->text());
    zbkThread->start();
}

void Widget::onSelectionChanged()
{
    // The table is known only through sender(), so this works as a slot of the two tables and
    // returns at once when called directly.
    auto *table = qobject_cast<QTableWidget *>(sender());
    if (!table || table->selectedItems().isEmpty())
        return;
    const int row = table->selectedItems().first()->row();
    QString code;
    // The two tables keep the code in different places: a sub-plate's in the name item's user
    // data, a plate's in a visible column.
    if (table == ui->tableWidget2) {
        if (const QTableWidgetItem *item = table->item(row, 0))
            code = item->data(Qt::UserRole).toString();
    } else if (const QTableWidgetItem *item = table->item(row, int(JxCol::Code))) {
        code = item->text();
    }
    // Remembered so that onPageRefreshTimer can ask for the same stocks again without a click.
    ggSectorCode = code;
    startPlateStocks(code);
}

// Gives each request its own worker and thread, so a new plate can be asked for while an earlier
// answer is still on its way.
void Widget::startPlateStocks(const QString &code)
{
    auto *thread = new QThread;
    auto *worker = new GG;
    worker->moveToThread(thread);
    // The lambda below holds this number: after a click on plate A (4) and then on B (5), the
    // answer for A finds ggRequest at 5 and is ignored.
    const quint64 request = ++ggRequest;
    ++ggWorkersAlive;
    // Only the latest request's stocks are shown: a slower earlier plate never replaces a later one.
    connectResultTo(worker, &GG::GGFinished, keptrows::recordOf(&GG::GGFinished), [this, request](QList<QStringList> rows) {
        if (request == ggRequest)
            getGGdata(rows);
    });
    // The order of the release matters: the answer stops the event loop, and the finished thread
    // then lets go of the worker and of itself.
    connect(worker, &GG::GGFinished, thread, &QThread::quit);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Falls only once the worker is destroyed, so the counter covers workers that have answered
    // but still exist.
    connect(worker, &QObject::destroyed, this, [this] { --ggWorkersAlive; });
    // The start reaches only the worker made for it.
    const QMetaObject::Connection started = connectStart(&Widget::startGg, worker, &GG::run);
    // Every filter and date is passed along as a value, so changes in the window after this line
    // do not reach the running request.
    emit startGg(code, stFlag, kcFlag, cyFlag, zhubanFlag, bjFlag, jxNew, ui->dateEdit->text(), jxBegin,
                 jxStartTimeEdit->text(), jxEndTimeEdit->text());
    disconnect(started);
    addRequestThread(thread);
    thread->start();
}

void Widget::onPageRefreshTimer()
{
    // Renews the ranking and, below, the stocks of the last chosen plate. ggSectorCode is empty
    // until a plate is chosen, and then there are no stocks to renew.
    on_radioButton_jx_toggled(true);
    if (!ggSectorCode.isEmpty())
        startPlateStocks(ggSectorCode);
}

// Removes the items but keeps the row counts and headers, which is why code that reads these cells
// has to expect null items.
void Widget::clearJxTables()
{
    ui->tableWidget1->clearContents();
    ui->tableWidget2->clearContents();
    ui->tableWidget3->clearContents();
}

void Widget::jxbegin_endStartButton()
{
    const QString start = jxStartTimeEdit->text();
    const QString end = jxEndTimeEdit->text();
    // This check and the next come before jxBegin is set, so wrong input leaves the present mode
    // and tables alone.
    if (start.isEmpty() || end.isEmpty()) {
        showTimedMessage(QStringLiteral("输入不能为空!"), 2000);
        return;
    }
    if (!vrnapi::windowTime(start, nullptr) || !vrnapi::windowTime(end, nullptr)) {
        showTimedMessage(BAD_WINDOW, 2000);
        return;
    }
    // Stays set until the restore button clears it, so later plate, sub-plate and stock requests
    // carry it too.
    jxBegin = true;
    ui->frame->show();
    const QString date = ui->dateEdit->text();
    // On a day without trading nothing is asked for, and the tables are emptied so that no other
    // day's figures stand under this date.
    if (!isTradingDay(date)) {
        clearJxTables();
        showTimedMessage(NOT_OPEN, 2000);
    } else {
        jxNew = isNewestDay(date);
        emit startJx(false, stFlag, bjFlag, jxNew, date, jxBegin, start, end);
        jxThread->start();
        showTimedMessage(QStringLiteral("获取成功!"), 2000);
    }
    updateHeaderDatas();
}

void Widget::jxDelete_OnButton()
{
    jxStartTimeEdit->clear();
    jxEndTimeEdit->clear();
    clearJxTables();
    // Cleared before the request, so that sub-plate and stock requests made from now on no longer
    // ask for a window.
    jxBegin = false;
    ui->frame->show();
    const QString date = ui->dateEdit->text();
    if (!isTradingDay(date)) {
        clearJxTables();
        showTimedMessage(NOT_OPEN, 2000);
    } else {
        jxNew = isNewestDay(date);
        // Passes sxFlag where the window request passes false, and no times, which asks for the
        // ranking without a window.
        emit startJx(sxFlag, stFlag, bjFlag, jxNew, date, false, QString(), QString());
        jxThread->start();
        showTimedMessage(QStringLiteral("还原成功!"), 2000);
    }
    // Runs in both cases, so the header is renewed even when the date is refused.
    updateHeaderDatas();
}
