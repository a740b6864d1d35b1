/*
 * Joins the top plates of each day in a date range with the top stocks of each such plate, one
 * output row per plate and stock. run() lists the days, loadRankings() fetches, sorts and cuts
 * each day's plates into plateRows, and requestStockList() then fills stockRows for one plate at a
 * time. Stocks are asked for only after the plate cut, which bounds the requests: 3 days with
 * jxNum 5 give at most 15 plates. The day text carries a trailing underscore for the newest day
 * through all these steps, and both loaders read it to choose the kind of request.
 */
#include "jxdateload.h"

#include <QDate>
#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/boardflags.h"
#include "common/paging.h"
#include "common/sortengine.h"
#include "common/replyrows.h"
#include "common/validate.h"
#include "common/vrnapi.h"

namespace jxdateload {

using vrnapi::RangeGgCol;
using vrnapi::RangeJxCol;

QStringList datesInRange(const QStringList &avaliableDate, const QStringList &allhistoryDate,
                         const QString &startdate, const QString &enddate)
{
    // A malformed bound or a start after the end gives an empty list, and the run then ends with
    // no rows.
    QStringList days;
    if (!validate::isDate(startdate) || !validate::isDate(enddate))
        return days;
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QDate end = QDate::fromString(enddate, format);
    // The last entry is taken as the newest, so avaliableDate has to be in ascending order; when
    // it is empty no day gets the mark.
    const QString newest = avaliableDate.isEmpty() ? QString() : avaliableDate.last();
    // Calendar days are walked and those in neither list skipped: Friday to Monday gives two days
    // if the weekend is in neither.
    for (QDate day = QDate::fromString(startdate, format); day <= end; day = day.addDays(1)) {
        const QString text = day.toString(format);
        if (!avaliableDate.contains(text) && !allhistoryDate.contains(text))
            continue;
        days << (text == newest ? text + QLatin1Char('_') : text);
    }
    return days;
}

SortKey plateSortKey(int tableColumn)
{
    // The plate table shows the limit-up count at 3, which the day's ranking rows lack.
    static const SortKind kinds[] = {SortKind::None,   SortKind::Number, SortKind::Number, SortKind::Number,
                                     SortKind::Amount, SortKind::Amount, SortKind::Amount, SortKind::Amount,
                                     SortKind::Amount, SortKind::Number, SortKind::Amount, SortKind::Number};
    if (tableColumn <= 0 || tableColumn == 3 || tableColumn > int(RangeJxCol::Count))
        return {};
    // Past the count column the table runs one ahead of the row: table column 5 is row column 4,
    // an Amount. kinds is indexed by row column, so a new row column needs an entry at the same
    // place.
    const int column = tableColumn < 3 ? tableColumn : tableColumn - 1;
    return {column, kinds[column]};
}

SortKey stockSortKey(int tableColumn)
{
    // The stock table shows "成交额" at 15, "区间涨幅" at 16 and the big-order net at 17; the rows swap the two and
    // lack the third. Column 5 is shown in the service's order.
    static const SortKind kinds[] = {
        SortKind::Collated, SortKind::Collated, SortKind::Number, SortKind::BoardCount, SortKind::Number,
        SortKind::None,     SortKind::Collated, SortKind::Number, SortKind::Number,     SortKind::Number,
        SortKind::Amount,   SortKind::Number,   SortKind::Amount, SortKind::Amount,     SortKind::Amount,
        SortKind::Number,   SortKind::Amount,   SortKind::Amount, SortKind::Number,     SortKind::Number,
        SortKind::Number,   SortKind::Amount,   SortKind::Amount, SortKind::Number,     SortKind::Number,
        SortKind::Number};
    // Columns below 15 are the same in table and row; beyond 17 the row is one behind, so table
    // column 18 reads row column 17.
    int column = tableColumn;
    if (tableColumn == 15)
        column = int(RangeGgCol::Turnover);
    else if (tableColumn == 16)
        column = int(RangeGgCol::RangeChange);
    else if (tableColumn == 17)
        return {};
    else if (tableColumn > 17)
        column = tableColumn - 1;
    // The range is tested before kinds is read, so a negative or too large column never indexes
    // the array.
    if (column < 0 || column >= int(RangeGgCol::Count) || kinds[column] == SortKind::None)
        return {};
    return {column, kinds[column]};
}

QList<QStringList> sortedCut(const QList<QStringList> &rows, const SortKey &key, Qt::SortOrder order, int keep,
                             const QCollator &collator)
{
    // A negative length has to be caught here, since mid(0, -1) would return the whole list.
    if (keep <= 0)
        return {};
    // A negative key column leaves the rows in the order they arrived; the cut still applies, so
    // the first keep rows of the reply remain.
    const QList<QStringList> sorted = key.column < 0 ? rows : sortRows(rows, key.column, key.kind, order, collator);
    return sorted.mid(0, keep);
}

}

using namespace jxdateload;

JXDATELOAD::JXDATELOAD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this))
{
    collator.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Digits inside text compare as numbers, so "2" sorts before "10".
    collator.setNumericMode(true);
}

void JXDATELOAD::run(bool ST, bool BJ, bool KC, bool CY, QStringList avaliableDate, QStringList allhistoryDate,
                     QString startdate, QString enddate, int jxPosition, int ggPosition, Qt::SortOrder jxCurrentOrder,
                     Qt::SortOrder ggCurrentOrder, int jxNum, int ggNum)
{
    if (!runs.begin(this, [=] {
            run(ST, BJ, KC, CY, avaliableDate, allhistoryDate, startdate, enddate, jxPosition, ggPosition,
                jxCurrentOrder, ggCurrentOrder, jxNum, ggNum);
        }))
        return;
    rows.clear();
    const QStringList days = datesInRange(avaliableDate, allhistoryDate, startdate, enddate);
    loadRankings(ST, BJ, days, jxPosition, jxCurrentOrder, jxNum);
    const SortKey stockKey = stockSortKey(ggPosition);
    for (const QStringList &plateRow : qAsConst(plateRows)) {
        requestStockList(ST, KC, CY, plateRow);
        // The plate's columns are repeated before each of its stocks; a plate left without stocks
        // adds no row at all.
        for (const QStringList &stock : sortedCut(stockRows, stockKey, ggCurrentOrder, ggNum, collator))
            rows.append(plateRow + stock);
        // requestStockList() appends, so without this the next plate would also get this one's
        // stocks.
        stockRows.clear();
    }
    // failed() is read before end() closes the run, and this signal goes out ahead of the rows it
    // describes.
    emit jxdateloadAnswered(startdate, enddate, days.size(), runs.failed());
    emit jxdateloadFinished(rows);
    runs.end();
}

void JXDATELOAD::loadRankings(bool ST, bool BJ, const QStringList &days, int jxPosition,
                              Qt::SortOrder jxCurrentOrder, int jxNum)
{
    plateRows.clear();
    const SortKey plateKey = plateSortKey(jxPosition);
    for (const QString &day : days) {
        const bool newest = day.endsWith(QLatin1Char('_'));
        const QString date = newest ? day.chopped(1) : day;
        PageGuard pages(vrnapi::RANGE_RANKING_PAGES);
        // index is an offset in entries, not a page number, so it grows by the page size.
        for (int index = 0; pages.next(); index += vrnapi::RANKING_PAGE) {
            QJsonArray list;
            // A failed page ends the day's plates; the run reports the failure at its end.
            if (!vrnapi::fetchList(manager, vrnapi::rankingRequest(newest, false, index, date, {}, {}),
                                   vrnapi::LIST, &list))
                break;
            if (!pages.take(list))
                break;
            // A plate's code has six digits as a stock's has: a ranking without one asks for no stocks.
            const QJsonArray plates =
                replyrows::stocks(list, replyrows::codeAt(0), "plate ranking: no entry is a plate's");
            for (const QJsonValue &value : plates) {
                const QStringList row = vrnapi::rangeRankingRow(value.toArray());
                if (!vrnapi::dropsPlate(row.at(int(RangeJxCol::Name)), ST, BJ))
                    dayRankingRows.append(row);
            }
        }
        // Sorting and cutting are done per day, so jxNum limits the plates of one day, not of the
        // range. Pages read before a failed one still count.
        for (const QStringList &row : sortedCut(dayRankingRows, plateKey, jxCurrentOrder, jxNum, collator))
            plateRows.append(QStringList(day) + row);
        dayRankingRows.clear();
    }
}

void JXDATELOAD::requestStockList(bool ST, bool KC, bool CY, const QStringList &plateRow)
{
    if (plateRow.isEmpty())
        return;
    // Relies on the layout built in loadRankings(): the marked day is put in front and the plate
    // code is the last column of the ranking row. A column added behind the code would break this.
    const QString day = plateRow.first();
    const QString plate = plateRow.last();
    // The plate code comes from a reply: only digits go into PlateID.
    if (!vrnapi::isPlateCode(plate))
        return;
    const bool newest = day.endsWith(QLatin1Char('_'));
    const QString date = newest ? day.chopped(1) : day;
    // The fourth switch, which GG fills from ZHUBAN, has no counterpart in run() and stays off.
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, false);
    PageGuard pages(vrnapi::RANGE_STOCK_PAGES);
    for (int page = 0; pages.next(); ++page) {
        QJsonArray list;
        if (!vrnapi::fetchList(manager, vrnapi::rangeStocksRequest(newest, page, plate, date), vrnapi::LIST, &list))
            break;
        if (!pages.take(list))
            break;
        const QJsonArray stocks =
            replyrows::stocks(list, replyrows::codeAt(0), "plate stocks: no entry is a stock's");
        for (const QJsonValue &value : stocks) {
            const QStringList row = vrnapi::rangeStockRow(value.toArray());
            if (!flags.drops(row.at(int(RangeGgCol::Code)), row.at(int(RangeGgCol::Name))))
                stockRows.append(row);
        }
        // The size is that of the raw page, before the filters, so a full page with many dropped
        // stocks does not end the paging early. A short page makes the next pages.next() return
        // false and saves a further request.
        if (list.size() < vrnapi::STOCKS_LAST_BELOW)
            pages.last();
    }
}
