#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
struct ApiRequest;

// The one checked way to take the rows out of a reply. A list that is missing or no list, and a list whose every
// entry is of another kind than its rows, make a reply of the wrong shape: the run under way fails (one notice at
// its end). Entries of another kind among good rows are skipped. An empty list is a successful empty answer.
//
//     bool failed = false;
//     const QJsonObject reply = replyrows::fetch(manager, request, "List", replyrows::Arrays, "plate ranking", &failed);
//     for (const QJsonValue &row : reply.value("List").toArray()) ... row.toArray() ... (rows of the kind only)
//
// A key may name a list inside objects: "data/stock_list".
namespace replyrows {
enum Kind { Arrays, Objects };

// The reply with its list holding only the entries of the kind; an empty object, failed, for a reply of the
// wrong shape (the run is failed with why).
QJsonObject checked(const QJsonObject &reply, const QString &key, Kind kind, const char *why, bool *failed = nullptr);
// fetchJson, then checked: an empty object for a failed request too.
QJsonObject fetch(QNetworkAccessManager *manager, const ApiRequest &request, const QString &key, Kind kind,
                  const char *why, bool *failed = nullptr);
// readReply, then checked: an empty object for a failed reply too. Does not delete the reply.
QJsonObject read(QNetworkReply *reply, const QString &key, Kind kind, const char *why, bool *failed = nullptr);

// The entries of value of the kind, in order. False (and *rows empty) when value is no list or holds only entries
// of another kind; fails the run with why.
bool take(const QJsonValue &value, Kind kind, QJsonArray *rows, const char *why);

// The entries of value of the kind, without judging the shape: for lists inside a row, where a wrong one only
// leaves that row's cells empty.
QJsonArray entries(const QJsonValue &value, Kind kind);

// Whether value is a list of rows of the kind: a list, empty or with at least one entry of the kind.
bool isList(const QJsonValue &value, Kind kind);

// Checks a reply's shape where it is no list: false (and the run failed with why) when it does not hold.
bool holds(bool shapeHolds, const char *why);
}
