/*
 * Drives the interval page of the main window against a fake service and checks what the page asks
 * for, shows, sorts and exports. One window serves the whole run, so each test first gets its
 * routes, request record, flags, sort columns and tables reset, and then sets its own date range.
 * Data comes in two ways: through routed requests answered to background workers, which the tests
 * wait for with timeouts, or as ready rows handed directly to the window's result slots. Requests,
 * signal spies and timed messages are then counted to prove what was started and what was not.
 */
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTableWidget>
#include <QtTest>

#include "common/customcalendar.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"
#include "workers/sectorhosts.h"

namespace {
// A Friday, and the same day as the clock set in initTestCase. It is not part of historyDays(),
// and a range that ends on it is expected to go to the live hosts, while an earlier end goes to
// the history host.
const QString NEWEST = QStringLiteral("2024-05-17");
const QString WAIT_ALL = QStringLiteral("正在获取全市场数据，稍等");
const QString START_AFTER_END = QStringLiteral("开始日期不能大于结束日期!");

// Seventy weekdays before the newest day, newest first: the history the service knows.
QStringList historyDays()
{
    QStringList days;
    // Qt numbers Monday 1 to Sunday 7, so "< 6" keeps weekdays. The tests index this list by
    // position: 0 is Thursday 16 May, 3 is Monday 13 May, and 4 jumps the weekend to Friday 10
    // May. Changing the first day shifts the expected values throughout.
    for (QDate d = QDate(2024, 5, 16); days.size() < 70; d = d.addDays(-1))
        if (d.dayOfWeek() < 6)
            days << d.toString(Qt::ISODate);
    return days;
}

QByteArray reviewIndex()
{
    // The newest day travels apart from the history list, so the page has to join the two to count
    // trading days: 16 May from the list and 17 May from toDayDate make the "2" that
    // pageConstruction expects.
    return QJsonDocument(QJsonObject{{"toDayDate", NEWEST},
                                     {"allhistoryData1", QJsonArray::fromStringList(historyDays())},
                                     {"allhistoryData2", QJsonArray()},
                                     {"historyZtfpDate", QJsonArray()}})
        .toJson(QJsonDocument::Compact);
}

// The envelope the stock and plate answers share. Called with {} it gives an empty "List", which
// is what ends the paging of the stock requests.
QByteArray listOf(const QJsonArray &list)
{
    return QJsonDocument(QJsonObject{{"List", list}}).toJson(QJsonDocument::Compact);
}

// A plate entry in yuan: code, name, change, main buy, main sell, net, turnover, float, days of inflow.
QJsonArray plate(const QString &code, const QString &name, double change, double net, double turnover, int days)
{
    // Main buy and sell are fixed, and the net amount is passed separately, so it need not equal
    // their difference. This lets a test choose the sign of the net freely.
    return QJsonArray{code, name, change, 500000000, 300000000, net, turnover, 98765432100.0, days};
}

// A stock entry: code, name, -, change, buy, sell, net, turnover rate, turnover, float, plates, -, tag, days.
QJsonArray stock(const QString &code, const QString &name, double change, double net = 200000000)
{
    // The default net of 200000000 is the fixed buy minus the fixed sell; callers override it for
    // a negative or zero net. The tag sits near the end here but in column 2 of the table rows, so
    // field positions in this array must not be used as table columns.
    return QJsonArray{code, name, 0, change, 500000000, 300000000, net, 3.456, 1234567890, 9876543210.0,
                      "机器人", 0, "主力A", 3};
}

QByteArray plates()
{
    // Deliberately not in order of change: 1.5, 4.25, -0.8. The expected table order 801002,
    // 801001, 801003 therefore appears only if the page sorts.
    return listOf({plate("801001", "机器人", 1.5, 150000000, 980000000, 2),
                   plate("801002", "芯片", 4.25, -320000000, 1250000000, 11),
                   plate("801003", "银行", -0.8, 0, 5000000000, 3)});
}

QByteArray wholeMarket()
{
    // Also unsorted by change (2.5, 9.75, -1.2), with one positive, one negative and one zero net
    // amount.
    return listOf({stock("600001", "甲股", 2.5), stock("300001", "创业乙", 9.75, -150000000),
                   stock("000001", "丙股", -1.2, 0)});
}

int shown(const QString &text)
{
    // Matches the whole text exactly. Messages closed by closeTimedMessages() drop out of the
    // count, which is how a test can start counting afresh halfway.
    return testsupport::timedMessages().count(text);
}
}

// Qt Test runs the private slots in the order they are declared. pageConstruction has to stay
// first, since it checks dates and limits as the constructor left them and init() does not restore
// the dates.
class TestPagesInterval : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pageConstruction();
    void radioShowsPlatesAndTheWholeMarket();
    void dateChanges_data();
    void dateChanges();
    void plateClickAsksForItsStocksOnly();
    void laterPlateClickWinsOverASlowerOne();
    void wholeMarketButton();
    void headerSortsAndColours();
    void emptyResults();
    void exportNamesTheRangeAndStandsOnEachFilesRows();

private:
    void routeRange();
    void setRange(const QString &start, const QString &end);
    void clickCell(QTableWidget *table, int row, int column);
    // Filters the recorded requests of one host by their "a" parameter and keeps their order, so
    // at(0) is the first page and at(1) the second.
    QList<RecordedRequest> asked(const QString &path, const char *action) const;
    QTableWidget *plateTable() const { return window->qjtjbkTable; }
    QTableWidget *stockTable() const { return window->qjtjzbTable; }

    int failures = 0;
    // The "a" values of requests sent while the window was built. They are copied in initTestCase
    // because init() clears the service's record before the first test runs.
    QList<QByteArray> constructionAsked;
};

void TestPagesInterval::initTestCase()
{
    // 10:32 in China, within trading hours of the newest day.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(10, 32), Qt::OffsetFromUTC, 8 * 3600)));
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    // The day index and the hosts must be in place before newWindow(), as the page takes its
    // initial range and date limits from that history. Clearing the requests just before leaves
    // only those caused by the construction itself.
    service.route("/vrnGetCode/", {}, reviewIndex());
    sectorhosts::use(service);
    service.clearRequests();
    newWindow();
    // Setting the initial range starts nothing.
    for (const QString &path : {sectorhosts::QUOTE, sectorhosts::QUOTE2, sectorhosts::HISTORY})
        for (const RecordedRequest &r : service.requestsTo(path))
            constructionAsked << r.queryValue("a");
    window->resize(1600, 900);
    window->show();
}

void TestPagesInterval::init()
{
    // This also drops the index route set in initTestCase, so a test that lets the page send
    // requests must first call routeRange().
    service.clearRoutes();
    service.clearRequests();
    FailureNotifier::resetThrottle();
    failures = 0;
    window->sxFlag = false;
    // True means no plate has been picked, and a date change then also asks for the whole market.
    // A plate click turns it off, so without this reset the outcome would depend on the test that
    // ran before.
    window->qjtjShowAll = true;
    window->qjtjSortColumn = 2;
    window->qjtjggSortColumn = 3;
    // The remembered column and the header's indicator are separate state and are reset together:
    // column 2 for plates and 3 for stocks, the change in both tables.
    plateTable()->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    stockTable()->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    plateTable()->clearSelection();
    plateTable()->setRowCount(0);
    stockTable()->setRowCount(0);
}

void TestPagesInterval::cleanup()
{
    // Messages still open would be counted by shown() in the next test or data row.
    testsupport::closeTimedMessages();
    // Undoes the 800 ms worker deadline of laterPlateClickWinsOverASlowerOne, which would
    // otherwise cut short slow requests in later tests.
    requestlimits::reset();
    checkConnections();
}

void TestPagesInterval::cleanupTestCase()
{
    // Stock workers may outlive the test that started them, so the counter has to fall to zero
    // before the fixture is taken down.
    QTRY_COMPARE_WITH_TIMEOUT(window->qjtjggWorkersAlive, 0, 20000);
    leaveFixture();
}

void TestPagesInterval::routeRange()
{
    // The same answers are given on the live and the history host. Which host a range belongs to
    // is therefore proved by the recorded requests, not by the rows. Live plates use QUOTE and
    // live stocks QUOTE2, while history serves both.
    for (const QString &path : {sectorhosts::QUOTE, sectorhosts::HISTORY})
        service.route(path, {{"a", "GetInterviewsByDateZS"}}, plates());
    for (const QString &path : {sectorhosts::QUOTE2, sectorhosts::HISTORY}) {
        // The general route answers any page with an empty list, and the one with Index 0 supplies
        // the rows. A whole-market request thus takes two calls: Index 0 brings three stocks,
        // Index 60 brings none and ends the paging.
        service.route(path, {{"a", "GetInterviewsByDateStock"}}, listOf({}));
        service.route(path, {{"a", "GetInterviewsByDateStock"}, {"Index", "0"}}, wholeMarket());
        service.route(path, {{"a", "InterviewsByDate"}}, listOf({}));
        // Only plate 801002 has stocks; another plate code falls to the empty answer above. Rows
        // 688001 and 300002 in the stock table therefore prove which plate was asked for.
        service.route(path, {{"a", "InterviewsByDate"}, {"Index", "0"}, {"PlateID", "801002"}},
                      listOf({stock("688001", "芯片一", 6.1), stock("300002", "芯片二", 3.3)}));
    }
}

void TestPagesInterval::setRange(const QString &start, const QString &end)
{
    // With both edits blocked, the page's date handlers don't run, so preparing a range starts no
    // request, shows no message and leaves the day count alone. It also avoids a moment when the
    // new start is compared with the old end.
    const QSignalBlocker a(window->qjtjStartDateEdit);
    const QSignalBlocker b(window->qjtjEndDateEdit);
    window->qjtjStartDateEdit->setDate(QDate::fromString(start, Qt::ISODate));
    window->qjtjEndDateEdit->setDate(QDate::fromString(end, Qt::ISODate));
}

void TestPagesInterval::clickCell(QTableWidget *table, int row, int col)
{
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the table, whose origin also covers the headers.
    const QRect rect = table->visualItemRect(table->item(row, col));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

QList<RecordedRequest> TestPagesInterval::asked(const QString &path, const char *action) const
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (r.queryValue("a") == action)
            out << r;
    return out;
}

// At start: the two newest trading days, limits the history keeps, empty tables and nothing asked.
void TestPagesInterval::pageConstruction()
{
    QWidget *page = window->pageWidget(17);
    for (QWidget *w : std::initializer_list<QWidget *>{plateTable(), stockTable(), window->qjtjStartDateEdit,
                                                      window->qjtjEndDateEdit, window->qjtjDaysEdit,
                                                      window->qjtjAllStocksButton})
        QVERIFY(page->isAncestorOf(w));
    QCOMPARE(window->qjtjPlateGroupBox->title(), QStringLiteral("【全部板块】"));
    QCOMPARE(window->qjtjStockGroupBox->title(), QStringLiteral("【个股】"));
    QVERIFY(window->qjtjPlateGroupBox->isAncestorOf(plateTable()));
    QCOMPARE(window->qjtjAllStocksButton->text(), QStringLiteral("获取全市场个股"));

    QCOMPARE(plateTable()->columnCount(), 9);
    QCOMPARE(plateTable()->horizontalHeaderItem(8)->text(), QStringLiteral("净流入\n天数"));
    QCOMPARE(plateTable()->columnWidth(7), 81);
    QCOMPARE(stockTable()->columnCount(), 12);
    QCOMPARE(stockTable()->horizontalHeaderItem(10)->text(), QStringLiteral("所属板块"));
    QCOMPARE(stockTable()->columnWidth(10), 162);
    QCOMPARE(plateTable()->horizontalHeader()->sortIndicatorSection(), 2);
    QCOMPARE(stockTable()->horizontalHeader()->sortIndicatorSection(), 3);
    QCOMPARE(stockTable()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(stockTable()->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(plateTable()->selectionMode(), QAbstractItemView::ExtendedSelection);

    const QStringList history = historyDays();
    QCOMPARE(window->qjtjStartDateEdit->text(), history.first());
    QCOMPARE(window->qjtjEndDateEdit->text(), NEWEST);
    QCOMPARE(window->qjtjDaysEdit->text(), QStringLiteral("2"));
    QVERIFY(window->qjtjDaysEdit->isReadOnly());
    for (QDateEdit *edit : {window->qjtjStartDateEdit, window->qjtjEndDateEdit}) {
        // The limit is the 61st history day, index 60. The edits still accept that day, while the
        // calendars checked below grey it out and leave index 59 as the oldest one open.
        QCOMPARE(edit->minimumDate(), QDate::fromString(history.at(60), Qt::ISODate));
        QCOMPARE(edit->maximumDate(), QDate(2024, 5, 17));
        QVERIFY(edit->calendarPopup());
    }
    // An older day cannot be entered.
    const QSignalBlocker blocker(window->qjtjStartDateEdit);
    // Index 65 lies before the minimum, and the edit moves it up to index 60 instead of refusing
    // it. The signals are blocked because this is a real date change that would otherwise start
    // requests.
    window->qjtjStartDateEdit->setDate(QDate::fromString(history.at(65), Qt::ISODate));
    QCOMPARE(window->qjtjStartDateEdit->date(), QDate::fromString(history.at(60), Qt::ISODate));
    // Puts back the initial range. setRange has its own blocker on the start edit, and when it
    // ends it restores the blocked state of the outer one.
    setRange(history.first(), NEWEST);
    const QSet<QDate> disabled = window->qjtjStartCalendar->disabledDates;
    QVERIFY(!disabled.contains(QDate::fromString(history.at(59), Qt::ISODate)));
    QVERIFY(disabled.contains(QDate::fromString(history.at(60), Qt::ISODate)));
    QVERIFY(disabled.contains(QDate(2024, 5, 11))); // a Saturday
    QCOMPARE(window->qjtjEndCalendar->disabledDates, disabled);
    QCOMPARE(window->qjtjStartCalendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);

    QCOMPARE(plateTable()->rowCount(), 0);
    QCOMPARE(stockTable()->rowCount(), 0);
    QVERIFY2(constructionAsked.isEmpty(), constructionAsked.join(' '));
}

// The radio asks for the plates of the range, live as it ends on the newest day, and for the whole market.
void TestPagesInterval::radioShowsPlatesAndTheWholeMarket()
{
    routeRange();
    setRange(historyDays().first(), NEWEST);
    // The wait message closes itself, maybe before the rows come on a busy machine.
    const testsupport::ShownMessages messages;
    // The day passed with the radio is 2 May, yet the requests below carry 16 and 17 May: this
    // page goes by its own two edits.
    choose(window->ui->radioButton_qjtj, historyDays().at(10));
    QCOMPARE(window->pageStack->currentIndex(), 17);
    QTRY_COMPARE_WITH_TIMEOUT(plateTable()->rowCount(), 3, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(stockTable()->rowCount(), 3, 20000);
    QVERIFY(window->jxNew);
    QCOMPARE(messages.texts().count(WAIT_ALL), 1);

    const QList<RecordedRequest> platesAsked = asked(sectorhosts::QUOTE, "GetInterviewsByDateZS");
    QCOMPARE(platesAsked.size(), 1);
    QCOMPARE(platesAsked.at(0).queryValue("DStart"), QByteArray("2024-05-16"));
    QCOMPARE(platesAsked.at(0).queryValue("DEnd"), QByteArray("2024-05-17"));
    // The whole market, paged until an empty page, on the second live host.
    const QList<RecordedRequest> stocksAsked = asked(sectorhosts::QUOTE2, "GetInterviewsByDateStock");
    QCOMPARE(stocksAsked.size(), 2);
    QCOMPARE(stocksAsked.at(1).queryValue("Index"), QByteArray("60"));
    QVERIFY(asked(sectorhosts::HISTORY, "GetInterviewsByDateZS").isEmpty());
    QVERIFY(asked(sectorhosts::HISTORY, "GetInterviewsByDateStock").isEmpty());

    // Largest change first in both tables.
    QCOMPARE(column(plateTable(), 0), (QStringList{"801002", "801001", "801003"}));
    QCOMPARE(column(stockTable(), 0), (QStringList{"300001", "600001", "000001"}));
    // The stored rows are sorted along with the table, so index 0 holds the plate shown on top.
    QCOMPARE(window->qjtjRows.at(0).at(2), QStringLiteral("4.25"));
    QCOMPARE(window->qjtjggRows.size(), 3);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
}

void TestPagesInterval::dateChanges_data()
{
    // Days used below: h0 is Thursday 16 May, h1 the 15th, h2 the 14th, h3 Monday the 13th, h4
    // Friday the 10th and h5 the 9th. The case from h5 to h1 thus counts 9, 10, 13, 14 and 15 May,
    // which is 5 days.
    const QStringList h = historyDays();
    QTest::addColumn<bool>("changeStart");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("date"); // the date chosen in the edit that changes
    QTest::addColumn<QString>("host"); // empty: nothing asked
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("putBack"); // what the changed edit shows afterwards
    QTest::addColumn<int>("messages");
    QTest::newRow("start four trading days back") << true << h.at(0) << NEWEST << h.at(3) << sectorhosts::QUOTE
                                                  << "5" << h.at(3) << 0;
    QTest::newRow("start on the end") << true << h.at(0) << NEWEST << NEWEST << sectorhosts::QUOTE << "1" << NEWEST
                                      << 0;
    QTest::newRow("end on a past day: history") << false << h.at(5) << NEWEST << h.at(1) << sectorhosts::HISTORY
                                                << "5" << h.at(1) << 0;
    // A Saturday start counts the trading days within the range.
    QTest::newRow("start on a weekend") << true << h.at(0) << NEWEST << "2024-05-11" << sectorhosts::QUOTE << "5"
                                        << "2024-05-11" << 0;
    // The start moves to 16 May while the end is 15 May. The edit is set back to the end date, one
    // message appears and the count stays as it was. The mirrored case below sets the end back to
    // the start.
    QTest::newRow("start after the end") << true << h.at(3) << h.at(1) << h.at(0) << QString() << "2" << h.at(1)
                                         << 1;
    QTest::newRow("end before the start") << false << h.at(2) << h.at(0) << h.at(4) << QString() << "2" << h.at(2)
                                          << 1;
    // A weekend end differs from a weekend start: the date stays in the edit without a message,
    // but nothing is asked and the count isn't renewed.
    QTest::newRow("end on a weekend") << false << h.at(5) << h.at(0) << "2024-05-12" << QString() << "2"
                                      << "2024-05-12" << 0;
}

void TestPagesInterval::dateChanges()
{
    QFETCH(bool, changeStart);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, date);
    QFETCH(QString, host);
    QFETCH(QString, days);
    QFETCH(QString, putBack);
    QFETCH(int, messages);
    routeRange();
    setRange(start, end);
    // A known value, so that "2" afterwards shows that a refused change left the count untouched.
    // None of the accepted cases expects "2".
    window->qjtjDaysEdit->setText(QStringLiteral("2"));
    QSignalSpy plateStarts(window.get(), &Widget::startQjtj);
    QSignalSpy stockStarts(window.get(), &Widget::startqjtjgg);
    QDateEdit *edit = changeStart ? window->qjtjStartDateEdit : window->qjtjEndDateEdit;
    // The signals are blocked only inside setRange, so this change reaches the page's handler. The
    // handler emits its start signals before setDate returns, which is why the spies are read
    // without waiting.
    edit->setDate(QDate::fromString(date, Qt::ISODate));

    QCOMPARE(edit->text(), putBack);
    QCOMPARE(window->qjtjDaysEdit->text(), days);
    QCOMPARE(shown(START_AFTER_END), messages);
    if (host.isEmpty()) {
        QCOMPARE(plateStarts.size(), 0);
        QCOMPARE(stockStarts.size(), 0);
        return;
    }
    const QString from = changeStart ? date : start;
    const QString to = changeStart ? end : date;
    QCOMPARE(plateStarts.size(), 1);
    // The last argument is the live flag, true when the range ends on the newest day.
    QCOMPARE(plateStarts.at(0), (QVariantList{from, to, host == sectorhosts::QUOTE}));
    // No plate picked yet: the whole market over the same range.
    QCOMPARE(stockStarts.size(), 1);
    // With no plate selected, "000001" stands in the place of the plate code, and "all" marks a
    // whole-market request.
    QCOMPARE(stockStarts.at(0), (QVariantList{"000001", from, to, host == sectorhosts::QUOTE, "all"}));
    QCOMPARE(shown(WAIT_ALL), 1);
    QTRY_COMPARE_WITH_TIMEOUT(asked(host, "GetInterviewsByDateZS").size(), 1, 20000);
    QCOMPARE(asked(host, "GetInterviewsByDateZS").at(0).queryValue("DStart"), from.toUtf8());
    // Waiting for the rows also keeps this case's stock result from arriving in the table of the
    // next data row.
    QTRY_COMPARE_WITH_TIMEOUT(stockTable()->rowCount(), 3, 20000);
}

// A plate click asks for that plate's stocks; from then on a date change asks for the plates alone.
void TestPagesInterval::plateClickAsksForItsStocksOnly()
{
    routeRange();
    setRange(historyDays().at(4), historyDays().at(0));
    // Rows given to this slot are already formatted and in table order, which differs from the
    // service's: turnover comes before net. For 801001, 980000000 becomes "9.8亿" in column 3 and
    // 150000000 becomes "1.5亿" in column 4.
    window->getqjtjFinished({{"801001", "机器人", "1.50", "9.8亿", "1.5亿", "5亿", "3亿", "987.65亿", "2"},
                             {"801002", "芯片", "4.25", "12.5亿", "-3.2亿", "5亿", "3亿", "987.65亿", "11"}});
    QCOMPARE(column(plateTable(), 0), (QStringList{"801002", "801001"}));
    QSignalSpy stockStarts(window.get(), &Widget::startqjtjgg);
    // Sorting by change has put 801002 in row 0. The click lands on the name column, so the code
    // sent must come from the row and not from the clicked cell.
    clickCell(plateTable(), 0, 1);
    QCOMPARE(stockStarts.size(), 1);
    QCOMPARE(stockStarts.at(0), (QVariantList{"801002", historyDays().at(4), historyDays().at(0), false, "gg"}));
    QVERIFY(!window->qjtjShowAll);
    QTRY_COMPARE_WITH_TIMEOUT(column(stockTable(), 0), (QStringList{"688001", "300002"}), 20000);
    const QList<RecordedRequest> sent = asked(sectorhosts::HISTORY, "InterviewsByDate");
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.at(0).queryValue("PlateID"), QByteArray("801002"));
    QCOMPARE(sent.at(0).queryValue("DStart"), historyDays().at(4).toUtf8());
    QCOMPARE(shown(WAIT_ALL), 0);

    QSignalSpy plateStarts(window.get(), &Widget::startQjtj);
    // The start moves from 10 to 14 May, leaving the 14th, 15th and 16th, hence the "3" below. The
    // stock spy stays at one because the plate click has turned qjtjShowAll off.
    window->qjtjStartDateEdit->setDate(QDate::fromString(historyDays().at(2), Qt::ISODate));
    QCOMPARE(plateStarts.size(), 1);
    QCOMPARE(stockStarts.size(), 1);
    QCOMPARE(window->qjtjDaysEdit->text(), QStringLiteral("3"));
}

// Each plate click has its own worker; a slower, earlier one never replaces the later plate's stocks.
void TestPagesInterval::laterPlateClickWinsOverASlowerOne()
{
    requestlimits::setWorkerDeadlineMs(800);
    routeRange();
    // The request for 801001 gets no answer, so its worker lives until the 800 ms deadline set
    // above. That makes it certain to finish after the worker for 801002.
    service.hang(sectorhosts::HISTORY, {{"a", "InterviewsByDate"}, {"PlateID", "801001"}});
    setRange(historyDays().at(4), historyDays().at(0));
    window->qjtjShowAll = false;
    window->getqjtjFinished({{"801001", "机器人", "1.50", "9.8亿", "1.5亿", "5亿", "3亿", "987.65亿", "2"},
                             {"801002", "芯片", "0.25", "12.5亿", "-3.2亿", "5亿", "3亿", "987.65亿", "11"}});
    // Workers of earlier tests may still be counted, so the checks are relative to this value.
    const int alive = window->qjtjggWorkersAlive;
    clickCell(plateTable(), 0, 0);
    clickCell(plateTable(), 1, 0);
    QCOMPARE(window->qjtjggWorkersAlive, alive + 2);
    QTRY_COMPARE_WITH_TIMEOUT(column(stockTable(), 0), (QStringList{"688001", "300002"}), 20000);
    // The first one ends at its deadline, failed and empty, and is gone with its thread.
    QTRY_COMPARE_WITH_TIMEOUT(window->qjtjggWorkersAlive, alive, 20000);
    // Checked again once the late worker has gone: its empty result must not clear the table or
    // turn the count into "0", as an empty stock result does in emptyResults.
    QCOMPARE(column(stockTable(), 0), (QStringList{"688001", "300002"}));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));
}

void TestPagesInterval::wholeMarketButton()
{
    routeRange();
    setRange(historyDays().at(1), historyDays().at(0));
    window->qjtjShowAll = false;
    QSignalSpy stockStarts(window.get(), &Widget::startqjtjgg);
    window->qjtjAllStocksButton->click();
    // The button is disabled as soon as the request starts, so a second click can't start another
    // one meanwhile.
    QVERIFY(!window->qjtjAllStocksButton->isEnabled());
    QCOMPARE(stockStarts.size(), 1);
    QCOMPARE(stockStarts.at(0), (QVariantList{"000001", historyDays().at(1), historyDays().at(0), false, "all"}));
    QCOMPARE(shown(WAIT_ALL), 1);
    // The message may close itself while the rows come: what follows is read from those shown after it.
    testsupport::closeTimedMessages();
    const testsupport::ShownMessages messages;
    QTRY_COMPARE_WITH_TIMEOUT(stockTable()->rowCount(), 3, 20000);
    QCOMPARE(asked(sectorhosts::HISTORY, "GetInterviewsByDateStock").size(), 2);
    // Once a plate is picked, the button asks for the whole market under that plate's code.
    window->getqjtjFinished({{"801001", "机器人", "1.50", "9.8亿", "1.5亿", "5亿", "3亿", "987.65亿", "2"}});
    // Selecting a row from code starts nothing by itself: the spy reaches two through the direct
    // call on the next line, not three.
    plateTable()->selectRow(0);
    window->getQjtjGG(QStringLiteral("all"));
    QCOMPARE(stockStarts.size(), 2);
    QCOMPARE(stockStarts.at(1).at(0).toString(), QStringLiteral("801001"));
    QCOMPARE(stockStarts.at(1).at(4).toString(), QStringLiteral("all"));
    // A plate's stocks, however many, bring no wait message.
    QVERIFY(!messages.texts().contains(WAIT_ALL));
    // Nothing picked and no whole market asked: nothing starts.
    plateTable()->clearSelection();
    window->getQjtjGG(QStringLiteral("gg"));
    QCOMPARE(stockStarts.size(), 2);
}

void TestPagesInterval::headerSortsAndColours()
{
    // The middle row has a change and a net of "0". Zero is coloured like a negative value, so
    // both of its cells are expected in green.
    window->getqjtjFinished({{"801001", "机器人", "1.50", "9800万", "1.5亿", "5亿", "3亿", "987.65亿", "2"},
                             {"801002", "芯片", "-4.25", "12.5亿", "-3.2亿", "5亿", "3亿", "987.65亿", "11"},
                             {"801003", "银行", "0", "-1.2亿", "0", "5亿", "3亿", "987.65亿", "3"}});
    QCOMPARE(column(plateTable(), 0), (QStringList{"801001", "801003", "801002"}));
    // The change and net amount by sign; the turnover keeps the default colour whatever its sign.
    QCOMPARE(foreground(plateTable(), 0, 4), RED);
    QCOMPARE(foreground(plateTable(), 1, 4), GREEN);
    QCOMPARE(foreground(plateTable(), 2, 4), GREEN);
    QCOMPARE(foreground(plateTable(), 1, 2), GREEN);
    QCOMPARE(foreground(plateTable(), 0, 2), RED);
    QVERIFY(!plateTable()->item(1, 3)->data(Qt::ForegroundRole).isValid());
    QVERIFY(!plateTable()->item(0, 1)->data(Qt::ForegroundRole).isValid());

    // Emits the header's signal directly, without a mouse click. The order must respect the units:
    // 12.5亿 is 1250000000 and 9800万 is 98000000, although 9800 is the larger bare number.
    plateTable()->horizontalHeader()->sectionClicked(3);
    QCOMPARE(column(plateTable(), 3), (QStringList{"12.5亿", "9800万", "-1.2亿"}));
    QCOMPARE(window->qjtjSortColumn, 3);
    QCOMPARE(window->qjtjRows.at(0).at(0), QStringLiteral("801002"));
    // The days must compare as numbers. As text, "11" would come last, after "3" and "2"; the
    // later rows "10" and "9" test the same.
    plateTable()->horizontalHeader()->sectionClicked(8);
    QCOMPARE(column(plateTable(), 8), (QStringList{"11", "3", "2"}));
    // Rows that arrive later keep the remembered column.
    window->getqjtjFinished({{"801004", "军工", "1", "1亿", "1亿", "1亿", "1亿", "1亿", "9"},
                             {"801005", "光伏", "1", "1亿", "1亿", "1亿", "1亿", "1亿", "10"}});
    QCOMPARE(column(plateTable(), 8), (QStringList{"10", "9"}));

    window->getqjtjggFinished({{"300001", "创业乙", "主力A", "9.75", "-1.5亿", "5亿", "3亿", "12.35亿", "98.77亿",
                                "3.46", "机器人", "3"},
                               {"600001", "甲股", "主力B", "2.50", "2亿", "5亿", "3亿", "1.2亿", "9.8亿", "1.20",
                                "芯片", "12"},
                               {"003001", "丁股", "主力C", "-0.30", "0", "5亿", "3亿", "8000万", "9.8亿", "0.80",
                                "银行", "1"}});
    QCOMPARE(column(stockTable(), 0), (QStringList{"300001", "600001", "003001"}));
    // The name of 300001 is orange, while those of 600001 and 003001 keep the default colour, so a
    // 3 within the first digits is not enough.
    QCOMPARE(foreground(stockTable(), 0, 1), ORANGE);
    QVERIFY(!stockTable()->item(1, 1)->data(Qt::ForegroundRole).isValid());
    QVERIFY(!stockTable()->item(2, 1)->data(Qt::ForegroundRole).isValid());
    QCOMPARE(foreground(stockTable(), 0, 4), GREEN);
    QCOMPARE(foreground(stockTable(), 1, 3), RED);
    QCOMPARE(foreground(stockTable(), 2, 3), GREEN);
    QVERIFY(!stockTable()->item(0, 7)->data(Qt::ForegroundRole).isValid());
    stockTable()->horizontalHeader()->sectionClicked(7);
    QCOMPARE(column(stockTable(), 7), (QStringList{"12.35亿", "1.2亿", "8000万"}));
    stockTable()->horizontalHeader()->sectionClicked(11);
    QCOMPARE(column(stockTable(), 11), (QStringList{"12", "3", "1"}));
    QCOMPARE(window->qjtjggRows.at(0).at(0), QStringLiteral("600001"));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
}

// An empty plate result clears its table and leaves the count; an empty stock result shows "0" in red.
void TestPagesInterval::emptyResults()
{
    window->getqjtjggFinished({{"600001", "甲股", "主力B", "2.50", "2亿", "5亿", "3亿", "1.2亿", "9.8亿", "1.20",
                                "芯片", "12"}});
    window->getqjtjFinished({{"801001", "机器人", "1.50", "9800万", "1.5亿", "5亿", "3亿", "987.65亿", "2"}});
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("1"));
    window->getqjtjFinished({});
    QCOMPARE(plateTable()->rowCount(), 0);
    QVERIFY(window->qjtjRows.isEmpty());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("1"));
    window->getqjtjggFinished({});
    QCOMPARE(stockTable()->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
}

// Two files named after the range; each is written from its own rows, so the whole market's stocks export also
// before any plate has come.
void TestPagesInterval::exportNamesTheRangeAndStandsOnEachFilesRows()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    window->exportFolder = dir.path();
    window->pageStack->setCurrentIndex(17);
    setRange(historyDays().at(3), historyDays().at(0));
    const QString range = historyDays().at(3) + "-" + historyDays().at(0);
    const QString plateFile = QStringLiteral("区间统计板块数据") + range + ".csv";
    const QString stockFile = QStringLiteral("区间统计对应个股数据") + range + ".csv";
    // A file that can't be opened yields one "<missing>" entry, so a failed comparison shows the
    // cause. The text is decoded from GBK, and splitting on CRLF leaves an empty last entry after
    // the final line break: header, one row and that entry make the 3 expected below.
    auto lines = [&](const QString &name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QTextCodec::codecForName("GBK")->toUnicode(file.readAll()).split("\r\n")
                                              : QStringList{"<missing>"};
    };
    // The rows are set directly, so the export is tested without requests or tables. With no plate
    // rows, one "no data" message is expected and the folder must hold the stock file alone,
    // without an empty plate file.
    window->qjtjRows.clear();
    window->qjtjggRows = {{"300001", "创业乙", "主力A", "9.75", "-1.5亿", "5亿", "3亿", "12.35亿", "98.77亿", "3.46",
                           "机器人", "3"}};
    window->ui->pushButton_excel->click();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{stockFile});
    QCOMPARE(lines(stockFile).value(0), QStringLiteral("代码,名称,主力,区间涨幅,区间净额,主力买,主力卖,区间成交,实际流通,"
                                                       "实际换手,所属板块,净流入天数"));
    QCOMPARE(lines(stockFile).size(), 3);
    QCOMPARE(shown(QStringLiteral("暂无数据!")), 1);
    QCOMPARE(shown(QStringLiteral("区间统计个股数据导出成功!")), 1);
    // Without this, the "no data" message of the first export would still be counted when the
    // second is checked for zero.
    testsupport::closeTimedMessages();

    window->qjtjRows = {{"801001", "机器人", "1.50", "9800万", "1.5亿", "5亿", "3亿", "987.65亿", "2"}};
    window->ui->pushButton_excel->click();
    QCOMPARE(lines(plateFile).value(0), QStringLiteral("板块代码,板块名称,区间涨幅,区间成交,区间净额,主力买,主力卖,流通市值,"
                                                       "净流入天数"));
    QCOMPARE(lines(plateFile).size(), 3);
    QCOMPARE(shown(QStringLiteral("区间统计板块数据导出成功!")), 1);
    QCOMPARE(shown(QStringLiteral("暂无数据!")), 0);
}

// Creates the QApplication that the widgets need. The .moc include after it is required because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPagesInterval)
#include "tst_pages-interval.moc"
