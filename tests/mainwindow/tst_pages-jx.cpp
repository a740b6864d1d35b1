/*
 * Drives one page of the main window and checks what it shows, keeps and sends. Rows are handed
 * straight to the window, or a fake service answers its requests from routes set by the test;
 * headers, cells and buttons are then clicked, and tables, kept rows, signals and recorded
 * requests are compared. One window serves the whole run. init puts back routes, requests, flags
 * and sort state before each test, but table contents and typed times carry over, so tests that
 * depend on them clear them first. Answers arrive later from workers, so a test waits for rows,
 * finished runs or a worker count before it compares.
 */
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QtTest>

#include <memory>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"
#include "workers/sectors/jx.h"

using Counts = QMap<QString, int>;

namespace {
// The colour expected on a leader label in column 5 of the stock table.
const QColor PINK(254, 0, 254);
// The page gives this one text in two cases: a typed window that is no time, and an empty ranking
// that did not come from a failed run.
const QString BAD_WINDOW = QStringLiteral("时间错误!,必须为5的倍数:格式:09:25");

// A plate row: name, strength, change, count, speed, 3M net, turnover, main net, buy, sell, ratio, float, code.
QStringList plate(const QString &code, const QString &name, const QString &strength, const QString &turnover,
                  const QString &change = "1.02", const QString &net = "0")
{
    // Thirteen cells with the code last, so column(table, 12) reads the codes in the order shown.
    // Column 3 starts at "0" and is the cell that the later counts overwrite.
    return {name, strength, change, "0", "0.10", "100万", turnover, net, "2.00亿", "-1.50亿", "1.10", "300亿", code};
}

QStringList stock(const QString &code, const QString &name, const QString &leader, const QString &change = "1.5")
{
    // 27 cells, as many as the stock table has columns. All hold "1" except those whose order or
    // colour the tests look at, so an unexpected colour on a filler cell such as column 3 stands
    // out.
    QStringList row;
    for (int c = 0; c < 27; ++c)
        row << "1";
    row[0] = code;
    row[1] = name;
    row[2] = change;
    row[5] = leader;
    row[11] = "0.35";
    row[12] = "-120万";
    row[15] = "2.00亿";
    return row;
}

// Reads the code stored behind the first cell of each row, where the plate tables show only a
// name. A row without an item gives an empty string, so the list is always as long as the table
// and can be compared with a code column row by row.
QStringList userCodes(const QTableWidget *table)
{
    QStringList codes;
    for (int r = 0; r < table->rowCount(); ++r)
        codes << (table->item(r, 0) ? table->item(r, 0)->data(Qt::UserRole).toString() : QString());
    return codes;
}

// Earlier messages of the same test can add to this count, so a test that counts twice closes them
// in between.
int shown(const QString &text)
{
    return testsupport::timedMessages().count(text);
}
}

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the test of the same name. QObject has to stay the first base class for moc. The
// window, the service and the day chooser come from the fixture.
class TestPagesJx : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pageConstruction();
    void pageFillsFromService_data();
    void pageFillsFromService();
    void nonTradingDayClearsAndStartsNothing();
    void rankingSortsAndColours();
    void countsLandOnTheirPlateAfterAResort();
    void emptyRankingMessageOnlyWithoutFailure();
    void burstReason();
    void plateClickFillsSubPlatesReasonAndStocks();
    void stockTableColoursAndOrder();
    void stockTableSortPastTheRowKeepsOrder();
    void quickPlateClicksNeverMix();
    void subPlateClickAsksForItsStocks();
    void windowButtons_data();
    void windowButtons();
    void aDashedWindowReachesEveryRequest();
    void refreshTickFetchesTheLastPlateAgainAndLeaksNothing();
    void aFailedRefreshKeepsPlatesStocksAndReason();
    void aFailedSubPlateAnswerKeepsTheSubPlates();

private:
    void routeRanking();
    void routePlate();
    void clickCell(QTableWidget *table, int row, int column);

    // Raised once for each failure notice. init sets it back to 0, so a test reads only the
    // notices told since it began, including late ones from runs still going.
    int failures = 0;
};

void TestPagesJx::initTestCase()
{
    // 10:32 in China, within trading hours.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(10, 32), Qt::OffsetFromUTC, 8 * 3600)));
    // Notices are counted instead of shown. This is set before the window is made, so those of its
    // start-up go the same way.
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    newWindow();
    // The three kinds of day the tests choose from: the 17th is only among the recent dates and
    // serves as the live day, the 16th is a past day, and the 18th is in neither list and stands
    // for a day without trading.
    window->historyDates = QStringList{"2024-05-16", "2024-05-15"};
    window->recentDates = QStringList{"2024-05-15", "2024-05-16", "2024-05-17"};
    window->stFlag = false;
    // The size and the show give the tables real geometry, which clickCell needs to hit a cell.
    window->resize(1600, 900);
    window->show();
}

void TestPagesJx::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Without this, a notice told in the test before could hold back the one this test waits for.
    FailureNotifier::resetThrottle();
    failures = 0;
    window->sxFlag = false;
    window->jxBegin = false;
    // The remembered sort column and the header's indicator belong together: the column comes from
    // the member, the direction from the header. Both are put back, or rows would arrive in the
    // order the last test left. setSortIndicator does not emit sectionClicked, so nothing is
    // sorted here.
    window->jxSortColumn = 1;
    window->ggSortColumn = 5;
    window->ui->tableWidget1->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    window->ui->tableWidget3->horizontalHeader()->setSortIndicator(5, Qt::DescendingOrder);
    // With no plate remembered, a refresh tick asks for no stocks.
    window->ggSectorCode.clear();
}

void TestPagesJx::cleanup()
{
    closeTimedMessages();
    checkConnections();
}

void TestPagesJx::cleanupTestCase()
{
    // The workers must be gone before the fixture is taken down, since they still report to the
    // window and talk to the service.
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, 0, 20000);
    leaveFixture();
}

void TestPagesJx::routeRanking()
{
    // The general route answers an empty ranking for every page except Index 0, which the next
    // route serves. The page after the first is therefore empty and the paging ends there, which
    // is why a full run makes two ranking requests.
    service.routeFile(vrn::PATH, {{"a", "RealRankingInfo"}}, "sectors/ranking_empty.json");
    service.routeFile(vrn::PATH, {{"a", "RealRankingInfo"}, {"Index", "0"}}, "sectors/ranking_p1.json");
    // The counts of a whole day. 801003 has no route on purpose: its count stays at 0 while the
    // plates around it get theirs.
    for (const char *code : {"801001", "801002", "801004"})
        service.routeFile(vrn::PATH, {{"a", "ZhiShuStockList_W8"}, {"PlateID", code}, {"Index", "0"}, {"st", "40"}},
                          QStringLiteral("sectors/count_%1.json").arg(code));
    // The same count files for a typed window, which the service sees as Isst=1 and a start of
    // 0925. A window beginning at another time would find no count here.
    for (const char *code : {"801001", "801002", "801004"})
        service.routeFile(vrn::PATH, {{"a", "ZhiShuStockList_W8"}, {"PlateID", code}, {"Index", "0"}, {"Isst", "1"},
                                      {"RStart", "0925"}},
                          QStringLiteral("sectors/count_%1.json").arg(code));
}

// Answers for everything a plate click asks. Both reason routes are set, so a test can pick a past
// or a live day. The stock list shares its "a" value with the count requests, and UserID tells the
// two apart.
void TestPagesJx::routePlate()
{
    service.routeFile(vrn::PATH, {{"a", "GetDayBaseFaceListZDEvnArt"}}, "sectors/bfyy_history.json");
    service.routeFile(vrn::PATH, {{"a", "GetBaseFaceListZDEvnArtNew"}}, "sectors/bfyy_live.json");
    service.routeFile(vrn::PATH, {{"a", "SonPlate_Info"}}, "sectors/zbk.json");
    service.routeFile(vrn::PATH, {{"a", "ZhiShuStockList_W8"}, {"UserID", "1000001"}}, "sectors/gg_filters.json");
}

void TestPagesJx::clickCell(QTableWidget *table, int row, int col)
{
    // The cell must hold an item and lie in the visible part of the table. visualItemRect gives
    // viewport coordinates, so the click goes to the viewport and not to the table itself.
    const QRect rect = table->visualItemRect(table->item(row, col));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestPagesJx::pageConstruction()
{
    Ui_Widget *ui = window->ui;
    QWidget *page = window->pageWidget(0);
    for (QTableWidget *t : {ui->tableWidget1, ui->tableWidget2, ui->tableWidget3})
        QVERIFY(page->isAncestorOf(t));
    QCOMPARE(ui->tableWidget1->columnCount(), 13);
    QCOMPARE(ui->tableWidget1->horizontalHeaderItem(3)->text(), QStringLiteral("总涨\n停数"));
    QCOMPARE(ui->tableWidget1->columnWidth(9), 71);
    // The section under the arrow has room for its label beside the arrow the style draws.
    for (QTableWidget *t : {ui->tableWidget1, ui->tableWidget2}) {
        QHeaderView *header = t->horizontalHeader();
        const int section = header->sortIndicatorSection();
        QStyleOptionHeader option;
        option.initFrom(header);
        // The style works out the arrow from this option, so it gets the real section width and a
        // sort direction, as when the header paints itself. A label of 40 pixels and an arrow of
        // 12 would need a section of at least 52.
        option.rect = QRect(0, 0, header->sectionSize(section), header->sizeHint().height());
        option.sortIndicator = QStyleOptionHeader::SortDown;
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
        const int arrow = header->style()->subElementRect(QStyle::SE_HeaderArrow, &option, header).width();
        const int label = header->fontMetrics().horizontalAdvance(t->horizontalHeaderItem(section)->text());
        QVERIFY2(header->sectionSize(section) >= label + arrow,
                 qPrintable(QStringLiteral("%1: %2 < %3 + %4").arg(t->objectName()).arg(header->sectionSize(section))
                                .arg(label).arg(arrow)));
    }
    QCOMPARE(ui->tableWidget2->columnCount(), 2);
    QVERIFY(!ui->tableWidget2->horizontalHeader()->sectionsMovable());
    QCOMPARE(ui->tableWidget3->columnCount(), 27);
    QCOMPARE(ui->tableWidget3->horizontalHeaderItem(17)->text(), QStringLiteral(">3百万\n大单净额"));
    QCOMPARE(ui->tableWidget3->columnWidth(24), 135);
    // init has just set the indicators of tableWidget1 and tableWidget3, so only the one of
    // tableWidget2 is seen here as the page built it.
    const QList<QPair<QTableWidget *, int>> indicators{{ui->tableWidget1, 1}, {ui->tableWidget2, 1},
                                                      {ui->tableWidget3, 5}};
    for (const auto &i : indicators) {
        QCOMPARE(i.first->horizontalHeader()->sortIndicatorSection(), i.second);
        QCOMPARE(i.first->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(i.first->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
    auto *layout = qobject_cast<QHBoxLayout *>(page->layout());
    QVERIFY(layout);
    // Stretch factors out of 14: of 1400 spare pixels the three parts would get 500, 100 and 800,
    // as far as their minimum sizes allow.
    QCOMPARE((QList<int>{layout->stretch(0), layout->stretch(1), layout->stretch(2)}), (QList<int>{5, 1, 8}));
    QCOMPARE(window->jxStartTimeEdit->placeholderText(), QStringLiteral("精选09:25"));
    QCOMPARE(window->jxEndTimeEdit->placeholderText(), QStringLiteral("精选15:00"));
    QCOMPARE(window->jxTimeRangeButton->text(), QStringLiteral("获取精选时刻段数据"));
    QCOMPARE(window->jxRestoreButton->text(), QStringLiteral("还原精选时刻"));
    // The screen's share, or the room the placeholder and caption need where the share would cut them.
    QLineEdit *start = window->jxStartTimeEdit;
    // With a screen 1920 wide the share is 192 / 2.1, cut to 91. A placeholder of 100 pixels needs
    // 114, so 114 would win.
    QCOMPARE(start->width(), qMax(int(window->screenWidth * 0.1 / 2.1),
                                  start->fontMetrics().horizontalAdvance(start->placeholderText()) + 14));
    QCOMPARE(window->jxEndTimeEdit->width(), start->width());
    QCOMPARE(window->jxTimeRangeButton->width(),
             qMax(int(window->screenWidth * 0.1), window->jxTimeRangeButton->sizeHint().width()));
    QVERIFY(window->bottomTimeSlot->isAncestorOf(window->jxRestoreButton));
}

// The whole query is compared as text, so the order of its parameters counts too. A past day
// differs from the live one only by the Date at the end.
void TestPagesJx::pageFillsFromService_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QByteArray>("firstQuery");
    QTest::newRow("live") << "2024-05-17"
                          << QByteArray("Order=1&a=RealRankingInfo&st=60&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=0"
                                        "&ZSType=7");
    QTest::newRow("history") << "2024-05-16"
                             << QByteArray("Order=1&a=RealRankingInfo&st=60&Type=1&c=ZhiShuRanking&PhoneOSNew=1"
                                           "&Index=0&ZSType=7&Date=2024-05-16");
}

void TestPagesJx::pageFillsFromService()
{
    QFETCH(QString, day);
    QFETCH(QByteArray, firstQuery);
    routeRanking();
    // The row run before this one leaves four plates behind, which would satisfy the wait for four
    // rows at once.
    window->ui->tableWidget1->setRowCount(0);
    window->jxStartTimeEdit->setText("09:30");
    window->jxEndTimeEdit->setText("10:00");
    // Set together with the typed times to show that the radio still passes false as argument 5.
    window->jxBegin = true;
    chooseDay(day);
    QSignalSpy starts(window.get(), &Widget::startJx);
    // setChecked on a radio that is already checked emits no toggled signal, so from the second
    // data row on the slot has to be called directly.
    if (window->ui->radioButton_jx->isChecked())
        QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_jx_toggled", Q_ARG(bool, true)));
    else
        window->ui->radioButton_jx->setChecked(true);
    QCOMPARE(starts.size(), 1);
    // The radio always asks for the whole day; the typed window goes along as typed.
    QCOMPARE(starts.at(0).at(5).toBool(), false);
    QCOMPARE(starts.at(0).at(6).toString(), QStringLiteral("09:30"));
    QCOMPARE(starts.at(0).at(7).toString(), QStringLiteral("10:00"));
    QCOMPARE(window->pageStack->currentIndex(), 0);
    QVERIFY(!window->jxTimeRangeButton->isHidden());

    QTableWidget *table = window->ui->tableWidget1;
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 4, 20000);
    // Strength descending.
    QCOMPARE(column(table, 12), (QStringList{"801001", "801002", "801003", "801004"}));
    QCOMPARE(userCodes(table), column(table, 12));
    QCOMPARE(window->jxCodes, (QStringList{"801001", "801002", "801003", "801004"}));
    QCOMPARE(window->ui->spinBox1->maximum(), 4);
    // The counts come in after the ranking, each on its own plate.
    QTRY_COMPARE_WITH_TIMEOUT(column(table, 3), (QStringList{"1", "0", "0", "2"}), 20000);
    // The count must reach the kept rows as well as the cell, because a later sort fills the table
    // from the kept rows.
    QCOMPARE(window->jxRows.at(3).at(3), QStringLiteral("2"));
    QList<QByteArray> ranking;
    // The recorded requests also hold those for the counts, so the ranking ones are picked out
    // before they are compared.
    for (const RecordedRequest &r : service.requests())
        if (r.queryValue("a") == "RealRankingInfo")
            ranking << r.query;
    QCOMPARE(ranking.value(0), firstQuery);
    // One request for the filled page and one for the empty page that ends the paging.
    QCOMPARE(ranking.size(), 2);
}

void TestPagesJx::nonTradingDayClearsAndStartsNothing()
{
    routeRanking();
    Ui_Widget *ui = window->ui;
    // Puts a row in the table so that the clearing can be noticed.
    window->getJXdata({plate("801001", "甲", "5", "1亿")}, {"801001"}, {});
    chooseDay("2024-05-18");
    QSignalSpy starts(window.get(), &Widget::startJx);
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_jx_toggled", Q_ARG(bool, true)));
    QCOMPARE(starts.size(), 0);
    // The missing item shows that the cell's contents are gone; the number of rows is not checked.
    QCOMPARE(ui->tableWidget1->item(0, 0), nullptr);
    // The header's own check says the same.
    QVERIFY(shown(QStringLiteral("时间不在开盘日期内!")) >= 1);
    // The window button on such a day clears the same tables and sends nothing.
    window->jxStartTimeEdit->setText("09:30");
    window->jxEndTimeEdit->setText("10:00");
    window->jxTimeRangeButton->click();
    QCOMPARE(starts.size(), 0);
    // The button marks the window as begun even though nothing was sent on this day.
    QVERIFY(window->jxBegin);
}

void TestPagesJx::rankingSortsAndColours()
{
    QTableWidget *table = window->ui->tableWidget1;
    // The header and the member are set as a pair, as in init, because getJXdata takes the
    // direction from one and the column from the other.
    table->horizontalHeader()->setSortIndicator(6, Qt::DescendingOrder);
    window->jxSortColumn = 6;
    // Two plates share the name 甲, and a map from name to code can hold only one of them, so the
    // code has to come from the row itself.
    const Rows rows{plate("801001", "甲", "9.5", "9800万", "-0.35"), plate("801002", "乙", "10.25", "1.25亿", "1.02"),
                    plate("801003", "甲", "3", "0", "0", "-1")};
    window->getJXdata(rows, {"801001", "801002", "801003"}, {{"甲", "801003"}, {"乙", "801002"}});
    // Amounts are compared by value with their unit: 1.25亿 is 125,000,000 and 9800万 is 98,000,000.
    // Compared as text, 9800万 would come first.
    QCOMPARE(column(table, 6), (QStringList{"1.25亿", "9800万", "0"}));
    // The rows are now 801002, 801001 and 801003. A change of 1.02 is red, -0.35 is green, and a
    // plain 0 is green too. The negative amounts in columns 7 and 9 are green as well, while the
    // strength keeps no colour of its own.
    QCOMPARE(foreground(table, 0, 2), RED);
    QCOMPARE(foreground(table, 1, 2), GREEN);
    QCOMPARE(foreground(table, 2, 2), GREEN);
    QCOMPARE(foreground(table, 2, 7), GREEN);
    QCOMPARE(foreground(table, 0, 9), GREEN);
    QVERIFY(!foreground(table, 0, 1).isValid());
    // Kept in the order shown.
    QCOMPARE(window->jxRows.at(0).at(12), QStringLiteral("801002"));

    // Ascending strength: 9.5 before 10.25. Two plates named alike keep their own codes.
    table->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    window->jxSortColumn = 1;
    // The code list and the name map may be empty, since the rows carry what is needed.
    window->getJXdata(rows, {}, {});
    QCOMPARE(column(table, 1), (QStringList{"3", "9.5", "10.25"}));
    // The two plates named 甲 may end up in either order, so the stored codes are compared with the
    // visible ones and not with a fixed list.
    emit table->horizontalHeader()->sectionClicked(0);
    QCOMPARE(userCodes(table), column(table, 12));
    // The row is found by its code, wherever the sort put it, and its -0.35 must still be green.
    QCOMPARE(foreground(table, column(table, 12).indexOf("801001"), 2), GREEN);
    // A header click sorts a copy: the kept rows stay as they were.
    QCOMPARE(window->jxRows.at(0).at(1), QStringLiteral("3"));
}

void TestPagesJx::countsLandOnTheirPlateAfterAResort()
{
    QTableWidget *table = window->ui->tableWidget1;
    window->getJXdata({plate("801001", "甲", "9", "1亿"), plate("801002", "乙", "8", "2亿"),
                       plate("801003", "丙", "7", "3亿")},
                      {}, {});
    // Emitting the signal by hand does not turn the indicator as a mouse click would, so the
    // direction is still the descending one from init.
    emit table->horizontalHeader()->sectionClicked(6); // turnover, descending
    QCOMPARE(column(table, 12), (QStringList{"801003", "801002", "801001"}));
    // Counts are matched by code, not by row. 801002 is not in the map and keeps its 0, and 999999
    // belongs to no plate and is ignored, so the column reads 1, 0, 5.
    window->getjxNumTJFinished({{"801001", 5}, {"801003", 1}, {"999999", 7}});
    QCOMPARE(column(table, 3), (QStringList{"1", "0", "5"}));
    // A second arrival rewrites the column; a later sort shows each plate with its count.
    window->getjxNumTJFinished({{"801001", 6}, {"801002", 2}, {"801003", 1}});
    emit table->horizontalHeader()->sectionClicked(3);
    QCOMPARE(column(table, 12), (QStringList{"801001", "801002", "801003"}));
    QCOMPARE(column(table, 3), (QStringList{"6", "2", "1"}));
}

void TestPagesJx::emptyRankingMessageOnlyWithoutFailure()
{
    // Handed over directly, with no failed run behind it, so the empty ranking is put down to the
    // typed window. The spin box keeps a maximum of 1, not 0.
    window->getJXdata({}, {}, {});
    QCOMPARE(shown(BAD_WINDOW), 1);
    QCOMPARE(window->ui->tableWidget1->rowCount(), 0);
    QCOMPARE(window->ui->spinBox1->maximum(), 1);
    // The messages so far are closed so that they do not mix with those of the failed run.
    closeTimedMessages();
    // A failed ranking is no time error: the failure notice tells, the table shows what arrived.
    service.route(vrn::PATH, {{"a", "RealRankingInfo"}}, "busy", 503);
    chooseDay("2024-05-17");
    // Made before the run starts, so that it can gather the messages that come up during it.
    const testsupport::ShownMessages messages;
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_jx_toggled", Q_ARG(bool, true)));
    QTRY_VERIFY_WITH_TIMEOUT(failures > 0, 20000);
    // The ranking is shown before its run's notice is told; the page's other runs have ended too.
    QVERIFY(testsupport::runsEnded());
    QCOMPARE(messages.texts().count(BAD_WINDOW), 0);
    QVERIFY(!window->jxFailedRun);
}

void TestPagesJx::burstReason()
{
    QLabel *label = window->ui->label_my;
    window->getbfyyFinished("<b>订单</b>", "5");
    QCOMPARE(label->text(), QStringLiteral("爆发原因:<b>订单</b>"));
    // Plain text keeps tags in the service's answer visible as typed instead of rendering them.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // An empty reason clears the label completely, the prefix included.
    window->getbfyyFinished("", "5");
    QVERIFY(label->text().isEmpty());
}

void TestPagesJx::plateClickFillsSubPlatesReasonAndStocks()
{
    routePlate();
    chooseDay("2024-05-16");
    // Strength 9 comes before 8, so 801002 stands in row 1, the row clicked below.
    window->getJXdata({plate("801001", "甲", "9", "1亿"), plate("801002", "乙", "8", "2亿")}, {}, {});
    // Emptied so that the wait for nine rows can only be met by the answer to this click.
    window->ui->tableWidget3->setRowCount(0);
    QSignalSpy bfyy(window.get(), &Widget::startbfyy);
    QSignalSpy zbk(window.get(), &Widget::startZbk);
    QSignalSpy gg(window.get(), &Widget::startGg);
    clickCell(window->ui->tableWidget1, 1, 0);
    QCOMPARE(bfyy.size(), 1);
    QCOMPARE(bfyy.at(0), (QList<QVariant>{"801002", "2024-05-16", false}));
    QCOMPARE(zbk.size(), 1);
    // One click emits one start for the reason, one for the sub-plates and one for the stocks,
    // each before any answer has arrived.
    QCOMPARE(gg.size(), 1);
    QCOMPARE(gg.at(0).at(0).toString(), QStringLiteral("801002"));
    QCOMPARE(window->zbkSectorCode, QStringLiteral("801002"));
    QCOMPARE(window->ggSectorCode, QStringLiteral("801002"));
    QTRY_COMPARE_WITH_TIMEOUT(window->ui->label_my->text(), QStringLiteral("爆发原因:前一日"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->ui->tableWidget2->rowCount(), 3, 20000);
    QCOMPARE(userCodes(window->ui->tableWidget2), (QStringList{"801100", "801101", "801102"}));
    QTRY_COMPARE_WITH_TIMEOUT(window->ui->tableWidget3->rowCount(), 9, 20000);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("9"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    // A past day's stock list: history host paging by 45.
    bool history = false;
    // Each matching request overwrites the result, so the last stock request decides, and no
    // matching request at all leaves it false.
    for (const RecordedRequest &r : service.requests())
        if (r.queryValue("UserID") == "1000001")
            history = r.queryValue("st") == "45" && r.queryValue("Date") == "2024-05-16";
    QVERIFY(history);
}

void TestPagesJx::stockTableColoursAndOrder()
{
    QTableWidget *table = window->ui->tableWidget3;
    window->zxgCodes = QStringList{"300002"};
    // The colour is one decimal number with red in the lowest byte, then green, then blue: 10 +
    // 5120 + 1966080 = 1971210, read back below as QColor(10, 20, 30).
    window->zxgColor = QString::number(10 + 256 * 20 + 65536 * 30);
    window->getGGdata({stock("300001", "甲", "龙二", "-1.2"), stock("300002", "乙", ""), stock("600001", "丙", "龙一", "0.35")});
    // Column 5 keeps the service's order.
    QCOMPARE(column(table, 0), (QStringList{"300001", "300002", "600001"}));
    // The names show three cases: 300001 is orange, 300002 takes the colour set for zxgCodes, and
    // 600001 has none.
    QCOMPARE(foreground(table, 0, 1), ORANGE);
    QCOMPARE(foreground(table, 1, 1), QColor(10, 20, 30));
    QVERIFY(!foreground(table, 2, 1).isValid());
    QCOMPARE(foreground(table, 0, 2), GREEN);
    QCOMPARE(foreground(table, 2, 2), GREEN); // 0.35 begins with 0
    QCOMPARE(foreground(table, 1, 2), RED);
    QCOMPARE(foreground(table, 0, 11), GREEN);
    QCOMPARE(foreground(table, 0, 12), GREEN);
    QCOMPARE(foreground(table, 0, 15), RED);
    QCOMPARE(foreground(table, 0, 5), PINK);
    QVERIFY(!foreground(table, 0, 3).isValid());
    // A click on 领涨 ranks the leaders, empty labels last.
    emit table->horizontalHeader()->sectionClicked(5);
    // The leaders go from first to second although the indicator points down. Reversing the list
    // for a descending header would put the empty label on top.
    QCOMPARE(column(table, 5), (QStringList{"龙一", "龙二", ""}));
    emit table->horizontalHeader()->sectionClicked(2);
    // The changes 1.5, 0.35 and -1.2 in descending order.
    QCOMPARE(column(table, 0), (QStringList{"300002", "600001", "300001"}));
    // The remembered column orders the next result.
    window->getGGdata({stock("000001", "丁", "", "3"), stock("000002", "戊", "", "9")});
    QCOMPARE(column(table, 0), (QStringList{"000002", "000001"}));
    window->getGGdata({});
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

// A remembered column can lie beyond the cells of a row: 40 with 27 cells, 20 with 13. Such a
// column must not be read; the rows stay in the order they came.
void TestPagesJx::stockTableSortPastTheRowKeepsOrder()
{
    window->ggSortColumn = 40;
    window->getGGdata({stock("000002", "b", ""), stock("000001", "a", "")});
    QCOMPARE(column(window->ui->tableWidget3, 0), (QStringList{"000002", "000001"}));
    window->jxSortColumn = 20;
    window->getJXdata({plate("801002", "b", "1", "1"), plate("801001", "a", "2", "2")}, {}, {});
    QCOMPARE(column(window->ui->tableWidget1, 12), (QStringList{"801002", "801001"}));
}

void TestPagesJx::quickPlateClicksNeverMix()
{
    // The first plate's stocks are slow to come; they must not replace the second plate's.
    service.hang(vrn::PATH, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801001"}});
    service.route(vrn::PATH, {{"a", "ZhiShuStockList_W8"}, {"PlateID", "801002"}},
                  "{\"list\":[[\"600519\",\"贵州茅台\"]]}");
    chooseDay("2024-05-17");
    // Workers of earlier tests would be counted below, so they have to end first.
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, 0, 30000);
    const int before = 0;
    // Both starts come without a return to the event loop, so the second plate is chosen before
    // the first can have shown anything.
    window->startPlateStocks("801001");
    window->startPlateStocks("801002");
    QTRY_COMPARE_WITH_TIMEOUT(column(window->ui->tableWidget3, 0), QStringList{"600519"}, 20000);
    // The second plate's worker has ended; the one left is still waiting for the first plate.
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, before + 1, 20000);
    // The slow reply ends when the service goes away; its stocks are dropped and its worker goes too.
    const quint16 port = service.port();
    service.stop();
    QVERIFY(service.start(port));
    // A worker's rows reach the window before the news of its end.
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, before, 20000);
    // Zero workers means that any rows of the first plate have already reached the window, so the
    // table can no longer change because of them.
    QCOMPARE(column(window->ui->tableWidget3, 0), QStringList{"600519"});
}

void TestPagesJx::subPlateClickAsksForItsStocks()
{
    routePlate();
    chooseDay("2024-05-17");
    // The codes come in a list of their own and are stored behind the names, as the click below
    // shows.
    window->getZBKdata(Rows{{"子A", "13"}, {"子B", "-12"}}, QStringList{"801100", "801101"});
    QTableWidget *subPlates = window->ui->tableWidget2;
    QCOMPARE(subPlates->horizontalHeader()->sortIndicatorSection(), 1);
    // The header has turned its indicator before it reports the click.
    subPlates->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    emit subPlates->horizontalHeader()->sectionClicked(1);
    // Compared as numbers, -12 comes before 13.
    QCOMPARE(column(subPlates, 0), (QStringList{"子B", "子A"}));
    // Column 0 does not sort.
    emit subPlates->horizontalHeader()->sectionClicked(0);
    QCOMPARE(column(subPlates, 0), (QStringList{"子B", "子A"}));
    QSignalSpy gg(window.get(), &Widget::startGg);
    QSignalSpy bfyy(window.get(), &Widget::startbfyy);
    // Row 0 is 子B since the sort, so the request must carry 801101; the stored code has moved
    // along with its row.
    clickCell(subPlates, 0, 0);
    QCOMPARE(gg.size(), 1);
    QCOMPARE(gg.at(0).at(0).toString(), QStringLiteral("801101"));
    // A sub-plate asks for its stocks only; the burst reason stays that of the plate.
    QCOMPARE(bfyy.size(), 0);
    // This overload empties the table and leaves the indicator on column 1.
    window->getZBKdata(false);
    QCOMPARE(subPlates->rowCount(), 0);
    QCOMPARE(subPlates->horizontalHeader()->sortIndicatorSection(), 1);
}

void TestPagesJx::windowButtons_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("sent");
    // The start has a full-width colon, which is accepted like the plain one.
    QTest::newRow("window") << u8"09：25" << "10:30" << "获取成功!" << true;
    QTest::newRow("empty end") << "09:25" << "" << "输入不能为空!" << false;
    QTest::newRow("not a time") << "09:25" << "10:3" << BAD_WINDOW << false;
    // Sent as typed, this text would add a second Index parameter to the query, so it has to be
    // refused as a whole.
    QTest::newRow("text in the time") << "09:25" << "1030&Index=0" << BAD_WINDOW << false;
}

void TestPagesJx::windowButtons()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(bool, sent);
    routeRanking();
    chooseDay("2024-05-17");
    window->jxStartTimeEdit->setText(start);
    window->jxEndTimeEdit->setText(end);
    QSignalSpy starts(window.get(), &Widget::startJx);
    // Counts finished runs, so that the test can wait for as many ends as there were starts.
    QSignalSpy done(window->jxWorker, &JX::scrapyFinished);
    window->jxTimeRangeButton->click();
    QCOMPARE(shown(message), 1);
    QCOMPARE(starts.size(), sent ? 1 : 0);
    // Input that is refused leaves the window not begun.
    QCOMPARE(window->jxBegin, sent);
    if (sent) {
        // The times travel in the signal just as typed, full-width colon included, and argument 5
        // says that a window is wanted. They become 0925 and 1030 only in the request.
        QCOMPARE(starts.at(0), (QList<QVariant>{false, false, false, true, "2024-05-17", true, start, end}));
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
        QByteArrayList windows;
        for (const RecordedRequest &r : service.requests())
            if (r.queryValue("a") == "RealRankingInfo")
                windows << r.queryValue("RStart") + "-" + r.queryValue("REnd");
        QCOMPARE(windows.value(0), QByteArray("0925-1030"));
    }
    closeTimedMessages();
    // sxFlag comes out as the first argument of startJx: false in the first start above, true in
    // the one the restore button makes.
    window->sxFlag = true;
    window->jxRestoreButton->click();
    QCOMPARE(shown(QStringLiteral("还原成功!")), 1);
    QVERIFY(window->jxStartTimeEdit->text().isEmpty());
    QVERIFY(!window->jxBegin);
    // Restoring asks for the whole day again with both times empty. last() is used because the
    // refused rows have only this one start.
    QCOMPARE(starts.last(), (QList<QVariant>{true, false, false, true, "2024-05-17", false, "", ""}));
    window->sxFlag = false;
    // A refresh by the page's timer would add starts during the wait. Waiting for every run to
    // finish keeps them out of the next test.
    window->stopPageTimers(false);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), starts.size(), 20000);
}

void TestPagesJx::aDashedWindowReachesEveryRequest()
{
    routeRanking();
    routePlate();
    chooseDay("2024-05-17");
    window->jxStartTimeEdit->setText("09-25");
    window->jxEndTimeEdit->setText("10-30");
    QSignalSpy done(window->jxWorker, &JX::scrapyFinished);
    // The check below goes through every recorded request, so those made before the button was
    // pressed are dropped.
    service.clearRequests();
    window->jxTimeRangeButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    window->startPlateStocks(QStringLiteral("801001"));
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, 0, 20000);
    // The ranking, the plates' counts and the plate's stocks all ask for the same window.
    QStringList kinds;
    for (const RecordedRequest &r : service.requests()) {
        // Requests without an end time take no window and are left out.
        if (r.queryValue("REnd").isEmpty())
            continue;
        // Stocks and counts share their "a" value, so UserID decides between them, as in
        // routePlate.
        const QString kind = r.queryValue("a") == "RealRankingInfo" ? "ranking"
                             : r.query.contains("UserID=")           ? "stocks"
                                                                     : "counts";
        QVERIFY2(r.queryValue("RStart") == "0925" && r.queryValue("REnd") == "1030", r.target.constData());
        if (!kinds.contains(kind))
            kinds << kind;
    }
    kinds.sort();
    // Proves that all three kinds were seen. Without it the loop would also pass if no request had
    // carried a window.
    QCOMPARE(kinds, (QStringList{"counts", "ranking", "stocks"}));
    // init does not clear the typed times, so later tests would send this window with their own
    // requests.
    window->jxStartTimeEdit->clear();
    window->jxEndTimeEdit->clear();
    window->jxBegin = false;
}

void TestPagesJx::refreshTickFetchesTheLastPlateAgainAndLeaksNothing()
{
    routeRanking();
    routePlate();
    chooseDay("2024-05-17");
    // Set directly, without a click: a tick has to take the plate from this member. The stock
    // route does not name a plate, so 801009 gets an answer too.
    window->ggSectorCode = "801009";
    QSignalSpy starts(window.get(), &Widget::startJx);
    QSignalSpy gg(window.get(), &Widget::startGg);
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, 0, 30000);
    const int before = 0;
    // The ticks follow each other without a return to the event loop. The counts below are signals
    // emitted, not runs finished.
    for (int tick = 0; tick < 5; ++tick)
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onPageRefreshTimer"));
    QCOMPARE(starts.size(), 5);
    QCOMPARE(gg.size(), 5);
    for (const QList<QVariant> &args : gg)
        QCOMPARE(args.at(0).toString(), QStringLiteral("801009"));
    // Five ticks may start several workers, and all of them have to be gone in the end.
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, before, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->ui->tableWidget3->rowCount(), 9, 20000);
    // A tick before any plate was picked only runs the page.
    window->ggSectorCode.clear();
    QVERIFY(QMetaObject::invokeMethod(window.get(), "onPageRefreshTimer"));
    QCOMPARE(gg.size(), 5);
}

// A refresh tick whose ranking answers an empty body and whose plate stocks an HTML page keeps what the page showed:
// the plates, the stocks, their kept rows and the burst reason of the plate still shown. An empty answer empties.
void TestPagesJx::aFailedRefreshKeepsPlatesStocksAndReason()
{
    // A run of the test before, or a start it left waiting, would answer after the routes below change.
    QVERIFY(testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 60000));
    routeRanking();
    routePlate();
    chooseDay("2024-05-17");
    // Rows of the tests before count for nothing.
    window->ui->tableWidget1->setRowCount(0);
    window->ui->tableWidget3->setRowCount(0);
    window->ggRows.clear();
    window->ui->label_my->clear();
    // Nor what the window remembers of them: a run failed by a leftover of those tests must still show.
    window->forgetShownRuns();
    // The ranking's results, seen as the worker sends them (after the window's own connection has posted them).
    QSignalSpy ranking(window->jxWorker, &JX::scrapyFinished);
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_jx_toggled", Q_ARG(bool, true)));
    // The test makes the refresh ticks itself; on a slow machine the page's own timer would add runs between steps.
    window->stopPageTimers(false);
    QTRY_VERIFY_WITH_TIMEOUT(!ranking.isEmpty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(window->ui->tableWidget1->rowCount() > 1, 20000);
    // A leftover of the tests before may have failed that run: once every run has ended, one more is a good run.
    QVERIFY(testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 60000));
    // Runs from before are in the spy already, so the next wait needs a result beyond this number.
    const int first = ranking.size();
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_jx_toggled", Q_ARG(bool, true)));
    window->stopPageTimers(false);
    QTRY_VERIFY_WITH_TIMEOUT(ranking.size() > first, 20000);
    QVERIFY(testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 60000));
    // The click brings the stocks and the reason, and makes this plate the one that the refresh
    // tick asks for again.
    clickCell(window->ui->tableWidget1, 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(window->ui->tableWidget3->rowCount() > 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->ui->label_my->text().isEmpty(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, 0, 20000);
    // Every good run has ended, a start kept behind one included: what shows is the answer to the page's request.
    QVERIFY(testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 60000));
    QCoreApplication::processEvents();
    // What the page shows after the good runs. It is taken only now, when nothing is left that
    // could still change it, and compared after the failed refresh.
    const QString count = window->ui->lineEdit_num->text();
    const QStringList plates = column(window->ui->tableWidget1, 12);
    const QStringList stocks = column(window->ui->tableWidget3, 0);
    const QString reason = window->ui->label_my->text();
    const int filled = ranking.size();

    // The good routes have to go first, or one of them could still answer the refresh.
    service.clearRoutes();
    service.route(vrn::PATH, {{"a", "RealRankingInfo"}}, "");
    service.fault(vrn::PATH, {{"a", "ZhiShuStockList_W8"}}, Fault::Html);
    QVERIFY(QMetaObject::invokeMethod(window.get(), "onPageRefreshTimer"));
    // The tick starts the stock worker at once. Checked here, it keeps the wait for 0 below from
    // passing before the worker has begun.
    QCOMPARE(window->ggWorkersAlive, 1);
    // Both runs ended: their results were posted to the window before these counts changed.
    QTRY_COMPARE_WITH_TIMEOUT(ranking.size(), filled + 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, 0, 20000);
    QCoreApplication::processEvents();
    QCOMPARE(column(window->ui->tableWidget1, 12), plates);
    // The kept rows matter as much as the cells, since a header click fills the table from them.
    // Had they been lost, the plates would vanish at the next sort.
    QCOMPARE(window->jxRows.size(), plates.size());
    QCOMPARE(column(window->ui->tableWidget3, 0), stocks);
    QCOMPARE(window->ggRows.size(), stocks.size());
    QCOMPARE(window->ui->lineEdit_num->text(), count);
    QCOMPARE(window->ui->label_my->text(), reason);
    QVERIFY(failures > 0);

    // A successful empty answer empties both.
    service.clearRoutes();
    // Unlike the empty body above, this is a proper answer that lists no plates, and the page must
    // follow it.
    service.routeFile(vrn::PATH, {{"a", "RealRankingInfo"}}, "sectors/ranking_empty.json");
    service.routeFile(vrn::PATH, {{"a", "ZhiShuStockList_W8"}}, "sectors/gg_empty.json");
    QVERIFY(QMetaObject::invokeMethod(window.get(), "onPageRefreshTimer"));
    QTRY_COMPARE_WITH_TIMEOUT(window->ui->tableWidget1->rowCount(), 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->ui->tableWidget3->rowCount(), 0, 20000);
    QVERIFY(window->jxRows.isEmpty());
    QVERIFY(window->ggRows.isEmpty());
}

// The plate clicked again whose sub-plates answer an HTML page keeps the sub-plates it showed, with the one notice;
// an empty answer empties them.
void TestPagesJx::aFailedSubPlateAnswerKeepsTheSubPlates()
{
    // Names the plate as well as the request, so it singles out this plate's sub-plates from the
    // general route in routePlate and leaves the stocks and the reason alone.
    const QMap<QString, QString> subPlatesOf{{"a", "SonPlate_Info"}, {"PlateID", "801001"}};
    routePlate();
    chooseDay("2024-05-17");
    window->getJXdata({plate("801001", "甲", "9", "1亿")}, {}, {});
    QTableWidget *subPlates = window->ui->tableWidget2;
    // Emptied so that the three codes waited for can only come from this click.
    subPlates->setRowCount(0);
    clickCell(window->ui->tableWidget1, 0, 0);
    QTRY_COMPARE_WITH_TIMEOUT(userCodes(subPlates), (QStringList{"801100", "801101", "801102"}), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, 0, 20000);
    // Notices of the window's start-up, when this test runs alone, count for nothing.
    QCoreApplication::processEvents();
    FailureNotifier::resetThrottle();
    failures = 0;
    // Compared after the failed answer, to show that the kept rows stay the same along with the
    // cells.
    const QList<QStringList> kept = window->zbkRows;

    service.fault(vrn::PATH, subPlatesOf, Fault::Html);
    clickCell(window->ui->tableWidget1, 0, 0);
    // Passes as soon as the first notice is told. A second one from the same click would be caught
    // by the last check of the test.
    QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, 0, 20000);
    QCoreApplication::processEvents();
    QCOMPARE(userCodes(subPlates), (QStringList{"801100", "801101", "801102"}));
    QCOMPARE(window->zbkRows, kept);

    // Clearing takes the fault away along with the good routes, so these are set again before the
    // empty answer is put on this one plate.
    service.clearRoutes();
    routePlate();
    service.route(vrn::PATH, subPlatesOf, "{\"List\":[]}");
    clickCell(window->ui->tableWidget1, 0, 0);
    QTRY_COMPARE_WITH_TIMEOUT(subPlates->rowCount(), 0, 20000);
    QVERIFY(window->zbkRows.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(window->ggWorkersAlive, 0, 20000);
    // The empty answer is a success and adds no notice, so the one from the failed answer is still
    // the only one.
    QCOMPARE(failures, 1);
}

// Builds the application object that widgets need before the first test runs. The moc output is
// included after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestPagesJx)
#include "tst_pages-jx.moc"
