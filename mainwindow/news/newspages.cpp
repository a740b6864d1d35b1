/*
 * Builds the widgets of the radar, calendar, industry, flash and comment pages and puts the
 * received answers into them. The build functions hand their new widgets to the page's layouts,
 * and the slots for answers use those widgets through members without checking them, so a page
 * must be built before its first answer. Sortable rows are kept in members from which a header
 * click redraws, while flashes are merged into kept lists and written to their view on the next
 * pass of the event loop. Cell texts, colours and HTML come from `newstables`.
 */
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/inerttextbrowser.h"
#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "mainwindow/news/newsdocument.h"
#include "mainwindow/news/newstables.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"

using namespace newstables;

namespace {
// The box becomes the content's parent when its layout takes the widget in. The box itself has no
// parent yet: the caller must put it into a page's layout, which then owns the whole group.
QGroupBox *boxAround(QWidget *content, const QString &title)
{
    auto *box = new QGroupBox;
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content);
    box->setTitle(title);
    return box;
}

QTableWidget *makeTable(const TableDesc &desc)
{
    auto *table = new QTableWidget;
    setupTable(table, desc);
    return table;
}

}

// Creating the layout with `page` as parent installs it there, and a widget holds one layout, so a
// page is built once. The left table is unsorted and gets no header slot; the two stacked at the
// right are sortable.
void Widget::buildPzldPage(QWidget *page)
{
    pzldtTable = makeTable(PZLDT_TABLE);
    connectTable(pzldtTable, PZLDT_TABLE, nullptr, QStringLiteral("pzldt"));
    yzydtTable = makeTable(YZYDT_TABLE);
    // The arrow is taken from the member that the table's row in `newssort::addSortRows` also
    // points at, so the header and the sort agree on the column from the start.
    yzydtTable->horizontalHeader()->setSortIndicator(yzydSortColumn, Qt::DescendingOrder);
    yzydtTable->setSelectionMode(QAbstractItemView::SingleSelection);
    connectTable(yzydtTable, YZYDT_TABLE, SLOT(sortTableByColumnYZYD(int)), QStringLiteral("yzydt"));
    dcydggtTable = makeTable(DCYDGGT_TABLE);
    dcydggtTable->horizontalHeader()->setSortIndicator(dcydSortColumn, Qt::DescendingOrder);
    dcydggtTable->setSelectionMode(QAbstractItemView::SingleSelection);
    connectTable(dcydggtTable, DCYDGGT_TABLE, SLOT(sortTableByColumnDCYD(int)), QStringLiteral("dcydggt"));

    pzldGroupBox = boxAround(pzldtTable, QStringLiteral("盘中雷达"));
    yzydGroupBox = boxAround(yzydtTable, QStringLiteral("严重异动"));
    dcydGroupBox = boxAround(dcydggtTable, QStringLiteral("多次异动"));
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(pzldGroupBox);
    auto *right = new QVBoxLayout;
    right->addWidget(yzydGroupBox);
    right->addWidget(dcydGroupBox);
    layout->addLayout(right);
}

void Widget::buildTzrlPage(QWidget *page)
{
    tzrlLabel = new QLabel;
    tzrlLabel->setObjectName(QStringLiteral("tzrlLabel"));
    tzrlLabel->setTextFormat(Qt::PlainText);
    tzrlLabel->setStyleSheet(QStringLiteral("color: #FF4500; font-weight: bold;  padding: 10px;"));
    tzrlLabel->setFont(QFont(QStringLiteral("Microsoft YaHei"), 20));
    tzrlLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tzrlBrowser = new InertTextBrowser;
    tzrlBrowser->setObjectName(QStringLiteral("tzrlBrowser"));
    tzrlBrowser->setFont(QFont(QStringLiteral("Microsoft YaHei"), 16));
    // The event texts are white: they need a dark ground under the light styles too.
    tzrlBrowser->setStyleSheet(QStringLiteral("QTextBrowser { background-color: rgb(30, 30, 36); }"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // With stretch 0 against 1 the heading keeps its own height and the browser takes the rest.
    layout->addWidget(tzrlLabel, 0);
    layout->addWidget(tzrlBrowser, 1);
}

void Widget::buildJycykPage(QWidget *page)
{
    jycykTable = makeTable(JYCYK_TABLE);
    // The indicator remembers the column but is not shown.
    jycykTable->horizontalHeader()->setSortIndicator(jycykSortColumn, Qt::DescendingOrder);
    jycykTable->horizontalHeader()->setSortIndicatorShown(false);
    if (keyPressFilter)
        jycykTable->installEventFilter(keyPressFilter);
    // A click opens the pictures and shows the catalyst text; it reaches no terminal.
    wire(jycykTable, "itemClicked(QTableWidgetItem*)", "showImg(QTableWidgetItem*)");
    wire(jycykTable, "itemClicked(QTableWidgetItem*)", "jycykClicked(QTableWidgetItem*)");
    connect(jycykTable->horizontalHeader(), SIGNAL(sectionClicked(int)), this, SLOT(sortTableByColumnJYCYK(int)));
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(jycykTable);
}

void Widget::buildTtxwPage(QWidget *page)
{
    auto makeBrowser = [](const QString &name) {
        auto *browser = new InertTextBrowser;
        browser->setObjectName(name);
        // Flashes are CJK text and figures, which need no shaping: their characters go straight to the face's glyphs
        // (the same pixels; a fifth of a refresh's cost). Only kerning of Latin letter pairs is left out.
        QFont font;
        font.setStyleStrategy(QFont::PreferNoShaping);
        browser->setFont(font);
        return browser;
    };
    thsNewsBrowser = makeBrowser(QStringLiteral("thsNewsBrowser"));
    vrnNewsBrowser = makeBrowser(QStringLiteral("vrnNewsBrowser"));
    dcNewsBrowser = makeBrowser(QStringLiteral("dcNewsBrowser"));
    auto makeSeparator = []() {
        auto *line = new QFrame;
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    ttxwSeparator1 = makeSeparator();
    ttxwSeparator2 = makeSeparator();
    thsNewsGroupBox = boxAround(thsNewsBrowser, QStringLiteral("同花顺快讯"));
    vrnNewsGroupBox = boxAround(vrnNewsBrowser, QStringLiteral("VRN快讯"));
    dcNewsGroupBox = boxAround(dcNewsBrowser, QStringLiteral("东方财富快讯"));
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(thsNewsGroupBox);
    layout->addWidget(ttxwSeparator1);
    layout->addWidget(vrnNewsGroupBox);
    layout->addWidget(ttxwSeparator2);
    layout->addWidget(dcNewsGroupBox);
}

// `fillDpzb` adds up the comment columns' widths to work out row heights, so the stretched last
// column counts there with the width it has at the time of the fill.
void Widget::buildDpzbPage(QWidget *page)
{
    dpzbTable = makeTable(DPZB_TABLE);
    // The comments take the width the page has to the right.
    dpzbTable->horizontalHeader()->setStretchLastSection(true);
    connectTable(dpzbTable, DPZB_TABLE, nullptr, QStringLiteral("dpzb"));
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(dpzbTable);
}

// The rows are not kept: this table has no header sort that would need them for a redraw.
void Widget::getpzldFinished(QList<QStringList> data, QString)
{
    fillPzldt(pzldtTable, data);
}

void Widget::getyzydFinished(QList<QStringList> yzydData, QList<QStringList> dcydData)
{
    // What `sortReceived` returns is both kept and shown. Filling from the raw answer instead
    // would leave the kept rows in another order than the one on the screen, and a later sort
    // starts from the kept rows.
    yzydRows = sortReceived(YZYDT_TABLE, yzydData);
    dcydRows = sortReceived(DCYDGGT_TABLE, dcydData);
    fillYzydt(yzydtTable, yzydRows);
    fillDcydggt(dcydggtTable, dcydRows);
}

void Widget::sortTableByColumnYZYD(int column)
{
    sortAndRefill(YZYDT_TABLE, column);
}

void Widget::sortTableByColumnDCYD(int column)
{
    sortAndRefill(DCYDGGT_TABLE, column);
}

void Widget::gettzrlFinished(QJsonArray data)
{
    // The stamp is shown at UTC+8 whatever the machine's time zone: 01:05 UTC reads 09:05. It is
    // set before the check below, so it moves on even when no trading dates are known and the
    // browser keeps its earlier text.
    tzrlLabel->setText(QStringLiteral("重大事件 (更新时间: %1)")
                           .arg(Clock::now().toOffsetFromUtc(8 * 3600).toString(QStringLiteral("MM-dd hh:mm:ss"))));
    if (recentDates.isEmpty())
        return;
    // The last entry is taken as the newest date, so `recentDates` has to be in ascending order.
    // `calendarHtml` leaves out the days before it.
    const QDate newest = QDate::fromString(recentDates.last(), QStringLiteral("yyyy-MM-dd"));
    tzrlBrowser->setHtml(textcap::cappedHtml(calendarHtml(data, newest), textcap::DOCUMENT));
}

void Widget::getjycykFinished(QList<QStringList> data)
{
    // Shown in the order received; a header click sorts by creation time.
    jycykRows = data;
    fillJycyk(jycykTable, jycykRows);
    showRowCount(jycykRows.size());
}

// Whichever cell of the row is clicked, the text comes from column 2. It is read from the table
// and not from `jycykRows`, because a header sort reorders the cells while the kept rows stay in
// the order received, so a row number of the view need not fit the list. A missing cell empties
// the label.
void Widget::jycykClicked(QTableWidgetItem *item)
{
    if (!item || !ui->label_my)
        return;
    const QTableWidgetItem *catalyst = jycykTable->item(item->row(), 2);
    ui->label_my->clear();
    ui->label_my->setTextFormat(Qt::PlainText);
    textcap::setLabelText(ui->label_my, catalyst ? catalyst->text() : QString());
    ui->label_my->setWordWrap(true);
    ui->label_my->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Widget::sortTableByColumnJYCYK(int column)
{
    sortAndRefill(JYCYK_TABLE, column);
}

// `status` picks the kept list, its cap and its view together; anything but "ths" and "vrn" falls
// to the defaults set first.
void Widget::getttxwFinished(QList<QStringList> data1, QString status)
{
    QList<QStringList> *kept = &dfcfNews;
    int cap = dfcfNewsMaxItems;
    QTextBrowser *view = dcNewsBrowser;
    if (status == QLatin1String("ths")) {
        kept = &thsNews;
        cap = newsMaxItems;
        view = thsNewsBrowser;
    } else if (status == QLatin1String("vrn")) {
        kept = &vrnNews;
        cap = newsMaxItems;
        view = vrnNewsBrowser;
    }
    // The merge is done at once and only the writing waits, so no answer is lost when several come
    // within one pass: three flashes handed over singly are merged three times and drawn once. The
    // lambda holds a pointer to the member list, not a copy, and therefore draws the rows as they
    // stand when it runs.
    keepNews(*kept, data1, cap);
    // A source's answer comes whole (`TTXW::ttxwAnswered`); a view asked again within a pass, as by flashes handed
    // over one at a time, is written once, by the latest rows.
    newsdocument::writeOncePerPass(view, [view, kept] { newsdocument::showItems(view, newsItemPage(*kept)); });
}

// The three lists belong together by index: block, comment and time of one entry share a position.
void Widget::getdpzbFinished(QList<QList<QStringList>> data, QStringList commentList, QStringList timeList)
{
    fillDpzb(dpzbTable, data, commentList, timeList);
}
