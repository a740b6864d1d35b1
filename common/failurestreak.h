#pragma once

#include <QJsonObject>

#include "common/request.h"

class QNetworkAccessManager;
class QNetworkReply;

// A loop over many stocks stops when the service no longer answers as it should: after LIMIT failed requests in a
// row, whatever the failure (a deadline, a refused connection, an error status, an HTML page or any other body of
// the wrong shape, a body over the cap). A good answer, an empty one included, breaks the streak.
class FailureStreak
{
public:
    static constexpr int LIMIT = 3;

    // Counts a finished request by its outcome (Shape where its body was not what the loop reads); true once the
    // loop must stop.
    bool note(Outcome outcome);
    bool ended() const { return count >= LIMIT; }
    void reset() { count = 0; }

private:
    int count = 0;
};

// As fetchJson, counting the request in the streak.
QJsonObject fetchJsonCounted(QNetworkAccessManager *manager, const ApiRequest &request, FailureStreak *streak,
                             bool *failed = nullptr);
