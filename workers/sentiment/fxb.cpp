/*
 * Fetches the stocks of one fixed plate, live or for a past day, and flattens each entry into a
 * row of thirty texts. A run builds the request, waits for the reply, checks that it holds a list,
 * and keeps the rows that the board flags allow. Failures are reported to the run, but the signal
 * still goes out, so the receiver always gets an answer. The small helpers at the top fix how each
 * kind of value is read and written.
 */
#include "fxb.h"

#include <QJsonObject>
#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/boardflags.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/timewindow.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace fxb {

namespace {
// The account that presents the plate lists.
constexpr int ACCOUNT = 1;

// A position counted from the end of a short element is a missing value, never a negative index.
QJsonValue fromEnd(const QJsonArray &s, int back)
{
    // With 40 elements, back 13 reads index 27; with 12 elements it gives Undefined, which the
    // readers below have to turn into a value.
    return s.size() >= back ? s.at(s.size() - back) : QJsonValue(QJsonValue::Undefined);
}

QString general(double value)
{
    // Six significant digits without trailing zeros: 3.50 is written "3.5", where fixed2 asks for
    // two decimals.
    return QString::number(value, 'g', 6);
}

QString fixed2(double value)
{
    return jsonvalues::fixedText(value, 2);
}

// A JSON number only; a text there reads as 0.
QString numberGeneral(const QJsonValue &value)
{
    return general(jsonvalues::numberOnly(value));
}

QString numberFixed2(const QJsonValue &value)
{
    return fixed2(jsonvalues::numberOnly(value));
}

// A number or a numeric text.
QString variantGeneral(const QJsonValue &value)
{
    return general(jsonvalues::toDouble(value));
}

QString amount(const QJsonValue &value)
{
    // The value is taken as a whole number before formatAmount words it, so any fraction is gone
    // by then.
    return formatAmount(jsonvalues::toInt64(value));
}

QString integer(const QJsonValue &value)
{
    return QString::number(jsonvalues::toInt(value));
}
}

// Live and past requests share most parameters. They differ in the host and in how they name the
// time: live sends RStart and REnd, a past day sends only Date.
ApiRequest request(bool jxNew, const QString &dates, const QString &liveEnd)
{
    Query query;
    query.add(QStringLiteral("Order"), QStringLiteral("1"))
        .add(QStringLiteral("TSZB"), QStringLiteral("0"))
        .add(QStringLiteral("a"), QStringLiteral("ZhiShuStockList_W8"))
        .add(QStringLiteral("st"), QStringLiteral("1000"))
        .add(QStringLiteral("c"), QStringLiteral("ZhiShuRanking"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"));
    if (jxNew)
        query.add(QStringLiteral("RStart"), QStringLiteral("0925"));
    query.add(QStringLiteral("old"), QStringLiteral("1"))
        .add(QStringLiteral("IsZZ"), QStringLiteral("0"))
        .add(QStringLiteral("Index"), QStringLiteral("0"));
    // liveEnd is ignored for a past day, so callers may pass any value there.
    if (jxNew)
        query.add(QStringLiteral("REnd"), liveEnd);
    else
        query.add(QStringLiteral("Date"), dates);
    query.add(QStringLiteral("Type"), QStringLiteral("6"))
        .add(QStringLiteral("IsKZZType"), QStringLiteral("0"))
        .add(QStringLiteral("UserID"), Services::userId(ACCOUNT))
        .add(QStringLiteral("Token"), Services::token(ACCOUNT))
        .add(QStringLiteral("PlateID"), PLATE_ID)
        .add(QStringLiteral("TSZB_Type"), QStringLiteral("0"))
        .add(QStringLiteral("filterType"), QStringLiteral("0"))
        .raw(QStringLiteral("&"));
    ApiRequest r = vrn::get(jxNew ? Keys::VRN_LIVE_HOST3 : Keys::VRN_HISTORY_HOST, query.text());
    // These name the settings behind the UserID and Token added above; the account number must be
    // the same in both places.
    r.needs = QStringList{Keys::accountUserIdKey(ACCOUNT), Keys::accountTokenKey(ACCOUNT)};
    return r;
}

QStringList row(const QJsonArray &s)
{
    // The position in this list is the column the receiver sees, and COLUMNS has to match its
    // length. Most fields are read from the front of the entry, but three are counted from its
    // end: they move with the entry's length, while the others stay at their index. Code and name
    // must remain first, because the filter in run reads them there. A missing text element gives
    // an empty text.
    return {
        s.at(0).toString(),             // 代码
        s.at(1).toString(),             // 名称
        numberGeneral(s.at(34)),        // 竞价量比
        s.at(2).toString(),             // 主力
        numberGeneral(s.at(5)),         // 价格
        numberFixed2(s.at(6)),          // 涨幅
        numberFixed2(s.at(36)),         // 竞价涨幅
        numberFixed2(s.at(9)),          // 涨速
        s.at(23).toString(),            // 连板
        amount(s.at(35)),               // 竞额
        amount(s.at(13)),               // 主力净额
        amount(s.at(7)),                // 成交额
        variantGeneral(s.at(8)),        // 实际换手率
        variantGeneral(s.at(25)),       // 换手率
        variantGeneral(s.at(14)),       // 买成占比
        variantGeneral(s.at(15)),       // 卖成占比
        variantGeneral(s.at(16)),       // 净成占比
        variantGeneral(s.at(17)),       // 买流占比
        variantGeneral(s.at(18)),       // 卖流占比
        variantGeneral(s.at(19)),       // 净流占比
        fixed2(jsonvalues::toDouble(s.at(21))), // 量比
        amount(s.at(10)),               // 实际流通
        amount(s.at(11)),               // 主力买
        amount(s.at(12)),               // 主力卖
        amount(fromEnd(s, 13)),         // 300w大单净额
        amount(s.at(28)),               // 收盘封单
        amount(s.at(29)),               // 最大封单
        integer(fromEnd(s, 5)),         // 人气值排名
        integer(fromEnd(s, 4)),         // 排名变化
        s.at(4).toString(),             // 所属板块
    };
}

}

FXB::FXB(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void FXB::run(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    // A start that cannot begin now hands over a copy of its arguments and leaves allData alone,
    // which the run under way may still be filling.
    if (!runs.begin(this, [=] { run(dates, jxNew, ST, KC, CY, ZHUBAN); }))
        return;
    allData.clear();
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    // A past day goes into the query as it stands: only a date is sent.
    if (jxNew || validate::isDate(dates)) {
        bool failed = false;
        // The end of the window is worked out for a past day as well, where the request leaves it
        // out.
        const QJsonObject reply = fetchJson(manager, fxb::request(jxNew, dates, currentREnd(dates)), &failed);
        const QJsonValue list = reply.value(QStringLiteral("list"));
        // A reply that arrived but holds no list of arrays also fails the run. The check is
        // skipped after a failed fetch, so that failure is not reported a second time under
        // another reason.
        if (!failed && !replyrows::isList(list, replyrows::Arrays))
            failCurrentRun("wind vane: the reply holds no list");
        for (const QJsonValue &stock : replyrows::stocks(list, replyrows::codeAt(0), "wind vane: no entry is a stock's")) {
            // The filter works on the finished row, so it sees the same code and name as the
            // receiver.
            const QStringList row = fxb::row(stock.toArray());
            if (!flags.drops(row.at(0), row.at(1)))
                allData.append(row);
        }
    } else {
        // A refused date counts as a failed run, unlike a day whose list is merely empty.
        runs.fail();
    }
    // Emitted before the run ends, so that a waiting start cannot clear allData first.
    emit fxbFinished(allData);
    runs.end();
}
