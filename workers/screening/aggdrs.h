#pragma once

#include "workers/screening/stockqueue.h"

namespace aggdrs {
constexpr int IN_FLIGHT = 1;
ApiRequest shareholderRequest(const QString &code);
// Whether a stock's reply holds its figures: "GuDong", an object (an empty list where the stock has none) whose
// counts "GDRS", if any, are a list of objects, the latest count, if any, a number.
bool holdsShareholders(const QJsonObject &reply);
// Whether a reply of that shape carries nothing the row shows, the stock's "no data": no latest count above 0
// ("GuDong" an empty list, no "GDRS" or an empty one, a latest period without its count or with a count of 0),
// whatever changes, price or date stand beside it.
bool withoutFigures(const QJsonObject &reply);
// Pure: code, name, count, change over one and three periods (without "%"), chip concentration, price, date; or an
// empty row when the reply holds no count above 0.
QStringList parseShareholders(const QString &code, const QString &name, const QJsonObject &reply);
}

// The shareholder counts of every stock, one request at a time.
class AGGDRS final : public StockQueue
{
    Q_OBJECT
public:
    explicit AGGDRS(QObject *parent = nullptr);

signals:
    void jdFinished(int num);
    void aggdrsFinished(QList<QStringList> data);

protected:
    void emitProgress(int num) override;
    void emitResult(const QList<QStringList> &rows) override;
};
