#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "mainwindow/linkage/linkrules.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakeurlopener.h"
#include "support/spoiledreplies.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

using spoiled::Spoil;

// Every page against the demo's replies with values of the wrong type, as a stand-in service that spoils them sends:
// a row that stands for a stock has the code its table's link reads, and no cell shows a spoiled number.
class TestSpoiledReplies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyStockRowHasItsCode_data();
    void everyStockRowHasItsCode();
    void noCellShowsASpoiledNumber();

private:
    // Visits every page against the replies (the demo's as sent when none) in a window of its own; calls check with
    // each page's tables once its runs have ended.
    void visitEveryPage(const QList<spoiled::Route> &routes,
                        const std::function<void(const QString &, const QList<QTableWidget *> &)> &check);
    // One service for all walks; its routes are cleared and loaded again at the start of each.
    FakeService service;
    QTemporaryDir folder;
    QString previous;
    // Registered by address, so it has to outlive the window and be unregistered before it goes.
    FakeUrlOpener opener;
    // Declared last, so it would be destroyed before the opener, the folder and the service that
    // it may still use.
    std::unique_ptr<Widget> window;
};

namespace {
// Tables whose rows are not all a stock's: headings, plates, rungs, dates and comments stand among the stocks, and
// a spoiled reply leaves them without their texts.
const QSet<QString> MIXED_TABLES{
    QStringLiteral("fplztyyTable"), QStringLiteral("jcydjxTable"), QStringLiteral("lbttTable"),
    QStringLiteral("lbtt1Table"),   QStringLiteral("jjfdTable"),  QStringLiteral("dpzbTable"),
};

// A missing item and an empty one both count as no text, so rows that are only blank space are not
// taken for stocks.
bool hasText(const QTableWidget *table, int row)
{
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->item(row, c) && !table->item(row, c)->text().isEmpty())
            return true;
    return false;
}

// Missing cells leave an empty place between the bars, so a column can still be counted off in a
// failure message.
QString rowText(const QTableWidget *table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return cells.join(QLatin1Char('|'));
}

// The link rule of a table, where it reads a column of the row (not the cell clicked).
const LinkRow *linkRowOf(const QTableWidget *table)
{
    // The first fitting rule wins. Null means that the table has no rule of this sort, and the
    // caller then leaves the table out.
    for (const LinkRow &row : linkRows(Terminal::Tdx))
        if (row.table == table->objectName()
            && (row.rule.cell == CodeCell::Column || row.rule.cell == CodeCell::CodeColumn))
            return &row;
    return nullptr;
}

// A Column rule carries its index. A CodeColumn rule is resolved by the heading 股票代码, or falls
// back to the last column, for example index 7 in a table of eight.
int codeColumnOf(const LinkRow &link, const QTableWidget *table)
{
    if (link.rule.cell == CodeCell::Column)
        return link.rule.column;
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == QStringLiteral("股票代码"))
            return c;
    return table->columnCount() - 1;
}

// The match is exact. It keeps out tables whose resolved column turns out to hold something other
// than a code.
bool isCodeHeading(const QString &text)
{
    return text == QStringLiteral("代码") || text == QStringLiteral("股票代码");
}
}

void TestSpoiledReplies::initTestCase()
{
    QVERIFY(folder.isValid());
    previous = QDir::currentPath();
    // Moved before the demo files are copied and any window is built, so relative paths resolve
    // inside the temporary folder.
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(testsupport::copyDemoFiles());
    QVERIFY(service.start());
    testsupport::useDemoHosts(service);
    // Spoiled replies can cause many failures in one walk. They are not shown, and the throttle is
    // reset each time so that it does not build up.
    FailureNotifier::setPresenter([](const QString &, int) { FailureNotifier::resetThrottle(); });
    setUrlOpener(&opener);
    // The same day that visitEveryPage puts in the date field, so pages that look at the clock and
    // pages that look at the field agree.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 0)));
}

// The window goes first, while the opener, the clock and the directory it was built with are still
// in place. The directory is restored before the temporary folder is removed, as some platforms
// refuse to remove the current one.
void TestSpoiledReplies::cleanupTestCase()
{
    window.reset();
    setUrlOpener(nullptr);
    FailureNotifier::setPresenter({});
    Clock::reset();
    QDir::setCurrent(previous);
}

void TestSpoiledReplies::visitEveryPage(
    const QList<spoiled::Route> &routes,
    const std::function<void(const QString &, const QList<QTableWidget *> &)> &check)
{
    // A window of its own: no page keeps rows of a good run from before.
    window.reset();
    // Routes left from the walk before could otherwise answer in place of the ones loaded next.
    service.clearRoutes();
    if (routes.isEmpty())
        QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
    else
        spoiled::serve(service, routes);
    window.reset(new Widget);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Lets the runs that begin with the window end first, so they do not mix with those of the
    // first page visited.
    QVERIFY(testsupport::settleRuns(service));
    // The scans of the whole stock file hold the click in their progress dialog; their queue has tests of its own.
    const QSet<int> scans{26, 33, 35};
    for (const PageRow &row : pageRows()) {
        if (row.page == EMPTY_PAGE || scans.contains(row.page))
            continue;
        const QString radio = QString::fromLatin1(row.radio);
        {
            // A page may have changed the date, so it is set again before each visit. The blocker
            // keeps the change from starting any slot, and the inner block ends it so that signals
            // work again during the visit.
            const QSignalBlocker blocker(window->ui->dateEdit);
            window->ui->dateEdit->setDate(QDate(2024, 5, 17));
        }
        QVERIFY2(testsupport::visitPage(window.get(), service, row.radio), row.radio);
        QWidget *shownPage = window->pageStack->widget(row.page);
        QVERIFY(shownPage);
        // findChildren searches the whole tree below the page, so tables nested in tabs or
        // splitters are checked as well.
        check(QStringLiteral("%1 %2").arg(row.page).arg(radio), shownPage->findChildren<QTableWidget *>());
    }
}

void TestSpoiledReplies::everyStockRowHasItsCode_data()
{
    QTest::addColumn<bool>("spoil");
    // As sent, the demo fills the tables with stocks: the walk sees their rows.
    QTest::newRow("as sent") << false;
    QTest::newRow("texts and numbers spoiled") << true;
}

// A row counts as a stock's when its table has a link rule that reads a column, is not a mixed
// one, has a code heading on that column and the row shows some text. Such a row fails when
// linkCode returns nothing for it.
void TestSpoiledReplies::everyStockRowHasItsCode()
{
    QFETCH(bool, spoil);
    const QString routesFile = FakeService::demoDir() + QStringLiteral("/demo-routes.json");
    QList<spoiled::Route> routes;
    if (spoil) {
        routes = spoiled::routes(routesFile, Spoil::Everything);
        // An empty list means "as sent" to visitEveryPage, so without this check a spoiler that
        // produced nothing would pass on unspoiled replies.
        QVERIFY(!routes.isEmpty());
    }
    int stockRows = 0;
    QStringList lacking;
    QMap<QString, int> lackingByTable;
    visitEveryPage(routes, [&](const QString &page, const QList<QTableWidget *> &tables) {
        for (const QTableWidget *table : tables) {
            const LinkRow *link = linkRowOf(table);
            if (!link || MIXED_TABLES.contains(table->objectName()))
                continue;
            const int column = codeColumnOf(*link, table);
            const QTableWidgetItem *heading = table->horizontalHeaderItem(column);
            // The heading is null when the column lies outside the table, for instance -1 for a
            // table without columns; such a table is left out.
            if (!heading || !isCodeHeading(heading->text()))
                continue;
            for (int r = 0; r < table->rowCount(); ++r) {
                if (!hasText(table, r))
                    continue;
                ++stockRows;
                // Uses the link's own reading of the row, not the cell's text, so the test judges
                // what a click on the code would get.
                if (linkCode(link->rule, table, r, column).isEmpty()) {
                    ++lackingByTable[page + QLatin1Char(' ') + table->objectName()];
                    // Ten sample rows keep the message readable; the counts per table go on past
                    // that.
                    if (lacking.size() < 10)
                        lacking << table->objectName() + QStringLiteral(": ") + rowText(table, r);
                }
            }
        }
    });
    int lackingRows = 0;
    QStringList tables;
    for (auto it = lackingByTable.cbegin(); it != lackingByTable.cend(); ++it) {
        lackingRows += it.value();
        tables << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    }
    qInfo().noquote() << QStringLiteral("%1 of %2 stock rows lack their code").arg(lackingRows).arg(stockRows);
    QVERIFY2(lackingRows == 0, qPrintable(tables.join(QStringLiteral(", ")) + QStringLiteral("; ")
                                          + lacking.join(QStringLiteral("; "))));
    // Guards against an empty success: if the walk met hardly any stock rows, finding none without
    // a code would mean nothing. It applies to the replies as sent, since spoiled ones may fill
    // fewer rows.
    if (!spoil)
        QVERIFY2(stockRows > 1000, qPrintable(QString::number(stockRows)));
}

// Looks at all tables of the visited pages, including the mixed ones and those without a link
// rule, because a spoiled number is wrong wherever it appears.
void TestSpoiledReplies::noCellShowsASpoiledNumber()
{
    const QList<spoiled::Route> routes =
        spoiled::routes(FakeService::demoDir() + QStringLiteral("/demo-routes.json"), Spoil::NumbersOnly);
    QVERIFY(!routes.isEmpty());
    // The three words match only as whole words in any case: "NaN" and "-inf" are caught, "info"
    // and "banana" are not. A Chinese unit directly behind still counts as a boundary, so "nan亿"
    // matches. 1e+300 is found anywhere in the text.
    static const QRegularExpression spoiledText(QStringLiteral("\\b(abc|inf|nan)\\b|1e\\+300"),
                                                QRegularExpression::CaseInsensitiveOption);
    int cells = 0;
    QStringList shown;
    QMap<QString, int> shownByTable;
    visitEveryPage(routes, [&](const QString &page, const QList<QTableWidget *> &tables) {
        for (const QTableWidget *table : tables)
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c) {
                    const QTableWidgetItem *item = table->item(r, c);
                    if (!item || item->text().isEmpty())
                        continue;
                    // Counts cells that have text, so the total in the log line tells how much the
                    // walk really examined.
                    ++cells;
                    if (!spoiledText.match(item->text()).hasMatch())
                        continue;
                    // The first use of a key starts it at zero. The map keeps its keys sorted, so
                    // the tables in the message come in the same order on each run.
                    ++shownByTable[page + QLatin1Char(' ') + table->objectName()];
                    if (shown.size() < 10)
                        shown << QStringLiteral("%1 (%2, %3): %4")
                                     .arg(table->objectName())
                                     .arg(r)
                                     .arg(c)
                                     .arg(item->text());
                }
    });
    int spoiledCells = 0;
    QStringList tables;
    for (auto it = shownByTable.cbegin(); it != shownByTable.cend(); ++it) {
        spoiledCells += it.value();
        tables << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    }
    qInfo().noquote() << QStringLiteral("%1 of %2 cells show a spoiled number").arg(spoiledCells).arg(cells);
    // Judged once all pages are done: the message has the count for each table, then up to ten
    // cells with row, column and text.
    QVERIFY2(spoiledCells == 0, qPrintable(tables.join(QStringLiteral(", ")) + QStringLiteral("; ")
                                           + shown.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestSpoiledReplies)
#include "tst_spoiledreplies.moc"
