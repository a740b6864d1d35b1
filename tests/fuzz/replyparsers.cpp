/*
 * Builds the table that ties a name to a lambda which pushes raw bytes through one or more of the
 * workers' reply readers. The libFuzzer entry point looks a row up by name once and then hands it
 * input after input; a row usually decodes the bytes into one JSON object, gives that object to
 * its readers and passes what they return to touch, touchStock or filtered. No result is compared
 * with an expected value: a failure shows only as a crash, an abort or a sanitizer report. The
 * lambdas capture nothing and share only the constants ALL and DAY, so the table itself carries no
 * state from one input to the next.
 */
#include "replyparsers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QStringList>

#include "common/boardflags.h"
#include "common/request.h"
#include "mainwindow/dragontiger/dragontigertables.h"
#include "workers/auction/jjqc.h"
#include "workers/auction/ztgjj.h"
#include "workers/dragontiger/hxlh.h"
#include "workers/dragontiger/lhxw.h"
#include "workers/dragontiger/yzlh.h"
#include "workers/limitup/jcydjx.h"
#include "workers/limitup/thsztjj.h"
#include "workers/limitup/vrnzt.h"
#include "workers/limitup/xgbzt.h"
#include "workers/sectors/xgbrdjd.h"
#include "workers/sectors/ssdp.h"
#include "workers/sectors/ssdpgg.h"
#include "workers/sectors/bkdj.h"
#include "workers/limitup/yzydjx.h"
#include "workers/limitup/zhaban.h"
#include "workers/news/csm.h"
#include "workers/news/jcgsfp.h"
#include "workers/news/jycyk.h"
#include "workers/news/tcgg.h"
#include "workers/news/tckload.h"
#include "workers/news/ticai.h"
#include "workers/news/pzld.h"
#include "workers/news/ttxw.h"
#include "workers/news/ztfp.h"
#include "workers/screening/dcggss.h"
#include "workers/screening/dcznxg.h"
#include "workers/screening/ssdd.h"
#include "workers/screening/thswcxg.h"
#include "workers/screening/yzyd.h"
#include "workers/screening/zdjk.h"
#include "workers/screening/zxg.h"
#include "workers/sentiment/brxg.h"
#include "workers/sentiment/zlzjts.h"
#include "common/tradingdays.h"
#include "common/updatecheck.h"
#include "common/vrnapi.h"
#include "workers/auction/jingjia.h"
#include "workers/auction/jjfd.h"
#include "workers/auction/jjjesx.h"
#include "workers/dragontiger/allbk.h"
#include "workers/dragontiger/sslhb.h"
#include "workers/dragontiger/thslhb.h"
#include "workers/dragontiger/yzdx.h"
#include "workers/dragontiger/yzdx2.h"
#include "workers/dragontiger/yzdx2xx.h"
#include "workers/dragontiger/yzdxxd.h"
#include "workers/limitup/clszt.h"
#include "workers/limitup/dtb.h"
#include "workers/limitup/fplztyy.h"
#include "workers/limitup/lbtt.h"
#include "workers/limitup/ltjj.h"
#include "workers/limitup/zrzt.h"
#include "workers/limitup/ztb.h"
#include "workers/news/dpzb.h"
#include "workers/news/tzrl.h"
#include "workers/screening/aggdrs.h"
#include "workers/screening/servicekey.h"
#include "workers/screening/sousuo.h"
#include "workers/screening/tdxslb.h"
#include "workers/sectors/ag.h"
#include "workers/sectors/bfyy.h"
#include "workers/sectors/bkdjbk.h"
#include "workers/sectors/bkld.h"
#include "workers/sectors/bkldxx.h"
#include "workers/sectors/bkztld.h"
#include "workers/sectors/gg.h"
#include "workers/sectors/jybkld.h"
#include "workers/sectors/loaddata.h"
#include "workers/sectors/longyitoday.h"
#include "workers/sectors/xgbbkld.h"
#include "workers/sectors/zbk.h"
#include "workers/sentiment/brxgxz.h"
#include "workers/sentiment/fengkou.h"
#include "workers/sentiment/fxb.h"
#include "workers/sentiment/pmsl.h"
#include "workers/sentiment/qiangdu.h"
#include "workers/sentiment/rqb.h"
#include "workers/sentiment/scqx.h"

namespace {
// Common way in for the rows that expect a JSON object. Two rows go round it because their input
// is no object: jjfd_board takes text and rqb_tdx a bare array. The tcgg_theme row uses it, but
// also hands the undecoded bytes to parseQuote.
QJsonObject reply(const QByteArray &body)
{
    return parseJsonReply(body);
}

// Reads every cell, so a row that is short or holds a broken text shows under the sanitizers.
void touch(const QList<QStringList> &rows)
{
    // Adding up the sizes gives every cell a use. An empty list or an empty row adds nothing: the
    // rows {"ab", ""} and {} give 2. The sum is 64 bits wide, so many long cells do not overflow
    // it.
    qint64 size = 0;
    for (const QStringList &row : rows)
        for (const QString &cell : row)
            size += cell.size();
    // A write to a volatile must be kept by the compiler, so the loops that lead up to it cannot
    // be dropped as dead code. Without it an optimised build could skip the reads this function
    // exists for.
    volatile qint64 sink = size;
    (void)sink;
}

// A reader of a loop over many stocks: its row, and its shape check and empty form, which walk the whole reply.
void touchStock(const QStringList &row, bool holds, bool empty)
{
    // The two flags become a second row holding "1" or "0", so their results are used as well. The
    // callers work out all three arguments from the same reply before this runs, whatever the
    // shape check says; the row reader therefore also meets replies that the check turns down.
    touch({row, {QString::number(holds), QString::number(empty)}});
}

// All four switches are on. The rows gg_page and longyitoday_leaders run a second time with a
// default BoardFlags, so that their readers see both settings. It sits at namespace scope so that
// lambdas without a capture can use it.
const BoardFlags ALL = BoardFlags::of(true, true, true, true);

// A missing key, or a value of another type, gives an empty array. A caller that loops over the
// result then does nothing: for the reply {} no row reader is called at all.
QJsonArray listAt(const QJsonObject &reply, const QString &key)
{
    return reply.value(key).toArray();
}

// The workers filter a row by its first two cells (code and name) as soon as it is made: a shorter row would be
// read past its end there.
void filtered(const QStringList &row)
{
    // Ends the run at once on a short row instead of relying on at() to notice, since Qt checks
    // that index only by an assertion that release builds leave out. A row of one cell aborts
    // here; a row of two goes on, even if both cells are empty.
    if (row.size() < 2)
        abort();
    // The answer is dropped on purpose. What counts is that the filter runs on whatever text the
    // reader put into the two cells.
    ALL.drops(row.at(0), row.at(1));
    touch({row});
}

// A fixed day for the readers that need one. Taking it from the clock would let the same input
// behave differently on another day, and a saved crash might not repeat.
const QString DAY = QStringLiteral("2024-01-02");
}

// The list is built on the first call and never changed afterwards, so the pointer that the fuzz
// entry point keeps to one of its elements stays valid for the whole run. The lookup takes the
// first row whose name equals FUZZ_PARSER and aborts if there is none: a new row needs a name of
// its own, and renaming one means changing the target's FUZZ_PARSER too.
const QList<ReplyParser> &replyParsers()
{
    static const QList<ReplyParser> parsers{
        {"json_reply", [](const QByteArray &b) { reply(b); }},
        {"hxlh_plates", [](const QByteArray &b) { touch(hxlh::parsePlateCore(reply(b))); }},
        {"hxlh_dragon_tiger", [](const QByteArray &b) { touch(hxlh::parseDragonTiger(reply(b))); }},
        {"hxlh_ladder",
         [](const QByteArray &b) {
             // The page reads the ladder on, its level names beside it.
             const QJsonObject ladder = hxlh::parseMarketLadder(reply(b));
             // One object fills both arguments, so a single input shapes the ladder and the level
             // names together.
             touch(dragontigertables::ladderRows(ladder, ladder));
         }},
        {"lhxw_list", [](const QByteArray &b) { touch(lhxw::parseList(reply(b), ALL)); }},
        {"yzlh_list", [](const QByteArray &b) { touch(yzlh::parseList(reply(b), ALL)); }},
        {"jcydjx_field", [](const QByteArray &b) { touch(jcydjx::parseField(reply(b)).rows); }},
        {"thsztjj_pool", [](const QByteArray &b) { touch(thsztjj::parsePool(reply(b), ALL)); }},
        {"vrnzt_reply",
         [](const QByteArray &b) {
             // Decoded once and shared by the readers below. The first two results are dropped, as
             // it is enough that those calls return; only the plates come back as rows to be read.
             const QJsonObject r = reply(b);
             vrnzt::parsePool(r);
             vrnzt::reasonText(r);
             touch(vrnzt::historyPlates(r));
         }},
        {"xgbzt_stocks",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touch(xgbzt::stockRows(r, ALL));
             xgbzt::plateCounts(r);
         }},
        {"xgbrdjd_surge",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             // Three readers in a chain: the descriptions taken from the reply go into stockRows,
             // and its rows go into countRows. A malformed value that slips through the first step
             // is thus carried into the next two.
             touch(xgbrdjd::countRows(xgbrdjd::stockRows(r, xgbrdjd::plateDescriptions(r), {})));
         }},
        {"ssdp_lists",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touch(ssdp::limitUpRows(r));
             ssdp::limitUpCount(r);
             touch(ssdpgg::stockRows(r, {}));
             // An element that is not an array turns into an empty one, so plateRow also has to
             // cope with a row that has no cells. The list [5] leads to exactly that call.
             for (const QJsonValue &v : r.value("list").toArray())
                 ssdp::plateRow(v.toArray(), QString());
         }},
        {"bkdj_quotes",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             bkdj::commonCodes(r);
             touch(bkdj::quoteRows(r, {}));
         }},
        {"yzydjx_actions", [](const QByteArray &b) { touch(yzydjx::parseActions(reply(b))); }},
        {"zhaban_pool", [](const QByteArray &b) { touch(zhaban::parseBrokenPool(reply(b), ALL)); }},
        {"jycyk_list", [](const QByteArray &b) { touch(jycyk::parseIndustryList(reply(b))); }},
        {"ticai_themes",
         [](const QByteArray &b) {
             QStringList ids;
             touch(ticai::parseThemes(reply(b), &ids));
         }},
        {"tcgg_theme",
         [](const QByteArray &b) {
             const tcgg::Theme t = tcgg::parseTheme(reply(b));
             // The three lists are joined only so that one call walks them all.
             touch(t.allData + t.data + t.DataMlTck);
             QString code, change;
             // Takes the raw bytes, not the decoded object, so it also runs on input that is no
             // JSON. The two strings are only places for its output and are not read afterwards.
             tcgg::parseQuote(b, &code, &change);
         }},
        {"tckload_theme", [](const QByteArray &b) { touch(tckload::themeRows(reply(b), {"a", "1"})); }},
        {"csm_topics",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             const csm::Topics t = csm::parseTopics(r);
             touch(t.rows);
             // Two rows of different length in one call: the ids as they come, then a row whose
             // single cell is the content.
             touch({t.ids, {csm::parseContent(r)}});
         }},
        {"review_pictures",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             // The outer braces make the list and the inner ones a row, so this is one row of two
             // cells. Single texts are wrapped this way throughout the table because touch takes
             // only a list of rows.
             touch({{ztfp::parseArticle(r), jcgsfp::parseDiagramUrl(r)}});
         }},
        {"pzld_radar", [](const QByteArray &b) { touch(pzld::parseRadar(reply(b))); }},
        {"ttxw_news",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             // All three readers get the same reply, so an input shaped for one of them is a
             // foreign shape for the others, which must still return.
             touch(ttxw::parseThsNews(r));
             touch(ttxw::parseAppNews(r));
             touch(ttxw::parseDcNews(r));
         }},
        {"yzyd_deviation",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touch(yzyd::parseDeviationIndex(r));
             touch(yzyd::parseDeviationMany(r));
         }},
        {"brxg_groups",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             // Runs the reader with both values of its switch, so one input covers both branches.
             touch(brxg::groupRows(r, true));
             touch(brxg::groupRows(r, false));
         }},
        {"zxg_pankou", [](const QByteArray &b) { touch({zxg::quoteRow(QStringLiteral("600001"), reply(b))}); }},
        {"zdjk_lists",
         [](const QByteArray &b) {
             for (const QJsonValue &v : reply(b).value(QStringLiteral("List")).toArray()) {
                 touch({zdjk::monitorRow(v.toArray())});
                 touch({zdjk::inquiryRow(v.toArray())});
             }
         }},
        {"zlzjts_page",
         [](const QByteArray &b) {
             // Each step of the chain falls back to an empty value: without "data" the object is
             // empty, "diff" is then undefined, and toArray gives no elements, so the loop is
             // skipped.
             const QJsonValue diff = reply(b).value(QStringLiteral("data")).toObject().value(QStringLiteral("diff"));
             for (const QJsonValue &v : diff.toArray())
                 touch({zlzjts::stockRow(v.toObject())});
         }},
        {"ssdd_orders",
         [](const QByteArray &b) {
             for (const QJsonValue &v : reply(b).value(QStringLiteral("List")).toArray())
                 touch({ssdd::orderRow(v.toArray())});
         }},
        {"jjqc_plates", [](const QByteArray &b) { touch(jjqc::plateRows(reply(b))); }},
        {"ztgjj_lines",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             ztgjj::platesOfStock(r);
             touch({ztgjj::rowFor(r.value(QStringLiteral("list")).toArray(), QStringLiteral("600001"))});
         }},
        {"dcznxg_result",
         [](const QByteArray &b) {
             QList<QStringList> rows;
             QStringList titles;
             dcznxg::parseResult(reply(b), &rows, &titles);
             touch(rows);
             touch({titles});
         }},
        {"thswcxg_answer",
         [](const QByteArray &b) {
             QList<QStringList> rows;
             QStringList titles;
             thswcxg::parseAnswer(reply(b), &rows, &titles);
             touch(rows);
             touch({titles});
         }},
        {"dcggss_panels",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touch({dcggss::liveParagraphs(r), dcggss::historyParagraphs(r)});
             touch(dcggss::plateRows(r));
         }},
        {"jingjia_stocks",
         [](const QByteArray &b) {
             // Filled by stocks but not looked at here, so the stocks it returns are read whatever
             // it reports about the shape.
             bool shaped = false;
             QStringList concepts;
             for (const QJsonValue &v : jingjia::stocks(reply(b), &shaped)) {
                 concepts << jingjia::concepts(v.toArray());
                 filtered(jingjia::row(v.toArray()));
             }
             // The concepts are gathered over the whole loop first, so the count sees those of all
             // stocks together. A reply without stocks still reaches this call, with an empty
             // list.
             jingjia::countConcepts(concepts);
         }},
        {"jjfd_reply",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             // First reading: the reply itself is taken as the live board, with "table" and "th"
             // at its top level. A missing text becomes an empty string.
             const jjfd::Board live = jjfd::readBoard(r.value(QStringLiteral("table")).toString(),
                                                      r.value(QStringLiteral("th")).toString(), DAY, true);
             touch(live.section);
             // Second reading of the same reply, now as a set of days keyed by date. The loop also
             // visits keys that are no dates: "table" with a text as its value turns into an empty
             // object, so readBoard gets two empty texts and the day "table".
             for (auto it = r.begin(); it != r.end(); ++it) {
                 const QJsonObject day = it.value().toObject();
                 const jjfd::Board board = jjfd::readBoard(day.value(QStringLiteral("table")).toString(),
                                                           day.value(QStringLiteral("th")).toString(), it.key(), false);
                 touch(board.section);
                 touch({board.codes});
             }
         }},
        {"jjfd_board",
         [](const QByteArray &b) {
             // The board's HTML itself: its heading line, then the table.
             const QString html = QString::fromUtf8(b);
             // Splits at the first line break only: "a\nb\nc" gives the heading "a" and the table
             // "b\nc". Without a break indexOf returns -1, and the whole text then serves as both
             // heading and table.
             const int split = html.indexOf(QLatin1Char('\n'));
             const QString th = split < 0 ? html : html.left(split);
             for (bool live : {true, false}) {
                 const jjfd::Board board = jjfd::readBoard(split < 0 ? html : html.mid(split + 1), th, DAY, live);
                 touch(board.section);
                 touch({board.codes});
             }
         }},
        {"jjjesx_list",
         [](const QByteArray &b) {
             for (const QJsonValue &v : listAt(reply(b), QStringLiteral("List")))
                 touch({jjjesx::row(v.toArray())});
         }},
        {"jjqc_lists",
         [](const QByteArray &b) {
             for (const QJsonValue &v : listAt(reply(b), QStringLiteral("List"))) {
                 // An element cannot be both an array and an object, so at least one of these two
                 // readers gets an empty container. An array such as [1, 2] gives grabRow its
                 // cells and stockRow an empty object.
                 touch({jjqc::grabRow(v.toArray())});
                 touch({jjqc::stockRow(v.toObject())});
             }
         }},
        {"allbk_plates",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touchStock({allbk::plateText(r)}, allbk::holdsPlates(r), allbk::withoutPlates(r));
         }},
        {"sslhb_list",
         [](const QByteArray &b) {
             for (const QJsonValue &v : listAt(reply(b), vrnapi::LIST))
                 touch({sslhb::row(v.toArray())});
         }},
        {"thslhb_items",
         [](const QByteArray &b) {
             for (const QJsonValue &v : thslhb::items(reply(b)))
                 touch({thslhb::row(v.toObject())});
         }},
        {"yzdx_trend",
         [](const QByteArray &b) {
             QList<QStringList> rows;
             QStringList ids;
             yzdx::parseTrend(reply(b), &rows, &ids);
             touch(rows);
             touch({ids});
         }},
        {"yzdx2_content",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             QJsonArray content;
             yzdx2::readContent(r, &content);
             // qAsConst keeps the range loop from detaching the array, which is not const because
             // readContent has to fill it. If nothing was filled in, the loop does not run.
             for (const QJsonValue &v : qAsConst(content)) {
                 touch({yzdx2::trendRow(v.toArray())});
                 // Needs the whole reply beside the element, so an input can put the two at odds
                 // with each other.
                 touch({yzdx2xx::detailRow(v.toArray(), r)});
             }
         }},
        {"yzdxxd_group",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touch({{yzdxxd::summary(r)}});
             touch(yzdxxd::logRows(r));
         }},
        {"clszt_analysis",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             clszt::Analysis analysis = clszt::parseAnalysis(r, ALL);
             const QList<QStringList> previous = clszt::parsePreviousDay(r);
             // Comes before the reads below so that they see bkData as it stands after this step.
             // Both the plates and the previous day are taken from the same reply.
             clszt::completePlates(analysis.bkData, previous, true);
             touch(analysis.bkData);
             touch(analysis.allData);
             touch(analysis.clsBkData.values());
         }},
        {"dtb_pool",
         [](const QByteArray &b) {
             for (const QJsonValue &v : dtb::pool(reply(b)))
                 filtered(dtb::row(v.toObject()));
         }},
        {"fplztyy_plates", [](const QByteArray &b) { touch(fplztyy::parsePlates(reply(b))); }},
        {"lbtt_ladder",
         [](const QByteArray &b) {
             QList<QStringList> high, five, lower;
             QStringList codes;
             const QJsonArray list = lbtt::stocks(reply(b));
             // The section heading has to be the first entry of lower, before the stocks are
             // added. It carries the number of elements in the list, which is 0 for a reply
             // without stocks.
             lower.append(lbtt::sectionRow(QStringLiteral("x"), list.size(), QString()));
             for (const QJsonValue &v : list) {
                 const QJsonArray stock = v.toArray();
                 const QStringList row = lbtt::stockRow(stock);
                 // value(0) gives an empty string when the row has no cells, where at(0) would
                 // read past its end. The next line sorts the stock by its boards: 6 goes to high,
                 // 5 or fewer to five.
                 codes << row.value(0);
                 (lbtt::boardsOf(stock) > 5 ? high : five).append(row);
                 // Added whatever the number of boards, so a stock stands in lower as well as in
                 // high or five, and assemble meets the same row twice.
                 lower.append(row);
             }
             touch(lbtt::assemble(high, five, lower, QStringLiteral("x"), DAY));
             // The second list is the first without its leading code: a, b, c is set against b, c.
             // With one code or none it is empty, which tests the rate against nothing.
             touch({{lbtt::rate(codes, codes.mid(1))}});
         }},
        {"ltjj_performance",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touch(ltjj::performanceRows(r));
             touch(ltjj::performance2Rows(r));
         }},
        {"zrzt_list",
         [](const QByteArray &b) {
             for (const QJsonValue &v : zrzt::list(reply(b)))
                 filtered(zrzt::row(v.toArray()));
         }},
        {"ztb_pool",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             // Kept beyond the text check because row takes it for every stock of the pool, so the
             // reason and the stocks come from one input.
             const ztb::Reason today = ztb::todayReason(r);
             const ztb::Reason history = ztb::historyReason(r);
             touch({{today.reason, today.analysis, today.leader, history.reason, history.analysis, history.leader}});
             for (const QJsonValue &v : ztb::poolStocks(r))
                 touch({ztb::row(v.toObject(), today)});
         }},
        {"dpzb_comments",
         [](const QByteArray &b) {
             const dpzb::Comments c = dpzb::parseComments(reply(b));
             for (const QList<QStringList> &stocks : c.data)
                 touch(stocks);
             touch({c.commentList, c.timeList});
         }},
        {"tzrl_timeline", [](const QByteArray &b) { tzrl::sortedByDate(listAt(reply(b), QStringLiteral("data"))); }},
        // The per-stock queues read one reply per stock.
        {"ag_plates",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touchStock(ag::plateRow(QStringLiteral("600001"), "n", r), ag::holdsPlates(r), ag::withoutPlates(r));
         }},
        {"aggdrs_holders",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touchStock(aggdrs::parseShareholders(QStringLiteral("600001"), "n", r), aggdrs::holdsShareholders(r),
                        aggdrs::withoutFigures(r));
         }},
        {"tdxslb_risk",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touchStock(tdxslb::parseRisk(QStringLiteral("600001"), "n", r), tdxslb::holdsRisk(r), tdxslb::withoutItems(r));
         }},
        {"servicekey_key", [](const QByteArray &b) { servicekey::isKeyText(servicekey::keyOf(reply(b))); }},
        {"sousuo_stock",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             QJsonObject obj;
             // The same object passes through all three readers in this order, so the later ones
             // start from whatever the earlier ones have put into it.
             sousuo::parseRealData(r, &obj);
             sousuo::parsePanKou(r, &obj);
             sousuo::parsePlates(r, &obj);
         }},
        {"bfyy_reason",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             QString reason, count;
             bfyy::liveReason(r, &reason, &count);
             // Gets the two strings as liveReason left them, not cleared, so it also runs on
             // output that is already filled.
             bfyy::historyReason(r, DAY, &reason, &count);
             touch({{reason, count}});
         }},
        {"bkdjbk_plates", [](const QByteArray &b) { touch(bkdjbk::plateRows(reply(b))); }},
        {"bkld_days", [](const QByteArray &b) { touch(bkld::block(DAY, listAt(reply(b), vrnapi::LIST))); }},
        {"bkldxx_stocks",
         [](const QByteArray &b) {
             for (const QJsonValue &v : listAt(reply(b), vrnapi::LIST))
                 touch({bkldxx::stockRow(v.toArray())});
         }},
        // The day columns of the plate pages: one day's plates, fields or pool stocks.
        {"bkztld_plates",
         [](const QByteArray &b) {
             QJsonObject stocks;
             touch({bkztld::parsePlates(listAt(reply(b), vrnapi::LIST), DAY, &stocks)});
         }},
        {"jybkld_fields",
         [](const QByteArray &b) {
             QJsonObject stocks;
             touch({jybkld::parseFields(listAt(reply(b), QStringLiteral("data")), DAY, &stocks)});
         }},
        {"xgbbkld_pool",
         [](const QByteArray &b) {
             QJsonObject stocks;
             touch({xgbbkld::parsePool(listAt(reply(b), QStringLiteral("data")), DAY, &stocks)});
         }},
        {"vrnapi_rows",
         [](const QByteArray &b) {
             // Every row the plate ranking, plate stock and sub-plate lists are read into.
             const QJsonObject r = reply(b);
             for (const QString &key : {vrnapi::LIST, vrnapi::LIST_UPPER}) {
                 // Both lists go through the same readers, and each row reader gets every element,
                 // not just those of its own list. One element therefore meets many different
                 // ideas of what its cells hold.
                 for (const QJsonValue &v : listAt(r, key)) {
                     // Empty if the element is no array. valueText below takes the element itself
                     // instead, so it still sees the plain number or text.
                     const QJsonArray e = v.toArray();
                     touch({vrnapi::rankingRow(e), vrnapi::plateStockRow(e), vrnapi::rangeRankingRow(e),
                            vrnapi::rangeStockRow(e), vrnapi::intervalPlateRow(e), vrnapi::intervalStockRow(e),
                            vrnapi::leaderRow(e), vrnapi::subPlateRow(e), {vrnapi::subPlateCode(e)},
                            {vrnapi::valueText(v)}});
                     // QJsonArray::at returns an undefined value for an index past the end, so a
                     // row of three cells is no misread here; the mark check simply has to accept
                     // an undefined value.
                     vrnapi::isLimitUpMark(e.at(23));
                 }
             }
         }},
        {"gg_page",
         [](const QByteArray &b) {
             const QJsonArray list = listAt(reply(b), vrnapi::LIST);
             touch(gg::parsePage(list, ALL));
             touch(gg::parsePage(list, BoardFlags()));
         }},
        {"loaddata_page",
         [](const QByteArray &b) {
             const QJsonArray list = listAt(reply(b), vrnapi::LIST);
             // Kept because the two writers below work on these rows: a text that came through the
             // filter ends up in their output too. The second call to keptRows turns all three
             // switches off to cover the other side.
             const QList<QStringList> rows = loaddata::keptRows(list, true, true, true);
             touch(rows);
             touch(loaddata::keptRows(list, false, false, false));
             loaddata::csvBytes(rows);
             loaddata::codeLineBytes(rows);
         }},
        {"longyitoday_leaders",
         [](const QByteArray &b) {
             const QStringList leader = longyitoday::leaderOf(listAt(reply(b), vrnapi::LIST));
             // The same leader is passed twice, so collect has to deal with a repeated entry. The
             // call after it passes the leader once, with default flags.
             touch(longyitoday::collect({leader, leader}, ALL));
             touch(longyitoday::collect({leader}, BoardFlags()));
         }},
        {"zbk_subplates",
         [](const QByteArray &b) {
             QList<QStringList> rows;
             QStringList codes;
             zbk::parseSubPlates(listAt(reply(b), vrnapi::LIST_UPPER), &rows, &codes);
             touch(rows);
             touch({codes});
         }},
        {"brxgxz_stocks",
         [](const QByteArray &b) {
             for (const QJsonValue &v : listAt(reply(b), QStringLiteral("List"))) {
                 brxgxz::joinedThatDay(v.toArray());
                 touch({brxgxz::stockRow(v.toArray())});
             }
         }},
        {"fengkou_list",
         [](const QByteArray &b) {
             for (const QJsonValue &v : listAt(reply(b), QStringLiteral("List")))
                 filtered(fengkou::row(v.toArray()));
         }},
        {"fxb_list",
         [](const QByteArray &b) {
             for (const QJsonValue &v : listAt(reply(b), QStringLiteral("list")))
                 filtered(fxb::row(v.toArray()));
         }},
        {"pmsl_lists",
         [](const QByteArray &b) {
             for (const QJsonValue &v : listAt(reply(b), QStringLiteral("List"))) {
                 touch({pmsl::highlightRow(v.toObject())});
                 touch({pmsl::lossEffectRow(v.toArray())});
             }
         }},
        {"qiangdu_figures",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             qiangdu::indexVolume(r, QStringLiteral("000001"));
             touch({{qiangdu::liveStrength(r).strong, qiangdu::forecastText(r)}});
             qiangdu::brokenCount(r);
             // Starts at 0 so that it has a defined value even if neither reader writes to it.
             // Both get the same variable, so the second may find the first one's figure there.
             double rate = 0;
             qiangdu::liveSealRate(r, &rate);
             qiangdu::historySealRate(r, DAY, &rate);
         }},
        {"rqb_lists",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touch(rqb::tgbRows(r));
             touch(rqb::appRows(r));
             touch(rqb::thsRows(r));
             // These codes are handed back to dcRows together with the reply they came from, so
             // one input decides both arguments. They may be empty or hold any text.
             const QStringList codes = rqb::dcRankCodes(r);
             rqb::dcSecids(codes);
             touch(rqb::dcRows(r, codes));
         }},
        {"rqb_tdx",
         [](const QByteArray &b) {
             // The hot list of this service is a bare array.
             touch(rqb::tdxRows(QJsonDocument::fromJson(b).array()));
         }},
        {"scqx_series",
         [](const QByteArray &b) {
             QList<QStringList> rows;
             scqx::readRows(reply(b), &rows);
             touch(rows);
         }},
        {"trading_days",
         [](const QByteArray &b) {
             // The two histories and the current day all come from the input, so mergeHistory and
             // recentDays have to cope with days that are out of order, repeated, empty or no
             // dates at all.
             const ReviewIndex index = tradingdays::parseReviewIndex(reply(b));
             const QStringList history = tradingdays::mergeHistory(index.allhistoryData1, index.allhistoryData2);
             touch({tradingdays::recentDays(history, index.toDayDate)});
             touch(index.historyZtfpDate);
         }},
        {"update_check",
         [](const QByteArray &b) {
             const UpdateInfo info = updatecheck::parseUpdate(reply(b));
             // Compares whatever the reply names as its version with a fixed, well-formed one. The
             // text may be empty or hold no digits, and the link below may likewise be an invalid
             // URL; the answers are dropped, as only the calls matter.
             updatecheck::isNewer(info.newestVersion, QStringLiteral("1.0.0"));
             updatecheck::isOpenableLink(QUrl(info.url));
             touch({{updatecheck::updateText(info)}});
         }},
    };
    return parsers;
}
