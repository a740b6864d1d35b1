/*
 * Fills three read-only tables that explain why stocks hit the limit. Each build method creates
 * its table without a sort slot, and each result slot redraws it, keeps the rows in the window and
 * reports a count. Two results mix title rows with stock rows, and these are told apart only by
 * their text. For the anomaly analysis a failure is first noted in a flag, which the following
 * result slot reads and clears to choose its message.
 */
#include "mainwindow/widget.h"

#include <QDateTime>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QTableWidget>

#include "common/helpers.h"
#include "common/failurenotifier.h"
#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "common/timedmessage.h"

// The limit-up reason pages: 16 (the community's anomaly analysis), 36 (reasons of all A-shares) and 39 (the
// review service's limit-up stocks by plate). None of their tables sorts and none colours by value.

namespace {
const QColor TITLE_TEXT(255, 255, 255);
const QColor TITLE_BACK(251, 100, 75);
// A text containing this mark belongs to a plate's title row, for example "芯片 5家涨停".
const QString PLATE_MARK = QStringLiteral("家涨停");

// Each theme brings its own title row; the sections stay in place.
const TableDesc JCYD_TABLE =
    TableDesc::of(QStringLiteral("jcydTable"), {col(QString(), 108), col(QString(), 108), col(QString(), 60),
                                                col(QString(), 60), col(QString(), 67), col(QString(), 60),
                                                col(QString(), 337), col(QString(), 2702)})
        .fixed()
        .withCodeAndName(-1, -1);

const TableDesc AGZTYY_TABLE = TableDesc::of(QStringLiteral("agztyyTable"), {col("代码", 108), col("名称", 108),
                                                                             col("涨停原因", 270), col("涨停分析", 2702)})
                                   .fixed()
                                   .withCodeAndName(0, -1);

// Positions in FPLZTYY_TABLE: 涨停时间 is 2 and 涨停分析, the last column, is 10. They must follow any
// change to the column order there.
enum FplCol { FplCode = 0, FplName = 1, FplTime = 2, FplAnalysis = 10 };

const TableDesc FPLZTYY_TABLE = TableDesc::of(QStringLiteral("fplztyyTable"), {col("代码", 67), col("名称", 67),
    col("涨停时间", 67), col("几板", 67), col("主力净额", 67), col("成交额", 67), col("实际换手率", 67), col("实际流通", 67),
    col("涨停原因", 67), col("所属板块", 94), col("涨停分析", 1080)}).unsorted().withCodeAndName(FplCode, FplName);

QTableWidgetItem *plainItem(const QString &text)
{
    // Outside text: an item shows it as it is, never as markup.
    auto *item = new QTableWidgetItem(textcap::capped(text, textcap::CELL));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

// Starts from the table's own font and changes only the point size, so titles keep the family and
// weight of the other cells.
QTableWidgetItem *titleItem(const QString &text, int pointSize, const QFont &base)
{
    QTableWidgetItem *item = plainItem(text);
    item->setForeground(TITLE_TEXT);
    item->setBackground(TITLE_BACK);
    QFont font = base;
    font.setPointSize(pointSize);
    item->setFont(font);
    return item;
}

// Needs both ASCII parentheses, anywhere and in any order: "芯片(5)" is a title, while an empty text
// or one with full-width parentheses is not.
bool isTitleText(const QString &text)
{
    return text.contains(QLatin1Char('(')) && text.contains(QLatin1Char(')'));
}
}

void Widget::buildJcydPage(QWidget *page)
{
    jcydTable = tableAloneOnPage(page, JCYD_TABLE, nullptr, QStringLiteral("jcyd"));
    // Each theme brings its own title row; the widths come with the first result.
    jcydTable->horizontalHeader()->hide();
    QHeaderView *header = jcydTable->horizontalHeader();
    for (int c = 0; c < jcydTable->columnCount(); ++c)
        jcydTable->setColumnWidth(c, header->defaultSectionSize());
}

void Widget::buildAgztyyPage(QWidget *page)
{
    agztyyTable = tableAloneOnPage(page, AGZTYY_TABLE, nullptr, QStringLiteral("agztyy"));
    // This table has no menu of its own.
    disconnect(agztyyTable, SIGNAL(customContextMenuRequested(QPoint)), this, nullptr);
    // With this policy Qt no longer emits the custom menu signal for the table and passes the
    // request to its ordinary event handler.
    agztyyTable->setContextMenuPolicy(Qt::DefaultContextMenu);
}

void Widget::buildFplztyyPage(QWidget *page)
{
    fplztyyTable = tableAloneOnPage(page, FPLZTYY_TABLE, nullptr, QStringLiteral("fplztyy"));
}

void Widget::getagztyyFinished(QJsonObject data)
{
    // A missing or wrongly typed "data" yields an empty array, so the table is emptied and the
    // count becomes 0.
    const QJsonArray entries = data.value(QStringLiteral("data")).toArray();
    // An entry that is no object keeps its (empty) table row but adds no kept row.
    QList<QStringList> shown;
    // Because of skipped entries, an index in this list can differ from the table row: object,
    // null, object gives three table rows and a count of 3, but only two kept rows.
    QList<QStringList> rows;
    for (const QJsonValue &value : entries) {
        if (!value.isObject()) {
            shown.append(QStringList());
            continue;
        }
        const QJsonObject entry = value.toObject();
        const QStringList row{entry.value(QStringLiteral("code")).toString(),
                              entry.value(QStringLiteral("name")).toString(),
                              entry.value(QStringLiteral("reason")).toString(),
                              entry.value(QStringLiteral("detail")).toString()};
        shown.append(row);
        rows.append(row);
    }
    fillTable(agztyyTable, shown, AGZTYY_TABLE);
    agztyyRows = rows;
    showRowCount(entries.size());
}

void Widget::getfplztyyFinished(QList<QStringList> data)
{
    QTableWidget *table = fplztyyTable;
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    // Dropping all rows first deletes the old items; otherwise a row shorter than the table would
    // leave cells of the previous result standing.
    table->setRowCount(0);
    table->setRowCount(data.size());
    const int columns = table->columnCount();
    const QFont base = table->font();
    for (int r = 0; r < data.size(); ++r) {
        const QStringList &row = data.at(r);
        const int n = qMin(columns, row.size());
        for (int c = 0; c < n; ++c) {
            const QString &text = row.at(c);
            QTableWidgetItem *item = nullptr;
            // Checked before the time column, so that a title text is never read as seconds. Only
            // the analysis cell gets the large title style; the mark in another column is shown
            // plainly.
            if (text.contains(PLATE_MARK)) {
                item = c == FplAnalysis ? titleItem(text, 20, base) : plainItem(text);
            } else if (c == FplTime && !text.isEmpty()) {
                // The kept rows keep the seconds; the machine's clock time is shown.
                item = plainItem(clockTimeOfSeconds(text));
            } else {
                item = plainItem(text);
                // Only the name cell asks for a colour, and an invalid one leaves the default in
                // place.
                const QColor colour = c == FplName ? cellColour(row, c, FPLZTYY_TABLE) : QColor();
                if (colour.isValid())
                    item->setForeground(colour);
            }
            table->setItem(r, c, item);
        }
    }
    table->setUpdatesEnabled(updates);
    fplztyyRows = data;
    showRowCount(data.size());
}

// Only notes the failure; it must run before getjcydjxFinished, which shows the message.
void Widget::getjcydjxFailed()
{
    jcydjxFailedRun = true;
}

void Widget::getjcydjxFinished(QList<QStringList> data, int num, QStringList reasonDas)
{
    // Taken and cleared at once, so one failure cannot affect the message of a later result. If
    // rows did arrive, the flag is dropped without a message.
    const bool failed = jcydjxFailedRun;
    jcydjxFailedRun = false;

    QTableWidget *table = jcydTable;
    // Removes the old items but not the rows, so cells that a short new row does not reach end up
    // empty.
    table->clearContents();
    for (int c = 0; c < JCYD_TABLE.columns.size() && c < table->columnCount(); ++c)
        table->setColumnWidth(c, JCYD_TABLE.columns.at(c).width);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    table->verticalHeader()->hide();
    table->setRowCount(data.size());
    if (data.isEmpty()) {
        // A failed request was reported already; only a day without an analysis yet gets this message.
        if (failed)
            FailureNotifier::notify();
        else
            showTimedMessage(QStringLiteral("时间还未到,请稍等会!"), 2000);
    }

    const int columns = table->columnCount();
    const int last = columns - 1;
    const QFont base = table->font();
    // Index of the current theme in reasonDas, advanced once per row whose first cell is a title.
    // With titles in rows 0 and 3, row 0 takes reason 0 and row 3 takes reason 1.
    int theme = 0;
    for (int r = 0; r < data.size(); ++r) {
        const QStringList &row = data.at(r);
        const bool themeRow = isTitleText(row.value(0));
        const int n = qMin(columns, row.size());
        for (int c = 0; c < n; ++c) {
            QString text = row.at(c);
            // Tested for every cell, so a text with parentheses in any column gets the title
            // style, and it keeps its line breaks because the removal below is skipped.
            if (isTitleText(text)) {
                table->setItem(r, c, titleItem(text, 10, base));
                continue;
            }
            // Each theme row shows its theme's reason in its otherwise empty last cell.
            if (themeRow && c == last && text.isEmpty() && theme < reasonDas.size())
                text = reasonDas.at(theme);
            text.remove(QLatin1Char('\n'));
            table->setItem(r, c, plainItem(text));
        }
        // Advances even when the last cell already had a text or no reason was left, so later
        // themes stay matched with their own reasons.
        if (themeRow)
            ++theme;
    }

    jcydjxReasons = reasonDas;
    jcydjxRows = data;
    // The count comes from the caller because data also contains the title rows, which data.size()
    // would include.
    showRowCount(num);
    limitUpSource = QStringLiteral("jc");
}
