#pragma once

#include <QCollator>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"
#include "common/tabledesc.h"

class QNetworkAccessManager;

namespace jxdateload {
// The trading days from start to end, ascending; the newest trading day carries a trailing "_". Empty for a start
// after the end or a text that is no date.
QStringList datesInRange(const QStringList &avaliableDate, const QStringList &allhistoryDate,
                         const QString &startdate, const QString &enddate);

// Which column of the export's rows a column of the page's tables names, and how it compares. A column the rows
// lack, and the columns the page shows in the service's order, keep the order of the pages (column -1).
struct SortKey
{
    int column = -1;
    SortKind kind = SortKind::None;
};
SortKey plateSortKey(int tableColumn);
SortKey stockSortKey(int tableColumn);
// The first `keep` rows in the order of the key (all rows in their order for column -1); none for keep 0 or less.
QList<QStringList> sortedCut(const QList<QStringList> &rows, const SortKey &key, Qt::SortOrder order, int keep,
                             const QCollator &collator);
}

// The top plates of every trading day of a range and the top stocks of each, for the date-range CSV of the
// selection page: one plate row (day and ranking) followed by the stock row, per exported stock.
class JXDATELOAD final : public QObject
{
    Q_OBJECT
public:
    explicit JXDATELOAD(QObject *parent = nullptr);

public slots:
    void run(bool ST, bool BJ, bool KC, bool CY, QStringList avaliableDate, QStringList allhistoryDate,
             QString startdate, QString enddate, int jxPosition, int ggPosition, Qt::SortOrder jxCurrentOrder,
             Qt::SortOrder ggCurrentOrder, int jxNum, int ggNum);

signals:
    // Just before the result: the range it answers, how many trading days the range held and whether a request
    // failed, so the export names its file and chooses its message by the run, not by the dialog's texts.
    void jxdateloadAnswered(QString startdate, QString enddate, int tradingDays, bool failed);
    void jxdateloadFinished(QList<QStringList> data);

private:
    void loadRankings(bool ST, bool BJ, const QStringList &days, int jxPosition, Qt::SortOrder jxCurrentOrder,
                      int jxNum);
    void requestStockList(bool ST, bool KC, bool CY, const QStringList &plateRow);

    QList<QStringList> dayRankingRows;
    QList<QStringList> plateRows;
    QList<QStringList> stockRows;
    QList<QStringList> rows;
    QNetworkAccessManager *manager = nullptr;
    QCollator collator;
    SerialRuns runs;
};
