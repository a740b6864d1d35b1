/*
 * Reads auction boards out of the table HTML carried in JSON replies, picking the fields with
 * regular expressions. A run asks for the live board of the first date, then makes one request
 * that serves the dates after it. Each date adds one section to allData and one code list to
 * codeData, so the same index in both stands for the same place in the date list. That holds only
 * while the live board is fetched first and a day without a board still adds empty entries.
 */
#include "jjfd.h"

#include <algorithm>

#include <QNetworkAccessManager>
#include <QRegularExpression>

#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/validate.h"
#include "common/services.h"
#include "common/settingkeys.h"

namespace jjfd {

const QByteArray USER_AGENT = QByteArrayLiteral(
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/89.0.4389.114 "
    "Safari/537.36");

namespace {
// The bars are escaped, as a bare one would mean "or" in the pattern. The lazy groups let each
// price end at the first closing tag that fits, not at the last one in the row.
const QRegularExpression SNAPSHOT(QStringLiteral("<span>(.*?)</span> \\| <span>(.*?)</span> \\| <span>(.*?)</span>"));
// The blank before the closing bracket and the single quotes must match to the letter. Group 1 is
// the code and group 2 the name up to the <i> tag; group 3 is not used by the reader.
const QRegularExpression STOCK(QStringLiteral("<td code='(\\d+)' class='fd .*?' ><b>(.*?)<i>(.*?)</b>"));
const QRegularExpression CHANGE(QStringLiteral("<span class='zf'><span style='color:.*?'>(.*?)%</span>"));
const QRegularExpression ONE_PRICE(QStringLiteral("一字:(\\d+)个"));
// The figure runs up to the next tag; a text that ends without one gives no match.
const QRegularExpression FIGURE(QStringLiteral("封单:(.*?)<"));

ApiRequest siteRequest(const QString &hostKey, const QString &path)
{
    ApiRequest request;
    request.hostKey = hostKey;
    request.path = path;
    request.headers = Headers::None;
    request.extraHeaders = {{"User-Agent", USER_AGENT},
                            {"Referer", (Services::baseUrl(Keys::SHORT_LINE_HOST) + "/web/jjlive").toUtf8()}};
    return request;
}

// The last match wins; none leaves the text empty.
QString lastGroup(const QRegularExpression &pattern, const QString &text)
{
    QString found;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext())
        found = it.next().captured(1);
    return found;
}
}

ApiRequest liveRequest()
{
    return siteRequest(Keys::SHORT_LINE_DATA_HOST, QStringLiteral("/vendor/stockdata/jjlive.json"));
}

ApiRequest sealOrderRequest()
{
    ApiRequest request = siteRequest(Keys::SHORT_LINE_HOST, QStringLiteral("/api/getFengdanLast"));
    request.method = "POST";
    return request;
}

// Makes one cell of three lines: a count of 3 gives "一字:3个" on the second. A count or figure that
// was not found leaves its label in place with nothing in it.
QString headCell(const QString &date, const QString &count, const QString &figure)
{
    return date + QStringLiteral("\n一字:") + count + QStringLiteral("个\n封单:") + figure;
}

Board readBoard(const QString &table, const QString &th, const QString &date, bool live)
{
    Board board;
    // The head row goes in before any stock is looked for, so a board that was read is never an
    // empty section, even with no stocks. The run relies on this to tell it from a place kept for
    // a missing board.
    board.section.append({headCell(date, lastGroup(ONE_PRICE, th), lastGroup(FIGURE, th)), QStringLiteral("9:15"),
                          QStringLiteral("9:20"), QStringLiteral("9:25"), QStringLiteral("涨幅")});
    // The part before the first "<tr" is tried too and is passed over unless it holds the fields.
    const QStringList rows = table.split(QStringLiteral("<tr"));
    for (const QString &row : rows) {
        const QRegularExpressionMatch stock = STOCK.match(row);
        const QRegularExpressionMatch snapshot = SNAPSHOT.match(row);
        const QRegularExpressionMatch change = CHANGE.match(row);
        // Only the live board must have a change figure; rows of past days are kept without it and
        // get an empty last cell.
        if (!stock.hasMatch() || !snapshot.hasMatch() || (live && !change.hasMatch()))
            continue;
        board.section.append({stock.captured(2), snapshot.captured(1), snapshot.captured(2), snapshot.captured(3),
                              live ? change.captured(1) : QString()});
        board.codes.append(stock.captured(1));
    }
    return board;
}

bool isBoard(const QJsonObject &day)
{
    return entrychecks::isName(day.value(QStringLiteral("table")))
           && entrychecks::isName(day.value(QStringLiteral("th")));
}

}

JJFD::JJFD(QObject *parent)
    : QObject(parent), manager(new QNetworkAccessManager(this)), manager2(new QNetworkAccessManager(this))
{
}

JJFD::~JJFD() = default;

void JJFD::run(QStringList dateList)
{
    if (!runs.begin(this, [=] { run(dateList); }))
        return;
    allData.clear();
    codeData.clear();
    // An empty date list emits no signal, yet the run is still ended below.
    if (!dateList.isEmpty()) {
        requestAuctionLive(dateList.first());
        requestSealOrders(dateList);
        // Boards of another type all: their places stand for nothing.
        if (std::all_of(allData.cbegin(), allData.cend(), [](const QList<QStringList> &s) { return s.isEmpty(); })) {
            // Both lists are cleared together, so the receiver never gets codes without their
            // sections.
            allData.clear();
            codeData.clear();
        }
        emit jjfdFinished(allData, codeData);
    }
    runs.end();
}

void JJFD::requestAuctionLive(const QString &date)
{
    liveRows.clear();
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, jjfd::liveRequest(), &failed);
    const bool shaped = entrychecks::isText(reply.value(QStringLiteral("table"))) && jjfd::isBoard(reply);
    // After a failed fetch the check is skipped and the reply is read as it stands; one without
    // texts gives a section with the head row alone.
    if (!failed && !replyrows::holds(shaped, "auction board: the reply holds no table")) {
        // No board came: its section stays empty, in its place, so the days after it keep their tables.
        allData.append(QList<QStringList>());
        codeData.append(QStringList());
        return;
    }
    const jjfd::Board board = jjfd::readBoard(reply.value(QStringLiteral("table")).toString(),
                                              reply.value(QStringLiteral("th")).toString(), date, true);
    liveRows = board.section;
    allData.append(liveRows);
    codeData.append(board.codes);
}

void JJFD::requestSealOrders(const QStringList &dateList)
{
    bool failed = false;
    QJsonObject reply = fetchJson(manager2, jjfd::sealOrderRequest(), &failed);
    // One board per day, under its date.
    bool boards = reply.isEmpty();
    // An empty reply passes as it is. Otherwise at least one key must be a date, and a single date
    // whose value is not an object spoils the whole reply; keys that are not dates are ignored.
    for (auto it = reply.constBegin(); it != reply.constEnd(); ++it) {
        if (!validate::isDate(it.key()))
            continue;
        if (!it.value().isObject()) {
            boards = false;
            break;
        }
        boards = true;
    }
    const bool spoiled = !failed && !replyrows::holds(boards, "seal orders: the reply holds no boards");
    // Starts at 1 because the first date already has its section from the live board. With a
    // single date the loop adds nothing.
    for (int i = 1; i < dateList.size(); ++i) {
        const QJsonObject day = reply.value(dateList.at(i)).toObject();
        // A spoiled reply was reported once above; testing it first keeps the same message from
        // being repeated for each day.
        if (spoiled || !replyrows::holds(jjfd::isBoard(day), "seal orders: the reply holds no boards")) {
            allData.append(QList<QStringList>());
            codeData.append(QStringList());
            continue;
        }
        const jjfd::Board board = jjfd::readBoard(day.value(QStringLiteral("table")).toString(),
                                                  day.value(QStringLiteral("th")).toString(), dateList.at(i), false);
        allData.append(board.section);
        codeData.append(board.codes);
    }
}
