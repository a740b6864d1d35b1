/*
 * Fetches the themes of an export one after another and joins their stocks into one flat list.
 * Each row starts with the caller's row for the theme, followed by the stock's own cells. A theme
 * that is refused or has no stock list marks the run as failed, but the loop goes on with the
 * next. The failure state is emitted just before the rows, so a receiver can tell a partial list
 * from a full one.
 */
#include "tckload.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "common/vrnapi.h"
#include "workers/news/tcgg.h"

namespace tckload {

ApiRequest themeRequest(const QString &id)
{
    const QString query = QStringLiteral("a=InfoGet&c=Theme&PhoneOSNew=1&&UserID=%1&Token=%2&ID=%3")
                              .arg(Services::userId(ACCOUNT), Services::token(ACCOUNT), id);
    return needing(vrn::get(Keys::VRN_DRAGON_TIGER_HOST, query), Services::accountKeys(ACCOUNT));
}

QString cleaned(QString text)
{
    // These characters separate or quote cells in delimited text. They are removed, not replaced:
    // "1,000" becomes "1000", and two lines join without a space.
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('"'));
    return text;
}

QList<QStringList> themeRows(const QJsonObject &reply, const QStringList &themeRow)
{
    // Cleaned once, then repeated at the end of each stock row of the theme.
    const QString brief = cleaned(reply.value(QStringLiteral("BriefIntro")).toString());
    QList<QStringList> rows;
    const QJsonArray stocks = replyrows::stocks(reply.value(QStringLiteral("StockList")),
                                                replyrows::codeAt(QStringLiteral("StockID")), "theme stocks: no entry is a stock's");
    for (const QJsonValue &value : stocks) {
        const QJsonObject stock = value.toObject();
        const QJsonObject tag = stock.value(QStringLiteral("Tag")).toArray().at(0).toObject();
        // Six cells follow the theme's own, so a themeRow of three gives rows of nine. A theme
        // without stocks adds no row at all.
        rows.append(themeRow
                    + QStringList{vrnapi::valueText(tag.value(QStringLiteral("Name"))),
                                  vrnapi::valueText(stock.value(QStringLiteral("StockID"))),
                                  vrnapi::valueText(stock.value(QStringLiteral("prod_name"))),
                                  QString::number(jsonvalues::toInt64(stock.value(QStringLiteral("HotNum")))),
                                  cleaned(vrnapi::valueText(tag.value(QStringLiteral("Reason")))), brief});
    }
    return rows;
}

}

TCKLOAD::TCKLOAD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

TCKLOAD::~TCKLOAD() = default;

void TCKLOAD::run(QStringList idList, QList<QStringList> tckData)
{
    if (!runs.begin(this, [=] { run(idList, tckData); }))
        return;
    dataTCK.clear();
    // Themes beyond the limit are left out and fail the run, while those up to it are still
    // fetched.
    const int themes = qMin(idList.size(), tckload::MAX_THEMES);
    if (idList.size() > themes)
        failCurrentRun("theme library: more themes than an export asks for");
    for (int i = 0; i < themes; ++i) {
        const QString id = idList.at(i);
        if (!tcgg::isThemeId(id)) {
            failCurrentRun("theme id not of its form");
            continue;
        }
        bool failed = false;
        const QJsonObject reply = fetchJson(manager, tckload::themeRequest(id), &failed);
        if (!failed && !reply.value(QStringLiteral("StockList")).isArray())
            failCurrentRun("theme library: a theme's reply holds no stock list");
        // The same index walks both lists, so a skipped id does not shift the pairing. Where
        // tckData is shorter, value gives an empty row and the stock cells stand alone.
        dataTCK += tckload::themeRows(reply, tckData.value(i));
    }
    emit tckloadAnswered(runs.failed());
    emit tckloadFinished(dataTCK);
    runs.end();
}
