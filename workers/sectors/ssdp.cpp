/*
 * Gathers a live ranking of plates with a limit-up count for each, plus a separate limit-up stock
 * list, and emits them as rows of text. The functions in the namespace build requests and turn
 * replies into rows, while the class drives them over the network. run() waits for the stock list,
 * then asks for the first ranking page; parsePlateRanking() sends one request for each plate with
 * a valid code and then asks for the next page. The replies meet in outstanding and lastPage:
 * endIfDone() closes the run once the ranking has ended and no reply is still due.
 */
#include "ssdp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/replyrows.h"
#include "common/amount.h"
#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace ssdp {

namespace {
QString fixed2(const QJsonValue &value)
{
    return jsonvalues::fixedText(jsonvalues::toDouble(value), 2);
}

QString wide(const QJsonValue &value)
{
    return formatAmountWide(jsonvalues::toInt64(value));
}

// QJsonArray::at() gives an undefined value past the end, so a short entry, or a cell that is no
// object, is read as empty text instead of an error.
QString cell(const QJsonArray &cells, int n)
{
    return jsonvalues::numberText(cells.at(n).toObject().value(QStringLiteral("text")).toString());
}
}

ApiRequest limitUpRequest()
{
    ApiRequest request;
    request.hostKey = Keys::LHB_APP_HOST;
    request.path = QStringLiteral("/lhbapp/zhangting/index");
    request.query = QStringLiteral("pagecount=200&page=1&type=7&apiversion=8.9&backgroundcolor=white&use_self_dns=0"
                                   "&device_id=wuxiao")
                    + Services::value(Keys::LHB_APP_DEVICE) + QStringLiteral("&oaid=&vaid=&dxwappid=dxw88888&dxwsign=")
                    + Services::value(Keys::LHB_APP_SIGN) + QStringLiteral("%27");
    request.needs = QStringList{Keys::LHB_APP_DEVICE, Keys::LHB_APP_SIGN};
    return request;
}

// Index counts plates, not pages: page 0 asks from 0, page 2 from 2 * 60 = 120.
ApiRequest rankingRequest(int page)
{
    // The doubled "&&" after st=60 is part of the query the app sends.
    return vrn::get(vrnapi::QUOTE_HOST2,
                    QStringLiteral("Order=1&a=RealRankingInfo&st=60&&Type=1&c=ZhiShuRanking&PhoneOSNew=1&Index=%1"
                                   "&ZSType=7")
                        .arg(page * RANKING_PAGE));
}

ApiRequest plateInfoRequest(const QString &plate)
{
    return vrn::get(vrnapi::QUOTE_HOST2,
                    QStringLiteral("a=GetPlate_Info_QJ&c=ZhiShuRanking&PhoneOSNew=1&PlateID=%1&Date=&").arg(plate));
}

bool limitUpReadable(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("data"))
        .toObject()
        .value(QStringLiteral("stock_list"))
        .toObject()
        .value(QStringLiteral("list"))
        .isArray();
}

QStringList limitUpRow(const QJsonArray &cells)
{
    // "name#code"; a cell without "#" names no code.
    const QStringList nameCode = cell(cells, 0).split(QLatin1Char('#'));
    const QString auctionChange = jsonvalues::numberText(cell(cells, 2).remove(QLatin1Char('%')));
    const QString change = jsonvalues::numberText(cell(cells, 3).remove(QLatin1Char('%')));
    return {nameCode.value(1), nameCode.value(0), cell(cells, 12), auctionChange, change, cell(cells, 1),
            cell(cells, 4),    cell(cells, 5),    cell(cells, 6),  cell(cells, 7),  cell(cells, 8),
            cell(cells, 9),    cell(cells, 13)};
}

QList<QStringList> limitUpRows(const QJsonObject &reply)
{
    QList<QStringList> rows;
    const QJsonArray list = reply.value(QStringLiteral("data"))
                                .toObject()
                                .value(QStringLiteral("stock_list"))
                                .toObject()
                                .value(QStringLiteral("list"))
                                .toArray();
    for (const QJsonValue &entry : list)
        rows.append(limitUpRow(entry.toArray()));
    return replyrows::stockRows(rows, 0, "limit-up list: no entry is a stock's");
}

// The count is set in at column 4, so from there the columns run one ahead of the item: element 4
// is column 5 and element 8 is column 9. Element 12 then comes before element 9, as columns 10 and
// 11.
QStringList plateRow(const QJsonArray &item, const QString &limitUps)
{
    return {vrnapi::valueText(item.at(0)),
            vrnapi::valueText(item.at(1)),
            QString::number(jsonvalues::toDouble(item.at(2))),
            fixed2(item.at(3)),
            limitUps,
            fixed2(item.at(4)),
            wide(item.at(5)),
            wide(item.at(6)),
            wide(item.at(7)),
            wide(item.at(8)),
            wide(item.at(12)),
            fixed2(item.at(9))};
}

QString limitUpCount(const QJsonObject &plateInfo)
{
    return jsonvalues::numberFieldText(plateInfo.value(vrnapi::LIST_UPPER).toArray().at(5));
}

}

SSDP::SSDP(QObject *parent)
    : QObject(parent),
      manager(new QNetworkAccessManager(this)),
      manager2(new QNetworkAccessManager(this)),
      manager3(new QNetworkAccessManager(this))
{
}

SSDP::~SSDP() = default;

void SSDP::run()
{
    if (!runs.begin(this, [this] { run(); }))
        return;
    lastPage = false;
    emittedSinceLastPage = false;
    emptyRanking = false;
    outstanding = 0;
    pages = PageGuard(ssdp::MAX_RANKING_PAGES);
    ssdpbkData.clear();
    // Comes first because every emitRows() sends ssdpjjypData along: the list has to be in place
    // before a ranking reply can cause an emission.
    requestLimitUpList();
    requestPlateRanking(manager3, 0);
}

void SSDP::requestLimitUpList()
{
    ssdpjjypData.clear();
    bool failed = false;
    const QJsonObject reply = fetchJson(manager2, ssdp::limitUpRequest(), &failed);
    // A reply that came without the list marks the run failed but does not stop it: the rows are
    // built from an empty array and the ranking is still asked for.
    if (!failed && !ssdp::limitUpReadable(reply))
        runs.fail();
    ssdpjjypData = ssdp::limitUpRows(reply);
}

void SSDP::requestPlateRanking(QNetworkAccessManager *through, int page)
{
    // When the guard allows no further page, the ranking ends without a request. Plate replies may
    // still be due, so endIfDone() decides whether the run is over.
    if (!pages.next()) {
        lastPage = true;
        endIfDone();
        return;
    }
    QNetworkReply *reply = sendRequest(through, ssdp::rankingRequest(page));
    ++outstanding;
    connect(reply, &QNetworkReply::finished, this, [=] { parsePlateRanking(reply, page); });
}

void SSDP::parsePlateRanking(QNetworkReply *reply, int page)
{
    // Taken off before anything else, since the early returns below call endIfDone(), which would
    // otherwise count this reply as still due.
    --outstanding;
    QJsonArray list;
    const bool read = vrnapi::readList(reply, vrnapi::LIST, &list);
    reply->deleteLater();
    if (!pages.take(list)) {
        // A day without plates is an answer too: its empty ranking empties the page once.
        emptyRanking = read && page == 0;
        lastPage = true;
        endIfDone();
        return;
    }
    // A plate is its code and its name, as texts (the app writes a code of digits, read as a number too); a page of
    // none ends the ranking as a failed one, and a first one is told once.
    const auto isPlate = [](const QJsonValue &value) {
        const QJsonValue code = value.toArray().at(0);
        return value.isArray() && (entrychecks::isName(code) || entrychecks::isDigitCode(code))
               && entrychecks::isName(value.toArray().at(1));
    };
    const QJsonArray plates = entrychecks::kept(list, isPlate, "plate ranking: no entry is a plate's");
    if (plates.isEmpty()) {
        emptyRanking = page == 0;
        lastPage = true;
        endIfDone();
        return;
    }
    for (const QJsonValue &value : plates) {
        const QJsonArray item = value.toArray();
        const QString plate = vrnapi::valueText(item.at(0));
        if (!vrnapi::isPlateCode(plate)) {
            // Not asked for: the plate is listed without its count.
            ssdpbkData.append(ssdp::plateRow(item, QString()));
            continue;
        }
        QNetworkReply *info = sendRequest(manager, ssdp::plateInfoRequest(plate));
        ++outstanding;
        // item is captured by value, as the list it came from is gone by the time the reply lands.
        // The row is added only then, so ssdpbkData follows the order of the replies, not that of
        // the ranking.
        connect(info, &QNetworkReply::finished, this, [=] { parsePlateInfo(info, item); });
    }
    requestPlateRanking(manager3, page + 1);
}

void SSDP::parsePlateInfo(QNetworkReply *reply, const QJsonArray &item)
{
    --outstanding;
    QJsonObject info;
    vrnapi::readObject(reply, &info);
    reply->deleteLater();
    ssdpbkData.append(ssdp::plateRow(item, ssdp::limitUpCount(info)));
    // If 50 of 60 replies come before the ranking ends, they only add rows; each of the last 10
    // then emits the whole list, longer by one each time.
    if (lastPage)
        emitRows();
    endIfDone();
}

void SSDP::emitRows()
{
    emittedSinceLastPage = true;
    emit ssdpFinished(ssdpbkData, {}, ssdpjjypData);
}

void SSDP::endIfDone()
{
    if (!lastPage || outstanding > 0 || !runs.running())
        return;
    // Every plate's information came before the ranking ended (or there was none): the page still gets them once.
    if (!emittedSinceLastPage && (!ssdpbkData.isEmpty() || emptyRanking))
        emitRows();
    // Comes last because a waiting run() clears ssdpbkData when it begins; the rows must have gone
    // out before that.
    runs.end();
}
