/*
 * Asks the web-call service for one trader's trades with a single POST and turns the reply into
 * rows of eight display texts. run() sends detailRequest(), lets yzdx2::readContent() find the
 * rows, narrows them by the stock code in column 0 and passes the rest to detailRow(). Stock names
 * come from the caller's dcAllData, not from the reply. The member data belongs to one run between
 * runs.begin() and runs.end().
 */
#include "yzdx2xx.h"

#include <cmath>

#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "workers/dragontiger/yzdx2.h"

namespace yzdx2xx {

// Whatever trendRequest() sets besides query and body carries over, so a change there reaches this
// request too.
ApiRequest detailRequest(const QString &name)
{
    ApiRequest r = yzdx2::trendRequest();
    r.query = QStringLiteral("Entry=CWServ.pcwebcall_yzfp_mmmx");
    // The writer escapes quotes, backslashes and control characters: any name stays one string value.
    r.body = QByteArrayLiteral("{\"Params\": ") + QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact)
             + QByteArrayLiteral("}");
    return r;
}

namespace {
// A text passes unchanged and 1.5 becomes "1.5"; null, a boolean, an array or an object gives an
// empty text.
QString anyText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(jsonvalues::finite(value.toDouble()), 'g', QLocale::FloatingPointShortest);
    return QString();
}

// A number to whole yuan (halves upward), or a text holding an integer.
QString yuan(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(yzdx2::wholeYuan(value));
    return QString::number(value.isString() ? jsonvalues::toInt64(value) : 0);
}
}

QStringList detailRow(const QJsonArray &e, const QJsonObject &dcAllData)
{
    const QString code = e.at(0).toString();
    // A code that dcAllData lacks leaves the name empty but keeps the row.
    return {code,
            dcAllData.value(code).toString(),
            anyText(e.at(2)),
            e.at(7).toString() == QLatin1String("B") ? QStringLiteral("买入") : QStringLiteral("卖出"),
            yuan(e.at(3)),
            yuan(e.at(4)),
            yuan(e.at(5)),
            e.at(6).toString()};
}

}

YZDX2XX::YZDX2XX(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

YZDX2XX::~YZDX2XX() = default;

void YZDX2XX::run(QString name, QJsonObject dcAllData)
{
    if (!runs.begin(this, [=] { run(name, dcAllData); }))
        return;
    data.clear();
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, yzdx2xx::detailRequest(name), &failed);
    QJsonArray content;
    // A reply that arrived without the array is marked as a failure here; a failed fetch is
    // excluded by its own flag.
    if (!yzdx2::readContent(reply, &content) && !failed)
        runs.fail();
    if (!failed)
        replyrows::takeStocks(content, replyrows::codeAt(0), &content, "trader's trades: no entry is a stock's");
    for (const QJsonValue &entry : qAsConst(content))
        data.append(yzdx2xx::detailRow(entry.toArray(), dcAllData));
    // A later trader clicked meanwhile shows its own stocks only.
    if (!runs.hasPending())
        emit yzdx2DetailFinished(data);
    runs.end();
}
