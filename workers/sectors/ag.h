#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include "workers/screening/stockqueue.h"

namespace ag {
constexpr int IN_FLIGHT = 5;
const QString PLATE_SEPARATOR = QStringLiteral("，");

// ".SH" for a code starting with "6", ".SZ" for "0" or "30", ".BJ" for any other (the empty code too).
QString suffixedCode(const QString &code);
// Whether a stock's reply lists its plates: "ListJX", a list of plates (empty or not); a plate's name is a text
// (vrnapi::isStockPlate), and a list of nothing else is none.
bool holdsPlates(const QJsonObject &reply);
// Whether a reply of that shape names no plate (none listed, or only nameless ones): the stock's "no data".
bool withoutPlates(const QJsonObject &reply);
// Pure: the row of one stock, its named plates joined, or an empty row when the reply lists no named plate.
QStringList plateRow(const QString &code, const QString &name, const QJsonObject &reply);
}

// The concept plates of every stock of the stock file: one request per stock, five in flight, progress after each
// stock (its place in the queue), the rows at the end followed by scanEnded. A stop ends the run at once with
// the rows gathered so far. Without the plate account nothing is asked.
class AG final : public StockQueue
{
    Q_OBJECT
public:
    explicit AG(QObject *parent = nullptr);

signals:
    void agFinished(QList<QStringList> data);
    void jdFinished(int num);

protected:
    bool mayAsk() override;
    int progressAfter(int counted, int place) const override;
    void emitProgress(int num) override;
    void emitResult(const QList<QStringList> &rows) override;
};
