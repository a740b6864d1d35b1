#pragma once

#include "workers/screening/stockqueue.h"

namespace tdxslb {
constexpr int IN_FLIGHT = 10;
// The separator after every triggered item's text.
const QString ITEM_END = QStringLiteral("，");
ApiRequest riskRequest(const QString &code);
// Whether a stock's reply is a risk document: it holds the count of items ("total") and, if any, of risk items
// ("num"), each a number or a numeric text, and its items, where it lists any, in lists of objects only ("data",
// each group's "rows", each item's sub-items "commonlxid"); and where it counts risk items, at least one triggered
// item can be read. An entry of another kind, or risk items counted and none listed, would be a deduction lost.
bool holdsRisk(const QJsonObject &reply);
// Whether a reply of that shape is the service's empty form: nothing examined (counts of 0).
bool withoutItems(const QJsonObject &reply);
// Pure: code, name, score (1 to 100), risk items, safe items, the texts of the triggered items; or an empty row for
// a stock without safe items or with "ST" in its name. A count sent as a numeric text reads as that number.
QStringList parseRisk(const QString &code, const QString &name, const QJsonObject &reply);
}

// The risk scan of every stock, ten requests in flight.
class TDXSLB final : public StockQueue
{
    Q_OBJECT
public:
    explicit TDXSLB(QObject *parent = nullptr);

signals:
    void jdslbFinished(int num);
    void tdxslbFinished(QList<QStringList> data);

protected:
    void emitProgress(int num) override;
    void emitResult(const QList<QStringList> &rows) override;
};
