#include "mainwindow/widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QGridLayout>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/customcalendar.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/flowlayout.h"
#include "mainwindow/views/pagetable.h"

namespace {
// The nine page buttons whose tool tip stays empty.
const char *const NO_TOOLTIP[] = {"radioButton_jx",      "radioButton_clszt", "radioButton_dpzb",
                                  "radioButton_jjfd",    "radioButton_jycyk", "radioButton_thswcxg",
                                  "radioButton_ttxw",    "radioButton_tzrl",  "radioButton_zxg"};

constexpr int MIN_CHECK_WIDTH = 52;
// The form's width; the bars are laid out for it.
constexpr int FORM_WIDTH = 1669;
constexpr int FORM_SPACING = 6;

QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return layout;
}

QVBoxLayout *column(std::initializer_list<QLayout *> layouts)
{
    auto *layout = new QVBoxLayout;
    for (QLayout *l : layouts)
        layout->addLayout(l);
    return layout;
}

QVBoxLayout *column(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QVBoxLayout;
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return layout;
}

QFont headerFont(int pointSize, int weight)
{
    QFont font;
    font.setPointSize(pointSize);
    font.setWeight(weight);
    return font;
}

// Width limits derive from a unit computed once from the window's design width.
int scaled(int unit, double factor)
{
    return static_cast<int>(unit * factor);
}

// A width limit of the form, widened where the control's caption needs more: the CJK interface font is wider than
// the one the limits were made for, and a cut caption ("于软件") is unreadable.
int whole(const QWidget *widget, int limit)
{
    return qMax(limit, widget->sizeHint().width());
}

// Room for a text in a line edit: its frame and margins besides the text.
int wholeText(const QLineEdit *edit, const QString &text, int limit)
{
    return qMax(limit, edit->fontMetrics().horizontalAdvance(text) + 14);
}

FlowLayout *flow(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new FlowLayout;
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return layout;
}

// An area whose size hint is its content's whole one, not capped as an area's is: the window opens as large as the
// pages and the page list want, within the screen. Its background and frame are the content's.
class HintedScroll : public QScrollArea
{
public:
    explicit HintedScroll(const QString &name)
    {
        setObjectName(name);
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        viewport()->setAutoFillBackground(false);
    }
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
};

// A stack as large as the page it shows, not as the largest of its pages: the area around it scrolls only a page
// that does not fit, and a page fills the area where it fits.
class CurrentPageStack : public QStackedLayout
{
public:
    QSize sizeHint() const override { return currentWidget() ? QWidgetItem(currentWidget()).sizeHint() : QSize(); }
    QSize minimumSize() const override
    {
        return currentWidget() ? QWidgetItem(currentWidget()).minimumSize() : QSize();
    }
    bool hasHeightForWidth() const override
    {
        return currentWidget() && QWidgetItem(currentWidget()).hasHeightForWidth();
    }
    int heightForWidth(int width) const override
    {
        return currentWidget() ? QWidgetItem(currentWidget()).heightForWidth(width) : -1;
    }
};

// Pages a screen of this width and the narrowest one leave the same room: the page list takes more columns only where
// the screen is wider than that.
constexpr int NARROWEST_WIDTH = 1093;
}

void Widget::setupForm()
{
    ui = new Ui_Widget;
    ui->setupUi(this);
    for (const PageRow &page : pageRows()) {
        auto *button = findChild<QRadioButton *>(QLatin1String(page.radio), Qt::FindDirectChildrenOnly);
        if (!button)
            continue;
        bool tip = true;
        for (const char *name : NO_TOOLTIP)
            tip = tip && qstrcmp(name, page.radio) != 0;
        if (tip)
            button->setToolTip(button->text());
    }
}

// The auction-pick filters and the amount radios exist before their settings are read.
void Widget::setAuctionRanges()
{
    createAuctionFilters();
    createAmountRadios();
}

void Widget::styleHeaderButtons()
{
    ui->pushButton_dashangme->setStyleSheet(QStringLiteral("background-color:red"));
    ui->pushButton_bjtdx->setStyleSheet(QStringLiteral("background-color:green"));
    ui->pushButton_bjths->setStyleSheet(QStringLiteral("background-color:green"));
    ui->pushButton_wex_aboutme->setStyleSheet(QStringLiteral("background-color:gray"));
    ui->pushButton_settings->setStyleSheet(QStringLiteral("background-color:rgb(74, 144, 226)"));
    ui->pushButton_sxAll->setStyleSheet(QStringLiteral("background-color:red"));

    const double unit = screenWidth * 0.12;
    const int small = static_cast<int>(unit * 0.25);
    const int mark = static_cast<int>(unit / 3.5);
    ui->pushButton_dashangme->setMaximumWidth(whole(ui->pushButton_dashangme, small));
    ui->pushButton_wex_aboutme->setMaximumWidth(whole(ui->pushButton_wex_aboutme, small));
    ui->pushButton_settings->setMaximumWidth(whole(ui->pushButton_settings, small));
    ui->pushButton_bjtdx->setMaximumWidth(whole(ui->pushButton_bjtdx, mark));
    ui->pushButton_bjths->setMaximumWidth(whole(ui->pushButton_bjths, mark));
}

void Widget::makeFormConnections()
{
    for (const wiring::Connection &c : wiring::expectedConnections()) {
        if (c.page != wiring::BARS || c.sender.isEmpty())
            continue;
        QObject *sender = findChild<QObject *>(QLatin1String(c.sender));
        if (!sender) {
            qWarning("Widget: no control %s", c.sender.constData());
            continue;
        }
        wire(sender, c.signal.constData(), c.slot);
    }
}

void Widget::styleHeaderLabels()
{
    const QFont mood = headerFont(15, 75);
    const QFont strength = headerFont(25, 20);
    const QFont figures = headerFont(12, 75);
    ui->label_qingxu->setFont(mood);
    ui->label_qiangdu->setFont(strength);
    for (QLabel *label : {ui->label_szNum, ui->label_xd, ui->label_xdNum, ui->label_sz, ui->label_zt, ui->label_ztNum,
                          ui->label_dt, ui->label_dtNum, ui->label_zb, ui->label_zbNum, ui->label_ln, ui->label_lnNum,
                          ui->label_ycln, ui->label_yclnData, ui->label_fbl, ui->label_fblNum})
        label->setFont(figures);
    const QString red = QStringLiteral("color:red");
    const QString green = QStringLiteral("color:green");
    ui->label_qingxu->setStyleSheet(red);
    ui->label_sz->setStyleSheet(red);
    ui->label_szNum->setStyleSheet(red);
    ui->label_xdNum->setStyleSheet(green);
    ui->label_ztNum->setStyleSheet(red);
    ui->label_dtNum->setStyleSheet(green);
    ui->label_zt->setStyleSheet(red);
    ui->label_dt->setStyleSheet(green);
    ui->label_xd->setStyleSheet(green);
}

void Widget::setupDateControls()
{
    dateEditCalendar = new CustomCalendar(this);
    dateEditCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendarDates = getDatesFromTodayToTenYearsAgo();
    const QSet<QString> known(historyDates.cbegin(), historyDates.cend());
    QStringList missing;
    for (const QString &day : calendarDates)
        if (!known.contains(day))
            missing.append(day);
    dateEditCalendar->setDisabledDates(getRemainingQDates(missing));

    prevDayButton = new QPushButton(QStringLiteral("<"), this);
    prevDayButton->setObjectName(QStringLiteral("prevDayButton"));
    nextDayButton = new QPushButton(QStringLiteral(">"), this);
    nextDayButton->setObjectName(QStringLiteral("nextDayButton"));

    QDateEdit *edit = ui->dateEdit;
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    const QDate newest = QDate::fromString(recentDates.value(recentDates.size() - 1), QStringLiteral("yyyy-MM-dd"));
    // Without any trading day the edit keeps its own date rather than an invalid one; without a history (no index)
    // it shows the newest day and keeps its own range.
    if (newest.isValid())
        edit->setDate(newest);
    if (newest.isValid() && !historyDates.isEmpty()) {
        edit->setMaximumDate(newest);
        edit->setMinimumDate(newest.addYears(-10));
    }
    edit->setCalendarWidget(dateEditCalendar);
    dateEditCalendar->setGridVisible(true);

    connect(dateEditCalendar, &CustomCalendar::todayButtonClicked, [this](QDate) { onCalendarTodayClicked(); });
    connect(edit, &QDateEdit::dateChanged, this, &Widget::updatePageContent);

    const int side = edit->height();
    prevDayButton->setFixedSize(side, side);
    nextDayButton->setFixedSize(side, side);
}

void Widget::buildHeaderBar()
{
    QHBoxLayout *dateRow = row({prevDayButton, ui->dateEdit, nextDayButton});
    connect(prevDayButton, &QPushButton::clicked, [this](bool) { onPrevTradingDayClicked(); });
    connect(nextDayButton, &QPushButton::clicked, [this](bool) { onNextTradingDayClicked(); });

    QVBoxLayout *riseFall =
        column({row({ui->label_sz, ui->label_szNum}), row({ui->label_xd, ui->label_xdNum})});
    QVBoxLayout *limits = column({row({ui->label_zt, ui->label_ztNum}), row({ui->label_dt, ui->label_dtNum})});
    QHBoxLayout *broken = row({ui->label_zb, ui->label_zbNum});
    QVBoxLayout *volume = column({row({ui->label_ln, ui->label_lnNum, ui->label_fbl, ui->label_fblNum}),
                                  row({ui->label_ycln, ui->label_yclnData})});

    // The market figures stay together; the controls after them move to a second line where the screen is narrow.
    QHBoxLayout *figures = row({ui->label_qingxu, ui->label_qiangdu});
    for (QLayout *group : std::initializer_list<QLayout *>{riseFall, limits, broken, volume})
        figures->addLayout(group);
    auto *header = new FlowLayout;
    header->setObjectName(QStringLiteral("headerLayout"));
    header->addLayout(figures);
    header->addLayout(dateRow);
    header->addLayout(row({ui->pushButton_wex_aboutme, ui->pushButton_dashangme, ui->pushButton_settings}));
    header->addLayout(column({ui->pushButton_bjtdx, ui->pushButton_bjths}));

    // The first item becomes current and sets the refresh interval through its connection.
    ui->comboBox_time->addItems({QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("30"),
                                 QStringLiteral("60"), QStringLiteral("180")});
    headerBar = header;
}

void Widget::buildRadioRows()
{
    Ui_Widget *u = ui;
    // The page buttons in the form's three rows, a group each, in a column beside the pages: the bars above and
    // below keep a bounded height at any width, and the pages get the rest.
    pageButtonGroups = {
        {u->radioButton_jx, u->radioButton_xgbzt, u->radioButton_vrnzt, u->radioButton_clszt, u->radioButton_thszt,
         u->radioButton_ztb, u->radioButton_jjxg, u->radioButton_jjfd, u->radioButton_jjqc, u->radioButton_zb,
         u->radioButton_dtb, u->radioButton_lbtt, u->radioButton_todayLy, u->radioButton_zrzt, u->radioButton_rq},
        {u->radioButton_tck, u->radioButton_qjtj, u->radioButton_vrn, u->radioButton_sslh, u->radioButton_bkld,
         u->radioButton_jybkld, u->radioButton_bkztld, u->radioButton_bkztldxgb, u->radioButton_brxg,
         u->radioButton_one_jx, u->radioButton_jiucai, u->radioButton_jycyk, u->radioButton_lhb, u->radioButton_hxlh,
         u->radioButton_lhxw, u->radioButton_yzdx, u->radioButton_yzdx2, u->radioButton_thsztjj,
         u->radioButton_agvrnztyy, u->radioButton_aggdNum, u->radioButton_A},
        {u->radioButton_ssdp, u->radioButton_dpzb, u->radioButton_xgbrdjd, u->radioButton_ltjj, u->radioButton_ttxw,
         u->radioButton_csm, u->radioButton_pzld, u->radioButton_scqx, u->radioButton_bkdj, u->radioButton_ztgjj,
         u->radioButton_fk, u->radioButton_ssdd, u->radioButton_fxb, u->radioButton_zdjk, u->radioButton_fplztyy,
         u->radioButton_pmsl, u->radioButton_thslhb, u->radioButton_dcznxg, u->radioButton_thswcxg, u->radioButton_zxg,
         u->radioButton_tzrl}};
    pageChooser = new QWidget(this);
    pageChooser->setObjectName(QStringLiteral("pageChooser"));
    pageChooser->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *chooser = new QVBoxLayout(pageChooser);
    chooser->setContentsMargins(0, 0, 0, 0);
    // The header's switches and refresh controls head the column, so that the header is one line of figures and
    // dates; the find box and the filters that sat among the page buttons stay in view above the list, which scrolls.
    auto *switches = new QGridLayout;
    int place = 0;
    for (QWidget *box : {u->checkBox_tdx, u->checkBox_ths, u->checkBox_znz, u->checkBox_dfcf, u->checkBox_ckzd,
                         u->checkBox_showK}) {
        switches->addWidget(box, place / 2, place % 2);
        ++place;
    }
    chooser->addLayout(switches);
    QHBoxLayout *refresh = row({u->pushButton_sxAll, u->checkBox_sx, u->comboBox_time, u->label_s});
    refresh->addStretch(1);
    chooser->addLayout(refresh);
    QHBoxLayout *count = row({u->label, u->lineEdit_num});
    count->addStretch(1);
    chooser->addLayout(count);
    chooser->addLayout(row({u->lineEdit_find, u->pushButton_find}));
    auto *filters = new QGridLayout;
    const std::initializer_list<QWidget *> boxes = {u->checkBox_st, u->checkBox_kc, u->checkBox_bjs, u->checkBox_cyb,
                                                    u->checkBox_zhuban};
    int at = 0;
    for (QWidget *box : boxes) {
        filters->addWidget(box, at / 2, at % 2);
        ++at;
    }
    chooser->addLayout(filters);
    pageList = new HintedScroll(QStringLiteral("pageList"));
    pageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("pageListButtons"));
    auto *groups = new QVBoxLayout(buttons);
    groups->setContentsMargins(0, 0, 0, 0);
    pageList->setWidget(buttons);
    chooser->addWidget(pageList, 1);
    pageButtons = chooser;
    arrangePageButtons(1);
}

void Widget::arrangePageButtons(int columns)
{
    columns = qMax(1, columns);
    if (columns == pageColumns)
        return;
    pageColumns = columns;
    auto *groups = static_cast<QVBoxLayout *>(pageList->widget()->layout());
    while (QLayoutItem *item = groups->takeAt(0))
        delete item;
    for (const QList<QWidget *> &group : qAsConst(pageButtonGroups)) {
        if (groups->count() > 0)
            groups->addSpacing(FORM_SPACING * 2);
        auto *grid = new QGridLayout;
        grid->setVerticalSpacing(2);
        for (int i = 0; i < group.size(); ++i)
            grid->addWidget(group.at(i), i / columns, i % columns);
        groups->addLayout(grid);
    }
    groups->addStretch(1);
    groups->activate();
    // Room for the list's bar, so that a list that scrolls cuts no caption.
    pageList->setMinimumWidth(pageList->widget()->sizeHint().width() + pageList->verticalScrollBar()->sizeHint().width());
}

void Widget::showCurrentPageButton()
{
    if (!pageList)
        return;
    for (const QList<QWidget *> &group : qAsConst(pageButtonGroups))
        for (QWidget *button : group)
            if (static_cast<QRadioButton *>(button)->isChecked())
                pageList->ensureWidgetVisible(button, 0, FORM_SPACING);
}

void Widget::connectFormWidgets()
{
    makeFormConnections();

    ui->label_wexme->setText(QStringLiteral("复盘看板：收盘后的涨停、板块与情绪复盘"));
    ui->label_wexme->setTextFormat(Qt::RichText);
    ui->label_wexme->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                             | Qt::LinksAccessibleByKeyboard);
    ui->label_wexme->setOpenExternalLinks(true);
    ui->label_wexme->setWordWrap(true);

    styleHeaderLabels();
    ui->label_waring->setText(QStringLiteral("提示:右键板块可导出所有个股!"));
    QFont warning = ui->label_waring->font();
    warning.setPointSize(9);
    ui->label_waring->setFont(warning);
    ui->label_waring->setStyleSheet(QStringLiteral("color: red;"));
    ui->lineEdit_find->setPlaceholderText(QStringLiteral("输入代码或者名称"));
    ui->checkBox_qbk->setChecked(true);
    ui->checkBox_qgg->setChecked(true);
    // Restored without their signals, so contact.ini is not rewritten from half-restored boxes.
    const QPair<QCheckBox *, bool> links[] = {{ui->checkBox_tdx, contactTdxFlag},
                                              {ui->checkBox_ths, contactThsFlag},
                                              {ui->checkBox_dfcf, contactDfcfFlag},
                                              {ui->checkBox_znz, contactZnzFlag}};
    for (const auto &link : links) {
        const QSignalBlocker blocker(link.first);
        link.first->setChecked(link.second);
    }
    ui->lineEdit_num->setReadOnly(true);

    setupDateControls();
    buildHeaderBar();
    buildRadioRows();
    ui->comboBox_ds->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                               QStringLiteral("60"), QStringLiteral("120"), QStringLiteral("180"),
                               QStringLiteral("300")});

    pageStack = new CurrentPageStack;
    pageStack->setObjectName(QStringLiteral("pageStack"));
    // Containers exist before the pages are built so that each builder can fill its own.
    for (int i = 0; i < PAGE_COUNT; ++i) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("page%1").arg(i));
        pageContainers.append(page);
    }
    bottomTimeSlot = new QWidget;
    bottomTimeSlot->setObjectName(QStringLiteral("bottomTimeSlot"));
}

QWidget *Widget::pageWidget(int index) const
{
    return pageContainers.value(index);
}

void Widget::buildPages()
{
    for (const PageBuild &entry : pageBuilders())
        if (QWidget *page = pageWidget(entry.page))
            (this->*entry.build)(page);
}

void Widget::applyWidthLimits()
{
    // The bars are laid out for the screen, not for the window, which cannot be narrower than the bars.
    const int fit = fitWidth > 0 ? qMin(FORM_WIDTH, fitWidth) : width();
    const int u = static_cast<int>(fit * 0.12);
    // A window narrower than the form (a small screen) closes the header's gaps, sets its figures smaller and lets
    // its check boxes narrow, their captions then in tool tips, so that the refresh controls at its end stay on the
    // screen; the interval box keeps room for its text.
    const bool narrow = fit < FORM_WIDTH;
    if (headerBar) {
        headerBar->setSpacing(narrow ? 1 : FORM_SPACING);
        ui->label_qingxu->setFont(narrow ? headerFont(12, 75) : headerFont(15, 75));
        ui->label_qiangdu->setFont(narrow ? headerFont(18, 20) : headerFont(25, 20));
        for (QLabel *label : {ui->label_szNum, ui->label_xd, ui->label_xdNum, ui->label_sz, ui->label_zt,
                              ui->label_ztNum, ui->label_dt, ui->label_dtNum, ui->label_zb, ui->label_zbNum,
                              ui->label_ln, ui->label_lnNum, ui->label_ycln, ui->label_yclnData, ui->label_fbl,
                              ui->label_fblNum})
            label->setFont(narrow ? headerFont(9, 75) : headerFont(12, 75));
        // Room for the widest figures a day brings, so that the header keeps its lines as they arrive and change.
        const QPair<QLabel *, const char *> figures[] = {
            {ui->label_qiangdu, "100"},     {ui->label_szNum, "0000"},         {ui->label_xdNum, "0000"},
            {ui->label_ztNum, "000"},       {ui->label_dtNum, "000"},          {ui->label_zbNum, "000"},
            {ui->label_fblNum, "100.00%"}, {ui->label_lnNum, "00000.0亿"},
            {ui->label_yclnData, "00000亿(-00.00%,增量-0000亿)"}};
        for (const auto &figure : figures)
            figure.first->setMinimumWidth(
                figure.first->fontMetrics().horizontalAdvance(QString::fromUtf8(figure.second)));
    }
    if (narrow && headerBar) {
        for (QCheckBox *box : {ui->checkBox_tdx, ui->checkBox_ths, ui->checkBox_znz, ui->checkBox_dfcf,
                               ui->checkBox_ckzd, ui->checkBox_showK, ui->checkBox_sx}) {
            box->setToolTip(box->text());
            box->setMinimumWidth(qMin(MIN_CHECK_WIDTH, box->sizeHint().width()));
        }
    }
    ui->label->setMaximumWidth(whole(ui->label, u / 4));
    // The stock count has up to four digits.
    ui->lineEdit_num->setMaximumWidth(wholeText(ui->lineEdit_num, QStringLiteral("0000"), u / 6));
    ui->pushButton_find->setMaximumWidth(whole(ui->pushButton_find, u / 6));
    ui->lineEdit_find->setMinimumWidth(wholeText(ui->lineEdit_find, ui->lineEdit_find->placeholderText(), 0));
    ui->comboBox_time->setMaximumWidth(qMax(u / 6, ui->comboBox_time->minimumSizeHint().width()));
    // Each column of export buttons keeps one width: the unit, or its widest caption where the unit is narrower.
    const std::initializer_list<QWidget *> exportColumns[] = {{ui->pushButton_excel, ui->pushButton_zxg},
                                                              {ui->pushButton_name, ui->pushButton_dzh},
                                                              {ui->pushButton_bkName, ui->pushButton_ths},
                                                              {ui->label_waring, ui->pushButton_rqsjd}};
    for (const auto &exportColumn : exportColumns) {
        int columnWidth = u;
        for (QWidget *w : exportColumn)
            columnWidth = whole(w, columnWidth);
        for (QWidget *w : exportColumn)
            w->setFixedWidth(columnWidth);
    }
    // The note wraps; on a narrow screen it gives up room to the controls beside it.
    if (narrow) {
        ui->label_wexme->setMinimumWidth(u);
        ui->label_wexme->setMaximumWidth(3 * u);
    } else {
        ui->label_wexme->setFixedWidth(3 * u);
    }
    ui->label_path->setMaximumWidth(whole(ui->label_path, scaled(u, 1 / 1.6)));
    ui->label_fileName->setMaximumWidth(whole(ui->label_fileName, scaled(u, 1 / 1.6)));
    ui->lineEdit_path->setMaximumWidth(2 * u);
    ui->pushButton_path->setMaximumWidth(whole(ui->pushButton_path, u / 4));
    ui->lineEdit_fileName->setMaximumWidth(scaled(u, 1.5));
    ui->pushButton_fileName->setMaximumWidth(whole(ui->pushButton_fileName, u / 3));
    ui->pushButton_nameSave->setMaximumWidth(whole(ui->pushButton_nameSave, u / 3));
}

void Widget::buildBottomBar()
{
    // The export buttons in two rows of their columns' widths.
    auto *exports = new QGridLayout;
    exports->setObjectName(QStringLiteral("exportButtons"));
    exports->setVerticalSpacing(2);
    const std::initializer_list<QWidget *> exportRows[] = {
        {ui->pushButton_excel, ui->pushButton_name, ui->pushButton_bkName, ui->label_waring},
        {ui->pushButton_zxg, ui->pushButton_dzh, ui->pushButton_ths, ui->pushButton_rqsjd}};
    for (int r = 0; r < 2; ++r) {
        int c = 0;
        for (QWidget *w : exportRows[r])
            exports->addWidget(w, r, c++);
    }

    // The export folder and name are set now and then: they open from a button, so they take no line of their own.
    exportPathButton = new QPushButton(QStringLiteral("保存路径"), this);
    exportPathButton->setObjectName(QStringLiteral("exportPathButton"));
    auto *pathPanel = new QFrame(this, Qt::Popup);
    pathPanel->setObjectName(QStringLiteral("exportPathPanel"));
    pathPanel->setFrameShape(QFrame::StyledPanel);
    exportPathPanel = pathPanel;
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(ui->label_path);
    pathRow->addWidget(ui->lineEdit_path, 8);
    pathRow->addWidget(ui->pushButton_path);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(ui->label_fileName);
    nameRow->addWidget(ui->lineEdit_fileName, 8);
    nameRow->addWidget(ui->pushButton_fileName);
    nameRow->addWidget(ui->pushButton_nameSave);
    auto *panel = new QVBoxLayout(exportPathPanel);
    panel->addWidget(ui->label_wexme);
    panel->addLayout(pathRow);
    panel->addLayout(nameRow);
    connect(exportPathButton, &QPushButton::clicked, this, [this] {
        const QSize size = exportPathPanel->sizeHint();
        exportPathPanel->resize(size);
        exportPathPanel->move(exportPathButton->mapToGlobal(QPoint(0, -size.height())));
        exportPathPanel->show();
    });

    // The text of a clicked cell: two lines in view, the rest by its bar.
    myLabelScrollArea = new QScrollArea;
    myLabelScrollArea->setObjectName(QStringLiteral("myLabelScrollArea"));
    myLabelScrollArea->setWidgetResizable(true);
    myLabelScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    myLabelScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->label_my->setAlignment(Qt::AlignTop);
    ui->label_my->setWordWrap(true);
    ui->label_my->setStyleSheet(
        QStringLiteral("QLabel { border: 2px solid black; padding: 5px;font-size: 15px; font-family: '黑体' }"));
    ui->label_my->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                          | Qt::LinksAccessibleByKeyboard);
    myLabelScrollArea->setWidget(ui->label_my);
    // Two lines of its 15-px text, its padding and border.
    myLabelScrollArea->setMaximumHeight(2 * 20 + 2 * (5 + 2) + 2);

    // Page 0's range boxes in one row of their three groups.
    auto *frameLayout = new QHBoxLayout;
    frameLayout->setContentsMargins(FORM_SPACING, 2, FORM_SPACING, 2);
    frameLayout->addLayout(row({ui->checkBox_qbk, ui->label_bkNums, ui->spinBox1, ui->label_3}));
    frameLayout->addLayout(row({ui->checkBox_qgg, ui->label_ggNum, ui->spinBox2, ui->label_5}));
    frameLayout->addLayout(row({ui->checkBox_ds, ui->label_ds, ui->comboBox_ds, ui->label_s_2}));
    ui->frame->setLayout(frameLayout);

    auto *line = new QHBoxLayout;
    line->addWidget(exportPathButton, 0, Qt::AlignTop);
    line->addWidget(myLabelScrollArea, 1);
    line->addLayout(exports);

    // What only page 0 shows (its ranges and time window) has a line of its own, over the whole width.
    bottomBar = new QVBoxLayout;
    bottomBar->addLayout(flow({ui->frame, bottomTimeSlot}));
    bottomBar->addLayout(line);
}

namespace {
// Fills in the defaults of an unset export folder and name; returns the two placeholder texts.
QPair<QString, QString> exportPlaceholders(QString &folder, QString &name)
{
    const QString defaultName = QStringLiteral("ZXG");
    if (folder.isEmpty() && name.isEmpty()) {
        folder = QCoreApplication::applicationDirPath();
        name = defaultName;
        return {folder, name};
    }
    if (!name.isEmpty())
        return {folder, name};
    return {folder, defaultName};
}
}

void Widget::applyExportPlaceholders()
{
    const QPair<QString, QString> shown = exportPlaceholders(exportFolder, exportName);
    ui->lineEdit_path->setPlaceholderText(shown.first);
    ui->lineEdit_fileName->setPlaceholderText(shown.second);
    ui->lineEdit_path->setEnabled(false);
    ui->lineEdit_fileName->setEnabled(false);
}

void Widget::assemblePages()
{
    // The widths below follow the window's width: on a screen narrower than the form they follow the screen, so
    // every control of the header and bottom bars stays on it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        fitWidth = available.width();
        resize(qMin(width(), available.width()), qMin(height(), available.height()));
    }
    applyWidthLimits();
    applyExportPlaceholders();
    buildBottomBar();

    pageArea = new HintedScroll(QStringLiteral("pageArea"));
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("pageHolder"));
    holder->setLayout(pageStack);
    pageArea->setWidget(holder);
    auto *middle = new QHBoxLayout;
    middle->addWidget(pageChooser);
    middle->addWidget(pageArea, 1);

    auto *mainLayout = new QVBoxLayout;
    mainLayout->setContentsMargins(FORM_SPACING / 2, FORM_SPACING / 2, FORM_SPACING / 2, FORM_SPACING / 2);
    mainLayout->setSpacing(FORM_SPACING / 2);
    mainLayout->addLayout(headerBar);
    mainLayout->addLayout(middle, 1);
    mainLayout->addLayout(bottomBar);
    setLayout(mainLayout);
    // The stack is in the window before it takes its pages: the page it makes current is shown inside the window,
    // not as a window of its own.
    for (QWidget *page : qAsConst(pageContainers)) {
        page->setAutoFillBackground(false);
        pageStack->addWidget(page);
    }

    placeWindow();
}

void Widget::fitToScreen(const QRect &screenArea, const QMargins &frame)
{
    // The content gets the area less the frame, so the whole window, bottom bar included, is on the screen.
    const QRect available = screenArea.marginsRemoved(frame);
    // The form's width where the screen has it, else the screen's; the rows wrap to fit.
    fitWidth = available.width();
    resize(qMin(FORM_WIDTH, available.width()), qMin(height(), available.height()));
    applyWidthLimits();
    layout()->activate();
    resize(fittedSize(available));
    placeWithin(screenArea, frame);
}

QSize Widget::fittedSize(const QRect &available)
{
    const QMargins margins = layout()->contentsMargins();
    const int spacing = qMax(0, layout()->spacing());
    // As wide as the pages and bars want, within the screen; as tall as the form, within the screen.
    const int wide = qMin(qMax(sizeHint().width(), width()), available.width());
    const int inner = wide - margins.left() - margins.right();
    const int bars = headerBar->heightForWidth(inner) + bottomBar->sizeHint().height() + 2 * spacing + margins.top()
                     + margins.bottom();
    // The screen's height: what the bars leave is the page's, and a trader reads rows.
    const int tall = available.height();
    // As many columns of page buttons as show them all without a scroll, where the screen is wider than the
    // narrowest and the pages keep that one's room.
    arrangePageButtons(1);
    const int column = pageChooser->sizeHint().width();
    const int most = 1 + qMax(0, available.width() - NARROWEST_WIDTH) / qMax(1, column);
    for (int columns = 1; columns <= most; ++columns) {
        arrangePageButtons(columns);
        if (pageChooser->sizeHint().height() <= tall - bars)
            break;
    }
    layout()->activate();
    return QSize(qMin(qMax(sizeHint().width(), wide), available.width()), tall);
}
