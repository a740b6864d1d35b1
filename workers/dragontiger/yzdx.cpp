/*
 * Lists the stocks each trader group dealt in on one day, with the money bought and sold. run
 * requests the groups with the account's credentials, and parseTrend flattens them into one row
 * per stock, summing that stock's trades by sign. The group ids travel in a second list that runs
 * parallel to the rows: the id at index i belongs to row i, so the two must be cleared, filled and
 * emitted together.
 */
#include "yzdx.h"

#include <cmath>

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace yzdx {

ApiRequest trendRequest(const QString &date)
{
    const QString query = QStringLiteral("PhoneOSNew=1&c=Index&a=YouZiDongXiangByList&Time=%1&UserID=%2&Token=%3")
                              .arg(date, Services::userId(ACCOUNT), Services::token(ACCOUNT));
    ApiRequest r = vrn::get(Keys::VRN_DRAGON_TIGER_HOST, query);
    // Names the two settings whose values were just put into the query.
    r.needs = QStringList{Keys::accountUserIdKey(ACCOUNT), Keys::accountTokenKey(ACCOUNT)};
    return r;
}

qint64 wholeYuan(const QJsonValue &value)
{
    // floor after adding 0.5 rounds halves upward, also below zero: 2.5 gives 3, -2.5 gives -2.
    return jsonvalues::roundedInt64(std::floor(jsonvalues::toDouble(value) + 0.5));
}

QString wan(qint64 yuan)
{
    // 12345678 yuan reads as 1234.57.
    return jsonvalues::fixedText(double(yuan) / 10000.0, 2);
}

namespace {
// The trade amounts of a stock: an array, or an object keyed "0", "1", ... as far as it has keys.
QList<QJsonValue> tradeValues(const QJsonValue &ts)
{
    QList<QJsonValue> values;
    const QJsonArray array = ts.toArray();
    // An empty array falls through as well; it is no object, so the loop below adds nothing.
    if (!array.isEmpty()) {
        for (const QJsonValue &v : array)
            values << v;
        return values;
    }
    const QJsonObject object = ts.toObject();
    for (int i = 0; i < object.size(); ++i)
        values << object.value(QString::number(i));
    return values;
}
}

void parseTrend(const QJsonObject &reply, QList<QStringList> *rows, QStringList *ids)
{
    for (const QJsonValue &groupValue : replyrows::entries(reply.value(QStringLiteral("DongXiang")), replyrows::Objects)) {
        const QJsonObject group = groupValue.toObject();
        const QString id = group.value(QStringLiteral("ID")).toString();
        const QString shortName = group.value(QStringLiteral("ShortName")).toString();
        // Only a group's first row carries its name, the others leave the cell empty. A group
        // without stocks leaves no row and no id.
        bool first = true;
        const QJsonArray stocks = replyrows::stocks(group.value(QStringLiteral("List")), replyrows::codeAt(QStringLiteral("ID")),
                                                    "hot-money trend: no entry is a stock's");
        for (const QJsonValue &stockValue : stocks) {
            const QJsonObject stock = stockValue.toObject();
            qint64 buy = 0;
            qint64 sell = 0;
            for (const QJsonValue &v : tradeValues(stock.value(QStringLiteral("ts")))) {
                const qint64 yuan = wholeYuan(v);
                // The sign chooses the sum: trades of 300, -200 and 100 give buy 400 and sell
                // -200. The sold total keeps its minus sign, and a zero lands in sell without
                // changing it.
                qint64 &sum = yuan > 0 ? buy : sell;
                // Each trade is rounded before it is added, so the sums are whole yuan; adding
                // with a clamp keeps a huge value from overflowing, which is undefined for signed
                // integers.
                sum = jsonvalues::addClamped(sum, yuan);
            }
            rows->append({first ? shortName : QString(), vrnapi::valueText(stock.value(QStringLiteral("ID"))),
                          stock.value(QStringLiteral("Name")).toString(),
                          jsonvalues::numberText(stock.value(QStringLiteral("IncreaseAmount")).toString()),
                          wan(wholeYuan(stock.value(QStringLiteral("Money")))), wan(buy), wan(sell)});
            // Appended for every row, not once per group, to keep both lists the same length.
            ids->append(id);
            first = false;
        }
    }
}

}

YZDX::YZDX(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

YZDX::~YZDX() = default;

void YZDX::run(QString dates)
{
    if (!runs.begin(this, [=] { run(dates); }))
        return;
    data.clear();
    IDList.clear();
    if (validate::isDate(dates)) {
        yzdx::parseTrend(replyrows::fetch(manager, yzdx::trendRequest(dates), QStringLiteral("DongXiang"),
                                          replyrows::Objects, "hot-money trend: the reply holds no groups"),
                         &data, &IDList);
    } else {
        failCurrentRun("day not of its form");
    }
    // A newer day waiting behind this run makes these rows stale.
    if (!runs.hasPending())
        emit yzdxFinished(data, IDList);
    runs.end();
}
