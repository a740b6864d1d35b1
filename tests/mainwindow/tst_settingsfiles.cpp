/*
 * Checks that the settings functions give back what was written to their INI files, and what they
 * return for missing, odd or unwritable ones. Each test works in a temporary folder that init
 * makes the current one and cleanup removes, so the relative file names land there and no test
 * sees another's files. The round trips go through the write and read functions, while some tests
 * put raw text in a file or look into it directly, to pin the stored form as well. The current
 * folder belongs to the whole process, so these tests cannot run in parallel threads.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "mainwindow/settings/settingsfiles.h"

using namespace settingsfiles;

namespace {
// Replaces the file's content; the file is closed, and so flushed, when the function returns,
// before a reader opens it. A failed QVERIFY here marks the test failed but leaves only this
// helper: the caller runs on.
void writeFile(const QString &name, const QByteArray &content)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
}

// Qt Test calls init and cleanup around every test function and around each row of a data-driven
// one, so rows share no files either.
class TestSettingsFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void selectRoundTrip();
    void selectKeepsExportCountsApart();
    void missingFilesReadEmpty();
    void storedFlagForms_data();
    void storedFlagForms();
    void exportRoundTrip();
    void exportCheckedWhenRead_data();
    void exportCheckedWhenRead();
    void writeFailureReported();
    void contactRoundTrip();
    void hideKeyRoundTrip();
    void auctionFiltersRoundTrip();
    void packedColours_data();
    void packedColours();

private:
    QTemporaryDir *folder = nullptr;
    // The folder to go back to, taken before init changes it.
    QString previous;
};

void TestSettingsFiles::init()
{
    previous = QDir::currentPath();
    folder = new QTemporaryDir;
    QVERIFY(folder->isValid());
    QVERIFY(QDir::setCurrent(folder->path()));
}

void TestSettingsFiles::cleanup()
{
    // Leaves the folder before deleting it: some systems refuse to remove a process's current
    // folder.
    QDir::setCurrent(previous);
    delete folder;
    folder = nullptr;
}

void TestSettingsFiles::selectRoundTrip()
{
    SelectSettings s;
    s.st = true;
    s.kc = false;
    s.bjs = true;
    s.cyb = true;
    s.zhuban = false;
    s.style = 1;
    s.defaultBJYS = "255";
    s.defaultZXGColor = "16048642";
    s.zbkCode = "801085";
    s.otherCode = "801001";
    s.szbl = true;
    s.dmqx = true;
    s.lbjs = true;
    s.dtjs = true;
    s.zxgd = true;
    writeSelect(s);
    // The two counts have writers of their own and are not taken from the struct, yet readSelect
    // returns them with the rest.
    writeSpinBK(12);
    writeSpinGG(3000);

    const SelectSettings r = readSelect();
    QCOMPARE(r.st, true);
    QCOMPARE(r.kc, false);
    QCOMPARE(r.bjs, true);
    QCOMPARE(r.cyb, true);
    QCOMPARE(r.zhuban, false);
    QCOMPARE(r.spinBK, 12);
    QCOMPARE(r.spinGG, 3000);
    QCOMPARE(r.style, 1);
    QCOMPARE(r.defaultBJYS, QStringLiteral("255"));
    QCOMPARE(r.defaultZXGColor, QStringLiteral("16048642"));
    QCOMPARE(r.zbkCode, QStringLiteral("801085"));
    QCOMPARE(r.otherCode, QStringLiteral("801001"));
    // Both arrays follow the same order, and a failure prints the index. The fields not set above,
    // such as dbcrcgl at index 1, must come back false.
    const bool series[] = {r.szbl, r.dbcrcgl, r.dmqx, r.drqx, r.lbjs, r.ztjs, r.dtjs, r.ylgd, r.zxgd};
    const bool expected[] = {true, false, true, false, true, false, true, false, true};
    for (int i = 0; i < 9; ++i)
        QVERIFY2(series[i] == expected[i], qPrintable(QString::number(i)));

    // Flags are stored as 1 and 0, which older files hold too.
    const QSettings raw(SELECT_INI, QSettings::IniFormat);
    // Read as text, because a bool handed straight to QSettings would be stored as "true" and
    // still pass a check by toBool.
    QCOMPARE(raw.value("checkBox_st").toString(), QStringLiteral("1"));
    QCOMPARE(raw.value("checkBox_kc").toString(), QStringLiteral("0"));
    QCOMPARE(raw.value("checkBox_zxgd").toString(), QStringLiteral("1"));
}

void TestSettingsFiles::selectKeepsExportCountsApart()
{
    writeSpinBK(5);
    writeSpinGG(7);
    // Written after the counts on purpose: saving the other settings must leave 5 and 7 in place.
    writeSelect(SelectSettings{});
    const SelectSettings r = readSelect();
    QCOMPARE(r.spinBK, 5);
    QCOMPARE(r.spinGG, 7);
    writeSpinBK(6);
    QCOMPARE(readSelect().spinBK, 6);
    QCOMPARE(readSelect().spinGG, 7);
}

void TestSettingsFiles::missingFilesReadEmpty()
{
    const SelectSettings s = readSelect();
    QVERIFY(!s.st && !s.kc && !s.bjs && !s.cyb && !s.zhuban);
    QCOMPARE(s.spinBK, 0);
    QCOMPARE(s.spinGG, 0);
    QCOMPARE(s.style, 0);
    QVERIFY(s.defaultBJYS.isEmpty() && s.defaultZXGColor.isEmpty() && s.zbkCode.isEmpty() && s.otherCode.isEmpty());
    QVERIFY(!s.szbl && !s.zxgd);
    const ExportSettings e = readExport();
    QVERIFY(e.folder.isEmpty() && e.name.isEmpty());
    const ContactSettings c = readContact();
    QVERIFY(!c.tdx && !c.ths && !c.znz && !c.dfcf);
    QVERIFY(readHideKey().isEmpty());
    const AuctionFilterSettings a = readAuctionFilters();
    for (int i = 0; i < 8; ++i)
        QVERIFY2(!a.enabled[i], AUCTION_FLAG_KEYS[i]);
    // Unlike the text settings above, a missing filter value reads as "0", not as an empty string.
    for (int i = 0; i < 10; ++i)
        QVERIFY2(a.values[i] == QLatin1String("0"), AUCTION_VALUE_KEYS[i]);
    // Reading creates no file.
    QVERIFY(QDir::current().entryList(QDir::Files).isEmpty());
}

void TestSettingsFiles::storedFlagForms_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("flag");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("empty") << QByteArray("") << false;
}

void TestSettingsFiles::storedFlagForms()
{
    QFETCH(QByteArray, stored);
    // Goes round the writer to test the reader alone. QSettings finds keys without a group under
    // [General]; the row "true" gives the line contactZnzFlag=true.
    writeFile(CONTACT_INI, "[General]\ncontactZnzFlag=" + stored + "\n");
    const ContactSettings c = readContact();
    QTEST(c.znz, "flag");
    // The file holds one key, so the other three flags also show that an absent key reads false.
    QVERIFY(!c.tdx && !c.ths && !c.dfcf);
}

void TestSettingsFiles::exportRoundTrip()
{
    // The folder must exist before it is read back, since readExport returns an empty folder for
    // one that is missing.
    QVERIFY(QDir().mkpath("导出/股票"));
    const QString folder = QDir::current().absoluteFilePath("导出/股票");
    QVERIFY(writeExportName("复盘"));
    QCOMPARE(readExport().name, QStringLiteral("复盘"));
    // Choosing a folder leaves the name alone.
    QVERIFY(writeExportFolder(folder));
    const ExportSettings e = readExport();
    QCOMPARE(e.folder, folder);
    QCOMPARE(e.name, QStringLiteral("复盘"));
}

void TestSettingsFiles::exportCheckedWhenRead_data()
{
    QTest::addColumn<QString>("folder"); // relative to the working folder, made when "made" is set
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folderKept");
    QTest::addColumn<QString>("readName");
    QTest::newRow("existing folder") << "out" << true << "ZXG" << true << "ZXG";
    QTest::newRow("missing folder is not set") << "gone" << false << "ZXG" << false << "ZXG";
    // Both kinds of slash and the colon are dropped from a name, and here the four dots left at
    // the front come out as one.
    QTest::newRow("path in the name") << "out" << true << "../../etc/passwd" << true << ".etcpasswd";
    QTest::newRow("backslashes and drive") << "out" << true << "C:\\Windows\\x" << true << "CWindowsx";
    QTest::newRow("control characters") << "out" << true << QString("a\tb") + QChar(1) + "c" << true << "abc";
}

void TestSettingsFiles::exportCheckedWhenRead()
{
    QFETCH(QString, folder);
    QFETCH(bool, made);
    QFETCH(QString, name);
    if (made)
        QVERIFY(QDir().mkpath(folder));
    const QString path = QDir::current().absoluteFilePath(folder);
    // Writing succeeds even for the folder that was never made: the check happens on reading, so a
    // folder deleted later is caught too.
    QVERIFY(writeExportFolder(path));
    QVERIFY(writeExportName(name));
    const ExportSettings e = readExport();
    QFETCH(bool, folderKept);
    QCOMPARE(e.folder, folderKept ? path : QString());
    QTEST(e.name, "readName");
}

void TestSettingsFiles::writeFailureReported()
{
    // A folder where the file should be: the framework cannot write it.
    for (const QString &name : {HOT_KEY_INI, SELECT_INI, AUCTION_INI, EXPORT_INI})
        QVERIFY(QDir().mkdir(name));
    QVERIFY(!writeHideKey("F9"));
    QVERIFY(!writeSelect(SelectSettings{}));
    QVERIFY(!writeAuctionFilters(AuctionFilterSettings{}));
    QVERIFY(!writeExportName("x"));
}

void TestSettingsFiles::contactRoundTrip()
{
    // The values fill the struct in the order tdx, ths, znz, dfcf. The second write is the exact
    // opposite, so each flag is seen to change and none can pass on a value left from the first.
    writeContact({true, false, true, false});
    ContactSettings c = readContact();
    QVERIFY(c.tdx && !c.ths && c.znz && !c.dfcf);
    writeContact({false, true, false, true});
    c = readContact();
    QVERIFY(!c.tdx && c.ths && !c.znz && c.dfcf);
}

void TestSettingsFiles::hideKeyRoundTrip()
{
    // Each name overwrites the one before, so a read that returned an older key would fail.
    for (const char *name : {"F7", "ESC", "Q"}) {
        writeHideKey(name);
        QVERIFY2(readHideKey() == QLatin1String(name), name);
    }
    QVERIFY(QFile::exists(HOT_KEY_INI));
}

void TestSettingsFiles::auctionFiltersRoundTrip()
{
    AuctionFilterSettings s;
    // Compared as text: "12.50" must keep its last zero, which a trip through a number would lose.
    const QString values[10] = {"12.50", "-3.00", "9.99", "500", "300", "-300", "1000", "50", "1.50", "20.00"};
    for (int i = 0; i < 8; ++i)
        s.enabled[i] = i % 2 == 0;
    for (int i = 0; i < 10; ++i)
        s.values[i] = values[i];
    writeAuctionFilters(s);
    const AuctionFilterSettings r = readAuctionFilters();
    for (int i = 0; i < 8; ++i)
        QVERIFY2(r.enabled[i] == (i % 2 == 0), AUCTION_FLAG_KEYS[i]);
    for (int i = 0; i < 10; ++i)
        QVERIFY2(r.values[i] == values[i], AUCTION_VALUE_KEYS[i]);
}

void TestSettingsFiles::packedColours_data()
{
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QColor>("colour");
    // Red sits in the lowest byte, then green, then blue: 2 + 226 * 256 + 244 * 65536 = 16048642.
    QTest::newRow("shipped colour") << "16048642" << QColor(2, 226, 244);
    QTest::newRow("pure red") << "255" << QColor(255, 0, 0);
    QTest::newRow("white") << "16777215" << QColor(255, 255, 255);
    QTest::newRow("empty is black") << "" << QColor(0, 0, 0);
    QTest::newRow("no number is black") << "blue" << QColor(0, 0, 0);
}

void TestSettingsFiles::packedColours()
{
    QFETCH(QString, packed);
    QFETCH(QColor, colour);
    QCOMPARE(unpackColor(packed), colour);
    // Packing back is checked only for numbers above zero: the empty text and "blue" both unpack
    // to black, so black cannot give either of them back.
    if (packed.toUInt() > 0)
        QCOMPARE(packColor(colour), packed);
}

QTEST_MAIN(TestSettingsFiles)
#include "tst_settingsfiles.moc"
