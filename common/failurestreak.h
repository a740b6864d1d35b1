#pragma once

#include <QJsonObject>

#include "common/request.h"

class QNetworkAccessManager;
class QNetworkReply;

// What one stock's request told a loop over many stocks.
enum class StockAnswer {
    Data,     // a JSON object of the service's shape
    NoData,   // an empty object, or the worker's own empty form: the service has nothing for the stock
    NotFound, // a 404: the service keeps no file for the stock, also nothing
    Failed,   // any other failure: a deadline, a refusal, another error status, a body of the wrong shape or over
              // the cap; logged, and the run under way failed
};

// Reads one stock's finished reply: Data with *object set, or why there is none. A 404 is the stock's answer and
// not logged; its body is not read.
StockAnswer readStockReply(QNetworkReply *reply, QJsonObject *object);
// A Data answer whose object is not of the service's shape is a failed stock (the run under way fails with why); one
// of the worker's own empty form (nothing its row shows) is the stock's NoData.
StockAnswer judgedShape(StockAnswer answer, bool shapeHolds, bool emptyForm, const char *why);

// The tally of a loop over many stocks, fed in the order the stocks were asked. A stock without data was read: it
// breaks a streak of failures, as a service that tells it has nothing still answers. A failed stock is not
// scanned; LIMIT failed stocks in a row mean the service no longer answers as it should, and the loop stops. No
// stock of the market is without data: a loop in which stocks were read and none had any is a failure too.
class FailureStreak
{
public:
    static constexpr int LIMIT = 3;

    // Counts one stock's answer; true once the loop must stop.
    bool note(StockAnswer answer);
    bool ended() const { return count >= LIMIT; }
    void reset();

    // The stocks read, with data or without; none when no stock had data.
    int scanned() const { return withData ? read : 0; }
    // Stocks were read and none had data (every answer a 404, an empty one or the empty form): a service that no
    // longer answers, no empty market.
    bool noneHadData() const { return read > 0 && !withData; }

private:
    int count = 0;
    int read = 0;
    bool withData = false;
};

// As fetchJson for one stock of such a loop: its answer, with *object for Data.
StockAnswer fetchStock(QNetworkAccessManager *manager, const ApiRequest &request, QJsonObject *object);
