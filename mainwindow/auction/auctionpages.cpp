/*
 * Builds and fills two auction pages. The first joins two sources that arrive in either order: the
 * auction result handed to getjingjiaFinished and the previous trading day's limit-up amounts,
 * fetched one page at a time after fetchHistoryLimitUpList. The result waits a limited time for
 * the list, and rows shown without it are shown again when it ends. A run number keeps replies of
 * an abandoned fetch out of the shared amounts. The second page shows five boards side by side,
 * each table matched by position to a section of the result.
 */
#include <QCheckBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/tablerecipe.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "mainwindow/auction/auctiontables.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"

using namespace auctiontables;

namespace {
// Page n is asked for from row n * 60: page 0 at index 0, page 2 at index 120.
constexpr int HISTORY_PAGE_SIZE = 60;
constexpr int HISTORY_MAX_PAGES = 100;
// The device the history limit-up list presents.
constexpr int HISTORY_DEVICE = 3;

ApiRequest historyLimitUpRequest(int index, const QString &day)
{
    Query q;
    q.add(QStringLiteral("Order"), QStringLiteral("1"))
        .add(QStringLiteral("a"), QStringLiteral("HisDaBanList"))
        .add(QStringLiteral("st"), QStringLiteral("60"))
        .add(QStringLiteral("c"), QStringLiteral("HisHomeDingPan"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("DeviceID"), Services::deviceId(HISTORY_DEVICE))
        .add(QStringLiteral("VerSion"), QStringLiteral("5.21.0.2"))
        .add(QStringLiteral("Index"), qint64(index))
        .add(QStringLiteral("Is_st"), QStringLiteral("1"))
        .add(QStringLiteral("PidType"), QStringLiteral("8"))
        .add(QStringLiteral("apiv"), QStringLiteral("w42"))
        .add(QStringLiteral("Type"), QStringLiteral("18"))
        .add(QStringLiteral("FilterMotherboard"), QStringLiteral("0"))
        .add(QStringLiteral("Filter"), QStringLiteral("0"))
        .add(QStringLiteral("FilterTIB"), QStringLiteral("0"))
        .add(QStringLiteral("Day"), day)
        .add(QStringLiteral("FilterGem"), QStringLiteral("0"))
        .raw(QStringLiteral("&"));
    ApiRequest request = vrn::get(Keys::VRN_HISTORY_HOST, q.text());
    request.needs = QStringList{Keys::deviceIdKey(HISTORY_DEVICE)};
    return request;
}
}

// ---- page 14 ----

void Widget::buildJjxgPage(QWidget *page)
{
    // The table's own extended selection: "添加到自选股" adds every selected row.
    jjxgTable = newTable(JJXG_TABLE);
    connectTable(jjxgTable, JJXG_TABLE, SLOT(sortTableByColumnJINGJIA(int)), QStringLiteral("jjxg"));
    jjxgPlateTable = newTable(JJXG_PLATE_TABLE);
    // The indicator is on but placed on no column: the counts do not sort on a click.
    jjxgPlateTable->horizontalHeader()->setSortIndicatorShown(true);
    jjxgPlateTable->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    wire(jjxgPlateTable, "itemClicked(QTableWidgetItem*)", "jjxgbkztShow(QTableWidgetItem*)");

    auto *column = new QVBoxLayout(page);
    if (jjxgFilterBar) {
        // Scrolls sideways on a screen narrower than the eight filters, so the window still fits it.
        auto *scroll = new QScrollArea(page);
        scroll->setObjectName(QStringLiteral("jjxgFilterScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        jjxgFilterBar->show();
        scroll->setWidget(jjxgFilterBar);
        // With vertical scrolling off, the height must already hold both the bar and a horizontal
        // scroll bar, or the latter would cover the filters when it appears.
        scroll->setFixedHeight(jjxgFilterBar->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
        column->addWidget(scroll);
    }
    auto *tables = new QHBoxLayout;
    tables->addWidget(jjxgTable, 8);
    tables->addWidget(jjxgPlateTable, 1);
    column->addLayout(tables, 30);
}

// Starts over for the trading day before date. The state of the former run is cleared before
// anything is sent, so its amounts cannot be joined to another day's rows. A day that ended with a
// failure is asked for again at the next call, because hisLimitUpComplete stayed false.
void Widget::fetchHistoryLimitUpList(QString date)
{
    const QString day = isTradingDay(date) ? previousTradingDay(date) : QString();
    // A refresh tick never restarts the list of the same day under way (every tick would drop the replies of the one
    // before, and a slow list would never come), nor asks again for one that came whole.
    if (validate::isDate(day) && day == hisLimitUpDay && (hisLimitUpLoading || hisLimitUpComplete))
        return;
    hisLimitUpJson = QJsonObject();
    hisLimitUpExhausted = false;
    ++hisLimitUpRun;
    hisLimitUpPrevious = QJsonArray();
    hisLimitUpDay = day;
    hisLimitUpComplete = false;
    hisLimitUpFailed = false;
    // No day before it is known (a closed day, the oldest day): there is nothing to ask for.
    if (!validate::isDate(day)) {
        // The finish step still has to run here: an auction result may be waiting, and it is
        // released with column 5 empty.
        finishHistoryLimitUpList();
        return;
    }
    hisLimitUpLoading = true;
    if (!hisLimitUpManager)
        hisLimitUpManager = new QNetworkAccessManager(this);
    requestHistoryLimitUpPage(hisLimitUpRun, day, 0);
}

void Widget::requestHistoryLimitUpPage(int run, const QString &day, int page)
{
    // Sent without waiting, so a slow or silent service never holds the window; the auction result waits instead.
    QNetworkReply *reply = sendRequest(hisLimitUpManager, historyLimitUpRequest(page * HISTORY_PAGE_SIZE, day));
    // Run, day and page are captured by value, so a late reply is judged by what it was sent for
    // and not by the current state.
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, run, day, page] { onHistoryLimitUpListReply(reply, run, day, page); });
}

// Takes one page and either asks for the next or ends the run, so a run has one request open at a
// time. A failed reply counts as an empty page: it ends the list, the amounts of earlier pages
// stay usable, and the day is left open for another try.
void Widget::onHistoryLimitUpListReply(QNetworkReply *reply, int run, const QString &day, int page)
{
    reply->deleteLater();
    if (run != hisLimitUpRun)
        return;
    const bool failed = replyFailed(reply);
    const QJsonObject body = readReply(reply);
    const QJsonValue listValue = body.value(QStringLiteral("list"));
    if (failed)
        hisLimitUpFailed = true;
    if (!failed && !body.isEmpty() && !listValue.isArray()) {
        failCurrentRun("history limit-up list without its list");
        hisLimitUpFailed = true;
    }
    const QJsonArray list = failed ? QJsonArray() : listValue.toArray();
    // The end is recognised by an empty page, not by a short one: 130 rows in pages of 60 take
    // pages 0 to 2 and a fourth, empty answer.
    if (list.isEmpty()) {
        hisLimitUpExhausted = true;
    } else if (list == hisLimitUpPrevious) {
        // A service that ignores the index sends the same page again.
        failCurrentRun("history limit-up list repeats its page");
        hisLimitUpFailed = true;
        hisLimitUpExhausted = true;
    } else {
        for (const QJsonValue &value : list) {
            const QJsonArray row = value.toArray();
            // Cell 0 is the code under which withYesterdayBid looks the amount up. A code met
            // twice keeps the later amount.
            hisLimitUpJson.insert(row.at(0).toString(), formatAmount(jsonvalues::toInt64(row.at(18))));
        }
        hisLimitUpPrevious = list;
    }
    if (!hisLimitUpExhausted && page + 1 < HISTORY_MAX_PAGES) {
        requestHistoryLimitUpPage(run, day, page + 1);
        return;
    }
    if (!hisLimitUpExhausted) {
        failCurrentRun("history limit-up list cut at its cap");
        hisLimitUpFailed = true;
    }
    hisLimitUpComplete = !hisLimitUpFailed;
    finishHistoryLimitUpList();
}

void Widget::finishHistoryLimitUpList()
{
    // Cleared before any rows are shown: showJingjia copies it into jingjiaShownWithoutList and
    // would otherwise mark the rows as lacking a list that has already ended.
    hisLimitUpLoading = false;
    hisLimitUpExhausted = false;
    if (jingjiaWaitTimer)
        jingjiaWaitTimer->stop();
    if (jingjiaWaiting) {
        showWaitingJingjia();
        return;
    }
    // Rows shown before the list came get their column 5 now.
    if (jingjiaShownWithoutList)
        showJingjia(shownJingjiaRows, shownJingjiaCounts);
}

void Widget::showWaitingJingjia()
{
    // Reached from the list's end or from the timer, whichever comes first; the cleared flag keeps
    // the other from showing the same rows again.
    jingjiaWaiting = false;
    const QList<QStringList> rows = waitingJingjiaRows;
    const QMap<QString, int> counts = waitingJingjiaCounts;
    waitingJingjiaRows.clear();
    waitingJingjiaCounts.clear();
    showJingjia(rows, counts);
}

void Widget::getjingjiaFinished(QList<QStringList> data, QMap<QString, int> frequencyMap)
{
    // Column 5 comes from the previous day's list: a result that arrives first waits for it, at most
    // JINGJIA_LIST_WAIT_MS; once rows have shown without the list, later results show at once.
    if (hisLimitUpLoading && !jingjiaShownWithoutList) {
        jingjiaWaiting = true;
        waitingJingjiaRows = data;
        waitingJingjiaCounts = frequencyMap;
        if (!jingjiaWaitTimer) {
            jingjiaWaitTimer = new QTimer(this);
            jingjiaWaitTimer->setSingleShot(true);
            connect(jingjiaWaitTimer, &QTimer::timeout, this, [this] {
                if (jingjiaWaiting)
                    showWaitingJingjia();
            });
        }
        // A newer result replaces the one held but does not restart the timer, so the wait counts
        // from the first result.
        if (!jingjiaWaitTimer->isActive())
            jingjiaWaitTimer->start(JINGJIA_LIST_WAIT_MS);
        return;
    }
    showJingjia(data, frequencyMap);
}

void Widget::showJingjia(const QList<QStringList> &data, const QMap<QString, int> &frequencyMap)
{
    // Kept as received, without column 5, because withYesterdayBid inserts that column on each
    // call; rows already joined would get it twice. finishHistoryLimitUpList hands these same
    // members back in, so the assignments may be to themselves, which Qt containers allow.
    shownJingjiaRows = data;
    shownJingjiaCounts = frequencyMap;
    jingjiaShownWithoutList = hisLimitUpLoading;
    jjxgTable->clearContents();
    // The join comes first: cells after column 5 stand in their table positions only once it is
    // inserted, and the sort and the filters go by those positions.
    QList<QStringList> rows = sortReceived(JJXG_TABLE, withYesterdayBid(data, hisLimitUpJson));

    gjValue = gjSpinBox->text();
    jjzf1Value = jjzf1SpinBox->text();
    jjzf2Value = jjzf2SpinBox->text();
    ztwmValue = ztwmSpinBox->text();
    ztwm20Value = ztwm20SpinBox->text();
    jjjeValue = jjjeSpinBox->text();
    jjcjeValue = jjcjeSpinBox->text();
    ltszValue = ltszSpinBox->text();
    jjhsl1Value = jjhsl1SpinBox->text();
    jjhsl2Value = jjhsl2SpinBox->text();
    // The values, not the texts: a text in another number format would read as 0.
    PickFilters filters;
    // picked reads these by index, so their order is fixed: 0 is gj, 7 is jjhsl.
    const bool on[8] = {gjEnabled,   jjzfEnabled,  ztwmEnabled, ztwm20Enabled,
                        jjjeEnabled, jjcjeEnabled, ltszEnabled, jjhslEnabled};
    std::copy(std::begin(on), std::end(on), std::begin(filters.on));
    filters.gj = gjSpinBox->value();
    filters.jjzf1 = jjzf1SpinBox->value();
    filters.jjzf2 = jjzf2SpinBox->value();
    filters.ztwm = ztwmSpinBox->value();
    filters.ztwm20 = ztwm20SpinBox->value();
    filters.jjje = jjjeSpinBox->value();
    filters.jjcje = jjcjeSpinBox->value();
    filters.ltsz = ltszSpinBox->value();
    filters.jjhsl1 = jjhsl1SpinBox->value();
    filters.jjhsl2 = jjhsl2SpinBox->value();
    rows = picked(rows, filters);

    fillJingjia(jjxgTable, rows, SignColumns::Received, zxgCodes, packedColour(zxgColor));
    // The filtered rows are what concept clicks and header sorts start from; a changed filter
    // needs showJingjia to run again on the received rows.
    jingjiaRows = rows;
    const QList<QStringList> concepts = conceptRows(frequencyMap);
    jjxgPlateTable->clearContents();
    fillTable(jjxgPlateTable, concepts, JJXG_PLATE_TABLE);
    showRowCount(rows.size());
}

// Shows the kept rows whose concept text contains the clicked cell's text. jingjiaRows itself is
// not narrowed, so a second click searches the full set and not the result of the first.
void Widget::jjxgbkztShow(QTableWidgetItem *item)
{
    if (!item)
        return;
    const QString concept = item->text();
    QList<QStringList> rows;
    for (const QStringList &row : qAsConst(jingjiaRows))
        if (row.value(Concepts).contains(concept))
            rows.append(row);
    jjxgTable->clearContents();
    fillJingjia(jjxgTable, rows, SignColumns::ConceptClick, zxgCodes, packedColour(zxgColor));
    showRowCount(rows.size());
}

void Widget::sortTableByColumnJINGJIA(int column)
{
    sortAndRefill(JJXG_TABLE, column);
}

// ---- page 55 ----

void Widget::buildJjfdPage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    // The order here is the order of the sections in getjjfdFinished, and the five pointers set
    // below rely on all five tables having been appended.
    const char *const words[] = {"jjfd", "jjfd2", "jjfd3", "jjfd4", "jjfd5"};
    for (const char *word : words) {
        QTableWidget *table = newTable(JJFD_TABLE);
        table->setObjectName(QLatin1String(word) + QStringLiteral("Table"));
        if (keyPressFilter)
            table->installEventFilter(keyPressFilter);
        // The marking first, then the terminals.
        wire(table, "itemClicked(QTableWidgetItem*)", "jjfdTableCellClicked(QTableWidgetItem*)");
        for (const QByteArray &slot : wiring::linkSlots(QLatin1String(word), Links::All))
            wire(table, "itemClicked(QTableWidgetItem*)", slot);
        jjfdTables.append(table);
        layout->addWidget(table);
    }
    jjfdTable = jjfdTables.at(0);
    jjfd2Table = jjfdTables.at(1);
    jjfd3Table = jjfdTables.at(2);
    jjfd4Table = jjfdTables.at(3);
    jjfd5Table = jjfdTables.at(4);
}

void Widget::startJjfdDays()
{
    // The five newest trading days, newest first, whatever day the calendar shows.
    QStringList days = recentDates.mid(qMax(0, recentDates.size() - 5));
    // With 12 dates the slice starts at 7 and takes the last five; with three, qMax keeps the
    // start at 0 and all three are taken. Reversing puts the last date first.
    std::reverse(days.begin(), days.end());
    emit startjjfd(days);
    jjfdThread->start();
}

void Widget::getjjfdFinished(QList<QList<QStringList>> allData, QList<QStringList> codeData)
{
    jjfdCodeIndex.clear();
    QList<QTableWidget *> filled;
    for (int i = 0; i < allData.size(); ++i) {
        if (i >= jjfdTables.size()) {
            qDebug() << "Warning: allData index" << i << "out of jjfdAll bounds";
            continue;
        }
        const QList<QStringList> &section = allData.at(i);
        // fillJjfd reads the first line as titles and cannot take an empty section. The table
        // keeps its former board.
        if (section.isEmpty()) {
            qDebug() << "Table data is empty for index" << i;
            continue;
        }
        fillJjfd(jjfdTables.at(i), section, codeData.value(i));
        filled.append(jjfdTables.at(i));
    }
    // The cells of a table left as it was are no longer in the index.
    jjfdCodeIndex = indexCellTexts(filled);
}
