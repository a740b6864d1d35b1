/*
 * Describes, as tables, what the pages can export: CSV files, code lists and block files. A row
 * names the page, the file and plain functions that take the window and return lines, codes or a
 * part of the file name, so no data is read until such a function is called. The small functions
 * and templates before the tables are those readers; they take their data from the row lists the
 * window keeps or from its widgets. Columns are addressed by number, so a kept row, its header and
 * the numbers here have to change together.
 */
#include "mainwindow/export/exporttable.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>

#include "common/helpers.h"
#include "common/pinyin.h"
#include "common/validate.h"
#include "mainwindow/export/exportsources.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"

// The export rows of every built page, in page order, one block per page. A page that is built adds its block.

namespace exporttable {

namespace {
using namespace exportsources;

// Turns a member pointer into a plain function, so that a table row can name a list directly. It
// fits only members of exactly this type; a list of groups such as ltjjData1 needs a function
// written out.
template <QList<QStringList> Widget::*Rows>
QList<QStringList> kept(const Widget &w)
{
    // The copy shares its data with the window until either side changes it, so a refresh that
    // replaces the rows leaves the copy as it was.
    return w.*Rows;
}

// The column is a template argument because the result must be a function of the window alone:
// codes<&Widget::rqbVrnRows, 1> and codes<&Widget::ztbRows, 0> are two separate functions.
template <QList<QStringList> Widget::*Rows, int Column>
QStringList codes(const Widget &w)
{
    return column(w.*Rows, Column);
}

// The first six characters of a column; the rest (a name, a suffix) is not part of the code.
QString code6(const QStringList &row, int c)
{
    // value() gives an empty text when the row is too short. "600000.SH" becomes "600000", and a
    // text of fewer than six characters stays whole.
    return row.value(c).left(6);
}

// The line makers of the code lists share one signature: the row, its position and the digits of
// the date. This one leaves the last two unnamed, since its line is the code alone.
template <int Column>
QStringList codeLine(const QStringList &row, int, const QString &)
{
    return {code6(row, Column)};
}

// In the popularity lists the code stands in column 1, which is also the column their block files
// read. The position is the caller's count and not a value of the row, so the order of the rows
// decides it: 600000 at position 3 gives the code, the date digits and "3".
QStringList popularityLine(const QStringList &row, int position, const QString &dateDigits)
{
    return {code6(row, 1), dateDigits, QString::number(position)};
}

// One maker serves several files, with Column choosing the text: of lhxwRows, 4 gives the buying
// seats and 5 the selling seats.
template <int Column>
QStringList textValueLine(const QStringList &row, int, const QString &)
{
    // The third field is a fixed text and does not come from the row.
    return {code6(row, 0), row.value(Column), QStringLiteral("0.0")};
}

QStringList reasonLine(const QStringList &row, int, const QString &)
{
    // Unlike in textValueLine() the code goes out as the row holds it, uncut, and the third field
    // stays empty.
    return {row.value(0), row.value(2), QString()};
}

// The files of pages 46 and 56 have no header written into the table; it is read from the window's
// kept titles through this function.
template <QStringList Widget::*Titles>
QStringList titles(const Widget &w)
{
    return w.*Titles;
}

QStringList riskLine(const QStringList &row, int, const QString &)
{
    // Column 2 is the score and column 5 the risk text, so "80" and "X" give "分数:80分 【X】". One
    // arg() call fills in both, so a "%1" inside the risk text is not replaced in its turn.
    return {row.value(0), QStringLiteral("分数:%1分 【%2】").arg(row.value(2), row.value(5)), QStringLiteral("0.0")};
}

// The mirror of reasonLine(): the holder count from column 2 goes into the third field, and the
// text field in the middle is left empty.
QStringList holdersLine(const QStringList &row, int, const QString &)
{
    return {row.value(0), QString(), row.value(2)};
}

QList<QStringList> lbtt1Texts(const Widget &w)
{
    // Read from the table widget and not from a kept list, so the file follows what the table
    // holds when it is written.
    return tableTexts(w.lbtt1Table);
}

QList<QStringList> lbtt2Texts(const Widget &w)
{
    return tableTexts(w.lbtt2Table);
}

QString lbtt2Date(const Widget &w)
{
    // The date is taken from column 7 of the first row. Neither the table nor that item has to
    // exist, and without them the result is an empty text.
    const QTableWidgetItem *item = w.lbtt2Table ? w.lbtt2Table->item(0, 7) : nullptr;
    return item ? item->text() : QString();
}

// The CSV lines come from the widget, while jcydCodes() takes the stocks of the same page from
// jcydjxRows; a change to one does not reach the other.
QList<QStringList> jcydTexts(const Widget &w)
{
    return tableTexts(w.jcydTable);
}

QString vrnztTitle(const Widget &w)
{
    // The title joins the file name, so two exports with different titles get different names. The
    // box is tested first because it may not exist yet.
    return w.vrnztGroupBox ? w.vrnztGroupBox->title() : QString();
}

QString qjtjRange(const Widget &w)
{
    // Both editors have to exist: it is the whole range, start and end joined by a hyphen, or
    // nothing.
    return w.qjtjStartDateEdit && w.qjtjEndDateEdit
               ? w.qjtjStartDateEdit->text() + QLatin1Char('-') + w.qjtjEndDateEdit->text()
               : QString();
}

// The big-order file is named after the monitored stock, and only after a six-digit code.
QString ssddName(const Widget &w)
{
    const QString code = w.ssddCodeEdit ? w.ssddCodeEdit->text() : QString();
    // A half-typed or empty code fails the check and drops out, which leaves the date alone;
    // 600000 gives the code with the date straight after it.
    return (validate::isStockCode(code) ? code : QString()) + w.ui->dateEdit->text();
}

// The stocks of the theme shown, each once; the block is named after the theme.
QStringList tckCodes(const Widget &w)
{
    QStringList out;
    for (const QStringList &row : w.tckxfRows)
        out.append(code6(row, 1));
    // The codes are cut to six characters before this step, so entries that differ only in what
    // follows the code count as one stock.
    return removeDuplicates(out);
}

QString tckBlockName(const Widget &w)
{
    // These initials are the variable part of the name that goes with "_TCK.blk"; they come from
    // the chosen theme, while the codes come from tckxfRows.
    return toPinyinInitials(w.tckSelectedName);
}

// The rotation rows without the plate codes the page keeps unseen.
QList<QStringList> bkldTexts(const Widget &w)
{
    QList<QStringList> rows;
    // Keeps columns 0 to 2; a row with fewer columns passes as it is. The kept rows themselves are
    // not changed.
    for (const QStringList &row : w.bkldRows)
        rows.append(row.mid(0, 3));
    return rows;
}

QList<QStringList> ltjjTexts(const Widget &w)
{
    // Works from the table widgets and their group boxes, whereas ltjjCodes() reads the groups
    // from ltjjData1.
    return ladderTexts(w.ltjjTables1, w.ltjjGroupBoxes1);
}

// Title is an index into LADDER_TITLES; blockFiles() uses 0 to 5, so the array needs at least six
// entries.
template <int Title>
QStringList lbttGroup(const Widget &w)
{
    // The groups are found by the text of their title, so a ladder without such a group gives an
    // empty list.
    return ladderGroups(w.lbtt1Table).value(QString::fromUtf8(LADDER_TITLES[Title]));
}

// Takes the last six characters of column 0, so "SH600000" gives "600000". When no row passes the
// test the list is empty, and the block row of page 16 has its own text for that case.
QStringList jcydCodes(const Widget &w)
{
    QStringList out;
    // Group rows stand between the stocks: only the rows with a market prefix hold a code.
    for (const QStringList &row : w.jcydjxRows)
        if (isPrefixedStock(row.value(0)))
            out << row.value(0).right(6);
    return out;
}

QStringList ltjjCodes(const Widget &w)
{
    QStringList out;
    // The groups are joined in their order, with the codes from column 0. Nothing here removes a
    // code that stands in two groups.
    for (const QList<QStringList> &group : w.ltjjData1)
        out << column(group, 0);
    return out;
}
}

// Values are given by position: page, file name, reader of the lines, header, a column number, a
// short tag, the rows tested for emptiness, the text shown when they are empty, the reader of the
// variable name part, the success text, and the reader of a header kept in the window. Members
// left out at the end take their defaults. To set a late member the ones before it have to be
// filled in too, which is why many rows carry -1, "" and nullptr.
const QVector<CsvFile> &csvFiles()
{
    // The number after the header is a zero-based column, and in six files it points at the time
    // of the limit-up or first seal: 8 on page 8, 7 on page 9, 5 on page 15, 3 on page 24, 10 on
    // page 29 and 2 on page 39. The other rows that write it out give -1. A title added or removed
    // before that column shifts it, and the number has to shift with it. The titles must also
    // stand in the order of the kept rows' columns, since nothing ties the two together but
    // position.
    static const QVector<CsvFile> rows {
        // ---- page 1 ----
        {1, "连板天梯数据", lbtt1Texts, {}, -1, "", nullptr, nullptr, nullptr, nullptr},
        {1, "连板天梯数据", lbtt2Texts, {}, -1, "", nullptr, nullptr, lbtt2Date},
        // ---- page 2 ----
        {2, "昨日涨停表现数据", kept<&Widget::zrztRows>,
         {"代码", "名称", "连板", "价格", "涨幅", "竞价量比", "竞价金额", "竞价涨幅", "换手率", "流通市值", "总市值",
          "主力净额", "主力", "300万大单净额", "量比", "主力买", "主力卖", "成交额", "所属板块"}},
        // ---- page 3 ----
        {3, "VRN人气榜", kept<&Widget::rqbVrnRows>, {}, -1, "", nullptr, nullptr, nullptr, nullptr},
        {3, "东财人气榜", kept<&Widget::rqbDcRows>, {}, -1, "", nullptr, nullptr, nullptr, nullptr},
        {3, "同花顺人气榜", kept<&Widget::rqbThsRows>, {}, -1, "", nullptr, nullptr, nullptr, nullptr},
        {3, "淘股吧人气榜", kept<&Widget::rqbTgbRows>, {}, -1, "", nullptr, nullptr, nullptr, nullptr},
        {3, "通达信人气榜", kept<&Widget::rqbTdxRows>, {}},
        // ---- page 4 ----
        {4, "最强风口", kept<&Widget::fengKouRows>,
         {"代码", "名称", "强度", "涨跌幅%", "主力净额", "主力买", "主力卖", "时间", "所属板块"}, -1, "",
         kept<&Widget::fengKouRows>, "数据为空!"},
        // ---- page 5 ----
        {5, "游资龙虎榜", kept<&Widget::yzlhRows>,
         {"代码", "名称", "涨幅", "净买入", "关联数", "成交额", "总市值", "流通市值", "振幅", "换手率", "风口概念"}},
        // ---- page 6 ----
        {6, "板块轮动", bkldTexts, {}},
        // ---- page 7 ----
        {7, "今日龙一", kept<&Widget::todayLongyiRows>,
         {"代码", "名称", "领涨", "领涨次数", "价格", "竞价量比", "竞价金额", "竞价涨幅", "涨幅", "连板", "涨速", "主力净额",
          ">300w大单净额", "主力买", "主力卖", "板块", "区间涨幅", "成交额", "实际流通", "实际换手", "净流占比", "量比",
          "收盘封单", "最大封单"},
         -1, "", kept<&Widget::todayLongyiRows>, "数据还未加载完成!"},
        // ---- page 8 ----
        {8, "涨停板数据", kept<&Widget::ztbRows>,
         {"代码", "名称", "涨停原因", "涨停价", "涨幅", "换手率", "封单额", "流通市值", "首封", "封住", "开板",
          "几天几板", "涨停分析"},
         8, ""},
        // ---- page 9 ----
        {9, "炸板数据", kept<&Widget::zhabanRows>,
         {"代码", "名称", "最新价", "涨幅", "换手率", "流通市值", "总市值", "首次封板", "最后封板", "最后炸板", "开板",
          "连板", "涨停原因", "理由分析"},
         7, "zhaban"},
        // ---- page 10 ----
        {10, "跌停板数据", kept<&Widget::dtbRows>,
         {"代码", "名称", "最新价", "涨幅", "换手率", "封板资金", "封板时间", "成交额", "流通市值", "总市值", "开板数",
          "连板数", "所属行业"}},
        // ---- page 13 ----
        {13, "实时龙虎榜数据", kept<&Widget::sslhbRows>,
         {"代码", "名称", "连板", "价格", "涨幅", "涨速", "买流占比", "净流占比", "净成占比", "买成占比", "实际换手",
          "换手率", "量比", "实际流通(万)", "主力净额(万)", "卖流占比", "卖成占比", "主力买(万)", "主力卖(万)",
          "成交额(万)", "总市值(万)", "流通市值(万)", "人气值排名", "排名变化", "涨停原因", "所属板块"},
         -1, "", kept<&Widget::sslhbRows>, nullptr},
        // ---- page 14 ----
        {14, "竞价选股数据", kept<&Widget::jingjiaRows>,
         {"代码", "名称", "竞价涨幅", "实时涨幅", "涨停委买额", "昨日涨停委买额", "20分后涨停委买额", "所属板块",
          "竞价净额", "竞价成交额", "竞价换手率", "实际流通", "净流比", "连板", "价格", "主力净额", "主力买", "主力卖",
          "20分后委流比"}},
        // ---- page 15 ----
        {15, "同花顺涨停数据", kept<&Widget::thsztjjRows>,
         {"代码", "名称", "涨幅", "最新价", "涨停原因", "开始涨停", "最后涨停", "涨停形态", "开板次数", "几天几板",
          "封单量", "封单额", "换手率", "流通市值", "近一年涨停封板率"},
         5, "", kept<&Widget::thsztjjRows>, "暂无数据!"},
        // ---- page 16 ----
        {16, "韭菜异动解析数据", jcydTexts, {}},
        // ---- page 17 ----
        // Each file stands on its own rows: the whole market's stocks export also before any plate has come.
        {17, "区间统计板块数据", kept<&Widget::qjtjRows>,
         {"板块代码", "板块名称", "区间涨幅", "区间成交", "区间净额", "主力买", "主力卖", "流通市值", "净流入天数"}, -1, "",
         kept<&Widget::qjtjRows>, "暂无数据!", qjtjRange, "区间统计板块数据导出成功!"},
        {17, "区间统计对应个股数据", kept<&Widget::qjtjggRows>,
         {"代码", "名称", "主力", "区间涨幅", "区间净额", "主力买", "主力卖", "区间成交", "实际流通", "实际换手", "所属板块",
          "净流入天数"},
         -1, "", kept<&Widget::qjtjggRows>, "暂无数据!", qjtjRange, "区间统计个股数据导出成功!"},
        // ---- page 19 ----
        {19, "龙虎席位数据", kept<&Widget::lhxwRows>,
         {"代码", "名称", "涨幅", "几板", "买入席位", "卖出席位", "席位T", "涨停原因", "所属板块", "净买入", "成交额",
          "总市值", "流通市值", "振幅", "换手率"},
         -1, "", kept<&Widget::lhxwRows>, "暂无数据!"},
        // ---- page 20 ----
        {20, "游资动向数据", kept<&Widget::yzdxRows>,
         {"游资名", "个股代码", "个股名称", "涨幅", "净买(万)", "买入(万)", "卖出(万)"}, -1, "",
         kept<&Widget::yzdxRows>, "暂无数据!"},
        // ---- page 24 ----
        {24, "VRN涨停数据", kept<&Widget::vrnztRows>,
         {"代码", "名称", "涨停原因", "涨停时间", "最后涨停时间", "连板", "主力净额", "成交额", "实际换手", "实际流通",
          "封单", "最大封单", "涨停分析"},
         3, "", kept<&Widget::vrnztRows>, "暂无数据!", vrnztTitle},
        // ---- page 25 ----
        {25, "涨停股竞价数据", kept<&Widget::ztgjjRows>,
         {"代码", "名称", "竞价量比", "竞额", "竞价涨幅", "最大封单", "收盘封单", "主力净额", "300万大单净额", "成交额",
          "实际换手", "主力买", "主力卖", "卖成占比", "净成占比", "买成占比", "所属板块"},
         -1, "", kept<&Widget::ztgjjRows>, "暂无数据!"},
        // ---- page 26 ----
        {26, "A股概念板", kept<&Widget::agRows>, {"代码", "名称", "所属板块"}, -1, "", kept<&Widget::agRows>, "暂无数据!"},
        // ---- page 27 ----
        // Under the list's own labels: the traders' amounts in whole yuan and their counts.
        {27, "游资动向2数据", kept<&Widget::yzdx2Rows>,
         {"游资名称", "买入金额", "卖出金额", "买卖净额", "买入家数", "卖出家数", "买卖家数"}, -1, "",
         kept<&Widget::yzdx2Rows>, "暂无数据!"},
        // ---- page 28 ----
        {28, "VRN板块涨停轮动数据", kept<&Widget::bkztldRows>, {}, -1, "", kept<&Widget::bkztldRows>, "暂无数据!"},
        // ---- page 29 ----
        {29, "选股宝涨停数据", kept<&Widget::xgbztRows>,
         {"代码", "名称", "连板", "涨停原因", "涨停价", "涨幅", "封单比", "换手率", "流通市值", "总市值", "首封", "封住",
          "开板", "涨停分析"},
         10, "", kept<&Widget::xgbztRows>, "暂无数据!"},
        // ---- page 30 ----
        {30, "选股宝板块涨停轮动数据", kept<&Widget::xgbbkldRows>, {}, -1, "", kept<&Widget::xgbbkldRows>,
         "暂无数据!"},
        // ---- page 31 ----
        // Column 6 is "涨幅" in the file; the times stay epoch seconds ("0" for none).
        {31, "选股宝热点解读数据", kept<&Widget::xgbrdjdRows>,
         {"代码", "名称", "主题", "理由", "几天几板", "最新价", "涨幅", "涨停时间", "换手率", "流通市值", "解读"}},
        // ---- page 33 ----
        {33, "A股通达信扫雷宝数据", kept<&Widget::tdxslbRows>, {"代码", "名称", "分数", "风险项", "安全项", "风险"}, -1, "",
         kept<&Widget::tdxslbRows>, "暂无数据!"},
        // ---- page 35 ----
        {35, "A股股东人数数据", kept<&Widget::aggdrsRows>,
         {"代码", "名称", "股东人数", "较上期人数变化(%)", "连续3期人数变化(%)", "筹码集中(亿)", "股价", "更新日期"}, -1, "",
         kept<&Widget::aggdrsRows>, "暂无数据!"},
        // ---- page 36 ----
        {36, "A股VRN涨停原因数据", kept<&Widget::agztyyRows>, {"代码", "名称", "涨停原因", "涨停解析"}, -1, "",
         kept<&Widget::agztyyRows>, "暂无数据!"},
        // ---- page 37 ----
        // Nothing without plates; with plates, the forecast follows, also when it is empty.
        {37, "实时盯盘-题材板块", kept<&Widget::ssdpBkRows>,
         {"题材代码", "题材板块", "强度", "涨幅", "涨停数", "涨速", "成交额", "主力净额", "主力买", "主力卖", "3百万净额",
          "量比"},
         -1, "", kept<&Widget::ssdpBkRows>, "暂无数据!", nullptr, nullptr},
        {37, "实时盯盘-竞价预判", kept<&Widget::jjypRows>,
         {"代码", "名称", "竞价成交", "竞价涨幅", "实时涨幅", "最大额", "最终额", "隔夜单/首开额", "首加额", "结束", "板块",
          "现价", "流通市值"},
         -1, "", kept<&Widget::ssdpBkRows>, nullptr},
        // ---- page 38 ----
        {38, "板块叠加", kept<&Widget::bkdjRows>,
         {"代码", "名称", "价格", "涨幅", "涨速", "主力", "主力净额", "主力买", "主力卖", "成交额", "实际换手率", "换手率",
          "量比", "总市值", "流通市值", "实际流通", "买成占比", "卖成占比", "净成占比", "买流占比", "卖流占比", "净流占比",
          "区间涨幅", "板块名称"},
         // No rows: nothing is written and nothing said.
         -1, "", kept<&Widget::bkdjRows>},
        // ---- page 39 ----
        {39, "复盘啦涨停原因", kept<&Widget::fplztyyRows>,
         {"代码", "名称", "涨停时间", "几板", "主力净额", "成交额", "实际换手率", "实际流通", "涨停原因", "所属板块",
          "涨停分析"},
         2, "fpl", kept<&Widget::fplztyyRows>, nullptr},
        // ---- page 41 ----
        {41, "风向标", kept<&Widget::fxbRows>,
         {"代码", "名称", "竞价量比", "主力", "价格", "涨幅", "竞价涨幅", "涨速", "连板", "竞额", "主力净额", "成交额",
          "实际换手率", "换手率", "买成占比", "卖成占比", "净成占比", "买流占比", "卖流占比", "净流占比", "量比",
          "实际流通", "主力买", "主力卖", "300w大单净额", "收盘封单", "最大封单", "人气值排名", "排名变化", "所属板块"},
         -1, "", kept<&Widget::fxbRows>, "暂无数据!"},
        // ---- page 43 ----
        {43, "同花顺龙虎榜", kept<&Widget::thslhbRows>,
         {"代码", "名称", "席位", "涨幅", "机构净买入", "游资净买入", "所属概念", "同花顺人气", "买方金额", "卖方金额",
          "净买金额", "涨跌原因"},
         -1, "", kept<&Widget::thslhbRows>, "暂无数据!"},
        // ---- page 44 ----
        {44, "主力资金透视", kept<&Widget::zlzjtsRows>,
         {"代码", "名称", "最新价", "跌涨幅", "主力净额", "主力净占比", "超大单净额", "超大单净占比", "大单净额", "大单净占比",
          "中单净额", "中单净占比", "小单净额", "小单净占比"},
         -1, "", kept<&Widget::zlzjtsRows>, "暂无数据!"},
        {44, "实时大单-", kept<&Widget::ssddRows>, {"时间", "金额", "成交量", "均价", "买卖"}, -1, "",
         kept<&Widget::ssddRows>, nullptr, ssddName, nullptr},
        // ---- page 45 ----
        {45, "盘面亮点", kept<&Widget::pmslPmldRows>, {"代码", "名称", "时间", "标签", "概念", "状态"}},
        {45, "亏钱效应", kept<&Widget::pmslKqxyRows>, {"代码", "名称", "涨幅", "最大回撤", "所属板块"}},
        // ---- page 46 ----
        {46, "东财智能选股-", kept<&Widget::dcznxgRows>, {}, -1, "", nullptr, nullptr, nullptr, "导出成功!",
         titles<&Widget::dcznxgTitles>},
        // ---- page 47 ----
        {47, "连板天梯-", ltjjTexts, {}},
        // ---- page 53 ----
        // The header names the quote row's columns; the delete buttons are no data.
        {53, "自选股", kept<&Widget::zxgRows>,
         {"代码", "名称", "开盘价", "均价", "最高价", "跌停价", "振幅", "内盘", "外盘", "委比", "量比", "实际流通", "流通值",
          "流通股", "市盈利(动)", "市盈利(静)", "市盈利(TTM)", "市净率", "总股本", "涨停次数", "溢价5%次数", "次日红盘率",
          "首板封板率", "首板破板率", "连板率"}},
        // ---- page 54 ----
        {54, "财联社涨停-", kept<&Widget::clsztRows>,
         {"代码", "名称", "现价", "涨幅", "涨停时间", "流通市值", "连板", "涨停原因", "原因分析"}},
        // ---- page 56 ----
        {56, "同花顺问财选股-", kept<&Widget::thswcxgRows>, {}, -1, "", nullptr, nullptr, nullptr, "导出成功!",
         titles<&Widget::thswcxgTitles>},
    };
    // The table holds functions and no results, so it can be built once and still give the rows of
    // the moment. On pages 1 and 3 the earlier files pass nullptr as success text and the last one
    // leaves it to the default, while the two files of page 17 have a text each. The same function
    // in two rows, as ssdpBkRows on page 37, means that one list decides for both files.
    return rows;
}

// Here a line maker takes the place of the header: the reader returns the rows, and the maker
// turns one row into the fields of one line. After it come the text for an empty list and then the
// success text, which the first four popularity files set to nullptr and the fifth leaves to its
// default.
const QVector<CodeListFile> &codeListFiles()
{
    // The column numbers of textValueLine follow the CSV headers of the same lists: 2 is the
    // limit-up reason in vrnztRows but the plates in agRows. Page 19 writes two files from one
    // list, so a change to the columns of lhxwRows touches both.
    static const QVector<CodeListFile> rows {
        // ---- page 3 ----
        {3, "淘股吧人气", true, kept<&Widget::rqbTgbRows>, popularityLine, "数据为空!", nullptr},
        {3, "通达信人气", true, kept<&Widget::rqbTdxRows>, popularityLine, "数据为空!", nullptr},
        {3, "VRN人气", true, kept<&Widget::rqbVrnRows>, popularityLine, "数据为空!", nullptr},
        {3, "同花顺人气", true, kept<&Widget::rqbThsRows>, popularityLine, "数据为空!", nullptr},
        {3, "东财人气", true, kept<&Widget::rqbDcRows>, popularityLine, "数据为空!"},
        // ---- page 9 ----
        {9, "炸板", false, kept<&Widget::zhabanRows>, codeLine<0>, nullptr},
        // ---- page 19 ----
        {19, "龙虎席位买入", false, kept<&Widget::lhxwRows>, textValueLine<4>, "暂无数据"},
        {19, "龙虎席位卖出", false, kept<&Widget::lhxwRows>, textValueLine<5>, "暂无数据"},
        // ---- page 24 ----
        {24, "VRN涨停", false, kept<&Widget::vrnztRows>, textValueLine<2>, "暂无数据"},
        // ---- page 26 ----
        {26, "A股概念板", false, kept<&Widget::agRows>, textValueLine<2>, "暂无数据"},
        // ---- page 33 ----
        {33, "扫雷宝", false, kept<&Widget::tdxslbRows>, riskLine, "暂无数据"},
        // ---- page 35 ----
        {35, "A股股东人数", false, kept<&Widget::aggdrsRows>, holdersLine, "暂无数据"},
        // ---- page 36 ----
        {36, "A股VRN涨停原因", false, kept<&Widget::agztyyRows>, reasonLine, "暂无数据"},
    };
    return rows;
}

bool writesDayRecords(int page)
{
    // Page 16 also has a CSV row and a block row, so this answer comes on top of them and does not
    // replace them.
    return page == 16;
}

bool handsToPlateLoader(int page)
{
    // Page 0 has no row in any of the three tables; this test is what singles it out here.
    return page == 0;
}

bool handsToThemeLoader(int page)
{
    // Page 11 has a block row but neither a CSV row nor a code list row.
    return page == 11;
}

// After the page and the file name come the reader of the codes, the success text, the reader of
// the variable name part and the text for an empty list. Page 11 fills in all of them; page 16
// passes nullptr for the name part to reach the last one.
const QVector<BlockFile> &blockFiles()
{
    // The codes stand in column 1 of the five popularity lists and in column 0 of the other lists
    // read through codes<>; a wrong number would still compile and would export another column.
    // The six ladder files are tied to their groups by index alone, so reordering LADDER_TITLES
    // would put the groups into each other's files. As in the CSV table, the earlier files of
    // pages 1 and 3 set the success text to nullptr and the last one keeps the default.
    static const QVector<BlockFile> rows {
        // ---- page 1 ----
        {1, "SBZT.blk", lbttGroup<0>, nullptr},
        {1, "ZTEB.blk", lbttGroup<1>, nullptr},
        {1, "ZTSB.blk", lbttGroup<2>, nullptr},
        {1, "SLB.blk", lbttGroup<3>, nullptr},
        {1, "WLB.blk", lbttGroup<4>, nullptr},
        {1, "LTB.blk", lbttGroup<5>},
        // ---- page 2 ----
        {2, "ZRZTBX.blk", codes<&Widget::zrztRows, 0>},
        // ---- page 3 ----
        {3, "VRNRQB.blk", codes<&Widget::rqbVrnRows, 1>, nullptr},
        {3, "TGBRQB.blk", codes<&Widget::rqbTgbRows, 1>, nullptr},
        {3, "THSRQB.blk", codes<&Widget::rqbThsRows, 1>, nullptr},
        {3, "DCRQB.blk", codes<&Widget::rqbDcRows, 1>, nullptr},
        {3, "TDXRQB.blk", codes<&Widget::rqbTdxRows, 1>},
        // ---- page 4 ----
        {4, "ZQFK.blk", codes<&Widget::fengKouRows, 0>},
        // ---- page 7 ----
        {7, "JRLY.blk", codes<&Widget::todayLongyiRows, 0>},
        // ---- page 8 ----
        {8, "ZTB.blk", codes<&Widget::ztbRows, 0>},
        // ---- page 9 ----
        {9, "ZB.blk", codes<&Widget::zhabanRows, 0>},
        // ---- page 10 ----
        {10, "DTB.blk", codes<&Widget::dtbRows, 0>},
        // ---- page 11 ----
        {11, "_TCK.blk", tckCodes, "导出成功!", tckBlockName, "请先选择题材才可以导出对应个股!"},
        // ---- page 14 ----
        {14, "ZPJJ.blk", codes<&Widget::jingjiaRows, 0>},
        // ---- page 15 ----
        {15, "THSZT.blk", codes<&Widget::thsztjjRows, 0>},
        // ---- page 16 ----
        {16, "JCGSYD.blk", jcydCodes, "导出成功!", nullptr, NO_STOCK_ROWS},
        // ---- page 24 ----
        {24, "VRNZT.blk", codes<&Widget::vrnztRows, 0>},
        // ---- page 29 ----
        {29, "XGBZT.blk", codes<&Widget::xgbztRows, 0>},
        // ---- page 31 ----
        {31, "XGBRDJD.blk", codes<&Widget::xgbrdjdRows, 0>},
        // ---- page 38 ----
        {38, "BKDJ.blk", codes<&Widget::bkdjRows, 0>},
        // ---- page 41 ----
        {41, "FXB.blk", codes<&Widget::fxbRows, 0>},
        // ---- page 46 ----
        {46, "DCZNXG.blk", codes<&Widget::dcznxgRows, 0>},
        // ---- page 47 ----
        {47, "LBTT.blk", ltjjCodes},
        // ---- page 53 ----
        {53, "ZXG.blk", codes<&Widget::zxgRows, 0>},
    };
    return rows;
}

}
