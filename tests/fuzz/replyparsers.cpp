#include "replyparsers.h"

#include <QJsonObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/request.h"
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

namespace {
QJsonObject reply(const QByteArray &body)
{
    return parseJsonReply(body);
}

// Reads every cell, so a row that is short or holds a broken text shows under the sanitizers.
void touch(const QList<QStringList> &rows)
{
    qint64 size = 0;
    for (const QStringList &row : rows)
        for (const QString &cell : row)
            size += cell.size();
    volatile qint64 sink = size;
    (void)sink;
}

const BoardFlags ALL = BoardFlags::of(true, true, true, true);
}

const QList<ReplyParser> &replyParsers()
{
    static const QList<ReplyParser> parsers{
        {"json_reply", [](const QByteArray &b) { reply(b); }},
        {"hxlh_plates", [](const QByteArray &b) { touch(hxlh::parsePlateCore(reply(b))); }},
        {"hxlh_dragon_tiger", [](const QByteArray &b) { touch(hxlh::parseDragonTiger(reply(b))); }},
        {"hxlh_ladder", [](const QByteArray &b) { hxlh::parseMarketLadder(reply(b)); }},
        {"lhxw_list", [](const QByteArray &b) { touch(lhxw::parseList(reply(b), ALL)); }},
        {"yzlh_list", [](const QByteArray &b) { touch(yzlh::parseList(reply(b), ALL)); }},
        {"jcydjx_field", [](const QByteArray &b) { touch(jcydjx::parseField(reply(b)).rows); }},
        {"thsztjj_pool", [](const QByteArray &b) { touch(thsztjj::parsePool(reply(b), ALL)); }},
        {"vrnzt_reply",
         [](const QByteArray &b) {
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
             touch(xgbrdjd::countRows(xgbrdjd::stockRows(r, xgbrdjd::plateDescriptions(r), {})));
         }},
        {"ssdp_lists",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touch(ssdp::limitUpRows(r));
             ssdp::limitUpCount(r);
             touch(ssdpgg::stockRows(r, {}));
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
             touch(t.allData + t.data + t.DataMlTck);
             QString code, change;
             tcgg::parseQuote(b, &code, &change);
         }},
        {"tckload_theme", [](const QByteArray &b) { touch(tckload::themeRows(reply(b), {"a", "1"})); }},
        {"csm_topics",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             const csm::Topics t = csm::parseTopics(r);
             touch(t.rows);
             touch({t.ids, {csm::parseContent(r)}});
         }},
        {"review_pictures",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
             touch({{ztfp::parseArticle(r), jcgsfp::parseDiagramUrl(r)}});
         }},
        {"pzld_radar", [](const QByteArray &b) { touch(pzld::parseRadar(reply(b))); }},
        {"ttxw_news",
         [](const QByteArray &b) {
             const QJsonObject r = reply(b);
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
    };
    return parsers;
}
