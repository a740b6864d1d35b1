/*
 * Checks the main window's form and frame: the widgets setupUi creates, the pages and the radio
 * buttons that select them, keyboard movement through the page list, repainting, and the widths,
 * captions and starting values of the bars. Two cases run setupUi on a bare QWidget to see the
 * form alone; the others share one shown Widget made in initTestCase. State therefore carries over
 * from case to case, and the order of the slots matters: the case that expects no button checked
 * has to come before those that check one. Expected widths are computed from the screen and from
 * size hints, so they fit narrow and wide screens.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QScrollBar>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

namespace {
// One expected widget of the form. A null caption skips the text check, while an empty one demands
// that the text is empty, as for labels filled in later. inFrame tells whether the direct parent
// is the widget named frame or the window itself.
struct Field
{
    const char *name;
    const char *className;
    const char *caption; // null: the form sets none
    bool inFrame;
};

// Every field of the form, in declaration order.
const Field FIELDS[] = {
    {"radioButton_jx", "QRadioButton", u8"精选*", false},
    {"lineEdit_find", "QLineEdit", nullptr, false},
    {"pushButton_find", "QPushButton", u8"搜索", false},
    {"checkBox_st", "QCheckBox", u8"过滤ST", false},
    {"checkBox_kc", "QCheckBox", u8"过滤科创", false},
    {"label", "QLabel", u8"个股数量:", false},
    {"lineEdit_num", "QLineEdit", nullptr, false},
    {"tableWidget1", "QTableWidget", nullptr, false},
    {"tableWidget2", "QTableWidget", nullptr, false},
    {"tableWidget3", "QTableWidget", nullptr, false},
    {"label_wexme", "QLabel", u8"", false},
    {"pushButton_excel", "QPushButton", u8"excel导出", false},
    {"pushButton_zxg", "QPushButton", u8"导出通达信blk", false},
    {"pushButton_dzh", "QPushButton", u8"导出大智慧blk", false},
    {"pushButton_ths", "QPushButton", u8"导出同花顺txt", false},
    {"pushButton_name", "QPushButton", u8"代码txt导出", false},
    {"checkBox_bjs", "QCheckBox", u8"过滤北交", false},
    {"checkBox_cyb", "QCheckBox", u8"过滤创业", false},
    {"checkBox_tdx", "QCheckBox", u8"联动通达信", false},
    {"radioButton_rq", "QRadioButton", u8"人气榜*", false},
    {"radioButton_fk", "QRadioButton", u8"最强风口*", false},
    {"radioButton_lhb", "QRadioButton", u8"游资龙虎榜", false},
    {"checkBox_sx", "QCheckBox", u8"自动刷新", false},
    {"comboBox_time", "QComboBox", nullptr, false},
    {"label_s", "QLabel", u8"秒", false},
    {"radioButton_zrzt", "QRadioButton", u8"昨日涨停表现*", false},
    {"radioButton_lbtt", "QRadioButton", u8"龙头晋级*", false},
    {"label_qingxu", "QLabel", u8"市场情绪:", false},
    {"label_qiangdu", "QLabel", u8"", false},
    {"label_sz", "QLabel", u8"上涨:", false},
    {"label_xd", "QLabel", u8"下跌:", false},
    {"label_szNum", "QLabel", u8"", false},
    {"label_xdNum", "QLabel", u8"", false},
    {"pushButton_wex_aboutme", "QPushButton", u8"关于软件", false},
    {"pushButton_dashangme", "QPushButton", u8"联系作者", false},
    {"label_zb", "QLabel", u8"炸板:", false},
    {"label_zbNum", "QLabel", u8"", false},
    {"label_zt", "QLabel", u8"实际涨停:", false},
    {"label_ztNum", "QLabel", u8"", false},
    {"label_dt", "QLabel", u8"实际跌停:", false},
    {"label_dtNum", "QLabel", u8"", false},
    {"dateEdit", "QDateEdit", nullptr, false},
    {"label_ln", "QLabel", u8"实时量能:", false},
    {"label_lnNum", "QLabel", u8"", false},
    {"label_path", "QLabel", u8"默认保存路径:", false},
    {"lineEdit_path", "QLineEdit", nullptr, false},
    {"pushButton_path", "QPushButton", u8"更改", false},
    {"label_fileName", "QLabel", u8"默认文件名称:", false},
    {"lineEdit_fileName", "QLineEdit", nullptr, false},
    {"pushButton_fileName", "QPushButton", u8"更改", false},
    {"pushButton_nameSave", "QPushButton", u8"保存", false},
    {"frame", "QFrame", nullptr, false},
    {"checkBox_qbk", "QCheckBox", u8"", true},
    {"label_bkNums", "QLabel", u8"导出前:", true},
    {"spinBox1", "QSpinBox", nullptr, true},
    {"label_3", "QLabel", u8"个板块", true},
    {"checkBox_qgg", "QCheckBox", u8"", true},
    {"label_ggNum", "QLabel", u8"板块前:", true},
    {"spinBox2", "QSpinBox", nullptr, true},
    {"label_5", "QLabel", u8"个股票", true},
    {"checkBox_ds", "QCheckBox", u8"", true},
    {"label_ds", "QLabel", u8"定时:", true},
    {"comboBox_ds", "QComboBox", nullptr, true},
    {"label_s_2", "QLabel", u8"秒", true},
    {"label_waring", "QLabel", u8"", false},
    {"radioButton_bkld", "QRadioButton", u8"板块轮动*", false},
    {"radioButton_todayLy", "QRadioButton", u8"今日龙一*", false},
    {"radioButton_zb", "QRadioButton", u8"炸板*", false},
    {"radioButton_dtb", "QRadioButton", u8"跌停板*", false},
    {"radioButton_tck", "QRadioButton", u8"题材库*", false},
    {"radioButton_vrn", "QRadioButton", u8"涨停复盘图", false},
    {"radioButton_sslh", "QRadioButton", u8"实时龙虎榜*", false},
    {"radioButton_jjqc", "QRadioButton", u8"竞价抢筹*", false},
    {"radioButton_jiucai", "QRadioButton", u8"韭菜公社异动", false},
    {"radioButton_thszt", "QRadioButton", u8"同花顺涨停*", false},
    {"radioButton_yzdx", "QRadioButton", u8"游资动向", false},
    {"radioButton_one_jx", "QRadioButton", u8"一字异动", false},
    {"radioButton_jjxg", "QRadioButton", u8"早盘竞价*", false},
    {"pushButton_bkName", "QPushButton", u8"按板块名导出通达信自定义板块", false},
    {"pushButton_rqsjd", "QPushButton", u8"日期段导出csv", false},
    {"radioButton_qjtj", "QRadioButton", u8"区间统计*", false},
    {"radioButton_hxlh", "QRadioButton", u8"核心龙虎", false},
    {"checkBox_ckzd", "QCheckBox", u8"窗口置顶", false},
    {"radioButton_csm", "QRadioButton", u8"明天炒什么*", false},
    {"radioButton_lhxw", "QRadioButton", u8"龙虎席位", false},
    {"radioButton_pzld", "QRadioButton", u8"雷达\\异动*", false},
    {"checkBox_ths", "QCheckBox", u8"联动同花顺", false},
    {"pushButton_bjtdx", "QPushButton", u8"标记通达信", false},
    {"radioButton_vrnzt", "QRadioButton", u8"VRN涨停*", false},
    {"radioButton_bkztld", "QRadioButton", u8"VRN板块轮动", false},
    {"radioButton_A", "QRadioButton", u8"A股概念板", false},
    {"pushButton_settings", "QPushButton", u8"软件设置", false},
    {"radioButton_yzdx2", "QRadioButton", u8"游资动向2", false},
    {"radioButton_xgbzt", "QRadioButton", u8"选股宝涨停*", false},
    {"radioButton_bkztldxgb", "QRadioButton", u8"选股宝板块轮动*", false},
    {"radioButton_xgbrdjd", "QRadioButton", u8"选股宝热点解读*", false},
    {"radioButton_thsztjj", "QRadioButton", u8"通达信扫雷宝", false},
    {"radioButton_brxg", "QRadioButton", u8"百日新高", false},
    {"label_ycln", "QLabel", u8"预测量能:", false},
    {"label_yclnData", "QLabel", u8"", false},
    {"radioButton_aggdNum", "QRadioButton", u8"A股股东数", false},
    {"radioButton_agvrnztyy", "QRadioButton", u8"A股涨停原因", false},
    {"checkBox_showK", "QCheckBox", u8"显示日k线", false},
    {"radioButton_ssdp", "QRadioButton", u8"实时盯盘*", false},
    {"checkBox_zhuban", "QCheckBox", u8"过滤主板", false},
    {"radioButton_bkdj", "QRadioButton", u8"板块叠加*", false},
    {"radioButton_ztb", "QRadioButton", u8"涨停板*", false},
    {"radioButton_ssdd", "QRadioButton", u8"主力资金透视*", false},
    {"radioButton_fplztyy", "QRadioButton", u8"复盘啦涨停原因", false},
    {"radioButton_zxg", "QRadioButton", u8"自选股*", false},
    {"radioButton_dcznxg", "QRadioButton", u8"东财智能选股*", false},
    {"radioButton_ltjj", "QRadioButton", u8"连板天梯*", false},
    {"radioButton_dpzb", "QRadioButton", u8"大盘直播*", false},
    {"radioButton_tzrl", "QRadioButton", u8"投资日历", false},
    {"radioButton_ttxw", "QRadioButton", u8"头条新闻*", false},
    {"radioButton_clszt", "QRadioButton", u8"财联社涨停*", false},
    {"radioButton_jjfd", "QRadioButton", u8"竞价封单*", false},
    {"radioButton_fxb", "QRadioButton", u8"风向标*", false},
    {"radioButton_zdjk", "QRadioButton", u8"重点监控", false},
    {"radioButton_pmsl", "QRadioButton", u8"盘面梳理", false},
    {"radioButton_scqx", "QRadioButton", u8"市场情绪", false},
    {"label_fbl", "QLabel", u8"封板率:", false},
    {"label_fblNum", "QLabel", u8"", false},
    {"radioButton_thslhb", "QRadioButton", u8"同花顺龙虎榜", false},
    {"label_my", "QLabel", u8"", false},
    {"pushButton_sxAll", "QPushButton", u8"刷新数据", false},
    {"radioButton_ztgjj", "QRadioButton", u8"涨停股竞价*", false},
    {"radioButton_jybkld", "QRadioButton", u8"韭研板块轮动", false},
    {"radioButton_jycyk", "QRadioButton", u8"韭研产业库*", false},
    {"checkBox_znz", "QCheckBox", u8"联动指南针", false},
    {"checkBox_dfcf", "QCheckBox", u8"联动东方财富", false},
    {"radioButton_thswcxg", "QRadioButton", u8"同花顺问财选股*", false},
    {"pushButton_bjths", "QPushButton", u8"标记同花顺", false},
};

// The expected pairing of button and page, written out here so that the program's own page rows
// are compared with something independent of them. The numbers run from 0 to 57 without 48, which
// no button selects, so there are 57 entries.
struct Radio
{
    const char *name;
    int page;
};

// Which page each radio button selects; rows and pages are unrelated.
const Radio RADIOS[] = {
    {"radioButton_jx", 0},
    {"radioButton_lbtt", 1},
    {"radioButton_zrzt", 2},
    {"radioButton_rq", 3},
    {"radioButton_fk", 4},
    {"radioButton_lhb", 5},
    {"radioButton_bkld", 6},
    {"radioButton_todayLy", 7},
    {"radioButton_ztb", 8},
    {"radioButton_zb", 9},
    {"radioButton_dtb", 10},
    {"radioButton_tck", 11},
    {"radioButton_vrn", 12},
    {"radioButton_sslh", 13},
    {"radioButton_jjxg", 14},
    {"radioButton_thszt", 15},
    {"radioButton_jiucai", 16},
    {"radioButton_qjtj", 17},
    {"radioButton_hxlh", 18},
    {"radioButton_lhxw", 19},
    {"radioButton_yzdx", 20},
    {"radioButton_csm", 21},
    {"radioButton_pzld", 22},
    {"radioButton_one_jx", 23},
    {"radioButton_vrnzt", 24},
    {"radioButton_ztgjj", 25},
    {"radioButton_A", 26},
    {"radioButton_yzdx2", 27},
    {"radioButton_bkztld", 28},
    {"radioButton_xgbzt", 29},
    {"radioButton_bkztldxgb", 30},
    {"radioButton_xgbrdjd", 31},
    {"radioButton_jjqc", 32},
    {"radioButton_thsztjj", 33},
    {"radioButton_brxg", 34},
    {"radioButton_aggdNum", 35},
    {"radioButton_agvrnztyy", 36},
    {"radioButton_ssdp", 37},
    {"radioButton_bkdj", 38},
    {"radioButton_fplztyy", 39},
    {"radioButton_zdjk", 40},
    {"radioButton_fxb", 41},
    {"radioButton_scqx", 42},
    {"radioButton_thslhb", 43},
    {"radioButton_ssdd", 44},
    {"radioButton_pmsl", 45},
    {"radioButton_dcznxg", 46},
    {"radioButton_ltjj", 47},
    {"radioButton_jybkld", 49},
    {"radioButton_tzrl", 50},
    {"radioButton_jycyk", 51},
    {"radioButton_ttxw", 52},
    {"radioButton_zxg", 53},
    {"radioButton_clszt", 54},
    {"radioButton_jjfd", 55},
    {"radioButton_thswcxg", 56},
    {"radioButton_dpzb", 57},
};

// Joins the log's connect warnings with the lines that mention connectSlotsByName, Qt's complaint
// about a slot named on_object_signal that matches no object or signal. The callers want the list
// empty, so its order does not matter; its lines serve as the failure message.
QStringList slotWarnings(const testsupport::LogCapture &log)
{
    QStringList out = log.connectWarnings();
    for (const QString &line : log.lines())
        if (line.contains(QLatin1String("connectSlotsByName")))
            out.append(line);
    return out;
}
}

namespace {
// The form's page buttons, in the list beside the pages.
QList<QRadioButton *> pageButtons(const QWidget *window)
{
    const auto *list = window->findChild<QWidget *>(QStringLiteral("pageListButtons"));
    // Direct children only, so a radio button nested deeper in the list would not count. Without
    // the list widget the result is empty rather than a crash, and the size check in
    // opensOnFirstPageWithNothingChecked then fails.
    return list ? list->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly) : QList<QRadioButton *>();
}
}

// QtTest runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot it is named after. A new case that checks a radio button or
// changes a box belongs after the cases that look at the untouched window.
class TestForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void formFieldsAsDesigned();
    void namedWindowKeepsItsName();
    void opensWithoutConnectWarnings();
    void pageStackHoldsEveryPage();
    void opensOnFirstPageWithNothingChecked();
    void radioButtonSelectsItsPage_data();
    void radioButtonSelectsItsPage();
    void arrowKeysWalkThePagesAndTheListFollows();
    void pageSwitchRepaintsOnlyThePages();
    void toolTipsShowCaptions();
    void bottomBarWidths_data();
    void bottomBarWidths();
    void narrowScreenKeepsTheBarsOnScreen();
    void bottomBarStartingState();
    void refreshIntervalChoices();
    void headerButtonsStyled();
    void pageBuilderHookGivesContainers();

private:
    FakeService service;
    Widget *window = nullptr;
    // Kept from initTestCase, where the log capture is a local, for the case that judges the
    // warnings later.
    QStringList startWarnings;
};

void TestForm::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    // Created before the window, because the automatic slot connections are made during its
    // construction and their warnings would be missed otherwise. The fake service and the silent
    // presenter are set up earlier still, so nothing the constructor starts can run ahead of them.
    testsupport::LogCapture log;
    window = new Widget;
    window->show();
    // Later cases read laid-out widths, keyboard focus and paint events, which need a window that
    // is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    startWarnings = slotWarnings(log);
}

void TestForm::cleanupTestCase()
{
    delete window;
}

void TestForm::formFieldsAsDesigned()
{
    // A plain QWidget shows what setupUi alone produces, before Widget moves anything: in the
    // finished window the form tables lie inside page 0, while here they must be direct children
    // of the host. The host owns the created widgets, and form only holds pointers to them.
    QWidget host;
    Ui_Widget form;
    form.setupUi(&host);
    QCOMPARE(host.objectName(), QStringLiteral("Widget"));
    QCOMPARE(host.size(), QSize(1669, 753));
    QCOMPARE(host.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(host.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QFrame *frame = host.findChild<QFrame *>(QStringLiteral("frame"));
    QVERIFY(frame);
    int count = 0;
    for (const Field &field : FIELDS) {
        ++count;
        const QString name = QLatin1String(field.name);
        QWidget *widget = host.findChild<QWidget *>(name);
        QVERIFY2(widget, field.name);
        // Compares the exact class name. A qobject_cast would also accept a subclass.
        QVERIFY2(qstrcmp(widget->metaObject()->className(), field.className) == 0, field.name);
        // Tests the direct parent, since findChild searches at any depth and would find a widget
        // put in the wrong container.
        QVERIFY2(widget->parentWidget() == (field.inFrame ? frame : &host), field.name);
        if (!field.caption)
            continue;
        QString text;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else
            QFAIL(field.name);
        QVERIFY2(text == QString::fromUtf8(field.caption), field.name);
    }
    // The loop can only notice widgets that are missing from the form. The count notices a row
    // lost from FIELDS, and the next line a radio button that the form has gained or lost.
    QCOMPARE(count, 133);
    QCOMPARE(host.findChildren<QRadioButton *>().size(), 57);
    // The backslash is a single character in the caption, though it is written doubled in the
    // source.
    QCOMPARE(form.radioButton_pzld->text(), QStringLiteral("雷达\\异动*"));
    QCOMPARE(form.radioButton_jx->font().pointSize(), 10);
    QCOMPARE(form.checkBox_st->font().pointSize(), 9);
    QCOMPARE(form.spinBox1->maximum(), 100);
    QCOMPARE(form.spinBox2->maximum(), 3000);
    QCOMPARE(form.tableWidget3->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(form.frame->frameShape(), QFrame::StyledPanel);
}

void TestForm::namedWindowKeepsItsName()
{
    QWidget host;
    // Named before setupUi, which sets the name Widget only on a host whose name is empty, as the
    // case above shows.
    host.setObjectName(QStringLiteral("mine"));
    Ui_Widget form;
    form.setupUi(&host);
    QCOMPARE(host.objectName(), QStringLiteral("mine"));
}

void TestForm::opensWithoutConnectWarnings()
{
    QVERIFY2(startWarnings.isEmpty(), qPrintable(startWarnings.join('\n')));
    // Every slot named after a form widget has that widget and signal.
    const QMetaObject *meta = window->metaObject();
    // Starts at methodOffset to skip the methods inherited from QWidget and QObject, leaving those
    // Widget declares itself.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QByteArray name = meta->method(i).name();
        if (!name.startsWith("on_radioButton_") && !name.startsWith("on_pushButton_"))
            continue;
        // Cuts the object name out of on_object_signal by taking the last underscore as the end,
        // because object names contain underscores too. For on_pushButton_wex_aboutme_clicked the
        // last underscore is at index 25, so 22 characters from index 3 give
        // pushButton_wex_aboutme.
        const QByteArray object = name.mid(3, name.lastIndexOf('_') - 3);
        // Looks for the widget alone. A slot whose widget exists but lacks the signal shows up in
        // the start warnings instead.
        QVERIFY2(window->findChild<QObject *>(QString::fromLatin1(object)), name.constData());
    }
}

void TestForm::pageStackHoldsEveryPage()
{
    QCOMPARE(window->pageStack->count(), PAGE_COUNT);
    // The pages in one stack inside one area, which scrolls only a page the window has no room for.
    auto *area = window->findChild<QScrollArea *>(QStringLiteral("pageArea"));
    QVERIFY(area);
    // A layout's parentWidget is the widget it is installed on, so this says that the scroll area
    // holds the whole stack and not a single page.
    QCOMPARE(area->widget(), window->pageStack->parentWidget());
    for (int i = 0; i < PAGE_COUNT; ++i)
        QCOMPARE(window->pageStack->widget(i), window->pageWidget(i));
    // One past the last valid index must give null.
    QVERIFY(!window->pageWidget(PAGE_COUNT));
    // One row for each radio button. The empty page takes a place in the stack but has no row, so
    // code that looks up a page's row has to be ready for null.
    QCOMPARE(pageRows().size(), 57);
    QVERIFY(!pageRowAt(EMPTY_PAGE));
}

void TestForm::opensOnFirstPageWithNothingChecked()
{
    QCOMPARE(window->pageStack->currentIndex(), 0);
    const QList<QRadioButton *> buttons = pageButtons(window);
    QCOMPARE(buttons.size(), 57);
    // Page 0 is shown at the start without its own button, radioButton_jx, being checked either.
    // This holds only while no earlier case has touched the buttons.
    for (QRadioButton *button : buttons)
        QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
    // The three form tables sit on page 0.
    QVERIFY(window->pageWidget(0)->isAncestorOf(window->ui->tableWidget1));
    QVERIFY(window->pageWidget(0)->isAncestorOf(window->ui->tableWidget3));
}

void TestForm::radioButtonSelectsItsPage_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("page");
    for (const Radio &radio : RADIOS)
        QTest::newRow(radio.name) << QString::fromLatin1(radio.name) << radio.page;
}

void TestForm::radioButtonSelectsItsPage()
{
    QFETCH(QString, radio);
    QFETCH(int, page);
    auto *button = window->findChild<QRadioButton *>(radio);
    QVERIFY(button);
    // Compares the program's own row with the table above before the button is used, so a wrong
    // number is told apart from a button that fails to switch.
    QCOMPARE(pageRowOf(radio)->page, page);
    // setChecked emits toggled but not clicked, so the page has to follow the checked state and
    // not just a mouse click. Arrow keys and calls from code rely on the same path.
    button->setChecked(true);
    QCOMPARE(window->pageStack->currentIndex(), page);
    // Adds up the bools to show that checking one button has unchecked the one from the previous
    // data row.
    int checked = 0;
    for (QRadioButton *other : pageButtons(window))
        checked += other->isChecked();
    QCOMPARE(checked, 1);
}

// The page list scrolls where the window is short (the offscreen screen is): the arrow keys walk the page buttons as
// before, each page they check is shown, and its button stays in the list's view.
void TestForm::arrowKeysWalkThePagesAndTheListFollows()
{
    auto *list = window->findChild<QScrollArea *>(QStringLiteral("pageList"));
    QVERIFY(list);
    // A condition for the rest of the case: if the whole list fitted, every button would be in
    // view without any scrolling and the checks below would prove nothing.
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    // The keys go to the focused button of the active window.
    QApplication::setActiveWindow(window);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    // Maps the button's rectangle to the viewport's coordinates. The viewport must contain all of
    // it, so a button cut off at the edge counts as not in view.
    const auto inView = [list](QWidget *button) {
        const QRect seen(button->mapTo(list->viewport(), QPoint(0, 0)), button->size());
        return list->viewport()->rect().contains(seen);
    };
    // Neighbours in the list, not in page numbers: Down from radioButton_jx leads from page 0 to
    // page 29, and Up from radioButton_tck from page 11 to page 3. The middle two steps go down
    // and back up between the same pair of buttons.
    const struct
    {
        QRadioButton *from;
        Qt::Key key;
        QRadioButton *to;
    } steps[] = {{window->ui->radioButton_jx, Qt::Key_Down, window->ui->radioButton_xgbzt},
                 {window->ui->radioButton_zxg, Qt::Key_Down, window->ui->radioButton_tzrl},
                 {window->ui->radioButton_tzrl, Qt::Key_Up, window->ui->radioButton_zxg},
                 {window->ui->radioButton_tck, Qt::Key_Up, window->ui->radioButton_rq}};
    for (const auto &step : steps) {
        // Checking from code has to scroll the list as well, which the next line tests before any
        // key is pressed.
        step.from->setChecked(true);
        QVERIFY2(inView(step.from), qPrintable(step.from->objectName()));
        step.from->setFocus();
        // Focus may arrive only after events have been handled, hence the retrying check. Pressing
        // the key earlier could test a button without focus.
        QTRY_VERIFY(step.from->hasFocus());
        QTest::keyClick(step.from, step.key);
        QVERIFY2(step.to->isChecked(), qPrintable(step.to->objectName()));
        QCOMPARE(window->pageStack->currentIndex(), pageRowOf(step.to->objectName())->page);
        QVERIFY2(inView(step.to), qPrintable(step.to->objectName()));
    }
}

namespace {
// Counts the paint events of the widgets it watches.
class PaintCount : public QObject
{
public:
    int painted = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Adds 1 for a paint event and 0 for any other. Returning false lets the event go on to
        // the widget, so watching does not change what is drawn.
        painted += event->type() == QEvent::Paint;
        return false;
    }
};

// Delivers what is posted (layout requests, the window's update request and what they post in turn), so the paints
// they lead to are done.
void flushPaints()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
}

void TestForm::pageSwitchRepaintsOnlyThePages()
{
    // Starts from page 1, so that the switch to page 2 below is a real change whatever page the
    // earlier cases left showing.
    window->showPageOf(QStringLiteral("radioButton_lbtt"));
    // The count starts from a settled window: the runs the earlier cases' radios began have ended, their rows and
    // labels are shown and painted.
    QVERIFY(testsupport::settleRuns(service));
    flushPaints();
    // The buttons, boxes and labels of the header and bottom bars, clear of the pages.
    PaintCount bars;
    int watched = 0;
    for (QWidget *widget : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Leaves out the pages themselves, hidden widgets, which get no paint events, and whatever
        // overlaps the page area, since that may rightly be repainted together with a page.
        if (window->pageStack->indexOf(widget) >= 0 || !widget->isVisible()
            || widget->geometry().intersects(window->findChild<QWidget *>(QStringLiteral("pageArea"))->geometry()))
            continue;
        widget->installEventFilter(&bars);
        ++watched;
    }
    // Without this, a filter condition that skipped everything would let the final count of 0 pass
    // with nothing watched.
    QVERIFY2(watched > 20, qPrintable(QString::number(watched)));
    PaintCount shown;
    // Watches the page about to be shown. Its first paint proves that the switch has reached the
    // screen, and only after that does a count of 0 for the bars mean anything.
    window->pageWidget(2)->installEventFilter(&shown);
    window->showPageOf(QStringLiteral("radioButton_zrzt"));
    QCOMPARE(window->pageStack->currentIndex(), 2);
    // A bar the switch marked is painted in the pass that paints the page, or in what that pass posts.
    QTRY_VERIFY_WITH_TIMEOUT(shown.painted > 0, 20000);
    flushPaints();
    QCOMPARE(bars.painted, 0);
}

void TestForm::toolTipsShowCaptions()
{
    // These buttons are expected to have no tool tip at all; every other page button repeats its
    // caption there.
    const QStringList none {"radioButton_jx",   "radioButton_clszt",   "radioButton_dpzb",
                            "radioButton_jjfd", "radioButton_jycyk",   "radioButton_thswcxg",
                            "radioButton_ttxw", "radioButton_tzrl",    "radioButton_zxg"};
    for (QRadioButton *button : pageButtons(window)) {
        const QString expected = none.contains(button->objectName()) ? QString() : button->text();
        QVERIFY2(button->toolTip() == expected, qPrintable(button->objectName()));
    }
}

namespace {
// The widths follow the window's width when the bars are laid out: the form's 1669 pixels (unit 200, so every export
// button is 200 wide and label_wexme 600), or a narrower screen's width, as the offscreen test screen is.
// A twelfth-and-a-bit of the width the window's content gets: the screen's free width less the sides of the frame
// it leaves room for before it is shown (4 px each).
int unitWidth()
{
    const int width = qMin(1669, QGuiApplication::primaryScreen()->availableGeometry().width() - 8);
    // The cast drops the fraction: 1669 * 0.12 is 200.28, giving 200, and a screen with 800 free
    // pixels gives 792 * 0.12 = 95.04, so 95.
    return static_cast<int>(width * 0.12);
}
}

void TestForm::bottomBarWidths_data()
{
    // The rows are computed from the live window, which works because initTestCase runs before any
    // data slot. A minimum of 0 means that only the maximum is checked.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    const int u = unitWidth();
    // Each export column keeps one width: the unit, or its widest caption where the unit is narrower.
    const QList<QStringList> exportColumns{{"pushButton_excel", "pushButton_zxg"},
                                           {"pushButton_name", "pushButton_dzh"},
                                           {"pushButton_bkName", "pushButton_ths"},
                                           {"label_waring", "pushButton_rqsjd"}};
    for (const QStringList &exportColumn : exportColumns) {
        // Both widgets of a column get the larger of the unit and their two size hints. With a
        // unit of 95 and hints of 110 and 140, each is expected to be exactly 140 wide, so the
        // column's edges line up.
        int column = u;
        for (const QString &name : exportColumn)
            column = qMax(column, window->findChild<QWidget *>(name)->sizeHint().width());
        for (const QString &name : exportColumn)
            QTest::newRow(qPrintable(name)) << name << column << column;
    }
    // The note keeps the form's width where the screen has the form's, else it gives up room (down to the unit).
    const bool narrow = QGuiApplication::primaryScreen()->availableGeometry().width() < 1669;
    // On a narrow screen the actual width lies somewhere between one and three units and cannot be
    // given here, so the row checks the maximum alone. The minimum of one unit is tested directly
    // below.
    QTest::newRow("label_wexme") << "label_wexme" << (narrow ? 0 : 3 * u) << 3 * u;
    if (narrow)
        QVERIFY(window->findChild<QWidget *>(QStringLiteral("label_wexme"))->minimumWidth() == u);
    // A limit never cuts a caption: where the caption needs more, it is the caption's width.
    const auto whole = [this](const char *name, int limit) {
        return qMax(limit, window->findChild<QWidget *>(QLatin1String(name))->sizeHint().width());
    };
    // With a unit of 200 the limits are 125 for the two labels, 50 for u / 4, 66 for u / 3 and 33
    // for u / 6, before the caption is allowed for; with a unit of 95 they are 59, 23, 31 and 15.
    // The line edits get no such allowance, as they have no caption that could be cut.
    QTest::newRow("label_path") << "label_path" << 0 << whole("label_path", int(u / 1.6));
    QTest::newRow("label_fileName") << "label_fileName" << 0 << whole("label_fileName", int(u / 1.6));
    QTest::newRow("lineEdit_path") << "lineEdit_path" << 0 << 2 * u;
    QTest::newRow("pushButton_path") << "pushButton_path" << 0 << whole("pushButton_path", u / 4);
    QTest::newRow("lineEdit_fileName") << "lineEdit_fileName" << 0 << int(u * 1.5);
    QTest::newRow("pushButton_fileName") << "pushButton_fileName" << 0 << whole("pushButton_fileName", u / 3);
    QTest::newRow("pushButton_nameSave") << "pushButton_nameSave" << 0 << whole("pushButton_nameSave", u / 3);
    // Page 0's ranges have a line of their own: no limit.
    QTest::newRow("frame") << "frame" << 0 << QWIDGETSIZE_MAX;
    QTest::newRow("label") << "label" << 0 << whole("label", u / 4);
    // Four digits of the stock count, in its frame.
    QLineEdit *count = window->findChild<QLineEdit *>(QStringLiteral("lineEdit_num"));
    QTest::newRow("lineEdit_num") << "lineEdit_num" << 0
                                  << qMax(u / 6, count->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 14);
    QTest::newRow("pushButton_find") << "pushButton_find" << 0 << whole("pushButton_find", u / 6);
}

void TestForm::bottomBarWidths()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QWidget *widget = window->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->maximumWidth(), maximum);
    // A row with a minimum stands for a fixed width: the minimum equals the expected width, and
    // the layout must really have given the widget that width, not merely permitted it.
    if (minimum > 0) {
        QCOMPARE(widget->minimumWidth(), minimum);
        QCOMPARE(widget->width(), minimum);
    }
}

// On a screen narrower than the form every control of the header and bottom bars stays on a 1366-pixel screen, also
// once the market figures are shown; the interval box keeps room for its "180".
void TestForm::narrowScreenKeepsTheBarsOnScreen()
{
    // The case makes sense only on a screen narrower than the form. On a wider one it fails here
    // instead of passing without having tested the narrow layout.
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().width() < 1669);
    Ui_Widget *ui = window->ui;
    testsupport::showBusyDayFigures(window);
    // The new figures change size hints, and the layout would take that in only when a posted
    // request is handled. Activating it makes minimumSizeHint current for the next line.
    window->layout()->activate();
    // The minimum is what counts, not the present width: if it were above 1366, the window could
    // not be made to fit such a screen.
    QVERIFY2(window->minimumSizeHint().width() <= 1366, qPrintable(QString::number(window->minimumSizeHint().width())));
    QVERIFY(ui->comboBox_time->maximumWidth() >= ui->comboBox_time->minimumSizeHint().width());
    for (QCheckBox *box : {ui->checkBox_tdx, ui->checkBox_ths, ui->checkBox_sx})
        QCOMPARE(box->toolTip(), box->text());
}

void TestForm::bottomBarStartingState()
{
    Ui_Widget *ui = window->ui;
    QCOMPARE(ui->label_waring->text(), QStringLiteral("提示:右键板块可导出所有个股!"));
    QCOMPARE(ui->label_waring->styleSheet(), QStringLiteral("color: red;"));
    QVERIFY(ui->checkBox_qbk->isChecked());
    QVERIFY(ui->checkBox_qgg->isChecked());
    QVERIFY(!ui->checkBox_ds->isChecked());
    QStringList seconds;
    for (int i = 0; i < ui->comboBox_ds->count(); ++i)
        seconds << ui->comboBox_ds->itemText(i);
    // Compares the complete list in order, so an added, missing or moved entry fails.
    QCOMPARE(seconds, QStringList({"5", "10", "20", "30", "60", "120", "180", "300"}));
    QCOMPARE(ui->comboBox_ds->currentText(), QStringLiteral("5"));
    // Both fields start disabled, so their text cannot be edited until something enables them.
    QVERIFY(!ui->lineEdit_path->isEnabled());
    QVERIFY(!ui->lineEdit_fileName->isEnabled());
    QVERIFY(!ui->lineEdit_path->placeholderText().isEmpty());
    QVERIFY(window->myLabelScrollArea->isAncestorOf(ui->label_my));
    // Two lines of the clicked cell's 15-px text in view, in the box's padding and border; the rest by its bar.
    QCOMPARE(window->myLabelScrollArea->maximumHeight(), 56);
    QCOMPARE(window->myLabelScrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(ui->lineEdit_num->isReadOnly());
    QCOMPARE(ui->lineEdit_find->placeholderText(), QStringLiteral("输入代码或者名称"));
}

void TestForm::refreshIntervalChoices()
{
    QComboBox *box = window->ui->comboBox_time;
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // A different set from comboBox_ds, which starts at 5 and also offers 20, 120 and 300. The two
    // boxes have to be filled separately.
    QCOMPARE(items, QStringList({"3", "5", "10", "30", "60", "180"}));
    QCOMPARE(box->currentText(), QStringLiteral("3"));
}

void TestForm::headerButtonsStyled()
{
    Ui_Widget *ui = window->ui;
    QCOMPARE(ui->pushButton_dashangme->styleSheet(), QStringLiteral("background-color:red"));
    QCOMPARE(ui->pushButton_settings->styleSheet(), QStringLiteral("background-color:rgb(74, 144, 226)"));
    // The full width of the screen, not the free width that unitWidth uses. At 1920 pixels the
    // shares are 1920 * 0.12 * 0.25 = 57.6, so 57, and 1920 * 0.12 / 3.5 = 65.8, so 65. Either one
    // gives way to the size hint where that is larger.
    const int screenWide = QGuiApplication::primaryScreen()->geometry().width();
    // The screen's share, or the caption's width where the share would cut it.
    QCOMPARE(ui->pushButton_dashangme->maximumWidth(),
             qMax(static_cast<int>(screenWide * 0.12 * 0.25), ui->pushButton_dashangme->sizeHint().width()));
    QCOMPARE(ui->pushButton_bjths->maximumWidth(),
             qMax(static_cast<int>(screenWide * 0.12 / 3.5), ui->pushButton_bjths->sizeHint().width()));
    // This button keeps Qt's default maximum, unlike the two above.
    QCOMPARE(ui->pushButton_sxAll->maximumWidth(), QWIDGETSIZE_MAX);
    // The form's sizes; a screen narrower than the form (as the test screen) sets the figures smaller.
    const bool narrow = QGuiApplication::primaryScreen()->availableGeometry().width() < 1669;
    QCOMPARE(ui->label_qingxu->font().pointSize(), narrow ? 12 : 15);
    QCOMPARE(ui->label_qiangdu->font().pointSize(), narrow ? 18 : 25);
    // 75 is QFont::Bold on the weight scale of Qt 5.
    QCOMPARE(ui->label_ztNum->font().weight(), 75);
    QCOMPARE(ui->label_dtNum->styleSheet(), QStringLiteral("color:green"));
}

void TestForm::pageBuilderHookGivesContainers()
{
    for (int i = 0; i < PAGE_COUNT; ++i) {
        QWidget *page = window->pageWidget(i);
        QVERIFY(page);
        // window() returns the top-level ancestor, so a page created without a parent would return
        // itself and fail here. The loop includes the page that no button selects: it needs a
        // container too.
        QCOMPARE(page->window(), window);
    }
    QVERIFY(window->isAncestorOf(window->bottomTimeSlot));
}

// Runs the whole class in one process with one QApplication, which is why the cases can share the
// window.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
