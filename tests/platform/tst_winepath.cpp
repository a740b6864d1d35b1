/*
 * Turns what a Wine process shows of itself into the Unix path of its program, and checks each
 * stage of that. The prefix comes from the environment, the drive letters from the links in the
 * prefix's dosdevices folder, and the program from the first command line argument that names an
 * .exe. The table-driven tests feed these stages made-up strings; the last test builds a prefix on
 * disk and passes the links read from it on to the path lookup. An empty result means that the
 * path can't be told.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "platform/linux/wineprocess.h"

// Where a Windows program run by Wine lies, from its command line, its environment and its prefix's drive links.
class TestWinePath : public QObject
{
    Q_OBJECT
private slots:
    void programPath_data();
    void programPath();
    void prefixOf_data();
    void prefixOf();
    void driveLinksOfAPrefix();
};

void TestWinePath::programPath_data()
{
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("links"); // "<drive>=<target>"
    QTest::addColumn<QString>("path");
    const QStringList home {"HOME=/home/u"};
    const QStringList drives {"c:=../drive_c", "d:=/mnt/data", "z:=/"};

    // The loader's own path has no .exe and is passed over; the "tdx/.." step is folded away in
    // the result.
    QTest::newRow("unix path") << QStringList {"/usr/bin/wine", "/home/u/tdx/../tdx/tdxw.exe"} << home << drives
                               << "/home/u/tdx/tdxw.exe";
    // The drive letter is matched in lower case, while the rest keeps its case. The link's target
    // is relative to dosdevices, so /home/u/.wine/dosdevices/../drive_c becomes
    // /home/u/.wine/drive_c.
    QTest::newRow("C: path") << QStringList {"C:\\new_tdx\\TdxW.exe"} << home << drives
                             << "/home/u/.wine/drive_c/new_tdx/TdxW.exe";
    QTest::newRow("after the loader's arguments")
        << QStringList {"/usr/lib/wine/wine64-preloader", "/usr/lib/wine/wine64", "c:/new_tdx/TDXW.EXE", "/s"}
        << home << drives << "/home/u/.wine/drive_c/new_tdx/TDXW.EXE";
    QTest::newRow("another drive") << QStringList {"wine", "D:\\tdx\\tdxw.exe"} << home << drives
                                   << "/mnt/data/tdx/tdxw.exe";
    // The target is "/" itself, and joining it to the rest must not leave a double slash.
    QTest::newRow("Z: is the root") << QStringList {"Z:\\home\\u\\tdx\\tdxw.exe"} << home << drives
                                    << "/home/u/tdx/tdxw.exe";
    QTest::newRow("drive without a link") << QStringList {"E:\\tdx\\tdxw.exe"} << home << drives << "";
    QTest::newRow("relative path") << QStringList {"wine", "tdxw.exe"} << QStringList {"PWD=/home/u/tdx"} << drives
                                   << "/home/u/tdx/tdxw.exe";
    // With both set, PWD is the base of a relative path, not HOME.
    QTest::newRow("relative path in Windows form")
        << QStringList {"wine", ".\\new_tdx\\tdxw.exe"} << QStringList {"HOME=/home/u", "PWD=/opt"} << drives
        << "/opt/new_tdx/tdxw.exe";
    QTest::newRow("relative path, no folder") << QStringList {"wine", "tdxw.exe"} << home << drives << "";
    // Without a slash after the colon the path is relative to a current folder on that drive,
    // which none of the inputs give.
    QTest::newRow("drive without a folder") << QStringList {"C:tdxw.exe"} << home << drives << "";
    QTest::newRow("missing prefix") << QStringList {"C:\\new_tdx\\TdxW.exe"} << home << QStringList() << "";
    // "../drive_c" needs a prefix to start from, and neither HOME nor WINEPREFIX is there to give
    // one.
    QTest::newRow("relative link, no prefix") << QStringList {"C:\\new_tdx\\TdxW.exe"} << QStringList() << drives
                                              << "";
    QTest::newRow("prefix by WINEPREFIX")
        << QStringList {"C:\\new_tdx\\TdxW.exe"} << QStringList {"HOME=/home/u", "WINEPREFIX=/opt/tdx-prefix/"}
        << drives << "/opt/tdx-prefix/drive_c/new_tdx/TdxW.exe";
    QTest::newRow("no program") << QStringList {"/usr/bin/wine", "--version"} << home << drives << "";
}

void TestWinePath::programPath()
{
    QFETCH(QStringList, commandLine);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, links);
    QFETCH(QString, path);
    QHash<QString, QString> driveLinks;
    // Splits at the first "=" only: "c:=../drive_c" gives the key "c:", colon included, and the
    // value "../drive_c".
    for (const QString &link : links)
        driveLinks.insert(link.section('=', 0, 0), link.section('=', 1));
    // The expected value is worked out from the row: true if an argument contains ".exe" in any
    // case, so false only for "no program".
    QCOMPARE(wine::namesWindowsProgram(commandLine), !commandLine.filter(".exe", Qt::CaseInsensitive).isEmpty());
    QCOMPARE(wine::programPath(commandLine, environment, driveLinks), path);
}

void TestWinePath::prefixOf_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("home") << QStringList {"PATH=/usr/bin", "HOME=/home/u"} << "/home/u/.wine";
    QTest::newRow("WINEPREFIX") << QStringList {"HOME=/home/u", "WINEPREFIX=/opt/p"} << "/opt/p";
    // An empty value counts as unset, so the default under HOME applies.
    QTest::newRow("empty WINEPREFIX") << QStringList {"WINEPREFIX=", "HOME=/home/u"} << "/home/u/.wine";
    // XHOME ends in "HOME=" too: the name has to match from its start.
    QTest::newRow("neither") << QStringList {"PATH=/usr/bin", "XHOME=/x"} << "";
}

void TestWinePath::prefixOf()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, prefix);
    QCOMPARE(wine::prefixOf(environment), prefix);
}

void TestWinePath::driveLinksOfAPrefix()
{
    QTemporaryDir prefix;
    QVERIFY(QDir().mkpath(prefix.filePath("dosdevices")));
    QVERIFY(QDir().mkpath(prefix.filePath("drive_c")));
    QVERIFY(QFile::link("../drive_c", prefix.filePath("dosdevices/c:")));
    QVERIFY(QFile::link("/", prefix.filePath("dosdevices/z:")));
    QVERIFY(QFile::link("/dev/sr0", prefix.filePath("dosdevices/d::"))); // a raw device, no drive
    const QHash<QString, QString> links = wine::driveLinks(prefix.path());
    QCOMPARE(links.keys().size(), 2);
    // The link holds "../drive_c", yet the value read back is absolute; cleanPath allows it to
    // still contain "..".
    QCOMPARE(QDir::cleanPath(links.value("c:")), QDir(prefix.filePath("drive_c")).absolutePath());
    QCOMPARE(links.value("z:"), QStringLiteral("/"));
    // No tdx folder was made in this prefix: the path is worked out without the program having to
    // exist.
    QCOMPARE(wine::programPath({"C:\\tdx\\tdxw.exe"}, {"WINEPREFIX=" + prefix.path()}, links),
             prefix.filePath("drive_c/tdx/tdxw.exe"));
    QVERIFY(wine::driveLinks(prefix.filePath("none")).isEmpty());
    QVERIFY(wine::driveLinks(QString()).isEmpty());
    // The length is given because the text holds nulls: without it the array would end after
    // "wine". 4 + 1 + 12 + 2 bytes make 19. The space stays inside its argument, and the two nulls
    // at the end add no empty entry.
    QCOMPARE(wine::splitNulls(QByteArray("wine\0C:\\a b\\x.exe\0\0", 19)), QStringList({"wine", "C:\\a b\\x.exe"}));
}

QTEST_GUILESS_MAIN(TestWinePath)
#include "tst_winepath.moc"
