#pragma once

#include <QJsonObject>

#include "common/request.h"

class QNetworkAccessManager;
class QNetworkReply;

// A loop over many stocks stops when the service is down rather than one stock unknown: after LIMIT requests in a
// row that hit the deadline, were refused (or lost their connection) or got a status of 500 or more. Any other
// answer, an empty one or a 404 included, breaks the streak.
class FailureStreak
{
public:
    static constexpr int LIMIT = 3;

    // Counts a finished request; true once the loop must stop.
    bool note(QNetworkReply *reply);
    bool note(Outcome outcome, int status);
    bool ended() const { return count >= LIMIT; }
    void reset() { count = 0; }

    // Whether a finished request says the service is down.
    static bool serviceDown(Outcome outcome, int status);

private:
    int count = 0;
};

// As fetchJson, counting the request in the streak.
QJsonObject fetchJsonCounted(QNetworkAccessManager *manager, const ApiRequest &request, FailureStreak *streak,
                             bool *failed = nullptr);
