/*
 * Checks the watch list page (53) and the monitoring page (40) of a single window that the tests
 * share, with a fake service, terminal and URL opener behind it. The watch list lives in one file
 * in the working directory: tests write it, act through a button, a slot or a page run, then
 * compare the file's bytes, the start signal, the messages and the table. Result slots are also
 * called directly with rows, which tests the tables without the service. Tests run in the order of
 * their declaration, and init() removes the file, routes, requests and messages before each one,
 * while the window and its tables carry over.
 */
#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/vrn.h"
#include "common/watchlist.h"
#include "fakeservice.h"
#include "mainwindow/screening/textinputdialog.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/fake/faketerminal.h"
#include "platform/fake/fakeurlopener.h"
#include "platform/terminal.h"
#include "support/pagetest.h"

using testsupport::headerLabels;

namespace {
// The same day as the clock set in initTestCase() and the service's toDayDate; the three have to
// agree for the day to count as today's trading day.
const QString DAY = QStringLiteral("2024-03-15");
// Valid lines among the kinds a pasted list holds.
const QByteArray MIXED_FILE = " 000001 \n000001\n000000\nSZ000002\n00003\n0000004\n\n";

// Replaces the whole list, since WriteOnly truncates. A failed open ends only this helper, not the
// calling test, though the test is still recorded as failed. The file is flushed and closed when
// it goes out of scope, so the code under test reads the full content.
void writeFile(const QByteArray &content)
{
    QFile file(watchlist::FILE_NAME);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A text of ASCII characters in UTF-16 with its byte-order mark.
QByteArray utf16(const QByteArray &ascii, bool littleEndian)
{
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const char c : ascii)
        out += littleEndian ? QByteArray(1, c) + QByteArray(1, '\0') : QByteArray(1, '\0') + QByteArray(1, c);
    return out;
}

// The marker text keeps a file that is absent apart from one that exists but is empty, a
// difference the removal tests rely on.
QByteArray fileContent()
{
    QFile file(watchlist::FILE_NAME);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A quote row has 25 cells, while the table has 26 columns because the delete button takes column
// 0. Cell i is therefore shown in column i + 1: the "-1.5" of cell 3 lands in column 4 and the
// "0.00" of cell 24 in column 25.
QStringList quoteRow(const QString &code, const QString &name)
{
    QStringList row = testsupport::row(25, {{0, code}, {1, name}, {24, "0.00"}});
    row[3] = QStringLiteral("-1.5");
    return row;
}

// The boxes the input dialog shows over itself.
QStringList dialogMessages(QWidget *dialog)
{
    QStringList out;
    for (QMessageBox *box : dialog->findChildren<QMessageBox *>())
        if (box->isVisible())
            out << box->windowTitle() + ": " + box->text();
    return out;
}

// Opens a document and notes how many terminal calls came before it.
class OrderedOpener final : public UrlOpener
{
public:
    explicit OrderedOpener(const FakeTerminal &terminal) : terminal(terminal) {}
    bool open(const QUrl &url) override
    {
        opened.append(url);
        callsBefore.append(terminal.calls.size());
        // Reports success for every address, so a refusal seen in a test comes from the window's
        // own check and not from the opener.
        return true;
    }
    const FakeTerminal &terminal;
    QList<QUrl> opened;
    QList<int> callsBefore;
};
}

// The slots run in the order declared here. pagesAtStart() has to stay first, as it expects an
// empty quote table and later tests leave rows in it.
class TestPagesWatchList : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pagesAtStart();
    void watchListFileReading_data();
    void watchListFileReading();
    void appendKeepsEveryOtherByte_data();
    void appendKeepsEveryOtherByte();
    void removingACode_data();
    void removingACode();
    void clearingAsksFirst();
    void inputDialogOpensOnTheValidCodes();
    void inputDialogSaves();
    void quoteRowsWithDeleteButtons();
    void watchListPageFromTheService();
    void aListOverTheCapSaysSo();
    void monitoringTables();
    void monitoringPageFromTheService();
    void letterClickLinksThenOpensTheDocument();

private:
    // Declared before the opener, which refers to it: members are destroyed in reverse order, so
    // the opener goes first.
    FakeTerminal terminal;
    std::unique_ptr<OrderedOpener> opener;
    // The questions the window put before clearing the list, and below it the reply the next
    // question gets. Both are used by the callback set in initTestCase().
    QStringList asked;
    bool answer = true;
};

// The order matters: the fakes and the route for the trading days are in place before the window
// is built, so its start-up requests and calls meet them.
void TestPagesWatchList::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 3, 15), QTime(10, 0))));
    Platform::setTerminal(&terminal);
    opener.reset(new OrderedOpener(terminal));
    setUrlOpener(opener.get());
    // The day shown is a trading day, so the header adds no message of its own.
    service.route(QStringLiteral("/vrnGetCode/"), {},
                  R"({"toDayDate":"2024-03-15","allhistoryData1":["2024-03-14","2024-03-13"],"allhistoryData2":[]})");
    newWindow();
    chooseDay(DAY);
    // Stands in for the question box, which would otherwise wait for a user. It records the text
    // and returns the current value of answer, so a test can change the reply between two clicks.
    window->confirmClearWatchList = [this](const QString &question) {
        asked << question;
        return answer;
    };
}

// The two global pointers are cleared here because they point at members of this object, which are
// destroyed after this function.
void TestPagesWatchList::cleanupTestCase()
{
    leaveFixture();
    setUrlOpener(nullptr);
    Platform::setTerminal(nullptr);
}

// Also runs before each data row of a data-driven test, so every row starts without a file.
void TestPagesWatchList::init()
{
    QFile::remove(watchlist::FILE_NAME);
    // inputDialogSaves() puts a directory in the file's place, which QFile::remove() does not
    // delete. Should that test stop halfway, this line keeps the directory from failing the tests
    // after it.
    QDir().rmdir(watchlist::FILE_NAME);
    service.clearRoutes();
    service.clearRequests();
    testsupport::closeTimedMessages();
    asked.clear();
    answer = true;
}

void TestPagesWatchList::cleanup()
{
    checkConnections();
}

// Reads the state the window has before any run has filled these pages, so it checks fixed texts,
// widths and header settings only.
void TestPagesWatchList::pagesAtStart()
{
    QCOMPARE(window->ui->radioButton_zdjk->text(), QStringLiteral("重点监控"));
    QCOMPARE(window->ui->radioButton_zxg->text(), QStringLiteral("自选股*"));
    // Page 40: two monitoring lists above each other beside the letters, none sortable or rearranged.
    QCOMPARE(window->zdjkssGroupBox->title(), QStringLiteral("监管期证券"));
    QCOMPARE(window->zdjkhisGroupBox->title(), QStringLiteral("历史监管期证券"));
    QCOMPARE(window->wxhjGroupBox->title(), QStringLiteral("问询函件"));
    for (QTableWidget *table : {window->zdjkssTable, window->zdjkhisTable}) {
        QCOMPARE(headerLabels(table),
                 (QStringList{"代码", "名称", "监控开始日期", "监控结束日期", "类别"}));
        // Column 2 keeps the header's default width, so the check asks the header for it instead
        // of naming a number.
        QCOMPARE(table->columnWidth(2), table->horizontalHeader()->defaultSectionSize());
    }
    QCOMPARE(headerLabels(window->wxhjTable),
             (QStringList{"代码", "名称", "函件类型", "日期", "文件详情"}));
    QList<int> widths;
    for (int c = 0; c < 5; ++c)
        widths << window->wxhjTable->columnWidth(c);
    QCOMPARE(widths, (QList<int>{81, 81, 135, 94, 135}));
    for (QTableWidget *table : {window->zdjkssTable, window->zdjkhisTable, window->wxhjTable}) {
        QVERIFY(!table->horizontalHeader()->isSortIndicatorShown());
        QVERIFY(!table->horizontalHeader()->sectionsMovable());
        QCOMPARE(table->contextMenuPolicy(), Qt::CustomContextMenu);
    }
    // Page 53: the three buttons above the quote table, whose sections the user may rearrange.
    QCOMPARE(window->zxgImportButton->text(), QStringLiteral("导入自选股"));
    QCOMPARE(window->zxgClearButton->text(), QStringLiteral("清空自选股"));
    QCOMPARE(window->zxgColorButton->text(), QStringLiteral("自选股高亮颜色"));
    const QStringList labels = headerLabels(window->zxgTable);
    // The 25 cells of a quote row plus the column of delete buttons. The last seven labels,
    // checked below, therefore start at index 19.
    QCOMPARE(labels.size(), 26);
    QCOMPARE(labels.mid(0, 3), (QStringList{"操作", "代码", "名称"}));
    QCOMPARE(labels.mid(19), (QStringList{"总股本", "涨停\n次数", "溢价\n5%次数", "次日\n红盘率", "首板\n封板率",
                                         "首板\n破板率", "连板率"}));
    QCOMPARE(window->zxgTable->columnWidth(0), 60);
    QCOMPARE(window->zxgTable->columnWidth(12), 81);
    QCOMPARE(window->zxgTable->columnWidth(16), 74);
    QCOMPARE(window->zxgTable->columnWidth(17), 81);
    QCOMPARE(window->zxgTable->rowCount(), 0);
    QVERIFY(window->zxgTable->horizontalHeader()->sectionsMovable());
    QVERIFY(!window->zxgTable->horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(window->zxgTable->contextMenuPolicy(), Qt::DefaultContextMenu);
    // Page 48 is in the stack, empty; no page button leads there.
    QWidget *unused = window->pageWidget(48);
    QVERIFY(unused);
    QCOMPARE(unused->layout(), window->unusedPageLayout);
    QCOMPARE(window->unusedPageLayout->count(), 0);
}

// Duplicates are kept and the order of the file is preserved. Empty content stands for no file at
// all, because the test then writes nothing.
void TestPagesWatchList::watchListFileReading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("mixed lines") << MIXED_FILE << QStringList{"000001", "000001"};
    QTest::newRow("carriage returns") << QByteArray("600001\r\n300001\r\n") << QStringList{"600001", "300001"};
    QTest::newRow("no final line end") << QByteArray("600001\n300001") << QStringList{"600001", "300001"};
    QTest::newRow("names only") << QByteArray("平安银行\n贵州茅台\n") << QStringList{};
    QTest::newRow("missing file") << QByteArray() << QStringList{};
    // Editors save a list with a byte-order mark.
    QTest::newRow("UTF-16 mark") << utf16("600001\r\n300001", true) << QStringList{"600001", "300001"};
    QTest::newRow("UTF-16 big-endian mark") << utf16("600001", false) << QStringList{"600001"};
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" "600001\n") << QStringList{"600001"};
}

// The new code goes on a line of its own, in the encoding and line ends already in use. "600001"
// after a CRLF line gets "\r\n000001", a list that ends in "\n" gets just "000001", and a UTF-16
// list gets two bytes per character. No line end is added after the new code.
void TestPagesWatchList::appendKeepsEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // A note in GBK ("自选" is D7 D4 D1 A1) and Windows line ends stay byte for byte.
    QTest::newRow("GBK note, CRLF") << QByteArray("\xD7\xD4\xD1\xA1\r\n600001") << QByteArray("\xD7\xD4\xD1\xA1\r\n600001\r\n000001");
    QTest::newRow("final line end") << QByteArray("600001\n") << QByteArray("600001\n000001");
    QTest::newRow("missing file") << QByteArray() << QByteArray("000001");
    QTest::newRow("UTF-16 list") << utf16("600001", true) << utf16("600001\n000001", true);
}

void TestPagesWatchList::appendKeepsEveryOtherByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFile::remove(watchlist::FILE_NAME);
    if (!before.isEmpty())
        writeFile(before);
    QCOMPARE(watchlist::append(QStringLiteral("000001")), watchlist::Added::Added);
    QCOMPARE(fileContent(), after);
    // The second call must find the code that the first one wrote, in whatever encoding that was,
    // and leave the file untouched.
    QCOMPARE(watchlist::append(QStringLiteral("000001")), watchlist::Added::AlreadyListed);
    QCOMPARE(fileContent(), after);
}

// Reads through the window's own loader, which is expected to return an empty list, not fail, when
// the file is absent or holds no code.
void TestPagesWatchList::watchListFileReading()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, codes);
    if (!content.isEmpty())
        writeFile(content);
    QCOMPARE(window->loadWatchList(), codes);
}

// A removal that finds its code rewrites the file from the remaining valid codes, each ended by
// "\n": "600001\r\n300001\n600001" without 600001 becomes "300001\n". Removing the last code
// leaves an empty file, not a missing one.
void TestPagesWatchList::removingACode_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("listed");
    // Every occurrence goes, and with it the lines that were no codes.
    QTest::newRow("listed twice") << MIXED_FILE << "000001" << QByteArray() << "删除成功!" << QStringList{};
    QTest::newRow("one of several") << QByteArray("600001\r\n300001\n600001") << "600001" << QByteArray("300001\n")
                                    << "删除成功!" << QStringList{"300001"};
    // Nothing to remove: the file stays as it is, and the user is told.
    QTest::newRow("not listed") << QByteArray("600001\nabc\n") << "300001" << QByteArray("600001\nabc\n")
                                << "300001不在自选股中!" << QStringList{"600001"};
    QTest::newRow("no file") << QByteArray() << "300001" << QByteArray("<missing>") << "300001不在自选股中!"
                             << QStringList{};
}

void TestPagesWatchList::removingACode()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, code);
    QFETCH(QByteArray, after);
    QFETCH(QString, message);
    QFETCH(QStringList, listed);
    if (!content.isEmpty())
        writeFile(content);
    // The spy is attached before the call because the signal is sent during it; the checks below
    // do not wait for the event loop.
    QSignalSpy starts(window.get(), &Widget::startzxg);
    window->removeWatchListCode(code);
    QCOMPARE(fileContent(), after);
    QCOMPARE(testsupport::timedMessages(), QStringList{message});
    // The page runs again on the list as it now stands.
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts.at(0).at(0).toStringList(), listed);
    QCOMPARE(window->pageStack->currentIndex(), 53);
}

// Three clicks on the same button: refused, accepted, and with no file left. Only the accepted one
// deletes the file and starts a run, so the spy's count goes from 0 to 1 and stays there.
void TestPagesWatchList::clearingAsksFirst()
{
    writeFile("600001\n300001\n");
    QSignalSpy starts(window.get(), &Widget::startzxg);
    answer = false;
    window->zxgClearButton->click();
    QCOMPARE(asked, QStringList{"确定清空自选股吗?"});
    QCOMPARE(fileContent(), QByteArray("600001\n300001\n"));
    QCOMPARE(starts.size(), 0);
    QVERIFY(testsupport::timedMessages().isEmpty());

    answer = true;
    window->zxgClearButton->click();
    QVERIFY(!QFile::exists(watchlist::FILE_NAME));
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts.at(0).at(0).toStringList(), QStringList());
    QCOMPARE(testsupport::timedMessages(), QStringList{"清空成功!"});

    // The second time there is nothing to ask about.
    testsupport::closeTimedMessages();
    asked.clear();
    // Has to exist before the click, since it can only catch what is logged from then on.
    testsupport::LogCapture log;
    window->zxgClearButton->click();
    QVERIFY(asked.isEmpty());
    QCOMPARE(testsupport::timedMessages(), QStringList{"文件不存在!"});
    QVERIFY(log.contains("File does not exist: myZxg.txt"));
    QCOMPARE(starts.size(), 1);
}

void TestPagesWatchList::inputDialogOpensOnTheValidCodes()
{
    writeFile(MIXED_FILE);
    window->zxgImportButton->click();
    auto *dialog = window->findChild<TextInputDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("自选股代码输入"));
    QCOMPARE(dialog->size(), QSize(400, 300));
    QCOMPARE(dialog->textEdit->placeholderText(), QStringLiteral("在此粘贴个股代码,注意需要换行..."));
    // Two lines of codes and an empty third one that holds the cursor.
    QCOMPARE(dialog->textEdit->toPlainText(), QStringLiteral("000001\n000001\n"));
    // Block numbers start at 0, so 2 is the third line. A pasted code thus begins on a fresh line
    // instead of joining the last code.
    QCOMPARE(dialog->textEdit->textCursor().blockNumber(), 2);
    QCOMPARE(dialog->saveButton->text(), QStringLiteral("保存"));
    QCOMPARE(dialog->closeButton->text(), QStringLiteral("关闭"));
    // Closing without saving changes nothing, and the dialog goes.
    QPointer<TextInputDialog> closed(dialog);
    dialog->closeButton->click();
    // Deletion happens later, through the event loop, so the test waits for the pointer to clear.
    // This also matters to the next test, whose findChild() could otherwise return this dialog.
    QTRY_VERIFY(closed.isNull());
    QCOMPARE(fileContent(), MIXED_FILE);

    QFile::remove(watchlist::FILE_NAME);
    // Built without the window and never shown: the text is already set once the constructor is
    // done, and without a file it is empty.
    auto empty = std::make_unique<TextInputDialog>();
    QCOMPARE(empty->textEdit->toPlainText(), QString());
}

// Takes one dialog through three saves: empty text, a file that cannot be written and a success.
// The boxes of the first two are deleted in between, so each check sees just the newest one.
void TestPagesWatchList::inputDialogSaves()
{
    QSignalSpy starts(window.get(), &Widget::startzxg);
    window->zxgImportButton->click();
    QPointer<TextInputDialog> dialog = window->findChild<TextInputDialog *>();
    QVERIFY(dialog);

    // Empty: a warning, nothing written.
    dialog->saveButton->click();
    QCOMPARE(dialogMessages(dialog), QStringList{"警告: 文本内容为空!"});
    QVERIFY(!QFile::exists(watchlist::FILE_NAME));
    qDeleteAll(dialog->findChildren<QMessageBox *>());

    // The file cannot be written: the dialog stays open and nothing runs.
    QVERIFY(QDir().mkdir(watchlist::FILE_NAME));
    dialog->textEdit->setPlainText(QStringLiteral("600001\n300001"));
    dialog->saveButton->click();
    QCOMPARE(dialogMessages(dialog), QStringList{"错误: 无法保存文件!"});
    QVERIFY(dialog->isVisible());
    QCOMPARE(starts.size(), 0);
    qDeleteAll(dialog->findChildren<QMessageBox *>());
    QVERIFY(QDir().rmdir(watchlist::FILE_NAME));

    // Saved as typed, also text that is no code; the page runs at once on the valid codes.
    dialog->textEdit->setPlainText(QStringLiteral("600001\n平安银行\n300001"));
    dialog->saveButton->click();
    // The name in the middle stays in the file, while the run started by the save gets the two
    // codes around it: text is filtered when it is read, not when it is saved.
    QCOMPARE(fileContent(), QByteArray("600001\n平安银行\n300001"));
    QCOMPARE(dialogMessages(dialog), QStringList{"成功: 文本已保存!"});
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts.at(0).at(0).toStringList(), (QStringList{"600001", "300001"}));
    // Its OK closes the dialog.
    dialog->findChild<QMessageBox *>()->accept();
    QTRY_VERIFY(dialog.isNull());
}

void TestPagesWatchList::quoteRowsWithDeleteButtons()
{
    // A value that neither row count used here would produce, so a page that wrote its own count
    // would be noticed.
    window->ui->lineEdit_num->setText(QStringLiteral("7"));
    const Rows rows {quoteRow("300001", "乙科技"), quoteRow("600001", "甲股份")};
    window->getzxgFinished(rows);
    QCOMPARE(window->zxgTable->rowCount(), 2);
    QCOMPARE(column(window->zxgTable, 1), (QStringList{"300001", "600001"}));
    QCOMPARE(window->zxgTable->item(0, 2)->text(), QStringLiteral("乙科技"));
    QCOMPARE(window->zxgTable->item(1, 25)->text(), QStringLiteral("0.00"));
    // No colours on this page, not even for ChiNext names or signs; the count stays as it was.
    QVERIFY(!foreground(window->zxgTable, 0, 2).isValid());
    // Column 4 holds the "-1.5" set by quoteRow(), a negative figure that could be coloured by its
    // sign.
    QVERIFY(!foreground(window->zxgTable, 0, 4).isValid());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("7"));
    QCOMPARE(window->zxgRows, rows);
    auto *button = qobject_cast<QPushButton *>(window->zxgTable->cellWidget(1, 0));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("删除"));
    QCOMPARE(button->styleSheet(),
             QStringLiteral("QPushButton {  background-color: rgb(74, 144, 226);  border-radius: 4px;  padding: 2px "
                            "5px;}QPushButton:hover {  background-color: #FF7171;}"));
    // The button is a cell widget with no table item beneath it, so code that reads column 0 must
    // expect a null item.
    QVERIFY(!window->zxgTable->item(1, 0));

    // A refill with fewer rows leaves no button of the rows that went.
    window->getzxgFinished({quoteRow("000001", "平安银行")});
    QCOMPARE(window->zxgTable->rowCount(), 1);
    QVERIFY(window->zxgTable->cellWidget(0, 0));
    window->getzxgFinished({});
    QCOMPARE(window->zxgTable->rowCount(), 0);
}

// Follows the list from file to table and back: the run reads the codes, asks the service, fills
// the rows, and a row's button then edits the file and starts the next run.
void TestPagesWatchList::watchListPageFromTheService()
{
    writeFile("600001\n300001\n600001\n000000\n");
    service.route(vrn::PATH, {{"a", "GetStockPanKou_Narrow"}, {"StockID", "600001"}},
                  R"({"name":"甲股份","real":{"open_px":8.2,"circulation_amount":123456789},"YJJY":[3,1,50,60,40,12.5]})");
    service.route(vrn::PATH, {{"a", "GetStockPanKou_Narrow"}, {"StockID", "300001"}},
                  R"({"name":"乙科技","real":{"open_px":20.5,"total_shares":987654321},"YJJY":[]})");
    window->runPage(53, true);
    QCOMPARE(window->pageStack->currentIndex(), 53);
    // The run keeps the duplicate and drops 000000, which gives three codes. Duplicates are merged
    // later, so two requests go out and two rows appear.
    QCOMPARE(window->zxgCodes, (QStringList{"600001", "300001", "600001"}));
    // Runs of the tests before may still answer: this run's rows are the ones with names.
    QTRY_COMPARE(column(window->zxgTable, 2), (QStringList{"甲股份", "乙科技"}));
    // One request per distinct code, in the order of the file.
    QCOMPARE(targetsTo(vrn::PATH, "GetStockPanKou_Narrow").mid(targetsTo(vrn::PATH, "GetStockPanKou_Narrow").size() - 2),
             (QStringList{vrn::PATH + "?a=GetStockPanKou_Narrow&c=StockL2Data&StockID=600001&PhoneOSNew=1&State=1",
                          vrn::PATH + "?a=GetStockPanKou_Narrow&c=StockL2Data&StockID=300001&PhoneOSNew=1&State=1"}));
    // The float and the total shares are each the service's own figure.
    QCOMPARE(column(window->zxgTable, 14), (QStringList{"1.23亿", "0"}));
    QCOMPARE(column(window->zxgTable, 19), (QStringList{"", "9.88亿"}));

    // The row's own button removes its code, every line of it, and the page refills without it.
    auto *button = qobject_cast<QPushButton *>(window->zxgTable->cellWidget(0, 0));
    QVERIFY(button);
    button->click();
    // The file changes during the click, so it is compared at once; the table needs the service's
    // answer and is waited for. Both lines of 600001 are gone, and the 000000 line with them.
    QCOMPARE(fileContent(), QByteArray("300001\n"));
    QCOMPARE(testsupport::timedMessages(), QStringList{"删除成功!"});
    QTRY_COMPARE(window->zxgTable->rowCount(), 1);
    QCOMPARE(window->zxgTable->item(0, 1)->text(), QStringLiteral("300001"));
}

// The list holds 600001 to 600501, one code more than the page shows. The message about it comes
// as the run starts, before any row has arrived.
void TestPagesWatchList::aListOverTheCapSaysSo()
{
    QByteArray list;
    for (int i = 1; i <= 501; ++i)
        list += QByteArray::number(600000 + i) + '\n';
    writeFile(list);
    // The route names no StockID, so this single answer serves every code on the list.
    service.route(vrn::PATH, {{"a", "GetStockPanKou_Narrow"}}, R"({"name":"甲股份","real":{},"YJJY":[]})");
    int notices = 0;
    FailureNotifier::resetThrottle();
    FailureNotifier::setPresenter([&notices](const QString &, int) { ++notices; });
    testsupport::closeTimedMessages();
    window->runPage(53, true);
    QCOMPARE(testsupport::timedMessages(), QStringList{"自选股超过500只,只显示前500只!"});
    // The long limit leaves time for 500 separate requests.
    QTRY_COMPARE_WITH_TIMEOUT(window->zxgTable->rowCount(), 500, 60000);
    // Row 499 is the 500th code, 600500, so the cut falls at the end of the list and drops 600501.
    QCOMPARE(window->zxgTable->item(499, 1)->text(), QStringLiteral("600500"));
    // The presenter above holds a reference to the local counter, so it has to be replaced before
    // this function returns.
    FailureNotifier::setPresenter([](const QString &, int) {});
    QCOMPARE(notices, 0);
}

// Gives the slot all three lists directly. Each list pairs a ChiNext code (300 or 301) with one of
// another board (688 or 600), so both the coloured and the plain name are checked in each table.
void TestPagesWatchList::monitoringTables()
{
    const Rows now {{"300001", "乙科技", "2024-03-01", "2024-03-14", "动态发布"},
                    {"688001", "丁芯片", "2024-03-04", "2024-03-15", "动态发布"}};
    const Rows past {{"301001", "丙创新", "2024-02-01", "2024-02-14", "动态发布"},
                     {"600001", "甲股份", "2024-01-02", "2024-01-15", "动态发布"}};
    const Rows letters {{"300002", "戊科技", "问询函", "2024-03-14", "https://static.example.cn/a.pdf"},
                        {"600002", "己股份", "-", "2024-03-13", "javascript:alert(1)"}};
    window->getzdjkFinished(now, past, letters);
    QCOMPARE(column(window->zdjkssTable, 1), (QStringList{"乙科技", "丁芯片"}));
    QCOMPARE(column(window->zdjkhisTable, 4), (QStringList{"动态发布", "动态发布"}));
    // Only ChiNext names are coloured; "-" and dates keep the default colour.
    QCOMPARE(foreground(window->zdjkssTable, 0, 1), ORANGE);
    QVERIFY(!foreground(window->zdjkssTable, 1, 1).isValid());
    QCOMPARE(foreground(window->zdjkhisTable, 0, 1), ORANGE);
    QVERIFY(!foreground(window->zdjkhisTable, 1, 1).isValid());
    QVERIFY(!foreground(window->zdjkssTable, 0, 2).isValid());
    QCOMPARE(foreground(window->wxhjTable, 0, 1), ORANGE);
    QVERIFY(!foreground(window->wxhjTable, 1, 2).isValid());
    // The cell shows a fixed text in place of the address, which is kept in the item's UserRole
    // data for the click to use. The second letter gets the same text and colour although its
    // address is not a web page; that is decided at the click.
    QCOMPARE(column(window->wxhjTable, 4), (QStringList{"点击查看pdf文件", "点击查看pdf文件"}));
    QCOMPARE(foreground(window->wxhjTable, 1, 4), RED);
    QCOMPARE(window->wxhjTable->item(0, 4)->data(Qt::UserRole).toString(), QStringLiteral("https://static.example.cn/a.pdf"));
    QVERIFY(!window->wxhjTable->item(0, 3)->data(Qt::UserRole).isValid());
    // The count is that of the letters.
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));

    // A refill without letters has to empty their table and set the count to 0 while the two
    // securities tables keep their rows.
    window->getzdjkFinished(now, past, {});
    QCOMPARE(window->zdjkssTable->rowCount(), 2);
    QCOMPARE(window->wxhjTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    window->getzdjkFinished({}, {}, {});
    QVERIFY(!testsupport::hasAnyItem(window->zdjkssTable) && !testsupport::hasAnyItem(window->zdjkhisTable));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

// The page needs four answers: securities monitored now, past ones, and two sets of letters,
// recent and older. The two letter requests share one action name and are told apart by PhoneOSNew
// and Index.
void TestPagesWatchList::monitoringPageFromTheService()
{
    service.routeFile(vrn::PATH, {{"a", "GetYDTP_ZDJK_Today"}}, "zdjk/monitor_today.json");
    service.routeFile(vrn::PATH, {{"a", "GetYDTP_ZDJK_His"}}, "zdjk/monitor_history.json");
    service.routeFile(vrn::PATH, {{"a", "GetYDTP_WXHJ_His"}, {"PhoneOSNew", "1"}}, "zdjk/letters_recent.json");
    service.routeFile(vrn::PATH, {{"a", "GetYDTP_WXHJ_His"}, {"Index", "25"}}, "zdjk/letters_history.json");
    QSignalSpy starts(window.get(), &Widget::startzdjk);
    // Alternating values, so that two neighbouring flags passed in the wrong order would show in
    // the signal's arguments.
    window->stFlag = true;
    window->kcFlag = false;
    window->cyFlag = true;
    window->zhubanFlag = false;
    window->runPage(40, true);
    QCOMPARE(window->pageStack->currentIndex(), 40);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts.at(0), (QList<QVariant>{true, false, true, false}));
    // The wait is on the letters alone: one slot call fills all three tables, so the other two can
    // be read directly afterwards.
    QTRY_COMPARE(window->wxhjTable->rowCount(), 9);
    QCOMPARE(window->zdjkssTable->rowCount(), 3);
    QCOMPARE(window->zdjkhisTable->rowCount(), 2);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("9"));
    QCOMPARE(column(window->wxhjTable, 2).mid(0, 3), (QStringList{"问询函", "定期信披问询函", "公司回复"}));
    QCOMPARE(targetsTo(vrn::PATH, "GetYDTP_ZDJK_Today").size() + targetsTo(vrn::PATH, "GetYDTP_ZDJK_His").size()
                 + targetsTo(vrn::PATH, "GetYDTP_WXHJ_His").size(),
             4);
    // The window is shared, so the flags are set again for the tests that follow.
    window->stFlag = true;
    window->kcFlag = window->cyFlag = window->zhubanFlag = false;
}

// The three letters differ in the scheme of their address: https, javascript and file. Clicks are
// sent by emitting the table's signal, so no mouse position is involved.
void TestPagesWatchList::letterClickLinksThenOpensTheDocument()
{
    window->getzdjkFinished({}, {},
                            {{"000001", "平安银行", "问询函", "2024-03-14", "https://static.example.cn/000001.pdf"},
                             {"600002", "己股份", "公司回复", "2024-03-13", "javascript:alert(1)"},
                             {"600003", "庚股份", "公司回复", "2024-03-12", "file:///etc/passwd"}});
    testsupport::linkTerminals(window.get(), true, false, false, false);
    // One broadcast with another code is made first and its calls are then cleared, so the counts
    // below cover the clicks alone.
    window->terminalLinker.broadcastStockCode("stock", "600519");
    terminal.calls.clear();
    opener->opened.clear();
    opener->callsBefore.clear();

    QTableWidget *letters = window->wxhjTable;
    emit letters->itemClicked(letters->item(0, 4));
    // The stock reaches the terminal first, then the document opens.
    QCOMPARE(terminal.calls, QStringList{"postMessage 0xffff 0xc123 6000001 0"});
    QCOMPARE(opener->opened, QList<QUrl>{QUrl("https://static.example.cn/000001.pdf")});
    QCOMPARE(opener->callsBefore, QList<int>{1});
    // Another cell of the row links but opens nothing; addresses that are no web page never open.
    emit letters->itemClicked(letters->item(0, 1));
    emit letters->itemClicked(letters->item(1, 4));
    emit letters->itemClicked(letters->item(2, 4));
    QCOMPARE(opener->opened.size(), 1);
    // One call for each of the four clicks: a refused address stops the document, not the link to
    // the terminal.
    QCOMPARE(terminal.calls.size(), 4);
}

// The test class is declared in a .cpp file, so its moc output has to be included below, after the
// class definition.
QTEST_MAIN(TestPagesWatchList)
#include "tst_pages-watchlist.moc"
