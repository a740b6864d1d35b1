#include "ag.h"

#include <QJsonArray>

#include "common/request.h"
#include "common/services.h"
#include "common/vrnapi.h"

namespace ag {

QString suffixedCode(const QString &code)
{
    if (code.startsWith(QLatin1Char('6')))
        return code + QStringLiteral(".SH");
    if (code.startsWith(QLatin1Char('0')) || code.startsWith(QLatin1String("30")))
        return code + QStringLiteral(".SZ");
    return code + QStringLiteral(".BJ");
}

bool holdsPlates(const QJsonObject &reply)
{
    return vrnapi::holdsStockPlates(reply, {vrnapi::LIST_JX});
}

bool withoutPlates(const QJsonObject &reply)
{
    return vrnapi::namesNoPlate(reply, {vrnapi::LIST_JX});
}

QStringList plateRow(const QString &code, const QString &name, const QJsonObject &reply)
{
    // A nameless plate would show as a bare separator.
    QStringList names;
    for (const QJsonValue &plate : vrnapi::namedStockPlates(reply, {vrnapi::LIST_JX}))
        names.append(plate.toArray().at(1).toString());
    if (names.isEmpty())
        return {};
    return {suffixedCode(code), name, names.join(PLATE_SEPARATOR)};
}

}

AG::AG(QObject *parent)
    : StockQueue(ag::IN_FLIGHT, vrnapi::stockPlatesRequest, ag::holdsPlates, ag::withoutPlates, ag::plateRow, parent)
{
}

bool AG::mayAsk()
{
    // Without the account (not set, or refused) nothing is asked, and the user hears of it.
    if (!Services::userId(vrnapi::PLATE_ACCOUNT).isEmpty() && !Services::token(vrnapi::PLATE_ACCOUNT).isEmpty())
        return true;
    failCurrentRun("no plate account");
    return false;
}

int AG::progressAfter(int, int place) const
{
    // The concept scan's dialog counts places in the stock file, skipped entries too.
    return place;
}

void AG::emitProgress(int num)
{
    emit jdFinished(num);
}

void AG::emitResult(const QList<QStringList> &rows)
{
    emit agFinished(rows);
}
