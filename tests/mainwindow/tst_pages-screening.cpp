/*
 * Runs the two stock-screening pages of the main window, stack pages 46 and 56, against a fake
 * service that answers with prepared JSON, and checks what the window shows, sends and remembers.
 * A query goes from the edit field and button (or Return) through a key request and then a search
 * request to the result table, the title count and the header count. One window serves the whole
 * run, so tables, histories and has-data flags carry over from case to case, while routes,
 * recorded requests, the refresh flag and page timers are reset around each one. The construction
 * case has to come before any query, because it expects result tables without columns.
 */
#include <QCheckBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "common/clock.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/fake/faketerminal.h"
#include "support/pagetest.h"

using testsupport::headerLabels;

namespace {
const QString SMART_KEY = QStringLiteral("/dfcfxgmy/");
const QString SMART_SEARCH = QStringLiteral("/api/smart-tag/stock/v3/pw/search-code");
// Both pages ask in the same two steps, a key and then the query itself, so each page has a pair
// of paths here, and the cases compare them in that order.
const QString NL_KEY = QStringLiteral("/thsxgmy/");
const QString NL_QUESTION = QStringLiteral("/customized/chart/get-robot-data");

// The screening requests among those sent (the header of the page asks its own).
QList<RecordedRequest> screeningOnly(const QList<RecordedRequest> &requests)
{
    // Matches whole paths, so a request from elsewhere in the window cannot upset the exact lists
    // and counts the cases compare. Sending order is kept.
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : requests) {
        const QString path = QString::fromUtf8(r.path);
        if (path == SMART_KEY || path == SMART_SEARCH || path == NL_KEY || path == NL_QUESTION)
            out << r;
    }
    return out;
}

// Turns the screening requests into comparable strings. A request without a query string gives its
// bare path; one with a query gets "?a=" and its value of "a" added, so a screening request that
// unexpectedly carried a query would no longer equal the bare constants.
QStringList pathsOf(const QList<RecordedRequest> &requests)
{
    QStringList out;
    for (const RecordedRequest &r : screeningOnly(requests))
        out << QString::fromUtf8(r.path) + (r.query.isEmpty() ? QString() : "?a=" + r.queryValue("a"));
    return out;
}
}

// Qt Test calls the private slots in the order they are declared, apart from the four setup and
// cleanup slots, and feeds a case from the slot of the same name ending in _data. Moving a case
// changes the window state it starts from. The window, the service and the helpers come from the
// privately inherited fixture.
class TestPagesScreening : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pagesConstruction();
    void smartQueryFillsTheTable();
    void rowClickFillsTheSidePanels();
    void naturalLanguageQueryOnlyLinks();
    void realNaturalLanguageAnswerLinksItsCodes();
    void emptyTextIsRefused_data();
    void emptyTextIsRefused();
    void noRunInsideARun_data();
    void noRunInsideARun();
    void emptyResultStopsAutoRefresh();
    void historyKeepsTenAcrossRuns();

private:
    void routeSmart();
    void routeNaturalLanguage();
    // Holds the settings files for the whole run. The directory is deleted when the test object is
    // destroyed, which is after cleanupTestCase.
    QTemporaryDir store;
};

void TestPagesScreening::initTestCase()
{
    QVERIFY(store.isValid());
    // Has to come before the window is made: setPath does not affect QSettings objects that
    // already exist. It points user settings at the temporary directory, so the saved histories
    // stay out of the user's own configuration.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(10, 0))));
    newWindow();
    chooseDay("2024-05-17");
}

// Runs before every case, or every data row of one. It also drops what the window asked while it
// was being set up, so each case counts requests from zero and has to lay its own routes.
void TestPagesScreening::init()
{
    service.clearRoutes();
    service.clearRequests();
}

// Runs even when a check has ended a case early, so an open message, the refresh flag or a running
// timer does not leak into the next case. Results and histories in the window are left as they
// are.
void TestPagesScreening::cleanup()
{
    closeTimedMessages();
    window->sxFlag = false;
    window->stopPageTimers(false);
}

void TestPagesScreening::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesScreening::routeSmart()
{
    service.routeFile(SMART_KEY, {}, "screening/key.json");
    service.routeFile(SMART_SEARCH, {}, "screening/dcznxg_result.json");
}

// The key answer is the same file the smart page gets; only the path it is served under differs.
void TestPagesScreening::routeNaturalLanguage()
{
    service.routeFile(NL_KEY, {}, "screening/key.json");
    service.routeFile(NL_QUESTION, {}, "screening/thswcxg_answer.json");
}

void TestPagesScreening::pagesConstruction()
{
    QWidget *smart = window->pageWidget(46);
    // Checks that the query widgets and both side panels sit somewhere below page 46, at any
    // depth. The object name is given as the message because the loop would otherwise not tell
    // which widget failed.
    for (QWidget *w : std::initializer_list<QWidget *>{window->dcznxgLabel, window->dcznxgEdit, window->dcznxgButton,
                                                        window->dcznxgTable, window->dcssggTable, window->dcssggTextEdit})
        QVERIFY2(smart->isAncestorOf(w), qPrintable(w->objectName()));
    QCOMPARE(window->dcznxgLabel->text(), QStringLiteral("输入你的条件进行选股(智能选股):"));
    QCOMPARE(window->dcznxgEdit->placeholderText(), QStringLiteral("输入文本-要实时刷新智能选股勾选自动刷新按钮!"));
    QCOMPARE(window->dcznxgEdit->completer(), window->dcznxgCompleter);
    QCOMPARE(window->dcznxgButton->text(), QStringLiteral("开始选股"));
    QCOMPARE(window->dcznxgGroupBox->title(), QStringLiteral("符合条件的个股"));
    QCOMPARE(window->dcssggPlateGroupBox->title(), QStringLiteral("个股所属板块"));
    QCOMPARE(window->dcssggReasonGroupBox->title(), QStringLiteral("个股历史涨停原因"));
    QCOMPARE(window->dcssggTextEdit->font().family(), QStringLiteral("Microsoft YaHei"));
    QCOMPARE(window->dcssggTextEdit->font().pointSize(), 12);
    QCOMPARE(headerLabels(window->dcssggTable), (QStringList{"板块名称", "板块涨幅", "龙头股", "涨幅"}));
    QCOMPARE(window->dcssggTable->columnWidth(0), 81);
    QCOMPARE(window->dcssggTable->columnWidth(3), 67);

    QWidget *nl = window->pageWidget(56);
    QVERIFY(nl->isAncestorOf(window->thswcxgTable));
    QVERIFY(nl->isAncestorOf(window->thswcxgEdit));
    QCOMPARE(window->thswcxgLabel->text(), QStringLiteral("输入你的条件进行问财选股"));
    QCOMPARE(window->thswcxgEdit->placeholderText(), QStringLiteral("输入文本-要实时刷新问财选股勾选自动刷新按钮!"));
    QCOMPARE(window->thswcxgEdit->completer(), window->thswcxgCompleter);
    QCOMPARE(window->thswcxgButton->text(), QStringLiteral("问财一下"));
    QCOMPARE(window->thswcxgGroupBox->title(), QStringLiteral("符合条件的个股"));
    // Both result tables start without columns; the answer brings them, and they can be dragged about.
    for (QTableWidget *table : {window->dcznxgTable, window->thswcxgTable}) {
        QCOMPARE(table->columnCount(), 0);
        QVERIFY(table->horizontalHeader()->sectionsMovable());
        QVERIFY(!table->horizontalHeader()->isSortIndicatorShown());
    }
    // The two pages differ here on purpose of the check: the smart table announces a requested
    // context menu by signal, while the other leaves the event to the widget's default handling.
    QCOMPARE(window->dcznxgTable->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(window->thswcxgTable->contextMenuPolicy(), Qt::DefaultContextMenu);
}

void TestPagesScreening::smartQueryFillsTheTable()
{
    routeSmart();
    choose(window->ui->radioButton_dcznxg, "2024-05-17");
    QCOMPARE(window->pageStack->currentIndex(), 46);
    // The blanks around the text matter: the history must hold the trimmed text, while the request
    // body further down must carry the text as typed, blanks included.
    window->dcznxgEdit->setText(QString::fromUtf8(u8" 今日涨停 "));
    window->dcznxgButton->click();
    // Checked straight after the click, before the event loop can deliver an answer. So turning
    // the button off and adding to the history must both happen inside the click handler, not when
    // the result arrives.
    QVERIFY(!window->dcznxgButton->isEnabled());
    QCOMPARE(window->dcznxgHistory.value(0), QString::fromUtf8(u8"今日涨停"));
    QTRY_COMPARE_WITH_TIMEOUT(window->dcznxgTable->rowCount(), 2, 20000);

    QCOMPARE(pathsOf(service.requests()), (QStringList{SMART_KEY, SMART_SEARCH}));
    QVERIFY(screeningOnly(service.requests()).at(1).body.contains(u8"\"keyWord\": \" 今日涨停 \""));
    QVERIFY(window->dcznxgButton->isEnabled());
    QCOMPARE(window->dcznxgGroupBox->title(), QStringLiteral("符合条件的个股(2)"));
    QCOMPARE(headerLabels(window->dcznxgTable), (QStringList{u8"代码", u8"名称", u8"最新价(元)"}));
    QCOMPARE(column(window->dcznxgTable, 0), (QStringList{"600519", "300750"}));
    QCOMPARE(column(window->dcznxgTable, 2), (QStringList{"1688.5", "201.30"}));
    // The service decides what is shown: no colours, not even for a ChiNext name.
    QVERIFY(!foreground(window->dcznxgTable, 1, 1).isValid());
    QVERIFY(!foreground(window->dcznxgTable, 0, 2).isValid());
    QCOMPARE(window->dcznxgTable->item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QVERIFY(!(window->dcznxgTable->item(0, 0)->flags() & Qt::ItemIsEditable));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    // The window keeps the answer's rows and titles beside the table; they have to agree with the
    // 2 rows and 3 headers shown.
    QCOMPARE(window->dcznxgRows.size(), 2);
    QCOMPARE(window->dcznxgTitles.size(), 3);
    QVERIFY(window->dcznxgHasData);
}

// Hands the result straight to the finishing slot, so no screening query is needed, then clicks
// cells and follows the three panel requests. They share one path and are told apart by their "a"
// parameter, which is why each route names it.
void TestPagesScreening::rowClickFillsTheSidePanels()
{
    service.routeFile("/w1/api/index.php", {{"a", "GetKLineZhangTing"}}, "screening/dcggss_live.json");
    service.routeFile("/w1/api/index.php", {{"a", "GetDayZhangTing"}}, "screening/dcggss_history.json");
    service.routeFile("/w1/api/index.php", {{"a", "GetFeaturedSection"}}, "screening/dcggss_featured.json");
    window->getdcznxgFinished({{"600519", u8"贵州茅台"}, {"300750", u8"宁德时代"}}, {u8"代码", u8"名称"});
    QTableWidget *table = window->dcznxgTable;
    // A click on the name finds the code in the row's first column.
    emit table->itemClicked(table->item(1, 1));
    QTRY_COMPARE_WITH_TIMEOUT(window->dcssggTable->rowCount(), 2, 20000);
    QStringList asked;
    for (const RecordedRequest &r : service.requestsTo("/w1/api/index.php"))
        asked << QString::fromUtf8(r.queryValue("a") + ":" + r.queryValue("StockID"));
    // The click was on row 1, column 1, so the code must come from row 1, column 0. All three
    // requests have to carry 300750, and they must go out in this order, once each.
    QCOMPARE(asked, (QStringList{"GetKLineZhangTing:300750", "GetDayZhangTing:300750", "GetFeaturedSection:300750"}));
    QCOMPARE(column(window->dcssggTable, 0), (QStringList{u8"机器人", u8"减速器"}));
    QCOMPARE(column(window->dcssggTable, 1), (QStringList{"3.5", "-1.2"}));
    QVERIFY(!foreground(window->dcssggTable, 1, 1).isValid());
    const QString text = window->dcssggTextEdit->toPlainText();
    // An entry is a line with date and plate, a line such as 首板, a reason line and a blank line.
    // The last entry ends in three line breaks after 3连板, which is what this layout gives when the
    // reason line is empty.
    QVERIFY(text.startsWith(QString::fromUtf8(u8"【2024-05-16】  机器人\n首板\n公司为人形机器人关节供应商\n\n【2024-04-02】")));
    QVERIFY(text.endsWith(QString::fromUtf8(u8"【2023-11-20】  华为\n3连板\n\n\n")));
    // The panels are no result of the page: the header count stays the screening's.
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));

    // An empty answer leaves the panels empty.
    service.clearRoutes();
    // One route without a parameter filter now serves all the panel requests. The panels still
    // hold the earlier stock's 2 rows and text, so reaching zero rows and no text shows that they
    // were really cleared.
    service.routeFile("/w1/api/index.php", {}, "screening/dcggss_empty.json");
    emit table->itemClicked(table->item(0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(window->dcssggTable->rowCount(), 0, 20000);
    QTRY_VERIFY(window->dcssggTextEdit->toPlainText().isEmpty());
}

void TestPagesScreening::naturalLanguageQueryOnlyLinks()
{
    routeNaturalLanguage();
    choose(window->ui->radioButton_thswcxg, "2024-05-17");
    QCOMPARE(window->pageStack->currentIndex(), 56);
    window->thswcxgEdit->setText(QString::fromUtf8(u8"连板股"));
    window->thswcxgButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->thswcxgTable->rowCount(), 2, 20000);
    QCOMPARE(pathsOf(service.requests()), (QStringList{NL_KEY, NL_QUESTION}));
    // The header must arrive character for character, so the punctuation in the value may be
    // neither escaped nor cut.
    QCOMPARE(screeningOnly(service.requests()).at(1).header("hexin-v"), QByteArray("Ab12+/=_.:-z"));
    QCOMPARE(window->thswcxgGroupBox->title(), QStringLiteral("符合条件的个股(2)"));
    QCOMPARE(headerLabels(window->thswcxgTable).last(), QStringLiteral("股票代码"));
    QCOMPARE(column(window->thswcxgTable, 3), (QStringList{u8"1.23亿", u8"-2.50亿"}));
    QVERIFY(!foreground(window->thswcxgTable, 1, 3).isValid());
    QCOMPARE(window->thswcxgHistory.value(0), QString::fromUtf8(u8"连板股"));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));
    QVERIFY(window->thswcxgHasData);
    QVERIFY(window->thswcxgButton->isEnabled());

    // Forgets the query that filled the table, so the check for an empty list below sees just what
    // the click on a row causes.
    service.clearRequests();
    // A query would start as the click is handled; had one started, its requests are sent by the time its run ends.
    QSignalSpy panels(window.get(), &Widget::startdcssgg);
    QSignalSpy queries(window.get(), &Widget::startthswcxg);
    emit window->thswcxgTable->itemClicked(window->thswcxgTable->item(0, 0));
    QCOMPARE(panels.size() + queries.size(), 0);
    QVERIFY(testsupport::runsEnded());
    QVERIFY(screeningOnly(service.requests()).isEmpty());
}

void TestPagesScreening::realNaturalLanguageAnswerLinksItsCodes()
{
    service.routeFile(NL_KEY, {}, "screening/key.json");
    service.routeFile(NL_QUESTION, {}, "screening/thswcxg_real.json");
    choose(window->ui->radioButton_thswcxg, "2024-05-17");
    window->thswcxgEdit->setText(QString::fromUtf8(u8"涨停"));
    window->thswcxgButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->thswcxgTable->rowCount(), 3, 20000);
    // Here the code column is the first one, while in the answer of the case before it is the
    // last. Linking therefore cannot count on a fixed column.
    QCOMPARE(headerLabels(window->thswcxgTable).first(), QStringLiteral("股票代码"));

    FakeTerminal terminal;
    Platform::setTerminal(&terminal);
    testsupport::linkTerminals(window.get(), true, false, false, false);
    window->terminalLinker.broadcastStockCode("stock", "600519");
    // Drops whatever linking and the broadcast recorded, so the comparison below covers the three
    // clicks alone.
    terminal.calls.clear();
    // Any cell of a row links the row's code, whatever column the code stands in.
    emit window->thswcxgTable->itemClicked(window->thswcxgTable->item(0, 4));
    emit window->thswcxgTable->itemClicked(window->thswcxgTable->item(1, 1));
    emit window->thswcxgTable->itemClicked(window->thswcxgTable->item(2, 0));
    // Comes before the comparison because a failing QCOMPARE returns at once. The terminal is a
    // local object, and the platform would be left with a pointer to it after it is gone.
    Platform::setTerminal(nullptr);
    QCOMPARE(terminal.calls, (QStringList{"postMessage 0xffff 0xc123 7688496 0", "postMessage 0xffff 0xc123 6002261 0",
                                          "postMessage 0xffff 0xc123 4920099 0"}));
}

void TestPagesScreening::emptyTextIsRefused_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("smart") << 46;
    QTest::newRow("natural language") << 56;
}

void TestPagesScreening::emptyTextIsRefused()
{
    QFETCH(int, page);
    QLineEdit *edit = page == 46 ? window->dcznxgEdit : window->thswcxgEdit;
    QPushButton *button = page == 46 ? window->dcznxgButton : window->thswcxgButton;
    // A copy taken before the click, not a reference, so it can show afterwards that the refused
    // text added nothing to the history.
    const QStringList history = page == 46 ? window->dcznxgHistory : window->thswcxgHistory;
    // A running refresh is stopped by the refused query.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(10, 0)));
    // The flag has to be on before the page change, which is expected to start the timer. Without
    // a running timer the later check that it has stopped would prove nothing.
    window->sxFlag = true;
    window->onPageChanged(page);
    QTimer *timer = window->pageTimers.value(page == 46 ? "dcznxgRefreshTimer" : "thswcxgRefreshTimer");
    QVERIFY(timer && timer->isActive());
    edit->clear();
    QSignalSpy starts(window.get(), page == 46 ? &Widget::startdcznxg : &Widget::startthswcxg);
    button->click();
    QCOMPARE(timedMessages(), QStringList{QStringLiteral("内容不能为空!")});
    QVERIFY(button->isEnabled());
    QVERIFY(!timer->isActive());
    closeTimedMessages();
    QCOMPARE(page == 46 ? window->dcznxgHistory : window->thswcxgHistory, history);
    // Nothing started at the click, and no run of anything else asked a screening either.
    QCOMPARE(starts.size(), 0);
    QVERIFY(testsupport::runsEnded());
    QVERIFY(screeningOnly(service.requests()).isEmpty());
}

void TestPagesScreening::noRunInsideARun_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("smart") << 46;
    QTest::newRow("natural language") << 56;
}

void TestPagesScreening::noRunInsideARun()
{
    QFETCH(int, page);
    const bool smart = page == 46;
    // The key comes late, so the query is still under way when Return and the timer come.
    service.routeFileLate(smart ? SMART_KEY : NL_KEY, {}, "screening/key.json", 700);
    service.routeFile(smart ? SMART_SEARCH : NL_QUESTION, {}, smart ? "screening/dcznxg_result.json"
                                                                     : "screening/thswcxg_two_columns.json");
    // The key handler below is given just the key event and no page, so the page has to be current
    // before Return is sent.
    window->pageStack->setCurrentIndex(page);
    (smart ? window->dcznxgEdit : window->thswcxgEdit)->setText("A");
    (smart ? window->dcznxgButton : window->thswcxgButton)->click();
    QVERIFY(!(smart ? window->dcznxgButton : window->thswcxgButton)->isEnabled());
    (smart ? window->dcznxgEdit : window->thswcxgEdit)->setText("B");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    window->handleWindowKey(&enter);
    QVERIFY(window->callByName(smart ? "dcznxgData()" : "thswcxgData()"));
    QTableWidget *table = smart ? window->dcznxgTable : window->thswcxgTable;
    // The button came back with this case's result (the click turned it off); a second run, had Return or the
    // timer started one, would still be under way or waiting behind it.
    QTRY_VERIFY_WITH_TIMEOUT((smart ? window->dcznxgButton : window->thswcxgButton)->isEnabled(), 20000);
    QVERIFY(testsupport::runsEnded());
    // When the cases run in order, the table may already have this many rows from an earlier one,
    // so the row count alone would not show that the new answer is in. That is why the wait above
    // is on the button.
    QCOMPARE(table->rowCount(), smart ? 2 : 3);
    const QList<RecordedRequest> posts = service.requestsTo(smart ? SMART_SEARCH : NL_QUESTION);
    QCOMPARE(posts.size(), 1);
    QVERIFY(posts.at(0).body.contains(smart ? "\"keyWord\": \"A\"" : "\"question\": \"A\""));
    QVERIFY((smart ? window->dcznxgButton : window->thswcxgButton)->isEnabled());
    // Once the result is in, the next query goes.
    (smart ? window->dcznxgButton : window->thswcxgButton)->click();
    QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(smart ? SMART_SEARCH : NL_QUESTION).size(), 2, 20000);
    // Waits for the second query to finish, so that no run is still under way when the next case
    // clears the routes.
    QTRY_VERIFY_WITH_TIMEOUT((smart ? window->dcznxgButton : window->thswcxgButton)->isEnabled(), 20000);
}

void TestPagesScreening::emptyResultStopsAutoRefresh()
{
    routeSmart();
    window->pageStack->setCurrentIndex(46);
    window->sxFlag = true;
    window->dcznxgEdit->setText("A");
    // Set by hand so that the case does not depend on earlier results: the click arms the refresh
    // timer when refreshing is on and the page has data, as the last step of this case shows from
    // the other side.
    window->dcznxgHasData = true;
    window->dcznxgButton->click();
    QTimer *timer = window->pageTimers.value("dcznxgRefreshTimer");
    QVERIFY(timer && timer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(window->dcznxgButton->isEnabled(), 20000);
    // A result with rows leaves the timer running. This is the counterpart to the empty result
    // below, which has to stop it.
    QVERIFY(timer->isActive());

    service.clearRoutes();
    service.routeFile(SMART_KEY, {}, "screening/key.json");
    service.routeFile(SMART_SEARCH, {}, "screening/dcznxg_empty.json");
    window->dcznxgButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->dcznxgButton->isEnabled(), 20000);
    QVERIFY(!window->dcznxgHasData);
    QVERIFY(!timer->isActive());
    QCOMPARE(window->dcznxgGroupBox->title(), QStringLiteral("符合条件的个股(0)"));
    // An empty result still brings its column headers; just the rows, both counts and the has-data
    // flag fall back.
    QCOMPARE(headerLabels(window->dcznxgTable), (QStringList{u8"代码", u8"名称"}));
    QCOMPARE(window->dcznxgTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    // Without rows the next query does not arm the timer again.
    window->dcznxgButton->click();
    QVERIFY(!timer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(window->dcznxgButton->isEnabled(), 20000);
}

void TestPagesScreening::historyKeepsTenAcrossRuns()
{
    service.routeFile(SMART_KEY, {}, "screening/key.json");
    service.routeFile(SMART_SEARCH, {}, "screening/dcznxg_empty.json");
    window->pageStack->setCurrentIndex(46);
    for (int i = 1; i <= 11; ++i) {
        // The blanks are there to be trimmed. Eleven different texts are one more than the history
        // holds, so 条件1 drops out, along with anything left by earlier cases.
        window->dcznxgEdit->setText(QStringLiteral("  条件%1 ").arg(i));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        window->handleWindowKey(&enter);
        // Each query must finish before the next Return, since a Return during a run is ignored
        // and its text would be missing from the history.
        QTRY_VERIFY_WITH_TIMEOUT(window->dcznxgButton->isEnabled(), 20000);
    }
    // Repeats a text already stored. It must move to the front instead of appearing twice: 11, 10,
    // ... 2 becomes 5, 11, 10, 9, 8, 7, 6, 4, 3, 2, which is still ten entries.
    window->dcznxgEdit->setText(QStringLiteral("条件5"));
    window->dcznxgButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->dcznxgButton->isEnabled(), 20000);
    const QStringList expected {u8"条件5", u8"条件11", u8"条件10", u8"条件9", u8"条件8",
                                u8"条件7", u8"条件6", u8"条件4",  u8"条件3", u8"条件2"};
    QCOMPARE(window->dcznxgHistory, expected);
    QCOMPARE(window->dcznxgHistoryModel->stringList(), expected);
    // Reads the list back through a separate QSettings object with the file name as organisation
    // and no application name. The list, the completer's model and the stored value must all
    // agree.
    QCOMPARE(QSettings(QSettings::NativeFormat, QSettings::UserScope, "东财智能选股.ini", QString())
                 .value("history")
                 .toStringList(),
             expected);
    // The other page keeps its own.
    QVERIFY(!window->thswcxgHistory.contains(QStringLiteral("条件5")));
}

// Supplies main() with an application object and runs the slots. The moc output is included
// afterwards because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPagesScreening)
#include "tst_pages-screening.moc"
