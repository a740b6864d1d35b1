#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "common/exportfiles.h"
#include "fakeservice.h"
#include "mainwindow/export/exportrows.h"

using namespace exportfiles;

namespace {
// One code of every market, and an empty one.
const QStringList CODES{"600000", "688001", "000001", "300750", "830799", "430047", "920001", ""};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}

class TestExportFiles : public QObject
{
    Q_OBJECT
private slots:
    void blockFiles();
    void pageCsv();
    void csvCells_data();
    void csvCells();
    void spreadsheetsReadTheCellsAsShown();
    void codeLists();
    void dayRecords();
    void dayRecordUnreadable();
    void timeColumns_data();
    void timeColumns();
    void plainNames();
    void longestTypedNameIsWritten_data();
    void longestTypedNameIsWritten();
};

void TestExportFiles::blockFiles()
{
    QCOMPARE(tdxBlkBytes(CODES), QByteArray("1600000\n1688001\n0000001\n0300750\n2830799\n2430047\n2920001\n2\n"));
    QCOMPARE(dzhBlkBytes(CODES),
             QByteArray("SH600000\nSH688001\nSZ000001\nSZ300750\nBJ830799\nBJ430047\nBJ920001\nBJ\n"));
    QCOMPARE(znzBlkBytes(CODES), QByteArray("**ZNZ**SHHQ600000,\n**ZNZ**SHHQ688001,\n**ZNZ**SZHQ000001,\n"
                                            "**ZNZ**SZHQ300750,\n"));
    QCOMPARE(tdxBlkBytes({}), QByteArray());

    QTemporaryDir dir;
    const QString path = dir.filePath("ZTB.blk");
    QVERIFY(writeTdxBlk(path, {"600000", "600000"}));
    QCOMPARE(readAll(path), QByteArray("1600000\n1600000\n"));
    // Every export replaces its file.
    QVERIFY(writeTdxBlk(path, {"300750"}));
    QCOMPARE(readAll(path), QByteArray("0300750\n"));
}

void TestExportFiles::pageCsv()
{
    const QList<QStringList> rows{{"000001", u8"平安\n银行", "10.5"}, {}, {"600000"}};
    // GBK: 代码 B4FA C2EB, 名称 C3FB B3C6, 平安银行 C6BD B0B2 D2F8 D0D0.
    QCOMPARE(csvBytes(rows, {u8"代码", u8"名称", "x"}),
             QByteArray("\xb4\xfa\xc2\xeb,\xc3\xfb\xb3\xc6,x\r\n"
                        "\t000001,\xc6\xbd\xb0\xb2\xd2\xf8\xd0\xd0,10.5\r\n"
                        "\r\n"
                        "\t600000\r\n"));
    // Without a header the file begins with its first data line.
    QCOMPARE(csvBytes({{"a", "b"}}, {}), QByteArray("\ta,b\r\n"));
}

void TestExportFiles::csvCells_data()
{
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("plain") << QStringList{"a", "b"} << QByteArray("\ta,b\r\n");
    QTest::newRow("comma quoted") << QStringList{"x", "a,b"} << QByteArray("\tx,\"a,b\"\r\n");
    QTest::newRow("quote doubled") << QStringList{"x", "say \"hi\""} << QByteArray("\tx,\"say \"\"hi\"\"\"\r\n");
    QTest::newRow("first cell keeps its tab inside") << QStringList{"a,b", "c"} << QByteArray("\"\ta,b\",c\r\n");
    QTest::newRow("formula") << QStringList{"x", "=1+2"} << QByteArray("\tx,'=1+2\r\n");
    QTest::newRow("at sign") << QStringList{"x", "@SUM(A1)"} << QByteArray("\tx,'@SUM(A1)\r\n");
    QTest::newRow("plus text") << QStringList{"x", "+cmd"} << QByteArray("\tx,'+cmd\r\n");
    QTest::newRow("formula with comma") << QStringList{"x", "=A1,B1"} << QByteArray("\tx,\"'=A1,B1\"\r\n");
    QTest::newRow("negative number kept") << QStringList{"x", "-3.25"} << QByteArray("\tx,-3.25\r\n");
    QTest::newRow("signed percent kept") << QStringList{"x", "+1.5%"} << QByteArray("\tx,+1.5%\r\n");
    // Only what a spreadsheet would run is guarded; figures with a sign read back as written.
    QTest::newRow("sum after a minus") << QStringList{"x", "-1+2"} << QByteArray("\tx,'-1+2\r\n");
    QTest::newRow("at sign alone") << QStringList{"x", "@x"} << QByteArray("\tx,'@x\r\n");
    QTest::newRow("negative amount") << QStringList{"x", "-264.9万"} << QByteArray("\tx,-264.9\xcd\xf2\r\n");
    QTest::newRow("negative hundred millions") << QStringList{"x", "-1.2亿"} << QByteArray("\tx,-1.2\xd2\xda\r\n");
    QTest::newRow("negative figure") << QStringList{"x", "-3.5"} << QByteArray("\tx,-3.5\r\n");
    QTest::newRow("negative percent") << QStringList{"x", "-3.5%"} << QByteArray("\tx,-3.5%\r\n");
    QTest::newRow("minus before a word") << QStringList{"x", "-x"} << QByteArray("\tx,'-x\r\n");
    QTest::newRow("dashes") << QStringList{"x", "--"} << QByteArray("\tx,--\r\n");
    QTest::newRow("a dash") << QStringList{"x", "-"} << QByteArray("\tx,-\r\n");
    QTest::newRow("dashes before a sum") << QStringList{"x", "--1+2"} << QByteArray("\tx,'--1+2\r\n");
    // A code keeps its leading zeros in any column: the first by its tab, the others as ="code".
    QTest::newRow("codes") << QStringList{"000001", "000002", "600519"}
                           << QByteArray("\t000001,=\"000002\",=\"600519\"\r\n");
    QTest::newRow("seven digits are a number") << QStringList{"x", "0000012"} << QByteArray("\tx,0000012\r\n");
    // Characters GBK lacks go in their GBK forms: minus sign, bullet, half-width full stop, a no-break space; the en
    // dash GBK has; an emoji has none.
    QTest::newRow("GBK forms") << QStringList{QString::fromUtf8("x\u2212\u2013\u2022\uff61\u00a0y\U0001F600")}
                               << QByteArray("\tx-\xa8\x43\xa1\xa4\xa1\xa3 y?\r\n");
    // The forms count for the formula guard: a minus sign before a figure is a negative figure, before a sum a
    // formula.
    QTest::newRow("minus sign") << QStringList{"x", QString::fromUtf8("\u22123.5"), QString::fromUtf8("\u22121+2")}
                                << QByteArray("\tx,-3.5,'-1+2\r\n");
    QTest::newRow("carriage return removed") << QStringList{"a\r\nb"} << QByteArray("\tab\r\n");
    QTest::newRow("empty cells") << QStringList{"", "", ""} << QByteArray("\t,,\r\n");
}

void TestExportFiles::csvCells()
{
    QFETCH(QStringList, row);
    QFETCH(QByteArray, line);
    QCOMPARE(csvBytes({row}, {}), line);
}

// Python's csv module, and LibreOffice where it is installed, read every cell back as the table showed it.
void TestExportFiles::spreadsheetsReadTheCellsAsShown()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    // Rows as pages show them: a rank before the code, codes with leading zeros, signed figures and amounts, clock
    // times, the neutral "--", texts with a comma or quotes, and texts a spreadsheet would run.
    const QList<QStringList> rows{
        {"1", "000001", QStringLiteral("平安银行"), "-264.9万", "-3.5", "+1.5%", "09:25:00", "--", "=1+2"},
        {"000002", QStringLiteral("万科A"), "1.20亿", "3.10", "-3.5%", QStringLiteral("银行,保险"), "-1+2", "@x",
         "+cmd"},
        {"600519", "300750", QStringLiteral("说\"好\""), "0", "-", "2024-05-17", "12%", QStringLiteral("3天2板"),
         QStringLiteral("ST海润")},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.csv"));
    QVERIFY(writeCsv(path, rows, {}));
    QJsonArray expected;
    for (const QStringList &row : rows)
        expected.append(QJsonArray::fromStringList(row));
    QFile json(dir.filePath(QStringLiteral("expected.json")));
    QVERIFY(json.open(QIODevice::WriteOnly));
    json.write(QJsonDocument(expected).toJson());
    json.close();
    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(python, {FakeService::fixtureDir() + QStringLiteral("/../../tools/csv_readback.py"), path,
                          json.fileName()});
    QVERIFY(reader.waitForStarted());
    // LibreOffice takes a while to start on a loaded machine; this bounds a hung converter, it times nothing.
    QVERIFY(reader.waitForFinished(600000));
    const QString said = QString::fromUtf8(reader.readAll());
    QVERIFY2(reader.exitCode() == 0, qPrintable(said));
    if (said.contains(QLatin1String("LibreOffice not found")))
        qInfo("LibreOffice is not installed: read back with Python's csv module only");
}

void TestExportFiles::codeLists()
{
    QCOMPARE(codeListBytes({{"600000"}, {"300750"}}), QByteArray("600000\r\n300750\r\n"));
    const QList<QStringList> lines{{"600000", "20240104", "1"},
                                   {"830799", u8"机构|游资\n买入", "0.0"},
                                   {"000001", "", "1200"},
                                   {"920001", u8"涨停", ""}};
    // GBK: 机构 BBFA B9B9, 游资 D3CE D7CA, 买入 C2F2 C8EB, 涨停 D5C7 CDA3.
    QCOMPARE(codeListBytes(lines), QByteArray("1|600000|20240104|1\r\n"
                                              "2|830799|\xbb\xfa\xb9\xb9 \xd3\xce\xd7\xca \xc2\xf2\xc8\xeb|0.0\r\n"
                                              "0|000001||1200\r\n"
                                              "2|920001|\xd5\xc7\xcd\xa3|\r\n"));
}

void TestExportFiles::dayRecords()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("600000.txt");
    const QJsonObject first{{"name", u8"浦发银行"}, {"code", "600000"}, {"date", "2024-01-04"}};
    QCOMPARE(writeDayRecord(path, "20240104", first), DayRecord::Added);
    const QByteArray one = QByteArray("[{20240104}]") + u8"{\"code\":\"600000\",\"date\":\"2024-01-04\","
                                                         "\"name\":\"浦发银行\"}\r\n";
    QCOMPARE(readAll(path), one);

    // The same key leaves the file as it is, byte for byte, even with another record.
    QCOMPARE(writeDayRecord(path, "20240104", QJsonObject{{"code", "x"}}), DayRecord::AlreadyThere);
    QCOMPARE(readAll(path), one);

    // A new key goes first; lines of other shapes stay, in their order.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("a note of the user\n");
    }
    QCOMPARE(writeDayRecord(path, "20240105", QJsonObject{{"code", "600000"}}), DayRecord::Added);
    QCOMPARE(readAll(path), QByteArray("[{20240105}]{\"code\":\"600000\"}\r\n") + one + "a note of the user\r\n");
}

void TestExportFiles::dayRecordUnreadable()
{
    QTemporaryDir dir;
    // A path that exists but cannot be read as a file is left alone.
    const QString path = dir.filePath("600000.txt");
    QVERIFY(QDir(dir.path()).mkdir("600000.txt"));
    QCOMPARE(writeDayRecord(path, "20240104", QJsonObject{{"code", "600000"}}), DayRecord::Failed);
    QVERIFY(QFileInfo(path).isDir());
}

void TestExportFiles::timeColumns_data()
{
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("expected");
    // 1704332400 is 2024-01-04 09:40:00 on the exchange's clock.
    QTest::newRow("ordinary: two columns") << QStringList{"a", "1704332400", "1704332460", "1704332400"} << 1
                                           << "" << QStringList{"a", "09:40:00", "09:41:00", "1704332400"};
    QTest::newRow("ordinary: dashes kept, no number is no time")
        << QStringList{"--", "abc"} << 0 << "" << QStringList{"--", "--"};
    QTest::newRow("zhaban: three columns, whatever they hold")
        << QStringList{"1704332400", "--", "", "1"} << 0 << "zhaban"
        << QStringList{"09:40:00", "--", "--", "1"};
    QTest::newRow("ordinary: second 0 is no time") << QStringList{"0", "1704332400"} << 0 << ""
                                                   << QStringList{"--", "09:40:00"};
    QTest::newRow("fpl: empty kept") << QStringList{"x", ""} << 1 << "fpl" << QStringList{"x", ""};
    QTest::newRow("fpl: one column") << QStringList{"1704332400", "1704332400"} << 0 << "fpl"
                                     << QStringList{"09:40:00", "1704332400"};
    QTest::newRow("tck: a date") << QStringList{"1704332400", "1704332400"} << 0 << "tck"
                                 << QStringList{"2024-01-04", "1704332400"};
    QTest::newRow("tck: late evening is the next day on the exchange")
        << QStringList{"1704384000"} << 0 << "tck" << QStringList{"2024-01-05"};
    QTest::newRow("short row") << QStringList{"a"} << 3 << "" << QStringList{"a"};
}

void TestExportFiles::timeColumns()
{
    QFETCH(QStringList, row);
    QFETCH(int, column);
    QFETCH(QString, kind);
    QFETCH(QStringList, expected);
    const QList<QStringList> rows{row};
    QCOMPARE(formatExportRows(rows, column, kind), QList<QStringList>{expected});
    QCOMPARE(rows.first(), row);
}

void TestExportFiles::plainNames()
{
    QCOMPARE(exportPath("/tmp/out", "../x/y.csv"), QStringLiteral("/tmp/out/.xy.csv"));
    QCOMPARE(exportPath("/tmp/out/", u8"涨停板数据2024-01-04.csv"), QString::fromUtf8(u8"/tmp/out/涨停板数据2024-01-04.csv"));
}

void TestExportFiles::longestTypedNameIsWritten_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("251 letters") << QString(251, 'a');
    QTest::newRow("83 ideographs") << QString(83, QChar(0x590D));
}

void TestExportFiles::longestTypedNameIsWritten()
{
    // The longest name taken when typed is one every export can write, with each of its extensions.
    QFETCH(QString, typed);
    const QString name = typedFileName(typed);
    QCOMPARE(name, typed);
    QTemporaryDir dir;
    QVERIFY(writeCsv(exportPath(dir.path(), name + ".csv"), {{"600000"}}, {}));
    QVERIFY(writeTdxBlk(exportPath(dir.path(), name + ".blk"), {"600000"}));
    QVERIFY(writeCodeList(exportPath(dir.path(), name + ".txt"), {{"600000"}}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    QCOMPARE(typedFileName(typed + typed.at(0)), QString());
}

QTEST_GUILESS_MAIN(TestExportFiles)
#include "tst_exportfiles.moc"
