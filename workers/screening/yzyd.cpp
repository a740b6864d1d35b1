/*
 * A run sends two list requests one after the other, each under its own account, and emits both
 * finished tables in a single signal. Each reply passes through fetchList, which reports one
 * without a list, then through listOf, which picks the stock entries, and a row function that
 * reads fields by position. The tables are cleared at the start of a run and replaced by the two
 * request methods, all between runs.begin and runs.end.
 */
#include "yzyd.h"

#include <QLocale>
#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/request.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"

namespace {
// Each account number is used twice, for the credentials in the query and for the keys fetchList
// declares as needed; both uses must name the same account.
constexpr int INDEX_ACCOUNT = 9;
constexpr int MANY_ACCOUNT = 10;

// A field of another kind, or one past the end of a short entry, gives an empty cell.
QString text(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

// Only a JSON number is a number here; a number sent as text reads as 0.
double number(const QJsonValue &value)
{
    return jsonvalues::numberOnly(value);
}

QJsonArray listOf(const QJsonObject &reply)
{
    return replyrows::stocks(reply.value(QStringLiteral("List")), replyrows::codeAt(0),
                             "deviation radar: no entry is a stock's");
}

// The fetched list, with a 200 reply that holds none reported as a failure.
QJsonObject fetchList(QNetworkAccessManager *manager, const QString &query, int account)
{
    ApiRequest request = vrn::get(Keys::VRN_LIVE_HOST, query);
    request.needs = Services::accountKeys(account);
    return replyrows::fetch(manager, request, QStringLiteral("List"), replyrows::Arrays,
                            "deviation radar: the reply holds no list");
}
}

namespace yzyd {

QString indexQuery()
{
    return Query()
        .add(QStringLiteral("a"), QStringLiteral("GetPianLiZhi_Index"))
        .add(QStringLiteral("c"), QStringLiteral("StockBidYiDong"))
        .add(QStringLiteral("ZDJK_Type"), QStringLiteral("1"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("UserID"), Services::userId(INDEX_ACCOUNT))
        .add(QStringLiteral("Token"), Services::token(INDEX_ACCOUNT))
        .raw(QStringLiteral("&"))
        .text();
}

QString manyQuery()
{
    return Query()
        .add(QStringLiteral("a"), QStringLiteral("GetPianLiZhi_Many"))
        .add(QStringLiteral("c"), QStringLiteral("StockBidYiDong"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("UserID"), Services::userId(MANY_ACCOUNT))
        .add(QStringLiteral("Token"), Services::token(MANY_ACCOUNT))
        .text();
}

QString significant6(const QJsonValue &value)
{
    // A number sent as text is not converted: "9.87" in quotes gives "0", while 0.1234567 gives
    // "0.123457".
    return QString::number(number(value), 'g', 6);
}

QStringList indexRow(const QJsonArray &e)
{
    // The last column compares the full values, not the rounded texts: 9.9999996 against a trigger
    // of 10 shows "10" in both columns and still gives 否.
    const double change = number(e.at(4));
    const double trigger = number(e.at(8));
    return {text(e.at(0)),
            text(e.at(1)),
            significant6(e.at(4)),
            jsonvalues::wholeNumber(e.at(2)) <= 0 ? QStringLiteral("当日") : QStringLiteral("次日"),
            QString::number(jsonvalues::wholeNumber(e.at(5))),
            significant6(e.at(6)),
            significant6(e.at(11)),
            significant6(e.at(8)),
            text(e.at(7)),
            change >= trigger ? QStringLiteral("是") : QStringLiteral("否")};
}

QStringList manyRow(const QJsonArray &e)
{
    // The day of the run is a count: anything else reads as 0, never as the text it came as.
    const QString dayText = QString::number(jsonvalues::toInt64(e.at(5)));
    // The percent sign follows the second number of a pair only: fields 7 and 8 of 12.5 and 30
    // give "12.5 | 30%". Field 3 is moved to the last column.
    return {text(e.at(0)),
            text(e.at(1)),
            QStringLiteral("第") + dayText + QStringLiteral("日"),
            significant6(e.at(6)),
            significant6(e.at(7)) + QStringLiteral(" | ") + significant6(e.at(8)) + QLatin1Char('%'),
            significant6(e.at(9)) + QStringLiteral(" | ") + significant6(e.at(10)) + QLatin1Char('%'),
            text(e.at(3))};
}

QList<QStringList> parseDeviationIndex(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value : listOf(reply))
        rows.append(indexRow(value.toArray()));
    return rows;
}

QList<QStringList> parseDeviationMany(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value : listOf(reply))
        rows.append(manyRow(value.toArray()));
    return rows;
}

}

YZYD::YZYD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void YZYD::run()
{
    // A refused call returns before it clears anything, so it leaves the tables untouched.
    if (!runs.begin(this, [this] { run(); }))
        return;
    yzydData.clear();
    dcydData.clear();
    // The second list is requested whatever became of the first, so one table can be empty while
    // the other is filled.
    requestDeviationIndex();
    requestDeviationMany();
    emit yzydFinished(yzydData, dcydData);
    runs.end();
}

void YZYD::requestDeviationIndex()
{
    yzydData = yzyd::parseDeviationIndex(fetchList(manager, yzyd::indexQuery(), INDEX_ACCOUNT));
}

void YZYD::requestDeviationMany()
{
    dcydData = yzyd::parseDeviationMany(fetchList(manager, yzyd::manyQuery(), MANY_ACCOUNT));
}
