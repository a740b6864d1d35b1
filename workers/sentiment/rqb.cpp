/*
 * Fetches the hot-stock lists of five sources and emits each as rows of texts, with the tag of its
 * source, as soon as it is ready. run starts all five without waiting in between; four need one
 * request, while DC needs a ranking and then the quotes for it. The functions of the rqb namespace
 * build requests and turn replies into rows, and the handlers check a reply, release it and pass
 * the rows to deliver. deliver counts the sources down and ends the run at the last one, so each
 * source must reach it exactly once on every path.
 */
#include "rqb.h"

#include <QHash>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include "common/eastmoney.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"

// The tags go out with RqbFinished and also name the source in deliver, so a changed tag has to be
// changed wherever a receiver compares it.
const QString RQB::VRN = QStringLiteral("VRN");
const QString RQB::DC = QStringLiteral("DC");
const QString RQB::THS = QStringLiteral("THS");
const QString RQB::TGB = QStringLiteral("TGB");
const QString RQB::TDX = QStringLiteral("TDX");

namespace rqb {

namespace {
// The account this list presents.
constexpr int ACCOUNT = 2;
// Must equal the number of sources that run starts. Were it larger, the count in deliver would not
// reach 0 and the run would not end; were it smaller, the run would end while replies are still
// due.
constexpr int SOURCES = 5;
// The hot-list and rank services want this browser's user agent.
const QByteArray BROWSER_AGENT = QByteArrayLiteral(
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/89.0.4389.114 Safari/537.36");

// Six significant digits without trailing zeros: 12.30 becomes "12.3", while 1234567 switches to
// exponent form, "1.23457e+06".
QString general(double value)
{
    return QString::number(value, 'g', 6);
}

QString whole(const QJsonValue &value)
{
    return QString::number(jsonvalues::toInt64(value));
}

// Without a key the elements are texts themselves; with one they are objects and the text is that
// member. An element of another type still takes its place as an empty text, so "A" followed by a
// number gives "A, ".
QString joined(const QJsonArray &texts, const QString &key = QString())
{
    QStringList parts;
    for (const QJsonValue &value : texts)
        parts.append(key.isEmpty() ? value.toString() : value.toObject().value(key).toString());
    return parts.join(QStringLiteral(", "));
}

// Sets neither method nor body; both callers add POST and their own body afterwards.
ApiRequest browserRequest(const QString &hostKey, const QString &path, const QString &query)
{
    ApiRequest request;
    request.hostKey = hostKey;
    request.path = path;
    request.query = query;
    request.headers = Headers::None;
    request.extraHeaders = {{"Content-Type", "application/json"}, {"user-agent", BROWSER_AGENT}};
    return request;
}
}

QByteArray tdxBody()
{
    return QByteArrayLiteral("[{\"listType\": \"0\", \"cycle\": \"0\"}]");
}

// Asks for the first page alone, so positions in the answer count from the top of the ranking. The
// page size is also the limit dcRankCodes applies to the codes it returns.
QByteArray dcRankBody(const QString &globalId)
{
    // The members happen to be in the order the service wants: the framework writes them sorted by name.
    const QJsonObject body{{QStringLiteral("appId"), QStringLiteral("appId01")},
                           {QStringLiteral("globalId"), globalId},
                           {QStringLiteral("marketType"), QString()},
                           {QStringLiteral("pageNo"), 1},
                           {QStringLiteral("pageSize"), DC_PAGE_SIZE}};
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

QString appQuery()
{
    // The token and the user id must belong to the same account, which is why both are looked up
    // with ACCOUNT.
    return Query()
        .add(QStringLiteral("Order"), QStringLiteral("1"))
        .add(QStringLiteral("st"), QStringLiteral("100"))
        .add(QStringLiteral("a"), QStringLiteral("GetHotPHB"))
        .add(QStringLiteral("c"), QStringLiteral("StockBidYiDong"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("Token"), Services::token(ACCOUNT))
        .add(QStringLiteral("Index"), QStringLiteral("0"))
        .add(QStringLiteral("Type"), QStringLiteral("1"))
        .add(QStringLiteral("UserID"), Services::userId(ACCOUNT))
        .raw(QStringLiteral("&"))
        .text();
}

// dcRows reads f12, f14, f2 and f3 from the answer. Taking f12 out of the fields would leave it
// unable to match any quote to its code.
QString dcQuoteQuery(const QString &secids)
{
    return Query()
        .add(QStringLiteral("ut"), Services::value(Keys::EASTMONEY_QUOTE_UT))
        .add(QStringLiteral("fltt"), QStringLiteral("2"))
        .add(QStringLiteral("invt"), QStringLiteral("2"))
        .add(QStringLiteral("fields"), QStringLiteral("f14%2Cf148%2Cf3%2Cf12%2Cf2%2Cf13%2Cf29"))
        .add(QStringLiteral("secids"), secids)
        .text();
}

// Each row holds rank, code, name, board run and concepts, in that order.
QList<QStringList> tgbRows(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value : replyrows::entries(reply.value(QStringLiteral("dto")), replyrows::Objects)) {
        const QJsonObject stock = value.toObject();
        QString concepts = joined(stock.value(QStringLiteral("gnList")).toArray(), QStringLiteral("gnName"));
        // joined puts ", " between the names, so "A, B" becomes "A、 B", with the space kept. A
        // comma inside a concept name is replaced as well.
        concepts.replace(QLatin1Char(','), QStringLiteral("、"));
        rows.append({whole(stock.value(QStringLiteral("ranking"))),
                     replyrows::stockCode(stock.value(QStringLiteral("fullCode")), replyrows::Affix::MarketPrefix),
                     stock.value(QStringLiteral("stockName")).toString(),
                     stock.value(QStringLiteral("linkingBoard")).toString(), concepts});
    }
    return rows;
}

namespace {
// A field sent as a text or as a number.
QString fieldText(const QJsonValue &value)
{
    // toString() on a number gives an empty text, so numbers need a path of their own.
    return value.isDouble() ? jsonvalues::shortText(value) : value.toString();
}

// Where the list names its columns (one of its first three elements, a list of texts with "sec_code" among
// them), the place of each name; a list without names is read by the places the service used so far.
QHash<QString, int> tdxColumnsNamed(const QJsonArray &reply)
{
    // The second condition covers a reply with fewer than three elements. An element that is no
    // array reads as an empty one and gives no names.
    for (int i = 0; i < 3 && i < reply.size(); ++i) {
        const QJsonArray head = reply.at(i).toArray();
        QHash<QString, int> places;
        for (int c = 0; c < head.size(); ++c)
            if (head.at(c).isString())
                places.insert(head.at(c).toString(), c);
        // Only a list with this name among its texts is taken for the column names; other lists of
        // texts at the top are passed over.
        if (places.contains(QStringLiteral("sec_code")))
            return places;
    }
    // An empty result makes tdxRows use its fallback place for each column.
    return {};
}
}

QList<QStringList> tdxRows(const QJsonArray &reply)
{
    const QHash<QString, int> named = tdxColumnsNamed(reply);
    // The fallback works column by column: if the names put sec_code at 0 but do not mention chg,
    // the code is read from place 0 and the change still from place 3.
    const int rank = named.value(QStringLiteral("ranking"), 10);
    const int code = named.value(QStringLiteral("sec_code"), 1);
    const int name = named.value(QStringLiteral("stock_name"), 2);
    const int change = named.value(QStringLiteral("chg"), 3);
    // No name is known for the board-run text.
    const int boards = 8;
    QList<QStringList> rows;
    // The first three elements describe the list.
    for (int i = 3; i < reply.size(); ++i) {
        // An element that is no array is skipped here; read as an empty array it would turn into a
        // row without a code.
        if (!reply.at(i).isArray())
            continue;
        const QJsonArray stock = reply.at(i).toArray();
        rows.append({jsonvalues::shortText(stock.at(rank)), replyrows::codeText(stock.at(code)), fieldText(stock.at(name)),
                     jsonvalues::shortText(stock.at(change)), fieldText(stock.at(boards))});
    }
    return rows;
}

// The sign is shown by the arrow, so the number itself is written without one: 5 gives "5↑ " and
// -3 gives "3↓ ". Zero takes the second form, "0↓ ".
QString rankChangeText(qint64 change)
{
    if (change > 0)
        return QString::number(change) + QStringLiteral("↑ ");
    return QString::number(-change) + QStringLiteral("↓ ");
}

QList<QStringList> appRows(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value : replyrows::entries(reply.value(QStringLiteral("List")), replyrows::Arrays)) {
        const QJsonArray stock = value.toArray();
        // The service sends the fields by place and the row puts them in display order: ["600000",
        // "X", 2.5, 3, 1] becomes "1", "600000", "X", "3↑ ", "2.5".
        rows.append({whole(stock.at(4)), stock.at(0).toString(), stock.at(1).toString(),
                     rankChangeText(jsonvalues::toInt64(stock.at(3))), general(jsonvalues::toDouble(stock.at(2)))});
    }
    return rows;
}

// A row has four texts here and five in the other sources, so a reader of the rows cannot count on
// one width. A stock without concept tags gets an empty last text.
QList<QStringList> thsRows(const QJsonObject &reply)
{
    QList<QStringList> rows;
    const QJsonArray list =
        reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("stock_list")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject stock = value.toObject();
        rows.append({whole(stock.value(QStringLiteral("order"))), stock.value(QStringLiteral("code")).toString(),
                     stock.value(QStringLiteral("name")).toString(),
                     joined(stock.value(QStringLiteral("tag")).toObject().value(QStringLiteral("concept_tag")).toArray())});
    }
    return rows;
}

QStringList dcRankCodes(const QJsonObject &rankReply)
{
    // Market letters and a six-digit code: anything else stays out of the quote request.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[A-Z]{2}[0-9]{6}")));
    QStringList codes;
    for (const QJsonValue &value : replyrows::entries(rankReply.value(QStringLiteral("data")), replyrows::Objects)) {
        const QString sc = value.toObject().value(QStringLiteral("sc")).toString();
        // A code that does not fit is dropped and the following ones move up, so the rank dcRows
        // shows is the position in this filtered list.
        if (form.match(sc).hasMatch())
            codes.append(sc);
        // Stops at one page of codes, which bounds the length of the quote query even if the
        // service sends more than was asked for.
        if (codes.size() == DC_PAGE_SIZE)
            break;
    }
    return codes;
}

// Each code is followed by a comma, the last one included.
QString dcSecids(const QStringList &rankCodes)
{
    QString secids;
    for (const QString &code : rankCodes)
        secids += eastmoney::secid(code) + QLatin1Char(',');
    return secids;
}

QList<QStringList> dcRows(const QJsonObject &quoteReply, const QStringList &rankCodes)
{
    // The quote service answers in an order of its own; the rank list's order is the ranking.
    QHash<QString, QJsonObject> quotes;
    for (const QJsonValue &value : replyrows::entries(quoteReply.value(QStringLiteral("data")).toObject().value(QStringLiteral("diff")), replyrows::Objects)) {
        const QJsonObject quote = value.toObject();
        // The key is the code without market letters, which is the form f12 has to match in the
        // lookup below.
        quotes.insert(quote.value(QStringLiteral("f12")).toString(), quote);
    }
    QList<QStringList> rows;
    for (int i = 0; i < rankCodes.size(); ++i) {
        // mid(2) drops the two market letters, so "SH600000" is looked up as "600000". dcRankCodes
        // has made sure that each code has them.
        const auto found = quotes.constFind(rankCodes.at(i).mid(2));
        // A code without a quote is left out but keeps its number: if the second of three has
        // none, the rows are ranked 1 and 3.
        if (found == quotes.constEnd())
            continue;
        const QJsonObject &quote = found.value();
        rows.append({QString::number(i + 1), quote.value(QStringLiteral("f12")).toString(),
                     quote.value(QStringLiteral("f14")).toString(),
                     general(jsonvalues::toDouble(quote.value(QStringLiteral("f2")))),
                     general(jsonvalues::toDouble(quote.value(QStringLiteral("f3"))))});
    }
    return rows;
}

}

RQB::RQB(QObject *parent)
    : QObject(parent),
      vrnManager(new QNetworkAccessManager(this)),
      thsManager(new QNetworkAccessManager(this)),
      dcRankManager(new QNetworkAccessManager(this)),
      dcQuoteManager(new QNetworkAccessManager(this)),
      tgbManager(new QNetworkAccessManager(this)),
      tdxManager(new QNetworkAccessManager(this))
{
}

RQB::~RQB() = default;

void RQB::run()
{
    // A start while the sources of a run are still answering waits for them, so an older reply never follows a
    // newer one into a table.
    if (!runs.begin(this, [=] { run(); }))
        return;
    // Set before the first request goes out, because each delivery counts it down.
    outstanding = rqb::SOURCES;
    requestTgbHot();
    requestTdxHot();
    requestAppHot();
    requestThsHot();
    requestDcRank();
}

void RQB::send(QNetworkAccessManager *manager, const ApiRequest &request, void (RQB::*handler)(QNetworkReply *))
{
    QNetworkReply *reply = sendRequest(manager, request);
    // With this as the context object Qt drops the connection when the RQB is destroyed, so no
    // handler runs on a deleted object. The handler takes over the reply and has to release it.
    connect(reply, &QNetworkReply::finished, this, [=] { (this->*handler)(reply); });
}

void RQB::deliver(QList<QStringList> &rows, const QString &tag, bool failed)
{
    {
        // Each source is a result of its own: a failed one is a failed run of that source only, so its table keeps
        // the rows of an earlier good run while the others show theirs.
        const SerialRuns::Source source(tag, failed);
        // A failed source sends an empty list whatever its handler has parsed. The emission
        // belongs inside the block, so that slots connected directly run while source still
        // exists.
        emit RqbFinished(failed ? QList<QStringList>() : rows, tag);
    }
    // rows is the member of the source itself, so it may be cleared only after it has been
    // emitted. The next run then starts with an empty list.
    rows.clear();
    // The sources answer in any order; whichever comes last ends the run.
    if (--outstanding == 0)
        runs.end();
}

void RQB::requestTgbHot()
{
    ApiRequest request;
    request.hostKey = Keys::TGB_HOST;
    request.path = QStringLiteral("/new/nrnt/getNoticeStock");
    request.query = QStringLiteral("type=H");
    request.headers = Headers::None;
    send(tgbManager, request, &RQB::parseTgbHot);
}

void RQB::parseTgbHot(QNetworkReply *reply)
{
    bool failed = false;
    // Field and affix are the same ones tgbRows uses for the code column, so the check and the
    // rows look at the same value. Change them together.
    const replyrows::CodeAt code = replyrows::codeAt(QStringLiteral("fullCode"), replyrows::Affix::MarketPrefix);
    tgbData = rqb::tgbRows(
        replyrows::read(reply, QStringLiteral("dto"), code, "hot list TGB: the reply holds no list", &failed));
    // deleteLater is needed because this runs inside a signal of the reply, which must not be
    // deleted before that signal has returned.
    reply->deleteLater();
    deliver(tgbData, TGB, failed);
}

void RQB::requestTdxHot()
{
    ApiRequest request = rqb::browserRequest(Keys::TDX_HOT_HOST, QStringLiteral("/TQLEX"),
                                             QStringLiteral("Entry=JNLPSE.hotStockList&RI="));
    request.method = "POST";
    request.body = rqb::tdxBody();
    send(tdxManager, request, &RQB::parseTdxHot);
}

void RQB::parseTdxHot(QNetworkReply *reply)
{
    // This reply has an array at the top with no member to name, so the steps are done by hand
    // here: read the body, check for failure, then parse.
    const QByteArray body = readReplyBody(reply);
    bool failed = replyFailed(reply);
    if (!failed) {
        // A list: three elements that describe it, then one array per stock.
        bool parsed = false;
        const QJsonDocument document = parseJsonDocument(body, &parsed);
        const QJsonArray list = document.array();
        // Column 1 of the rows from tdxRows is the stock code, the column by which the rows are
        // checked.
        tdxData = replyrows::stockRows(rqb::tdxRows(list), 1, "hot list TDX: no entry is a stock's");
        // Three elements or fewer are only the description, so the list is empty but valid. With
        // more than three, at least one stock row must remain: ten elements without a usable one
        // fail the source.
        failed = !replyrows::holds(parsed && document.isArray() && (list.size() <= 3 || !tdxData.isEmpty()),
                                   "hot list TDX: the reply holds no list");
    }
    reply->deleteLater();
    deliver(tdxData, TDX, failed);
}

void RQB::requestAppHot()
{
    // The query carries the token and user id of the account, so the request also names the
    // settings keys they depend on.
    send(vrnManager, needing(vrn::get(Keys::VRN_LIVE_HOST, rqb::appQuery()), Services::accountKeys(rqb::ACCOUNT)),
         &RQB::parseAppHot);
}

void RQB::parseAppHot(QNetworkReply *reply)
{
    bool failed = false;
    // The entries are arrays, so the code is checked by its place, 0, the same place appRows reads
    // it from.
    vrnData = rqb::appRows(replyrows::read(reply, QStringLiteral("List"), replyrows::codeAt(0),
                                           "hot list VRN: the reply holds no list", &failed));
    reply->deleteLater();
    deliver(vrnData, VRN, failed);
}

void RQB::requestThsHot()
{
    ApiRequest request;
    request.hostKey = Keys::THS_HOT_HOST;
    request.path = QStringLiteral("/open/api/hot_list/v1/hot_stock/a/hour/data.txt");
    request.headers = Headers::None;
    send(thsManager, request, &RQB::parseThsHot);
}

void RQB::parseThsHot(QNetworkReply *reply)
{
    bool failed = false;
    // The path with a slash leads to the same nested list that thsRows opens step by step; the two
    // have to agree.
    thsData = rqb::thsRows(replyrows::read(reply, QStringLiteral("data/stock_list"),
                                           replyrows::codeAt(QStringLiteral("code")),
                                           "hot list THS: the reply holds no list", &failed));
    reply->deleteLater();
    deliver(thsData, THS, failed);
}

void RQB::requestDcRank()
{
    ApiRequest request = rqb::browserRequest(Keys::EASTMONEY_RANK_HOST, QStringLiteral("/stockrank/getAllCurrentList"),
                                             QString());
    request.method = "POST";
    request.body = rqb::dcRankBody(Services::value(Keys::EASTMONEY_GLOBAL_ID));
    // Names the setting whose value has just been put into the body.
    request.needs = QStringList{Keys::EASTMONEY_GLOBAL_ID};
    send(dcRankManager, request, &RQB::onDcRankReply);
}

void RQB::onDcRankReply(QNetworkReply *reply)
{
    bool failed = false;
    const replyrows::CodeAt code = replyrows::codeAt(QStringLiteral("sc"), replyrows::Affix::MarketPrefix);
    const QStringList rankCodes = rqb::dcRankCodes(
        replyrows::read(reply, QStringLiteral("data"), code, "hot list DC: the rank reply holds no list", &failed));
    reply->deleteLater();
    // Without a ranking there is nothing to quote.
    if (failed || rankCodes.isEmpty()) {
        dcData.clear();
        // No quote request follows on this path, so the source is delivered here. A ranking that
        // was read but holds no codes is not a failure and goes out as an empty list.
        deliver(dcData, DC, failed);
        return;
    }
    ApiRequest request;
    request.hostKey = Keys::EASTMONEY_QUOTE_HOST;
    request.path = QStringLiteral("/api/qt/ulist.np/get");
    request.query = rqb::dcQuoteQuery(rqb::dcSecids(rankCodes));
    request.needs = QStringList{Keys::EASTMONEY_QUOTE_UT};
    request.headers = Headers::None;
    QNetworkReply *quotes = sendRequest(dcQuoteManager, request);
    // Connected directly instead of through send, because the handler also needs the ranking. The
    // lambda keeps its own copy, since the local list is gone when the quotes arrive. The source
    // is not counted down yet; parseDcQuotes does that through deliver.
    connect(quotes, &QNetworkReply::finished, this, [=] { parseDcQuotes(quotes, rankCodes); });
}

void RQB::parseDcQuotes(QNetworkReply *reply, const QStringList &rankCodes)
{
    bool failed = false;
    const QJsonObject quotes = replyrows::read(reply, QStringLiteral("data/diff"), replyrows::codeAt(QStringLiteral("f12")),
                                               "hot list DC: the quote reply holds no list", &failed);
    // The rows are built even when the read failed; deliver then ignores them and sends an empty
    // list.
    dcData = rqb::dcRows(quotes, rankCodes);
    reply->deleteLater();
    deliver(dcData, DC, failed);
}
