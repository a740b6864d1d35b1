/*
 * Builds the interval statistics page, with a plate table and a stock table over one date range. A
 * changed date goes through rangeChanged, which checks the range and asks for the plates and, if
 * qjtjShowAll is set, for stocks too. A plate click or the all-stocks button leads to getQjtjGG,
 * which gives each request its own thread and worker and shows the latest request's answer only.
 * Both answers are sorted, kept in qjtjRows and qjtjggRows, and then put into their tables.
 */
#include "mainwindow/widget.h"
#include "mainwindow/views/resultwiring.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "common/customcalendar.h"
#include "common/tablerecipe.h"
#include "common/timedmessage.h"
#include "mainwindow/sectors/intervaltables.h"
#include "workers/sectors/qjtjgg.h"

using namespace intervaltables;

namespace {
// Also the display format of both date edits, so their text() can be parsed back by dateOf.
const QString DATE_FORMAT = QStringLiteral("yyyy-MM-dd");
const QString ALL = QStringLiteral("all");
// The code the whole market is asked under when no plate is picked.
const QString WHOLE_MARKET = QStringLiteral("000001");
// The history host keeps the statistics of this many trading days.
constexpr int KEPT_DAYS = 60;

// Text in another form gives an invalid date and no error, which setQjtjRange and qjtjTradingDays
// test for.
QDate dateOf(const QString &text)
{
    return QDate::fromString(text, DATE_FORMAT);
}

QLabel *label(const char *text)
{
    return new QLabel(QString::fromUtf8(text));
}

// The layout makes the box the table's parent, so the table lives and dies with the box.
QGroupBox *groupOf(const char *title, const QString &name, QTableWidget *table)
{
    auto *box = new QGroupBox(QString::fromUtf8(title));
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(table);
    return box;
}
}

void Widget::buildQjtjPage(QWidget *page)
{
    qjtjzbTable = new QTableWidget;
    setupTable(qjtjzbTable, QJTJZB_TABLE);
    connectTable(qjtjzbTable, QJTJZB_TABLE, SLOT(sortTableByColumnQJTJGG(int)), QStringLiteral("qjtjzb"));
    qjtjbkTable = new QTableWidget;
    setupTable(qjtjbkTable, QJTJBK_TABLE);
    connectTable(qjtjbkTable, QJTJBK_TABLE, SLOT(sortTableByColumnQJTJBK(int)), QString());
    connect(qjtjbkTable, &QTableWidget::itemClicked, this, &Widget::onSelectionChangedQjtj);
    qjtjPlateGroupBox = groupOf("【全部板块】", QStringLiteral("qjtjPlateGroupBox"), qjtjbkTable);
    qjtjStockGroupBox = groupOf("【个股】", QStringLiteral("qjtjStockGroupBox"), qjtjzbTable);

    // Fits the range setQjtjRange picks, the last two days of recentDates; no signal is connected
    // by then to compute it, and later changes go through rangeChanged.
    qjtjDaysEdit = new QLineEdit(QStringLiteral("2"));
    qjtjDaysEdit->setObjectName(QStringLiteral("qjtjDaysEdit"));
    qjtjDaysEdit->setReadOnly(true);
    qjtjAllStocksButton = new QPushButton(QStringLiteral("获取全市场个股"));
    qjtjAllStocksButton->setObjectName(QStringLiteral("qjtjAllStocksButton"));
    connect(qjtjAllStocksButton, &QPushButton::clicked, this, [this] { onQjtjAllMarketClicked(); });

    qjtjStartCalendar = new CustomCalendar(this);
    qjtjEndCalendar = new CustomCalendar(this);
    qjtjStartDateEdit = new QDateEdit;
    qjtjStartDateEdit->setObjectName(QStringLiteral("qjtjStartDateEdit"));
    qjtjEndDateEdit = new QDateEdit;
    qjtjEndDateEdit->setObjectName(QStringLiteral("qjtjEndDateEdit"));
    for (QDateEdit *edit : {qjtjStartDateEdit, qjtjEndDateEdit})
        edit->setDisplayFormat(DATE_FORMAT);
    // Writes to both calendars and both edits, so all four have to exist by now.
    setQjtjRange();
    qjtjStartDateEdit->setCalendarPopup(true);
    qjtjStartDateEdit->setCalendarWidget(qjtjStartCalendar);
    qjtjEndDateEdit->setCalendarPopup(true);
    qjtjEndDateEdit->setCalendarWidget(qjtjEndCalendar);
    // Connected after the initial range, so setting it starts nothing.
    connect(qjtjStartDateEdit, &QDateEdit::dateChanged, this, &Widget::updatePageContentStart);
    connect(qjtjEndDateEdit, &QDateEdit::dateChanged, this, &Widget::updatePageContentEnd);

    auto *range = new QHBoxLayout;
    range->addWidget(label("当前范围:"), 3);
    range->addWidget(qjtjDaysEdit, 3);
    range->addWidget(label("个交易日"), 3);
    range->addWidget(qjtjStartDateEdit, 5);
    range->addWidget(label("到"), 1);
    range->addWidget(qjtjEndDateEdit, 5);
    auto *top = new QHBoxLayout;
    top->addWidget(label("(提示:由于历史记录限制，周期不要超过60天)"), 6);
    top->addWidget(qjtjAllStocksButton, 2);
    top->addLayout(range, 3);
    auto *tables = new QHBoxLayout;
    tables->addWidget(qjtjPlateGroupBox, 2);
    tables->addWidget(qjtjStockGroupBox, 3);
    auto *tableRow = new QHBoxLayout;
    tableRow->addLayout(tables);
    // The page's margins are the window's: on a low screen the stocks' table keeps its ten rows.
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(tableRow);
}

void Widget::setQjtjRange()
{
    // Only the days the history keeps can be picked; the others are painted disabled.
    const QSet<QString> kept(historyDates.cbegin(), historyDates.cbegin() + qMin(KEPT_DAYS, historyDates.size()));
    // With 100 known days the set above holds the first 60, with 20 it holds all 20; qMin keeps
    // its end iterator inside the list.
    QStringList disabled;
    for (const QString &day : qAsConst(calendarDates))
        if (!kept.contains(day))
            disabled.append(day);
    const QSet<QDate> disabledDates = getRemainingQDates(disabled);
    for (CustomCalendar *calendar : {qjtjStartCalendar, qjtjEndCalendar}) {
        calendar->setDisabledDates(disabledDates);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    }
    // The calendars are updated even when too few days are known, but the edits then keep their
    // range. Two recent days are needed for the size() - 2 below.
    if (historyDates.size() <= 1 || recentDates.size() < 2)
        return;
    // With fewer known days than the history keeps, the oldest known one is the limit.
    const QDate oldest = dateOf(historyDates.value(qMin(KEPT_DAYS, historyDates.size() - 1)));
    // recentDates runs the opposite way to historyDates: its newest day stands last.
    const QDate newest = dateOf(recentDates.last());
    const QDate before = dateOf(recentDates.at(recentDates.size() - 2));
    if (!oldest.isValid() || !newest.isValid() || !before.isValid())
        return;
    for (QDateEdit *edit : {qjtjStartDateEdit, qjtjEndDateEdit}) {
        // Narrowing the range can move the edit's current date and emit dateChanged, which would
        // start a request once the slots are connected.
        const QSignalBlocker blocker(edit);
        edit->setDateRange(oldest, newest);
    }
    // Both stay blocked to the end of the function: with the slots connected, setting the start
    // alone would ask for a range that still has the old end.
    const QSignalBlocker startBlocker(qjtjStartDateEdit);
    const QSignalBlocker endBlocker(qjtjEndDateEdit);
    qjtjStartDateEdit->setDate(before);
    qjtjEndDateEdit->setDate(newest);
}

// Both ends count, so a range from Friday to the following Monday gives 2 when only those two of
// its days are listed.
int Widget::qjtjTradingDays(const QString &start, const QString &end) const
{
    const QDate from = dateOf(start);
    const QDate to = dateOf(end);
    // Works on a copy, so today can be added without touching historyDates; the check for it keeps
    // today from being counted twice.
    QStringList days = historyDates;
    if (!toDayDate.isEmpty() && !days.contains(toDayDate))
        days.prepend(toDayDate);
    // The days within the range, also when the start itself is no trading day.
    int count = 0;
    for (const QString &day : qAsConst(days)) {
        const QDate date = dateOf(day);
        if (date.isValid() && date >= from && date <= to)
            ++count;
    }
    return count;
}

void Widget::updatePageContentStart(QDate date)
{
    // The changed side comes from the signal and the other from its edit, both in the same format.
    rangeChanged(qjtjStartDateEdit, date.toString(DATE_FORMAT), qjtjEndDateEdit->text());
}

void Widget::updatePageContentEnd(QDate date)
{
    rangeChanged(qjtjEndDateEdit, qjtjStartDateEdit->text(), date.toString(DATE_FORMAT));
}

void Widget::rangeChanged(QDateEdit *changed, const QString &start, const QString &end)
{
    // Only the end has to be a trading day; the start may be any day. A refused end leaves the day
    // count and both tables as they are.
    if (!isTradingDay(end))
        return;
    jxNew = isNewestDay(end);
    if (dateOf(end) < dateOf(start)) {
        // The edit just changed is pulled to the date of the other one: a start moved to the 10th
        // with the end on the 8th goes back to the 8th.
        QDateEdit *other = changed == qjtjStartDateEdit ? qjtjEndDateEdit : qjtjStartDateEdit;
        {
            // Without the blocker, setDate would emit dateChanged and enter this function again.
            const QSignalBlocker blocker(changed);
            changed->setDate(other->date());
        }
        showTimedMessage(QStringLiteral("开始日期不能大于结束日期!"), 2000);
        return;
    }
    qjtjDaysEdit->setText(QString::number(qjtjTradingDays(start, end)));
    emit startQjtj(start, end, jxNew);
    qjtjThread->start();
    if (qjtjShowAll)
        getQjtjGG(ALL);
}

void Widget::getQjtjGG(QString status)
{
    QString code;
    const QList<QTableWidgetItem *> selected = qjtjbkTable->selectedItems();
    const bool wholeMarket = selected.isEmpty();
    // A selected plate supplies the code whatever the status is. With none selected only ALL goes
    // on, under the whole market's code, and any other status ends here.
    if (!wholeMarket) {
        if (const QTableWidgetItem *item = qjtjbkTable->item(selected.first()->row(), 0))
            code = item->text();
    } else if (status == ALL) {
        code = WHOLE_MARKET;
    } else {
        return;
    }
    const QString start = qjtjStartDateEdit->text();
    const QString end = qjtjEndDateEdit->text();
    jxNew = isNewestDay(end);

    auto *thread = new QThread;
    auto *worker = new QJTJGG;
    worker->moveToThread(thread);
    // Each request keeps its own number: if 7 and 8 are both running, the answer to 7 finds 8 in
    // qjtjggRequest and is dropped.
    const quint64 request = ++qjtjggRequest;
    ++qjtjggWorkersAlive;
    // Only the latest request's stocks are shown: a slower earlier plate never replaces a later one.
    connectResultTo(worker, &QJTJGG::qjtjggFinished, keptrows::recordOf(&QJTJGG::qjtjggFinished), [this, request](QList<QStringList> rows) {
        if (request == qjtjggRequest)
            getqjtjggFinished(rows);
    });
    // The answer ends the thread's event loop, and only the finished thread releases the worker
    // and itself; deleting a QThread that still runs would abort the program.
    connect(worker, &QJTJGG::qjtjggFinished, thread, &QThread::quit);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Counts the worker out when it is destroyed, not when it answers. With this as context the
    // lambda runs in the window's thread, so the counter needs no lock.
    connect(worker, &QObject::destroyed, this, [this] { --qjtjggWorkersAlive; });
    // The start reaches only the worker made for it.
    const QMetaObject::Connection started = connectStart(&Widget::startqjtjgg, worker, &QJTJGG::run);
    // The worker already belongs to the new thread, so the call waits in that thread's queue until
    // the thread starts; disconnecting afterwards does not take it back.
    emit startqjtjgg(code, start, end, jxNew, status);
    disconnect(started);
    addRequestThread(thread);
    thread->start();
    if (wholeMarket)
        showTimedMessage(QStringLiteral("正在获取全市场数据，稍等"), 5000);
}

void Widget::onQjtjAllMarketClicked()
{
    qjtjAllStocksButton->setEnabled(false);
    getQjtjGG(ALL);
    // The button returns after 10 seconds whether or not an answer has come, which spaces out the
    // large requests.
    QTimer::singleShot(10000, this, [this] { qjtjAllStocksButton->setEnabled(true); });
}

void Widget::onSelectionChangedQjtj()
{
    // Any status but ALL would do here: it keeps a click that leaves nothing selected from asking
    // for the whole market.
    getQjtjGG(QStringLiteral("gg"));
    // While this is false, rangeChanged renews the plates only and the stocks wait for a click.
    qjtjShowAll = false;
}

void Widget::getqjtjFinished(QList<QStringList> data)
{
    // The sorted rows are kept, so qjtjRows has the same order as the table.
    qjtjRows = sortReceived(QJTJBK_TABLE, data);
    fillTable(qjtjbkTable, qjtjRows, QJTJBK_TABLE);
}

void Widget::getqjtjggFinished(QList<QStringList> data)
{
    qjtjggRows = sortReceived(QJTJZB_TABLE, data);
    fillTable(qjtjzbTable, qjtjggRows, QJTJZB_TABLE);
    // The shown count is that of the stocks; the plates' answer does not touch it.
    showRowCount(qjtjggRows.size());
}

void Widget::sortTableByColumnQJTJBK(int column)
{
    sortAndRefill(QJTJBK_TABLE, column);
}

// Handed to connectTable as a SLOT() string, so a rename still compiles but breaks the header sort
// at run time; the same holds for the plate table's slot.
void Widget::sortTableByColumnQJTJGG(int column)
{
    sortAndRefill(QJTJZB_TABLE, column);
}
