#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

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

// How a service writes a stock's code: bare ("600000"), after its market ("sh600000", "SZ000001") or before it
// ("600000.SH", "000001.SS").
enum class Affix { Bare, MarketPrefix, MarketSuffix };

// A worker's own reading of a code text, for a service whose form no affix names: the text it keeps of the code.
using CodeReading = QString (*)(const QString &text);

// Where a stock list's entries hold their code: a position of array entries or a key of object entries, and how
// the service writes it (its affix, or its worker's own reading).
struct CodeAt
{
    Kind kind = Arrays;
    int index = 0;
    QString key;
    Affix affix = Affix::Bare;
    CodeReading reading = nullptr;
};
CodeAt codeAt(int index, Affix affix = Affix::Bare);
CodeAt codeAt(const QString &key, Affix affix = Affix::Bare);
CodeAt codeAt(const QString &key, CodeReading reading);

// The six digits of a code as its service writes it (the market letters removed, where present); an integer of up
// to six digits reads as its zero-padded text (1 is "000001"). Empty for anything else.
QString stockCode(const QJsonValue &value, Affix affix = Affix::Bare);
QString stockCode(const QJsonValue &value, const CodeAt &at);

// The text a row shows of a code value: a text as sent, an integer code as its zero-padded six digits (1 is
// "000001"); empty for anything else. Readers that build text rows before the code check take their code cell so.
QString codeText(const QJsonValue &value);

// The entries of a stock list that are a stock's: of the kind, with a code that reads as six digits; a code sent
// as an integer is put in as its text. A row without a code stands for no stock, so it is never shown. False (and
// the run failed with why) when value is no list, or holds entries of which none is a stock's; an empty list is a
// successful empty answer.
bool takeStocks(const QJsonValue &value, const CodeAt &at, QJsonArray *rows, const char *why);
// The same for a list inside a reply whose shape is judged elsewhere: the stocks (none for what is no list),
// failing the run with why when a list of entries has none that is a stock's.
QJsonArray stocks(const QJsonValue &value, const CodeAt &at, const char *why);

// For a list whose code sits inside a cell ("name#code") or whose rows are built first: the rows whose cell at
// column is a six-digit code, failing the run with why when rows came and none is a stock's.
QList<QStringList> stockRows(const QList<QStringList> &rows, int column, const char *why, Affix affix = Affix::Bare);

// For a list of bare codes: the six-digit codes, in order (integers zero-padded), failing the run with why when
// codes came and none reads as one.
QStringList stockCodes(const QJsonValue &value, const char *why, Affix affix = Affix::Bare);

// As checked, fetch and read, for a stock list: the list holds only its stocks' entries, and a list of which none
// is a stock's makes a reply of the wrong shape.
QJsonObject checked(const QJsonObject &reply, const QString &key, const CodeAt &at, const char *why,
                    bool *failed = nullptr);
QJsonObject fetch(QNetworkAccessManager *manager, const ApiRequest &request, const QString &key, const CodeAt &at,
                  const char *why, bool *failed = nullptr);
QJsonObject read(QNetworkReply *reply, const QString &key, const CodeAt &at, const char *why, bool *failed = nullptr);
}
