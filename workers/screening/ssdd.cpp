/*
 * Asks for the big orders of one stock above a chosen threshold and turns them into rows of
 * display text. A run fetches the list, keeps the entries that carry a valid time, formats them
 * and emits the rows once. A code or threshold index out of range skips the request but still
 * emits, with no rows. The rows live in a member, so runs go one at a time.
 */
#include "ssdd.h"

#include <QNetworkAccessManager>
#include <QTime>

#include "common/amount.h"
#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace ssdd {

ApiRequest monitorRequest(int types, const QString &code)
{
    const QString query = Query()
                              .add(QStringLiteral("Order"), QStringLiteral("0"))
                              .add(QStringLiteral("st"), QStringLiteral("10000"))
                              .add(QStringLiteral("a"), QStringLiteral("GetMainMonitor_w30"))
                              .add(QStringLiteral("c"), QStringLiteral("StockYiDongKanPan"))
                              .add(QStringLiteral("UserID"), Services::userId(ACCOUNT))
                              .add(QStringLiteral("Token"), Services::token(ACCOUNT))
                              .add(QStringLiteral("Index"), QStringLiteral("0"))
                              .add(QStringLiteral("Money"), types)
                              .add(QStringLiteral("StockID"), code)
                              .add(QStringLiteral("IsBS"), QStringLiteral("0"))
                              .raw(QStringLiteral("&"))
                              .text();
    return needing(vrn::get(Keys::VRN_LIVE_HOST, query), Services::accountKeys(ACCOUNT));
}

QString kindText(const QString &kindCode)
{
    if (kindCode == QLatin1String("1"))
        return QStringLiteral("被动卖");
    if (kindCode == QLatin1String("2"))
        return QStringLiteral("主动买");
    if (kindCode == QLatin1String("3"))
        return QStringLiteral("被动买");
    // Takes every code other than "1", "2" and "3", an empty one included; a further kind needs
    // its own test above this line.
    return QStringLiteral("主动卖");
}

bool isTrade(const QJsonArray &entry)
{
    // A trade is told by its time: "yyyy-MM-dd hh:mm:ss", or the time alone.
    const QJsonValue when = entry.at(5);
    // The part after the last space, or the whole text if it has none. "09:31:05" keeps its 8
    // characters, so the sizes below agree and no date is asked for; with a date in front it is 19
    // against 8, and the date must hold too.
    const QString time = when.toString().section(QLatin1Char(' '), -1);
    return when.isString() && QTime::fromString(time, QStringLiteral("hh:mm:ss")).isValid()
           && (time.size() == when.toString().size() || entrychecks::isDateText(when));
}

QStringList orderRow(const QJsonArray &entry)
{
    // "yyyy-MM-dd hh:mm:ss": the time after the space; a bare time is shown as it came.
    const QString when = entry.at(5).toString();
    const QStringList fields = when.split(QLatin1Char(' '));
    // The columns are taken from positions 5, 3, 2, 4 and 0. The kind passes through shortText(),
    // so the number 1 and the text "1" give the same label.
    return {fields.size() > 1 ? fields.at(1) : when,
            formatAmountWide(jsonvalues::toInt64(entry.at(3))),
            jsonvalues::numberFieldText(entry.at(2)) + QStringLiteral("手"),
            jsonvalues::numberFieldText(entry.at(4)),
            kindText(jsonvalues::shortText(entry.at(0)))};
}

}

SSDD::SSDD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void SSDD::run(int types, QString code)
{
    if (!runs.begin(this, [=] { run(types, code); }))
        return;
    // Cleared before the check, so a rejected code sends an empty list and not the rows of the
    // previous stock.
    allData.clear();
    // The typed code goes into the query only as a code.
    if (validate::isStockCode(code) && types >= 0 && types <= 4) {
        const QJsonObject reply = replyrows::fetch(manager, ssdd::monitorRequest(types, code), QStringLiteral("List"),
                                                   replyrows::Arrays, "order monitoring: the reply holds no list");
        // Filtered before formatting, because orderRow() does not check the time itself and would
        // make a row of any entry.
        const QJsonArray trades =
            entrychecks::kept(reply.value(QStringLiteral("List")).toArray(),
                              [](const QJsonValue &entry) { return ssdd::isTrade(entry.toArray()); },
                              "order monitoring: no entry is a trade's");
        for (const QJsonValue &entry : trades)
            allData.append(ssdd::orderRow(entry.toArray()));
    }
    emit ssddFinished(allData);
    // Follows the emit, since a waiting run clears the rows as soon as it starts.
    runs.end();
}
