/*
 * Fetches a ranked stock list for today or for a past day and turns each entry into nine text
 * columns. The run waits for its single reply, builds the rows, drops those the board flags
 * exclude and emits the rest once. The same account number serves both the query and the list of
 * settings the request needs, so the two must change together.
 */
#include "fengkou.h"

#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/boardflags.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace fengkou {

namespace {
// The account this list presents.
constexpr int ACCOUNT = 1;
// Limits the plates shown for one stock; firstPlates cuts longer texts.
constexpr int MAX_PLATES = 10;

QString general(double value)
{
    // Six significant digits, with an exponent from a million up: 12.5 gives "12.5", 1234567 gives
    // "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QString amount(const QJsonValue &value)
{
    return formatAmount(jsonvalues::toInt64(value));
}

// Puts the account's two parameters behind those already in the query; both queries end with them.
Query account(Query query)
{
    return query.add(QStringLiteral("UserID"), Services::userId(ACCOUNT))
        .add(QStringLiteral("Token"), Services::token(ACCOUNT));
}
}

QString liveQuery()
{
    return account(Query()
                       .add(QStringLiteral("c"), QStringLiteral("StockFengKData"))
                       .add(QStringLiteral("a"), QStringLiteral("GetFengKListBest"))
                       .add(QStringLiteral("Time"), QString()))
        .text();
}

QString historyQuery(const QString &dates)
{
    // The day travels without dashes, "2024-05-06" as "20240506". The removal works on a copy, as
    // dates is const and remove changes the string in place.
    return account(Query()
                       .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
                       .add(QStringLiteral("c"), QStringLiteral("StockFengKData"))
                       .add(QStringLiteral("a"), QStringLiteral("GetFengKListBest"))
                       .add(QStringLiteral("Time"), QString())
                       .add(QStringLiteral("Day"), QString(dates).remove(QLatin1Char('-'))))
        .text();
}

QString firstPlates(const QString &plates)
{
    const QString separator = QStringLiteral("、");
    const QStringList parts = plates.split(separator);
    // Ten plates or fewer return the text untouched, an empty text included. With twelve, the
    // first ten are joined again and the last two are lost.
    if (parts.size() <= MAX_PLATES)
        return plates;
    return parts.mid(0, MAX_PLATES).join(separator);
}

QStringList row(const QJsonArray &s)
{
    // The columns do not follow the order of the entry: element 11 comes before element 10, so the
    // plates stay last. A short entry gives empty texts for its missing text elements, as
    // QJsonArray::at returns an undefined value past the end.
    return {s.at(0).toString(),
            s.at(1).toString(),
            general(jsonvalues::numberOnly(s.at(2))),
            general(jsonvalues::toDouble(s.at(4))),
            amount(s.at(5)),
            amount(s.at(8)),
            amount(s.at(9)),
            QString::number(jsonvalues::toInt64(s.at(11))),
            firstPlates(s.at(10).toString())};
}

}

FengKou::FengKou(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

FengKou::~FengKou() = default;

void FengKou::run(bool ST, bool KC, bool CY, bool ZHUBAN, bool jxNew, QString dates)
{
    if (!runs.begin(this, [=] { run(ST, KC, CY, ZHUBAN, jxNew, dates); }))
        return;
    data.clear();
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    // Only the history list names the day.
    if (jxNew || validate::isDate(dates)) {
        // Attaches the account's setting keys to the request, whichever host it goes to.
        const QJsonObject reply = replyrows::fetch(
            manager,
            needing(jxNew ? vrn::get(Keys::VRN_LIVE_HOST3, fengkou::liveQuery())
                          : vrn::get(Keys::VRN_HISTORY_HOST, fengkou::historyQuery(dates)),
                    Services::accountKeys(fengkou::ACCOUNT)),
            QStringLiteral("List"), replyrows::codeAt(0), "wind list: the reply holds no list");
        for (const QJsonValue &value : reply.value(QStringLiteral("List")).toArray()) {
            const QStringList row = fengkou::row(value.toArray());
            // The flags judge by code and name, the first two columns, so these must keep their
            // places in the row.
            if (!flags.drops(row.at(0), row.at(1)))
                data.append(row);
        }
    }
    // Reached on a refused date too, so the receiver gets an empty list rather than no answer.
    emit FengKouFinished(data);
    data.clear();
    runs.end();
}
