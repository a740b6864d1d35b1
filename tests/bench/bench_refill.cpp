// What a refresh costs: refilling 5,000 rows, a header-click sort by a time column against a text column, and the
// construction of the start-up window. Each figure is reported as a ratio against a reference measured in the same
// run, so machines of any speed give comparable numbers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableWidget>

#include "app/programsetup.h"
#include "common/amount.h"
#include "common/clock.h"
#include "common/markettime.h"
#include "common/sortengine.h"
#include "common/failurenotifier.h"
#include "common/tablerecipe.h"
#include "fakeservice.h"
#include "mainwindow/limitup/downpages.h"
#include "mainwindow/limitup/poolpages.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

namespace {

const int ROWS = 5000;
const int NAME = 1;
const int FIRST_SEAL = 8; // epoch seconds shown as a clock time

const QByteArray REVIEW_INDEX = R"({"toDayDate":"2024-05-17",
    "allhistoryData1":["2024-05-16","2024-05-15"],"allhistoryData2":["2024-05-14","2024-05-13"]})";

// Rows of the limit-up pool: code, name, reason, price, change, turnover, seal amount, float value, first and last
// seal (epoch seconds), openings, boards, analysis.
QList<QStringList> poolRows(quint32 seed)
{
    QRandomGenerator random(seed);
    const QString syllables = QStringLiteral("中国平安银行贵州茅台宁德时代比亚迪招商证券东方财富海天味业隆基绿能");
    const qint64 open = QDateTime(QDate(2024, 5, 17), QTime(9, 30), Qt::OffsetFromUTC, 8 * 3600).toSecsSinceEpoch();
    QList<QStringList> rows;
    for (int r = 0; r < ROWS; ++r) {
        QString name;
        for (int i = 0; i < 4; ++i)
            name += syllables.at(random.bounded(syllables.size()));
        const qint64 first = open + random.bounded(5 * 3600);
        rows.append({QStringLiteral("%1").arg((r % 2 ? 600000 : 300000) + r, 6, 10, QLatin1Char('0')), name,
                     name.left(2) + QStringLiteral("概念"), QString::number(random.bounded(10000) / 100.0, 'f', 2),
                     QString::number(random.bounded(2000) / 100.0 - 10.0, 'f', 2),
                     QString::number(random.bounded(3000) / 100.0, 'f', 2),
                     formatAmount(random.bounded(2000000000)), formatAmount(random.bounded(2000000000)),
                     QString::number(first), QString::number(first + random.bounded(1800)),
                     QString::number(random.bounded(5)), QStringLiteral("%1天%2板").arg(random.bounded(9) + 1).arg(1),
                     name + QStringLiteral("：业绩预增，订单饱满")});
    }
    return rows;
}

// Rows of the previous day's limit-up table (page 2): 19 columns, four of them coloured by their sign.
QList<QStringList> zrztRows(quint32 seed)
{
    QRandomGenerator random(seed);
    const QString syllables = QStringLiteral("中国平安银行贵州茅台宁德时代比亚迪招商证券东方财富海天味业隆基绿能");
    const auto change = [&random] { return QString::number(random.bounded(2000) / 100.0 - 10.0, 'f', 2); };
    const auto amount = [&random] { return formatAmount(random.bounded(2000000000)); };
    const auto net = [&random] { return formatAmount(random.bounded(2000000000) - 1000000000); };
    const auto number = [&random] { return QString::number(random.bounded(3000) / 100.0, 'f', 2); };
    QList<QStringList> rows;
    for (int r = 0; r < ROWS; ++r) {
        QString name;
        for (int i = 0; i < 4; ++i)
            name += syllables.at(random.bounded(syllables.size()));
        rows.append({QStringLiteral("%1").arg((r % 2 ? 600000 : 300000) + r, 6, 10, QLatin1Char('0')), name,
                     QStringLiteral("%1天%2板").arg(random.bounded(9) + 1).arg(1), number(), change(), number(),
                     amount(), change(), number(), amount(), amount(), net(), name.left(2), net(), number(),
                     amount(), amount(), amount(), name.left(2) + QStringLiteral("概念")});
    }
    return rows;
}

const QList<QStringList> &zrztA()
{
    static const QList<QStringList> rows = zrztRows(20240517);
    return rows;
}

const QList<QStringList> &zrztB()
{
    static const QList<QStringList> rows = zrztRows(20240516);
    return rows;
}

const QList<QStringList> &rowsA()
{
    static const QList<QStringList> rows = poolRows(20240517);
    return rows;
}

const QList<QStringList> &rowsB()
{
    static const QList<QStringList> rows = poolRows(20240516);
    return rows;
}

std::unique_ptr<QTableWidget> shownTable()
{
    std::unique_ptr<QTableWidget> table(new QTableWidget);
    setupTable(table.get(), poolpages::ZTB_TABLE);
    table->resize(1600, 900);
    table->show();
    return table;
}

// Every refill alternates two data sets, so each one changes every cell, as a refresh after a busy minute does.
const QList<QStringList> &nextRows(int &round)
{
    return (round++ % 2) ? rowsB() : rowsA();
}

// The reference a refill cannot beat: new items for every cell, as refills were first built.
void naiveFill(QTableWidget *table, const QList<QStringList> &rows)
{
    table->setUpdatesEnabled(false);
    table->setRowCount(0);
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < table->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(rows.at(r).value(c));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            const QColor colour = cellColour(rows.at(r), c, poolpages::ZTB_TABLE);
            if (colour.isValid())
                item->setForeground(colour);
            table->setItem(r, c, item);
        }
    table->setUpdatesEnabled(true);
}

void BM_NaiveFill(benchmark::State &state)
{
    auto table = shownTable();
    int round = 0;
    for (auto _ : state)
        naiveFill(table.get(), nextRows(round));
}

// The floor of item reuse: the texts set into the items already there, nothing else.
void BM_ReuseFloor(benchmark::State &state)
{
    auto table = shownTable();
    naiveFill(table.get(), rowsB());
    int round = 0;
    for (auto _ : state) {
        const QList<QStringList> &rows = nextRows(round);
        table->setUpdatesEnabled(false);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                table->item(r, c)->setText(rows.at(r).value(c));
        table->setUpdatesEnabled(true);
    }
}

void BM_TableRecipe(benchmark::State &state)
{
    auto table = shownTable();
    fillTable(table.get(), rowsB(), poolpages::ZTB_TABLE);
    int round = 0;
    for (auto _ : state)
        fillTable(table.get(), nextRows(round), poolpages::ZTB_TABLE);
}

std::unique_ptr<QTableWidget> shownZrztTable()
{
    std::unique_ptr<QTableWidget> table(new QTableWidget);
    setupTable(table.get(), ZRZT_TABLE);
    table->resize(1600, 900);
    table->show();
    return table;
}

// Page 2's refill through the recipe: texts, the sign colours of four columns and the ChiNext names.
void BM_Page2Refill(benchmark::State &state)
{
    auto table = shownZrztTable();
    fillTable(table.get(), zrztB(), ZRZT_TABLE);
    int round = 0;
    for (auto _ : state)
        fillTable(table.get(), (round++ % 2) ? zrztB() : zrztA(), ZRZT_TABLE);
}

// Its floor: the same texts and colours set into the items already there, the coloured columns known in advance.
void BM_Page2Floor(benchmark::State &state)
{
    auto table = shownZrztTable();
    fillTable(table.get(), zrztB(), ZRZT_TABLE);
    QVector<bool> signs;
    for (const ColumnDesc &column : ZRZT_TABLE.columns)
        signs.append(column.colour == ColumnColour::Auto);
    signs[ZRZT_TABLE.codeColumn] = signs[ZRZT_TABLE.nameColumn] = false;
    int round = 0;
    for (auto _ : state) {
        const QList<QStringList> &rows = (round++ % 2) ? zrztB() : zrztA();
        table->setUpdatesEnabled(false);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList &row = rows.at(r);
            for (int c = 0; c < row.size(); ++c) {
                QTableWidgetItem *item = table->item(r, c);
                item->setText(row.at(c));
                if (signs.at(c))
                    item->setForeground(tablecolours::bySign(row.at(c)));
                else if (c == ZRZT_TABLE.nameColumn && row.at(0).startsWith(QLatin1String("30")))
                    item->setForeground(tablecolours::CHINEXT);
            }
        }
        table->setUpdatesEnabled(true);
    }
}

struct Window
{
    Window()
    {
        service.start();
        service.route(QStringLiteral("/vrnGetCode/"), {}, REVIEW_INDEX);
        testsupport::useFakeHosts(service);
        Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 0)));
    }
    FakeService service;
};

Window &fakeHosts()
{
    static Window window;
    return window;
}

// The limit-up pool's display slot: fresh rows sorted by the remembered column, times shown, the table refilled.
void BM_PoolDisplaySlot(benchmark::State &state)
{
    fakeHosts();
    Widget window;
    window.show();
    window.getZtbFinished(rowsB(), {});
    int round = 0;
    for (auto _ : state)
        window.getZtbFinished(nextRows(round), {});
}

// The floor of that slot: the same sort and time texts, set into the items already there.
void BM_PoolFloor(benchmark::State &state)
{
    auto table = shownTable();
    naiveFill(table.get(), rowsB());
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    const int sealAmount = poolpages::ZTB_TABLE.indicatorColumn;
    int round = 0;
    for (auto _ : state) {
        const QList<QStringList> rows =
            sortRows(nextRows(round), sealAmount, SortKind::Amount, Qt::DescendingOrder, collator);
        table->setUpdatesEnabled(false);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < table->columnCount(); ++c) {
                const QString &text = rows.at(r).at(c);
                table->item(r, c)->setText(c == 8 || c == 9 ? markettime::secsText(text.toLongLong()) : text);
            }
        table->setUpdatesEnabled(true);
    }
}

// A header click as the header makes it: the indicator flips, then the slot sorts and refills.
void headerClicks(benchmark::State &state, int column)
{
    fakeHosts();
    Widget window;
    window.show();
    window.getZtbFinished(rowsA(), {});
    QHeaderView *header = window.ztbTable->horizontalHeader();
    window.sortAndRefill(poolpages::ZTB_TABLE, column);
    for (auto _ : state) {
        header->setSortIndicator(column, header->sortIndicatorOrder() == Qt::DescendingOrder ? Qt::AscendingOrder
                                                                                            : Qt::DescendingOrder);
        window.sortAndRefill(poolpages::ZTB_TABLE, column);
    }
}

void BM_SortByTextColumn(benchmark::State &state)
{
    headerClicks(state, NAME);
}

void BM_SortByTimeColumn(benchmark::State &state)
{
    headerClicks(state, FIRST_SEAL);
}

void BM_FormOnly(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget window;
        Ui_Widget ui;
        ui.setupUi(&window);
    }
}

void BM_StartupWindow(benchmark::State &state)
{
    fakeHosts();
    for (auto _ : state)
        Widget window;
}

// Prints the usual table, then every figure against its reference.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void printRatios() const
    {
        std::printf("\nRatios (same run):\n");
        ratio("5,000-row refill, table recipe / item-reuse floor", "BM_TableRecipe", "BM_ReuseFloor");
        ratio("5,000-row refill, table recipe / naive fill", "BM_TableRecipe", "BM_NaiveFill");
        ratio("5,000-row refill of page 2, table recipe / its item-reuse floor", "BM_Page2Refill", "BM_Page2Floor");
        ratio("5,000-row limit-up pool display slot / its item-reuse floor", "BM_PoolDisplaySlot", "BM_PoolFloor");
        ratio("5,000-row limit-up pool display slot / naive fill", "BM_PoolDisplaySlot", "BM_NaiveFill");
        ratio("header click, time column / text column", "BM_SortByTimeColumn", "BM_SortByTextColumn");
        ratio("start-up window construction / its form alone", "BM_StartupWindow", "BM_FormOnly");
        const auto window = times.find("BM_StartupWindow");
        if (window != times.end())
            std::printf("  start-up window construction: %.1f ms\n", window->second);
    }

private:
    void ratio(const char *what, const std::string &measured, const std::string &reference) const
    {
        const auto m = times.find(measured);
        const auto r = times.find(reference);
        if (m == times.end() || r == times.end() || r->second <= 0)
            return;
        std::printf("  %-58s %6.2f\n", what, m->second / r->second);
    }

    std::map<std::string, double> times;
};

} // namespace

BENCHMARK(BM_NaiveFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReuseFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableRecipe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page2Refill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page2Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolDisplaySlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTextColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTimeColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's tables are measured as the program makes them: its scaling and face.
    programsetup::beforeApplication();
    QApplication app(argc, argv);
    programsetup::afterApplication();
    // The windows' start-up lines would bury the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    FailureNotifier::setPresenter([](const QString &, int) {});
    // Made before any timing starts.
    rowsA();
    rowsB();
    zrztA();
    zrztB();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
