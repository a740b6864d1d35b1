/*
 * Checks that a click on a stock table of the main window sends the right stock code to the linked
 * terminals. A real Widget is built once and works against a FakeTerminal that logs platform calls
 * as text; a test fills a table, switches link boxes on, emits the click signal and compares the
 * log with the calls it expects. The fake, the window and the log capture are shared between
 * tests, so init() resets the fake and the linker's handles, and a test empties the table it
 * filled.
 */
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMetaMethod>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/keypressfilter.h"
#include "fakeservice.h"
#include "mainwindow/linkage/linkrules.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/connections.h"
#include "mainwindow/widget.h"
#include "platform/fake/faketerminal.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

namespace {
const Terminal TERMINALS[] = {Terminal::Tdx, Terminal::Ths, Terminal::Znz, Terminal::Dfcf};

TopLevelWindow topLevel(WindowId id, const QString &title, ProcessId pid = 0)
{
    TopLevelWindow w;
    w.id = id;
    w.title = title;
    w.processId = pid;
    w.visible = true;
    w.enabled = true;
    return w;
}

// A cell that the rule reads as 600519.
QString codeCellText(const CodeRule &rule)
{
    switch (rule.cut) {
    case CodeCut::Whole:
        return QStringLiteral("600519");
    case CodeCut::First6:
        return QString::fromUtf8("600519贵州茅台");
    case CodeCut::Last6:
    case CodeCut::AfterPrefixLast6:
        break;
    }
    return QStringLiteral("sh600519");
}

// The selection page's plate click starts its workers; it sends no code to a terminal.
const QByteArray PLATE_CLICK = "on_tableWidgetItemClicked(QTableWidgetItem*)";

// The log text of a Tdx link. The wParam is one leading digit followed by the six-digit code, so
// 600519 is expected as 7600519. Whole strings are compared, so the wording must match the fake's
// exactly.
QString postOf(int wParam)
{
    return QStringLiteral("postMessage 0xffff 0xc123 %1 0").arg(wParam);
}
}

// QTableWidgetItem is no QObject, so its pointer must be declared before QSignalSpy can record it
// and keyFilter() can read it back.
Q_DECLARE_METATYPE(QTableWidgetItem *)

class TestLinkage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void everyLinkSlotReachedFromItsTable();
    void fourTerminalsInOrder();
    void boxesOffNoCalls();
    void codeRules_data();
    void codeRules();
    void tonghuashunName();
    void commentaryClickTakesTheFirstStockOfItsBlock();
    void keyFilter_data();
    void keyFilter();
    void keyFilterEmptyTable();
    void arrowKeyLinksNextRow();

private:
    void setBoxes(bool tdx, bool ths, bool znz, bool dfcf);
    void clear(QTableWidget *table);
    QTableWidgetItem *put(QTableWidget *table, int row, const QStringList &cells);

    FakeService service;
    QTemporaryDir folder;
    FakeTerminal fake;
    Widget *window = nullptr;
    testsupport::LogCapture *log = nullptr;
};

// Order matters: the service hosts, the presenter, the working folder and the fake terminal are in
// place before the Widget is built, so its constructor already meets them. The log capture also
// comes first, to catch connect warnings raised during construction.
void TestLinkage::initTestCase()
{
    qRegisterMetaType<QTableWidgetItem *>();
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    // The link boxes are saved on every change.
    QVERIFY(QDir::setCurrent(folder.path()));
    Platform::setTerminal(&fake);
    log = new testsupport::LogCapture;
    window = new Widget;
}

// The window goes first, while the fake and the capture still exist. The check stands last because
// a failing QVERIFY2 returns at once and would skip the clean-up.
void TestLinkage::cleanupTestCase()
{
    delete window;
    Platform::setTerminal(nullptr);
    const QStringList warnings = log->connectWarnings();
    delete log;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

// QtTest calls this before each test function and again before each data row. The fake is reset by
// assignment, so the address given to Platform stays valid.
void TestLinkage::init()
{
    fake = FakeTerminal();
    TerminalLinker &linker = window->terminalLinker;
    linker.tdxWindowHandle = linker.thsWindowHandle = linker.znzWindowHandle = linker.dfcfWindowHandle = 0;
    linker.thsClassicWindowHandle = 0;
    // The message id is registered once per process; registering it here keeps the logs below alike.
    linker.broadcastStockCode("stock", "600519");
    fake.calls.clear();
}

void TestLinkage::setBoxes(bool tdx, bool ths, bool znz, bool dfcf)
{
    testsupport::linkTerminals(window, tdx, ths, znz, dfcf);
}

// Removing the rows deletes their items, so pointers from put() or item() must not be used
// afterwards.
void TestLinkage::clear(QTableWidget *table)
{
    table->setRowCount(0);
}

// Grows the table when needed but never shrinks it, so the window's own columns stay. The table
// owns the new items and deletes the ones they replace.
QTableWidgetItem *TestLinkage::put(QTableWidget *table, int row, const QStringList &cells)
{
    if (table->rowCount() <= row)
        table->setRowCount(row + 1);
    if (table->columnCount() < cells.size())
        table->setColumnCount(cells.size());
    for (int c = 0; c < cells.size(); ++c)
        table->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    return table->item(row, 0);
}

// Checks rules and slots against each other in both directions: a rule row must have a slot that
// its table's signal reaches and that makes the expected calls, and a link slot must have been
// named by some rule row.
void TestLinkage::everyLinkSlotReachedFromItsTable()
{
    const QMetaObject *meta = window->metaObject();
    QSet<QByteArray> ruled;
    for (const Terminal terminal : TERMINALS) {
        setBoxes(terminal == Terminal::Tdx, terminal == Terminal::Ths, terminal == Terminal::Znz,
                 terminal == Terminal::Dfcf);
        for (const LinkRow &row : linkRows(terminal)) {
            const QByteArray signature = linkSlotSignature(terminal, row);
            ruled.insert(signature);
            QTableWidget *table = window->tableNamed(row.table);
            const bool declared = meta->indexOfSlot(signature.constData()) >= 0;
            // A row may name a table the window lacks, but then no slot may be declared for it
            // either.
            if (!table) {
                QVERIFY2(!declared, signature + " has no table " + row.table.toLatin1());
                continue;
            }
            QVERIFY2(declared, signature.constData());

            const CodeRule &rule = row.rule;
            // The rule's own column counts unless a case below overrides it. CodeColumn takes the
            // last column; a table without columns gives qMax(0, -1) = 0, and that one column is
            // then created further down.
            int column = rule.column;
            // A table that gets its columns with each answer starts with none.
            if (rule.cell == CodeCell::CodeColumn)
                column = qMax(0, table->columnCount() - 1);
            else if (rule.guard == CodeGuard::Column1Longer)
                column = 1;
            else if (rule.guard == CodeGuard::Column2Longer)
                column = 2;
            // Some tables get their columns with their first rows.
            const int columns = table->columnCount();
            if (column >= columns)
                table->setColumnCount(column + 1);
            clear(table);
            table->setRowCount(1);
            auto *item = new QTableWidgetItem;
            if (rule.text == CodeText::UserRole)
                item->setData(Qt::UserRole, codeCellText(rule));
            else
                item->setText(codeCellText(rule));
            table->setItem(0, column, item);

            fake.calls.clear();
            if (rule.cell == CodeCell::Signal)
                Q_EMIT table->cellClicked(0, column);
            else
                Q_EMIT table->itemClicked(item);

            // The fake has no windows or processes here, so the searches find nothing and no key
            // is typed. Tdx gets one post without a search, Ths logs a process snapshot and one
            // window search per typing, the other two log one search.
            QStringList expected;
            if (terminal == Terminal::Tdx)
                expected << postOf(7600519);
            if (terminal == Terminal::Ths) {
                expected << "processSnapshot";
                for (int i = 0; i < row.typings; ++i)
                    expected << "enumWindows";
            }
            if (terminal == Terminal::Znz || terminal == Terminal::Dfcf)
                expected << "enumWindows";
            QVERIFY2(fake.calls == expected, signature + ": " + fake.calls.join(", ").toUtf8());
            clear(table);
            table->setColumnCount(columns);
        }
    }
    // No link slot without a row.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        // The loop starts at methodOffset(), so inherited slots are left out and the name pattern
        // is applied to the window's own methods.
        const QByteArray signature = meta->method(i).methodSignature();
        if (signature.startsWith("on_") && signature.contains("WidgetItemClicked") && signature != PLATE_CLICK)
            QVERIFY2(ruled.contains(signature), signature.constData());
    }
}

void TestLinkage::fourTerminalsInOrder()
{
    // Window 0x77 has no title and can be told only by its process, hexin.exe; the other three are
    // known by title. The message goes to 0x77, the typing to 0x60.
    fake.processes = {{11, "hexin.exe", ""}};
    fake.windows = {topLevel(0x77, "", 11), topLevel(0x60, QString::fromUtf8("同花顺远航版")),
                    topLevel(0x61, QString::fromUtf8("指南针")), topLevel(0x62, QString::fromUtf8("东方财富终端"))};
    QTableWidget *table = window->ztbTable;
    QStringList cells {"600519", QString::fromUtf8("贵州茅台")};
    for (int c = 2; c < 13; ++c)
        cells << QStringLiteral("c%1").arg(c);
    cells[12] = QString::fromUtf8("白酒龙头，业绩超预期");
    put(table, 0, cells);
    setBoxes(true, true, true, true);

    Q_EMIT table->itemClicked(table->item(0, 3));

    const QStringList markers {postOf(7600519), "sendMessage 0x77 1168 0 0x7f0000 1000ms",
                               "setForegroundWindow 0x60", "setForegroundWindow 0x61", "setForegroundWindow 0x62"};
    // Each marker must occur once and later than the one before; starting at -1 lets the first
    // stand at index 0.
    int last = -1;
    for (const QString &marker : markers) {
        QCOMPARE(fake.calls.count(marker), 1);
        QVERIFY2(fake.calls.indexOf(marker) > last, qPrintable(marker));
        last = fake.calls.indexOf(marker);
    }
    // One Enter release for each of the three windows typed into; Tdx gets its code by message and
    // needs none.
    QCOMPARE(fake.calls.count("virtualKey 0xd up"), 3);
    // East Money, served last, ends in front.
    QCOMPARE(fake.foreground, WindowId(0x62));
    QCOMPARE(window->ui->label_my->text(), cells[12]);
    QVERIFY(window->ui->label_my->wordWrap());
    QCOMPARE(window->ui->label_my->alignment(), Qt::AlignLeft | Qt::AlignTop);
    clear(table);
}

void TestLinkage::boxesOffNoCalls()
{
    fake.windows = {topLevel(0x62, QString::fromUtf8("东方财富终端"))};
    QTableWidget *table = window->ztbTable;
    QStringList cells {"600519", "x"};
    for (int c = 2; c < 13; ++c)
        cells << "detail";
    put(table, 0, cells);
    window->ui->label_my->setText("before");
    setBoxes(false, false, false, false);
    Q_EMIT table->itemClicked(table->item(0, 0));
    QVERIFY(fake.calls.isEmpty());
    QCOMPARE(window->ui->label_my->text(), QStringLiteral("before"));
    // A box that is off stops only its own terminal.
    setBoxes(false, false, false, true);
    Q_EMIT table->itemClicked(table->item(0, 0));
    // The search shows that the one box left on still works, and the absence of a post shows that
    // Tdx stayed off. The unchanged label does not depend on the Dfcf box.
    QCOMPARE(fake.calls.first(), QStringLiteral("enumWindows"));
    QVERIFY(fake.calls.filter("postMessage").isEmpty());
    QCOMPARE(window->ui->label_my->text(), QStringLiteral("before"));
    clear(table);
}

// The expected wParam puts a digit before the code: 7 for 600519, 6 for 000001 and 300750, 4 for
// 830799. A heading, a letter in the code or an empty cell must post nothing.
void TestLinkage::codeRules_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("wParam"); // 0: nothing posted
    QTest::newRow("market prefix dropped") << "jcydTable" << QStringList {"sz000001", "x"} << 0 << 6000001;
    QTest::newRow("heading row is no code") << "jcydTable" << QStringList {QString::fromUtf8("机器人(5)")} << 0
                                            << 0;
    QTest::newRow("last six of column 0") << "yzydjxTable" << QStringList {"sh600519", "x"} << 0 << 7600519;
    QTest::newRow("ladder code of six") << "lbtt1Table" << QStringList {"300750", "x"} << 0 << 6300750;
    // The first six characters would make a valid code, yet a cell of seven must be refused whole.
    QTest::newRow("ladder code of seven") << "lbtt1Table" << QStringList {"3007501", "x"} << 0 << 0;
    QTest::newRow("other cell of the row") << "ztbTable" << QStringList {"600519", "x", "y", "z"} << 3 << 7600519;
    QTest::newRow("code with a letter") << "ztbTable" << QStringList {"60051A", "x"} << 0 << 0;
    QTest::newRow("empty code") << "zrztTable" << QStringList {"", "x"} << 0 << 0;
    QTest::newRow("Beijing code") << "zrztTable" << QStringList {"830799", "x"} << 0 << 4830799;
}

void TestLinkage::codeRules()
{
    QFETCH(QString, table);
    QFETCH(QStringList, cells);
    QFETCH(int, clicked);
    QFETCH(int, wParam);
    QTableWidget *t = window->tableNamed(table);
    QVERIFY(t);
    put(t, 0, cells);
    setBoxes(true, false, false, false);
    Q_EMIT t->itemClicked(t->item(0, clicked));
    QCOMPARE(fake.calls, wParam ? QStringList {postOf(wParam)} : QStringList());
    clear(t);

    // An item of no table names no row.
    QTableWidgetItem loose("600519");
    // Called directly, as no table could emit these items. The log must stay as it was: one call
    // if the row had posted, none otherwise.
    window->on_ztbWidgetItemClicked(&loose);
    window->on_ztbWidgetItemClicked(nullptr);
    QCOMPARE(fake.calls.size(), wParam ? 1 : 0);
}

void TestLinkage::tonghuashunName()
{
    fake.processes = {{11, "hexin.exe", ""}};
    fake.windows = {topLevel(0x77, "", 11)};
    put(window->thsztTable, 0, {"600200", QString::fromUtf8("*ST某某")});
    setBoxes(false, true, false, false);
    Q_EMIT window->thsztTable->itemClicked(window->thsztTable->item(0, 0));
    // The literal is split because \x16 followed directly by digits would be read as one longer
    // hex escape. The length 8 counts the byte 0x16, the six digits and the closing null.
    QCOMPARE(fake.memory.value(FakeTerminal::addressOf(0)), QByteArray("\x16" "600200", 8));
    clear(window->thsztTable);
}

void TestLinkage::commentaryClickTakesTheFirstStockOfItsBlock()
{
    // Three stocks, a comment naming none, two stocks: the time and comment cells span their block.
    window->getdpzbFinished({{{"300024", QString::fromUtf8("机器人"), "10.02"}, {"002527", "b", "-1.5"}, {"603728", "c", "0"}},
                             {},
                             {{"600030", "d", "3.1"}, {"601688", "e", ""}}},
                            {"a", "b", "c"}, {"09:30", "10:00", "12:00"});
    QTableWidget *table = window->dpzbTable;
    QCOMPARE(table->rowCount(), 6);
    setBoxes(true, false, false, false);
    struct Click {
        int row, column, wParam;
    };
    // Columns 3 and 4 stand for the block and give its first stock: row 4 gives 600030. Columns 1
    // and 2 belong to the row: row 2 gives 603728. Row 3 is the block without stocks, so nothing
    // is posted.
    const Click clicks[] = {{0, 4, 6300024}, {0, 3, 6300024}, {2, 2, 7603728},
                            {3, 4, 0},       {3, 3, 0},       {4, 3, 7600030},
                            {4, 4, 7600030}, {5, 1, 7601688}};
    for (const Click &click : clicks) {
        fake.calls.clear();
        QTableWidgetItem *item = table->item(click.row, click.column);
        QVERIFY(item);
        Q_EMIT table->itemClicked(item);
        QCOMPARE(fake.calls, click.wParam ? QStringList {postOf(click.wParam)} : QStringList());
    }
    window->getdpzbFinished({}, {}, {});
}

// Up and Down give one click even at the edge, where the row cannot change: Up on row 0 clicks row
// 0 again. The other keys give none.
void TestLinkage::keyFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("row"); // -1: wherever the table moves
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << 1 << 1;
    QTest::newRow("up") << int(Qt::Key_Up) << 2 << 1 << 1;
    QTest::newRow("up on the first row") << int(Qt::Key_Up) << 0 << 1 << 0;
    QTest::newRow("down on the last row") << int(Qt::Key_Down) << 2 << 1 << 2;
    QTest::newRow("left") << int(Qt::Key_Left) << 1 << 0 << 1;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 0 << -1;
    QTest::newRow("home") << int(Qt::Key_Home) << 1 << 0 << -1;
    QTest::newRow("end") << int(Qt::Key_End) << 1 << 0 << -1;
}

void TestLinkage::keyFilter()
{
    QFETCH(int, key);
    QFETCH(int, startRow);
    QFETCH(int, clicks);
    QFETCH(int, row);
    KEYPRESSFILTER filter;
    QTableWidget table(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            table.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1-%2").arg(r).arg(c)));
    table.installEventFilter(&filter);
    table.show();
    table.setCurrentCell(startRow, 1);
    QSignalSpy spy(&table, &QTableWidget::itemClicked);

    QTest::keyClick(&table, Qt::Key(key));
    QCOMPARE(spy.count(), 0); // the click follows the table's own move
    // The click waits in the event queue until this call; the table has moved by then, so it names
    // the new row.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), clicks);
    if (row >= 0)
        QCOMPARE(table.currentRow(), row);
    // Column 1 was current at the start and must be kept. The guard is needed because first()
    // requires a non-empty list.
    if (clicks)
        QCOMPARE(spy.first().first().value<QTableWidgetItem *>(), table.item(row, 1));
}

void TestLinkage::keyFilterEmptyTable()
{
    KEYPRESSFILTER filter;
    QTableWidget table(0, 2);
    table.installEventFilter(&filter);
    table.show();
    QSignalSpy spy(&table, &QTableWidget::itemClicked);
    QTest::keyClick(&table, Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

// Runs the whole chain: the key moves the table from row 0 to row 1, the move becomes a click, and
// the click posts 6000001. No filter is installed here; the window has to have done that itself.
void TestLinkage::arrowKeyLinksNextRow()
{
    QTableWidget *table = window->ztbTable;
    put(table, 0, {"600519", "a"});
    put(table, 1, {"000001", "b"});
    setBoxes(true, false, false, false);
    table->setCurrentCell(0, 1);
    fake.calls.clear();
    QTest::keyClick(table, Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(fake.calls, QStringList {postOf(6000001)});
    clear(table);
}

QTEST_MAIN(TestLinkage)
#include "tst_linkage.moc"
