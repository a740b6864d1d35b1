/*
 * Turns received rows into coloured table cells, and flashes, articles and calendar entries into
 * HTML. Each table has a descriptor that the window's set-up and sorting share with the fill
 * functions here. Most fills let `fillTable` create the cells and then colour them, in that order,
 * since colouring needs existing items; `fillDpzb` lays out its merged cells itself. For flashes,
 * `keepNews` first merges an answer into the kept list, and `newsItemPage` then makes the page
 * from that list.
 */
#include "newstables.h"

#include <QFont>
#include <QFontMetrics>
#include <QSet>
#include <QHeaderView>
#include <QJsonObject>
#include <QTableWidget>

#include "common/helpers.h"
#include "common/tablerecipe.h"
#include "common/textcap.h"

namespace newstables {

namespace {
using K = SortKind;

const QColor BROWN(194, 129, 83);
const QColor NEXT_DAY(133, 185, 230);
const QColor SAME_DAY(245, 154, 35);
const QColor NEW_MARK(249, 53, 52);
const QColor HOT_MARK(255, 111, 0);
const QColor LINK_BLUE(68, 138, 255);
const QColor COMMENT_BROWN(192, 132, 58);
const QString PICTURE_LINK = QStringLiteral("点击查看详情");

// The values are positions in `YZYDT_TABLE`'s column list and must move with it. `fillYzydt` also
// runs through the range from `YzydtDeviation` to `YzydtDetail`, so a column put between them gets
// the brown colour too.
enum YzydtCol { YzydtChange = 2, YzydtDay = 3, YzydtDeviation = 5, YzydtDetail = 8, YzydtTrigger = 9 };
// A board's stocks fill the columns before its time; its comment spans the rest.
enum DpzbCol { DpzbChange = 2, DpzbTime = 3, DpzbComment = 4 };

// A cell without an item is passed over. An invalid colour sets an empty brush, which gives the
// text back the view's own colour; `fillJycyk` uses this for titles without a mark.
void paint(QTableWidget *table, int row, int column, const QColor &colour)
{
    if (QTableWidgetItem *item = table->item(row, column))
        item->setForeground(colour.isValid() ? QBrush(colour) : QBrush());
}

// A flash's text as the page shows it: escaped, and cut as a long cell's is, so that no flash puts more than three
// cells' text into the view.
QString flashText(const QString &text)
{
    // The cut comes before the escaping: cutting escaped text could split an entity such as "&lt;"
    // and leave its first half as visible text. The cap thus counts the characters of the flash,
    // not those of the longer HTML.
    return textcap::capped(text, textcap::CELL).toHtmlEscaped();
}

// %1 is the time, %2 the mark or nothing, %3 the title and %4 the body. The outer element is a
// block, as `ItemPage` asks of an item, and the page's `edge` is made from this same template so
// that it has the same structure.
const QString NEWS_ITEM = QStringLiteral(
    "<div class='news-item'><div class='news-header'><div class='news-time'>%1</div><div class='news-title'>%2%3"
    "</div></div><div class='news-content'>%4</div></div>");
const QString NEW_MARK_SPAN = QStringLiteral("<span class='new-indicator'></span>");
// The head ends inside the open container element; the tail set in `newsItemPage` closes it. Qt's
// rich text knows a subset of CSS, so rules such as flex, box-shadow and transition have no effect
// in a `QTextBrowser`.
const QString NEWS_HEAD = QStringLiteral(
    "<!DOCTYPE html><html><head><meta charset='UTF-8'><style>"
    "body { font-family: 'Microsoft YaHei', sans-serif; background-color: #f5f5f5; margin: 0; padding: 10px; }"
    ".news-container { max-width: 800px; margin: 0 auto; }"
    ".news-item { background: white; border-radius: 8px; box-shadow: 0 2px 5px rgba(0,0,0,0.1); padding: 15px; "
    "margin-bottom: 15px; transition: transform 0.2s; }"
    ".news-item:hover { transform: translateY(-2px); box-shadow: 0 4px 8px rgba(0,0,0,0.15); }"
    ".news-header { display: flex; align-items: center; margin-bottom: 8px; }"
    ".news-time { color: #e74c3c; font-weight: bold; font-size: 14px; min-width: 75px; flex-shrink: 0; }"
    ".news-title { color: #3498db; font-weight: bold; font-size: 16px; flex-grow: 1; }"
    ".news-content { color: #333; line-height: 1.5; font-size: 14px; padding-left: 75px; /* 与时间对齐 */ }"
    ".new-indicator { display: inline-block; width: 8px; height: 8px; background-color: #ff4757; "
    "border-radius: 50%; margin-right: 5px; }"
    "</style></head><body><div class='news-container'>");
constexpr int MARKED_ITEMS = 5;
// The body is left open here: `ztfpPage` and `jcgsfpPage` each add their content and the closing
// tags.
const QString PICTURE_PAGE_HEAD = QStringLiteral(
    "<html><head><style>body, html {  margin: 0;  padding: 0;  width: 100%;}img {  width: 100%;}</style></head><body>");
}

// The columns are title, time and heat, so no position is given for a code or a name: both are -1.
const TableDesc CSM_TABLE = TableDesc::of(QStringLiteral("csmTable"),
                       {col("标题", 472), col("时间", 108), col("热度", 81)})
                       .unsorted()
                       .withLinks(Links::None)
                       .withCodeAndName(-1, -1);

// `fillPzldt` colours column 3, the state, by its number; a column put before it shifts that
// number.
const TableDesc PZLDT_TABLE = TableDesc::of(QStringLiteral("pzldtTable"),
                                   {col("代码", 74), col("名称", 81), col("时间", 87), col("状态", 94), col("连板", 60),
                                    col("内容", 405)})
                                   .unsorted();

// Columns of figures carry `K::Number` and columns of words `K::Collated`: compared as text, "9.5"
// would rank above "10.2". The starting sort column 2 is the change in percent.
const TableDesc YZYDT_TABLE = TableDesc::of(QStringLiteral("yzydtTable"),
                                   {col("代码", 74, K::Collated), col("名称", 81, K::Collated), col("涨幅", 60, K::Number),
                                    col("何日", 54, K::Collated), col("几日", 54, K::Number), col("偏离值", 67, K::Number),
                                    col("异动价格", 67, K::Number), col("异动涨幅", 67, K::Number),
                                    col("详情", 229, K::Collated), col("触发", 54, K::Collated)})
                                   .sortedBy(2);

// `fillDcydggt` addresses columns 3 to 6 by plain numbers, so a change in this list has to be
// carried over there.
const TableDesc DCYDGGT_TABLE = TableDesc::of(QStringLiteral("dcydggtTable"),
                                     {col("代码", 74, K::Collated), col("名称", 81, K::Collated),
                                      col("时间", 74, K::DayOrdinal), col("3日内\n偏离值%", 74, K::Number),
                                      col("预计3次异动价格", 140, K::BarField), col("当前价格", 140, K::BarField),
                                      col("状态", 162, K::Collated)})
                                     .sortedBy(3);

// Only the creation time sorts; a click elsewhere draws the same rows again.
const TableDesc JYCYK_TABLE = TableDesc::of(QStringLiteral("jycykTable"),
                                   {col("产业名称", 270), col("生成时间", 162, K::DateTime), col("催化原因", 1148),
                                    col("图片详情", 94)})
                                   .sortedBy(0)
                                   .withLinks(Links::None)
                                   .withCodeAndName(0, -1);

// Ten columns, of which the first three hold a stock and the fourth the time. The comment starts
// at column 4 and is spread by `fillDpzb` over the remaining six, which is why five of them have
// no title.
const TableDesc DPZB_TABLE = TableDesc::of(QStringLiteral("dpzbTable"),
                                  {col("代码", 74), col("名称", 94), col("涨幅", 74), col("时间", 74), col("内容", 121),
                                   col(QString(), 121), col(QString(), 121), col(QString(), 121), col(QString(), 121),
                                   col(QString(), 121)})
                                  .unsorted()
                                  .withCodeAndName(0, -1);

// A state containing "跌" gets the falling colour and any other the rising one, an empty or missing
// state included.
void fillPzldt(QTableWidget *table, const QList<QStringList> &rows)
{
    fillTable(table, rows, PZLDT_TABLE);
    for (int r = 0; r < rows.size(); ++r)
        paint(table, r, 3, rows.at(r).value(3).contains(QStringLiteral("跌")) ? tablecolours::FALL
                                                                               : tablecolours::RISE);
}

// `ids` runs parallel to `rows`, so both must be in the same order. With fewer ids than rows, the
// titles left over keep an empty id.
void fillCsm(QTableWidget *table, const QList<QStringList> &rows, const QStringList &ids)
{
    fillTable(table, rows, CSM_TABLE);
    for (int r = 0; r < rows.size(); ++r)
        if (QTableWidgetItem *title = table->item(r, 0))
            title->setData(Qt::UserRole, ids.value(r));
}

// The article goes in as HTML, unescaped, so its own markup takes effect. The style is put
// straight after the tag's name and the picture's attributes follow it: "<img src=..." becomes
// "<img style=... src=...".
QString ztfpPage(const QString &article)
{
    QString body = article;
    // Lower-case tags only: the articles write their own pictures so.
    body.replace(QStringLiteral("<img"), QStringLiteral("<img style=\"display:block; max-width:100%; height:auto; "
                                                         "margin:0 auto; border:1px solid #eee;\""));
    return PICTURE_PAGE_HEAD + body + QStringLiteral("</body></html>");
}

QString jcgsfpPage(const QString &address)
{
    QString attribute = address.toHtmlEscaped();
    // `toHtmlEscaped` leaves single quotes alone, yet the attribute below is delimited by them, so
    // a quote in the address would end it early. This has to follow the escaping, which would
    // otherwise turn the "&" of "&#39;" into "&amp;". For example, a'b&c becomes a&#39;b&amp;c,
    // which is read back as the original address.
    attribute.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return PICTURE_PAGE_HEAD + QStringLiteral("<img src='") + attribute + QStringLiteral("'></body></html>");
}

// Colours are chosen from the received row and not from the cell. `value` gives an empty string
// for a field that a short row lacks, so such a row takes the fallback colours.
void fillYzydt(QTableWidget *table, const QList<QStringList> &rows)
{
    fillTable(table, rows, YZYDT_TABLE);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        paint(table, r, YzydtChange, tablecolours::bySign(row.value(YzydtChange)));
        paint(table, r, YzydtDay, row.value(YzydtDay).contains(QStringLiteral("次")) ? NEXT_DAY : SAME_DAY);
        // Columns 5 to 8, both ends included.
        for (int c = YzydtDeviation; c <= YzydtDetail; ++c)
            paint(table, r, c, BROWN);
        paint(table, r, YzydtTrigger,
              row.value(YzydtTrigger).contains(QStringLiteral("是")) ? tablecolours::RISE : BROWN);
        // The rule's text is longer than its column.
        if (QTableWidgetItem *detail = table->item(r, YzydtDetail))
            detail->setToolTip(detail->text());
    }
}

// Column 3, the deviation, and column 5, the current price field, are coloured by sign; columns 4
// and 6 are brown whatever they hold.
void fillDcydggt(QTableWidget *table, const QList<QStringList> &rows)
{
    fillTable(table, rows, DCYDGGT_TABLE);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        paint(table, r, 3, tablecolours::bySign(row.value(3)));
        paint(table, r, 5, tablecolours::bySign(row.value(5)));
        paint(table, r, 4, BROWN);
        paint(table, r, 6, BROWN);
    }
}

// The fourth field arrives as the picture's address. The cell shows a fixed link text instead and
// keeps the address in its user role. The replacement is made in a copy, so `rows` still holds the
// addresses, which the loop below reads and a later refill needs again. A row with fewer than four
// fields gets no link text.
void fillJycyk(QTableWidget *table, const QList<QStringList> &rows)
{
    QList<QStringList> shown = rows;
    for (QStringList &row : shown)
        if (row.size() > 3)
            row[3] = PICTURE_LINK;
    fillTable(table, shown, JYCYK_TABLE);
    for (int r = 0; r < rows.size(); ++r) {
        const QString title = rows.at(r).value(0);
        // The first character of the title decides: "新" and "热" have their own colours, and other
        // titles get the invalid colour that `paint` takes as a reset.
        paint(table, r, 0, title.startsWith(QStringLiteral("新")) ? NEW_MARK
                           : title.startsWith(QStringLiteral("热")) ? HOT_MARK : QColor());
        if (QTableWidgetItem *item = table->item(r, 3)) {
            item->setForeground(LINK_BLUE);
            item->setData(Qt::UserRole, rows.at(r).value(3));
        }
    }
}

// The three refills give the fills the signature that the sort rows in `newssort.cpp` expect; the
// window is not used. A refill runs the whole fill again, because colours, tooltips and user roles
// belong to a row's content and have to move with it.
void refillYzydt(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillYzydt(table, rows);
}

void refillDcydggt(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillDcydggt(table, rows);
}

void refillJycyk(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillJycyk(table, rows);
}

// Entry i of `data`, `commentList` and `timeList` makes one block of rows, with the time and the
// comment merged down its height. A missing time or comment leaves its cell empty, while comments
// beyond the blocks in `data` are not shown.
void fillDpzb(QTableWidget *table, const QList<QList<QStringList>> &data, const QStringList &commentList,
              const QStringList &timeList)
{
    // The earlier state is put back at the end, so a caller that has switched updates off itself
    // keeps them off.
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    // A refill starts from nothing: no span or row of the previous one stays.
    table->clearSpans();
    table->setRowCount(0);
    // The rows are counted first because the table takes items only at positions that exist.
    // Blocks of 3, 0 and 2 stocks need 3 + 1 + 2 = 6 rows.
    int total = 0;
    for (const QList<QStringList> &stocks : data)
        total += qMax(1, stocks.size());
    table->setRowCount(total);
    table->setWordWrap(true);
    const int commentColumns = table->columnCount() - DpzbComment;
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    QFont commentFont(QStringLiteral("Microsoft YaHei"), 12);
    const QFontMetrics metrics(commentFont);
    int commentWidth = 0;
    for (int c = DpzbComment; c < table->columnCount(); ++c)
        commentWidth += table->columnWidth(c);
    // These cells do not pass through `fillTable`, so the text cap and the read-only flag are set
    // here. The table owns an item once `setItem` has taken it.
    auto makeItem = [](const QString &text, Qt::Alignment align) {
        auto *item = new QTableWidgetItem(textcap::capped(text, textcap::CELL));
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setTextAlignment(align);
        return item;
    };

    // `r` is the first row of the current block and moves on by the block's height `n` at the end
    // of the loop. Blocks of 3, 1 and 2 rows start at rows 0, 3 and 4.
    int r = 0;
    for (int i = 0; i < data.size(); ++i) {
        const QList<QStringList> &stocks = data.at(i);
        const int n = qMax(1, stocks.size());
        // A span of a single cell is refused by Qt with a warning, hence the test here and the one
        // for the comment. A merged area shows the item of its top left cell, so the time and the
        // comment are set in row `r`.
        if (n > 1)
            table->setSpan(r, DpzbTime, n, 1);
        table->setItem(r, DpzbTime, makeItem(timeList.value(i), centred));
        if (commentColumns > 1 || n > 1)
            table->setSpan(r, DpzbComment, n, commentColumns);
        QTableWidgetItem *comment = makeItem(commentList.value(i), Qt::AlignLeft | Qt::AlignTop);
        comment->setFont(commentFont);
        comment->setForeground(COMMENT_BROWN);
        table->setItem(r, DpzbComment, comment);
        for (int j = 0; j < stocks.size(); ++j) {
            const QStringList &stock = stocks.at(j);
            // At most three fields of a stock are used: a fourth would land in the time column and
            // replace the block's time.
            for (int c = 0; c < qMin(int(DpzbTime), stock.size()); ++c) {
                QTableWidgetItem *item = makeItem(stock.at(c), centred);
                if (c == DpzbChange)
                    item->setForeground(tablecolours::bySign(stock.at(c)));
                table->setItem(r + j, c, item);
            }
        }
        // A long comment beside few stocks gets the height it needs.
        const int needed =
            metrics.boundingRect(QRect(0, 0, qMax(1, commentWidth - 8), 100000), Qt::TextWordWrap, commentList.value(i))
                .height()
            + 8;
        // The height is shared among the block's rows and rounded up, so that together they are
        // never too low. A comment needing 100 pixels beside 3 stocks gives (100 + 2) / 3 = 34 a
        // row, 102 in all; rounding down would give 99. Below, no row gets less than the default
        // height.
        const int perRow = (needed + n - 1) / n;
        for (int j = 0; j < n; ++j)
            table->setRowHeight(r + j, qMax(table->verticalHeader()->defaultSectionSize(), perRow));
        r += n;
    }
    table->setUpdatesEnabled(updates);
    table->viewport()->update();
}

// Two flashes are the same when all their fields are equal. With A and B kept, C, A, C arriving
// and a cap of 2, the received A leaves the kept rows, the last arrivals are A, C, the joined list
// is B, A, C, and the cut leaves A, C.
void keepNews(QList<QStringList> &kept, const QList<QStringList> &fresh, int cap)
{
    // As if each fresh flash in turn took out its earlier copies and went to the end, in one pass: the kept flashes
    // received again go, and each fresh one stands at its last arrival.
    const QSet<QStringList> received(fresh.cbegin(), fresh.cend());
    QList<QStringList> rows;
    rows.reserve(kept.size() + received.size());
    for (const QStringList &row : qAsConst(kept))
        if (!received.contains(row))
            rows.append(row);
    QSet<QStringList> later;
    QList<QStringList> lastArrivals;
    // Walking backwards meets the last arrival of a flash first, so its earlier copies are the
    // ones passed over; prepending restores the order of arrival.
    for (auto it = fresh.crbegin(); it != fresh.crend(); ++it)
        if (!later.contains(*it)) {
            later.insert(*it);
            lastArrivals.prepend(*it);
        }
    rows.append(lastArrivals);
    // The newest stand at the end, so the surplus is dropped from the front. A cap of zero or less
    // leaves the list empty.
    kept = rows.mid(qMax(0, rows.size() - qMax(0, cap)));
}

// `items` and `keys` are filled in step, one entry for each kept flash. A flash holds title, body
// and time in fields 0 to 2, while the template wants the time first; missing fields become empty
// texts.
newsdocument::ItemPage newsItemPage(const QList<QStringList> &kept)
{
    // Read beside an item as an item is read beside its neighbours.
    static const QString edgeText = QStringLiteral("<a name='newsdocument-edge'>\u00b7</a>");
    static const QString edgeEnd = QStringLiteral("<a name='newsdocument-edge-end'>\u00b7</a>");
    // The ending anchor goes into the body, the last text of the template, and the plain one into
    // the time and the title.
    newsdocument::ItemPage page{NEWS_HEAD, {}, QStringLiteral("</div></body></html>"),
                                NEWS_ITEM.arg(edgeText, QString(), edgeText, edgeEnd), {}};
    page.items.reserve(kept.size());
    page.keys.reserve(kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        const QStringList &row = kept.at(i);
        const QString time = flashText(row.value(2));
        const QString title = flashText(row.value(0));
        const QString body = flashText(row.value(1));
        // The mark depends on the position, so it changes when older flashes drop out: the item at
        // index 5 moves to 4 and gains it. Its key is therefore built without the mark and stays
        // the same, and the view can keep the item as it is.
        const bool marked = i < MARKED_ITEMS;
        // All four texts are put in by one `arg` call. With chained calls, a flash containing "%4"
        // would have that replaced by a later argument.
        const QString item = NEWS_ITEM.arg(time, marked ? NEW_MARK_SPAN : QString(), title, body);
        page.items.append(item);
        // The mark is an empty element: the document has nothing of it, so an item marked or not reads alike.
        page.keys.append(marked ? NEWS_ITEM.arg(time, QString(), title, body) : item);
    }
    return page;
}

// Joins the parts in the order that `showItems` stands for, so both ways of writing give the same
// page; the edge and the keys are not part of the text.
QString newsPage(const QList<QStringList> &kept)
{
    const newsdocument::ItemPage page = newsItemPage(kept);
    return page.head + page.items.join(QString()) + page.tail;
}

QString calendarHtml(const QJsonArray &data, const QDate &newest)
{
    QString html = QStringLiteral("<div style='font-family: Microsoft YaHei, SimHei; padding: 10px;'>");
    for (const QJsonValue &value : data) {
        if (!value.isObject())
            continue;
        const QJsonObject entry = value.toObject();
        const QDate day = QDate::fromString(entry.value(QStringLiteral("date")).toString(), QStringLiteral("yyyy-MM-dd"));
        // The newest trading day itself stays in. An unreadable `newest` is a null date, which
        // lies before any valid day, so then no day is dropped.
        if (!day.isValid() || day < newest)
            continue;
        // The heading is added before the list is looked at, so a day without events still shows
        // its date.
        html += QStringLiteral("<br><div style='color: #FF4500; font-weight: 900; margin-bottom: 8px;'>%1 %2</div>")
                    .arg(day.toString(QStringLiteral("MM月dd日")), weekDayName(day));
        const QJsonValue list = entry.value(QStringLiteral("list"));
        if (!list.isArray())
            continue;
        const QJsonArray events = list.toArray();
        const int n = events.size();
        // Events are shown last first but numbered upwards: with three of them, j = 2, 1, 0 gives
        // the numbers 1, 2, 3.
        for (int j = n - 1; j >= 0; --j) {
            const QJsonObject event = events.at(j).toObject();
            // Each `arg` fills its own piece before the pieces are joined, so a "%1" inside a
            // title or content is left as it is. An event that is not an object yields empty texts
            // but still takes a number.
            html += QStringLiteral("<div style='margin-bottom: 15px;font-size:40'>")
                    + QStringLiteral("<span style='color: #FF8800; font-weight: 800;'>")
                    + QStringLiteral("【%1】</span>").arg(n - j)
                    + QStringLiteral("<span style='color: #FF8800; font-weight: bold;'>%1</span>")
                          .arg(event.value(QStringLiteral("title")).toString())
                    // A block of its own: the text view indents blocks, not spans.
                    + QStringLiteral("<div style='color: white;  line-height: 1.4; "
                                     "margin-left: 30px;'>%1</div></div>")
                          .arg(event.value(QStringLiteral("content")).toString());
        }
    }
    html += QStringLiteral("</div>");
    return html;
}

}
