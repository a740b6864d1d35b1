/*
 * Handles the window's filter controls: the five board boxes, the auction-pick bar and the amount
 * radios of the auction-rush page. A changed board box sets its flag, stores the settings and
 * reruns the page on show if that page depends on the filter. A changed auction box stores the
 * bar's state, empties the auction table and requests the data again, while a checked radio just
 * refills its table from rows already held. The auction bar must be created first, then restored
 * from its file, and connected last, so that restoring it triggers no save or request.
 */
#include "mainwindow/widget.h"

#include <QCheckBox>
#include <QDebug>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QThread>

#include "common/amount.h"
#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "common/timedmessage.h"
#include "mainwindow/settings/settingsfiles.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/filterreruns.h"

using namespace settingsfiles;

namespace {
// Zero-based columns that refillJjjesxTable colours by the sign of their text.
const int JJJESX_COLOURED_COLUMNS[] = {5, 7, 8};
// Zero-based column whose parsed amount is compared with the chosen limit.
constexpr int JJJESX_AMOUNT_COLUMN = 4;

// The parent owns the box, so the Widget members that point to it must not delete it.
QCheckBox *filterBox(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The file holds the bare numbers ("12.50"), whatever the machine's number format.
template <typename Box>
Box *filterField(const char *name, QWidget *parent)
{
    auto *field = new Box(parent);
    field->setObjectName(QLatin1String(name));
    field->setLocale(QLocale::c());
    return field;
}

QLabel *unitLabel(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}
}

// ---- Board filters ----

void Widget::rerunForBoardFilter(unsigned filter)
{
    // Without a page stack there is no page to rerun; the flag has been stored by then.
    if (!pageStack)
        return;
    const int page = pageStack->currentIndex();
    // A page without a row in the rerun table gives null and is left as it is. Otherwise its
    // filters are a bit mask, and the page runs again only if the changed filter's bit is set in
    // it.
    const FilterRerun *row = filterRerunOf(page);
    if (row && (row->filters & filter))
        runPage(page, true);
}

// The flag is set first because saveSettings writes the members, not the boxes, and the rerun
// comes after both. The other board handlers keep the same order. A partially checked state counts
// as off.
void Widget::onCheckBox_ST_StateChanged(int state)
{
    stFlag = state == Qt::Checked;
    saveSettings();
    rerunForBoardFilter(FILTER_ST);
}

void Widget::onCheckBox_KC_StateChanged(int state)
{
    kcFlag = state == Qt::Checked;
    saveSettings();
    rerunForBoardFilter(FILTER_KC);
}

void Widget::onCheckBox_BJ_StateChanged(int state)
{
    bjFlag = state == Qt::Checked;
    saveSettings();
    rerunForBoardFilter(FILTER_BJ);
}

void Widget::onCheckBox_CY_StateChanged(int state)
{
    cyFlag = state == Qt::Checked;
    saveSettings();
    rerunForBoardFilter(FILTER_CY);
}

void Widget::onCheckBox_zhuban_StateChanged(int state)
{
    zhubanFlag = state == Qt::Checked;
    saveSettings();
    rerunForBoardFilter(FILTER_ZHUBAN);
}

// ---- Auction-pick filters ----

void Widget::createAuctionFilters()
{
    // Builds the bar with its boxes and fields, unconnected. Must run before readJjxgIniData,
    // which would otherwise have no controls to restore and whose texts would be overwritten by
    // the assignments at the end.
    jjxgFilterBar = new QWidget(this);
    jjxgFilterBar->setObjectName(QStringLiteral("jjxgFilterBar"));
    QWidget *bar = jjxgFilterBar;
    checkBox_gj = filterBox("checkBox_gj", QStringLiteral("股价<"), bar);
    checkBox_jjzf = filterBox("checkBox_jjzf", QStringLiteral("竞价涨幅"), bar);
    checkBox_ztwm = filterBox("checkBox_ztwm", QStringLiteral("涨停委买>"), bar);
    checkBox_ztwm20 = filterBox("checkBox_ztwm20", QStringLiteral("20分钟涨停委买>"), bar);
    checkBox_jjje = filterBox("checkBox_jjje", QStringLiteral("竞价净额>"), bar);
    checkBox_jjcje = filterBox("checkBox_jjcje", QStringLiteral("竞价成交额>"), bar);
    checkBox_ltsz = filterBox("checkBox_ltsz", QStringLiteral("流通值<"), bar);
    checkBox_jjhsl = filterBox("checkBox_jjhsl", QStringLiteral("竞价换手率"), bar);

    // Fields without a range of their own keep the framework's 0 to 99.99.
    gjSpinBox = filterField<QDoubleSpinBox>("gjSpinBox", bar);
    jjzf1SpinBox = filterField<QDoubleSpinBox>("jjzf1SpinBox", bar);
    jjzf1SpinBox->setRange(-100, 100);
    jjzf2SpinBox = filterField<QDoubleSpinBox>("jjzf2SpinBox", bar);
    ztwmSpinBox = filterField<QSpinBox>("ztwmSpinBox", bar);
    // An integer field starts with the range 0 to 99, so without a wider one a stored 5000 would
    // come back as 99. The ranges must therefore be in place before the values are restored.
    ztwmSpinBox->setRange(0, 100000);
    ztwm20SpinBox = filterField<QSpinBox>("ztwm20SpinBox", bar);
    ztwm20SpinBox->setRange(0, 100000);
    jjjeSpinBox = filterField<QSpinBox>("jjjeSpinBox", bar);
    jjjeSpinBox->setRange(-100000, 100000);
    jjcjeSpinBox = filterField<QSpinBox>("jjcjeSpinBox", bar);
    jjcjeSpinBox->setRange(0, 100000);
    ltszSpinBox = filterField<QSpinBox>("ltszSpinBox", bar);
    ltszSpinBox->setRange(0, 1000);
    jjhsl1SpinBox = filterField<QDoubleSpinBox>("jjhsl1SpinBox", bar);
    jjhsl2SpinBox = filterField<QDoubleSpinBox>("jjhsl2SpinBox", bar);

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString wan = QStringLiteral("万");
    // The list order is the order on screen, from left to right. The unit labels need no member,
    // since the bar owns them.
    const QList<QWidget *> widgets{
        checkBox_gj,   gjSpinBox,     unitLabel(QStringLiteral("元"), bar),
        checkBox_jjzf, jjzf1SpinBox,  unitLabel(QStringLiteral("-"), bar), jjzf2SpinBox,
        unitLabel(QStringLiteral("%"), bar),
        checkBox_ztwm,  ztwmSpinBox,  unitLabel(wan, bar),
        checkBox_ztwm20, ztwm20SpinBox, unitLabel(wan, bar),
        checkBox_jjje, jjjeSpinBox,   unitLabel(wan, bar),
        checkBox_jjcje, jjcjeSpinBox, unitLabel(wan, bar),
        checkBox_ltsz, ltszSpinBox,   unitLabel(QStringLiteral("亿"), bar),
        checkBox_jjhsl, jjhsl1SpinBox, unitLabel(QStringLiteral("-"), bar), jjhsl2SpinBox,
        unitLabel(QStringLiteral("%"), bar)};
    for (QWidget *w : widgets)
        layout->addWidget(w);
    // Takes up the spare width, so the controls stay together at the left.
    layout->addStretch();
    // Shown by the page that takes it into its layout.
    bar->hide();

    // The texts start as what the untouched fields show: "0.00" for the decimal fields and "0" for
    // the whole-number ones.
    gjValue = gjSpinBox->text();
    jjzf1Value = jjzf1SpinBox->text();
    jjzf2Value = jjzf2SpinBox->text();
    ztwmValue = ztwmSpinBox->text();
    ztwm20Value = ztwm20SpinBox->text();
    jjjeValue = jjjeSpinBox->text();
    jjcjeValue = jjcjeSpinBox->text();
    ltszValue = ltszSpinBox->text();
    jjhsl1Value = jjhsl1SpinBox->text();
    jjhsl2Value = jjhsl2SpinBox->text();
}

void Widget::saveJjxgSettings()
{
    // The filter controls are created together, so this one box tells whether the others exist.
    if (!checkBox_gj)
        return;
    AuctionFilterSettings s;
    // The index is the only link between a box and its key in the file: this order must match
    // AUCTION_FLAG_KEYS and the arrays in readJjxgIniData.
    const QCheckBox *boxes[8] = {checkBox_gj,   checkBox_jjzf,  checkBox_ztwm, checkBox_ztwm20,
                                 checkBox_jjje, checkBox_jjcje, checkBox_ltsz, checkBox_jjhsl};
    // Same rule for the ten fields and AUCTION_VALUE_KEYS. The texts come straight from the
    // fields, so a number typed since the last save is stored too.
    const QAbstractSpinBox *fields[10] = {gjSpinBox,   jjzf1SpinBox, jjzf2SpinBox,  ztwmSpinBox,   ztwm20SpinBox,
                                          jjjeSpinBox, jjcjeSpinBox, ltszSpinBox,   jjhsl1SpinBox, jjhsl2SpinBox};
    for (int i = 0; i < 8; ++i)
        s.enabled[i] = boxes[i]->isChecked();
    for (int i = 0; i < 10; ++i)
        s.values[i] = fields[i]->text();
    tellUnwritten(writeAuctionFilters(s), AUCTION_INI);
}

// Shared body of the eight box handlers; flag is a reference to the member of the box that
// changed. The state is saved before the date check, so a change made on a closed day is kept
// although nothing is fetched.
void Widget::auctionFilterToggled(bool &flag, int status)
{
    flag = status == Qt::Checked;
    saveJjxgSettings();
    // Removes the cells but keeps the rows and headers. On a closed day the table therefore stays
    // blank instead of showing picks made with the old filters.
    if (jjxgTable)
        jjxgTable->clearContents();
    const QString date = ui->dateEdit->text();
    if (!isTradingDay(date)) {
        showTimedMessage(QStringLiteral("周末和节假日为非开盘时间!"), 2000);
        return;
    }
    // Set before the signal, which passes it on together with the date and board flags.
    jxNew = isNewestDay(date);
    emit startJingjia(date, jxNew, stFlag, kcFlag, cyFlag, zhubanFlag);
    // Starting a thread that already runs does nothing, so repeated toggles are harmless here.
    if (jingjiaThread)
        jingjiaThread->start();
}

void Widget::onCheckBox_gjFlter_StateChanged(int status)
{
    auctionFilterToggled(gjEnabled, status);
}

void Widget::onCheckBox_jjzfFlter_StateChanged(int status)
{
    auctionFilterToggled(jjzfEnabled, status);
}

void Widget::onCheckBox_ztwmFlter_StateChanged(int status)
{
    auctionFilterToggled(ztwmEnabled, status);
}

void Widget::onCheckBox_ztwm20Flter_StateChanged(int status)
{
    auctionFilterToggled(ztwm20Enabled, status);
}

void Widget::onCheckBox_jjjeFlter_StateChanged(int status)
{
    auctionFilterToggled(jjjeEnabled, status);
}

void Widget::onCheckBox_jjcjeFlter_StateChanged(int status)
{
    auctionFilterToggled(jjcjeEnabled, status);
}

void Widget::onCheckBox_ltszFlter_StateChanged(int status)
{
    auctionFilterToggled(ltszEnabled, status);
}

void Widget::onCheckBox_jjhslFlter_StateChanged(int status)
{
    auctionFilterToggled(jjhslEnabled, status);
}

// ---- Amount radios of the auction-rush page ----

void Widget::createAmountRadios()
{
    jjjesxRadioBar = new QWidget(this);
    jjjesxRadioBar->setObjectName(QStringLiteral("jjjesxRadioBar"));
    auto *label = new QLabel(QStringLiteral("板块下个股"), jjjesxRadioBar);
    // The three radios share one parent, which makes them exclusive: checking one unchecks the one
    // checked before.
    oneWanRadio = new QRadioButton(QStringLiteral(">100万"), jjjesxRadioBar);
    oneWanRadio->setObjectName(QStringLiteral("oneWanRadio"));
    threeWanRadio = new QRadioButton(QStringLiteral(">300万"), jjjesxRadioBar);
    threeWanRadio->setObjectName(QStringLiteral("threeWanRadio"));
    eightWanRadio = new QRadioButton(QStringLiteral(">800万"), jjjesxRadioBar);
    eightWanRadio->setObjectName(QStringLiteral("eightWanRadio"));
    auto *layout = new QHBoxLayout(jjjesxRadioBar);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : std::initializer_list<QWidget *>{label, oneWanRadio, threeWanRadio, eightWanRadio})
        layout->addWidget(w);
    layout->addStretch();
    jjjesxRadioBar->hide();
    // ">100万" is the limit in use from the start, yet no radio shows checked until a plate is chosen.
    oneWan = true;
    threeWan = false;
    eightWan = false;
}

// The limit in yuan for the flag in use: ">300万" gives 3000000. A result of 0 means that
// refillJjjesxTable compares nothing and shows the rows it has, which is the case for ">100万" and
// when no flag is set.
double Widget::jjjesxLimit() const
{
    if (oneWan)
        return 0;
    if (threeWan)
        return 3000000;
    if (eightWan)
        return 8000000;
    return 0;
}

// Redraws the table from jjjesxRows without fetching. The row count is not changed here, so the
// loop stops at whichever is shorter, the rows held or the lines of the table.
void Widget::refillJjjesxTable()
{
    if (!jjjesxTable)
        return;
    jjjesxTable->clearContents();
    const double limit = jjjesxLimit();
    const int columns = jjjesxTable->columnCount();
    for (int i = 0; i < jjjesxRows.size() && i < jjjesxTable->rowCount(); ++i) {
        // With a limit of 3000000 an amount of exactly 3000000 is left out and 3000001 stays,
        // because the test is "less or equal".
        const QStringList &row = jjjesxRows.at(i);
        // A row below the limit keeps its line, empty, so the lines stay where the header sort put them.
        if (limit > 0 && parseAmount(row.value(JJJESX_AMOUNT_COLUMN)) <= limit)
            continue;
        for (int c = 0; c < columns; ++c) {
            // A row with fewer entries than the table has columns yields empty cells, as value()
            // returns an empty string past the end.
            auto *item = new QTableWidgetItem(textcap::capped(row.value(c), textcap::CELL));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            for (int coloured : JJJESX_COLOURED_COLUMNS) {
                if (c != coloured)
                    continue;
                // Reads the text back from the item, so the colour follows the capped text that is
                // shown.
                item->setForeground(tablecolours::bySign(item->text()));
            }
            // The table takes ownership of the item and deletes it at the next clearContents.
            jjjesxTable->setItem(i, c, item);
        }
    }
}

void Widget::amountRadioToggled(bool &flag, bool checked)
{
    // A checked radio is the one limit in use: no radio is checked at start while ">100万" is in use, so no other
    // radio's unchecking would clear that flag.
    if (checked)
        oneWan = threeWan = eightWan = false;
    // Must follow the clearing above, since flag refers to one of those three members. Clicking
    // ">300万" at the start clears oneWan, sets threeWan and refills with 3000000.
    flag = checked;
    // Switching radios reports twice, once for the unchecked and once for the checked one;
    // refilling on the checked one alone draws the table once.
    if (checked)
        refillJjjesxTable();
}

void Widget::oneWanRadioClikcked(bool checked)
{
    amountRadioToggled(oneWan, checked);
}

void Widget::threeWanRadioClikcked(bool checked)
{
    amountRadioToggled(threeWan, checked);
}

void Widget::eightWanRadioClikcked(bool checked)
{
    amountRadioToggled(eightWan, checked);
}

// Unlocks the code field and marks the page as having no data. The mark is reset even if the field
// does not exist yet.
void Widget::ssddxg()
{
    if (ssddCodeEdit)
        ssddCodeEdit->setReadOnly(false);
    ssddHasData = false;
}

// ---- Wiring ----

void Widget::connectSettingsControls()
{
    // Needs the controls of createAuctionFilters and createAmountRadios to exist, and the stored
    // filters to be restored already. Otherwise the first restored box would save the bar while
    // its number fields still hold their starting values, and overwrite the stored numbers. The
    // number fields are not connected here; their texts are read when saveJjxgSettings runs.
    connect(checkBox_gj, &QCheckBox::stateChanged, this, &Widget::onCheckBox_gjFlter_StateChanged);
    connect(checkBox_jjzf, &QCheckBox::stateChanged, this, &Widget::onCheckBox_jjzfFlter_StateChanged);
    connect(checkBox_ztwm, &QCheckBox::stateChanged, this, &Widget::onCheckBox_ztwmFlter_StateChanged);
    connect(checkBox_ztwm20, &QCheckBox::stateChanged, this, &Widget::onCheckBox_ztwm20Flter_StateChanged);
    connect(checkBox_jjje, &QCheckBox::stateChanged, this, &Widget::onCheckBox_jjjeFlter_StateChanged);
    connect(checkBox_jjcje, &QCheckBox::stateChanged, this, &Widget::onCheckBox_jjcjeFlter_StateChanged);
    connect(checkBox_ltsz, &QCheckBox::stateChanged, this, &Widget::onCheckBox_ltszFlter_StateChanged);
    connect(checkBox_jjhsl, &QCheckBox::stateChanged, this, &Widget::onCheckBox_jjhslFlter_StateChanged);
    connect(oneWanRadio, &QRadioButton::toggled, this, &Widget::oneWanRadioClikcked);
    connect(threeWanRadio, &QRadioButton::toggled, this, &Widget::threeWanRadioClikcked);
    connect(eightWanRadio, &QRadioButton::toggled, this, &Widget::eightWanRadioClikcked);
}
