#include <algorithm>
#include <memory>

#include <QBackingStore>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"
#include "common/inerttextbrowser.h"
#include "common/textcap.h"
#include "mainwindow/news/newsdocument.h"
#include "mainwindow/news/newstables.h"
#include "workers/news/tzrl.h"

namespace {
const QString VRN_PATH = QStringLiteral("/w1/api/index.php");
const QColor BROWN(194, 129, 83);

QStringList flash(int i)
{
    return {QStringLiteral("标题%1").arg(i), QStringLiteral("内容%1").arg(i), QStringLiteral("2024-12-16 10:%1:00").arg(i, 2, 10, QLatin1Char('0'))};
}

Rows flashes(int from, int to)
{
    Rows rows;
    for (int i = from; i < to; ++i)
        rows << flash(i);
    return rows;
}

// Flashes of nothing but characters that escaping makes longer, each text a cell's cap long.
Rows markupFlashes(int count)
{
    Rows rows;
    for (int i = 0; i < count; ++i)
        rows << QStringList{QString::number(i) + QString(textcap::CELL, '<'), QString(textcap::CELL, '&'),
                            QString(textcap::CELL, '"')};
    return rows;
}

// The views are written once the flashes delivered in this pass have all come: this runs that write.
void written()
{
    QCoreApplication::sendPostedEvents();
}

// East Money's answer as its worker sends it, a flash a signal, then the view's write.
void answerOneByOne(Widget *window, const Rows &rows)
{
    for (const QStringList &row : rows)
        window->getttxwFinished({row}, "dc");
    written();
}

// The widths a view's page was laid out at: the viewport's, at each of its resizes.
class ViewportWidths : public QObject
{
public:
    explicit ViewportWidths(QTextBrowser *view) { view->viewport()->installEventFilter(this); }
    QStringList widths;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            widths << QString::number(static_cast<QResizeEvent *>(event)->size().width());
        return false;
    }
};

// What the view's viewport is painted with.
class PaintedRegion : public QObject
{
public:
    explicit PaintedRegion(QWidget *viewport) { viewport->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// The window's pixels of the widget as its backing store holds them (offscreen, an image).
QImage storedPixels(QWidget *widget)
{
    QWidget *window = widget->window();
    const auto *store = static_cast<const QImage *>(window->backingStore()->paintDevice());
    const qreal scale = store->devicePixelRatio();
    const QRect area(widget->mapTo(window, QPoint(0, 0)) * scale, widget->size() * scale);
    return store->copy(area).convertToFormat(QImage::Format_RGB32);
}

Rows yzydRow(const QString &code, const QString &change, const QString &day, const QString &days, const QString &hit)
{
    return {{code, "股", change, day, days, "1", "2", "3", "详情", hit}};
}
}

class TestPagesNews : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void newsKeepsTheLastAndEscapes();
    void keptFlashesAsReceivedOneByOne_data();
    void keptFlashesAsReceivedOneByOne();
    void newsSourcesAndCaps();
    void newsScrollPositionKept();
    void newsRefreshLaysThePageOutOnce_data();
    void newsRefreshLaysThePageOutOnce();
    void newsRefreshIsOneFreshWrite_data();
    void newsRefreshIsOneFreshWrite();
    void newsRefreshEditsOnlyTheFlashesThatChanged();
    void mostlyNewFlashesAreWrittenWholeAndThenEdited();
    void aRefreshPaintsWhatMovedAsAWholePaintWould_data();
    void aRefreshPaintsWhatMovedAsAWholePaintWould();
    void hollowFlashesComingAndGoingReadAsAFreshWrite();
    void commentarySpansAndRefill();
    void calendarFromTheNewestTradingDay();
    void calendarShowsAnEventWhoseContentIsNull();
    void radarPageRequestsAndColours();
    void deviationSortColoursAndKeptOrder();
    void industryMarksAndClick();
    void commentaryPageOnANonTradingDay();
};

void TestPagesNews::initTestCase()
{
    qputenv("TZ", "America/New_York");
    QVERIFY(enterFixture(QDateTime(QDate(2024, 12, 16), QTime(2, 0), Qt::UTC)));
    newWindow();
}

void TestPagesNews::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesNews::init()
{
    window->historyDates = QStringList{"2024-12-13", "2024-12-12"};
    window->recentDates = QStringList{"2024-12-12", "2024-12-13", "2024-12-16"};
    service.clearRoutes();
    service.clearRequests();
    testsupport::closeTimedMessages();
}

void TestPagesNews::newsKeepsTheLastAndEscapes()
{
    window->thsNews.clear();
    for (int i = 0; i < 25; ++i)
        window->getttxwFinished({flash(i)}, "ths");
    QCOMPARE(window->thsNews.size(), 20);
    QCOMPARE(window->thsNews.first(), flash(5));
    QCOMPARE(window->thsNews.last(), flash(24));
    written();
    const QString html = window->thsNewsBrowser->toPlainText();
    QVERIFY(html.indexOf("标题5") < html.indexOf("标题24"));
    QVERIFY(!html.contains("标题4\n"));

    window->getttxwFinished({{"<b>涨停</b>", "a & b", "10:00"}}, "ths");
    written();
    const QString text = window->thsNewsBrowser->toPlainText();
    QVERIFY2(text.contains("<b>涨停</b>"), "markup in a flash shows as text");
    QVERIFY(text.contains("a & b"));

    // The first five listed carry the new mark.
    const QString page = newstables::newsPage(window->thsNews);
    QCOMPARE(page.count("<span class='new-indicator'></span>"), 5);
}

// An answer kept at once keeps what its flashes received one by one keep: each takes out its earlier copy and goes
// to the end, the oldest go past the cap.
void TestPagesNews::keptFlashesAsReceivedOneByOne_data()
{
    QTest::addColumn<Rows>("kept");
    QTest::addColumn<Rows>("fresh");
    QTest::addColumn<int>("cap");
    const QStringList a{"甲", "一", "10:00"}, b{"乙", "二", "10:01"}, c{"丙", "三", "10:02"};
    const QStringList aLater{"甲", "一", "10:05"}, aShort{"甲"}, none{};
    QTest::newRow("all new") << Rows{a, b} << Rows{c} << 50;
    QTest::newRow("received again") << Rows{a, b, c} << Rows{a} << 50;
    QTest::newRow("twice in one answer") << Rows{b} << Rows{a, c, a} << 50;
    QTest::newRow("one headline, other texts") << Rows{a, aShort} << Rows{aLater, a} << 50;
    QTest::newRow("a kept headline, other texts") << Rows{aShort, b, aLater} << Rows{a, c} << 50;
    QTest::newRow("rows of no texts") << Rows{none, a} << Rows{none, b, none} << 50;
    QTest::newRow("past the cap") << Rows{a, b} << Rows{c, a} << 2;
    QTest::newRow("the answer past the cap") << Rows{} << Rows{a, b, c} << 1;
    QTest::newRow("no cap") << Rows{a} << Rows{b} << 0;
    QTest::newRow("nothing fresh") << Rows{a, b, c} << Rows{} << 2;
}

void TestPagesNews::keptFlashesAsReceivedOneByOne()
{
    QFETCH(Rows, kept);
    QFETCH(Rows, fresh);
    QFETCH(int, cap);
    Rows oneByOne = kept;
    for (const QStringList &row : fresh) {
        oneByOne.removeAll(row);
        oneByOne.append(row);
        while (oneByOne.size() > cap)
            oneByOne.removeFirst();
    }
    while (oneByOne.size() > cap)
        oneByOne.removeFirst();
    newstables::keepNews(kept, fresh, cap);
    QCOMPARE(kept, oneByOne);
}

void TestPagesNews::newsSourcesAndCaps()
{
    window->vrnNews.clear();
    window->dfcfNews.clear();
    Rows first, second;
    for (int i = 0; i < 20; ++i) {
        first << flash(i);
        second << flash(100 + i);
    }
    window->getttxwFinished(first, "vrn");
    window->getttxwFinished(second, "vrn");
    QCOMPARE(window->vrnNews, second);
    // A flash received again is kept once, at its latest arrival.
    window->getttxwFinished({flash(105)}, "vrn");
    QCOMPARE(window->vrnNews.size(), 20);
    QCOMPARE(window->vrnNews.count(flash(105)), 1);
    QCOMPARE(window->vrnNews.last(), flash(105));
    // Any other tag goes to East Money's view, which keeps 50.
    for (int i = 0; i < 60; ++i)
        window->getttxwFinished({flash(i)}, i % 2 ? "dc" : "");
    QCOMPARE(window->dfcfNews.size(), 50);
    QCOMPARE(window->dfcfNews.first(), flash(10));
    written();
    QVERIFY(window->dcNewsBrowser->toPlainText().contains("标题59"));
    window->getttxwFinished({}, "ths");
    written();
    QCOMPARE(window->thsNews.isEmpty(), window->thsNewsBrowser->toPlainText().trimmed().isEmpty());
}

void TestPagesNews::newsScrollPositionKept()
{
    window->resize(1600, 900);
    window->show();
    window->runPage(52, false);
    window->dfcfNews.clear();
    Rows rows;
    for (int i = 0; i < 40; ++i)
        rows << flash(i);
    window->getttxwFinished(rows, "dc");
    QApplication::processEvents();
    QScrollBar *bar = window->dcNewsBrowser->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum() / 2);
    const int position = bar->value();
    window->getttxwFinished({flash(40)}, "dc");
    QApplication::processEvents();
    QCOMPARE(bar->value(), position);
    window->hide();
}

void TestPagesNews::newsRefreshLaysThePageOutOnce_data()
{
    QTest::addColumn<Rows>("shown");
    QTest::addColumn<Rows>("answer");
    QTest::newRow("a long page grows") << flashes(0, 40) << flashes(40, 45);
    QTest::newRow("a long page, all new") << flashes(0, 40) << flashes(100, 150);
    QTest::newRow("a first fill, short") << Rows{} << flashes(0, 2);
    QTest::newRow("a first fill, long") << Rows{} << flashes(0, 40);
    QTest::newRow("a short page grows short") << flashes(0, 1) << flashes(1, 2);
    QTest::newRow("a long page then a short one") << flashes(0, 40) << Rows{};
}

// A refresh writes the whole page again: a page that needed the scroll bar keeps it through the write and is laid out
// once, at the width it is shown at; once laid out, a view shows the bar exactly where its page is taller than the
// view, as a fresh view of that page does.
void TestPagesNews::newsRefreshLaysThePageOutOnce()
{
    QFETCH(Rows, shown);
    QFETCH(Rows, answer);
    // On a screen that holds the window (the offscreen one is smaller: the window would be kept within it).
    window->fitToScreen(QRect(0, 0, 1920, 1080), QMargins(1, 25, 1, 1));
    window->resize(1600, 900);
    window->show();
    window->runPage(52, false);
    QTextBrowser *view = window->dcNewsBrowser;
    window->dfcfNews.clear();
    window->getttxwFinished(shown, "dc");
    written();
    QTRY_VERIFY_WITH_TIMEOUT(newsdocument::laidOut(view), 10000);
    QApplication::processEvents();
    QScrollBar *bar = view->verticalScrollBar();
    const bool barBefore = bar->isVisible();
    ViewportWidths widths(view);
    if (answer.isEmpty())
        window->dfcfNews.clear();
    window->getttxwFinished(answer, "dc");
    written();
    QTRY_VERIFY_WITH_TIMEOUT(newsdocument::laidOut(view), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded, 10000);
    QApplication::processEvents();
    const bool tall = view->document()->size().height() > view->viewport()->height();
    QCOMPARE(bar->isVisible(), tall);
    // The page was laid out again only where the bar came or went.
    QVERIFY2(widths.widths.size() <= (barBefore == tall ? 0 : 1),
             qPrintable(QStringLiteral("laid out again at %1").arg(widths.widths.join(' '))));
    window->hide();
}

void TestPagesNews::newsRefreshIsOneFreshWrite_data()
{
    QTest::addColumn<Rows>("shown");
    QTest::addColumn<Rows>("answer");
    // Whether the document stays as it was.
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("nothing new") << flashes(0, 40) << flashes(30, 40) << true;
    QTest::newRow("new flashes") << flashes(0, 40) << flashes(40, 45) << false;
    QTest::newRow("the cap drops the oldest, the marks move") << flashes(0, 48) << flashes(48, 55) << false;
    QTest::newRow("a flash again goes last") << flashes(0, 40) << flashes(25, 26) << false;
    QTest::newRow("markup") << flashes(15, 25) << Rows{{"<b>涨停</b>", "a & b", "10:00"}} << false;
    QTest::newRow("empty parts") << flashes(15, 25)
                                 << Rows{{"<b>涨停</b>", "", ""}, {"", "a & b", "10:00"}, {"", "", "10:01"}} << false;
    QTest::newRow("a flash of no text") << flashes(15, 25) << Rows{{"", "", ""}} << false;
    QTest::newRow("a flash of no text first, the others written again")
        << Rows{{"", "", ""}, flash(1), flash(2)} << Rows{flash(1)} << false;
    QTest::newRow("all new") << flashes(0, 30) << flashes(100, 160) << false;
    // Flashes with empty parts read differently by what stands beside them: first, last and between.
    Rows hollow = flashes(0, 12);
    hollow[0][2].clear();
    hollow[5][0].clear();
    hollow[5][1].clear();
    hollow[6][2].clear();
    hollow[11][1].clear();
    QTest::newRow("hollow flashes move in from the ends") << hollow << flashes(20, 23) << false;
    QTest::newRow("hollow flashes come first and last") << flashes(0, 12) << Rows{hollow[11], flash(3), hollow[0]}
                                                        << false;
    // Cut at a cell's cap, each text, then escaped.
    QTest::newRow("a flash over the cap")
        << flashes(15, 25) << Rows{{"长文", QString(textcap::DOCUMENT, QChar(0x957f)), "10:02"}} << false;
    QTest::newRow("pages over the document's cap")
        << markupFlashes(50)
        << Rows{{QString(textcap::CELL, '>'), "", ""}} << false;
}

// An answer's flashes come one signal each in one pass: the view is written once after them, as a fresh view of
// the kept flashes shows them, and not at all when they change nothing.
void TestPagesNews::newsRefreshIsOneFreshWrite()
{
    QFETCH(Rows, shown);
    QFETCH(Rows, answer);
    QFETCH(bool, unchanged);
    window->dfcfNews.clear();
    for (const QStringList &row : shown)
        window->getttxwFinished({row}, "dc");
    written();
    QTextDocument *doc = window->dcNewsBrowser->document();
    const int revision = doc->revision();
    QSignalSpy writes(window->dcNewsBrowser, &QTextBrowser::textChanged);
    for (const QStringList &row : answer)
        window->getttxwFinished({row}, "dc");
    QCOMPARE(writes.size(), 0);
    written();
    QCOMPARE(writes.size(), unchanged ? 0 : 1);
    QCOMPARE(doc->revision() == revision, unchanged);
    InertTextBrowser fresh;
    fresh.document()->setDefaultFont(doc->defaultFont());
    fresh.setHtml(textcap::cappedHtml(newstables::newsPage(window->dfcfNews), textcap::DOCUMENT));
    QCOMPARE(window->dcNewsBrowser->toHtml(), fresh.toHtml());
    QCOMPARE(window->dcNewsBrowser->toPlainText(), fresh.toPlainText());
}

// Three new flashes on a full view: the flashes that stay keep their place and layout, only the new, the dropped and
// those whose neighbours changed are written.
void TestPagesNews::newsRefreshEditsOnlyTheFlashesThatChanged()
{
    window->dfcfNews.clear();
    answerOneByOne(window.get(), flashes(0, 50));
    QTextDocument *doc = window->dcNewsBrowser->document();
    int added = 0;
    const QMetaObject::Connection counting = connect(doc, &QTextDocument::contentsChange, this,
                                                     [&added](int, int, int n) { added += n; });
    answerOneByOne(window.get(), flashes(50, 53));
    disconnect(counting);
    QVERIFY2(added > 0 && added * 5 < doc->characterCount(),
             qPrintable(QStringLiteral("%1 of %2 characters written").arg(added).arg(doc->characterCount())));
    InertTextBrowser fresh;
    fresh.document()->setDefaultFont(doc->defaultFont());
    fresh.setHtml(newstables::newsPage(window->dfcfNews));
    QCOMPARE(window->dcNewsBrowser->toHtml(), fresh.toHtml());
}

// A refresh that brings more new flashes than it keeps is one whole write (reading each new flash on its own costs
// more); the refresh after it edits that page again.
void TestPagesNews::mostlyNewFlashesAreWrittenWholeAndThenEdited()
{
    window->dfcfNews.clear();
    answerOneByOne(window.get(), flashes(0, 50));
    QTextDocument *doc = window->dcNewsBrowser->document();
    QVector<QVector<int>> changes;
    // Gone with this case, whichever way it ends.
    QObject counting;
    connect(doc, &QTextDocument::contentsChange, &counting, [&changes](int at, int removed, int added) {
        changes.append({at, removed, added});
    });
    const int before = doc->characterCount();
    answerOneByOne(window.get(), flashes(50, 90));
    // Emptied, then written.
    QCOMPARE(changes, (QVector<QVector<int>>{{0, before, 0}, {0, 0, doc->characterCount()}}));
    InertTextBrowser fresh;
    fresh.document()->setDefaultFont(doc->defaultFont());
    fresh.setHtml(newstables::newsPage(window->dfcfNews));
    QCOMPARE(window->dcNewsBrowser->toHtml(), fresh.toHtml());

    changes.clear();
    answerOneByOne(window.get(), flashes(90, 93));
    int added = 0;
    for (const QVector<int> &change : qAsConst(changes))
        added += change.at(2);
    QVERIFY2(added > 0 && added * 5 < doc->characterCount(),
             qPrintable(QStringLiteral("%1 of %2 characters written").arg(added).arg(doc->characterCount())));
    fresh.setHtml(newstables::newsPage(window->dfcfNews));
    QCOMPARE(window->dcNewsBrowser->toHtml(), fresh.toHtml());
}

void TestPagesNews::aRefreshPaintsWhatMovedAsAWholePaintWould_data()
{
    QTest::addColumn<bool>("halfway");
    QTest::newRow("at the top") << false;
    QTest::newRow("scrolled halfway") << true;
}

// New flashes at the top move every shown line by their height: the lines are moved on the screen, only the rest is
// painted, and the view shows what a whole paint shows.
void TestPagesNews::aRefreshPaintsWhatMovedAsAWholePaintWould()
{
    QFETCH(bool, halfway);
    // A window on a large desktop.
    window->fitToScreen(QRect(0, 0, 1920, 1080), QMargins());
    window->resize(1600, 900);
    window->show();
    const auto hidden = qScopeGuard([this] { window->hide(); });
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->ui->radioButton_ttxw->setChecked(true);
    QTextBrowser *view = window->dcNewsBrowser;
    QWidget *viewport = view->viewport();
    QTRY_VERIFY(viewport->height() > 200);
    // The services answer their last 50 flashes newest first: three new ones come in at the top and the three oldest
    // go at the bottom.
    const auto newestFirst = [](int from) {
        Rows rows = flashes(from, from + 50);
        std::reverse(rows.begin(), rows.end());
        return rows;
    };
    window->dfcfNews.clear();
    window->getttxwFinished(newestFirst(0), "dc");
    written();
    QTRY_VERIFY(newsdocument::laidOut(view));
    QScrollBar *bar = view->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > viewport->height());
    bar->setValue(halfway ? bar->maximum() / 2 : 0);
    {
        PaintedRegion settled(viewport);
        viewport->update();
        QTRY_VERIFY(!settled.painted.isEmpty());
    }
    PaintedRegion region(viewport);
    window->getttxwFinished(newestFirst(3), "dc");
    written();
    QTRY_VERIFY(!region.painted.isEmpty());
    // The lines that stayed in view were moved, not painted.
    const QRegion unpainted = QRegion(viewport->rect()).subtracted(region.painted);
    QVERIFY2(unpainted.boundingRect().height() > 40,
             qPrintable(QStringLiteral("painted %1x%2").arg(region.painted.boundingRect().width())
                            .arg(region.painted.boundingRect().height())));
    const QImage shown = storedPixels(viewport);
    viewport->repaint();
    QCOMPARE(shown, storedPixels(viewport));
}

// Answers as hollow services send them, one after another: flashes with one, two or all parts empty come, move and
// go at every place of the view (a flash of no text at all leaves nothing of its own and changes its neighbour);
// after each the view reads as a fresh write of its kept flashes.
void TestPagesNews::hollowFlashesComingAndGoingReadAsAFreshWrite()
{
    QRandomGenerator random(20261217);
    window->thsNews.clear();
    int next = 0;
    for (int answer = 0; answer < 60; ++answer) {
        Rows rows;
        const int count = 1 + int(random.bounded(6));
        for (int i = 0; i < count; ++i) {
            // Now and then a flash listed before comes again.
            QStringList row = random.bounded(4) == 0 && next > 0 ? flash(int(random.bounded(next))) : flash(next++);
            for (QString &part : row)
                if (random.bounded(3) == 0)
                    part.clear();
            rows << row;
        }
        for (const QStringList &row : rows)
            window->getttxwFinished({row}, "ths");
        written();
        InertTextBrowser fresh;
        fresh.document()->setDefaultFont(window->thsNewsBrowser->document()->defaultFont());
        fresh.setHtml(newstables::newsPage(window->thsNews));
        QVERIFY2(window->thsNewsBrowser->toHtml() == fresh.toHtml(), qPrintable(QStringLiteral("answer %1").arg(answer)));
    }
}

void TestPagesNews::commentarySpansAndRefill()
{
    QTableWidget *table = window->dpzbTable;
    QCOMPARE(table->columnCount(), 10);
    QCOMPARE(table->horizontalHeaderItem(5)->text(), QString());
    window->getdpzbFinished({{{"300024", "机器人", "10.02"}, {"002527", "新时达", "-1.5"}, {"603728", "鸣志", "0"}},
                             {{"600030", "中信证券", "3.1"}, {"601688", "华泰证券", ""}}},
                            {"机器人走强", "券商拉升"}, {"09:30", "12:00"});
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->rowSpan(0, 3), 3);
    QCOMPARE(table->rowSpan(0, 4), 3);
    QCOMPARE(table->columnSpan(0, 4), 6);
    QCOMPARE(table->rowSpan(3, 3), 2);
    QCOMPARE(table->item(3, 4)->text(), QString("券商拉升"));
    QCOMPARE(table->item(0, 3)->text(), QString("09:30"));
    QCOMPARE(column(table, 0), (QStringList{"300024", "002527", "603728", "600030", "601688"}));
    QCOMPARE(foreground(table, 0, 2), RED);
    QCOMPARE(foreground(table, 1, 2), GREEN);
    QCOMPARE(foreground(table, 2, 2), GREEN);
    QCOMPARE(foreground(table, 0, 4), QColor(192, 132, 58));

    // A comment without stocks gets a row of its own; nothing of the first fill stays.
    window->getdpzbFinished({{}, {{"600030", "中信证券", "3.1"}}}, {"早盘震荡", "券商拉升"}, {"09:30", "12:00"});
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->rowSpan(0, 3), 1);
    QCOMPARE(table->rowSpan(1, 4), 1);
    QCOMPARE(table->item(0, 4)->text(), QString("早盘震荡"));
    QVERIFY(!table->item(0, 0));
    QCOMPARE(table->item(1, 0)->text(), QString("600030"));
    window->getdpzbFinished({}, {}, {});
    QCOMPARE(table->rowCount(), 0);
}

void TestPagesNews::calendarFromTheNewestTradingDay()
{
    const QJsonArray december = QJsonDocument::fromJson(FakeService::fixture("news/tzrl_2024-12.json")).object()
                                    .value("data").toArray();
    window->gettzrlFinished(tzrl::sortedByDate(december));
    QCOMPARE(window->tzrlLabel->text(), QString("重大事件 (更新时间: 12-16 10:00:00)"));
    const QString text = window->tzrlBrowser->toPlainText();
    QVERIFY(!text.contains("12月10日"));
    QVERIFY(text.indexOf("12月16日 星期一") < text.indexOf("12月20日 星期五"));
    // Events newest-listed first, numbered from 1.
    QVERIFY(text.indexOf("【1】C") < text.indexOf("【2】B"));
    QVERIFY(text.indexOf("【2】B") < text.indexOf("【3】A"));
    QVERIFY(window->tzrlBrowser->toHtml().contains("font-weight:600") || window->tzrlBrowser->toHtml().contains("font-weight:700"));
}

void TestPagesNews::calendarShowsAnEventWhoseContentIsNull()
{
    // The community writes an empty text as null: the event is shown, and the run is no failure.
    Services::setValue(Keys::COMMUNITY_TIMELINE_COOKIE, QStringLiteral("HMACCOUNT=9C3E51B0F47A82D6; SESSION=c2Vzc2lvbg=="));
    service.route(tzrl::PATH, {{"$body", "\"2024-12\""}},
                  R"({"errCode":"0","data":[{"date":"2024-12-20","list":[{"title":"议息会议","content":null}]}]})");
    service.route(tzrl::PATH, {{"$body", "\"2025-01\""}}, R"({"errCode":"0","data":[]})");
    testsupport::LogCapture log;
    choose(window->ui->radioButton_tzrl, "2024-12-16");
    QTRY_VERIFY_WITH_TIMEOUT(window->tzrlBrowser->toPlainText().contains(QStringLiteral("【1】议息会议")), 10000);
    QCOMPARE(service.requestsTo(tzrl::PATH).size(), 2);
    QVERIFY2(!log.contains("calendar") && !log.contains(tzrl::PATH), qPrintable(log.lines().join('\n')));
}

void TestPagesNews::radarPageRequestsAndColours()
{
    service.routeFile(VRN_PATH, {{"a", "Radar"}}, "news/pzld_radar.json");
    service.routeFile(VRN_PATH, {{"a", "GetPianLiZhi_Index"}}, "news/yzyd_index.json");
    service.routeFile(VRN_PATH, {{"a", "GetPianLiZhi_Many"}}, "news/yzyd_many.json");
    choose(window->ui->radioButton_pzld, "2024-12-14");
    QTRY_COMPARE(window->pzldtTable->rowCount(), 3);
    QTRY_COMPARE(window->dcydggtTable->rowCount(), 2);
    QStringList targets;
    for (const RecordedRequest &r : service.requestsTo(VRN_PATH))
        targets << QString::fromUtf8(r.target);
    QVERIFY(targets.contains("/w1/api/index.php?st=30&a=Radar&Index=0&c=HomeDingPan&VerSion=5.13.0.2&"));
    QTableWidget *radar = window->pzldtTable;
    QCOMPARE(column(radar, 2), (QStringList{"10:00:00", "10:10:00", "--"}));
    QCOMPARE(foreground(radar, 0, 1), ORANGE);
    QCOMPARE(foreground(radar, 1, 1), QColor());
    QCOMPARE(foreground(radar, 0, 3), RED);
    QCOMPARE(foreground(radar, 1, 3), GREEN);
    QCOMPARE(foreground(radar, 2, 3), RED);
    QCOMPARE(window->pzldGroupBox->title(), QString("盘中雷达"));
    QCOMPARE(window->yzydGroupBox->title(), QString("严重异动"));
    QCOMPARE(window->dcydGroupBox->title(), QString("多次异动"));
}

void TestPagesNews::deviationSortColoursAndKeptOrder()
{
    window->yzydSortColumn = 2;
    window->yzydtTable->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    Rows index = yzydRow("300024", "9.98", "次日", "2", "是") + yzydRow("600519", "-2.1", "当日", "10", "否")
                 + yzydRow("688012", "10.02", "当日", "3", "是") + yzydRow("301001", "0", "次日", "1", "否");
    Rows many{{"600001", "甲", "第10日", "18.5", "12.5 | 3.1%", "15.2 | -0.5%", "临近"},
              {"300002", "乙", "第2日", "-3", "9.8 | -1.2%", "15.2 | 0.5%", "已异动"},
              {"600003", "丙", "第3日", "0", "10 | 1%", "9 | 1%", "x"}};
    window->getyzydFinished(index, many);
    QTableWidget *t = window->yzydtTable;
    QCOMPARE(column(t, 2), (QStringList{"10.02", "9.98", "0", "-2.1"}));
    QCOMPARE(foreground(t, 0, 2), RED);
    QCOMPARE(foreground(t, 2, 2), GREEN);
    QCOMPARE(foreground(t, 3, 2), GREEN);
    QCOMPARE(foreground(t, 1, 3), QColor(133, 185, 230));
    QCOMPARE(foreground(t, 0, 3), QColor(245, 154, 35));
    QCOMPARE(foreground(t, 0, 9), RED);
    QCOMPARE(foreground(t, 2, 9), BROWN);
    QCOMPARE(foreground(t, 1, 1), ORANGE);
    QCOMPARE(foreground(t, 2, 1), ORANGE);
    QCOMPARE(foreground(t, 0, 1), QColor());
    QCOMPARE(foreground(t, 0, 6), BROWN);
    QTableWidget *d = window->dcydggtTable;
    QCOMPARE(column(d, 3), (QStringList{"18.5", "0", "-3"}));
    QCOMPARE(foreground(d, 2, 3), GREEN);
    QCOMPARE(foreground(d, 0, 5), GREEN);
    QCOMPARE(foreground(d, 2, 5), RED);
    QCOMPARE(foreground(d, 0, 4), BROWN);
    QCOMPARE(foreground(d, 2, 1), ORANGE);

    // Day numbers, not texts; then the price before "|".
    d->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    window->sortTableByColumnDCYD(2);
    QCOMPARE(column(d, 2), (QStringList{"第10日", "第3日", "第2日"}));
    d->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
    window->sortTableByColumnDCYD(4);
    QCOMPARE(column(d, 4), (QStringList{"12.5 | 3.1%", "10 | 1%", "9.8 | -1.2%"}));

    // The chosen order survives the next refresh.
    t->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
    window->sortTableByColumnYZYD(4);
    window->getyzydFinished(index, many);
    QCOMPARE(column(t, 4), (QStringList{"10", "3", "2", "1"}));
    QCOMPARE(column(d, 4), (QStringList{"12.5 | 3.1%", "10 | 1%", "9.8 | -1.2%"}));
}

void TestPagesNews::industryMarksAndClick()
{
    const Rows rows{{"新 人形机器人", "2024-12-15 09:30:00", "特斯拉发布", "[\"https://img.example.cn/a.png\"]"},
                    {"热 固态电池", "2024-12-16 10:00:00", "政策<b>支持</b>", "[]"},
                    {"新型储能", "2024-12-14 08:00:00", "储能", "[]"},
                    {"低空经济", "bad", "试点", "[]"}};
    window->getjycykFinished(rows);
    QTableWidget *t = window->jycykTable;
    QCOMPARE(t->rowCount(), 4);
    QCOMPARE(window->ui->lineEdit_num->text(), QString("4"));
    QCOMPARE(foreground(t, 0, 0), QColor(249, 53, 52));
    QCOMPARE(foreground(t, 1, 0), QColor(255, 111, 0));
    QCOMPARE(foreground(t, 2, 0), QColor(249, 53, 52));
    QCOMPARE(foreground(t, 3, 0), QColor());
    QCOMPARE(t->item(0, 3)->text(), QString("点击查看详情"));
    QCOMPARE(foreground(t, 0, 3), QColor(68, 138, 255));
    QCOMPARE(t->item(0, 3)->data(Qt::UserRole).toString(), rows.at(0).at(3));
    QVERIFY(!t->horizontalHeader()->isSortIndicatorShown());

    // Only the creation time sorts, newest first; another column draws the same rows.
    window->sortTableByColumnJYCYK(0);
    QCOMPARE(column(t, 0), (QStringList{"新 人形机器人", "热 固态电池", "新型储能", "低空经济"}));
    window->sortTableByColumnJYCYK(1);
    QCOMPARE(column(t, 1).first(), QString("2024-12-16 10:00:00"));
    QCOMPARE(t->item(0, 3)->data(Qt::UserRole).toString(), QString("[]"));

    emit t->itemClicked(t->item(0, 0));
    QCOMPARE(window->ui->label_my->text(), QString("政策<b>支持</b>"));
    QCOMPARE(window->ui->label_my->textFormat(), Qt::PlainText);
}

void TestPagesNews::commentaryPageOnANonTradingDay()
{
    service.routeFile(VRN_PATH, {{"a", "ZhiBoContent"}}, "news/dpzb_comments.json");
    window->getdpzbFinished({{{"600030", "中信证券", "3.1"}}}, {"旧的"}, {"09:30"});
    choose(window->ui->radioButton_dpzb, "2024-12-14");
    QCOMPARE(testsupport::timedMessages().contains("周末和节假日为非开盘时间!"), true);
    QCOMPARE(window->dpzbTable->rowCount(), 1);
    choose(window->ui->radioButton_dpzb, "2024-12-13");
    QTRY_COMPARE(window->dpzbTable->rowCount(), 5);
    bool history = false;
    for (const RecordedRequest &r : service.requestsTo(VRN_PATH))
        history = history || r.target.endsWith("c=HisConceptionPoint&PhoneOSNew=1&index=0&Date=2024-12-13");
    QVERIFY(history);
}

QTEST_MAIN(TestPagesNews)
#include "tst_pages-news.moc"
