/*
 * Reads source files as text and fails when one includes a header from a directory its layer must
 * not know. A row pairs a path with forbidden prefixes; the test collects the files, searches
 * their include lines and gathers the breaches. Nothing under test is linked or run, so the rules
 * hold on what is written in the sources.
 */
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Workers and mechanisms never include what sits above them.
class TestLayers : public QObject
{
    Q_OBJECT
private slots:
    void includesStayBelow_data();
    void includesStayBelow();
};

void TestLayers::includesStayBelow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("forbidden");
    QTest::newRow("common") << "common" << QStringList{"app/", "platform/", "workers/", "mainwindow/"};
    QTest::newRow("platform") << "platform" << QStringList{"app/", "workers/", "mainwindow/"};
    QTest::newRow("workers") << "workers" << QStringList{"app/", "mainwindow/"};
    // The JSON reader sits below the request layer.
    for (const char *file : {"common/jsonreply.h", "common/jsonreply.cpp"})
        QTest::newRow(file) << file << QStringList{"request.h", "common/request.h"};
    // Each page family adds its own sort rows; the sort mechanism names no page.
    QTest::newRow("sorting") << "mainwindow/sorting"
                             << QStringList{"mainwindow/auction/", "mainwindow/dragontiger/", "mainwindow/limitup/",
                                            "mainwindow/news/", "mainwindow/screening/", "mainwindow/sectors/",
                                            "mainwindow/sentiment/"};
}

void TestLayers::includesStayBelow()
{
    QFETCH(QString, path);
    QFETCH(QStringList, forbidden);
    // SOURCE_DIR has to be defined by the build as a string literal, since it is joined to "/" at
    // compile time.
    const QString root = QStringLiteral(SOURCE_DIR "/") + path;
    QStringList files;
    // A row may name a directory, searched with its subdirectories, or a single file.
    if (QFileInfo(root).isDir()) {
        QDirIterator it(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    } else {
        files << root;
    }
    // A directory that was moved or misspelled would otherwise pass with nothing searched.
    QVERIFY(!files.isEmpty());
    // Matches only quoted includes; the multiline option lets ^ match at the start of each line
    // and not just of the file.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    for (const QString &name : files) {
        QFile file(name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const QString header = matches.next().captured(1);
            for (const QString &above : forbidden)
                if (header.startsWith(above))
                    found << QFileInfo(name).fileName() + ": " + header;
        }
    }
    // Checked after the loops, so one failure lists all breaches in the row.
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
