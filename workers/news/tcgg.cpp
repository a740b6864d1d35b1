/*
 * Loads one theme's detail, emits it at once, and then asks a quote for each distinct stock code,
 * whose changes follow as one object. The parser chooses between two layouts by whether the reply
 * has a structure table, and shortForm carries that choice to the matching overload of
 * tcggFinished. Quotes answer after run has returned, so theme, quoted and pendingQuotes tie them
 * to the theme they were asked for. A new run raises theme and drops the open replies before it
 * fetches, and only then fills quoted again.
 */
#include "tcgg.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include "common/jsonvalues.h"
#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace tcgg {

namespace {
// Together with the two names in front, this makes the six columns of a grid row.
constexpr int CELLS_PER_ROW = 4;
const replyrows::CodeAt STOCK_ID = replyrows::codeAt(QStringLiteral("StockID"));

QString text(const QJsonObject &object, const char *key)
{
    return vrnapi::valueText(object.value(QLatin1String(key)));
}

QStringList stockCells(const QJsonArray &stocks)
{
    QStringList cells;
    for (const QJsonValue &value : replyrows::stocks(stocks, STOCK_ID, "theme stocks: no entry is a stock's")) {
        const QJsonObject stock = value.toObject();
        // Code and name are joined without a separator: "600001" and "Name" give "600001Name".
        cells.append(text(stock, "StockID") + text(stock, "prod_name"));
    }
    return cells;
}
}

bool isThemeId(const QString &id)
{
    return validate::isPlainId(id);
}

ApiRequest detailRequest(const QString &id)
{
    // This form of arg fills all three places in one pass, so a "%3" within a token would not be
    // replaced by the id.
    const QString query = QStringLiteral("a=InfoGet&c=Theme&PhoneOSNew=1&UserID=%1&Token=%2&ID=%3")
                              .arg(Services::userId(ACCOUNT), Services::token(ACCOUNT), id);
    return needing(vrn::get(Keys::VRN_DRAGON_TIGER_HOST, query), Services::accountKeys(ACCOUNT));
}

QString marketPrefix(const QString &code)
{
    if (code.startsWith(QLatin1Char('6')))
        return QStringLiteral("sh");
    if (code.startsWith(QLatin1Char('8')))
        return QStringLiteral("bj");
    return QStringLiteral("sz");
}

ApiRequest quoteRequest(const QString &code)
{
    ApiRequest request;
    request.hostKey = Keys::TENCENT_QUOTE_HOST;
    // The prefix depends on the first digit: "600001" gives "/q=s_sh600001", "830001" gives
    // "/q=s_bj830001" and "000001" gives "/q=s_sz000001".
    request.path = QStringLiteral("/q=s_") + marketPrefix(code) + code;
    request.headers = Headers::None;
    return request;
}

bool parseQuote(const QByteArray &body, QString *code, QString *change)
{
    // Fields 2 and 5 are ASCII whatever the reply's codec.
    const QStringList fields = QString::fromLatin1(body).split(QLatin1Char('~'));
    // Index 5 needs at least six fields. The outputs are not written when this returns, so callers
    // must look at the result before using them.
    if (fields.size() <= 5)
        return false;
    *code = fields.at(2);
    *change = fields.at(5);
    return true;
}

QList<QStringList> groupRows(const QString &level1, const QString &level2, const QStringList &cells)
{
    QList<QStringList> rows;
    int next = 0;
    // The body runs once even without cells, so an empty group still shows its names. With six
    // cells, the first row takes the names and four cells, the second two empty names, two cells
    // and two empty ones. With exactly four, next is 4 and no blank row follows.
    do {
        QStringList row{rows.isEmpty() ? level1 : QString(), rows.isEmpty() ? level2 : QString()};
        for (int i = 0; i < CELLS_PER_ROW; ++i, ++next)
            row.append(next < cells.size() ? cells.at(next) : QString());
        rows.append(row);
    } while (next < cells.size());
    return rows;
}

// The stock list and the limit-up codes are filled for both layouts. After that either data or
// allData is filled, never both.
Theme parseTheme(const QJsonObject &reply)
{
    Theme t;
    t.tckjj = reply.value(QStringLiteral("BriefIntro")).toString();
    t.tckhtml = reply.value(QStringLiteral("Introduction")).toString();
    const QJsonArray members =
        replyrows::stocks(reply.value(QStringLiteral("StockList")), STOCK_ID, "theme stocks: no entry is a stock's");
    for (const QJsonValue &value : members) {
        const QJsonObject stock = value.toObject();
        // Only the first tag is used. Without one, the chain ends in an empty object instead of an
        // error.
        const QJsonObject tag = stock.value(QStringLiteral("Tag")).toArray().at(0).toObject();
        // The empty cell is the place of the change, which is not known yet and comes later by
        // code through tcggZFFinished.
        t.DataMlTck.append({text(tag, "Name"), text(stock, "StockID"), text(stock, "prod_name"),
                            QString::number(jsonvalues::toInt64(stock.value(QStringLiteral("HotNum")))), QString(),
                            text(tag, "Reason")});
    }
    // The codes are the keys of this object; its values are not read.
    t.ztCodeData = reply.value(QStringLiteral("ZT")).toObject().keys();
    const QJsonArray table = reply.value(QStringLiteral("Table")).toArray();
    if (table.isEmpty()) {
        t.shortForm = true;
        const QJsonArray stocks =
            replyrows::stocks(reply.value(QStringLiteral("Stocks")), STOCK_ID, "theme stocks: no entry is a stock's");
        for (const QJsonValue &value : stocks) {
            const QJsonObject stock = value.toObject();
            t.data.append({text(stock, "StockID"), text(stock, "prod_name"), text(stock, "Reason")});
        }
        return t;
    }
    // A group is named by a text; one whose entries are none a stock's shows nothing.
    const auto cellsOf = [](const QJsonObject &group, QStringList *cells) {
        const QJsonArray stocks = group.value(QStringLiteral("Stocks")).toArray();
        *cells = stockCells(stocks);
        // The unfiltered array tells a group that came empty from one whose entries were all
        // dropped: the first is kept and gives a row with its names alone.
        return entrychecks::isName(group.value(QStringLiteral("Name"))) && (!cells->isEmpty() || stocks.isEmpty());
    };
    for (const QJsonValue &value : replyrows::entries(table, replyrows::Objects)) {
        const QJsonObject element = value.toObject();
        const QJsonObject level1 = element.value(QStringLiteral("Level1")).toObject();
        const QString name = text(level1, "Name");
        const QJsonArray level2 = element.value(QStringLiteral("Level2")).toArray();
        QStringList cells;
        // Without second-level groups, the first level holds the stocks itself and the second name
        // stays empty.
        if (level2.isEmpty()) {
            if (cellsOf(level1, &cells))
                t.allData += groupRows(name, QString(), cells);
            continue;
        }
        // Without a usable first-level name, all groups below it are skipped too, since their rows
        // would seem to belong to the element before.
        if (!entrychecks::isName(level1.value(QStringLiteral("Name"))))
            continue;
        // Set only once a group has been laid out, not by position: if the first group is skipped,
        // the second one still carries the first-level name.
        bool named = false;
        for (const QJsonValue &entry : level2) {
            const QJsonObject group = entry.toObject();
            if (!cellsOf(group, &cells))
                continue;
            t.allData += groupRows(named ? QString() : name, text(group, "Name"), cells);
            named = true;
        }
    }
    return t;
}

}

TCGG::TCGG(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

TCGG::~TCGG()
{
    // Takes the handlers of open replies off this object while the members they use still exist.
    dropQuotes();
}

void TCGG::run(QString id)
{
    if (!runs.begin(this, [=] { run(id); }))
        return;
    // Raised before the fetch, so a quote handler that holds the earlier number returns without
    // touching the new theme's results.
    ++theme;
    dropQuotes();
    allzfObj = QJsonObject();
    data.clear();
    allData.clear();
    DataMlTck.clear();
    quoted.clear();
    tcgg::Theme parsed;
    if (tcgg::isThemeId(id)) {
        // A manager of the run for the detail: the quotes of the theme before may still be under way on the other.
        QNetworkAccessManager detailManager;
        bool failed = false;
        const QJsonObject reply = fetchJson(&detailManager, tcgg::detailRequest(id), &failed);
        if (!failed && !reply.value(QStringLiteral("StockList")).isArray())
            failCurrentRun("theme detail: the reply holds no stock list");
        parsed = tcgg::parseTheme(reply);
    } else {
        failCurrentRun("theme id not of its form");
        // The default would choose the table overload; an id that is refused has no table, so it
        // goes out in the short form with empty lists.
        parsed.shortForm = true;
    }
    tckjj = parsed.tckjj;
    tckhtml = parsed.tckhtml;
    DataMlTck = parsed.DataMlTck;
    allData = parsed.allData;
    data = parsed.data;
    shortForm = parsed.shortForm;
    // A later click waiting behind this run shows its own theme: this one's detail and quotes never reach the page.
    if (!runs.hasPending()) {
        if (shortForm)
            emit tcggFinished(data, tckjj, tckhtml, DataMlTck, parsed.ztCodeData);
        else
            emit tcggFinished(allData, 2, tckjj, tckhtml, DataMlTck, parsed.ztCodeData);
        shortForm = false;
        // A code listed twice is asked once and counts once.
        for (const QStringList &row : qAsConst(DataMlTck)) {
            const QString code = row.value(1);
            // quoted holds each code once, so the limit counts distinct codes and not rows.
            if (quoted.size() >= tcgg::MAX_QUOTES)
                break;
            if (validate::isStockCode(code) && !quoted.contains(code)) {
                // Entered before the request, as parseQuotes accepts only codes found in this set.
                quoted.insert(code);
                requestQuotes(code);
            }
        }
    }
    runs.end();
}

void TCGG::requestQuotes(const QString &code)
{
    QNetworkReply *reply = sendRequest(manager, tcgg::quoteRequest(code));
    pendingQuotes.append(reply);
    // Copied now and captured by value, because the member may have moved on by the time the reply
    // finishes.
    const quint64 forTheme = theme;
    connect(reply, &QNetworkReply::finished, this, [this, reply, forTheme] { parseQuotes(reply, forTheme); });
}

void TCGG::parseQuotes(QNetworkReply *reply, quint64 forTheme)
{
    // Removing and freeing come before the theme check, so a reply of an earlier theme is released
    // as well.
    pendingQuotes.removeOne(reply);
    reply->deleteLater();
    if (forTheme != theme)
        return;
    const QByteArray body = readReplyBody(reply);
    QString code;
    QString change;
    if (!tcgg::parseQuote(body, &code, &change) || !quoted.contains(code))
        return;
    // Keyed by code, so a repeated answer replaces the first and the size counts distinct codes.
    allzfObj.insert(code, change);
    if (allzfObj.size() >= quoted.size())
        emit tcggZFFinished(allzfObj);
}

void TCGG::dropQuotes()
{
    // Their finished handlers must not run for the theme that follows.
    const QList<QNetworkReply *> replies = pendingQuotes;
    pendingQuotes.clear();
    for (QNetworkReply *reply : replies) {
        // Disconnecting has to come before abort, because abort itself emits finished. As
        // parseQuotes then no longer runs for this reply, it is freed here.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}
