/*
 * Runs two pages on which the user types stock conditions and gets a table whose columns come with
 * the answer. dcznxgData and thswcxgData start a query and block further ones through a running
 * flag and a disabled button; the matching Finished slot releases both, shows the hits and keeps
 * rows and titles. The HasData flags and the refresh timers tie the two halves together: an empty
 * query or an empty result stops the page's timer. The first page also shows details of a clicked
 * stock.
 */
#include <QCompleter>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "common/timedmessage.h"
#include "mainwindow/screening/screeningtables.h"
#include "mainwindow/views/titledbox.h"
#include "mainwindow/widget.h"

using namespace screeningtables;

namespace {
const QString HITS = QStringLiteral("符合条件的个股");
const QString EMPTY_TEXT = QStringLiteral("内容不能为空!");

QHBoxLayout *queryRow(QLabel *label, QLineEdit *edit, QPushButton *button)
{
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit);
    row->addWidget(button);
    row->setAlignment(Qt::AlignCenter);
    return row;
}

// The completer may be null, in which case the field simply has none.
QLineEdit *queryEdit(const QString &name, const QString &placeholder, QCompleter *completer)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    // Room for a sentence of conditions.
    edit->setMinimumWidth(520);
    if (completer)
        edit->setCompleter(completer);
    return edit;
}

QPushButton *queryButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

// An upper limit in pixels, not a fixed width: a column that needs 900 is cut to 260, one that
// needs 80 stays at 80.
constexpr int WIDEST_COLUMN = 260;

// Gives one entry for each column, empty where no header item exists, so that the result can be
// compared with a title list position by position.
QStringList labelsOf(const QTableWidget *table)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return out;
}

// Columns and labels come with each answer; the cells keep the service's order and get no colour.
void fillAnswer(QTableWidget *table, const QList<QStringList> &rows, const QStringList &titles)
{
    // Must be read before the labels are replaced below; afterwards both lists would be equal and
    // no column would ever be resized.
    const bool newColumns = labelsOf(table) != titles;
    table->setUpdatesEnabled(false);
    // Removes the old cells before the number of columns changes.
    table->setRowCount(0);
    // The titles decide how many columns there are. With three titles, a row of five entries shows
    // its first three, and a row of two gets a blank third cell.
    table->setColumnCount(titles.size());
    table->setHorizontalHeaderLabels(titles);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    table->setRowCount(rows.size());
    const int columns = table->columnCount();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            placeItem(table, r, c, rows.at(r).value(c));
    // A new set of columns is sized to its titles and the rows in view, long texts capped; a refresh of the same
    // query keeps the widths the user set.
    if (newColumns) {
        table->resizeColumnsToContents();
        for (int c = 0; c < columns; ++c)
            table->setColumnWidth(c, qMin(table->columnWidth(c), WIDEST_COLUMN));
    }
    table->setUpdatesEnabled(true);
}

// For 12 hits the caption is followed by "(12)", for none by "(0)".
QString hitsTitle(int count)
{
    return HITS + QLatin1Char('(') + QString::number(count) + QLatin1Char(')');
}
}

void Widget::buildDcznxgPage(QWidget *page)
{
    dcznxgLabel = new QLabel(QStringLiteral("输入你的条件进行选股(智能选股):"));
    dcznxgEdit = queryEdit(QStringLiteral("dcznxgEdit"), QStringLiteral("输入文本-要实时刷新智能选股勾选自动刷新按钮!"),
                           dcznxgCompleter);
    dcznxgButton = queryButton(QStringLiteral("dcznxgButton"), QStringLiteral("开始选股"));
    // The query goes into the history before it starts.
    wire(dcznxgButton, "clicked(bool)", "addDcznxgHistory()");
    wire(dcznxgButton, "clicked(bool)", "dcznxgData()");

    dcznxgTable = new QTableWidget;
    setupTable(dcznxgTable, DCZNXG_TABLE);
    connectTable(dcznxgTable, DCZNXG_TABLE, nullptr, QStringLiteral("dcznxg"));
    // After the terminal links: the side panels of the clicked stock.
    wire(dcznxgTable, "itemClicked(QTableWidgetItem*)", "onDcznxgRowClicked(QTableWidgetItem*)");
    dcznxgGroupBox = titledBox(HITS, dcznxgTable);
    dcznxgGroupBox->setObjectName(QStringLiteral("dcznxgGroupBox"));

    dcssggTable = new QTableWidget;
    setupTable(dcssggTable, DCSSGG_TABLE);
    dcssggPlateGroupBox = titledBox(QStringLiteral("个股所属板块"), dcssggTable);
    dcssggPlateGroupBox->setObjectName(QStringLiteral("dcssggPlateGroupBox"));
    dcssggTextEdit = new QTextEdit;
    dcssggTextEdit->setObjectName(QStringLiteral("dcssggTextEdit"));
    dcssggTextEdit->setReadOnly(true);
    dcssggTextEdit->setFont(QFont(QStringLiteral("Microsoft YaHei"), 12));
    dcssggReasonGroupBox = titledBox(QStringLiteral("个股历史涨停原因"), dcssggTextEdit);
    dcssggReasonGroupBox->setObjectName(QStringLiteral("dcssggReasonGroupBox"));

    auto *side = new QVBoxLayout;
    side->addWidget(dcssggPlateGroupBox);
    side->addWidget(dcssggReasonGroupBox);
    auto *results = new QHBoxLayout;
    results->addWidget(dcznxgGroupBox, 3);
    results->addLayout(side, 1);
    auto *layout = new QVBoxLayout(page);
    // The query row takes one part of the height and the results twenty.
    layout->addLayout(queryRow(dcznxgLabel, dcznxgEdit, dcznxgButton), 1);
    layout->addLayout(results, 20);
}

// Built like the page above, but without the side panels, so a click on a row here starts no
// request for stock details.
void Widget::buildThswcxgPage(QWidget *page)
{
    thswcxgLabel = new QLabel(QStringLiteral("输入你的条件进行问财选股"));
    thswcxgEdit = queryEdit(QStringLiteral("thswcxgEdit"), QStringLiteral("输入文本-要实时刷新问财选股勾选自动刷新按钮!"),
                            thswcxgCompleter);
    thswcxgButton = queryButton(QStringLiteral("thswcxgButton"), QStringLiteral("问财一下"));
    wire(thswcxgButton, "clicked(bool)", "addThswcxgHistory()");
    // Connected after the history slot, because Qt calls slots in the order of their connection.
    wire(thswcxgButton, "clicked(bool)", "thswcxgData()");

    thswcxgTable = new QTableWidget;
    setupTable(thswcxgTable, THSWCXG_TABLE);
    connectTable(thswcxgTable, THSWCXG_TABLE, nullptr, QStringLiteral("thswcxg"));
    thswcxgGroupBox = titledBox(HITS, thswcxgTable);
    thswcxgGroupBox->setObjectName(QStringLiteral("thswcxgGroupBox"));

    auto *results = new QHBoxLayout;
    results->addWidget(thswcxgGroupBox);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(queryRow(thswcxgLabel, thswcxgEdit, thswcxgButton), 1);
    layout->addLayout(results, 20);
}

void Widget::dcznxgData()
{
    // The button is off while a query runs; the Return key and the refresh timer wait for it too.
    if (dcznxgRunning)
        return;
    // Off before the text is read. The empty case below turns it on again itself; a started query
    // leaves that to getdcznxgFinished.
    dcznxgButton->setEnabled(false);
    const QString text = dcznxgEdit->text();
    if (text.isEmpty()) {
        showTimedMessage(EMPTY_TEXT, 2000);
        // Without this the timer would bring the same message up at every tick. The lookup gives
        // null when no such timer exists, so the page also works without one.
        if (QTimer *timer = pageTimers.value(QStringLiteral("dcznxgRefreshTimer")))
            timer->stop();
        dcznxgButton->setEnabled(true);
        return;
    }
    // Set before the signal goes out, so that a Return key press or a timer tick from here on
    // finds the query running and goes back at once.
    dcznxgRunning = true;
    emit startdcznxg(text);
    dcznxgThread->start();
    updateHeaderDatas();
    // dcznxgHasData was set by the last answer that came in, not by the query just started. An
    // answer without stocks therefore also skips this call.
    if (sxFlag && dcznxgHasData)
        onPageChanged(46);
}

void Widget::thswcxgData()
{
    // This page has its own flag, so a query running on the other page does not hold this one
    // back.
    if (thswcxgRunning)
        return;
    thswcxgButton->setEnabled(false);
    const QString text = thswcxgEdit->text();
    if (text.isEmpty()) {
        showTimedMessage(EMPTY_TEXT, 2000);
        if (QTimer *timer = pageTimers.value(QStringLiteral("thswcxgRefreshTimer")))
            timer->stop();
        // No query was started, so no Finished slot will come to turn the button on again.
        thswcxgButton->setEnabled(true);
        return;
    }
    thswcxgRunning = true;
    emit startthswcxg(text);
    thswcxgThread->start();
    updateHeaderDatas();
    // The same condition as on the other page, with this page's own result flag and page number.
    if (sxFlag && thswcxgHasData)
        onPageChanged(56);
}

void Widget::getdcznxgFinished(QList<QStringList> allData, QStringList titleList)
{
    // Flag and button are released together, for an empty answer too; until this slot runs,
    // dcznxgData returns at once.
    dcznxgRunning = false;
    dcznxgButton->setEnabled(true);
    dcznxgGroupBox->setTitle(hitsTitle(allData.size()));
    fillAnswer(dcznxgTable, allData, titleList);
    dcznxgHasData = !allData.isEmpty();
    // Nothing found: the page stops refreshing itself until a query finds stocks again.
    if (!dcznxgHasData)
        if (QTimer *timer = pageTimers.value(QStringLiteral("dcznxgRefreshTimer")))
            timer->stop();
    // Rows and titles are kept as a pair, since the columns differ from answer to answer and a row
    // cannot be read without its titles.
    dcznxgRows = allData;
    dcznxgTitles = titleList;
    showRowCount(allData.size());
}

void Widget::getthswcxgFinished(QList<QStringList> allData, QStringList titleList)
{
    thswcxgRunning = false;
    thswcxgButton->setEnabled(true);
    thswcxgGroupBox->setTitle(hitsTitle(allData.size()));
    fillAnswer(thswcxgTable, allData, titleList);
    thswcxgHasData = !allData.isEmpty();
    // Only this page's timer is stopped; the other page keeps its own refresh.
    if (!thswcxgHasData)
        if (QTimer *timer = pageTimers.value(QStringLiteral("thswcxgRefreshTimer")))
            timer->stop();
    thswcxgRows = allData;
    thswcxgTitles = titleList;
    showRowCount(allData.size());
}

void Widget::onDcznxgRowClicked(QTableWidgetItem *item)
{
    if (!item)
        return;
    // Whichever cell was clicked, the text of the first column in that row is sent. If that cell
    // has no item, an empty text goes out.
    const QTableWidgetItem *first = dcznxgTable->item(item->row(), 0);
    emit startdcssgg(first ? first->text() : QString());
    dcggssThread->start();
}

void Widget::getdcssggFinished(QList<QStringList> ssbkData, QStringList allReasonData)
{
    // Going through zero rows drops the previous stock's cells, so that none of them can remain
    // under the new one.
    dcssggTable->setRowCount(0);
    dcssggTable->setRowCount(ssbkData.size());
    // Unlike the answer tables, this one has fixed columns from DCSSGG_TABLE, so longer rows are
    // cut and shorter ones filled with blanks.
    const int columns = dcssggTable->columnCount();
    for (int r = 0; r < ssbkData.size(); ++r)
        for (int c = 0; c < columns; ++c)
            placeItem(dcssggTable, r, c, ssbkData.at(r).value(c));
    // The parts are joined with nothing between them, so "a" and "b" become "ab", and a line break
    // shows only where a part brings one. The cap is applied after joining and so limits the whole
    // text. setPlainText shows markup as ordinary characters.
    dcssggTextEdit->setPlainText(textcap::capped(allReasonData.join(QString()), textcap::DOCUMENT));
}
