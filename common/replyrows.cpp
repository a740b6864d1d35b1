/*
 * Checks that a reply holds the list its caller expects and removes the entries that do not fit.
 * fetch and read obtain the reply from the request layer and pass it to checked, which gives
 * replaceList a filter: by entry kind for a Kind, by valid stock code for a CodeAt. A shape that
 * does not hold fails the current run through holds, and the caller gets an empty object. An empty
 * list is valid; a list that loses all its entries is not.
 */
#include "replyrows.h"

#include <QNetworkReply>
#include <QStringList>

#include <cmath>
#include <functional>

#include "common/request.h"
#include "common/validate.h"

namespace replyrows {

namespace {
bool ofKind(const QJsonValue &entry, Kind kind)
{
    return kind == Arrays ? entry.isArray() : entry.isObject();
}

// The entries a list keeps, or false when it is no list of them.
using Filter = std::function<bool(const QJsonValue &, QJsonArray *)>;

// The list at path inside object, replaced by the entries filter keeps; false when the shape does not hold.
bool replaceList(QJsonObject *object, const QStringList &path, const Filter &filter)
{
    // path must not be empty; the callers split a key, which yields at least one part.
    const QString &key = path.first();
    if (path.size() > 1) {
        const QJsonValue inner = object->value(key);
        if (!inner.isObject())
            return false;
        // toObject gives a copy, so the changed child has to be inserted again at each level. For
        // "data/list" the list is replaced in a copy of data, which then replaces data in the
        // reply.
        QJsonObject child = inner.toObject();
        if (!replaceList(&child, path.mid(1), filter))
            return false;
        object->insert(key, child);
        return true;
    }
    QJsonArray kept;
    // A missing key reads as an undefined value, which both filters refuse because it is no array.
    // The object is then left as it was.
    if (!filter(object->value(key), &kept))
        return false;
    object->insert(key, kept);
    return true;
}

Filter ofKindOnly(Kind kind)
{
    return [kind](const QJsonValue &value, QJsonArray *kept) {
        if (!isList(value, kind))
            return false;
        *kept = entries(value, kind);
        return true;
    };
}

// The stocks of a list; false when it is no list, or a list with entries none of which is a stock's.
bool stocksOf(const QJsonValue &value, const CodeAt &at, QJsonArray *kept)
{
    *kept = QJsonArray();
    // Returns with kept already emptied, so no rows of an earlier call remain.
    if (!value.isArray())
        return false;
    const QJsonArray list = value.toArray();
    for (const QJsonValue &entry : list) {
        if (!ofKind(entry, at.kind))
            continue;
        // An index beyond the row or a missing key gives an undefined value; its code comes out
        // empty and the entry is skipped.
        const QJsonValue codeValue = at.kind == Arrays ? entry.toArray().at(at.index) : entry.toObject().value(at.key);
        if (stockCode(codeValue, at).isEmpty())
            continue;
        // A text code stays as sent, with any affix. A numeric one is rewritten as six digits, 1
        // as "000001", so every kept row holds its code as text.
        if (codeValue.isString()) {
            kept->append(entry);
        } else if (at.kind == Arrays) {
            QJsonArray row = entry.toArray();
            row[at.index] = codeText(codeValue);
            kept->append(row);
        } else {
            QJsonObject row = entry.toObject();
            row.insert(at.key, codeText(codeValue));
            kept->append(row);
        }
    }
    return list.isEmpty() || !kept->isEmpty();
}

bool isMarket(const QString &letters)
{
    // The limit of 128 leaves only ASCII letters. Case and meaning are not checked: "sh", "SZ" and
    // "xy" all pass.
    return letters.size() == 2 && letters.at(0).isLetter() && letters.at(0).unicode() < 128
           && letters.at(1).isLetter() && letters.at(1).unicode() < 128;
}


void setFailed(bool *failed, bool value)
{
    // The flag is optional: callers may pass null.
    if (failed)
        *failed = value;
}
}

namespace {
// The request's own failure is told by the request layer; only a reply that arrived is checked for its list.
template <typename Shape>
QJsonObject fetchChecked(QNetworkAccessManager *manager, const ApiRequest &request, const QString &key,
                         const Shape &shape, const char *why, bool *failed)
{
    // A local flag, because the caller's may be null and the outcome is needed here.
    bool requestFailed = false;
    const QJsonObject reply = fetchJson(manager, request, &requestFailed);
    if (requestFailed) {
        setFailed(failed, true);
        return QJsonObject();
    }
    // The type of shape, Kind or CodeAt, selects the overload of checked.
    return checked(reply, key, shape, why, failed);
}

template <typename Shape>
QJsonObject readChecked(QNetworkReply *reply, const QString &key, const Shape &shape, const char *why, bool *failed)
{
    const QJsonObject object = readReply(reply);
    // readReply has told of a failed reply.
    if (replyFailed(reply)) {
        setFailed(failed, true);
        return QJsonObject();
    }
    return checked(object, key, shape, why, failed);
}
}

QJsonArray entries(const QJsonValue &value, Kind kind)
{
    // toArray gives an empty array for any other value, so a value that is no list yields no
    // entries.
    QJsonArray out;
    for (const QJsonValue &entry : value.toArray())
        if (ofKind(entry, kind))
            out.append(entry);
    return out;
}

bool isList(const QJsonValue &value, Kind kind)
{
    return value.isArray() && (value.toArray().isEmpty() || !entries(value, kind).isEmpty());
}

bool take(const QJsonValue &value, Kind kind, QJsonArray *rows, const char *why)
{
    *rows = QJsonArray();
    // rows is already empty here, so after a failure the caller never sees old rows.
    if (!value.isArray())
        return holds(false, why);
    const QJsonArray list = value.toArray();
    *rows = entries(list, kind);
    return holds(list.isEmpty() || !rows->isEmpty(), why);
}

QJsonObject checked(const QJsonObject &reply, const QString &key, Kind kind, const char *why, bool *failed)
{
    QJsonObject out = reply;
    // The key is a path with "/" between its steps. The work is done on a copy; reply itself stays
    // unchanged.
    const bool ok = holds(replaceList(&out, key.split(QLatin1Char('/')), ofKindOnly(kind)), why);
    setFailed(failed, !ok);
    return ok ? out : QJsonObject();
}

QJsonObject fetch(QNetworkAccessManager *manager, const ApiRequest &request, const QString &key, Kind kind,
                  const char *why, bool *failed)
{
    return fetchChecked(manager, request, key, kind, why, failed);
}

QJsonObject read(QNetworkReply *reply, const QString &key, Kind kind, const char *why, bool *failed)
{
    return readChecked(reply, key, kind, why, failed);
}

bool holds(bool shapeHolds, const char *why)
{
    // The one place in this namespace that reports a bad shape; it passes the result on so callers
    // can return it directly.
    if (!shapeHolds)
        failCurrentRun(why);
    return shapeHolds;
}

CodeAt codeAt(int index, Affix affix)
{
    return {Arrays, index, QString(), affix};
}

CodeAt codeAt(const QString &key, Affix affix)
{
    return {Objects, 0, key, affix};
}

CodeAt codeAt(const QString &key, CodeReading reading)
{
    // The reading serves text codes only; a numeric code goes past it to codeText.
    return {Objects, 0, key, Affix::Bare, reading};
}

QString codeText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return QString();
    const double number = value.toDouble();
    // Written as a negated range so that a NaN is refused too. 1 passes and becomes "000001"; 1.5,
    // -1 and 1000000 give an empty text.
    if (!(number >= 0 && number <= 999999) || std::floor(number) != number)
        return QString();
    return QStringLiteral("%1").arg(qint64(number), 6, 10, QLatin1Char('0'));
}

QString stockCode(const QJsonValue &value, const CodeAt &at)
{
    // What the reading returns must still be a stock code, so it may give any text for one it
    // cannot read.
    if (at.reading && value.isString()) {
        const QString code = at.reading(value.toString());
        return validate::isStockCode(code) ? code : QString();
    }
    return stockCode(value, at.affix);
}

QString stockCode(const QJsonValue &value, Affix affix)
{
    if (value.isDouble())
        return codeText(value);
    QString text = value.toString();
    // "sh600000" has 8 characters and "600000.SH" has 9 with the point at index 6. A text that
    // does not fit the pattern goes on uncut, so a bare code passes under every affix.
    if (affix == Affix::MarketPrefix && text.size() == 8 && isMarket(text.left(2)))
        text = text.mid(2);
    else if (affix == Affix::MarketSuffix && text.size() == 9 && text.at(6) == QLatin1Char('.')
             && isMarket(text.mid(7)))
        text = text.left(6);
    return validate::isStockCode(text) ? text : QString();
}

bool takeStocks(const QJsonValue &value, const CodeAt &at, QJsonArray *rows, const char *why)
{
    return holds(stocksOf(value, at, rows), why);
}

QJsonArray stocks(const QJsonValue &value, const CodeAt &at, const char *why)
{
    QJsonArray rows;
    // Unlike takeStocks, a value that is no array gives no rows without failing the run; only a
    // list without a single stock does.
    if (!stocksOf(value, at, &rows) && value.isArray())
        holds(false, why);
    return rows;
}

QList<QStringList> stockRows(const QList<QStringList> &rows, int column, const char *why, Affix affix)
{
    QList<QStringList> kept;
    // The affix is cut only for the test; a kept row still holds its code as sent.
    for (const QStringList &row : rows)
        if (column >= 0 && column < row.size() && !stockCode(row.at(column), affix).isEmpty())
            kept.append(row);
    holds(rows.isEmpty() || !kept.isEmpty(), why);
    return kept;
}

QStringList stockCodes(const QJsonValue &value, const char *why, Affix affix)
{
    QStringList codes;
    // A value that is no array reads as an empty list and is not reported. The codes come back
    // without affix, in list order, repeats included.
    const QJsonArray list = value.toArray();
    for (const QJsonValue &entry : list) {
        const QString code = stockCode(entry, affix);
        if (!code.isEmpty())
            codes.append(code);
    }
    holds(list.isEmpty() || !codes.isEmpty(), why);
    return codes;
}

QJsonObject checked(const QJsonObject &reply, const QString &key, const CodeAt &at, const char *why, bool *failed)
{
    QJsonObject out = reply;
    // Holding at by reference is enough, since the filter is used only within this call.
    const Filter filter = [&at](const QJsonValue &value, QJsonArray *kept) { return stocksOf(value, at, kept); };
    const bool ok = holds(replaceList(&out, key.split(QLatin1Char('/')), filter), why);
    setFailed(failed, !ok);
    return ok ? out : QJsonObject();
}

QJsonObject fetch(QNetworkAccessManager *manager, const ApiRequest &request, const QString &key, const CodeAt &at,
                  const char *why, bool *failed)
{
    return fetchChecked(manager, request, key, at, why, failed);
}

QJsonObject read(QNetworkReply *reply, const QString &key, const CodeAt &at, const char *why, bool *failed)
{
    // The same way as the Kind overload, but the kept rows are those with a stock code.
    return readChecked(reply, key, at, why, failed);
}

}
