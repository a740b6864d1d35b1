/*
 * Builds the board ladders of the last two days in the given list and the promotion rates between
 * them. For each day five replies are fetched, from pidType 5 down to 1; their stocks become rows
 * of the height, five-board and lower sections, while their codes are gathered per rung. Once both
 * days are read, run() compares each rung's codes with those of the rung below on the day before
 * and sends ladders and rates together. The two days are read one after the other because they
 * share the ladderStocks tally. A failed reply marks the whole run as failed but does not stop it.
 */
#include "lbtt.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QSet>

#include "common/replyrows.h"
#include "common/jsonvalues.h"
#include "common/amount.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/markettime.h"

namespace lbtt {

namespace {
const QString RATE_TITLE = QStringLiteral("晋级率");
const QString BOARDS = QStringLiteral("连板");

QString lowerLabel(int pidType)
{
    return QString::number(pidType) + BOARDS;
}
}

QString liveQuery(int pidType)
{
    return QStringLiteral("Order=0&a=DailyLimitPerformance&st=500&Type=4&c=HomeDingPan&PhoneOSNew=1&Index=0&PidType=%1")
        .arg(pidType);
}

QString historyQuery(int pidType, const QString &date)
{
    return QStringLiteral("Order=0&st=2000&a=DailyLimitPerformance&c=HisHomeDingPan&PhoneOSNew=1&Index=0&PidType=%1"
                          "&Type=4&Day=%2")
        .arg(pidType)
        .arg(date);
}

QString previousQuery(int pidType, const QString &date, const QString &deviceId)
{
    return QStringLiteral("Order=0&st=2000&a=DailyLimitPerformance&c=HisHomeDingPan&PhoneOSNew=1&DeviceID=%1"
                          "&VerSion=5.21.0.2&Index=0&PidType=%2&apiv=w42&Type=4&Day=%3")
        .arg(deviceId)
        .arg(pidType)
        .arg(date);
}

QJsonArray stocks(const QJsonObject &reply)
{
    return replyrows::stocks(reply.value(QStringLiteral("info")).toArray().at(0), replyrows::codeAt(0),
                             "limit-up ladder: no entry is a stock's");
}

// Counts the raw entries, so that set against the size of stocks() it shows whether a list came
// filled but with nothing usable. A missing or mistyped list counts as 0.
int entriesCame(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("info")).toArray().at(0).toArray().size();
}

namespace {
// "info" holds the list of stocks first.
bool holdsStocks(const QJsonObject &reply)
{
    // An empty "info" and an empty first list both pass, since a rung may have no stocks that day.
    // A filled list from which stocks() keeps nothing does not pass.
    const QJsonValue info = reply.value(QStringLiteral("info"));
    const QJsonValue list = info.toArray().at(0);
    return replyrows::holds(info.isArray()
                                && (info.toArray().isEmpty()
                                    || (list.isArray() && (list.toArray().isEmpty() || !stocks(reply).isEmpty()))),
                            "limit-up ladder: the reply holds no list");
}
}

QStringList stockRow(const QJsonArray &stock)
{
    // The last element is found from the end, so its index follows the length of the array. It
    // stands in brackets behind element 5: "AI" with a last element of 7 reads "AI(7)".
    const QJsonValue last = stock.isEmpty() ? QJsonValue() : stock.at(stock.size() - 1);
    return {stock.at(0).toString(),
            stock.at(1).toString(),
            markettime::secsText(jsonvalues::toInt64(stock.at(4))),
            stock.at(5).toString() + QLatin1Char('(') + QString::number(jsonvalues::wholeNumber(last)) + QLatin1Char(')'),
            formatAmount(jsonvalues::toInt64(stock.at(6))),
            formatAmount(jsonvalues::toInt64(stock.at(8))),
            formatAmount(jsonvalues::toInt64(stock.at(11))),
            stock.at(12).toString()};
}

QStringList headerRow()
{
    return {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("涨停时间"), QStringLiteral("涨停原因"),
            QStringLiteral("封单"), QStringLiteral("净额"), QStringLiteral("成交额"), QStringLiteral("所属板块")};
}

QStringList sectionRow(const QString &label, int count, const QString &third, const QString &date)
{
    return {label, QString::number(count) + QStringLiteral("只"), third, QString(), QString(), QString(), QString(),
            date};
}

int boardsOf(const QJsonArray &stock)
{
    // A text without a number gives 0, which is not above 5, so such a stock of pidType 5 is put
    // in the five-board section.
    return parseBoardCount(stock.at(18).toString()).toInt();
}

// The height and five-board section rows are there even when empty, then reading "0只"; the column
// titles follow only if there are stocks. lowerRows arrives with its own section and title rows
// already in place.
QList<QStringList> assemble(const QList<QStringList> &heightRows, const QList<QStringList> &fiveRows,
                            const QList<QStringList> &lowerRows, const QString &third, const QString &date)
{
    QList<QStringList> ladder;
    ladder.append(sectionRow(QStringLiteral("高度板"), heightRows.size(), third, date));
    if (!heightRows.isEmpty())
        ladder.append(headerRow());
    ladder.append(heightRows);
    ladder.append(sectionRow(QStringLiteral("5") + BOARDS, fiveRows.size(), third));
    if (!fiveRows.isEmpty())
        ladder.append(headerRow());
    ladder.append(fiveRows);
    ladder.append(lowerRows);
    return ladder;
}

QString rate(const QStringList &today, const QStringList &previous)
{
    // Also keeps the division below from having a zero divisor.
    if (today.isEmpty() || previous.isEmpty())
        return QStringLiteral("0");
    const QSet<QString> earlier(previous.begin(), previous.end());
    // A code listed twice today is counted once. With today A, A, B and previous A, C, D, one code
    // was promoted and the rate is 1 * 100 / 3 = 33.
    const QSet<QString> distinct(today.begin(), today.end());
    qint64 promoted = 0;
    for (const QString &code : distinct)
        promoted += earlier.contains(code) ? 1 : 0;
    // Whole numbers, so 29 of 100 gives 29 and not the 28 of 0.29 * 100 in floating point.
    return QString::number(promoted * 100 / previous.size());
}

}

LBTT::LBTT(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

LBTT::~LBTT() = default;

void LBTT::run(QStringList avaliableDate, bool jxNew)
{
    if (!runs.begin(this, [=] { run(avaliableDate, jxNew); }))
        return;
    clear();
    failed = false;
    // The radio handler passes the days oldest first; with fewer than two the missing day stays empty.
    const QString today = avaliableDate.value(avaliableDate.size() - 1);
    // The size check is needed because at() must stay in range, whereas value() above gives an
    // empty text for the index -1 of an empty list.
    const QString previous = avaliableDate.size() >= 2 ? avaliableDate.at(avaliableDate.size() - 2) : QString();
    if (validate::isDate(today))
        requestToday(today, jxNew);
    if (validate::isDate(previous))
        requestPrevious(previous, jxNew);
    // Each rung is measured against the one below it a day earlier: today's five boards against
    // yesterday's four, down to two against one. The height rate compares today's stocks above
    // five boards with prevCodesGD, which holds yesterday's stocks of five boards and more.
    emit lbTTFinished(prevLadder, todayLadder, lbtt::rate(todayCodesGD, prevCodesGD),
                      lbtt::rate(todayCodesFive, prevCodesFour), lbtt::rate(todayCodesFour, prevCodesThree),
                      lbtt::rate(todayCodesThree, prevCodesTwo), lbtt::rate(todayCodesTwo, prevCodesOne));
    if (failed)
        emit lbttFailed();
    clear();
    runs.end();
}

void LBTT::requestToday(const QString &date, bool jxNew)
{
    // A fresh tally for each ladder, so that the entries of one day do not decide whether the
    // other is shown.
    ladderStocks = entrychecks::Tally();
    // Counting down gives the lower sections their order, 4 to 1, since parseToday() appends to a
    // single list and assemble() puts that list under the five-board section.
    for (int pidType = lbtt::PID_TYPES; pidType >= 1; --pidType) {
        const ApiRequest request = jxNew ? vrn::get(Keys::VRN_LIVE_HOST, lbtt::liveQuery(pidType))
                                         : vrn::get(Keys::VRN_HISTORY_HOST, lbtt::historyQuery(pidType, date));
        bool replyFailed = false;
        const QJsonObject reply = fetchJson(manager, request, &replyFailed);
        replyFailed = replyFailed || !lbtt::holdsStocks(reply);
        failed = failed || replyFailed;
        // Parsed even after a failure, so a lower rung keeps its section row, with the count of
        // whatever stocks the reply held.
        parseToday(reply, pidType);
    }
    // Rungs over entries none of which was a stock's stand for nothing.
    if (!ladderStocks.noneKept())
        todayLadder = lbtt::assemble(todayHeightRows, todayFiveRows, todayLowerRows, lbtt::RATE_TITLE, date);
    todayHeightRows.clear();
    todayFiveRows.clear();
    todayLowerRows.clear();
}

// The live flag is left unnamed because the previous day is read from the history host in either
// mode.
void LBTT::requestPrevious(const QString &date, bool)
{
    // Read once, so all five requests of the ladder carry the same id.
    const QString deviceId = Services::deviceId(3);
    ladderStocks = entrychecks::Tally();
    for (int pidType = lbtt::PID_TYPES; pidType >= 1; --pidType) {
        bool replyFailed = false;
        const QJsonObject reply = fetchJson(
            manager,
            needing(vrn::get(Keys::VRN_HISTORY_HOST, lbtt::previousQuery(pidType, date, deviceId)),
                    {Services::deviceKey(3)}),
            &replyFailed);
        replyFailed = replyFailed || !lbtt::holdsStocks(reply);
        failed = failed || replyFailed;
        parsePrevious(reply, pidType);
    }
    if (!ladderStocks.noneKept())
        prevLadder = lbtt::assemble(prevHeightRows, prevFiveRows, prevLowerRows, QString(), date);
    prevHeightRows.clear();
    prevFiveRows.clear();
    prevLowerRows.clear();
}

void LBTT::parseToday(const QJsonObject &reply, int pidType)
{
    const QJsonArray list = lbtt::stocks(reply);
    ladderStocks.count(lbtt::entriesCame(reply), list.size());
    // Type 5 gets no section row here: its stocks are split over two sections whose counts are
    // known only after the loop, so assemble() writes those rows.
    if (pidType < 5) {
        todayLowerRows.append(lbtt::sectionRow(lbtt::lowerLabel(pidType), list.size(), lbtt::RATE_TITLE));
        if (!list.isEmpty())
            todayLowerRows.append(lbtt::headerRow());
    }
    // Null for type 1, since no rung lies below it to be promoted from, and for type 5, whose
    // codes are sorted into two lists in the loop.
    QStringList *codes = pidType == 2 ? &todayCodesTwo : pidType == 3 ? &todayCodesThree
                                                       : pidType == 4 ? &todayCodesFour : nullptr;
    for (const QJsonValue &value : list) {
        const QJsonArray stock = value.toArray();
        const QStringList row = lbtt::stockRow(stock);
        // Type 5 covers five boards and more, so the board count decides: 7 goes to the height
        // rows and todayCodesGD, 5 to the five-board rows and todayCodesFive.
        if (pidType < 5) {
            todayLowerRows.append(row);
            if (codes)
                codes->append(row.at(0));
        } else if (lbtt::boardsOf(stock) > 5) {
            todayHeightRows.append(row);
            todayCodesGD.append(row.at(0));
        } else {
            todayFiveRows.append(row);
            todayCodesFive.append(row.at(0));
        }
    }
}

void LBTT::parsePrevious(const QJsonObject &reply, int pidType)
{
    const QJsonArray list = lbtt::stocks(reply);
    ladderStocks.count(lbtt::entriesCame(reply), list.size());
    if (pidType < 5) {
        prevLowerRows.append(lbtt::sectionRow(lbtt::lowerLabel(pidType), list.size(), QString()));
        if (!list.isEmpty())
            prevLowerRows.append(lbtt::headerRow());
    }
    // Unlike today's codes, those of type 5 all go into prevCodesGD, whichever section shows the
    // stock, because a stock at five boards yesterday can stand above five today.
    QStringList *codes = pidType == 1 ? &prevCodesOne : pidType == 2 ? &prevCodesTwo
                       : pidType == 3 ? &prevCodesThree : pidType == 4 ? &prevCodesFour : &prevCodesGD;
    for (const QJsonValue &value : list) {
        const QJsonArray stock = value.toArray();
        const QStringList row = lbtt::stockRow(stock);
        if (pidType < 5)
            prevLowerRows.append(row);
        else if (lbtt::boardsOf(stock) > 5)
            prevHeightRows.append(row);
        else
            prevFiveRows.append(row);
        codes->append(row.at(0));
    }
}

// Empties the row and code lists of both days, before a run and again after its signals. A new
// list must be entered here, or its content carries over into the next run; the failed flag and
// the tally are reset elsewhere.
void LBTT::clear()
{
    for (QList<QStringList> *rows : {&todayLowerRows, &todayHeightRows, &todayFiveRows, &todayLadder, &prevLowerRows,
                                     &prevHeightRows, &prevFiveRows, &prevLadder})
        rows->clear();
    for (QStringList *codes : {&todayCodesTwo, &todayCodesThree, &todayCodesFour, &todayCodesFive, &todayCodesGD,
                               &prevCodesOne, &prevCodesTwo, &prevCodesThree, &prevCodesFour, &prevCodesGD})
        codes->clear();
}
