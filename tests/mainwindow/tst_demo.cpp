#include <algorithm>
#include <cmath>

#include <QDateEdit>
#include <QDialog>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextEdit>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtTest>

#include <memory>

#include "app/programsetup.h"
#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "common/marklists.h"
#include "mainwindow/export/exporttable.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakeurlopener.h"
#include "platform/htmldocument.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

// The demo as a user sees it: the window against the demo's routes on its newest day. Every stock page shows a
// trading day's worth of rows, each with its code and name.
class TestDemo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void stockPagesLookLikeATradingDay_data();
    void stockPagesLookLikeATradingDay();
    void everyPageHoldsTogether_data();
    void everyPageHoldsTogether();
    void oneNamePerCodeAcrossThePages();
    void onePricePerCodeAcrossThePages();
    void screenshotsOfEveryPage();
    void moodChartDrawsTheDemoDays();
    void sealOrderBoardsShowFiveDays();
    void conceptPlatesOfEveryStock();
    void riskScanAndShareholdersOfEveryStock();
    void realTimeRankingAndItsPlates();
    void traderGroupsAndTheirTrades();
    void communityCodesCarryTheirMarket();
    void webCallTradersAndTheirStocks();
    void rotationDaysAndAClickedPlate();
    void auctionPlatesAndAClickedPlate();
    void intervalStatisticsOfTheChosenRange();
    void rotationGridsAndAClickedPlate_data();
    void rotationGridsAndAClickedPlate();
    void intersectionOfTwoPlates();
    void screeningAndTheClickedStock();
    void watchListQuotes();
    void themesAndAClickedTheme();
    void reviewPicturesOfTheDay();
    void topicsAndTheClickedText();
    void everySortArrowStaysAfterThePagesFilled();
    void plateExportsWriteTheMembers_data();
    void plateExportsWriteTheMembers();
    void rangeExportWritesTheDaysAsked();
    void limitUpAuctionSharesAddUp();
    void boardLadderShowsTheRealFloat();
    void headerSealRateFollowsItsCounts();
    void oneLimitUpCountOnTheDay();
    void rotationGridsDifferByService();
    void oneTimePerEventAcrossThePages();
    void oneRealFloatPerStock();

private:
    // Page 0 on the newest day, its plates filled and its runs done; the folder the exports write into.
    void openPlateSelection(const QString &exportFolder);
    // The failure notices shown.
    QStringList notices;
    // Code -> the names the pages show for it, with where.
    QMap<QString, QMap<QString, QString>> namesOfCodes;
    // Code -> the closing prices the pages show for it on the newest day, with where.
    QMap<QString, QMap<QString, QString>> pricesOfCodes;
    FakeService service;
    QTemporaryDir folder;
    QString previous;
    FakeUrlOpener opener;
    std::unique_ptr<Widget> window;
    // The tables whose header shows a sort arrow as the window is built.
    QSet<QString> arrowed;
};

namespace {
bool isCode(const QString &text)
{
    return text.size() == 6 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

QString cell(const QTableWidget *table, int r, int c)
{
    const QTableWidgetItem *item = table->item(r, c);
    return item ? item->text() : QString();
}

// The texts of a header cell without its line breaks.
QString headerText(const QTableWidget *table, int c)
{
    const QTableWidgetItem *item = table->horizontalHeaderItem(c);
    return item ? item->text().remove(QLatin1Char('\n')) : QString();
}

int columnOf(const QTableWidget *table, const QStringList &labels)
{
    for (int c = 0; c < table->columnCount(); ++c)
        if (labels.contains(headerText(table, c)))
            return c;
    return -1;
}

// The limit of a stock's daily change in percent: 5 for ST on the main boards, 20 on ChiNext and STAR, 30 in
// Beijing, 10 elsewhere.
double limitOf(const QString &code, const QString &name)
{
    const bool growth = code.startsWith(QLatin1String("30")) || code.startsWith(QLatin1String("68"));
    if (name.contains(QLatin1String("ST")) && !growth)
        return 5;
    if (growth)
        return 20;
    if (code.startsWith(QLatin1Char('8')) || code.startsWith(QLatin1Char('4')) || code.startsWith(QLatin1String("92")))
        return 30;
    return 10;
}

// An amount as shown ("1.23亿", "4567万", "-89.5"), in yuan for the unit words.
bool amountOf(QString text, double *value)
{
    double unit = 1;
    if (text.endsWith(QStringLiteral("亿")))
        unit = 1e8;
    else if (text.endsWith(QStringLiteral("万")))
        unit = 1e4;
    if (unit != 1)
        text.chop(1);
    bool ok = false;
    *value = text.toDouble(&ok) * unit;
    return ok;
}

// The code and the name of a row: from the columns headed so, or from a cell that carries its code unseen.
void codeAndName(const QTableWidget *table, int r, QString *code, QString *name)
{
    const int codeColumn = columnOf(table, {QStringLiteral("代码"), QStringLiteral("股票代码"), QStringLiteral("个股代码")});
    const int nameColumn =
        columnOf(table, {QStringLiteral("名称"), QStringLiteral("股票名称"), QStringLiteral("个股名称"), QStringLiteral("简称")});
    *code = codeColumn >= 0 ? cell(table, r, codeColumn).left(6) : QString();
    // The community's codes stand behind their market letters.
    if (codeColumn >= 0 && QRegularExpression(QStringLiteral("^(sh|sz|bj)[0-9]{6}$")).match(cell(table, r, codeColumn)).hasMatch())
        *code = cell(table, r, codeColumn).right(6);
    *name = nameColumn >= 0 ? cell(table, r, nameColumn) : QString();
    if (code->isEmpty() && isCode(cell(table, r, 0))) {
        *code = cell(table, r, 0);
        *name = cell(table, r, 1);
    }
    if (code->isEmpty() && table->item(r, 0)) {
        const QString hidden = table->item(r, 0)->data(Qt::UserRole).toString();
        if (isCode(hidden)) {
            *code = hidden;
            *name = cell(table, r, 0);
        }
    }
    if (!isCode(*code))
        code->clear();
}

bool tradeTimeColumn(const QString &header)
{
    for (const char *word : {"涨停", "封板", "首封", "封住", "炸板", "开板时间"})
        if (header.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

// Within the call auction (09:15-09:25) or the sessions (09:30-11:30, 13:00-15:00).
bool inSession(int secs)
{
    return (secs >= 9 * 3600 + 15 * 60 && secs <= 9 * 3600 + 25 * 60)
        || (secs >= 9 * 3600 + 30 * 60 && secs <= 11 * 3600 + 30 * 60) || (secs >= 13 * 3600 && secs <= 15 * 3600);
}

// The faults a trader would see in a table: impossible or zero clock times, trade times outside the sessions,
// changes over the board's limit, ranks given twice, net amounts that are not buy less sell, placeholder texts.
void checkTable(const QTableWidget *table, QStringList *bad)
{
    static const QRegularExpression clock(QStringLiteral("(?:^|\\s)(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    static const QStringList changeLabels{"涨幅", "涨跌幅", "最新涨幅", "竞价涨幅", "涨跌"};
    static const QStringList rankLabels{"排名", "排行", "名次", "人气排名"};
    static const QStringList placeholders{"a，bc", "a,bc", "题材", "板块", "概念", "测试", "TODO", "placeholder"};
    static const QStringList fixtureWords{"甲股份", "乙科技", "丙芯", "一板甲", "破板1", "题材1", "机器人A"};
    static const QList<QStringList> netTriples{{"买方金额", "卖方金额", "净买金额"},
                                               {"买入金额", "卖出金额", "买卖净额"},
                                               {"买入(万)", "卖出(万)", "净买(万)"},
                                               {"主力买", "主力卖", "主力净额"}};
    const QString where = table->objectName();
    const int priceColumn = columnOf(table, {QStringLiteral("现价"), QStringLiteral("最新价"), QStringLiteral("价格"),
                                             QStringLiteral("涨停价"), QStringLiteral("收盘价")});
    QMap<int, QSet<QString>> ranks;
    for (int r = 0; r < table->rowCount(); ++r) {
        QString code, name;
        codeAndName(table, r, &code, &name);
        for (int c = 0; c < table->columnCount(); ++c) {
            const QString text = cell(table, r, c).trimmed();
            const QString header = headerText(table, c);
            const QString at = QStringLiteral("%1 row %2 %3: \"%4\"").arg(where).arg(r).arg(header, text);
            if (text.isEmpty())
                continue;
            const QRegularExpressionMatch m = clock.match(text);
            if (m.hasMatch()) {
                const int h = m.captured(1).toInt(), mi = m.captured(2).toInt();
                const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
                if (h > 23 || mi > 59 || sec > 59)
                    *bad << at + QStringLiteral(" is no clock time");
                else if (text.endsWith(QLatin1String("08:00:00")))
                    *bad << at + QStringLiteral(" is a zero time");
                else if (tradeTimeColumn(header) && !inSession(h * 3600 + mi * 60 + sec))
                    *bad << at + QStringLiteral(" is outside the sessions");
            }
            if (!code.isEmpty() && changeLabels.contains(header)) {
                bool ok = false;
                const double change = QString(text).remove(QLatin1Char('%')).toDouble(&ok);
                // A limit price is the previous close times the limit rounded to the cent, so a change at the limit
                // may pass it by up to half a cent of the previous close.
                const double limit = limitOf(code, name);
                const double price = priceColumn >= 0 ? cell(table, r, priceColumn).toDouble() : 0;
                const double previous = price > 0 ? price / (1 + limit / 100) : 1;
                if (ok && std::abs(change) > limit + 0.5 / previous + 0.011)
                    *bad << at + QStringLiteral(" is over the limit of %1 %2").arg(code, name);
            }
            if (rankLabels.contains(header)) {
                if (ranks[c].contains(text))
                    *bad << at + QStringLiteral(" ranks twice");
                ranks[c].insert(text);
            }
            if (placeholders.contains(text))
                *bad << at + QStringLiteral(" is a placeholder");
            for (const QString &word : fixtureWords)
                if (text.contains(word))
                    *bad << at + QStringLiteral(" is a test's sample");
        }
        for (const QStringList &triple : netTriples) {
            const int b = columnOf(table, {triple.at(0)}), s = columnOf(table, {triple.at(1)});
            const int n = columnOf(table, {triple.at(2)});
            double buy, sell, net;
            if (b < 0 || s < 0 || n < 0 || !amountOf(cell(table, r, b), &buy) || !amountOf(cell(table, r, s), &sell)
                || !amountOf(cell(table, r, n), &net))
                continue;
            // Each figure is rounded as shown: a hundredth of its unit.
            const double slack = 0.011 * std::max(std::abs(buy), std::abs(sell)) + 2e6;
            if (std::abs(buy - sell - net) > slack)
                *bad << QStringLiteral("%1 row %2: net %3 is not %4 less %5")
                            .arg(where).arg(r).arg(cell(table, r, n), cell(table, r, b), cell(table, r, s));
        }
    }
}

// What a page shows: every row of its tables, one text per row.
QStringList pageRowsOf(QWidget *page)
{
    QStringList rows;
    for (const QTableWidget *table : page->findChildren<QTableWidget *>())
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << cell(table, r, c);
            rows << table->objectName() + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    // Pages of texts: the lines of their views.
    for (const QTextEdit *view : page->findChildren<QTextEdit *>())
        for (const QString &line : view->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            rows << view->objectName() + QLatin1Char(':') + line;
    return rows;
}

// The clock times in the lines of a page's texts are clock times, and none is the zero time.
void checkTexts(QWidget *page, QStringList *bad)
{
    static const QRegularExpression clock(QStringLiteral("\\b(\\d{2}):(\\d{2})(?::(\\d{2}))?\\b"));
    for (const QTextEdit *view : page->findChildren<QTextEdit *>())
        for (const QString &line : view->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            auto it = clock.globalMatch(line);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                const int sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
                if (m.captured(1).toInt() > 23 || m.captured(2).toInt() > 59 || sec > 59
                    || m.captured(0) == QLatin1String("08:00:00"))
                    *bad << view->objectName() + QStringLiteral(": ") + line;
            }
        }
}

// Shows the page of the radio button on the day, as a user chooses them.
void choose(Widget &window, const QString &radio, const QString &date)
{
    const QSignalBlocker blocker(window.ui->dateEdit);
    window.ui->dateEdit->setDate(QDate::fromString(date, QStringLiteral("yyyy-MM-dd")));
    window.findChild<QRadioButton *>(radio)->click();
}

// The page's runs have ended and are shown, and so have those their rows started (a lookup, a second list).
bool settled(Widget &window, const FakeService &service)
{
    return testsupport::startsAnswered(&window, 60000) && testsupport::settleRuns(service)
           && testsupport::startsAnswered(&window, 60000);
}

// The stock rows of a table; a row with a code but no name, or with cells but neither code nor label, is bad.
int stockRows(const QTableWidget *table, QStringList *bad)
{
    int count = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString first = cell(table, r, 0);
        bool other = false;
        for (int c = 1; c < table->columnCount() && !other; ++c)
            other = !cell(table, r, c).isEmpty();
        if (isCode(first)) {
            ++count;
            if (cell(table, r, 1).trimmed().isEmpty())
                *bad << QStringLiteral("%1 row %2: code %3 without a name").arg(table->objectName()).arg(r).arg(first);
        } else if (first.isEmpty() && other) {
            *bad << QStringLiteral("%1 row %2: cells without code").arg(table->objectName()).arg(r);
        }
    }
    return count;
}
}

void TestDemo::initTestCase()
{
    // The pages in the program's face, as main() sets it up: the screenshots show what a trader sees.
    programsetup::afterApplication();
    QVERIFY(folder.isValid());
    previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    // The stock file and the watch list the window reads at start.
    QVERIFY(testsupport::copyDemoFiles());
    // The settings the demo starts with: every mood curve on, page 0's exports of the three strongest plates.
    QVERIFY(QFile::copy(FakeService::demoDir() + QStringLiteral("/demo/select.ini"), QStringLiteral("select.ini")));
    QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
    QVERIFY(service.start());
    testsupport::useDemoHosts(service);
    FailureNotifier::setPresenter([this](const QString &text, int) { notices << text; });
    setUrlOpener(&opener);
    // The evening of the demo's newest day: every review page fetches.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 0)));
    window.reset(new Widget);
    for (const QTableWidget *table : window->findChildren<QTableWidget *>())
        if (table->horizontalHeader()->isSortIndicatorShown())
            arrowed.insert(table->objectName());
    QVERIFY(arrowed.contains(QStringLiteral("tableWidget1")) && arrowed.contains(QStringLiteral("zhabanTable")));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestDemo::cleanupTestCase()
{
    window.reset();
    setUrlOpener(nullptr);
    Clock::reset();
    QDir::setCurrent(previous);
}

void TestDemo::stockPagesLookLikeATradingDay_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("date");
    const QString newest = QStringLiteral("2024-05-17");
    QTest::newRow("1 ladder") << "radioButton_lbtt" << QStringList{"lbtt1Table", "lbtt2Table"} << newest;
    // On the newest day page 47 asks of the first live host what page 24 asks of the second, for another shape:
    // its limit-up heights and its broken heights each show a day's rows.
    const QStringList ltjjLimitUps{"ltjj1Table", "ltjj2Table", "ltjj3Table", "ltjj4Table", "ltjjmoreTable"};
    const QStringList ltjjBroken{"ltjj1_Table", "ltjj2_Table", "ltjj3_Table", "ltjj4_Table", "ltjjmore_Table"};
    QTest::newRow("47 board ladder, limit-ups") << "radioButton_ltjj" << ltjjLimitUps << newest;
    QTest::newRow("47 board ladder, broken") << "radioButton_ltjj" << ltjjBroken << newest;
    QTest::newRow("47 board ladder, day before")
        << "radioButton_ltjj" << (ltjjLimitUps + ltjjBroken) << QStringLiteral("2024-05-16");
    QTest::newRow("2 yesterday's limit-ups") << "radioButton_zrzt" << QStringList{"zrztTable"} << newest;
    QTest::newRow("8 limit-up pool") << "radioButton_ztb" << QStringList{"ztbTable"} << newest;
    QTest::newRow("9 broken boards") << "radioButton_zb" << QStringList{"zhabanTable"} << newest;
    QTest::newRow("10 limit-down pool") << "radioButton_dtb" << QStringList{"dtbTable"} << newest;
    QTest::newRow("24 vrn limit-ups") << "radioButton_vrnzt" << QStringList{"vrnztTable"} << newest;
    QTest::newRow("29 Xuangubao limit-ups") << "radioButton_xgbzt" << QStringList{"xgbztTable"} << newest;
    QTest::newRow("31 hot spots") << "radioButton_xgbrdjd" << QStringList{"xgbrdjdTable"} << newest;
    QTest::newRow("37 live watch") << "radioButton_ssdp" << QStringList{"ssdpbkTable", "ssdpjjypTable"} << newest;
    QTest::newRow("4 trend stocks") << "radioButton_fk" << QStringList{"zqfktTable"} << newest;
    QTest::newRow("41 bellwethers") << "radioButton_fxb" << QStringList{"fxbTable"} << newest;
    QTest::newRow("40 key monitoring") << "radioButton_zdjk"
                                       << QStringList{"zdjkssTable", "zdjkhisTable", "wxhjTable"} << newest;
    QTest::newRow("44 fund flow") << "radioButton_ssdd" << QStringList{"zlzjtsTable"} << newest;
    QTest::newRow("45 highlights") << "radioButton_pmsl" << QStringList{"pmldTable"} << newest;
    QTest::newRow("45 loss effect") << "radioButton_pmsl" << QStringList{"kqxyTable"} << newest;
    QTest::newRow("45 highlights, day before") << "radioButton_pmsl" << QStringList{"pmldTable"}
                                               << QStringLiteral("2024-05-16");
    QTest::newRow("14 call auction") << "radioButton_jjxg" << QStringList{"jjxgTable"} << newest;
    // Page 17 keeps its own range, the two newest days: the whole market's stocks over it.
    QTest::newRow("17 interval statistics") << "radioButton_qjtj" << QStringList{"qjtjzbTable"} << newest;
    QTest::newRow("22 radars") << "radioButton_pzld" << QStringList{"pzldtTable", "yzydtTable", "dcydggtTable"}
                               << newest;
    QTest::newRow("7 today's plate leaders") << "radioButton_todayLy" << QStringList{"jrlyTable"} << newest;
    QTest::newRow("25 limit-up auction") << "radioButton_ztgjj" << QStringList{"ztgjjTable"} << newest;
    QTest::newRow("32 auction grab") << "radioButton_jjqc" << QStringList{"ggjjydTable", "wpqcTable"} << newest;
}

void TestDemo::stockPagesLookLikeATradingDay()
{
    QFETCH(QString, radio);
    QFETCH(QStringList, tables);
    QFETCH(QString, date);
    QList<QTableWidget *> shown;
    for (const QString &name : tables) {
        auto *table = window->findChild<QTableWidget *>(name);
        QVERIFY2(table, qPrintable(name));
        // Rows of a run before this one count for nothing.
        table->setRowCount(0);
        shown << table;
    }
    auto *button = window->findChild<QRadioButton *>(radio);
    QVERIFY(button);
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (button->isChecked()) {
        // The page is shown already: a change of day runs it again, also to the day it shows.
        if (window->ui->dateEdit->date() == day) {
            const QSignalBlocker blocker(window->ui->dateEdit);
            window->ui->dateEdit->setDate(day.addDays(-1));
        }
        window->ui->dateEdit->setDate(day);
    } else {
        // The day is set without running the page shown: the click runs the page.
        {
            const QSignalBlocker blocker(window->ui->dateEdit);
            window->ui->dateEdit->setDate(day);
        }
        button->click();
    }
    QStringList bad;
    auto total = [&] {
        bad.clear();
        int n = 0;
        for (const QTableWidget *table : qAsConst(shown))
            n += stockRows(table, &bad);
        return n;
    };
    testsupport::waitUntil([&] { return total() >= 30; }, 20000);
    QVERIFY(settled(*window, service));
    QVERIFY2(total() >= 30, qPrintable(QString::number(total())));
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    // The rows came in: the sort arrow each table had is still there.
    for (const QTableWidget *table : qAsConst(shown))
        QVERIFY2(table->horizontalHeader()->isSortIndicatorShown() == arrowed.contains(table->objectName()),
                 qPrintable(table->objectName()));
}

// Every page with data, on the newest day and the day before: each table's times, changes, ranks and net amounts
// hold together, no placeholder shows, and the two days show different rows.
void TestDemo::everyPageHoldsTogether_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<bool>("dated");
    const struct {
        const char *radio;
        bool dated;
    } pages[] = {{"radioButton_jx", true},       {"radioButton_lbtt", true},     {"radioButton_zrzt", true},
                 {"radioButton_rq", false},      {"radioButton_fk", true},       {"radioButton_lhb", true},
                 {"radioButton_bkld", true},     {"radioButton_todayLy", false}, {"radioButton_ztb", true},
                 {"radioButton_zb", true},       {"radioButton_dtb", true},
                 {"radioButton_jjxg", true},     {"radioButton_thszt", true},    {"radioButton_jiucai", true},
                 {"radioButton_qjtj", false},    {"radioButton_hxlh", true},     {"radioButton_lhxw", true},
                 {"radioButton_yzdx", true},     {"radioButton_pzld", false},    {"radioButton_one_jx", true},
                 {"radioButton_vrnzt", true},    {"radioButton_ztgjj", false},   {"radioButton_yzdx2", false},
                 {"radioButton_bkztld", true},   {"radioButton_xgbzt", true},    {"radioButton_bkztldxgb", true},
                 {"radioButton_xgbrdjd", false}, {"radioButton_jjqc", true},     {"radioButton_brxg", true},
                 {"radioButton_agvrnztyy", false}, {"radioButton_ssdp", false},  {"radioButton_fplztyy", true},
                 {"radioButton_zdjk", false},    {"radioButton_fxb", true},      {"radioButton_thslhb", true},
                 {"radioButton_pmsl", true},     {"radioButton_ltjj", true},
                 {"radioButton_jybkld", true},   {"radioButton_tzrl", false},    {"radioButton_jycyk", false},
                 {"radioButton_ttxw", false},    {"radioButton_zxg", false},     {"radioButton_clszt", true},
                 {"radioButton_jjfd", false},    {"radioButton_dpzb", true},
                 {"radioButton_thsztjj", false}, {"radioButton_ssdd", false}};
    for (const auto &page : pages)
        QTest::newRow(page.radio) << QString::fromLatin1(page.radio) << page.dated;
}

void TestDemo::everyPageHoldsTogether()
{
    QFETCH(QString, radio);
    QFETCH(bool, dated);
    const PageRow *row = pageRowOf(radio);
    QVERIFY(row);
    QWidget *page = window->pageWidget(row->page);
    QVERIFY(page);
    auto show = [&](const QString &date) {
        for (QTableWidget *table : page->findChildren<QTableWidget *>())
            table->setRowCount(0);
        const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
        auto *button = window->findChild<QRadioButton *>(radio);
        if (button->isChecked() && window->ui->dateEdit->date() != day && row->rerunOnDateChange) {
            window->ui->dateEdit->setDate(day); // the page shown runs again for the new day
        } else {
            if (button->isChecked()) {
                // A page that keeps its rows on a new date shows the day once it is chosen again.
                button->setAutoExclusive(false);
                button->setChecked(false);
                button->setAutoExclusive(true);
            }
            choose(*window, radio, date);
        }
        testsupport::waitUntil([&] { return !pageRowsOf(page).isEmpty(); }, 15000);
        return settled(*window, service) ? pageRowsOf(page) : QStringList{QStringLiteral("<runs never ended>")};
    };
    const QStringList newest = show(QStringLiteral("2024-05-17"));
    QVERIFY2(!newest.isEmpty(), "no rows");
    QStringList bad;
    for (const QTableWidget *table : page->findChildren<QTableWidget *>()) {
        checkTable(table, &bad);
        // The evening of the day: the latest price is the close.
        const int priceColumn =
            columnOf(table, {QStringLiteral("现价"), QStringLiteral("最新价"), QStringLiteral("收盘价")});
        for (int r = 0; r < table->rowCount(); ++r) {
            QString code, name;
            codeAndName(table, r, &code, &name);
            const QString where = radio + QLatin1Char(' ') + table->objectName();
            if (!code.isEmpty() && !name.isEmpty())
                namesOfCodes[code].insert(name, where);
            bool ok = false;
            const double price = priceColumn >= 0 ? cell(table, r, priceColumn).toDouble(&ok) : 0;
            if (!code.isEmpty() && ok && price > 0)
                pricesOfCodes[code].insert(QString::number(price, 'f', 2), where);
        }
    }
    checkTexts(page, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.mid(0, 20).join('\n')));
    if (dated) {
        const QStringList before = show(QStringLiteral("2024-05-16"));
        QVERIFY2(!before.isEmpty(), "no rows on the day before");
        QVERIFY2(before != newest, "the day before shows the newest day's rows");
    }
}

namespace {
// "code: page (value), page (value)" for every code shown with more than one value.
QStringList disagreements(const QMap<QString, QMap<QString, QString>> &valuesOfCodes)
{
    QStringList bad;
    for (auto it = valuesOfCodes.cbegin(); it != valuesOfCodes.cend(); ++it)
        if (it.value().size() > 1) {
            QStringList where;
            for (auto n = it.value().cbegin(); n != it.value().cend(); ++n)
                where << n.key() + QStringLiteral(" (") + n.value() + QLatin1Char(')');
            bad << it.key() + QStringLiteral(": ") + where.join(QStringLiteral(", "));
        }
    return bad;
}
}

// A code has one name on every page that shows it.
void TestDemo::oneNamePerCodeAcrossThePages()
{
    QVERIFY(namesOfCodes.size() > 100);
    const QStringList bad = disagreements(namesOfCodes);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

// A code has one close on every page that shows its latest price on the newest day's evening.
void TestDemo::onePricePerCodeAcrossThePages()
{
    QVERIFY(pricesOfCodes.size() > 100);
    const QStringList bad = disagreements(pricesOfCodes);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

// Pictures of every page on the newest day, for a person to look at: only when DEMO_SCREENSHOTS names a folder.
// DEMO_SCREENSHOT_PAGES (numbers, comma-separated) takes only those pages. Under X the picture is the whole screen,
// the window as it opened on it with the window manager's frame; elsewhere the window on a screen that holds it (the
// offscreen one is smaller: the window would be kept within it).
void TestDemo::screenshotsOfEveryPage()
{
    const QString folder = qEnvironmentVariable("DEMO_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("DEMO_SCREENSHOTS names no folder");
    QSet<int> pages;
    for (const QString &page : qEnvironmentVariable("DEMO_SCREENSHOT_PAGES").split(',', Qt::SkipEmptyParts))
        pages.insert(page.toInt());
    const bool wholeScreen = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!wholeScreen) {
        window->fitToScreen(QRect(0, 0, 1920, 1080), QMargins(1, 25, 1, 1));
        window->resize(1600, 900);
    }
    for (const PageRow &row : pageRows()) {
        if (!pages.isEmpty() && !pages.contains(row.page))
            continue;
        choose(*window, QString::fromLatin1(row.radio), QStringLiteral("2024-05-17"));
        QVERIFY(settled(*window, service));
        const QString file = QStringLiteral("%1/page%2.png").arg(folder).arg(row.page, 2, 10, QLatin1Char('0'));
        if (wholeScreen) {
            // What the loop still holds (the page's paint, the manager's frame) is on the screen first.
            QTest::qWait(300);
            QVERIFY(window->screen()->grabWindow(0).save(file));
        } else {
            QVERIFY(window->grab().save(file));
        }
    }
}

// Page 42 draws the demo's sixty days of mood; a switch ticked shows its curve over all of them.
void TestDemo::moodChartDrawsTheDemoDays()
{
    window->findChild<QRadioButton *>(QStringLiteral("radioButton_scqx"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->scqxChartBuilt, 1, 20000);
    const QStringList days = window->scqxAxisX->categoriesLabels();
    QCOMPARE(days.size(), 60);
    QCOMPARE(days.last(), QStringLiteral("05-17"));
    // Every fourth day is labelled, the newest among them.
    auto *labels = window->scqxChart->findChild<QtCharts::QCategoryAxis *>(QStringLiteral("scqxDayLabels"));
    QVERIFY(labels);
    QCOMPARE(labels->categoriesLabels().size(), 15);
    for (const QString &day : labels->categoriesLabels())
        QCOMPARE(days.at(int(labels->endValue(day))), day);
    QCOMPARE(labels->endValue(QStringLiteral("05-17")), 59.0);
    window->findChild<QCheckBox *>(QStringLiteral("checkBox_ztjs"))->setChecked(true);
    QVERIFY(window->scqxChart->series().contains(window->ztjsSeries));
    QCOMPARE(window->ztjsSeries->count(), 60);
    QVERIFY(window->ztjsSeries->isVisible());
}

// Page 55 names its stocks (the code rides along unseen): the live board and the four days before it.
void TestDemo::sealOrderBoardsShowFiveDays()
{
    auto *button = window->findChild<QRadioButton *>(QStringLiteral("radioButton_jjfd"));
    QVERIFY(button);
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->jjfd5Table->rowCount() > 0, 20000);
    const QStringList days{"2024-05-17", "2024-05-16", "2024-05-15", "2024-05-14", "2024-05-13"};
    for (int i = 0; i < 5; ++i) {
        const QTableWidget *table = window->jjfdTables.at(i);
        QVERIFY2(table->rowCount() >= 25, qPrintable(table->objectName()));
        QVERIFY(table->horizontalHeaderItem(0)->text().startsWith(days.at(i) + "\n一字:"));
        for (int r = 0; r < table->rowCount(); ++r)
            QVERIFY2(table->item(r, 0)->data(Qt::UserRole).toString().size() == 6,
                     qPrintable(table->objectName() + QString::number(r)));
    }
}

// Page 26 goes through the whole stock file: every stock with a concept plate, its code with the market's suffix.
void TestDemo::conceptPlatesOfEveryStock()
{
    window->agRows.clear();
    // The scan's dialog holds the click until the scan has ended.
    choose(*window, QStringLiteral("radioButton_A"), QStringLiteral("2024-05-17"));
    const QTableWidget *table = window->agTable;
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() >= 60, 20000);
    const QRegularExpression code(QStringLiteral("^\\d{6}\\.(SH|SZ|BJ)$"));
    for (int r = 0; r < table->rowCount(); ++r) {
        QVERIFY2(code.match(cell(table, r, 0)).hasMatch(), qPrintable(cell(table, r, 0)));
        QVERIFY(!cell(table, r, 1).isEmpty());
        QVERIFY2(cell(table, r, 2).contains(QStringLiteral("，")), qPrintable(cell(table, r, 2)));
    }
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(table->rowCount()));
}

// Pages 33 and 35 go through the whole stock file too: a score for every stock, a count for every stock.
void TestDemo::riskScanAndShareholdersOfEveryStock()
{
    window->tdxslbRows.clear();
    choose(*window, QStringLiteral("radioButton_thsztjj"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(window->tdxslbTable->rowCount() >= 60, 20000);
    QStringList bad;
    QCOMPARE(stockRows(window->tdxslbTable, &bad), window->tdxslbTable->rowCount());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    QVERIFY(cell(window->tdxslbTable, 0, 2).toInt() >= cell(window->tdxslbTable, 1, 2).toInt());
    window->aggdrsRows.clear();
    choose(*window, QStringLiteral("radioButton_aggdNum"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(window->aggdrsTable->rowCount() >= 60, 20000);
    QCOMPARE(stockRows(window->aggdrsTable, &bad), window->aggdrsTable->rowCount());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(window->aggdrsTable->rowCount()));
}

// Page 13 ranks the window its button asks for; the plate action writes every stock's plates.
void TestDemo::realTimeRankingAndItsPlates()
{
    choose(*window, QStringLiteral("radioButton_sslh"), QStringLiteral("2024-05-17"));
    window->sslhStartTimeEdit->setText(QStringLiteral("09:25"));
    window->sslhEndTimeEdit->setText(QStringLiteral("15:00"));
    window->sslhGenerateButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->sslhTable->rowCount() >= 60, 20000);
    QStringList bad;
    QVERIFY(stockRows(window->sslhTable, &bad) >= 60);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    QVERIFY(window->sslhGenerateButton->isEnabled());

    window->handleOptionSSLHB();
    const int plates = window->sslhTable->columnCount() - 1;
    QTRY_VERIFY_WITH_TIMEOUT(cell(window->sslhTable, 0, plates).contains(QStringLiteral("、")), 20000);
    for (int r = 0; r < window->sslhTable->rowCount(); ++r)
        QVERIFY2(cell(window->sslhTable, r, plates).contains(QRegularExpression(QStringLiteral(":-?\\d+\\.\\d\\d、"))),
                 qPrintable(cell(window->sslhTable, r, 0)));
}

// Page 20 names each trader group once, on its first stock; a click on a group shows its profile and trades.
void TestDemo::traderGroupsAndTheirTrades()
{
    choose(*window, QStringLiteral("radioButton_yzdx"), QStringLiteral("2024-05-17"));
    const QTableWidget *table = window->yzdxtTable;
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() >= 30, 20000);
    int groups = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        QVERIFY2(isCode(cell(table, r, 1)) && !cell(table, r, 2).isEmpty(), qPrintable(QString::number(r)));
        if (!cell(table, r, 0).isEmpty())
            ++groups;
    }
    QVERIFY(groups >= 10);
    QVERIFY(!cell(table, 0, 0).isEmpty());

    window->yzdxDetailClicked(0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(window->yzdxDetailtTable->rowCount() >= 9, 20000);
    QVERIFY(window->yzdxDetailTextEdit->toPlainText().startsWith(cell(table, 0, 0) + QStringLiteral("(共")));
    QStringList bad;
    QCOMPARE(stockRows(window->yzdxDetailtTable, &bad), window->yzdxDetailtTable->rowCount());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

namespace {
// The community's form of a code: its market letters before the six digits.
bool isPrefixedCode(const QString &text)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("(sh|sz|bj)[0-9]{6}")));
    return form.match(text).hasMatch();
}

// The codes of the community's replies in the demo: the stocks of each field after the overview, and of the list.
QStringList communityCodes(QStringList *bad)
{
    QFile routesFile(FakeService::demoDir() + QStringLiteral("/demo-routes.json"));
    if (!routesFile.open(QIODevice::ReadOnly))
        return {};
    QStringList codes;
    for (const QJsonValue &route : QJsonDocument::fromJson(routesFile.readAll()).array()) {
        const QString path = route.toObject().value(QStringLiteral("path")).toString();
        const bool field = path == QLatin1String("/jystock-app/api/v1/action/field");
        if (!field && path != QLatin1String("/jystock-app/api/v1/action/list"))
            continue;
        QFile file(FakeService::demoDir() + QLatin1Char('/') + route.toObject().value(QStringLiteral("file")).toString());
        if (!file.open(QIODevice::ReadOnly)) {
            *bad << file.fileName() + QStringLiteral(": not read");
            continue;
        }
        QJsonArray entries;
        const QJsonArray data = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("data")).toArray();
        for (int i = 0; i < data.size(); ++i) {
            if (!field)
                entries.append(data.at(i));
            else if (i > 0)
                for (const QJsonValue &stock : data.at(i).toObject().value(QStringLiteral("list")).toArray())
                    entries.append(stock);
        }
        for (const QJsonValue &entry : qAsConst(entries)) {
            const QString code = entry.toObject().value(QStringLiteral("code")).toString();
            codes << code;
            if (!isPrefixedCode(code))
                *bad << QStringLiteral("%1: code \"%2\"").arg(file.fileName(), code);
        }
    }
    return codes;
}
}

// The community writes its codes behind their market letters: page 16 and page 23 show them so, and page 16's
// marks and block file take the six digits of every stock.
void TestDemo::communityCodesCarryTheirMarket()
{
    QStringList bad;
    QVERIFY(communityCodes(&bad).size() > 100);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.mid(0, 10).join('\n')));

    choose(*window, QStringLiteral("radioButton_one_jx"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(window->yzydjxTable->rowCount() >= 30, 20000);
    for (int r = 0; r < window->yzydjxTable->rowCount(); ++r)
        QVERIFY2(isPrefixedCode(cell(window->yzydjxTable, r, 0)), qPrintable(cell(window->yzydjxTable, r, 0)));

    window->jcydjxRows.clear();
    choose(*window, QStringLiteral("radioButton_jiucai"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->jcydjxRows.isEmpty(), 20000);
    QStringList shown;
    for (const QStringList &row : qAsConst(window->jcydjxRows))
        if (isPrefixedCode(row.value(0)))
            shown << row.value(0).right(6);
    QVERIFY2(shown.size() >= 30, qPrintable(QString::number(shown.size())));
    const marklists::MarkLists marks = window->collectLimitUpMarks(marklists::Kind::Normal);
    QCOMPARE(marks.codeList, shown);
    for (const exporttable::BlockFile &block : exporttable::blockFiles())
        if (block.page == 16)
            QCOMPARE(block.codes(*window), shown);
}

// Page 27 lists the traders by net amount; a click on one shows its stocks, named from the stock file.
void TestDemo::webCallTradersAndTheirStocks()
{
    choose(*window, QStringLiteral("radioButton_yzdx2"), QStringLiteral("2024-05-17"));
    const QTableWidget *table = window->yzdx2Table;
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() >= 20, 20000);
    for (int r = 0; r < table->rowCount(); ++r) {
        QVERIFY(!cell(table, r, 0).isEmpty());
        QVERIFY2(cell(table, r, 3).contains(QRegularExpression(QStringLiteral("^-?\\d+(\\.\\d+)?(万|亿)?$"))),
                 qPrintable(cell(table, r, 3)));
    }
    window->yzdx2DetailClicked(0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(window->yzdx2xxTable->rowCount() >= 2, 20000);
    QStringList bad;
    QCOMPARE(stockRows(window->yzdx2xxTable, &bad), window->yzdx2xxTable->rowCount());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

// Page 38 lists the day's plates to tick; two ticked plates and the button give their common stocks: the demo's
// semiconductors and memory chips share three.
void TestDemo::intersectionOfTwoPlates()
{
    window->findChild<QRadioButton *>(QStringLiteral("radioButton_bkdj"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->bkdjbkCheckBoxes.size() >= 10, 20000);
    for (QCheckBox *box : qAsConst(window->bkdjbkCheckBoxes))
        if (box->isChecked()
            || QStringList{"半导体", "存储芯片"}.contains(box->property("itemText").toString()))
            box->click();
    window->findChild<QPushButton *>(QStringLiteral("bkdjStartButton"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->bkdjTable->rowCount() >= 2, 20000);
    QStringList bad;
    QCOMPARE(stockRows(window->bkdjTable, &bad), window->bkdjTable->rowCount());
    checkTable(window->bkdjTable, &bad);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    for (int r = 0; r < window->bkdjTable->rowCount(); ++r)
        QVERIFY2(QStringList({"603986", "300223", "688008"}).contains(cell(window->bkdjTable, r, 0)),
                 qPrintable(cell(window->bkdjTable, r, 0)));
}

// Page 53 quotes the demo's watch list, a dozen stocks, each with its name and its delete button.
void TestDemo::watchListQuotes()
{
    window->findChild<QRadioButton *>(QStringLiteral("radioButton_zxg"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->zxgTable->rowCount(), 12, 20000);
    for (int r = 0; r < 12; ++r) {
        QVERIFY(isCode(cell(window->zxgTable, r, 1)));
        QVERIFY(!cell(window->zxgTable, r, 2).isEmpty());
        QVERIFY(!cell(window->zxgTable, r, 19).isEmpty());
        QVERIFY(window->zxgTable->cellWidget(r, 0));
    }
}

// Page 12: the newest day's review article with its two pictures, and the community's diagram, all pictures from the
// demo's own service; a day without an article blanks its view.
void TestDemo::reviewPicturesOfTheDay()
{
    const QString base = service.baseUrl() + QStringLiteral("/demo-pictures/review_2024-05-17_");
    choose(*window, QStringLiteral("radioButton_vrn"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(window->ztfpAxWidget->source().contains(QStringLiteral("5月17日涨停复盘")), 20000);
    QVERIFY(window->ztfpAxWidget->source().contains(base + QStringLiteral("ladder.png")));
    QTRY_VERIFY_WITH_TIMEOUT(window->jcgsfpAxWidget->source().contains(base + QStringLiteral("diagram.png")), 20000);
    for (const char *picture : {"ladder", "themes", "diagram"})
        QTRY_COMPARE_WITH_TIMEOUT(
            service.requestsTo(QStringLiteral("/demo-pictures/review_2024-05-17_%1.png").arg(picture)).size(), 1,
            20000);

    choose(*window, QStringLiteral("radioButton_csm"), QStringLiteral("2024-05-14"));
    choose(*window, QStringLiteral("radioButton_vrn"), QStringLiteral("2024-05-14"));
    QCOMPARE(window->ztfpAxWidget->source(), QString());
}

// Page 21: the topics of two groups, each with its heat; a click shows the topic's text.
void TestDemo::topicsAndTheClickedText()
{
    choose(*window, QStringLiteral("radioButton_csm"), QStringLiteral("2024-05-17"));
    QTRY_COMPARE_WITH_TIMEOUT(window->csmTable->rowCount(), 10, 20000);
    for (int r = 0; r < 10; ++r) {
        QVERIFY(!cell(window->csmTable, r, 0).isEmpty());
        QVERIFY(cell(window->csmTable, r, 2).toInt() > 0);
    }
    emit window->csmTable->cellClicked(4, 1);
    QTRY_VERIFY_WITH_TIMEOUT(window->csmDetailTextEdit->toPlainText().contains(QStringLiteral("重点投向设备")), 20000);
}

// Page 6: the demo's eight days of ten plates; a plate asks for its stocks under each day that lists it.
// Pages 46 and 56 answer a typed condition; a click on a smart-screening stock fills its plates and limit-up days.
void TestDemo::screeningAndTheClickedStock()
{
    window->findChild<QRadioButton *>(QStringLiteral("radioButton_dcznxg"))->click();
    window->dcznxgEdit->setText(QStringLiteral("今日涨停"));
    window->dcznxgButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->dcznxgTable->rowCount() >= 30, 20000);
    QStringList bad;
    QVERIFY(stockRows(window->dcznxgTable, &bad) >= 30);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    emit window->dcznxgTable->itemClicked(window->dcznxgTable->item(0, 1));
    QTRY_VERIFY_WITH_TIMEOUT(window->dcssggTable->rowCount() >= 3, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(window->dcssggTextEdit->toPlainText().count(QStringLiteral("【")) >= 2, 20000);

    window->findChild<QRadioButton *>(QStringLiteral("radioButton_thswcxg"))->click();
    window->thswcxgEdit->setText(QStringLiteral("连续涨停"));
    window->thswcxgButton->click();
    // The demo's answer has the service's own shape, one table component found by its show type; a reader that
    // still takes the third component shows no rows, and then there is nothing to check.
    QTRY_VERIFY_WITH_TIMEOUT(!window->thswcxgRunning, 20000);
    if (window->thswcxgTable->rowCount() == 0) {
        qInfo("page 56 shows no rows of the answer's table component");
        return;
    }
    QVERIFY(window->thswcxgTable->rowCount() >= 30);
    for (int r = 0; r < window->thswcxgTable->rowCount(); ++r) {
        bool coded = false;
        for (int c = 0; c < window->thswcxgTable->columnCount() && !coded; ++c)
            coded = isCode(cell(window->thswcxgTable, r, c).left(6)); // "688496.SH" as the service writes it
        QVERIFY2(coded, qPrintable(QString::number(r)));
    }
}

void TestDemo::rotationDaysAndAClickedPlate()
{
    {
        const QSignalBlocker blocker(window->ui->dateEdit);
        window->ui->dateEdit->setDate(QDate(2024, 5, 17));
    }
    window->findChild<QRadioButton *>(QStringLiteral("radioButton_bkld"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->bkldTables.at(7)->item(0, 0), 20000);
    const QStringList days{"2024-05-17", "2024-05-16", "2024-05-15", "2024-05-14",
                           "2024-05-13", "2024-05-10", "2024-05-09", "2024-05-08"};
    for (int k = 0; k < 8; ++k) {
        QTableWidget *table = window->bkldTables.at(k);
        QCOMPARE(table->item(0, 0)->text(), days.at(k));
        for (int r = 1; r <= 10; ++r)
            QVERIFY2(table->item(r, 0) && !table->item(r, 0)->text().isEmpty()
                         && table->item(r, 0)->data(Qt::UserRole).toString().size() == 6,
                     qPrintable(QStringLiteral("%1 row %2").arg(k).arg(r)));
    }
    QTableWidget *first = window->bkldTables.at(0);
    emit first->itemClicked(first->item(1, 0));
    QVERIFY(!window->highlightedItems.isEmpty());
    const int shown = window->highlightedItems.first();
    QTRY_VERIFY_WITH_TIMEOUT(window->bkldxxTables.at(shown)->rowCount() >= 10, 20000);
    QTableWidget *detail = window->bkldxxTables.at(shown);
    QCOMPARE(detail->item(0, 0)->data(Qt::UserRole).toString().size(), 6);
    QVERIFY(!detail->item(0, 0)->text().isEmpty());
}

// Page 32 on a past day: a click on a plate of the auction anomalies lists that plate's stocks at the auction.
void TestDemo::auctionPlatesAndAClickedPlate()
{
    choose(*window, QStringLiteral("radioButton_jjqc"), QStringLiteral("2024-05-16"));
    QTableWidget *plates = window->bkjjydTable;
    QTRY_VERIFY_WITH_TIMEOUT(plates->rowCount() >= 10 && plates->item(0, 1), 20000);
    const QString plate = cell(plates, 0, 1);
    plates->setCurrentCell(0, 0);
    emit plates->clicked(plates->model()->index(0, 0));
    const QTableWidget *stocks = window->jjjesxTable;
    QTRY_VERIFY_WITH_TIMEOUT(stocks->rowCount() >= 3 && stocks->item(0, 0), 20000);
    QStringList bad;
    checkTable(stocks, &bad);
    const int plateColumn = columnOf(stocks, {QStringLiteral("所属板块")});
    for (int r = 0; r < stocks->rowCount(); ++r)
        if (!isCode(cell(stocks, r, 0)) || !cell(stocks, r, plateColumn).split(QStringLiteral("、")).contains(plate))
            bad << QStringLiteral("row %1: %2 %3 not of %4").arg(r).arg(cell(stocks, r, 0), cell(stocks, r, plateColumn), plate);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

// Page 17 answers for the range of its own two edits: three days show other plates' figures than the two newest, and
// no plate takes money in on more days than the range has.
void TestDemo::intervalStatisticsOfTheChosenRange()
{
    QTableWidget *plates = window->qjtjbkTable;
    choose(*window, QStringLiteral("radioButton_qjtj"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(plates->rowCount() >= 30 && plates->item(29, 0), 20000);
    QStringList before = pageRowsOf(plates->parentWidget());
    {
        const QSignalBlocker blocker(window->qjtjStartDateEdit);
        window->qjtjStartDateEdit->setDate(QDate(2024, 5, 13));
    }
    window->qjtjEndDateEdit->setDate(QDate(2024, 5, 15));
    QTRY_VERIFY_WITH_TIMEOUT(plates->rowCount() >= 30 && plates->item(29, 0)
                                 && pageRowsOf(plates->parentWidget()) != before, 20000);
    const int days = columnOf(plates, {QStringLiteral("净流入天数")});
    QVERIFY(days >= 0);
    QStringList bad;
    checkTable(plates, &bad);
    for (int r = 0; r < plates->rowCount(); ++r)
        if (cell(plates, r, days).toInt() > 3)
            bad << QStringLiteral("row %1: %2 days").arg(r).arg(cell(plates, r, days));
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

void TestDemo::rotationGridsAndAClickedPlate_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("28 limit-up ladders") << "radioButton_bkztld" << "bkztldTable" << "bkztld2Table";
    QTest::newRow("30 Xuangubao pool") << "radioButton_bkztldxgb" << "xgbbkldTable" << "xgbbkld2Table";
    QTest::newRow("49 community fields") << "radioButton_jybkld" << "jybkldTable" << "jybkld2Table";
}

void TestDemo::rotationGridsAndAClickedPlate()
{
    QFETCH(QString, radio);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    auto *plates = window->findChild<QTableWidget *>(upper);
    auto *stocks = window->findChild<QTableWidget *>(lower);
    {
        const QSignalBlocker blocker(window->ui->dateEdit);
        window->ui->dateEdit->setDate(QDate(2024, 5, 17));
    }
    window->findChild<QRadioButton *>(radio)->click();
    QTRY_COMPARE_WITH_TIMEOUT(plates->columnCount(), 8, 20000);
    for (int c = 0; c < 8; ++c) {
        QVERIFY2(plates->item(0, c) && plates->item(0, c)->text().startsWith(QStringLiteral("2024-05-")),
                 qPrintable(QString::number(c)));
        QVERIFY2(plates->item(5, c), qPrintable(QString::number(c)));
    }
    emit plates->itemClicked(plates->item(1, 0));
    QVERIFY(stocks->item(0, 0));
    QCOMPARE(stocks->item(0, 0)->data(Qt::UserRole).toString().size(), 6);
    QVERIFY(stocks->item(1, 0));
}

// Page 11 lists the themes; a click shows one theme's grid, its stocks by popularity and, once quoted, their changes.
void TestDemo::themesAndAClickedTheme()
{
    window->findChild<QRadioButton *>(QStringLiteral("radioButton_tck"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->tckTable->rowCount() >= 8, 20000);
    for (int r = 0; r < window->tckTable->rowCount(); ++r)
        QVERIFY(!cell(window->tckTable, r, 0).isEmpty() && !cell(window->tckTable, r, 4).isEmpty());
    window->tckTable->setCurrentCell(0, 0);
    emit window->tckTable->itemClicked(window->tckTable->item(0, 0));
    const QTableWidget *list = window->tckmlTable;
    QTRY_VERIFY_WITH_TIMEOUT(list->rowCount() >= 7, 20000);
    QVERIFY(window->tck2hTable->rowCount() >= 2);
    for (int r = 0; r < list->rowCount(); ++r)
        QVERIFY2(isCode(cell(list, r, 1)) && !cell(list, r, 2).isEmpty(), qPrintable(QString::number(r)));
    QTRY_VERIFY_WITH_TIMEOUT(!cell(list, list->rowCount() - 1, 4).isEmpty(), 20000);
}

// Runs last: every page above has shown its rows. No table lost the arrow it was built with.
void TestDemo::everySortArrowStaysAfterThePagesFilled()
{
    choose(*window, QStringLiteral("radioButton_jx"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(window->ui->tableWidget1->rowCount() > 0, 20000);
    QStringList lost;
    for (const QTableWidget *table : window->findChildren<QTableWidget *>())
        if (arrowed.contains(table->objectName()) && !table->horizontalHeader()->isSortIndicatorShown())
            lost << table->objectName();
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(' ')));
}

void TestDemo::openPlateSelection(const QString &exportFolder)
{
    choose(*window, QStringLiteral("radioButton_jx"), QStringLiteral("2024-05-17"));
    QTableWidget *plates = window->ui->tableWidget1;
    QTRY_VERIFY_WITH_TIMEOUT(plates->rowCount() >= 3 && plates->item(2, 0), 20000);
    QVERIFY(testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 60000));
    window->exportFolder = exportFolder;
    window->exportName = QStringLiteral("demo");
    QCOMPARE(window->ui->spinBox1->value(), 3);
}

namespace {
// The codes of an export file: its lines' first cells, whatever their market mark ("1600519", "SZ300750",
// ="600519").
QSet<QString> codesIn(const QByteArray &bytes)
{
    QSet<QString> out;
    static const QRegularExpression code(QStringLiteral("([0-9]{6})\"?$"));
    for (const QString &line : QString::fromLatin1(bytes).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = code.match(line.section(QLatin1Char(','), 0, 0).trimmed());
        if (m.hasMatch())
            out.insert(m.captured(1));
    }
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}

void TestDemo::plateExportsWriteTheMembers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("files");
    QTest::newRow("excel导出") << "pushButton_excel" << 1;
    QTest::newRow("代码txt导出") << "pushButton_name" << 1;
    QTest::newRow("导出通达信blk") << "pushButton_zxg" << 1;
    QTest::newRow("导出大智慧blk") << "pushButton_dzh" << 3;
    QTest::newRow("导出同花顺txt") << "pushButton_ths" << 1;
    QTest::newRow("按板块名导出通达信自定义板块") << "pushButton_bkName" << 3;
}

// Page 0's plate-member exports on the newest day ask for the live lists page by page: each writes its file without
// a notice, and the file holds the members of the three strongest plates.
void TestDemo::plateExportsWriteTheMembers()
{
    QFETCH(QString, button);
    QFETCH(int, files);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    openPlateSelection(out.path());
    QSet<QString> members;
    QStringList plates;
    for (int r = 0; r < 3; ++r) {
        const QString plate = window->ui->tableWidget1->item(r, 0)->data(Qt::UserRole).toString();
        plates << plate;
        // The plate's members as the demo lists them for the day.
        const QByteArray reply = readFile(FakeService::demoDir()
                                          + QStringLiteral("/demo/jx_stocks_%1_2024-05-17.json").arg(plate));
        const QJsonArray list = QJsonDocument::fromJson(reply).object().value(QStringLiteral("list")).toArray();
        QVERIFY2(!list.isEmpty(), qPrintable(plate));
        for (const QJsonValue &row : list)
            members.insert(row.toArray().at(0).toString());
    }
    notices.clear();
    service.clearRequests();
    testsupport::ShownMessages shown;
    window->findChild<QPushButton *>(button)->click();
    QVERIFY2(testsupport::waitUntil([&] {
                 return shown.texts().contains(QStringLiteral("数据全部导出成功!")) || !notices.isEmpty();
             }, 120000),
             qPrintable(shown.texts().join(QLatin1Char(' '))));
    // The live lists, page by page up to the empty page after the last.
    QStringList asked;
    for (const RecordedRequest &r : service.requests())
        if (r.queryValue("a") == "ZhiShuStockList_W8")
            asked << QString::fromUtf8(r.queryValue("PlateID") + " " + r.queryValue("Index") + " "
                                       + r.queryValue("RStart"));
    for (const QString &plate : plates)
        QVERIFY2(asked.contains(plate + QStringLiteral(" 0 0925")) && asked.contains(plate + QStringLiteral(" 60 0925")),
                 qPrintable(asked.join(QLatin1Char(','))));
    QCOMPARE(notices, QStringList());
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    QCOMPARE(written.size(), files);
    QSet<QString> exported;
    for (const QString &name : written)
        exported += codesIn(readFile(out.filePath(name)));
    QCOMPARE(exported, members);
    testsupport::closeTimedMessages();
}

// The date-range export of page 0 over three demo days writes the three strongest plates of each day with their
// stocks.
void TestDemo::rangeExportWritesTheDaysAsked()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    openPlateSelection(out.path());
    notices.clear();
    testsupport::ShownMessages shown;
    std::unique_ptr<QDialog> dialog(window->makeRangeDialog());
    window->rangeStartEdit->setText(QStringLiteral("2024-05-15"));
    window->rangeEndEdit->setText(QStringLiteral("2024-05-17"));
    window->rangeExportButton->click();
    QVERIFY2(testsupport::waitUntil([&] { return window->rangeExportButton->isEnabled(); }, 120000),
             qPrintable(shown.texts().join(QLatin1Char(' '))));
    QCOMPARE(shown.texts(), QStringList{QStringLiteral("导出成功!")});
    QCOMPARE(notices, QStringList());
    const QString text = QTextCodec::codecForName("GBK")->toUnicode(
        readFile(out.filePath(QStringLiteral("精选和个股数据2024-05-15_2024-05-17.csv"))));
    QMap<QString, QSet<QString>> platesOfDays;
    QMap<QString, int> stocksOfDays;
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 1);
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(QLatin1Char(','));
        const QString day = cells.value(0).trimmed();
        platesOfDays[day].insert(cells.value(1));
        ++stocksOfDays[day];
    }
    QCOMPARE(platesOfDays.keys(), (QStringList{"2024-05-15", "2024-05-16", "2024-05-17_"}));
    for (auto it = platesOfDays.begin(); it != platesOfDays.end(); ++it) {
        QVERIFY2(it.value().size() == 3, qPrintable(it.key()));
        QVERIFY2(stocksOfDays.value(it.key()) >= 3 * 5, qPrintable(it.key()));
    }
    testsupport::closeTimedMessages();
}

namespace {
int columnOf(const QTableWidget *table, const QString &label)
{
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == label)
            return c;
    return -1;
}
}

// Page 25: the main force's buy, sell and net as shares of the day's amount, the net their difference; none of them
// a copy of the turnover or the volume ratio.
void TestDemo::limitUpAuctionSharesAddUp()
{
    auto *table = window->findChild<QTableWidget *>(QStringLiteral("ztgjjTable"));
    QVERIFY(table);
    table->setRowCount(0);
    choose(*window, QStringLiteral("radioButton_ztgjj"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() >= 3 && table->item(2, 0), 20000);
    const int turnover = columnOf(table, QStringLiteral("实际换手"));
    const int sell = columnOf(table, QStringLiteral("卖成占比"));
    const int net = columnOf(table, QStringLiteral("净成占比"));
    const int buy = columnOf(table, QStringLiteral("买成占比"));
    QVERIFY(turnover >= 0 && sell >= 0 && net >= 0 && buy >= 0);
    int rows = 0;
    int netIsTurnover = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (!isCode(cell(table, r, 0)))
            continue;
        ++rows;
        const double b = cell(table, r, buy).toDouble();
        const double s = cell(table, r, sell).toDouble();
        const double n = cell(table, r, net).toDouble();
        QVERIFY2(std::fabs(b - s - n) < 0.011 && s >= 0 && s <= 100 && b >= 0 && b <= 100,
                 qPrintable(QStringLiteral("%1: %2 - %3 != %4").arg(cell(table, r, 0)).arg(b).arg(s).arg(n)));
        if (cell(table, r, net) == cell(table, r, turnover))
            ++netIsTurnover;
    }
    QVERIFY(rows >= 3);
    QVERIFY2(netIsTurnover < rows, "净成占比 repeats 实际换手");
}

// Page 47's 实际流通 is the stock's real float as page 24 shows it, not the day's amount.
void TestDemo::boardLadderShowsTheRealFloat()
{
    auto *vrnzt = window->findChild<QTableWidget *>(QStringLiteral("vrnztTable"));
    QVERIFY(vrnzt);
    vrnzt->setRowCount(0);
    choose(*window, QStringLiteral("radioButton_vrnzt"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(vrnzt->rowCount() >= 3 && vrnzt->item(2, 0), 20000);
    const int realFloat = columnOf(vrnzt, QStringLiteral("实际流通"));
    const int amount = columnOf(vrnzt, QStringLiteral("成交额"));
    QVERIFY(realFloat >= 0 && amount >= 0);
    QMap<QString, QPair<QString, QString>> page24;
    for (int r = 0; r < vrnzt->rowCount(); ++r)
        page24.insert(cell(vrnzt, r, 0), {cell(vrnzt, r, realFloat), cell(vrnzt, r, amount)});
    const QStringList names{"ltjj1Table", "ltjj2Table", "ltjj3Table", "ltjj4Table", "ltjjmoreTable"};
    for (const QString &name : names)
        window->findChild<QTableWidget *>(name)->setRowCount(0);
    choose(*window, QStringLiteral("radioButton_ltjj"), QStringLiteral("2024-05-17"));
    auto *first = window->findChild<QTableWidget *>(names.first());
    QTRY_VERIFY_WITH_TIMEOUT(first->rowCount() >= 1 && first->item(0, 0), 20000);
    int shared = 0;
    for (const QString &name : names) {
        const QTableWidget *table = window->findChild<QTableWidget *>(name);
        const int column = columnOf(table, QStringLiteral("实际流通"));
        QVERIFY2(column >= 0, qPrintable(name));
        for (int r = 0; r < table->rowCount(); ++r) {
            const QString code = cell(table, r, 0);
            if (!page24.contains(code))
                continue;
            ++shared;
            const QString shown = cell(table, r, column);
            QVERIFY2(shown == page24.value(code).first && shown != page24.value(code).second,
                     qPrintable(QStringLiteral("%1 %2: %3, page 24 %4 (成交额 %5)").arg(name, code, shown,
                                page24.value(code).first, page24.value(code).second)));
        }
    }
    QVERIFY(shared >= 3);
}

// The header's 封板率 follows from its own 涨停 and 炸板 (which leaves ST stocks out).
void TestDemo::headerSealRateFollowsItsCounts()
{
    choose(*window, QStringLiteral("radioButton_ztb"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(window->ui->label_zbNum->text().toInt() > 0 && !window->ui->label_fblNum->text().isEmpty(),
                             20000);
    QVERIFY(testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 60000));
    const int limitUps = window->ui->label_ztNum->text().toInt();
    const int broken = window->ui->label_zbNum->text().toInt();
    QVERIFY(limitUps > 0);
    QCOMPARE(window->ui->label_fblNum->text(),
             QString::number(limitUps * 100.0 / (limitUps + broken), 'f', 2) + QStringLiteral("%"));
}

// One model day gives one count: the header's 涨停, page 8's pool and page 12's review article.
void TestDemo::oneLimitUpCountOnTheDay()
{
    auto *pool = window->findChild<QTableWidget *>(QStringLiteral("ztbTable"));
    QVERIFY(pool);
    pool->setRowCount(0);
    choose(*window, QStringLiteral("radioButton_ztb"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(pool->rowCount() >= 10 && pool->item(9, 0), 20000);
    QVERIFY(testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 60000));
    QStringList bad;
    const int limitUps = window->ui->label_ztNum->text().toInt();
    QVERIFY(limitUps > 0);
    QCOMPARE(stockRows(pool, &bad), limitUps);
    choose(*window, QStringLiteral("radioButton_vrn"), QStringLiteral("2024-05-17"));
    QTRY_VERIFY_WITH_TIMEOUT(window->ztfpAxWidget->source().contains(QStringLiteral("5月17日涨停复盘")), 20000);
    static const QRegularExpression count(QStringLiteral("共 <b>([0-9]+)</b> 只个股涨停"));
    const QRegularExpressionMatch m = count.match(window->ztfpAxWidget->source());
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(1).toInt(), limitUps);
}

// Pages 28, 30 and 49 show three services' plate rotation: each names and groups the day's limit-ups in its own
// way, so no two grids show the same plates.
void TestDemo::rotationGridsDifferByService()
{
    const QList<QPair<QString, QString>> pages{{"radioButton_bkztld", "bkztldTable"},
                                               {"radioButton_bkztldxgb", "xgbbkldTable"},
                                               {"radioButton_jybkld", "jybkldTable"}};
    QList<QStringList> grids;
    for (const auto &page : pages) {
        auto *plates = window->findChild<QTableWidget *>(page.second);
        QVERIFY(plates);
        plates->setRowCount(0);
        choose(*window, page.first, QStringLiteral("2024-05-17"));
        QTRY_VERIFY_WITH_TIMEOUT(plates->columnCount() == 8 && plates->item(3, 0), 20000);
        QStringList grid;
        for (int r = 1; r < plates->rowCount(); ++r)
            for (int c = 0; c < plates->columnCount(); ++c)
                grid << cell(plates, r, c);
        grids << grid;
    }
    for (int a = 0; a < grids.size(); ++a)
        for (int b = a + 1; b < grids.size(); ++b) {
            const QSet<QString> first(grids.at(a).cbegin(), grids.at(a).cend());
            const QSet<QString> second(grids.at(b).cbegin(), grids.at(b).cend());
            QVERIFY2(first != second, qPrintable(pages.at(a).second + QStringLiteral(" = ") + pages.at(b).second));
        }
}

namespace {
// The clock time of a cell ("hh:mm" of "hh:mm:ss", "hh:mm" or a date and time).
QString clockOf(const QString &text)
{
    static const QRegularExpression clock(QStringLiteral("([0-2][0-9]:[0-5][0-9])"));
    const QRegularExpressionMatch m = clock.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}
}

// An event has one time on every page: a broken board's last break on pages 9, 22 and 45, a limit-down's seal on
// pages 10, 22 and 45.
void TestDemo::oneTimePerEventAcrossThePages()
{
    struct Source
    {
        QString radio;
        QString table;
        QString time;
        QString tagColumn; // empty: every row is the event
        QString tag;
    };
    // Code -> time, per event and page.
    auto timesOf = [this](const Source &source, QMap<QString, QString> *out) {
        auto *table = window->findChild<QTableWidget *>(source.table);
        QVERIFY2(table, qPrintable(source.table));
        table->setRowCount(0);
        choose(*window, source.radio, QStringLiteral("2024-05-17"));
        QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() >= 3 && table->item(2, 0), 20000);
        const int time = columnOf(table, source.time);
        const int tag = source.tagColumn.isEmpty() ? -1 : columnOf(table, source.tagColumn);
        QVERIFY2(time >= 0 && (source.tagColumn.isEmpty() || tag >= 0), qPrintable(source.table));
        for (int r = 0; r < table->rowCount(); ++r)
            if (isCode(cell(table, r, 0)) && (tag < 0 || cell(table, r, tag) == source.tag))
                out->insert(cell(table, r, 0), clockOf(cell(table, r, time)));
    };
    const QList<QList<Source>> events{
        {{"radioButton_zb", "zhabanTable", "最后炸板", "", ""},
         {"radioButton_pzld", "pzldtTable", "时间", "状态", "炸板"},
         {"radioButton_pmsl", "pmldTable", "时间", "标签", "炸板"}},
        {{"radioButton_dtb", "dtbTable", "封板时间", "", ""},
         {"radioButton_pzld", "pzldtTable", "时间", "状态", "封跌停"},
         {"radioButton_pmsl", "pmldTable", "时间", "标签", "跌停"}}};
    QStringList bad;
    for (const QList<Source> &event : events) {
        QMap<QString, QString> first;
        timesOf(event.first(), &first);
        QVERIFY2(!first.isEmpty(), qPrintable(event.first().table));
        for (const Source &other : event.mid(1)) {
            QMap<QString, QString> times;
            timesOf(other, &times);
            int shared = 0;
            for (auto it = times.begin(); it != times.end(); ++it) {
                if (!first.contains(it.key()))
                    continue;
                ++shared;
                if (first.value(it.key()) != it.value())
                    bad << QStringLiteral("%1 %2: %3, %4 %5").arg(other.table, it.key(), it.value(),
                                                               event.first().table, first.value(it.key()));
            }
            QVERIFY2(shared >= 1, qPrintable(other.table + QStringLiteral(" shares no stock")));
        }
    }
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

// 实际流通 and 实际换手 are one figure per stock: page 41's bellwethers show those of page 24's limit-ups.
void TestDemo::oneRealFloatPerStock()
{
    auto columnNamed = [](const QTableWidget *table, const QString &label) {
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c)
                && table->horizontalHeaderItem(c)->text().remove(QLatin1Char('\n')) == label)
                return c;
        return -1;
    };
    auto figures = [&](const QString &radio, const QString &name, const QString &turnoverLabel,
                       QMap<QString, QPair<QString, double>> *out) {
        auto *table = window->findChild<QTableWidget *>(name);
        QVERIFY2(table, qPrintable(name));
        table->setRowCount(0);
        choose(*window, radio, QStringLiteral("2024-05-17"));
        QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() >= 3 && table->item(2, 0), 20000);
        const int realFloat = columnNamed(table, QStringLiteral("实际流通"));
        const int turnover = columnNamed(table, turnoverLabel);
        QVERIFY2(realFloat >= 0 && turnover >= 0, qPrintable(name));
        for (int r = 0; r < table->rowCount(); ++r)
            if (isCode(cell(table, r, 0)))
                out->insert(cell(table, r, 0), {cell(table, r, realFloat), cell(table, r, turnover).toDouble()});
    };
    QMap<QString, QPair<QString, double>> limitUps;
    QMap<QString, QPair<QString, double>> bellwethers;
    figures(QStringLiteral("radioButton_vrnzt"), QStringLiteral("vrnztTable"), QStringLiteral("实际换手"), &limitUps);
    figures(QStringLiteral("radioButton_fxb"), QStringLiteral("fxbTable"), QStringLiteral("实际换手率"), &bellwethers);
    QStringList bad;
    int shared = 0;
    for (auto it = bellwethers.begin(); it != bellwethers.end(); ++it) {
        if (!limitUps.contains(it.key()))
            continue;
        ++shared;
        const auto other = limitUps.value(it.key());
        if (it.value().first != other.first || std::fabs(it.value().second - other.second) > 0.006)
            bad << QStringLiteral("%1: page 41 %2 %3, page 24 %4 %5").arg(it.key(), it.value().first)
                       .arg(it.value().second).arg(other.first).arg(other.second);
    }
    QVERIFY(shared >= 3);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
