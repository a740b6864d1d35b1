#include "ag.h"

#include <algorithm>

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
    const QJsonValue list = reply.value(vrnapi::LIST_JX);
    if (!list.isArray())
        return false;
    // Entries of no plate among plates are skipped; a list of nothing else is no plate list.
    const QJsonArray entries = list.toArray();
    return entries.isEmpty() || std::any_of(entries.begin(), entries.end(), vrnapi::isStockPlate);
}

bool withoutPlates(const QJsonObject &reply)
{
    return reply.value(vrnapi::LIST_JX).toArray().isEmpty();
}

QStringList plateRow(const QString &code, const QString &name, const QJsonObject &reply)
{
    QStringList names;
    for (const QJsonValue &plate : reply.value(vrnapi::LIST_JX).toArray())
        if (vrnapi::isStockPlate(plate))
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
