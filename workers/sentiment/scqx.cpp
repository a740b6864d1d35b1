#include "scqx.h"

#include <cmath>

#include <QDate>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/settingkeys.h"
#include "common/validate.h"

namespace scqx {

namespace {

// Halves round upward: 2.5 gives 3, -2.5 gives -2.
QString rounded(const QJsonValue &value)
{
    return QString::number(jsonvalues::roundedInt64(std::floor(jsonvalues::numberOnly(value) + 0.5)));
}

// Only a whole JSON number counts; a text or a fraction gives 0.
QString whole(const QJsonValue &value)
{
    return QString::number(jsonvalues::wholeNumber(value));
}
}

ApiRequest request()
{
    ApiRequest r;
    r.hostKey = Keys::TDX_SENTIMENT_HOST;
    r.path = QStringLiteral("/TQLEX");
    r.query = QStringLiteral("Entry=CWServ.cfg_tk_scqx&RI=");
    r.headers = Headers::JsonAgent;
    r.method = "POST";
    // The service takes the document writer's indented form.
    r.body = QJsonDocument(QJsonObject{{QStringLiteral("Params"), QJsonArray()}}).toJson(QJsonDocument::Indented);
    return r;
}

bool isTradingDay(const QJsonValue &entry)
{
    // "yyyyMMdd", sent as a text or as a number.
    const QJsonValue day = entry.toArray().at(0);
    const QString text = jsonvalues::shortText(day);
    return (day.isString() || day.isDouble()) && text.size() == 8 && validate::isNumericId(text)
           && QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid();
}

QStringList row(const QJsonArray &day)
{
    return {jsonvalues::shortText(day.at(0)), rounded(day.at(1)), whole(day.at(2)),
            day.at(3).isString() ? day.at(3).toString() : QString(),
            whole(day.at(4)), whole(day.at(5)), whole(day.at(6)), whole(day.at(7)), rounded(day.at(8)),
            whole(day.at(9))};
}

bool readRows(const QJsonObject &reply, QList<QStringList> *rows)
{
    rows->clear();
    const QJsonValue sets = reply.value(QStringLiteral("ResultSets"));
    const QJsonValue content = sets.toArray().at(0).toObject().value(QStringLiteral("Content"));
    // A series without a day is no mood curve, and an entry without its trading day is no day of it.
    const QJsonArray days = entrychecks::kept(replyrows::entries(content, replyrows::Arrays), isTradingDay,
                                              "market mood: no entry is a day's");
    for (const QJsonValue &day : days)
        rows->append(row(day.toArray()));
    return !rows->isEmpty();
}

}

SCQX::SCQX(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void SCQX::run(QString dates, bool jxNew)
{
    if (!runs.begin(this, [=] { run(dates, jxNew); }))
        return;
    allData.clear();
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, scqx::request(), &failed);
    if (!scqx::readRows(reply, &allData) && !failed)
        runs.fail();
    emit scqxFinished(allData);
    runs.end();
}
