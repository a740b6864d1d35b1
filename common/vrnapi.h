#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "common/boardflags.h"
#include "common/request.h"
#include "common/settingkeys.h"

class QNetworkAccessManager;
class QNetworkReply;

// The plate side of the VRN app API: which host serves what, the literal queries of the plate ranking, the plate
// stock list, the sub-plates and the burst reason, the reply keys their callers read, and the rows made from them.
// Every worker that ranks plates or lists a plate's stocks builds its requests and rows here.
namespace vrnapi {

// Hosts (setting keys). The ranking and the sub-plates live on the quote host, the burst reason on the second,
// the plate stock lists of today on the window host; a past day's requests go to the history host.
const QString QUOTE_HOST = Keys::VRN_LIVE_HOST;
const QString QUOTE_HOST2 = Keys::VRN_LIVE_HOST2;
const QString WINDOW_HOST = Keys::VRN_LIVE_HOST3;
const QString HISTORY_HOST = Keys::VRN_HISTORY_HOST;

// Account 1 presents the plate stock lists; device 1 the ranking window and the live burst reason.
constexpr int PLATE_ACCOUNT = 1;
constexpr int PLATE_DEVICE = 1;

// Reply keys.
const QString LIST = QStringLiteral("list");        // ranking and stock list: arrays read by position
const QString COUNT = QStringLiteral("Count");      // ranking: plates in the whole ranking
const QString LIST_UPPER = QStringLiteral("List");  // sub-plates; the history burst reasons (objects with Date)
const QString BOOM_REASON = QStringLiteral("BoomReason");
const QString ZT_NUM = QStringLiteral("ZTNum");
const QString DATE = QStringLiteral("Date");

// Ranking pages hold 60 plates; at most 100 pages are asked for (the last at Index 5940).
constexpr int RANKING_PAGE = 60;
constexpr int RANKING_MAX_INDEX = 6000;
// A stock-list page of fewer than 45 stocks is the last; today's pages step by 60, a past day's by 45.
constexpr int STOCKS_LAST_BELOW = 45;
constexpr int STOCKS_PAGE_LIVE = 60;
constexpr int STOCKS_PAGE_HISTORY = 45;
// No plate holds this many pages of stocks; a service that never ends a list stops here.
constexpr int STOCKS_MAX_PAGES = 100;

// A typed window time ("09:25", "09：25", "09-25") without its separators; accepted only when four digits of a
// valid time remain. Every request of a window cleans the typed time this one way.
bool windowTime(const QString &typed, QString *hhmm);
// Plate codes from replies and tables go into PlateID or StockID only when they are digits.
bool isPlateCode(const QString &code);
// A plate of the app's lists (ranking, sub-plates, interval plates): its code of digits at 0 and its name at 1.
bool isPlateEntry(const QJsonValue &entry);
// A plate of a stock's plate list (GetStockIDPlate): told by its name at 1, a text (or null, the empty one); its
// code is not read.
bool isStockPlate(const QJsonValue &entry);
// A stock's plate lists at keys (those present, at least one): each a list, empty or holding a plate; entries of no
// plate among plates are skipped.
bool holdsStockPlates(const QJsonObject &reply, const QStringList &keys);
// The plates of those lists that have a name, in list order: a nameless plate (null or "") shows nothing.
QJsonArray namedStockPlates(const QJsonObject &reply, const QStringList &keys);
// The lists name no plate (empty, or only nameless plates): the stock's "no data".
bool namesNoPlate(const QJsonObject &reply, const QStringList &keys);

// The ranking of selected plates (type 7), one page. start and end are cleaned window times.
ApiRequest rankingRequest(bool jxNew, bool jxBegin, int index, const QString &date, const QString &start,
                          const QString &end);
// The first page of a plate's stocks, for its limit-up count (user agent only, no account).
ApiRequest countRequest(bool jxNew, bool jxBegin, const QString &plate, const QString &date, const QString &start,
                        const QString &end, const QString &liveEnd);
// One page of a plate's stocks with the account (page 0 first).
ApiRequest plateStocksRequest(bool jxNew, bool jxBegin, int page, const QString &plate, const QString &date,
                              const QString &start, const QString &end, const QString &liveEnd);
ApiRequest burstReasonRequest(bool jxNew, const QString &plate);
// dEnd: the cleaned window end, or empty.
ApiRequest subPlatesRequest(bool jxNew, bool jxBegin, const QString &plate, const QString &date,
                            const QString &dEnd);

// The array under key of a finished reply. False for a failed reply and for a reply of another shape, which is
// reported as a failure too. Does not delete the reply.
bool readList(QNetworkReply *reply, const QString &key, QJsonArray *list);
// Sends, waits in a local event loop and reads as readList; the reply is deleted.
bool fetchList(QNetworkAccessManager *manager, const ApiRequest &request, const QString &key, QJsonArray *list);
// The object of a finished reply; false for a failed reply or a body that is no JSON object (reported).
bool readObject(QNetworkReply *reply, QJsonObject *object);
bool fetchObject(QNetworkAccessManager *manager, const ApiRequest &request, QJsonObject *object);
// A reply value as text: a text as it is, a number as its decimal text, anything else empty.
QString valueText(const QJsonValue &value);

// Plate ranking row: 13 texts, the code last.
enum class JxCol { Name, Strength, Change, LimitUps, Speed, Big3M, Turnover, MainNet, MainBuy, MainSell,
                   VolumeRatio, FloatValue, Code, Count };
QStringList rankingRow(const QJsonArray &element);
// ST: the name holds "ST" in any case; BJ: the name holds "北交所".
bool dropsPlate(const QString &name, bool st, bool bj);

// Plate stock row: 27 texts.
enum class GgCol { Code, Name, Change, Boards, Speed, Leader, MainForce, LeaderTimes, Price, AuctionRatio,
                   AuctionAmount, AuctionChange, MainNet, MainBuy, MainSell, Turnover, RangeChange, Big3MNet,
                   RealFloat, RealTurnover, NetFlowShare, VolumeRatio, CloseSeal, MaxSeal, Plates, Popularity,
                   RankChange, Count };
QStringList plateStockRow(const QJsonArray &element);
// The five board filters of a plate stock list; BJ drops codes starting with "8" or "92".
bool dropsPlateStock(const BoardFlags &flags, const QString &code, const QString &name);
// Position 23 of a stock: a limit-up board of the day (not empty, no "昨").
bool isLimitUpMark(const QJsonValue &board);

// The date-range export: a day's ranking row without the limit-up count, amounts by formatAmount (12 texts, the
// code last), and a plate's stock row without the big-order column, "区间涨幅" before "成交额" (26 texts).
enum class RangeJxCol { Name, Strength, Change, Speed, Big3M, Turnover, MainNet, MainBuy, MainSell, VolumeRatio,
                        FloatValue, Code, Count };
enum class RangeGgCol { Code, Name, Change, Boards, Speed, Leader, MainForce, LeaderTimes, Price, AuctionRatio,
                        AuctionAmount, AuctionChange, MainNet, MainBuy, MainSell, RangeChange, Turnover, RealFloat,
                        RealTurnover, NetFlowShare, VolumeRatio, CloseSeal, MaxSeal, Plates, Popularity, RankChange,
                        Count };
QStringList rangeRankingRow(const QJsonArray &element);
QStringList rangeStockRow(const QJsonArray &element);
// One page of a plate's stocks for the date-range export: the whole of the newest day from the window host (pages
// of 60), a past day from the history host (pages of 45), with the account.
ApiRequest rangeStocksRequest(bool newest, int page, const QString &plate, const QString &date);
constexpr int RANGE_RANKING_PAGES = 10;
constexpr int RANGE_STOCK_PAGES = 50;

// Interval statistics: every plate over a range of days in one request (up to 1000), and the stocks of a plate or
// of the whole market in pages of 60. The plate stocks present account 4.
constexpr int INTERVAL_ACCOUNT = 4;
constexpr int INTERVAL_PAGE = 60;
// The whole market holds some 5,500 stocks: 100 pages of 60 hold them all.
constexpr int INTERVAL_MAX_PAGES = 100;
ApiRequest intervalPlatesRequest(bool jxNew, const QString &startDate, const QString &endDate);
ApiRequest intervalStocksRequest(bool jxNew, bool allMarket, int page, const QString &plate,
                                 const QString &startDate, const QString &endDate);
enum class QjtjCol { Code, Name, Change, Turnover, NetAmount, MainBuy, MainSell, FloatValue, InflowDays, Count };
enum class QjtjggCol { Code, Name, MainForce, Change, NetAmount, MainBuy, MainSell, Turnover, RealFloat,
                       RealTurnover, Plates, InflowDays, Count };
QStringList intervalPlateRow(const QJsonArray &element);
QStringList intervalStockRow(const QJsonArray &element);
// Today's leaders: the ranking of plate type 7 (live on the second quote host) and the first stock of one plate
// with the account; rEnd is the live window end.
ApiRequest leaderRankingRequest(bool jxNew, int index, const QString &date);
ApiRequest plateLeaderRequest(bool jxNew, const QString &plate, const QString &date, const QString &rEnd);
// A leader row: 24 texts, read from a plate's first stock.
enum class LyCol { Code, Name, Leader, LeaderTimes, Price, AuctionRatio, AuctionAmount, AuctionChange, Change, Boards,
                   Speed, MainNet, Big3MNet, MainBuy, MainSell, Plate, RangeChange, Turnover, RealFloat, RealTurnover,
                   NetFlowShare, VolumeRatio, CloseSeal, MaxSeal, Count };
QStringList leaderRow(const QJsonArray &element);

// The concept plates of one stock (six-digit code, no suffix); the reply lists them under LIST_JX.
const QString LIST_JX = QStringLiteral("ListJX");
ApiRequest stockPlatesRequest(const QString &code);

// Sub-plate: name and strength rounded half up; the code separately.
QStringList subPlateRow(const QJsonArray &element);
QString subPlateCode(const QJsonArray &element);

}
