#include <memory>

#include <QCheckBox>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QStackedLayout>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakeurlopener.h"
#include "support/pagetest.h"

using namespace QtCharts;

namespace {
const char *const SERIES_KEYS[] = {"checkBox_szbl", "checkBox_dbcrcgl", "checkBox_dmqx", "checkBox_drqx", "checkBox_lbjs",
                                   "checkBox_ztjs", "checkBox_dtjs", "checkBox_ylgd", "checkBox_zxgd"};

QStringList fxbRow(const QString &code, const QString &name, const QString &net, const QString &boards)
{
    QStringList row;
    for (int c = 0; c < 30; ++c)
        row << QStringLiteral("1.2");
    row[0] = code;
    row[1] = name;
    row[5] = QStringLiteral("0");
    row[8] = boards;
    row[10] = net;
    row[24] = QStringLiteral("0");
    return row;
}

// Thirty trading days from 2024-02-01 on, every indicator a value of its own.
Rows moodRows()
{
    Rows rows;
    for (int i = 0; i < 30; ++i) {
        QStringList row {QDate(2024, 2, 1).addDays(i).toString(QStringLiteral("yyyyMMdd"))};
        for (int c = 1; c < 10; ++c)
            row << QString::number(c * 10 + i);
        rows << row;
    }
    return rows;
}

void writeSwitches(const QList<int> &values)
{
    QSettings ini(QStringLiteral("select.ini"), QSettings::IniFormat);
    for (int i = 0; i < 9; ++i)
        ini.setValue(QLatin1String(SERIES_KEYS[i]), values.at(i));
    ini.sync();
}

QList<int> savedSwitches()
{
    QSettings ini(QStringLiteral("select.ini"), QSettings::IniFormat);
    QList<int> values;
    for (const char *key : SERIES_KEYS)
        values << (ini.contains(QLatin1String(key)) ? ini.value(QLatin1String(key)).toInt() : -1);
    return values;
}
}

class TestPagesReview : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pagesAtStart();
    void bellwetherSortsAndColours();
    void bellwetherBoardSortAndEmptyList();
    void reviewTables();
    void switchBeforeDataSavesNothing();
    void failedDeliveryLeavesTheChartUnbuilt();
    void chartWithOneSeriesOff();
    void hoverPopup();
    void dayTicksLookAsTheDayAxisDrewThem();
    void chartPaintedOnlyOnceLaidOut();
    void pointerOverAMarkerShowsItsValue();
    void focusLeavingTheWindowRepaintsNoMarker();

private:
    // A window of its own for each test, gone at its end.
    void freshWindow();
    // A fresh window with every switch on.
    void windowWithEverySwitchOn();
    // The window on the mood page, shown and in focus; the filter sees the chart view's events.
    bool moodPageShown(QObject *viewFilter = nullptr);
    FakeUrlOpener opener;
};

void TestPagesReview::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 3, 15), QTime(17, 0))));
    setUrlOpener(&opener);
}

void TestPagesReview::cleanupTestCase()
{
    leaveFixture();
    setUrlOpener(nullptr);
}

void TestPagesReview::init()
{
    QFile::remove(QStringLiteral("select.ini"));
    opener.opened.clear();
}

void TestPagesReview::cleanup()
{
    window.reset();
}

void TestPagesReview::freshWindow()
{
    newWindow();
    testsupport::closeTimedMessages();
}

void TestPagesReview::windowWithEverySwitchOn()
{
    writeSwitches({1, 1, 1, 1, 1, 1, 1, 1, 1});
    freshWindow();
}

bool TestPagesReview::moodPageShown(QObject *viewFilter)
{
    window->loadScqxSwitches();
    window->pageStack->setCurrentIndex(42);
    if (viewFilter)
        window->scqxChartView->viewport()->installEventFilter(viewFilter);
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

void TestPagesReview::pagesAtStart()
{
    freshWindow();
    QHeaderView *header = window->fxbTable->horizontalHeader();
    QCOMPARE(window->fxbTable->columnCount(), 30);
    QCOMPARE(header->sortIndicatorSection(), 10);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(window->fxbTable->horizontalHeaderItem(24)->text(), QStringLiteral("300w\n大单净额"));
    QCOMPARE(window->fxbTable->columnWidth(10), 67);
    QCOMPARE(window->pmldGroupBox->title(), QStringLiteral("盘面亮点"));
    QCOMPARE(window->kqxyGroupBox->title(), QStringLiteral("亏钱效应"));
    QCOMPARE(window->pmldTable->columnCount(), 6);
    QCOMPARE(window->kqxyTable->horizontalHeaderItem(3)->text(), QStringLiteral("最大回撤"));
    // The chart is empty and its switches unticked until the page is chosen.
    QVERIFY(window->scqxChart->series().isEmpty());
    QVERIFY(window->scqxChart->axes().isEmpty());
    QCOMPARE(window->checkBox_szbl->text(), QStringLiteral("上涨比例"));
    QCOMPARE(window->checkBox_szbl->styleSheet(),
             QStringLiteral("QCheckBox { color: rgb(179, 154, 1);font:14px}QCheckBox::indicator {border: none;}"
                            "QCheckBox::indicator:checked { background: rgb(179, 154, 1);}"));
    QVERIFY(window->checkBox_ztjs->styleSheet().contains(QStringLiteral("rgb(236,19,9)")));
    QVERIFY(!window->checkBox_ztjs->isChecked());
    QCOMPARE(window->scqxChartBuilt, 0);
}

void TestPagesReview::bellwetherSortsAndColours()
{
    freshWindow();
    const Rows rows {fxbRow("600001", "甲", "9900万", "首板"), fxbRow("300001", "乙", "-500万", "2板"),
                     fxbRow("000001", "丙", "1.05亿", "5天4板"), fxbRow("688001", "丁", "-2.1亿", "3天2板")};
    window->getfxbFinished(rows);
    // By the main-force net amount, largest first.
    QCOMPARE(column(window->fxbTable, 0), (QStringList{"000001", "600001", "300001", "688001"}));
    QCOMPARE(window->fxbRows.at(0).at(0), QStringLiteral("000001"));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("4"));
    QCOMPARE(foreground(window->fxbTable, 2, 1), ORANGE);
    QVERIFY(foreground(window->fxbTable, 0, 1) != ORANGE);
    // Signed columns: "0" green, 1.2 red, a minus green; the price keeps the default colour.
    QCOMPARE(foreground(window->fxbTable, 0, 5), GREEN);
    QCOMPARE(foreground(window->fxbTable, 0, 6), RED);
    QCOMPARE(foreground(window->fxbTable, 0, 24), GREEN);
    QCOMPARE(foreground(window->fxbTable, 3, 10), GREEN);
    QCOMPARE(foreground(window->fxbTable, 0, 10), RED);
    QCOMPARE(foreground(window->fxbTable, 0, 16), RED);
    QVERIFY(!foreground(window->fxbTable, 0, 4).isValid());
    QVERIFY(!foreground(window->fxbTable, 0, 12).isValid());
}

void TestPagesReview::bellwetherBoardSortAndEmptyList()
{
    freshWindow();
    window->getfxbFinished({fxbRow("600001", "甲", "1万", "首板"), fxbRow("600002", "乙", "2万", "5天4板"),
                            fxbRow("600003", "丙", "3万", "3天2板")});
    window->fxbTable->horizontalHeader()->setSortIndicator(8, Qt::DescendingOrder);
    window->sortTableByColumnFXB(8);
    QCOMPARE(column(window->fxbTable, 8), (QStringList{"5天4板", "3天2板", "首板"}));
    // Fresh rows come in the order of the remembered column.
    window->getfxbFinished({fxbRow("600004", "丁", "1万", "首板"), fxbRow("600005", "戊", "2万", "7天6板")});
    QCOMPARE(column(window->fxbTable, 0), (QStringList{"600005", "600004"}));
    window->getfxbFinished({});
    QCOMPARE(window->fxbTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

void TestPagesReview::reviewTables()
{
    freshWindow();
    const Rows highlights {{"300001", "乙", "1700000000", "涨停", "机器人", "率先涨停"},
                           {"600001", "甲", "", "炸板", "芯片", "分歧"}};
    const Rows losses {{"300002", "丙", "0", "-12.5", "芯片"}, {"600002", "丁", "3.2", "-0.5", "算力"},
                       {"600003", "戊", "-1.5", "0", "汽车"}};
    window->ui->lineEdit_num->setText(QStringLiteral("7"));
    window->getpmslFinished(highlights, losses);
    // Epoch seconds at the market's clock: 1,700,000,000 is 06:13; no time is no clock time.
    QCOMPARE(column(window->pmldTable, 2), (QStringList{"06:13", "--"}));
    QCOMPARE(column(window->pmldTable, 5), (QStringList{"率先涨停", "分歧"}));
    QCOMPARE(foreground(window->pmldTable, 0, 1), ORANGE);
    QVERIFY(!foreground(window->pmldTable, 0, 3).isValid());
    QCOMPARE(foreground(window->kqxyTable, 0, 1), ORANGE);
    QCOMPARE(foreground(window->kqxyTable, 0, 2), GREEN);
    QCOMPARE(foreground(window->kqxyTable, 0, 3), GREEN);
    QCOMPARE(foreground(window->kqxyTable, 1, 2), RED);
    QCOMPARE(foreground(window->kqxyTable, 2, 3), GREEN);
    QVERIFY(!foreground(window->kqxyTable, 1, 4).isValid());
    // The kept rows are the worker's, for the export; the header's count is left alone.
    QCOMPARE(window->pmslPmldRows, highlights);
    QCOMPARE(window->pmslKqxyRows, losses);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("7"));
    // A header click does not reorder.
    window->kqxyTable->horizontalHeader()->sectionClicked(2);
    QCOMPARE(column(window->kqxyTable, 0), (QStringList{"300002", "600002", "600003"}));
    window->getpmslFinished({}, losses);
    QCOMPARE(window->pmldTable->rowCount(), 0);
    QCOMPARE(window->kqxyTable->rowCount(), 3);
}

void TestPagesReview::switchBeforeDataSavesNothing()
{
    freshWindow();
    window->checkBox_dmqx->setChecked(true);
    window->checkBox_dmqx->setChecked(false);
    QVERIFY(!QFile::exists(QStringLiteral("select.ini")));
    QVERIFY(window->scqxChart->series().isEmpty());
}

void TestPagesReview::failedDeliveryLeavesTheChartUnbuilt()
{
    freshWindow();
    QSignalSpy starts(window.get(), &Widget::startscqx);
    window->loadScqxSwitches();
    // No key in select.ini: every switch off.
    QCOMPARE(window->szblVisible, false);
    window->getscqxFinished({});
    QCOMPARE(window->scqxChartBuilt, 0);
    QVERIFY(opener.opened.isEmpty());
    // Choosing the page again fetches again; once built it only shows the chart.
    window->runPage(42, true);
    window->runPage(42, true);
    QCOMPARE(starts.size(), 2);
    window->getscqxFinished(moodRows());
    QCOMPARE(window->scqxChartBuilt, 1);
    window->runPage(42, true);
    QCOMPARE(starts.size(), 2);
    // With every switch off the chart holds only its axes: the days, the row of their ticks, the row of their labels
    // and the values.
    QVERIFY(window->scqxChart->series().isEmpty());
    QCOMPARE(window->scqxChart->axes().size(), 4);
    testsupport::closeTimedMessages();
}

void TestPagesReview::chartWithOneSeriesOff()
{
    // The switches are read at start-up with the other settings.
    writeSwitches({1, 1, 1, 1, 1, 0, 1, 1, 1});
    freshWindow();
    window->loadScqxSwitches();
    QVERIFY(window->checkBox_szbl->isChecked());
    QVERIFY(!window->checkBox_ztjs->isChecked());
    window->getscqxFinished(moodRows());
    QCOMPARE(window->scqxChart->series().size(), 16);
    QCOMPARE(opener.opened, (QList<QUrl>{QUrl(service.baseUrl() +
                                              "/site/tdx-pc-pcwebcall/page-qxzb.html?color=0&bkcolor=000000")}));
    QCOMPARE(window->scqxAxisX->categoriesLabels().size(), 30);
    QCOMPARE(window->scqxAxisX->categoriesLabels().first(), QStringLiteral("02-01"));
    // Thirty labels side by side do not fit: the day axis keeps every day but shows every second one in a row of
    // its own, counted back from the newest.
    QVERIFY(!window->scqxAxisX->labelsVisible());
    auto *labels = window->scqxChart->findChild<QCategoryAxis *>(QStringLiteral("scqxDayLabels"));
    QVERIFY(labels);
    QVERIFY(window->scqxChart->axes(Qt::Horizontal).contains(labels));
    QCOMPARE(labels->categoriesLabels().size(), 15);
    QCOMPARE(labels->categoriesLabels().first(), QStringLiteral("02-02"));
    QCOMPARE(labels->categoriesLabels().last(), QStringLiteral("03-01"));
    QCOMPARE(labels->endValue(QStringLiteral("03-01")), 29.0);
    QCOMPARE(labels->min(), window->scqxAxisX->min());
    QCOMPARE(labels->max(), window->scqxAxisX->max());
    QCOMPARE(window->scqxAxisY->min(), -20.0);
    QCOMPARE(window->scqxAxisY->max(), 165.0);
    QCOMPARE(window->lbjsSeries->count(), 30);
    QCOMPARE(window->lbjsSeries->at(3), QPointF(3, 23));
    QCOMPARE(window->lbjsSeries->color(), QColor(164, 157, 246));
    QCOMPARE(window->scqxChart->backgroundBrush().color(), QColor(44, 46, 48));

    window->checkBox_ztjs->setChecked(true);
    QCOMPARE(window->scqxChart->series().size(), 18);
    QVERIFY(window->ztjsSeries->isVisible());
    QCOMPARE(window->ztjsPoints->count(), 30);
    QCOMPARE(window->ztjsSeries->attachedAxes().size(), 2);
    for (QLegendMarker *marker : window->scqxChart->legend()->markers())
        QVERIFY(!marker->isVisible());
    QCOMPARE(savedSwitches(), (QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // Ticking again adds nothing twice.
    window->onCheckBox_ztjs_StateChanged(Qt::Checked);
    QCOMPARE(window->scqxChart->series().size(), 18);

    window->checkBox_dmqx->setChecked(false);
    QVERIFY(!window->dmqxSeries->isVisible());
    QVERIFY(!window->dmqxPoints->isVisible());
    QCOMPARE(window->scqxChart->series().size(), 18);
    QCOMPARE(savedSwitches(), (QList<int>{1, 1, 0, 1, 1, 1, 1, 1, 1}));
    QCOMPARE(QSettings(QStringLiteral("select.ini"), QSettings::IniFormat).value("checkBox_dmqx").toString(),
             QStringLiteral("0"));
    window->checkBox_dmqx->setChecked(true);
    QVERIFY(window->dmqxSeries->isVisible());
    QCOMPARE(savedSwitches().at(2), 1);
    // A second delivery does not build again.
    window->getscqxFinished(moodRows());
    QCOMPARE(window->scqxChart->series().size(), 18);
    QCOMPARE(opener.opened.size(), 1);
}

void TestPagesReview::hoverPopup()
{
    writeSwitches({1, 1, 1, 1, 1, 1, 1, 1, 1});
    freshWindow();
    window->loadScqxSwitches();
    window->getscqxFinished(moodRows());
    QLabel *popup = window->scqxPopupLabel;
    QVERIFY(popup);
    QVERIFY(popup->isWindow());
    emit window->lbjsPoints->hovered(QPointF(3, 12), true);
    QCOMPARE(popup->text(), QStringLiteral("● 连板家数:12"));
    QCOMPARE(popup->styleSheet(), QStringLiteral("color: rgb(164,157,246);font-size: 20px;border:none;"
                                                 "font-weight: bold; font-family: '黑体' "));
    QVERIFY(popup->isVisible());
    const QPoint pointer = QCursor::pos();
    QCOMPARE(popup->pos(), QPoint(pointer.x() - popup->width(), pointer.y() + 2 * popup->height()));
    emit window->lbjsPoints->hovered(QPointF(3, 12), false);
    QVERIFY(!popup->isVisible());
    emit window->szblPoints->hovered(QPointF(0, 57.5), true);
    QCOMPARE(popup->text(), QStringLiteral("● 上涨比例:57.5"));
    QCOMPARE(popup->styleSheet(), QStringLiteral("color: rgb(179,154,1);font-size: 20px;border:none;"
                                                 "font-weight: bold; font-family: '黑体'"));
}

// The day axis draws no line, ticks or labels of its own: shown, it makes, lays out and truncates a label item for
// every day (its hidden labels too) on the chart's layout. Its line and ticks are drawn in its place, pixel for pixel.
void TestPagesReview::dayTicksLookAsTheDayAxisDrewThem()
{
    writeSwitches({1, 1, 1, 1, 1, 1, 1, 1, 1});
    freshWindow();
    window->loadScqxSwitches();
    window->resize(1366, 768);
    window->pageStack->setCurrentIndex(42);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->getscqxFinished(moodRows());
    QChart *chart = window->scqxChart;
    const auto laidOut = [chart] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return chart->layout()->isActivated() && !chart->plotArea().isEmpty();
    };
    const auto labelItems = [chart] {
        int count = 0;
        QList<QGraphicsItem *> items = chart->childItems();
        while (!items.isEmpty()) {
            QGraphicsItem *item = items.takeLast();
            count += item->type() == QGraphicsTextItem::Type;
            items += item->childItems();
        }
        return count;
    };
    QTRY_VERIFY(laidOut());
    const int days = window->scqxAxisX->categoriesLabels().size();
    const int labelsDrawn = labelItems();
    const QImage drawn = window->scqxChartView->grab().toImage();

    // As the day axis drew them itself, in the place of the row that stands in for it.
    QGraphicsItem *ticks = nullptr;
    for (QGraphicsItem *item : chart->childItems())
        if (item->data(0).toString() == QLatin1String("scqxDayTicks"))
            ticks = item;
    QVERIFY(ticks);
    auto *row = chart->findChild<QCategoryAxis *>(QStringLiteral("scqxDayTickRow"));
    QVERIFY(row);
    ticks->setVisible(false);
    row->setVisible(false);
    window->scqxAxisX->setVisible(true);
    QTRY_VERIFY(laidOut());
    QVERIFY2(labelItems() >= labelsDrawn + days, qPrintable(QString::number(labelItems())));
    const QImage byTheAxis = window->scqxChartView->grab().toImage();
    QCOMPARE(drawn.size(), byTheAxis.size());
    QVERIFY(drawn == byTheAxis);
    window->hide();
}

namespace {
// Counts a widget's paints, and those that came while the chart's layout was still to run.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QChart *chart) : chart(chart) {}
    int laidOut = 0;
    int beforeLayout = 0;
    QRect lastPainted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++(chart->layout()->isActivated() ? laidOut : beforeLayout);
            lastPainted = static_cast<QPaintEvent *>(event)->region().boundingRect();
        }
        return false;
    }

private:
    QChart *chart;
};
}

// The chart is laid out on the pass after its build: a paint before that draws every marker where it does not stay,
// and the whole chart again once laid out.
void TestPagesReview::chartPaintedOnlyOnceLaidOut()
{
    windowWithEverySwitchOn();
    PaintWatch paints(window->scqxChart);
    QVERIFY(moodPageShown(&paints));
    QTRY_VERIFY(paints.laidOut > 0);
    paints.laidOut = 0;
    // As the data come, from the worker's thread, in a pass that repaints something else of the window.
    window->update();
    QVERIFY(QMetaObject::invokeMethod(
        window.get(), [this] { window->getscqxFinished(moodRows()); }, Qt::QueuedConnection));
    QTRY_VERIFY(paints.laidOut > 0);
    QCOMPARE(paints.beforeLayout, 0);
    QVERIFY(!window->scqxChart->plotArea().isEmpty());
    QVERIFY(window->scqxChartView->updatesEnabled());
    window->hide();
}

// The pointer over a marker, as the view hands it to the chart's items: the topmost marker there names its value.
void TestPagesReview::pointerOverAMarkerShowsItsValue()
{
    windowWithEverySwitchOn();
    QVERIFY(moodPageShown());
    window->getscqxFinished(moodRows());
    QChart *chart = window->scqxChart;
    QTRY_VERIFY(chart->layout()->isActivated() && !chart->plotArea().isEmpty());
    // The newest series is drawn over the others.
    QScatterSeries *points = window->zxgdPoints;
    QSignalSpy hovered(points, &QScatterSeries::hovered);
    QChartView *view = window->scqxChartView;
    const QPoint at = view->mapFromScene(chart->mapToScene(chart->mapToPosition(points->at(3), points)));
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTRY_COMPARE(hovered.size(), 1);
    QCOMPARE(hovered.at(0).at(1).toBool(), true);
    QCOMPARE(window->scqxPopupLabel->text(), QStringLiteral("● 最新高度:43"));
    QVERIFY(window->scqxPopupLabel->isVisible());
    window->hide();
}

// Nothing in the chart changes with the window's focus, as when the outside page opens in a browser and is closed.
void TestPagesReview::focusLeavingTheWindowRepaintsNoMarker()
{
    windowWithEverySwitchOn();
    PaintWatch paints(window->scqxChart);
    QVERIFY(moodPageShown(&paints));
    QWidget *viewport = window->scqxChartView->viewport();
    window->getscqxFinished(moodRows());
    QTRY_VERIFY(paints.laidOut > 0);

    QWidget browser;
    browser.show();
    browser.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&browser));
    // A repaint of a corner of the chart is sent after whatever the focus change asked for, and comes with it.
    const QRect corner(0, 0, 4, 4);
    paints.lastPainted = QRect();
    viewport->update(corner);
    QTRY_VERIFY(!paints.lastPainted.isEmpty());
    QCOMPARE(paints.lastPainted, corner);
    // Drawn again, it looks the same with the focus as without.
    const QImage unfocused = window->scqxChartView->grab().toImage();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QVERIFY(window->scqxChartView->grab().toImage() == unfocused);
    window->hide();
}

QTEST_MAIN(TestPagesReview)
#include "tst_pages-review.moc"
