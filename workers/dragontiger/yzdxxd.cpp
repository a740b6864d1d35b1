/*
 * Shows one trader group by fetching its description and then its trade log, and emitting both in
 * one signal. run() checks the id, turns the first reply into a text with summary() and the second
 * into rows with logRows(). Both requests come from groupRequest(), which adds the account's user
 * id and token. A bad id or a failed reply still ends in the signal, with empty parts, unless a
 * newer run is waiting.
 */
#include "yzdxxd.h"

#include <cmath>

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"
#include "workers/dragontiger/yzdx.h"

namespace yzdxxd {

namespace {
// The three values go in with one arg() call, which replaces all places in a single pass: a "%1"
// inside a token is not replaced again.
ApiRequest groupRequest(const QString &fields)
{
    const QString query = QStringLiteral("PhoneOSNew=1&c=BusinessGroup&%1&UserID=%2&Token=%3")
                              .arg(fields, Services::userId(yzdx::ACCOUNT), Services::token(yzdx::ACCOUNT));
    ApiRequest r = vrn::get(Keys::VRN_DRAGON_TIGER_HOST, query);
    // Names the two settings the query takes its user id and token from; keep both in step with
    // the account used above.
    r.needs = QStringList{Keys::accountUserIdKey(yzdx::ACCOUNT), Keys::accountTokenKey(yzdx::ACCOUNT)};
    return r;
}

// Six significant digits: 1234.5678 gives "1234.57", and 1234567 gives "1.23457e+06".
QString general(double value)
{
    return QString::number(value, 'g', 6);
}
}

// Must hold before either request is built, because the id is placed in the query text without any
// encoding.
bool isGroupId(const QString &id)
{
    return validate::isPlainId(id);
}

ApiRequest groupInfoRequest(const QString &id)
{
    return groupRequest(QStringLiteral("a=GroupInfo&GID=%1").arg(id));
}

ApiRequest groupLogRequest(const QString &id)
{
    return groupRequest(
        QStringLiteral("a=GroupLog&GID=%1&st=3000&Index=0&Money=5000000&Order=2&SDay=0&Day=3").arg(id));
}

QString summary(const QJsonObject &reply)
{
    // An empty object still gives the fixed labels, with no name, description or branches; run()
    // relies on this after a failed reply.
    QString text = reply.value(QStringLiteral("ShortName")).toString() + QStringLiteral("(共")
                   + QString::number(jsonvalues::wholeNumber(reply.value(QStringLiteral("Total"))))
                   + QStringLiteral("只营业部)\n简介:") + reply.value(QStringLiteral("Info")).toString();
    for (const QJsonValue &branch : replyrows::entries(reply.value(QStringLiteral("BusinessList")), replyrows::Objects))
        text += QStringLiteral("\n\n") + branch.toObject().value(QStringLiteral("Name")).toString();
    return text;
}

QList<QStringList> logRows(const QJsonObject &reply)
{
    QList<QStringList> rows;
    const QJsonArray trades = replyrows::stocks(reply.value(QStringLiteral("list")), replyrows::codeAt(QStringLiteral("StockID")),
                                                "hot-money group: no entry is a stock's");
    for (const QJsonValue &value : trades) {
        const QJsonObject trade = value.toObject();
        // Type 1 is a buy; any other value makes the row a sell.
        const bool buy = jsonvalues::toInt(trade.value(QStringLiteral("Type"))) == 1;
        double wan = 0;
        if (buy) {
            // The integer division only tests for a whole 万: 25000 gives 2, so 25000 / 10000.0 =
            // 2.5 is shown, while 9999 gives 0 and Money is used.
            const qint64 bought = jsonvalues::toInt64(trade.value(QStringLiteral("Buy")));
            // A buy below 1万 is told by its money instead.
            wan = bought / 10000 != 0 ? bought / 10000.0
                                      : jsonvalues::toInt64(trade.value(QStringLiteral("Money"))) / 10000.0;
        } else {
            // A sell has no such second source: 8000 gives 0.8.
            wan = jsonvalues::toInt64(trade.value(QStringLiteral("Sell"))) / 10000.0;
        }
        rows.append({vrnapi::valueText(trade.value(QStringLiteral("StockID"))),
                     trade.value(QStringLiteral("Name")).toString(), trade.value(QStringLiteral("Time")).toString(),
                     trade.value(QStringLiteral("IncreaseAmount")).toString(),
                     buy ? QStringLiteral("买入") : QStringLiteral("卖出"), general(wan)});
    }
    return rows;
}

}

YZDXXD::YZDXXD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

YZDXXD::~YZDXXD() = default;

void YZDXXD::run(QString id)
{
    if (!runs.begin(this, [=] { run(id); }))
        return;
    msg.clear();
    data.clear();
    if (yzdxxd::isGroupId(id)) {
        bool failed = false;
        const QJsonObject info = fetchJson(manager, yzdxxd::groupInfoRequest(id), &failed);
        // The test for failed comes first, so a fetch that already failed is not checked for its
        // shape as well.
        const bool shape = failed || replyrows::holds(entrychecks::isText(info.value(QStringLiteral("ShortName"))),
                                                      "hot-money group: the reply holds no group");
        // A failed or wrong reply gives the summary without a group.
        msg = yzdxxd::summary(!failed && shape ? info : QJsonObject());
        // The log is requested even when the description failed, so rows can appear under a
        // summary without a name.
        data = yzdxxd::logRows(replyrows::fetch(manager, yzdxxd::groupLogRequest(id), QStringLiteral("list"),
                                                replyrows::Objects, "hot-money group: the reply holds no log"));
    } else {
        // No request is sent; msg and data stay as cleared above, and the run still goes on to its
        // signal and end().
        failCurrentRun("group id not of its form");
    }
    // A later click waiting behind this run shows its own group: a summary and a log always belong together.
    if (!runs.hasPending())
        emit yzdxxdFinished(msg, data);
    runs.end();
}
