/*
 * Asks for the stocks of up to eight (plate, day) pairs one after the other and sends all the
 * answers in one signal. run() walks the pairs and requestPair() picks the history or the live
 * query by the flag, then turns the reply's entries into short text rows. data1 is rebuilt in each
 * run, and a pair's index in it is its index in the input lists.
 */
#include "bkldxx.h"

#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/jsonvalues.h"
#include "common/timewindow.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace bkldxx {

QString historyQuery(const QString &date, const QString &plate)
{
    return QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&old=1&IsZZ=0&Index=0"
                          "&Date=%1&Type=6&IsKZZType=0&PlateID=%2")
        .arg(date, plate);
}

QString liveQuery(const QString &rEnd, const QString &plate)
{
    return QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1&RStart=0925&Index=0"
                          "&REnd=%1&Type=6&IsKZZType=0&PlateID=%2&Isst=1&FilterMotherboard=0&Filter=0&Ratio=6"
                          "&FilterTIB=0&FilterGem=0")
        .arg(rEnd, plate);
}

QStringList stockRow(const QJsonArray &element)
{
    // The gain is rounded to six significant digits, so 12.345678 becomes "12.3457"; a value of a
    // million or more would turn to exponent form.
    return {vrnapi::valueText(element.at(0)), vrnapi::valueText(element.at(1)),
            QString::number(jsonvalues::toDouble(element.at(6)), 'g', 6), vrnapi::valueText(element.at(23))};
}

}

BKLDXX::BKLDXX(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

BKLDXX::~BKLDXX() = default;

void BKLDXX::run(QStringList jxcodeList, QStringList dateList, QStringList boolList)
{
    // When begin() returns false this call emits nothing; the lambda holds copies of the
    // arguments, so the same call can be made again.
    if (!runs.begin(this, [=] { run(jxcodeList, dateList, boolList); }))
        return;
    data1.clear();
    const int pairs = qMin(bkldxx::MAX_PAIRS, jxcodeList.size());
    // jxcodeList sets the number of pairs. value(i) gives an empty string where a shorter list has
    // ended, while at(i) would read out of range.
    for (int i = 0; i < pairs; ++i)
        data1.append(requestPair(jxcodeList.at(i), dateList.value(i), boolList.value(i)));
    emit bkldxxAnswered(jxcodeList, dateList, boolList);
    emit bkldxxFinished(data1);
    runs.end();
}

QList<QStringList> BKLDXX::requestPair(const QString &code, const QString &date, const QString &flag)
{
    QList<QStringList> rows;
    // A pair without a plate code (a plate the page has no code for) or without a day asks nothing: its list stays
    // empty in its place.
    if (!vrnapi::isPlateCode(code) || !validate::isDate(date))
        return rows;
    const ApiRequest request = flag == QLatin1String("0")
        ? vrn::get(vrnapi::HISTORY_HOST, bkldxx::historyQuery(date, code))
        : vrn::get(vrnapi::WINDOW_HOST, bkldxx::liveQuery(currentREnd(date), code));
    QJsonArray list;
    vrnapi::fetchList(manager, request, vrnapi::LIST, &list);
    list = replyrows::stocks(list, replyrows::codeAt(0), "plate leaders: no entry is a stock's");
    // The limit counts entries left after the stock filter, so dropped entries take no place among
    // the 60.
    for (int i = 0; i < list.size() && i < bkldxx::STOCKS; ++i)
        rows.append(bkldxx::stockRow(list.at(i).toArray()));
    return rows;
}
