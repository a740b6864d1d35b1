/*
 * Times sorting generated stock-like rows, with and without writing the result into a table
 * widget. Qt Test calls initTestCase once, which fills the shared rows, collator and column
 * description; the data function then yields four cases, and sortAndFill runs once for each. The
 * cases read the same rows, so their figures compare like with like.
 */
#include <QtTest>

#include <QCollator>
#include <QRandomGenerator>
#include <QTableWidget>

#include "common/amount.h"
#include "common/sortengine.h"
#include "common/tablerecipe.h"

// Lets QVariant carry a SortKind, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(SortKind)

// Sorting and refilling a large table: 5,000 rows of 20 columns, by a collated text column and by an amount column.
class BenchSort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sortAndFill_data();
    void sortAndFill();

private:
    QCollator collator;
    QList<QStringList> rows;
    TableDesc desc;
};

namespace {
const int ROWS = 5000;
const int COLUMNS = 20;
// Column indices that the generated rows, the description and the test cases must agree on.
const int NAME = 1;
const int AMOUNT = 5;
}

void BenchSort::initTestCase()
{
    collator.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(true);
    // A fixed seed gives the same rows in each run, so timings stay comparable.
    QRandomGenerator random(20240510);
    const QString syllables = QStringLiteral("中国平安银行贵州茅台宁德时代比亚迪招商证券东方财富海天味业隆基绿能");
    for (int r = 0; r < ROWS; ++r) {
        QStringList row;
        row << QStringLiteral("%1").arg(600000 + r, 6, 10, QLatin1Char('0'));
        QString name;
        for (int i = 0; i < 4; ++i)
            name += syllables.at(random.bounded(syllables.size()));
        row << name;
        for (int c = 2; c < COLUMNS; ++c) {
            // Columns 5 to 9 take formatted whole amounts from -100000000 to 1899999999; the
            // others take decimals from -10.00 to 189.99.
            if (c >= AMOUNT && c < AMOUNT + 5)
                row << formatAmount(random.bounded(2000000000) - 100000000);
            else
                row << QString::number(random.bounded(20000) / 100.0 - 10.0, 'f', 2);
        }
        rows.append(row);
    }
    for (int c = 0; c < COLUMNS; ++c)
        desc.columns.append({QStringLiteral("列%1").arg(c), 70, c == NAME ? SortKind::Collated : SortKind::Amount});
}

void BenchSort::sortAndFill_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<SortKind>("kind");
    QTest::addColumn<bool>("fill");
    QTest::newRow("sort by name") << NAME << SortKind::Collated << false;
    QTest::newRow("sort by amount") << AMOUNT << SortKind::Amount << false;
    QTest::newRow("sort and fill by name") << NAME << SortKind::Collated << true;
    QTest::newRow("sort and fill by amount") << AMOUNT << SortKind::Amount << true;
}

void BenchSort::sortAndFill()
{
    QFETCH(int, column);
    QFETCH(SortKind, kind);
    QFETCH(bool, fill);
    // Lives outside the measured block, so its construction is not timed and later rounds refill
    // an already filled table.
    QTableWidget table;
    table.setColumnCount(COLUMNS);
    Qt::SortOrder order = Qt::DescendingOrder;
    QList<QStringList> sorted;
    QBENCHMARK {
        // Each round sorts the other way, so no round starts from sorted rows.
        order = order == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
        sorted = sortRows(rows, column, kind, order, collator);
        if (fill)
            fillTable(&table, sorted, desc);
    }
    // Checked after the timing, so the comparisons add nothing to the figure.
    QCOMPARE(sorted.size(), ROWS);
    if (fill)
        QCOMPARE(table.rowCount(), ROWS);
}

QTEST_MAIN(BenchSort)
#include "bench_sort.moc"
