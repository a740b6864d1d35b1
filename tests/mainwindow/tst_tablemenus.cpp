/*
 * Drives one main window through its menus, popups, links and dialogs, with web requests answered
 * by a local fake service and opened addresses noted by a fake opener. The hosts, the working
 * folder and the opener are set before the window is built, and the window then serves the tests
 * one after another. What a test leaves in the settings, the routes or the window is therefore met
 * by the next one; between tests, messages, address boxes and the opener are reset. The outcome is
 * read from where it ends up: the watch list file, the requests the service recorded, the
 * addresses opened, the text of the boxes shown. Where the real desktop opener is needed, a script
 * placed first on the PATH takes its part.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QScreen>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/sendadvice.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/updatecheck.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/menutable.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakeurlopener.h"
#include "support/testsupport.h"

namespace {
// Encodes a plain picture of the given size. The tests recognise a picture by the size its label
// takes, so pictures that must be told apart need different sizes.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A file that cannot be opened reads as the text <missing>, which keeps an absent watch list apart
// from an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}

// Qt Test runs the private slots in the order they are declared here, on the same window, so
// moving one changes the state it starts from.
class TestTableMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void menusOfBuiltTablesOnly();
    void stockMenuEntry();
    void watchListAdd_data();
    void watchListAdd();
    void chartPopup();
    void aboutMenu();
    void usageText();
    void links_data();
    void links();
    void linksSayWhenNoBrowserStarts_data();
    void linksSayWhenNoBrowserStarts();
    void updateLinkSaysWhenNoBrowserStarts();
    void manualAddressBoxLeavesTheWindowAnswering();
    void feedback_data();
    void feedback();
    void documentsAndPictures();

private:
    FakeService service;
    // The process's current folder for the whole run: files the program names by a relative path,
    // such as the watch list, land here and go with it.
    QTemporaryDir folder;
    // Notes addresses in opened instead of starting a browser. With starts set to false it acts as
    // a desktop on which nothing starts.
    FakeUrlOpener documents;
    // Owned here, and deleted by hand in cleanupTestCase while the service and the opener it uses
    // still exist.
    Widget *window = nullptr;
    testsupport::LogCapture *log = nullptr;
};

// The order matters: the window comes last, so that it is built with the fake hosts, the temporary
// folder, the recording opener and the log capture already in place.
void TestTableMenus::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // The minute chart and the day chart have a host setting each. Both point at the one service,
    // where chartPopup tells the pictures apart by their imageType.
    Services::setValue(Keys::EASTMONEY_MINUTE_PIC_HOST, service.baseUrl());
    Services::setValue(Keys::EASTMONEY_KLINE_PIC_HOST, service.baseUrl());
    // The presenter does nothing, so a failure reported through it puts no notice on the screen
    // among the messages the tests count.
    FailureNotifier::setPresenter([](const QString &, int) {});
    QVERIFY(QDir::setCurrent(folder.path()));
    setUrlOpener(&documents);
    // Created before the window, as the connections made while it is built are the ones whose
    // warnings matter.
    log = new testsupport::LogCapture;
    window = new Widget;
}

// The window goes first, so a warning logged during its destruction still counts. The warnings are
// copied out before the log is deleted, and a single one fails the run.
void TestTableMenus::cleanupTestCase()
{
    delete window;
    // The recorder is a member of this test object, so it must not stay set as the opener once the
    // object is gone.
    setUrlOpener(nullptr);
    const QStringList warnings = log->connectWarnings();
    delete log;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

namespace {
// Declared ahead because cleanup() needs it before its definition. The unnamed namespace reopened
// further down is the same one, so both name one function.
void closeManualAddressBoxes();
}

// Runs after each test function and each data row, failed ones too, so a box or message left by a
// failed check does not reach the next test.
void TestTableMenus::cleanup()
{
    testsupport::closeTimedMessages();
    documents.opened.clear();
    documents.starts = true;
    closeManualAddressBoxes();
    // StandInOpener switches to the platform's opener and does not switch back itself; this line
    // does it for the tests that follow.
    setUrlOpener(&documents);
}

// Compares the menu table with the connections the window logged, in both directions: a row
// without a connection fails, and so does a connection without a row.
void TestTableMenus::menusOfBuiltTablesOnly()
{
    QSet<QByteArray> menuWired;
    for (const wiring::Attempt &attempt : window->wireLog)
        if (attempt.signal == "customContextMenuRequested(QPoint)") {
            // The log also holds attempts that did not connect, so an entry for the signal is not
            // enough: it must have been made.
            QVERIFY2(attempt.made, qPrintable(attempt.sender));
            menuWired.insert(attempt.sender.toLatin1() + ' ' + attempt.slot);
        }
    QSet<QByteArray> listed;
    for (const menutable::MenuRow &row : menutable::menuRows()) {
        // Must be spelt exactly as the key above, table name, one space, slot, or the two sets
        // would never meet.
        const QByteArray key = row.table + ' ' + row.slot;
        listed.insert(key);
        QVERIFY2(menuWired.contains(key), key + " is not wired");
    }
    for (const QByteArray &key : qAsConst(menuWired))
        QVERIFY2(listed.contains(key), key + " has no row in the menu table");
    // The A-share reasons and the hot-money tables have no stock menu.
    QCOMPARE(window->agztyyTable->contextMenuPolicy(), Qt::DefaultContextMenu);
    QCOMPARE(window->ztbTable->contextMenuPolicy(), Qt::CustomContextMenu);
}

// The caller owns the menu that buildStockMenu returns, hence the scoped pointer. Its one entry
// carries the table in its data as a QObject pointer.
void TestTableMenus::stockMenuEntry()
{
    QScopedPointer<QMenu> menu(window->buildStockMenu(window->ztbTable));
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QString::fromUtf8("添加到自选股"));
    QCOMPARE(menu->actions().first()->data().value<QObject *>(), window->ztbTable);
}

// The test's table has three rows, with 000002 and 000003 fixed in the second and third, so
// selectedRows may be 0 to 3. A before of <missing> means no file at all, an empty one an empty
// file.
void TestTableMenus::watchListAdd_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("row0"); // column texts, "@x" as user data of that column
    QTest::addColumn<int>("selectedRows");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("message");
    QTest::newRow("new code, missing file") << QByteArray("<missing>") << QStringList {"600519", "茅台"} << 1
                                            << QByteArray("600519") << "添加成功!";
    QTest::newRow("appended after one") << QByteArray("000001") << QStringList {"600519", "茅台"} << 1
                                        << QByteArray("000001\n600519") << "添加成功!";
    // The rank 12 is passed over as it is no code, and the market prefix is cut: SZ000001 is
    // stored as 000001.
    QTest::newRow("rank, prefixed code") << QByteArray("") << QStringList {"12", "SZ000001"} << 1
                                         << QByteArray("000001") << "添加成功!";
    QTest::newRow("user data") << QByteArray("") << QStringList {"@300750", "宁德"} << 1 << QByteArray("300750")
                               << "添加成功!";
    QTest::newRow("repeated code") << QByteArray("600519\n000001") << QStringList {"600519", "茅台"} << 1
                                   << QByteArray("600519\n000001") << "600519已在自选股中!";
    QTest::newRow("no code") << QByteArray("") << QStringList {"茅台", "白酒"} << 1 << QByteArray("")
                             << "添加失败!";
    // Six characters are not enough, they must be digits: abcdef is refused, where 300750 in the
    // same place is taken.
    QTest::newRow("six letters of user data") << QByteArray("") << QStringList {"@abcdef", "x"} << 1 << QByteArray("")
                                              << "添加失败!";
    // With nothing selected the file stays as it was and no message appears, neither success nor
    // failure.
    QTest::newRow("empty selection") << QByteArray("") << QStringList {"600519", "茅台"} << 0 << QByteArray("") << "";
    QTest::newRow("every selected row") << QByteArray("") << QStringList {"600519", "茅台"} << 3
                                        << QByteArray("600519\n000002\n000003") << "添加成功!";
    // The selection is 600519, 000002 and 000003. As 000002 is in the file, the other two are
    // appended after it in row order, and the message is that of a plain success.
    QTest::newRow("rows listed already are left out") << QByteArray("000002") << QStringList {"600519", "茅台"} << 3
                                                      << QByteArray("000002\n600519\n000003") << "添加成功!";
    // When no code is left to add, the message names the codes it found, joined by the Chinese
    // enumeration comma, and the file keeps its content.
    QTest::newRow("every selected row listed already") << QByteArray("600519\n000002") << QStringList {"600519", "x"}
                                                       << 2 << QByteArray("600519\n000002")
                                                       << "600519、000002已在自选股中!";
}

void TestTableMenus::watchListAdd()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, row0);
    QFETCH(int, selectedRows);
    QFETCH(QByteArray, after);
    QFETCH(QString, message);
    // The file outlives a data row, so it is removed first; otherwise the missing-file case would
    // start from the codes of the row before.
    QFile::remove("myZxg.txt");
    if (before != "<missing>") {
        QFile file("myZxg.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    QTableWidget table(3, 2);
    for (int c = 0; c < row0.size(); ++c) {
        auto *item = new QTableWidgetItem;
        // A leading @ puts the rest of the text in the item's user data and leaves its visible
        // text empty, so the code can be found in the data alone.
        if (row0.at(c).startsWith('@'))
            item->setData(Qt::UserRole, row0.at(c).mid(1));
        else
            item->setText(row0.at(c));
        table.setItem(0, c, item);
    }
    table.setItem(1, 0, new QTableWidgetItem("000002"));
    table.setItem(2, 0, new QTableWidgetItem("000003"));
    for (int r = 0; r < selectedRows; ++r)
        table.item(r, 0)->setSelected(true);
    QScopedPointer<QMenu> menu(window->buildStockMenu(&table));
    // Triggers the entry without showing the menu, whose own event loop would hold the test up.
    menu->actions().first()->trigger();
    QCOMPARE(readAll("myZxg.txt"), after.isEmpty() && before == "<missing>" ? QByteArray("<missing>") : after);
    // A row with an empty message expects no message box at all, not one with an empty text.
    QCOMPARE(testsupport::timedMessages(), message.isEmpty() ? QStringList() : QStringList {message});
}

// Follows the chart popup through its life: not opened while the box is unchecked, opened with two
// pictures, reused for another stock, destroyed on closing and then built anew.
void TestTableMenus::chartPopup()
{
    service.route("/GetPic.aspx", {{"imageType", "r"}}, png(40, 30), 200, "image/png");
    service.route("/GetPic.aspx", {{"imageType", "KXL"}}, png(50, 20), 200, "image/png");
    service.clearRequests();
    window->ui->checkBox_showK->setChecked(false);
    window->showStockChartPopup("600519");
    QVERIFY(!window->chartPopupDialog);
    window->ui->checkBox_showK->setChecked(true);
    window->showStockChartPopup("600519");
    // A guarded pointer turns null when the dialog is destroyed, which is how its deletion is
    // noticed below.
    QPointer<QDialog> dialog = window->chartPopupDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString::fromUtf8("分时图与日k线"));
    QTRY_COMPARE(window->chartDayLabel->size(), QSize(50, 20));
    QTRY_COMPARE(window->chartMinuteLabel->size(), QSize(40, 30));
    QStringList targets;
    for (const RecordedRequest &request : service.requests())
        targets.append(QString::fromLatin1(request.target));
    // The two requests may arrive in either order; sorted, the one whose query starts with
    // imageType comes before the one that starts with nid. The code 600519 is asked for as
    // 1.600519, while 000001 below becomes 0.000001.
    targets.sort();
    QCOMPARE(targets, (QStringList {"/GetPic.aspx?imageType=r&nid=1.600519", "/GetPic.aspx?nid=1.600519&imageType=KXL"}));

    // The next click reuses the window and replaces both pictures; a reply that is no picture leaves the old one.
    const QPoint at = dialog->pos();
    // These routes also name the nid, so they answer for the second stock: a minute picture of a
    // new size, and a page of HTML in place of the day picture.
    service.route("/GetPic.aspx", {{"imageType", "r"}, {"nid", "0.000001"}}, png(60, 10), 200, "image/png");
    service.route("/GetPic.aspx", {{"imageType", "KXL"}, {"nid", "0.000001"}}, "<html></html>", 200, "text/html");
    // Both replies handled: the manager tells of each just before the popup reads it, in the same delivery.
    QSignalSpy answered(window->chartPictureManager, &QNetworkAccessManager::finished);
    window->showStockChartPopup("000001");
    QCOMPARE(window->chartPopupDialog, dialog.data());
    QTRY_COMPARE(window->chartMinuteLabel->size(), QSize(60, 10));
    // An unchanged day label proves something only once its reply has been handled, so both
    // replies are awaited before the old 50 by 20 size is checked.
    QTRY_COMPARE(answered.size(), 2);
    // Two for each of the two stocks since clearRequests().
    QCOMPARE(service.requests().size(), 4);
    QCOMPARE(window->chartDayLabel->size(), QSize(50, 20));
    QCOMPARE(dialog->pos(), at);

    dialog->close();
    // The dialog is deleted as the event loop runs, not within close(), so the check has to wait.
    QTRY_VERIFY(!dialog);
    QVERIFY(!window->chartPopupDialog);
    window->showStockChartPopup("600519");
    QVERIFY(window->chartPopupDialog);
    window->chartPopupDialog->close();
    window->ui->checkBox_showK->setChecked(false);
}

void TestTableMenus::aboutMenu()
{
    QStringList captions;
    QPoint shownAt, expected;
    // The menu keeps the click below from returning until it is closed. The timer is therefore set
    // beforehand: it fires while the menu is open, reads it and closes it.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions())
            captions.append(action->text() + (action->isEnabled() ? "" : "[greyed]"));
        QPushButton *button = window->ui->pushButton_wex_aboutme;
        const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
        // The menu hangs from the button's lower left corner but is moved left if it would cross
        // the screen's edge. QRect::right() is one less than the edge, hence the + 1: on a screen
        // from 0 to 800 a menu 120 wide starts at 680 at most.
        expected = QPoint(qMin(corner.x(), menu->screen()->geometry().right() + 1 - menu->width()), corner.y());
        shownAt = menu->pos();
        menu->close();
    });
    window->ui->pushButton_wex_aboutme->click();
    QCOMPARE(captions, (QStringList {"宣传视频", "软件更新", "功能建议", "打赏作者", "标记教程", "导出教程", "软件教程"}));
    QCOMPARE(shownAt, expected);
    QVERIFY(documents.opened.isEmpty());
}

void TestTableMenus::usageText()
{
    QCOMPARE(Widget::usageText(),
             QString::fromUtf8("1:关于每个页面:人气榜，题材库，游资动向，明天炒什么，雷达\\异动，A股概念版只有实时数据，没有历史数据\n"
                               "其他的选项有实时数据和历史数据，要看历史数据直接选择日期即可!\n\n2:默认可以同时联动大智慧和通达信以及同花顺，单击个股即可实现联动\n\n"
                               "3:精选板块支持自定义排序，默认按照强度排序，点击选择板块，显示板块下的子板块和所有个股，同时选中子版块可显示其对应个股\n\n"
                               "4:导出的文件找不到问题:软件左下脚自己选择要导出的文件路径和名称，不选择默认导出的文件和软件同目录\n\n"
                               "5:双击运行软件没有反应的，把图标名称改成test重启或者百度下载微软VC运行库即可!!!!!"));
    // The doubled backslash in the source is a single one in the text, and that is what users must
    // see between the two words.
    QVERIFY(Widget::usageText().contains(QString::fromUtf8("雷达\\异动")));
}

// An address is opened if its scheme is http or https; for an empty value or another scheme
// nothing must reach the opener, shown by an empty second column.
void TestTableMenus::links_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << "https://example.org/v/1" << "https://example.org/v/1";
    QTest::newRow("http") << "http://example.org/v" << "http://example.org/v";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("script") << "javascript:alert(1)" << "";
}

void TestTableMenus::links()
{
    QFETCH(QString, value);
    QFETCH(QString, opened);
    // Pairs each setting with the slot that opens it. The slots are called by name, and
    // invokeMethod returns false when a name does not exist, so a renamed slot fails here.
    const QList<QPair<QString, const char *>> slots_ {{Keys::LINK_PROMO_VIDEO, "handleOptionxcsp"},
                                                      {Keys::LINK_MARK_TUTORIAL, "handleOptionBjjc"},
                                                      {Keys::LINK_EXPORT_TUTORIAL, "handleOptiondcjc"},
                                                      {Keys::LINK_SOFTWARE_TUTORIAL, "handleOptionjsjc"},
                                                      {Keys::LINK_THS_MARK_TUTORIAL, "handleOptionthsbjjc"}};
    for (const auto &link : slots_) {
        documents.opened.clear();
        // Set long after the window was built, so a slot passes only if it reads its address at
        // the time it runs.
        Services::setValue(link.first, value);
        QVERIFY(QMetaObject::invokeMethod(window, link.second));
        QCOMPARE(documents.opened.isEmpty() ? QString() : documents.opened.first().toString(), opened);
        QVERIFY(documents.opened.size() <= 1);
    }
}

namespace {
// A stand-in for the desktop's opener, first on the PATH: it notes the address it got and exits with the code.
class StandInOpener
{
public:
    // The old PATH is read before it is changed and kept behind the new folder, because the script
    // itself needs dirname from it.
    explicit StandInOpener(int exitCode) : oldPath(qgetenv("PATH"))
    {
        QFile script(dir.filePath("xdg-open"));
        script.open(QIODevice::WriteOnly);
        // The script appends its first argument to a file named asked beside itself, then ends
        // with the code given, so a test can see both that it was started and with which address.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/asked\"\nexit " + QByteArray::number(exitCode)
                     + "\n");
        // Closed before it is run: this writes the buffered text out, and Linux refuses to execute
        // a file still open for writing.
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", dir.path().toUtf8() + ':' + oldPath);
        // The platform's own opener.
        setUrlOpener(nullptr);
    }
    ~StandInOpener() { qputenv("PATH", oldPath); }
    // Until the script has run there is no file and the list is empty, which lets a test wait for
    // the first address.
    QStringList asked() const
    {
        QFile file(dir.filePath("asked"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir;
    QByteArray oldPath;
};

// Whether a program this process started still runs or is yet to be reaped: its exit is read, and handled, as it is
// reaped.
bool aChildLeft()
{
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // Skips entries of /proc that are not process numbers, and processes that ended between
        // the listing and the opening.
        if (!entry.at(0).isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold spaces, so read after its closing parenthesis.
        const QByteArray line = stat.readAll();
        // For "123 (my prog) S 77 1" the text two places after the last parenthesis splits into S,
        // 77, 1, so field 1 is the parent's number. A line too short gives an empty value, which
        // matches nothing.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.value(1) == self)
            return true;
    }
    return false;
}

// Lists the texts of the boxes on screen. A box closed but not yet deleted is left out, and one
// whose text cannot be selected gets a suffix, so that a comparison with the plain text fails.
QStringList manualAddressBoxes()
{
    QStringList out;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("manualAddressBox") && widget->isVisible())
            if (auto *box = qobject_cast<QMessageBox *>(widget))
                // The address can be selected, to copy it.
                out << box->text() + ((box->textInteractionFlags() & Qt::TextSelectableByMouse) ? "" : " [not selectable]");
    return out;
}

// The list of widgets is a copy, so closing a box does not disturb the loop.
void closeManualAddressBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("manualAddressBox"))
            widget->close();
}
}

void TestTableMenus::linksSayWhenNoBrowserStarts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("slot");
    QTest::newRow("软件教程") << Keys::LINK_SOFTWARE_TUTORIAL << QByteArray("handleOptionjsjc");
    QTest::newRow("宣传视频") << Keys::LINK_PROMO_VIDEO << QByteArray("handleOptionxcsp");
    QTest::newRow("标记教程") << Keys::LINK_MARK_TUTORIAL << QByteArray("handleOptionBjjc");
    QTest::newRow("导出教程") << Keys::LINK_EXPORT_TUTORIAL << QByteArray("handleOptiondcjc");
    QTest::newRow("同花顺标记教程") << Keys::LINK_THS_MARK_TUTORIAL << QByteArray("handleOptionthsbjjc");
}

void TestTableMenus::linksSayWhenNoBrowserStarts()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, slot);
    const QString address = QStringLiteral("https://example.org/jc?id=1");
    Services::setValue(key, address);
    {
        // The opener fails: the address is shown to open by hand.
        StandInOpener opener(3);
        // Returns before the opener has ended; the box can come only after its exit code was read,
        // so it is awaited.
        QVERIFY(QMetaObject::invokeMethod(window, slot.constData()));
        QVERIFY(testsupport::waitUntil([] { return !manualAddressBoxes().isEmpty(); }, 20000));
        QCOMPARE(manualAddressBoxes(), QStringList{u8"无法打开浏览器，请手动访问：" + address});
        QCOMPARE(opener.asked(), QStringList{address});
        closeManualAddressBoxes();
    }
    {
        // A browser started: nothing to say.
        StandInOpener opener(0);
        QVERIFY(QMetaObject::invokeMethod(window, slot.constData()));
        // To show that no box comes, the test must first reach the point where one would have
        // come: the script was asked, then its process was reaped, then the events queued by that
        // were delivered.
        QVERIFY(testsupport::waitUntil([&opener] { return !opener.asked().isEmpty(); }, 20000));
        // A failed exit would be told as the opener's exit is handled.
        QVERIFY(testsupport::waitUntil([] { return !aChildLeft(); }, 20000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(manualAddressBoxes(), QStringList());
    }
}

// Here the link sits in a dialog that may run an event loop of its own inside handleOptiongx, so a
// timer does the clicking and closing from within whichever loop is running.
void TestTableMenus::updateLinkSaysWhenNoBrowserStarts()
{
    service.route("/update.json", {}, R"({"NewestVersion":"999","Note":"n","updateTime":"t",
                                          "url":"https://example.org/download"})");
    StandInOpener opener(1);
    bool clicked = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (!dialog || !dialog->isVisible() || dialog->windowTitle() != QStringLiteral("软件更新"))
                continue;
            // The timer ticks every 50 ms while the dialog stands, so the flag keeps the link from
            // being followed again at each tick.
            if (!clicked) {
                clicked = true;
                emit dialog->findChild<QLabel *>()->linkActivated(QStringLiteral("https://example.org/download"));
            }
            // The dialog stays open until the address box is up, which shows that the box appears
            // over it; closing it then lets handleOptiongx return.
            if (!manualAddressBoxes().isEmpty())
                dialog->close();
        }
    });
    poll.start(50);
    QMetaObject::invokeMethod(window, "handleOptiongx");
    QVERIFY(testsupport::waitUntil([&] { return clicked && !manualAddressBoxes().isEmpty(); }, 20000));
    QCOMPARE(manualAddressBoxes(), QStringList{u8"无法打开浏览器，请手动访问：https://example.org/download"});
    poll.stop();
    closeManualAddressBoxes();
    // Takes the update answer away again, along with the other routes set so far.
    service.clearRoutes();
}

// Shows that the address box does not block the window, that one address has one box at a time,
// and that a box closed by the user comes back at the next failure.
void TestTableMenus::manualAddressBoxLeavesTheWindowAnswering()
{
    documents.starts = false;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString address = QStringLiteral("http://example.org/qx?color=0");
    const QStringList told{u8"无法打开浏览器，请手动访问：" + address};
    // The mood page opens its outside page on every arrival of its data: one box while the first stands.
    QVERIFY(!openWebPage(QUrl(address)));
    QVERIFY(!openWebPage(QUrl(address)));
    QCOMPARE(manualAddressBoxes(), told);
    // A radio clicked through the window system while the box stands switches the page.
    QRadioButton *radio = window->ui->radioButton_zb;
    QVERIFY(!radio->isChecked());
    // Scrolled into the page list's view first, as a user does on a small screen.
    auto *list = window->findChild<QScrollArea *>(QStringLiteral("pageList"));
    QVERIFY(list);
    list->ensureWidgetVisible(radio);
    // Sent to the native window rather than by radio->click(), which would work even behind a
    // modal box. This way a box that blocks input makes the test fail.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, radio->mapTo(window, radio->rect().center()));
    QTRY_VERIFY(radio->isChecked());
    QCOMPARE(window->pageStack->currentIndex(), 9);
    QCOMPARE(manualAddressBoxes(), told);
    // Another address has a box of its own; a closed box is told again.
    QVERIFY(!openWebPage(QUrl("http://example.org/other")));
    QCOMPARE(manualAddressBoxes().size(), 2);
    // Clicks the boxes' own button as a user would; close() would not show that OK dismisses them.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            if (box->objectName() == QLatin1String("manualAddressBox") && box->isVisible())
                box->button(QMessageBox::Ok)->click();
    QTRY_COMPARE(manualAddressBoxes(), QStringList());
    QVERIFY(!openWebPage(QUrl(address)));
    QCOMPARE(manualAddressBoxes(), told);
    // Hidden again, as the window is shared with the tests that follow.
    window->hide();
}

void TestTableMenus::feedback_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closed");
    // Text of white space alone counts as empty. The status of 200 plays no part, since no request
    // may be sent.
    QTest::newRow("spaces and line feeds") << " \n \n" << 200 << "输入不能为空!" << false;
    QTest::newRow("failed") << "加个导出&#+=" << 500 << "发送失败,请稍后再试!" << false;
    QTest::newRow("sent") << "  加个导出&#+=\n第二行 " << 200 << "发送成功!" << true;
}

void TestTableMenus::feedback()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, closed);
    service.clearRoutes();
    service.route("/addAdvice/", {}, "{}", status);
    service.clearRequests();
    SENDADVICE dialog;
    dialog.show();
    dialog.textEdit->setPlainText(text);
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages told;
    // The two ways part here: blank text is answered at once, while the other messages depend on
    // the service's reply, so the message is awaited in both.
    dialog.sendButton->click();
    QTRY_COMPARE(told.texts(), QStringList {message});
    QCOMPARE(dialog.isVisible(), !closed);
    QList<RecordedRequest> sent;
    // The window shares this service, so requests to other addresses are left out before counting.
    for (const RecordedRequest &request : service.requests())
        if (request.target.startsWith("/addAdvice/"))
            sent.append(request);
    if (message == QString::fromUtf8("输入不能为空!")) {
        QVERIFY(sent.isEmpty());
        return;
    }
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QByteArray("POST"));
    QCOMPARE(sent.first().target, QByteArray("/addAdvice/"));
    QCOMPARE(sent.first().header("content-type"), QByteArray("application/json"));
    // White space is cut at the ends alone: the sent row loses its outer spaces but keeps the line
    // feed between its two lines, and signs such as & and # arrive unchanged in the JSON.
    QCOMPARE(QJsonDocument::fromJson(sent.first().body).object().value("advice").toString(), text.trimmed());
}

void TestTableMenus::documentsAndPictures()
{
    QTableWidget table(1, 5);
    auto *pdf = new QTableWidgetItem(QString::fromUtf8("点击查看pdf文件"));
    pdf->setData(Qt::UserRole, "https://example.org/a.pdf");
    table.setItem(0, 4, pdf);
    window->showPdf(pdf);
    QCOMPARE(documents.opened, QList<QUrl> {QUrl("https://example.org/a.pdf")});
    // The count of one below is the document opened before; a file address adds nothing to it.
    pdf->setData(Qt::UserRole, "file:///etc/passwd");
    window->showPdf(pdf);
    QCOMPARE(documents.opened.size(), 1);

    service.route("/p1.png", {}, png(30, 30), 200, "image/png");
    service.route("/p2.png", {}, "no picture", 200, "text/plain");
    // Of the four entries the number and the file address get no label, which leaves two: the
    // first loads a picture, the second gets plain text and must say so.
    const QJsonArray addresses {service.baseUrl() + "/p1.png", 7, "file:///etc/passwd", service.baseUrl() + "/p2.png"};
    QScopedPointer<QDialog> dialog(window->buildPictureDialog(addresses));
    QCOMPARE(dialog->windowTitle(), QString::fromUtf8("产业库详情"));
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    QTRY_VERIFY(labels.at(0)->property("originalImageData").isValid());
    QTRY_COMPARE(labels.at(1)->text(), QString::fromUtf8("无法加载图片"));
    // A double click on the label that holds no picture opens nothing.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!window->showOriginalPicture(labels.at(1), &doubleClick));
    QMouseEvent right(QEvent::MouseButtonDblClick, QPointF(1, 1), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // This label does hold a picture, so the right button is the sole reason for the refusal.
    QVERIFY(!window->showOriginalPicture(labels.at(0), &right));
    QScopedPointer<QDialog> viewer(window->buildImageViewer(QPixmap::fromImage(QImage::fromData(png(30, 30)))));
    QCOMPARE(viewer->windowTitle(), QString::fromUtf8("查看原图"));
}

QTEST_MAIN(TestTableMenus)
#include "tst_tablemenus.moc"
