/*
 * Reads and writes the program's INI files and moves their values between the files and the
 * window. The functions in the namespace turn one file into a plain struct or value and back, and
 * the writers report whether the file was really written. The Widget methods below copy those
 * structs into members and controls at reading, and collect the members again at saving, passing
 * the result to tellUnwritten. Reading has to come before the first save, because a save writes
 * the members as they stand.
 */
#include "settingsfiles.h"

#include <QCheckBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include "common/settingkeys.h"
#include "common/timedmessage.h"
#include "common/validate.h"

#include "mainwindow/widget.h"
#include "mainwindow/ui_widget.h"

namespace settingsfiles {

// The names are relative, so the files are looked up in the process's working directory.
const QString SELECT_INI = QStringLiteral("select.ini");
const QString EXPORT_INI = QStringLiteral("配置.ini");
const QString CONTACT_INI = QStringLiteral("contact.ini");
const QString HOT_KEY_INI = QStringLiteral("快捷键.ini");
const QString AUCTION_INI = QStringLiteral("jjxg.ini");
const QString DEFAULT_EXPORT_NAME = QStringLiteral("ZXG");

// The position in this array is the index in AuctionFilterSettings::enabled. The box and flag
// arrays in Widget follow the same order, so a new filter has to be added at the same place in
// each of them.
const char *const AUCTION_FLAG_KEYS[8] = {"checkBox_gj",   "checkBox_jjzf", "checkBox_ztwm", "checkBox_ztwm20",
                                          "checkBox_jjje", "checkBox_jjcje", "checkBox_ltsz", "checkBox_jjhsl"};
// Position and index of AuctionFilterSettings::values match in the same way. There are ten values
// for eight boxes because jjzf and jjhsl have two bounds each.
const char *const AUCTION_VALUE_KEYS[10] = {"gj",   "jjzf1", "jjzf2", "ztwm",   "ztwm20",
                                            "jjje", "jjcje", "ltsz",  "jjhsl1", "jjhsl2"};

namespace {
// Flags go in as 1 and 0, which older files hold too.
int flag(bool value)
{
    return value ? 1 : 0;
}

bool readFlag(const QSettings &ini, const QString &key)
{
    // A missing key reads as false, and so do the texts "0", "false" and the empty one; "1" reads
    // as true.
    return ini.value(key).toBool();
}

// The framework writes on sync; only then does its status tell whether the file was written.
bool written(QSettings &ini)
{
    ini.sync();
    return ini.status() == QSettings::NoError;
}

// Ties a key to the struct member it fills. Reading and writing walk the same table, so one new
// entry covers both directions.
struct SeriesKey
{
    const char *key;
    bool SelectSettings::*member;
};
const SeriesKey SERIES_KEYS[] = {
    {"checkBox_szbl", &SelectSettings::szbl}, {"checkBox_dbcrcgl", &SelectSettings::dbcrcgl},
    {"checkBox_dmqx", &SelectSettings::dmqx}, {"checkBox_drqx", &SelectSettings::drqx},
    {"checkBox_lbjs", &SelectSettings::lbjs}, {"checkBox_ztjs", &SelectSettings::ztjs},
    {"checkBox_dtjs", &SelectSettings::dtjs}, {"checkBox_ylgd", &SelectSettings::ylgd},
    {"checkBox_zxgd", &SelectSettings::zxgd},
};
}

SelectSettings readSelect()
{
    // With no file or a missing key the flags become false, the numbers 0 and the texts empty.
    const QSettings ini(SELECT_INI, QSettings::IniFormat);
    SelectSettings s;
    s.st = readFlag(ini, QStringLiteral("checkBox_st"));
    s.kc = readFlag(ini, QStringLiteral("checkBox_kc"));
    s.bjs = readFlag(ini, QStringLiteral("checkBox_bjs"));
    s.cyb = readFlag(ini, QStringLiteral("checkBox_cyb"));
    s.zhuban = readFlag(ini, QStringLiteral("checkBox_zhuban"));
    s.spinBK = ini.value(QStringLiteral("spinBK")).toInt();
    s.spinGG = ini.value(QStringLiteral("spinGG")).toInt();
    s.style = ini.value(QStringLiteral("style")).toInt();
    s.defaultBJYS = ini.value(QStringLiteral("defaultBJYS")).toString();
    s.defaultZXGColor = ini.value(QStringLiteral("defaultZXGColor")).toString();
    s.zbkCode = ini.value(QStringLiteral("zbkCode")).toString();
    s.otherCode = ini.value(QStringLiteral("otherCode")).toString();
    // The member pointer is taken from the table entry first and then applied to s.
    for (const SeriesKey &series : SERIES_KEYS)
        s.*series.member = readFlag(ini, QLatin1String(series.key));
    return s;
}

// Stores everything in SelectSettings except spinBK and spinGG, which have writers of their own.
// Keys not set here, the window geometry among them, keep their value in the file.
bool writeSelect(const SelectSettings &s)
{
    QSettings ini(SELECT_INI, QSettings::IniFormat);
    ini.setValue(QStringLiteral("checkBox_st"), flag(s.st));
    ini.setValue(QStringLiteral("checkBox_kc"), flag(s.kc));
    ini.setValue(QStringLiteral("checkBox_bjs"), flag(s.bjs));
    ini.setValue(QStringLiteral("checkBox_cyb"), flag(s.cyb));
    ini.setValue(QStringLiteral("checkBox_zhuban"), flag(s.zhuban));
    ini.setValue(QStringLiteral("style"), s.style);
    ini.setValue(QStringLiteral("defaultBJYS"), s.defaultBJYS);
    ini.setValue(QStringLiteral("defaultZXGColor"), s.defaultZXGColor);
    ini.setValue(QStringLiteral("zbkCode"), s.zbkCode);
    ini.setValue(QStringLiteral("otherCode"), s.otherCode);
    for (const SeriesKey &series : SERIES_KEYS)
        ini.setValue(QLatin1String(series.key), flag(s.*series.member));
    return written(ini);
}

// Changes one key only, so the other settings in the file are left alone.
bool writeSpinBK(int value)
{
    QSettings ini(SELECT_INI, QSettings::IniFormat);
    ini.setValue(QStringLiteral("spinBK"), value);
    return written(ini);
}

bool writeSpinGG(int value)
{
    QSettings ini(SELECT_INI, QSettings::IniFormat);
    ini.setValue(QStringLiteral("spinGG"), value);
    return written(ini);
}

ExportSettings readExport()
{
    const QSettings ini(EXPORT_INI, QSettings::IniFormat);
    ExportSettings s{ini.value(QStringLiteral("folder")).toString(), ini.value(QStringLiteral("name")).toString()};
    // A folder that is gone, on a removed drive for instance, is dropped for this run only; the
    // file keeps the entry. An empty entry means no folder was set and gives no warning.
    if (!s.folder.isEmpty() && !QFileInfo(s.folder).isDir()) {
        qWarning() << "export folder of" << EXPORT_INI << "does not exist; no folder set";
        s.folder.clear();
    }
    // The name can be changed by hand in the file, so it passes the file name check before it is
    // used.
    s.name = validate::plainFileName(s.name);
    return s;
}

bool writeExportFolder(const QString &folder)
{
    QSettings ini(EXPORT_INI, QSettings::IniFormat);
    ini.setValue(QStringLiteral("folder"), folder);
    return written(ini);
}

bool writeExportName(const QString &name)
{
    QSettings ini(EXPORT_INI, QSettings::IniFormat);
    ini.setValue(QStringLiteral("name"), name);
    return written(ini);
}

ContactSettings readContact()
{
    const QSettings ini(CONTACT_INI, QSettings::IniFormat);
    ContactSettings s;
    s.tdx = readFlag(ini, QStringLiteral("contactTdxFlag"));
    s.ths = readFlag(ini, QStringLiteral("contactThsFlag"));
    s.znz = readFlag(ini, QStringLiteral("contactZnzFlag"));
    s.dfcf = readFlag(ini, QStringLiteral("contactDfcfFlag"));
    return s;
}

// Takes the result of a writer and speaks up only on failure. The members keep the new values in
// that case, so the running program goes on with them although the file does not hold them.
void tellUnwritten(bool written, const QString &file)
{
    if (written)
        return;
    qWarning() << "could not write" << file;
    showTimedMessage(QStringLiteral("设置保存失败:") + file, 2000);
}

bool writeContact(const ContactSettings &s)
{
    QSettings ini(CONTACT_INI, QSettings::IniFormat);
    ini.setValue(QStringLiteral("contactTdxFlag"), flag(s.tdx));
    ini.setValue(QStringLiteral("contactThsFlag"), flag(s.ths));
    ini.setValue(QStringLiteral("contactZnzFlag"), flag(s.znz));
    ini.setValue(QStringLiteral("contactDfcfFlag"), flag(s.dfcf));
    return written(ini);
}

QByteArray readWindowGeometry()
{
    // Returns an empty array when no geometry has been stored.
    return QSettings(SELECT_INI, QSettings::IniFormat).value(Keys::WINDOW_GEOMETRY).toByteArray();
}

bool writeWindowGeometry(const QByteArray &geometry)
{
    QSettings ini(SELECT_INI, QSettings::IniFormat);
    ini.setValue(Keys::WINDOW_GEOMETRY, geometry);
    return written(ini);
}

QString readHideKey()
{
    // Returns an empty text when no key is stored, which readKjjIniData takes as "keep the current
    // one".
    return QSettings(HOT_KEY_INI, QSettings::IniFormat).value(QStringLiteral("hide")).toString();
}

bool writeHideKey(const QString &keyName)
{
    QSettings ini(HOT_KEY_INI, QSettings::IniFormat);
    ini.setValue(QStringLiteral("hide"), keyName);
    return written(ini);
}

AuctionFilterSettings readAuctionFilters()
{
    const QSettings ini(AUCTION_INI, QSettings::IniFormat);
    AuctionFilterSettings s;
    for (int i = 0; i < 8; ++i)
        s.enabled[i] = readFlag(ini, QLatin1String(AUCTION_FLAG_KEYS[i]));
    // The "0" stands in for a missing key only; an entry that is present but empty stays empty.
    for (int i = 0; i < 10; ++i)
        s.values[i] = ini.value(QLatin1String(AUCTION_VALUE_KEYS[i]), QStringLiteral("0")).toString();
    return s;
}

bool writeAuctionFilters(const AuctionFilterSettings &s)
{
    QSettings ini(AUCTION_INI, QSettings::IniFormat);
    for (int i = 0; i < 8; ++i)
        ini.setValue(QLatin1String(AUCTION_FLAG_KEYS[i]), flag(s.enabled[i]));
    // The numbers are stored as the text of their fields, so "12.50" keeps its last zero.
    for (int i = 0; i < 10; ++i)
        ini.setValue(QLatin1String(AUCTION_VALUE_KEYS[i]), s.values[i]);
    return written(ini);
}

// Red is in the lowest byte, then green, then blue. "33023" gives red 33023 & 255 = 255, green
// 33023 >> 8 = 128 and blue 0. A text that is no number counts as 0 and gives black; bits above
// the lowest 24 are ignored.
QColor unpackColor(const QString &packed)
{
    const uint value = packed.toUInt();
    return QColor(int(value & 255), int((value >> 8) & 255), int((value >> 16) & 255));
}

// The reverse of unpackColor: red 255, green 128, blue 0 becomes 255 + 256 * 128 = "33023".
// Transparency is not stored.
QString packColor(const QColor &color)
{
    return QString::number(color.red() + 256 * color.green() + 65536 * color.blue());
}

}

using namespace settingsfiles;

// The sheets are compiled into the core library, whose resource object the linker keeps only when referenced.
static void initStyleResources()
{
    // The static makes the registration run on the first call only, however often the style
    // changes. The function stands outside the namespace because Q_INIT_RESOURCE does not work
    // inside one.
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(done);
}

void Widget::readIniData()
{
    const ExportSettings s = readExport();
    exportFolder = s.folder;
    exportName = s.name;
}

// Fills the members first and then sets the controls from them. Needs the window's controls to
// exist.
void Widget::readSettings()
{
    const SelectSettings s = readSelect();
    stFlag = s.st;
    kcFlag = s.kc;
    bjFlag = s.bjs;
    cyFlag = s.cyb;
    zhubanFlag = s.zhuban;
    styleIndex = s.style;
    markColor = s.defaultBJYS;
    zxgColor = s.defaultZXGColor;
    zbkCode = s.zbkCode;
    otherCode = s.otherCode;
    szblVisible = s.szbl;
    dbcrcglVisible = s.dbcrcgl;
    dmqxVisible = s.dmqx;
    drqxVisible = s.drqx;
    lbjsVisible = s.lbjs;
    ztjsVisible = s.ztjs;
    dtjsVisible = s.dtjs;
    ylgdVisible = s.ylgd;
    zxgdVisible = s.zxgd;
    // The boxes' own slots are connected later, so restoring them writes nothing back.
    ui->checkBox_st->setChecked(stFlag);
    ui->checkBox_kc->setChecked(kcFlag);
    ui->checkBox_bjs->setChecked(bjFlag);
    ui->checkBox_cyb->setChecked(cyFlag);
    ui->checkBox_zhuban->setChecked(zhubanFlag);
    // The two numbers have no member: they go straight to their spin boxes, and saveSettings
    // leaves them out.
    ui->spinBox1->setValue(s.spinBK);
    ui->spinBox2->setValue(s.spinGG);
}

void Widget::readContactWith()
{
    const ContactSettings s = readContact();
    contactTdxFlag = s.tdx;
    contactThsFlag = s.ths;
    contactZnzFlag = s.znz;
    contactDfcfFlag = s.dfcf;
}

void Widget::readKjjIniData()
{
    // With nothing stored, hideKey keeps the value it had before.
    const QString name = readHideKey();
    if (!name.isEmpty())
        hideKey = name;
}

void Widget::readJjxgIniData()
{
    const AuctionFilterSettings s = readAuctionFilters();
    // The pointers let one loop fill members that have separate names; the order must be that of
    // AUCTION_FLAG_KEYS and AUCTION_VALUE_KEYS.
    bool *const flags[8] = {&gjEnabled,   &jjzfEnabled,  &ztwmEnabled, &ztwm20Enabled,
                            &jjjeEnabled, &jjcjeEnabled, &ltszEnabled, &jjhslEnabled};
    QString *const values[10] = {&gjValue,   &jjzf1Value, &jjzf2Value, &ztwmValue,   &ztwm20Value,
                                 &jjjeValue, &jjcjeValue, &ltszValue,  &jjhsl1Value, &jjhsl2Value};
    for (int i = 0; i < 8; ++i)
        *flags[i] = s.enabled[i];
    for (int i = 0; i < 10; ++i)
        *values[i] = s.values[i];
    // Without the filter bar the members are filled and there is nothing more to restore.
    if (!checkBox_gj)
        return;
    // The boxes' slots are connected later, so restoring them neither saves nor fetches.
    QCheckBox *const boxes[8] = {checkBox_gj,   checkBox_jjzf,  checkBox_ztwm, checkBox_ztwm20,
                                 checkBox_jjje, checkBox_jjcje, checkBox_ltsz, checkBox_jjhsl};
    for (int i = 0; i < 8; ++i)
        boxes[i]->setChecked(*flags[i]);
    // A text that is no number sets 0; a number out of range is clamped by its field.
    gjSpinBox->setValue(gjValue.toDouble());
    // A stored "-120" ends up as -100, the lower end of this field's range.
    jjzf1SpinBox->setValue(jjzf1Value.toDouble());
    jjzf2SpinBox->setValue(jjzf2Value.toDouble());
    // The whole-number fields accept whole numbers only: a stored "12.5" does not parse as one and
    // sets 0.
    ztwmSpinBox->setValue(ztwmValue.toInt());
    ztwm20SpinBox->setValue(ztwm20Value.toInt());
    jjjeSpinBox->setValue(jjjeValue.toInt());
    jjcjeSpinBox->setValue(jjcjeValue.toInt());
    ltszSpinBox->setValue(ltszValue.toInt());
    jjhsl1SpinBox->setValue(jjhsl1Value.toDouble());
    jjhsl2SpinBox->setValue(jjhsl2Value.toDouble());
}

void Widget::applyStyleSheet()
{
    // Must come before the sheet is opened, as the ":/" paths exist only once the resources are
    // registered.
    initStyleResources();
    // Style 1 is the dark sheet. Other values, including the 0 read from a missing key, give the
    // silvery one.
    QFile sheet(styleIndex == 1 ? QStringLiteral(":/darkblack.css") : QStringLiteral(":/silvery.css"));
    // If the sheet cannot be opened, an empty one is set, which removes the previous style instead
    // of leaving it.
    setStyleSheet(sheet.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheet.readAll()) : QString());
    // The sheet's paddings and indicators change the captions' sizes, which the bars' widths follow once the
    // controls have taken the sheet.
    QTimer::singleShot(0, this, [this] {
        // Runs when control returns to the event loop. With this as the timer's context, the call
        // is dropped if the window is destroyed first.
        styleHeaderButtons();
        applyWidthLimits();
    });
}

// Writes the complete set of members even when one of them changed, so a handler must update its
// member before calling this. If readSettings had not run, the stored choices would be replaced by
// the members' starting values.
void Widget::saveSettings()
{
    SelectSettings s;
    s.st = stFlag;
    s.kc = kcFlag;
    s.bjs = bjFlag;
    s.cyb = cyFlag;
    s.zhuban = zhubanFlag;
    s.style = styleIndex;
    s.defaultBJYS = markColor;
    s.defaultZXGColor = zxgColor;
    s.zbkCode = zbkCode;
    s.otherCode = otherCode;
    s.szbl = szblVisible;
    s.dbcrcgl = dbcrcglVisible;
    s.dmqx = dmqxVisible;
    s.drqx = drqxVisible;
    s.lbjs = lbjsVisible;
    s.ztjs = ztjsVisible;
    s.dtjs = dtjsVisible;
    s.ylgd = ylgdVisible;
    s.zxgd = zxgdVisible;
    tellUnwritten(writeSelect(s), SELECT_INI);
}

// Stores the number on its own, since it has no member that saveSettings could write.
void Widget::saveBkNumSettings(int value)
{
    tellUnwritten(writeSpinBK(value), SELECT_INI);
}

void Widget::saveGGNumSettings(int value)
{
    tellUnwritten(writeSpinGG(value), SELECT_INI);
}

void Widget::saveContactWith()
{
    // The flags are matched by position, so their order must be the one in which ContactSettings
    // takes them. Swapping two would compile and store them under each other's key.
    tellUnwritten(writeContact({contactTdxFlag, contactThsFlag, contactZnzFlag, contactDfcfFlag}), CONTACT_INI);
}

// Sets the one flag and then writes the four together; no page is rerun. The three handlers below
// work alike.
void Widget::onCheckBox_TDX_StateChanged(int state)
{
    contactTdxFlag = state == Qt::Checked;
    saveContactWith();
}

void Widget::onCheckBox_THS_StateChanged(int state)
{
    contactThsFlag = state == Qt::Checked;
    saveContactWith();
}

void Widget::onCheckBox_ZNZ_StateChanged(int state)
{
    contactZnzFlag = state == Qt::Checked;
    saveContactWith();
}

void Widget::onCheckBox_DFCF_StateChanged(int state)
{
    contactDfcfFlag = state == Qt::Checked;
    saveContactWith();
}
