/*
 * Turns questions about plates and their stocks into literal query strings, and the replies into
 * rows of display text. A request function picks the host, usually by live or past day, and fills
 * in what its query needs, such as the window, the page offset or the account. The caller then
 * sends the request itself and uses readList or readObject, or lets fetchList or fetchObject send
 * it and wait. The row functions read a reply's arrays by position and give their cells in the
 * order of the matching column enum. No state is kept here between calls; accounts and devices are
 * asked of Services each time.
 */
#include "vrnapi.h"

#include <algorithm>
#include <cmath>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/replyrows.h"
#include "common/amount.h"
#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/services.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace vrnapi {

namespace {
qint64 wholeYuan(const QJsonValue &value)
{
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return std::fabs(double(n)) < jsonvalues::LIMIT ? n : 0;
    }
    return qRound64(jsonvalues::toDouble(value));
}

// Codes, names and marks may arrive as text or as a number. A whole number below the limit is
// written out in digits without an exponent, so 801 gives "801"; 2.5, null and a position beyond
// the end of the array give an empty text, which lets a short row pass without a check of its
// length.
QString text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == std::floor(d) && std::fabs(d) < jsonvalues::LIMIT)
            return QString::number(qint64(d));
    }
    return QString();
}

// Six significant digits without trailing zeros: 12.50 gives "12.5". From a million up the 'g'
// format turns to an exponent, 1234567 giving "1.23457e+06", so this suits prices and percentages;
// amounts go through wholeYuan and a format function.
QString general(const QJsonValue &value)
{
    return QString::number(jsonvalues::toDouble(value), 'g', 6);
}

QString fixed2(const QJsonValue &value)
{
    return jsonvalues::fixedText(jsonvalues::toDouble(value), 2);
}
}

// The stripped text is stored before it is checked, so hhmm is overwritten even when the result is
// false; use it only after true. "9:25" becomes "925" and fails for its three digits. hhmm may be
// null when just the check is wanted.
bool windowTime(const QString &typed, QString *hhmm)
{
    QString t = typed;
    t.remove(QLatin1Char('-'));
    t.remove(QChar(0xFF1A)); // full-width colon
    t.remove(QLatin1Char(':'));
    if (hhmm)
        *hhmm = t;
    return validate::isTimeHHmm(t);
}

bool isPlateCode(const QString &code)
{
    return validate::isNumericId(code);
}

// An entry that is no array turns into an empty one, whose code reads as empty text and fails the
// digit check, so no test of the type is needed first. A code sent as a JSON number passes too,
// because text() writes it out in digits.
bool isPlateEntry(const QJsonValue &entry)
{
    const QJsonArray plate = entry.toArray();
    return isPlateCode(text(plate.at(0))) && entrychecks::isName(plate.at(1));
}

bool isStockPlate(const QJsonValue &entry)
{
    return entrychecks::isText(entry.toArray().at(1));
}

// Tells a usable reply from one of another shape before its plates are read. An absent key is
// skipped, but a key holding null counts as present and fails, being no list. With two keys, one
// absent and the other an empty list, the result is true; with both absent it is false.
bool holdsStockPlates(const QJsonObject &reply, const QStringList &keys)
{
    bool any = false;
    for (const QString &key : keys) {
        const QJsonValue list = reply.value(key);
        if (list.isUndefined())
            continue;
        if (!list.isArray())
            return false;
        any = true;
        // Each list on its own: one of nothing but entries of another kind is no plate list, whatever its neighbour.
        const QJsonArray entries = list.toArray();
        if (!entries.isEmpty() && std::none_of(entries.begin(), entries.end(), isStockPlate))
            return false;
    }
    return any;
}

// Lists are joined in the order of keys, and a plate found under two keys is kept twice. An absent
// key or a value that is no list adds nothing, so a malformed reply looks the same here as one
// without plates.
QJsonArray namedStockPlates(const QJsonObject &reply, const QStringList &keys)
{
    QJsonArray named;
    for (const QString &key : keys)
        for (const QJsonValue &entry : reply.value(key).toArray())
            if (isStockPlate(entry) && !entry.toArray().at(1).toString().isEmpty())
                named.append(entry);
    return named;
}

// Also true when none of the keys is present. Ask holdsStockPlates first, or a reply of another
// shape is taken for a stock that has no plates.
bool namesNoPlate(const QJsonObject &reply, const QStringList &keys)
{
    return namedStockPlates(reply, keys).isEmpty();
}

// The two flags choose one of four literal queries: jxNew for today against a past day, jxBegin
// for a time window against the whole day. date is read for a past day only, start and end for a
// window only. index is the offset of the first plate, not a page number: the third page starts at
// 120.
ApiRequest rankingRequest(bool jxNew, bool jxBegin, int index, const QString &date, const QString &start,
                          const QString &end)
{
    const QString head = QStringLiteral("Order=1&a=RealRankingInfo&st=60");
    QString query;
    if (jxNew && !jxBegin)
        query = head + QStringLiteral("&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=%1&ZSType=7").arg(index);
    else if (jxNew)
        query = head + QStringLiteral("&c=ZhiShuRanking&PhoneOSNew=1&RStart=%1&DeviceID=%2&VerSion=5.14.0.0&Index=%3"
                                      "&REnd=%4&apiv=w36&Type=1&ZSType=7")
                           .arg(start, Services::deviceId(PLATE_DEVICE), QString::number(index), end);
    else if (!jxBegin)
        query = head + QStringLiteral("&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=%1&ZSType=7&Date=%2")
                           .arg(QString::number(index), date);
    else
        query = head + QStringLiteral("&c=ZhiShuRanking&PhoneOSNew=1&RStart=%1&Index=%2&Date=%3&REnd=%4"
                                      "&Type=1&ZSType=7&")
                           .arg(start, QString::number(index), date, end);
    // Values are filled in by a single arg call per query, so a "%1" inside a value is not taken
    // for a marker. The numbers follow the order of the arguments; moving a parameter in the text
    // means checking both.
    ApiRequest request = vrn::get(jxNew ? QUOTE_HOST : HISTORY_HOST, query);
    // Of the four queries, the live window is the one that carries a DeviceID, so it alone names
    // the device's setting key in needs.
    if (jxNew && jxBegin)
        request.needs = QStringList{Services::deviceKey(PLATE_DEVICE)};
    return request;
}

// Index is fixed at 0, so the stocks counted are those of the first page. A live request without a
// window runs from 0925 to liveEnd; with a window it takes start and end instead, and liveEnd is
// ignored. A past day sends date, and its window if there is one.
ApiRequest countRequest(bool jxNew, bool jxBegin, const QString &plate, const QString &date, const QString &start,
                        const QString &end, const QString &liveEnd)
{
    QString query;
    if (jxNew && !jxBegin)
        query = QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1"
                               "&IsZZ=0&Token=0&Index=0&REnd=%1&Type=6&IsKZZType=0&PlateID=%2&Isst=1"
                               "&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0")
                    .arg(liveEnd, plate);
    else if (jxNew)
        query = QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=%1&old=1"
                               "&IsZZ=0&Index=0&REnd=%2&Type=6&IsKZZType=0&PlateID=%3")
                    .arg(start, end, plate);
    else if (!jxBegin)
        query = QStringLiteral("Order=1&TSZB=0&a=ZhiShuStockList_W8&st=40&c=ZhiShuRanking&PhoneOSNew=1&old=1&&IsZZ=0"
                               "&Index=0&Date=%1&Type=6&IsKZZType=0&PlateID=%2&TSZB_Type=0&filterType=0&")
                    .arg(date, plate);
    else
        query = QStringLiteral("Order=1&TSZB=0&a=ZhiShuStockList_W8&st=40&c=ZhiShuRanking&PhoneOSNew=1&RStart=%1"
                               "&old=1&IsZZ=0&Index=0&Date=%2&REnd=%3&Type=6&IsKZZType=0&PlateID=%4&TSZB_Type=0"
                               "&filterType=0")
                    .arg(start, date, end, plate);
    return vrn::get(jxNew ? WINDOW_HOST : HISTORY_HOST, query, Headers::AgentOnly);
}

// The same four cases as countRequest, but paged and with the account's user id and token in each
// query. The page sizes differ between live and history, so a caller has to keep jxNew unchanged
// while it walks through the pages of one plate.
ApiRequest plateStocksRequest(bool jxNew, bool jxBegin, int page, const QString &plate, const QString &date,
                              const QString &start, const QString &end, const QString &liveEnd)
{
    const QString user = Services::userId(PLATE_ACCOUNT);
    const QString token = Services::token(PLATE_ACCOUNT);
    // Index counts stocks, not pages: page 2 starts at 120 live (2 * 60) and at 90 for a past day
    // (2 * 45). A step larger than the page the service returns would skip stocks, a smaller one
    // would repeat them.
    const QString index = QString::number(page * (jxNew ? STOCKS_PAGE_LIVE : STOCKS_PAGE_HISTORY));
    QString query;
    if (jxNew && !jxBegin)
        // The literal Token=0 comes first; the account's token follows at the end.
        query = QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&old=1"
                               "&IsZZ=0&Token=0&Index=%1&REnd=%2&Type=6&IsKZZType=0&PlateID=%3&Isst=1"
                               "&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0&UserID=%4&Token=%5")
                    .arg(index, liveEnd, plate, user, token);
    else if (jxNew)
        query = QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=%1&old=1"
                               "&IsZZ=0&UserID=%2&Token=%3&Index=%4&REnd=%5&Type=6&IsKZZType=0&PlateID=%6")
                    .arg(start, user, token, index, end, plate);
    else if (!jxBegin)
        query = QStringLiteral("Order=1&TSZB=0&a=ZhiShuStockList_W8&st=45&c=ZhiShuRanking&PhoneOSNew=1&old=1&&IsZZ=0"
                               "&UserID=%1&Token=%2&Index=%3&Date=%4&Type=6&IsKZZType=0&PlateID=%5&TSZB_Type=0"
                               "&filterType=0&")
                    .arg(user, token, index, date, plate);
    else
        query = QStringLiteral("Order=1&TSZB=0&a=ZhiShuStockList_W8&st=45&c=ZhiShuRanking&PhoneOSNew=1&RStart=%1"
                               "&old=1&IsZZ=0&UserID=%2&Token=%3&Index=%4&Date=%5&REnd=%6&Type=6&IsKZZType=0"
                               "&PlateID=%7&TSZB_Type=0&filterType=0")
                    .arg(start, user, token, index, date, end, plate);
    // All four queries hold the user id and token, so the account's setting keys are attached here
    // once for whichever was built.
    return needing(vrn::get(jxNew ? WINDOW_HOST : HISTORY_HOST, query), Services::accountKeys(PLATE_ACCOUNT));
}

// The plate's code goes into StockID here, not PlateID. Live needs the device id and names its
// key; history needs neither device nor account. The history query carries no date: its reply
// lists reasons by day, and the caller picks the entry whose Date it wants.
ApiRequest burstReasonRequest(bool jxNew, const QString &plate)
{
    if (jxNew)
        return needing(vrn::get(QUOTE_HOST2, QStringLiteral("a=GetBaseFaceListZDEvnArtNew&apiv=w38&c=ZhiShuL2Data"
                                                            "&StockID=%1&PhoneOSNew=1&DeviceID=%2&VerSion=5.17.0.0&")
                                                 .arg(plate, Services::deviceId(PLATE_DEVICE))),
                       {Services::deviceKey(PLATE_DEVICE)});
    // The history query ends in "&IsBoom=0&0" as the service takes it.
    return vrn::get(HISTORY_HOST, QStringLiteral("a=GetDayBaseFaceListZDEvnArt&st=1000&c=ZhiShuKLine&PhoneOSNew=1"
                                                 "&Index=0&Type=0&StockID=%1&IsBoom=0&0")
                                      .arg(plate));
}

// Put together in steps, because the window and the day vary independently. A live window gives
// "&DEnd=1000&PlateID=...", a past day without one "&IsShow=1&Date=...&PlateID=...".
ApiRequest subPlatesRequest(bool jxNew, bool jxBegin, const QString &plate, const QString &date,
                            const QString &dEnd)
{
    QString query = QStringLiteral("a=SonPlate_Info&c=ZhiShuRanking");
    // A window end replaces PhoneOSNew, live or past. With jxBegin set and dEnd empty, the
    // parameter is still sent, without a value.
    if (jxBegin)
        query += QStringLiteral("&DEnd=") + dEnd;
    else if (jxNew)
        query += QStringLiteral("&PhoneOSNew=1");
    if (!jxNew)
        query += QStringLiteral("&IsShow=1&Date=") + date;
    query += QStringLiteral("&PlateID=") + plate;
    return vrn::get(jxNew ? QUOTE_HOST : HISTORY_HOST, query);
}

namespace {
// A 200 reply of another shape: an error page or a changed service, not an empty day.
bool listOf(const QJsonObject &object, const QString &key, QJsonArray *list)
{
    // toArray gives an empty array for any other type, so the value itself is tested with isArray;
    // otherwise a missing list would pass for an empty day. An empty list is accepted. One with at
    // least one array or object is handed on whole, so the caller still has to skip stray entries
    // among the rows.
    const QJsonValue value = object.value(key);
    const QJsonArray entries = value.toArray();
    // A list of nothing but numbers or texts holds no row.
    if (!value.isArray()
        || (!entries.isEmpty() && replyrows::entries(entries, replyrows::Arrays).isEmpty()
            && replyrows::entries(entries, replyrows::Objects).isEmpty())) {
        // Reported as a failure of the run, so that a changed reply does not end as an empty
        // table.
        failCurrentRun("plate reply without its list");
        return false;
    }
    *list = value.toArray();
    return true;
}
}

// The output is emptied first, so after false it holds nothing left from an earlier call.
bool readObject(QNetworkReply *reply, QJsonObject *object)
{
    *object = QJsonObject();
    const QByteArray body = readReplyBody(reply);
    if (replyFailed(reply))
        return false;
    // ok tells a body that could not be read from a valid object; an empty result alone would not.
    bool ok = false;
    const QJsonObject parsed = parseJsonReply(body, &ok);
    if (!ok) {
        failCurrentRun("plate reply that is no JSON object");
        return false;
    }
    *object = parsed;
    return true;
}

// listOf runs only once the object has been read. A failed reply therefore stops at readObject and
// is not reported a second time as one without its list.
bool readList(QNetworkReply *reply, const QString &key, QJsonArray *list)
{
    QJsonObject object;
    *list = QJsonArray();
    return readObject(reply, &object) && listOf(object, key, list);
}

// The wait runs an event loop, so other slots may run before this returns; manager and list must
// outlive the call. As in readList, the list is emptied first and a failed fetch never reaches
// listOf.
bool fetchList(QNetworkAccessManager *manager, const ApiRequest &request, const QString &key, QJsonArray *list)
{
    QJsonObject object;
    *list = QJsonArray();
    return fetchObject(manager, request, &object) && listOf(object, key, list);
}

// object is overwritten with whatever fetchJson returned, even on failure, so go by the result and
// not by whether the object is empty. Unlike fetchList, it does not look for a list inside: a
// valid object without the expected key still gives true.
bool fetchObject(QNetworkAccessManager *manager, const ApiRequest &request, QJsonObject *object)
{
    bool failed = false;
    *object = fetchJson(manager, request, &failed);
    return !failed;
}

// Differs from text() in keeping fractions: 2.5 stays "2.5" here, where text() gives an empty
// cell. Null, booleans, arrays and objects give an empty text.
QString valueText(const QJsonValue &value)
{
    if (value.isDouble())
        return jsonvalues::shortText(value);
    return value.isString() ? value.toString() : QString();
}

// Cells follow JxCol, not the order of the element: the name is at 1 and comes first, the code at
// 0 and comes last. The limit-up cell is always "0", as no count is read from the ranking; that
// count is made from the stocks of countRequest. A change to the order here has to be made in
// JxCol too.
QStringList rankingRow(const QJsonArray &element)
{
    return {text(element.at(1)),
            general(element.at(2)),
            fixed2(element.at(3)),
            QStringLiteral("0"),
            fixed2(element.at(4)),
            formatAmountWide(wholeYuan(element.at(12))),
            formatAmountWide(wholeYuan(element.at(5))),
            formatAmountWide(wholeYuan(element.at(6))),
            formatAmountWide(wholeYuan(element.at(7))),
            formatAmountWide(wholeYuan(element.at(8))),
            fixed2(element.at(9)),
            formatAmountWide(wholeYuan(element.at(10))),
            text(element.at(0))};
}

// The two filters are independent, and with both off no plate is dropped. "ST" is matched anywhere
// in the name, inside a longer word as well.
bool dropsPlate(const QString &name, bool st, bool bj)
{
    if (st && name.contains(QLatin1String("ST"), Qt::CaseInsensitive))
        return true;
    return bj && name.contains(QStringLiteral("北交所"));
}

// Cells follow GgCol, while the numbers are positions in the service's array; the two orders have
// little in common, so compare both when adding a column. rangeStockRow builds on this row and
// finds its columns through GgCol, so a change here reaches the date-range export as well.
QStringList plateStockRow(const QJsonArray &element)
{
    auto amount = [&](int at) { return formatAmount(wholeYuan(element.at(at))); };
    // Only a JSON number counts; a text gives 0. A fraction gives 0 as well instead of being cut:
    // 3 is shown as "3", 2.5 as "0". The bound of 2e9 keeps the count within a 32-bit integer.
    const QJsonValue leaderTimes = element.at(40);
    const double times = leaderTimes.isDouble() ? leaderTimes.toDouble() : 0;
    const bool whole = std::isfinite(times) && times == std::floor(times) && std::fabs(times) < 2e9;
    return {text(element.at(0)),
            text(element.at(1)),
            general(element.at(6)),
            text(element.at(23)),
            fixed2(element.at(9)),
            text(element.at(24)),
            text(element.at(2)),
            QString::number(whole ? qint64(times) : 0),
            general(element.at(5)),
            general(element.at(34)),
            amount(35),
            general(element.at(36)),
            amount(13),
            amount(11),
            amount(12),
            amount(7),
            general(element.at(20)),
            amount(50),
            amount(10),
            general(element.at(8)),
            general(element.at(19)),
            fixed2(element.at(21)),
            amount(28),
            amount(29),
            text(element.at(4)),
            QString::number(wholeYuan(element.at(58))),
            QString::number(wholeYuan(element.at(59)))};
}

// With bj set, "830001" and "920001" are dropped here, while "900001" goes on to the other
// filters.
bool dropsPlateStock(const BoardFlags &flags, const QString &code, const QString &name)
{
    if (flags.bj && (code.startsWith(QLatin1Char('8')) || code.startsWith(QLatin1String("92"))))
        return true;
    // The bj flag is cleared in a copy, so BoardFlags::drops judges the remaining filters and its
    // own rule for bj does not come on top of the prefixes above. The caller's flags stay as they
    // were.
    BoardFlags others = flags;
    others.bj = false;
    return others.drops(code, name);
}

// The mark is read through text(), so one sent as a whole number counts too. A mark containing "昨"
// speaks of the day before and is refused, wherever the character stands.
bool isLimitUpMark(const QJsonValue &board)
{
    const QString mark = text(board);
    return !mark.isEmpty() && !mark.contains(QStringLiteral("昨"));
}

// Reads the same positions as rankingRow, but has no limit-up cell, so everything from the speed
// on sits one column earlier: the code is cell 11 here and 12 there. Index these rows with
// RangeJxCol, never with JxCol.
QStringList rangeRankingRow(const QJsonArray &element)
{
    return {text(element.at(1)),
            general(element.at(2)),
            fixed2(element.at(3)),
            fixed2(element.at(4)),
            formatAmount(wholeYuan(element.at(12))),
            formatAmount(wholeYuan(element.at(5))),
            formatAmount(wholeYuan(element.at(6))),
            formatAmount(wholeYuan(element.at(7))),
            formatAmount(wholeYuan(element.at(8))),
            fixed2(element.at(9)),
            formatAmount(wholeYuan(element.at(10))),
            text(element.at(0))};
}

QStringList rangeStockRow(const QJsonArray &element)
{
    QStringList row = plateStockRow(element);
    // The export's layout: "区间涨幅" before "成交额", no big-order column.
    row.removeAt(int(GgCol::Big3MNet));
    // Big3MNet (17) was to the right of both columns, so removing it left Turnover at 15 and
    // RangeChange at 16, and their GgCol numbers still hold for the swap. Columns after it have
    // moved by one, RealFloat from 18 to 17, so the finished row must be read with RangeGgCol.
    row.swapItemsAt(int(GgCol::Turnover), int(GgCol::RangeChange));
    return row;
}

// For the newest day date is ignored and the window is fixed at 0925 to 1500. The offset follows
// the host's page size, as in plateStocksRequest: page 2 is Index 120 for the newest day and 90
// for a past one.
ApiRequest rangeStocksRequest(bool newest, int page, const QString &plate, const QString &date)
{
    const QString user = Services::userId(PLATE_ACCOUNT);
    const QString token = Services::token(PLATE_ACCOUNT);
    if (newest)
        return vrn::get(WINDOW_HOST,
                        QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925"
                                       "&old=1&IsZZ=0&UserID=%1&Token=%2&Index=%3&REnd=1500&Type=6&IsKZZType=0"
                                       "&PlateID=%4")
                            .arg(user, token, QString::number(page * STOCKS_PAGE_LIVE), plate));
    return vrn::get(HISTORY_HOST,
                    QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=45&c=ZhiShuRanking&PhoneOSNew=1&old=1&IsZZ=0"
                                   "&Index=%1&Date=%2&Type=6&IsKZZType=0&UserID=%3&Token=%4&PlateID=%5")
                        .arg(QString::number(page * STOCKS_PAGE_HISTORY), date, user, token, plate));
}

// The query names the end before the start, so endDate fills %1 and startDate %2, the reverse of
// the parameters. Index stays 0 because one request is meant to bring all plates.
ApiRequest intervalPlatesRequest(bool jxNew, const QString &startDate, const QString &endDate)
{
    return vrn::get(jxNew ? QUOTE_HOST : HISTORY_HOST,
                    QStringLiteral("Order=1&a=GetInterviewsByDateZS&st=1000&c=StockLineData&PhoneOSNew=1&DEnd=%1"
                                   "&Index=0&DStart=%2&Type=1&")
                        .arg(endDate, startDate));
}

// With allMarket the plate is ignored and no account is sent; otherwise the query carries the user
// id and token of INTERVAL_ACCOUNT, not those of PLATE_ACCOUNT. Both forms step by 60, page 3
// starting at 180.
ApiRequest intervalStocksRequest(bool jxNew, bool allMarket, int page, const QString &plate,
                                 const QString &startDate, const QString &endDate)
{
    const QString host = jxNew ? QUOTE_HOST2 : HISTORY_HOST;
    const QString index = QString::number(page * INTERVAL_PAGE);
    if (allMarket)
        return vrn::get(host, QStringLiteral("Order=1&st=60&a=GetInterviewsByDateStock&c=StockLineData&PhoneOSNew=1"
                                             "&DEnd=%1&Index=%2&DStart=%3&Type=2&")
                                  .arg(endDate, index, startDate));
    return vrn::get(host, QStringLiteral("Order=1&a=InterviewsByDate&st=60&c=ZhiShuRanking&PhoneOSNew=1&DEnd=%1"
                                         "&Token=%2&Index=%3&DStart=%4&Type=2&UserID=%5&PlateID=%6")
                              .arg(endDate, Services::token(INTERVAL_ACCOUNT), index, startDate,
                                   Services::userId(INTERVAL_ACCOUNT), plate));
}

namespace {
// Goes through jsonvalues::toInt64 and not wholeYuan, so texts and fractions follow that
// function's rules in the interval tables.
QString intervalAmount(const QJsonValue &value)
{
    return formatAmountWide(jsonvalues::toInt64(value));
}

QString intervalFixed2(const QJsonValue &value)
{
    return jsonvalues::fixedText(jsonvalues::toDouble(value), 2);
}

// A count of days: a whole number, else 0 (2.5 is no count).
QString intervalDays(const QJsonValue &value)
{
    return QString::number(jsonvalues::wholeNumber(value));
}
}

// Here the code comes first, unlike in rankingRow. The amounts are reordered: turnover is read
// from 6, net from 5, buying from 3 and selling from 4, to match QjtjCol.
QStringList intervalPlateRow(const QJsonArray &element)
{
    return {text(element.at(0)),           text(element.at(1)),           intervalFixed2(element.at(2)),
            intervalAmount(element.at(6)), intervalAmount(element.at(5)), intervalAmount(element.at(3)),
            intervalAmount(element.at(4)), intervalAmount(element.at(7)), intervalDays(element.at(8))};
}

// Not the positions of intervalPlateRow: the change is at 3 instead of 2, and turnover at 8
// instead of 6. The cells follow QjtjggCol.
QStringList intervalStockRow(const QJsonArray &element)
{
    return {text(element.at(0)),           text(element.at(1)),           text(element.at(12)),
            intervalFixed2(element.at(3)), intervalAmount(element.at(6)), intervalAmount(element.at(4)),
            intervalAmount(element.at(5)), intervalAmount(element.at(8)), intervalAmount(element.at(9)),
            intervalFixed2(element.at(7)), text(element.at(10)),          intervalDays(element.at(13))};
}

// The same query as rankingRequest without a window, except that live goes to the second quote
// host. index is again an offset in plates, and date is used for a past day only.
ApiRequest leaderRankingRequest(bool jxNew, int index, const QString &date)
{
    QString query = QStringLiteral("Order=1&a=RealRankingInfo&st=60&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=%1"
                                   "&ZSType=7").arg(index);
    if (!jxNew)
        query += QStringLiteral("&Date=") + date;
    return vrn::get(jxNew ? QUOTE_HOST2 : HISTORY_HOST, query);
}

ApiRequest plateLeaderRequest(bool jxNew, const QString &plate, const QString &date, const QString &rEnd)
{
    // Joined to the query after its arg call has run. Were it joined before, a "%1" inside the
    // token would be taken for a marker and replaced.
    const QString account = QStringLiteral("&UserID=%1&Token=%2&PlateID=%3")
                                .arg(Services::userId(PLATE_ACCOUNT), Services::token(PLATE_ACCOUNT), plate);
    const QStringList keys = Services::accountKeys(PLATE_ACCOUNT);
    if (jxNew)
        return needing(vrn::get(WINDOW_HOST, QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=1&c=ZhiShuRanking"
                                                            "&PhoneOSNew=1&RStart=0925&old=1&IsZZ=0&Index=0&REnd=%1"
                                                            "&Type=6&IsKZZType=0")
                                                     .arg(rEnd) + account),
                       keys);
    return needing(vrn::get(HISTORY_HOST, QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=1&c=ZhiShuRanking"
                                                         "&PhoneOSNew=1&old=1&IsZZ=0&Index=0&Date=%1&Type=6"
                                                         "&IsKZZType=0")
                                                  .arg(date) + account),
                   keys);
}

// Reads the same stock array as plateStockRow but in the order of LyCol, so the two rows can't be
// indexed alike. The change (6) and real turnover (8) have two fixed decimals here, where
// plateStockRow gives up to six significant digits.
QStringList leaderRow(const QJsonArray &element)
{
    auto amount = [&](int at) { return formatAmount(wholeYuan(element.at(at))); };
    const QJsonValue leaderTimes = element.at(40);
    const double times = jsonvalues::toDouble(leaderTimes);
    const bool whole = times == std::floor(times) && std::fabs(times) < 2e9;
    return {text(element.at(0)),
            text(element.at(1)),
            text(element.at(24)),
            QString::number(whole ? qint64(times) : 0),
            general(element.at(5)),
            general(element.at(34)),
            amount(35),
            general(element.at(36)),
            fixed2(element.at(6)),
            text(element.at(23)),
            fixed2(element.at(9)),
            amount(13),
            amount(50),
            amount(11),
            amount(12),
            text(element.at(4)),
            general(element.at(20)),
            amount(7),
            amount(10),
            fixed2(element.at(8)),
            general(element.at(19)),
            fixed2(element.at(21)),
            amount(28),
            amount(29)};
}

// The code goes into the query as it is, so the caller has to remove a suffix and check the digits
// first. The reply is meant for holdsStockPlates and then namedStockPlates.
ApiRequest stockPlatesRequest(const QString &code)
{
    return needing(vrn::get(QUOTE_HOST2, QStringLiteral("a=GetStockIDPlate&Type=2&c=StockL2Data&StockID=%1"
                                                        "&PhoneOSNew=1&UserID=%2&Token=%3")
                                             .arg(code, Services::userId(PLATE_ACCOUNT), Services::token(PLATE_ACCOUNT))),
                   Services::accountKeys(PLATE_ACCOUNT));
}

QStringList subPlateRow(const QJsonArray &element)
{
    // Adding 0.5 and taking the floor rounds halves upwards on both sides of zero: 12.5 gives 13,
    // -2.5 gives -2.
    const double strength = std::floor(jsonvalues::toDouble(element.at(2)) + 0.5);
    return {text(element.at(1)), QString::number(jsonvalues::truncatedInt64(strength))};
}

// Kept out of subPlateRow, whose two cells are for display. Check the result with isPlateCode
// before it goes into a PlateID; a missing code gives an empty text, which fails there.
QString subPlateCode(const QJsonArray &element)
{
    return text(element.at(0));
}

}
