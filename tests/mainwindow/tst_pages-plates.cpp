#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QtTest>

#include "common/clock.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

using testsupport::closeTimedMessages;
using testsupport::codesOf;
using testsupport::column;
using testsupport::foreground;

using Rows = QList<QStringList>;

namespace {
const QColor RED(255, 0, 0);
const QColor GREEN(0, 180, 0);
const QColor ORANGE(254, 69, 0);

const QString SURGE_PLATES = QStringLiteral("/api/surge_stock/plates");
const QString SURGE_STOCKS = QStringLiteral("/api/surge_stock/stocks");
// 2024-05-17 00:00 on the exchange's clock; 09:31:05 that day.
const QString MAY17 = QStringLiteral("1715875200");
const QString AT_0931_05 = QStringLiteral("1715909465");

// A hot-spot row: code, plate, board text, market value, limit-up seconds.
QStringList hotRow(const QString &code, const QString &plate, const QString &boards, const QString &value = "1.00亿",
                   const QString &time = "0")
{
    return {code, "股" + code.right(2), plate, "理由", boards, "9.90", "-1.20", time, "3.00", value, "解读"};
}
}

class TestPagesPlates : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void hotSpotPageConstruction();
    void hotSpotPageFromService();
    void hotSpotColoursAndTimes();
    void hotSpotBoardCountOrderAndKeptSort();
    void hotSpotPlateClick_data();
    void hotSpotPlateClick();
    void hotSpotEmptyResult();
};

void TestPagesPlates::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(17, 0))));
    newWindow();
    window->historyDates = QStringList{"2024-05-16", "2024-05-15", "2024-05-14"};
    window->recentDates = QStringList{"2024-05-14", "2024-05-15", "2024-05-16", "2024-05-17"};
    clearBoardFlags();
}

void TestPagesPlates::init()
{
    service.clearRoutes();
    service.clearRequests();
}

void TestPagesPlates::cleanup()
{
    closeTimedMessages();
    checkConnections();
}

void TestPagesPlates::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesPlates::hotSpotPageConstruction()
{
    QVERIFY(window->xgbrdjdGroupBox->isAncestorOf(window->xgbrdjdTable));
    QVERIFY(window->xgbrdjdPlateGroupBox->isAncestorOf(window->xgbrdjdPlateTable));
    QVERIFY(window->pageWidget(31)->isAncestorOf(window->xgbrdjdGroupBox));
    QVERIFY(window->xgbrdjdGroupBox->title().isEmpty());
    QCOMPARE(window->xgbrdjdTable->columnCount(), 11);
    QCOMPARE(window->xgbrdjdTable->horizontalHeaderItem(6)->text(), QStringLiteral("涨跌幅"));
    QCOMPARE(window->xgbrdjdTable->columnWidth(3), 337);
    QCOMPARE(window->xgbrdjdTable->columnWidth(10), 540);
    QCOMPARE(window->xgbrdjdTable->horizontalHeader()->sortIndicatorSection(), 4);
    QCOMPARE(window->xgbrdjdTable->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(window->xgbrdjdTable->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(window->xgbrdjdPlateTable->columnCount(), 2);
    QCOMPARE(window->xgbrdjdPlateTable->horizontalHeaderItem(0)->text(), QStringLiteral("板块"));
    QCOMPARE(window->xgbrdjdPlateTable->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(window->xgbrdjdPlateTable->contextMenuPolicy(), Qt::DefaultContextMenu);
    QVERIFY(!window->xgbrdjdPlateTable->horizontalHeader()->isSortIndicatorShown());
}

void TestPagesPlates::hotSpotPageFromService()
{
    service.routeFile(SURGE_PLATES, {{"date", MAY17}}, "xgbrdjd/plates.json");
    service.routeFile(SURGE_STOCKS, {{"date", "20240517"}}, "xgbrdjd/stocks.json");
    // A day that is no trading day is asked for too: the service says what it has.
    choose(window->ui->radioButton_xgbrdjd, QStringLiteral("2024-05-17"));
    QTRY_COMPARE_WITH_TIMEOUT(window->xgbrdjdRows.size(), 6, 20000);
    QCOMPARE(window->pageStack->currentIndex(), 31);
    QCOMPARE(targetsTo(SURGE_PLATES) + targetsTo(SURGE_STOCKS),
             (QStringList{SURGE_PLATES + "?date=" + MAY17, SURGE_STOCKS + "?date=20240517&normal=true&uplimit=true"}));
    QStringList surgeOrder;
    for (const RecordedRequest &r : service.requests())
        if (r.path.startsWith("/api/surge_stock/"))
            surgeOrder << QString::fromUtf8(r.path);
    QCOMPARE(surgeOrder, (QStringList{SURGE_PLATES, SURGE_STOCKS}));
    QCOMPARE(window->xgbrdjdGroupBox->title(), QStringLiteral("2024-05-17"));
    QCOMPARE(window->xgbrdjdPlateGroupBox->title(), QStringLiteral("2024-05-17"));
    // One row per stock and plate; the count is of rows.
    QCOMPARE(column(window->xgbrdjdTable, 0),
             (QStringList{"600001", "600001", "600001", "830002", "300001", "688001"}));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("6"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    QCOMPARE(column(window->xgbrdjdPlateTable, 0), (QStringList{"光伏", "机器人", "军工", "芯片"}));
    QCOMPARE(column(window->xgbrdjdPlateTable, 1), (QStringList{"2", "2", "1", "1"}));
    QCOMPARE(window->xgbrdjdTable->item(0, 7)->text(), QStringLiteral("09:31:05"));
    QCOMPARE(window->xgbrdjdTable->item(4, 7)->text(), QStringLiteral("--"));
    QCOMPARE(window->xgbrdjdRows.at(4).at(7), QStringLiteral("0"));
}

void TestPagesPlates::hotSpotColoursAndTimes()
{
    window->getxgbrdjdFinished(Rows{hotRow("300001", "A", "3", "1.00亿", AT_0931_05), hotRow("301002", "A", "2"),
                                    hotRow("310003", "A", "1"), hotRow("600004", "A", "")},
                               Rows{{"A", "4"}});
    QCOMPARE(column(window->xgbrdjdTable, 0), (QStringList{"300001", "301002", "310003", "600004"}));
    QCOMPARE(foreground(window->xgbrdjdTable, 0, 1), ORANGE);
    QCOMPARE(foreground(window->xgbrdjdTable, 1, 1), ORANGE);
    QCOMPARE(foreground(window->xgbrdjdTable, 2, 1), QColor());
    QCOMPARE(foreground(window->xgbrdjdTable, 3, 1), QColor());
    // Price and change are red whatever their sign; the rest keeps the default colour.
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(foreground(window->xgbrdjdTable, r, 5), RED);
        QCOMPARE(foreground(window->xgbrdjdTable, r, 6), RED);
        QCOMPARE(foreground(window->xgbrdjdTable, r, 8), QColor());
        QCOMPARE(foreground(window->xgbrdjdTable, r, 9), QColor());
    }
    QCOMPARE(column(window->xgbrdjdTable, 7), (QStringList{"09:31:05", "--", "--", "--"}));
    QCOMPARE(window->xgbrdjdPlateTable->item(0, 1)->text(), QStringLiteral("4"));
}

void TestPagesPlates::hotSpotBoardCountOrderAndKeptSort()
{
    window->xgbrdjdSortColumn = 4;
    window->xgbrdjdTable->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
    window->getxgbrdjdFinished(Rows{hotRow("600001", "A", ""), hotRow("600002", "A", "首板"),
                                    hotRow("600003", "A", "5天3板"), hotRow("600004", "A", "10天8板")},
                               {});
    QCOMPARE(column(window->xgbrdjdTable, 0), (QStringList{"600004", "600003", "600002", "600001"}));

    // The user's sort by market value, ascending, holds for the next result.
    // A new column starts descending; the second click follows the header's order.
    window->sortTableByColumnXGBRDJD(9);
    window->xgbrdjdTable->horizontalHeader()->setSortIndicator(9, Qt::AscendingOrder);
    window->sortTableByColumnXGBRDJD(9);
    QCOMPARE(window->xgbrdjdSortColumn, 9);
    window->getxgbrdjdFinished(Rows{hotRow("600001", "A", "", "1.20亿"), hotRow("600002", "A", "", "8000万"),
                                    hotRow("600003", "A", "", "35.00亿")},
                               {});
    QCOMPARE(column(window->xgbrdjdTable, 9), (QStringList{"8000万", "1.20亿", "35.00亿"}));
    QCOMPARE(codesOf(window->xgbrdjdRows), (QStringList{"600002", "600001", "600003"}));
    window->xgbrdjdSortColumn = 4;
    window->xgbrdjdTable->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
}

void TestPagesPlates::hotSpotPlateClick_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("plate with two stocks") << 0 << 0 << QStringList{"600001", "600003", "", ""};
    QTest::newRow("plate of one") << 1 << 0 << QStringList{"600002", "", "", ""};
    // A count cell names no plate.
    QTest::newRow("count cell") << 0 << 1 << QStringList{"", "", "", ""};
}

void TestPagesPlates::hotSpotPlateClick()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QStringList, codes);
    window->getxgbrdjdFinished(Rows{hotRow("600001", "机器人", "3", "1.00亿", AT_0931_05), hotRow("600002", "机器人板块", "2"),
                                    hotRow("600003", "机器人", "1"), hotRow("600004", "芯片", "")},
                               Rows{{"机器人", "2"}, {"机器人板块", "1"}, {"芯片", "1"}});
    emit window->xgbrdjdPlateTable->itemClicked(window->xgbrdjdPlateTable->item(row, column));
    QCOMPARE(testsupport::column(window->xgbrdjdTable, 0), codes);
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(codes.size() - codes.count(QString())));
    QCOMPARE(window->xgbrdjdRows.size(), 4);
    if (!codes.first().isEmpty()) {
        QCOMPARE(foreground(window->xgbrdjdTable, 0, 5), RED);
        QCOMPARE(window->xgbrdjdTable->item(0, 7)->text(), row == 0 ? QStringLiteral("09:31:05") : QStringLiteral("--"));
    }
    // A header click lists every kept row again.
    window->sortTableByColumnXGBRDJD(4);
    QCOMPARE(testsupport::column(window->xgbrdjdTable, 0).count(QString()), 0);
}

void TestPagesPlates::hotSpotEmptyResult()
{
    window->getxgbrdjdFinished(Rows{hotRow("600001", "A", "3")}, Rows{{"A", "1"}});
    window->getxgbrdjdFinished({}, {});
    QCOMPARE(window->xgbrdjdTable->rowCount(), 0);
    QCOMPARE(window->xgbrdjdPlateTable->rowCount(), 0);
    QVERIFY(window->xgbrdjdRows.isEmpty());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
}

QTEST_MAIN(TestPagesPlates)
#include "tst_pages-plates.moc"
