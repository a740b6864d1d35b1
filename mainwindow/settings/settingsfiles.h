#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// The settings files in the working folder, opened by bare name, all keys at the top level. Flags are written as
// 1 and 0; a missing key reads as false, 0 or the empty text. Every writer returns whether the file was written.
namespace settingsfiles {
extern const QString SELECT_INI;
extern const QString EXPORT_INI;
extern const QString CONTACT_INI;
extern const QString HOT_KEY_INI;
extern const QString AUCTION_INI;
// The export file name used when none is set.
extern const QString DEFAULT_EXPORT_NAME;

struct SelectSettings
{
    bool st = false;
    bool kc = false;
    bool bjs = false;
    bool cyb = false;
    bool zhuban = false;
    int spinBK = 0;
    int spinGG = 0;
    int style = 0;
    QString defaultBJYS;
    QString defaultZXGColor;
    QString zbkCode;
    QString otherCode;
    // The nine series of the market mood chart.
    bool szbl = false;
    bool dbcrcgl = false;
    bool dmqx = false;
    bool drqx = false;
    bool lbjs = false;
    bool ztjs = false;
    bool dtjs = false;
    bool ylgd = false;
    bool zxgd = false;
};
SelectSettings readSelect();
// Every key except the two export counts, which their spin boxes write on their own.
bool writeSelect(const SelectSettings &settings);
bool writeSpinBK(int value);
bool writeSpinGG(int value);

struct ExportSettings
{
    QString folder;
    QString name;
};
// A folder that does not exist reads as not set (empty); a name is reduced to a plain file name.
ExportSettings readExport();
bool writeExportFolder(const QString &folder);
bool writeExportName(const QString &name);

struct ContactSettings
{
    bool tdx = false;
    bool ths = false;
    bool znz = false;
    bool dfcf = false;
};
ContactSettings readContact();
bool writeContact(const ContactSettings &settings);

// The window's place and size as QWidget::saveGeometry() gives them, kept in select.ini; empty when missing.
QByteArray readWindowGeometry();
bool writeWindowGeometry(const QByteArray &geometry);

// Empty when missing; the caller keeps its own default then.
QString readHideKey();
bool writeHideKey(const QString &keyName);

struct AuctionFilterSettings
{
    // gj, jjzf, ztwm, ztwm20, jjje, jjcje, ltsz, jjhsl
    bool enabled[8] = {};
    // gj, jjzf1, jjzf2, ztwm, ztwm20, jjje, jjcje, ltsz, jjhsl1, jjhsl2; "0" when missing
    QString values[10];
};
extern const char *const AUCTION_FLAG_KEYS[8];
extern const char *const AUCTION_VALUE_KEYS[10];
AuctionFilterSettings readAuctionFilters();
bool writeAuctionFilters(const AuctionFilterSettings &settings);

// A settings file that could not be written is named to the user, as a failed export is.
void tellUnwritten(bool written, const QString &file);

// Colours are kept as red + 256 * green + 65536 * blue in decimal text; a text that is no number is black.
QColor unpackColor(const QString &packed);
QString packColor(const QColor &color);
}
