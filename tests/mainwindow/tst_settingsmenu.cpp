/*
 * Drives a real main window through its settings and checks both the window's state and the ini
 * files it leaves behind. Qt Test calls init before a test or data row and cleanup after it; init
 * makes a fresh temporary folder the current directory, so relative names such as select.ini land
 * there. A test writes the stored settings it wants, opens a window that restores them, acts on
 * its widgets and then reads the files back. Modal dialogs block their caller, so the actions for
 * them are handed to whenModal before the call that opens the dialog. Network fetches are observed
 * as start signals through QSignalSpy.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QStringListModel>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakehotkey.h"
#include "support/testsupport.h"

using testsupport::closeTimedMessages;
using testsupport::timedMessages;

namespace {
// This day stands in both lists that setTradingDays fills without being the newest, so it counts
// as a past trading day. The Saturday stands in neither list and therefore is a closed day.
const QString TRADING_DAY = QStringLiteral("2024-01-04");
const QString SATURDAY = QStringLiteral("2024-01-06");

// The name is relative to the test's folder. The file closes when the function returns, so a
// window opened afterwards finds the full content. A failed QVERIFY leaves just this helper, and
// the calling test goes on.
void writeFile(const QString &name, const QByteArray &content)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The keys come back sorted, so the list they are compared with must be sorted as well. A file
// that does not exist gives an empty list.
QStringList iniKeys(const QString &file)
{
    QStringList keys = QSettings(file, QSettings::IniFormat).allKeys();
    keys.sort();
    return keys;
}

// Runs act on the modal dialog of type T once it is up; the caller then opens it.
template <typename T>
void whenModal(std::function<void(T *)> act)
{
    // The timer fires inside the event loop that the blocking dialog runs, which is the one place
    // where the test can still act. It has no parent and frees itself once a dialog of type T is
    // found; a modal widget of another type is passed over and polling goes on.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // Stopping comes before act: if act runs an event loop of its own, a timer still
            // running would call act a second time on the same dialog.
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}

// How long the newest message box stays.
int shownFor(const QString &text)
{
    // The match needs a visible box with exactly this text. The duration is read from a dynamic
    // property; a box without that property gives 0, so -1 means that no such box is up.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            if (box->isVisible() && box->text() == text)
                return box->property("closeAfterMs").toInt();
    return -1;
}

// A path that cannot be opened gives an empty string instead of a failure, so a test that depends
// on the content has to check for it, as styleSheetPictures does.
QString resourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}

// Qt Test finds the tests as private slots and runs them in the order of declaration. A slot
// ending in _data fills the table for the slot of the same name, which then runs once for each row
// with its own init and cleanup, so one row does not see the files of another.
class TestSettingsMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyFolderStart();
    void linkBoxesRestoredWithoutWriting();
    void boardFilterSavesAndRestores();
    void moodSwitchesSurviveAnEarlierSave();
    void aSettingsFileNotWrittenIsNamed_data();
    void aSettingsFileNotWrittenIsNamed();
    void boardFilterRerunsThePageOnShow();
    void settingsMenuEntries();
    void hotKeyDialog();
    void hotKeyWriteFailure();
    void fontSizeReachesTheNamedKinds();
    void fontDialog_data();
    void fontDialog();
    void darkStyleStoredBeforeApplied();
    void styleSheetPictures_data();
    void styleSheetPictures();
    void watchListColour_data();
    void watchListColour();
    void auctionFilterBoxes_data();
    void auctionFilterBoxes();
    void auctionFieldEditAloneDoesNothing();
    void auctionFilterOnClosedDay();
    void auctionValuesClamped();
    void amountRadios_data();
    void amountRadios();
    void bigOrderStop();
    void exportFolderChosen();
    void exportFolderCancelled();
    void exportName_data();
    void exportName();
    void exportFolderNotSet();
    void searchHistories();

private:
    std::unique_ptr<Widget> openWindow();
    void setTradingDays(Widget &w, const QString &chosen);
    // The service and the hot key live as long as the test object, because the windows of all
    // tests use them; the platform layer is given the address of hotKey.
    FakeService service;
    FakeHotKey hotKey;
    // Created in init and deleted in cleanup, so its content goes with the test that wrote it.
    QTemporaryDir *folder = nullptr;
    // The directory to go back to before the temporary folder is removed.
    QString previous;
    testsupport::LogCapture *log = nullptr;
};

void TestSettingsMenu::initTestCase()
{
    // A failure here makes Qt Test skip the tests, which would have no service to talk to.
    QVERIFY(service.start());
    // The empty presenter takes the failure reports, so nothing is shown for them while the tests
    // run.
    FailureNotifier::setPresenter([](const QString &, int) {});
    Platform::setHotKey(&hotKey);
}

void TestSettingsMenu::init()
{
    // Remembered before the change of directory, since cleanup has to leave the temporary folder
    // again.
    previous = QDir::currentPath();
    folder = new QTemporaryDir;
    QVERIFY(folder->isValid());
    QVERIFY(QDir::setCurrent(folder->path()));
    // The search histories go to the native store: keep it inside the test's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder->path());
    // The service is shared by the tests, so routes and recorded requests of the previous one are
    // dropped before a window can use it.
    testsupport::useFakeHosts(service);
    service.clearRoutes();
    service.clearRequests();
    log = new testsupport::LogCapture;
}

void TestSettingsMenu::cleanup()
{
    closeTimedMessages();
    // Qt reports a connection it cannot make as a warning in the log and carries on. This check
    // turns such a warning into a failed test, whichever test opened the window.
    QVERIFY2(log->connectWarnings().isEmpty(), qPrintable(log->connectWarnings().join('\n')));
    delete log;
    log = nullptr;
    // The step out of the folder comes before its removal, because some systems refuse to delete a
    // directory that is the current one.
    QDir::setCurrent(previous);
    delete folder;
    folder = nullptr;
}

// The window reads its settings while it starts, so a test must write its ini files before this
// call. The caller owns the window; it is destroyed at the end of the test, before cleanup removes
// the folder.
std::unique_ptr<Widget> TestSettingsMenu::openWindow()
{
    std::unique_ptr<Widget> window(new Widget);
    window->show();
    return window;
}

// Gives the window a fixed calendar, so the tests do not depend on today's date. The history runs
// from newest to oldest, the recent days from oldest to newest, and 2024-01-05 is in the recent
// list alone, which makes it the day with live data in auctionFilterBoxes.
void TestSettingsMenu::setTradingDays(Widget &w, const QString &chosen)
{
    w.historyDates = QStringList{"2024-01-04", "2024-01-03", "2024-01-02"};
    w.recentDates = QStringList{"2024-01-02", "2024-01-03", "2024-01-04", "2024-01-05"};
    // Without the blocker the new range and date would emit change signals, and a fetch started by
    // them would spoil the counts of the spies.
    const QSignalBlocker blocker(w.ui->dateEdit);
    w.ui->dateEdit->setDateRange(QDate(2023, 1, 1), QDate(2024, 12, 31));
    w.ui->dateEdit->setDate(QDate::fromString(chosen, Qt::ISODate));
    // Fails if the range has clamped the date or if the edit shows it in another form than the ISO
    // text used in the lists.
    QCOMPARE(w.ui->dateEdit->text(), chosen);
}

void TestSettingsMenu::emptyFolderStart()
{
    auto window = openWindow();
    Ui_Widget *ui = window->ui;
    for (QCheckBox *box : {ui->checkBox_st, ui->checkBox_kc, ui->checkBox_bjs, ui->checkBox_cyb, ui->checkBox_zhuban,
                           ui->checkBox_tdx, ui->checkBox_ths, ui->checkBox_znz, ui->checkBox_dfcf,
                           window->checkBox_gj, window->checkBox_jjhsl})
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QCOMPARE(ui->spinBox1->value(), 0);
    QCOMPARE(ui->spinBox2->value(), 0);
    QCOMPARE(window->styleIndex, 0);
    // QTRY_COMPARE keeps the event loop running until the sheet matches or the time is up, so a
    // sheet applied shortly after showing the window still counts.
    QTRY_COMPARE(window->styleSheet(), resourceText(":/silvery.css"));
    QCOMPARE(window->hideKey, QStringLiteral("F4"));
    QCOMPARE(ui->lineEdit_path->placeholderText(), QCoreApplication::applicationDirPath());
    QCOMPARE(ui->lineEdit_fileName->placeholderText(), QStringLiteral("ZXG"));
    // ">100万" is the limit in use, yet no radio shows checked before a plate is chosen.
    QVERIFY(window->oneWan && !window->threeWan && !window->eightWan);
    for (const QRadioButton *radio : {window->oneWanRadio, window->threeWanRadio, window->eightWanRadio})
        QVERIFY2(!radio->isChecked(), qPrintable(radio->objectName()));
    // The limit behind ">100万" is 0, not a million: amountRadios expects even an amount of 12345
    // to be listed with it.
    QCOMPARE(window->jjjesxLimit(), 0.0);
    // Starting writes no settings file.
    QCOMPARE(QDir::current().entryList(QDir::Files), QStringList());
}

void TestSettingsMenu::linkBoxesRestoredWithoutWriting()
{
    // Just one of the four flags is stored, so the other boxes must fall back to unchecked. If
    // restoring this box set off its save, the missing keys would appear in the iniKeys check
    // below.
    writeFile("contact.ini", "[General]\ncontactZnzFlag=1\n");
    auto window = openWindow();
    QVERIFY(window->ui->checkBox_znz->isChecked());
    QVERIFY(!window->ui->checkBox_tdx->isChecked() && !window->ui->checkBox_ths->isChecked());
    QCOMPARE(iniKeys("contact.ini"), QStringList{"contactZnzFlag"});
    // A click afterwards stores all four.
    window->ui->checkBox_tdx->setChecked(true);
    const QSettings contact("contact.ini", QSettings::IniFormat);
    QCOMPARE(contact.value("contactTdxFlag").toString(), QStringLiteral("1"));
    QCOMPARE(contact.value("contactZnzFlag").toString(), QStringLiteral("1"));
    QCOMPARE(contact.value("contactThsFlag").toString(), QStringLiteral("0"));
}

void TestSettingsMenu::boardFilterSavesAndRestores()
{
    {
        // The inner block destroys the first window, so the second one can know the filters from
        // the file alone.
        auto window = openWindow();
        window->ui->checkBox_st->setChecked(true);
        QVERIFY(window->stFlag);
        // One click on a board filter writes the whole group of 19 keys, including the style, the
        // colours and the switches of the mood page. A setting added to that save must be added
        // here too.
        QStringList expected{"checkBox_bjs",  "checkBox_cyb",  "checkBox_dbcrcgl", "checkBox_dmqx", "checkBox_drqx",
                             "checkBox_dtjs", "checkBox_kc",   "checkBox_lbjs",    "checkBox_st",   "checkBox_szbl",
                             "checkBox_ylgd", "checkBox_zhuban", "checkBox_ztjs",  "checkBox_zxgd", "defaultBJYS",
                             "defaultZXGColor", "otherCode",  "style",            "zbkCode"};
        expected.sort();
        QCOMPARE(iniKeys("select.ini"), expected);
        // Checking and unchecking leaves a stored "off" after a stored "on", so the next window
        // must come up with the later of the two.
        window->ui->checkBox_kc->setChecked(true);
        window->ui->checkBox_kc->setChecked(false);
        QVERIFY(!window->kcFlag);
    }
    auto window = openWindow();
    QVERIFY(window->stFlag && window->ui->checkBox_st->isChecked());
    QVERIFY(!window->kcFlag && !window->ui->checkBox_kc->isChecked());
}

void TestSettingsMenu::moodSwitchesSurviveAnEarlierSave()
{
    // The pattern mixes 0 and 1, so a save that wrote one default value for the nine switches
    // could not match it.
    writeFile("select.ini", "[General]\ncheckBox_szbl=0\ncheckBox_dbcrcgl=1\ncheckBox_dmqx=0\ncheckBox_drqx=1\n"
                            "checkBox_lbjs=1\ncheckBox_ztjs=0\ncheckBox_dtjs=1\ncheckBox_ylgd=1\ncheckBox_zxgd=0\n");
    auto window = openWindow();
    // A board filter saved before the mood page was ever opened writes the switches back as they were.
    window->ui->checkBox_st->setChecked(true);
    const QSettings select("select.ini", QSettings::IniFormat);
    // The loop reads the keys in the order of the expected list below; changing one order means
    // changing the other.
    QStringList stored;
    for (const char *key : {"checkBox_szbl", "checkBox_dbcrcgl", "checkBox_dmqx", "checkBox_drqx", "checkBox_lbjs",
                            "checkBox_ztjs", "checkBox_dtjs", "checkBox_ylgd", "checkBox_zxgd"})
        stored << select.value(key).toString();
    QCOMPARE(stored, (QStringList{"0", "1", "0", "1", "1", "0", "1", "1", "0"}));
    QVERIFY(!window->szblVisible && window->dbcrcglVisible && !window->zxgdVisible);
}

void TestSettingsMenu::aSettingsFileNotWrittenIsNamed_data()
{
    // A row pairs an ini file with the object name of a box whose toggle saves to it, so the three
    // rows cover three separate save paths.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("box");
    QTest::newRow("board filter") << "select.ini" << "checkBox_st";
    QTest::newRow("link box") << "contact.ini" << "checkBox_tdx";
    QTest::newRow("auction filter") << "jjxg.ini" << "checkBox_gj";
}

void TestSettingsMenu::aSettingsFileNotWrittenIsNamed()
{
    QFETCH(QString, file);
    QFETCH(QString, box);
    auto window = openWindow();
    // The auction box also starts a fetch and needs a trading day for it; on a closed day it would
    // bring up a message of its own.
    setTradingDays(*window, TRADING_DAY);
    // Messages from opening the window must not be mistaken for the one expected later. The mkdir
    // that follows fails on a name already taken, so it also shows that the window had not written
    // the file yet.
    closeTimedMessages();
    // A folder where the file should be: the framework cannot write it.
    QVERIFY(QDir().mkdir(file));
    QCheckBox *check = window->findChild<QCheckBox *>(box);
    QVERIFY(check);
    // Flipping the present state makes sure that the toggled signal is emitted, whatever the box
    // starts with.
    check->setChecked(!check->isChecked());
    QVERIFY2(timedMessages().contains(QStringLiteral("设置保存失败:") + file), qPrintable(timedMessages().join('|')));
}

void TestSettingsMenu::boardFilterRerunsThePageOnShow()
{
    auto window = openWindow();
    setTradingDays(*window, TRADING_DAY);
    QSignalSpy dtb(window.get(), &Widget::startDtb);
    QSignalSpy ztb(window.get(), &Widget::startZtb);

    // The limit-down list sends the filters: it fetches again with the new one.
    window->pageStack->setCurrentIndex(10);
    window->ui->checkBox_cyb->setChecked(true);
    // The spy has been counting since before the page switch, so a single entry that carries the
    // new flag means that the switch itself fetched nothing.
    QCOMPARE(dtb.size(), 1);
    QCOMPARE(dtb.at(0).at(0).toString(), TRADING_DAY);
    QCOMPARE(dtb.at(0).at(3).toBool(), true); // CY
    QCOMPARE(window->pageStack->currentIndex(), 10);
    // Its start carries no Beijing filter.
    window->ui->checkBox_bjs->setChecked(true);
    // The Beijing box leaves the count at 1: a fetch with unchanged arguments would be pointless.
    QCOMPARE(dtb.size(), 1);

    // The limit-up pool sends no filters: nothing is fetched.
    window->pageStack->setCurrentIndex(8);
    window->ui->checkBox_st->setChecked(true);
    QCOMPARE(ztb.size(), 0);
    QCOMPARE(dtb.size(), 1);
    // The filter is stored even when the page on show has nothing to fetch again.
    QCOMPARE(QSettings("select.ini", QSettings::IniFormat).value("checkBox_st").toString(), QStringLiteral("1"));
}

void TestSettingsMenu::settingsMenuEntries()
{
    auto window = openWindow();
    // The menu comes without a parent, so the caller owns it and must delete it; here the
    // unique_ptr does.
    std::unique_ptr<QMenu> menu(window->buildSettingsMenu());
    QVERIFY(!menu->parent());
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    // The order matters beyond the look, because the checks below address the entries by position:
    // 0 is the submenu, 2 the manual, 3 the bright and 4 the dark style.
    QCOMPARE(texts, (QStringList{"隐藏快捷键", "字体大小", "使用说明", "明亮风格", "暗黑风格", "更新股票列表"}));
    QMenu *hotKeyMenu = menu->actions().at(0)->menu();
    QVERIFY(hotKeyMenu);
    QCOMPARE(hotKeyMenu->actions().size(), 1);
    QCOMPARE(hotKeyMenu->actions().at(0)->text(), QStringLiteral("快捷键设置"));
    // An entry whose slot is still to come is greyed; the list holds only slots that do not exist yet.
    for (const QString &slot : Widget::settingsMenuToCome())
        QVERIFY2(window->metaObject()->indexOfSlot(slot.toLatin1()) < 0, qPrintable(slot));
    // The entry is enabled exactly when its slot is not listed as still to come. Adding the slot
    // therefore means taking its name off the list, or the loop above fails.
    QCOMPARE(menu->actions().at(2)->isEnabled(),
             !Widget::settingsMenuToCome().contains(QStringLiteral("handleOptionSYSM()")));
    // The style entries reach their slots.
    menu->actions().at(4)->trigger();
    QCOMPARE(window->styleIndex, 1);
    // Dark is triggered first because the window starts with index 0; bright alone would pass
    // without having done anything.
    menu->actions().at(3)->trigger();
    QCOMPARE(window->styleIndex, 0);
}

void TestSettingsMenu::hotKeyDialog()
{
    auto window = openWindow();
    // A QPointer turns null when its object is destroyed, which lets the test see that the closed
    // dialog and its label are really gone.
    QPointer<QDialog> first;
    QPointer<QLabel> firstLabel;
    whenModal<QDialog>([&](QDialog *dialog) {
        first = dialog;
        firstLabel = window->hideKeyLabel;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("自定义快捷键设置"));
        QCOMPARE(window->hideKeyLabel->text(), QStringLiteral("隐藏快捷键设置:"));
        QCOMPARE(window->kjjCombo->count(), 15);
        QCOMPARE(window->kjjCombo->currentText(), QStringLiteral("ESC"));
        window->kjjCombo->setCurrentText("F9");
        window->kjjSaveButton->click();
        // Comparing the whole list also rules out a second message beside the expected one.
        QCOMPARE(timedMessages(), QStringList{"设置成功!"});
        QCOMPARE(shownFor("设置成功!"), 2000);
        // The dialog stays open after saving.
        QVERIFY(dialog->isVisible());
        dialog->reject();
    });
    // The call returns after the reject inside the lambda, so the local variables captured by
    // reference are still alive while the dialog runs.
    window->handleOptionKJJ();
    QCOMPARE(QSettings("快捷键.ini", QSettings::IniFormat).value("hide").toString(), QStringLiteral("F9"));
    // The key in use changes only with the next start.
    QCOMPARE(window->hideKey, QStringLiteral("F4"));
    // Objects released with deleteLater wait for the event loop, which a running test function
    // does not return to. Delivering the deferred deletes by hand makes the two pointers
    // meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(!firstLabel);

    // A new dialog has widgets of its own and shows "ESC" again.
    whenModal<QDialog>([&](QDialog *dialog) {
        // The window's member must point into the dialog now open and not to the label of the
        // first one, which has been destroyed.
        QVERIFY(window->hideKeyLabel && window->hideKeyLabel->parent() == dialog);
        // Neither the F9 just stored nor the F4 in use is preselected.
        QCOMPARE(window->kjjCombo->currentText(), QStringLiteral("ESC"));
        dialog->reject();
    });
    window->handleOptionKJJ();
}

void TestSettingsMenu::hotKeyWriteFailure()
{
    auto window = openWindow();
    // A folder under the name of the ini file makes it impossible to write, so the click on save
    // has to report a failure.
    QVERIFY(QDir().mkdir("快捷键.ini"));
    whenModal<QDialog>([&](QDialog *dialog) {
        window->kjjSaveButton->click();
        QCOMPARE(timedMessages(), QStringList{"设置失败!"});
        dialog->reject();
    });
    window->handleOptionKJJ();
}

void TestSettingsMenu::fontSizeReachesTheNamedKinds()
{
    auto window = openWindow();
    // These four kinds are meant to keep their size, so it is taken before the change and compared
    // afterwards.
    const int labelSize = window->ui->label_path->font().pointSize();
    const int checkSize = window->ui->checkBox_st->font().pointSize();
    const int editSize = window->ui->lineEdit_find->font().pointSize();
    const int comboSize = window->ui->comboBox_time->font().pointSize();
    window->applyFontSize(20);
    QCOMPARE(window->ui->pushButton_settings->font().pointSize(), 20);
    QCOMPARE(window->ui->radioButton_ztb->font().pointSize(), 20);
    QCOMPARE(window->oneWanRadio->font().pointSize(), 20);
    QCOMPARE(window->ui->tableWidget1->font().pointSize(), 20);
    // The headers are checked apart from their table, since they are widgets with a font of their
    // own.
    QCOMPARE(window->ui->tableWidget1->horizontalHeader()->font().pointSize(), 20);
    QCOMPARE(window->ui->tableWidget1->verticalHeader()->font().pointSize(), 20);
    QCOMPARE(window->ui->label_path->font().pointSize(), labelSize);
    QCOMPARE(window->ui->checkBox_st->font().pointSize(), checkSize);
    QCOMPARE(window->ui->lineEdit_find->font().pointSize(), editSize);
    QCOMPARE(window->ui->comboBox_time->font().pointSize(), comboSize);
    // Had a size been 20 from the start, the comparisons above would hold even if the new size had
    // reached that widget too.
    QVERIFY(labelSize != 20 && checkSize != 20);
    // The application's own font stays.
    QVERIFY(QApplication::font().pointSize() != 20);
}

void TestSettingsMenu::fontDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("确定") << true;
    QTest::newRow("取消") << false;
}

void TestSettingsMenu::fontDialog()
{
    QFETCH(bool, accept);
    auto window = openWindow();
    // The cancelled row needs the old size: the slider is moved to 20 in both rows, so an
    // unchanged button shows that moving it applies nothing by itself.
    const int before = window->ui->pushButton_find->font().pointSize();
    whenModal<QDialog>([&](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("字体大小设置"));
        auto *slider = dialog->findChild<QSlider *>();
        QCOMPARE(slider->value(), 8);
        QCOMPARE(slider->minimum(), 8);
        QCOMPARE(slider->maximum(), 20);
        slider->setValue(20);
        auto *value = dialog->findChild<QLabel *>("fontValueLabel");
        QCOMPARE(value->text(), QStringLiteral("20"));
        // The sample in the dialog is sized in pixels through its style sheet, whereas the
        // window's widgets get the same number as a point size.
        QVERIFY(value->styleSheet().contains("font-size: 20px"));
        QList<QPushButton *> buttons = dialog->findChild<QDialogButtonBox *>()->findChildren<QPushButton *>();
        // The buttons are told apart by their text, so renaming one of them in the dialog would
        // leave it open and the test waiting.
        for (QPushButton *button : buttons)
            if (button->text() == (accept ? QStringLiteral("确定") : QStringLiteral("取消")))
                button->click();
    });
    window->handleOptionFont();
    QCOMPARE(window->ui->pushButton_find->font().pointSize(), accept ? 20 : before);
}

void TestSettingsMenu::darkStyleStoredBeforeApplied()
{
    auto window = openWindow();
    // The sheet from the start must be in place first, so that the style change watched below is
    // the one made by handleOptionYS2.
    QTRY_VERIFY(!window->styleSheet().isEmpty());
    // What the file holds at the moment the sheet changes.
    QString storedWhenApplied;
    // Reads the stored style at the moment the window gets its style change event. With the sheet
    // applied before the save, it would see the old value instead of "1". Returning false lets the
    // event go on to the window.
    struct Watch : QObject
    {
        QString *seen;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::StyleChange)
                *seen = QSettings("select.ini", QSettings::IniFormat).value("style").toString();
            return false;
        }
    } watch;
    watch.seen = &storedWhenApplied;
    window->installEventFilter(&watch);
    window->handleOptionYS2();
    // The filter is taken off before the window goes, so later style changes cannot overwrite the
    // recorded value.
    window->removeEventFilter(&watch);
    QCOMPARE(storedWhenApplied, QStringLiteral("1"));
    QCOMPARE(window->styleSheet(), resourceText(":/darkblack.css"));
    // The first window is destroyed before the next one opens, so the dark style can come from the
    // stored setting alone.
    window.reset();

    auto next = openWindow();
    QCOMPARE(next->styleIndex, 1);
    QTRY_COMPARE(next->styleSheet(), resourceText(":/darkblack.css"));
    next->handleOptionYS1();
    QCOMPARE(next->styleSheet(), resourceText(":/silvery.css"));
    QCOMPARE(QSettings("select.ini", QSettings::IniFormat).value("style").toInt(), 0);
}

void TestSettingsMenu::styleSheetPictures_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("ownFolder");
    QTest::addColumn<QString>("arrowFolder");
    QTest::newRow("bright") << ":/silvery.css" << "silvery" << "darkblack";
    QTest::newRow("dark") << ":/darkblack.css" << "darkblack" << "silvery";
}

void TestSettingsMenu::styleSheetPictures()
{
    QFETCH(QString, sheet);
    QFETCH(QString, ownFolder);
    QFETCH(QString, arrowFolder);
    auto window = openWindow(); // makes the resources available
    const QString text = resourceText(sheet);
    QVERIFY(!text.isEmpty());
    // Captures the path of an unquoted resource address: url(:/qss/silvery/add_top.png) gives
    // :/qss/silvery/add_top.png. The set keeps a picture used by several rules once.
    QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
    QSet<QString> named;
    for (auto it = url.globalMatch(text); it.hasNext();)
        named.insert(it.next().captured(1));
    // Guards the loop below, which would pass without checking anything if the expression matched
    // nothing.
    QVERIFY(named.size() >= 16);
    for (const QString &path : named) {
        // The image is null when the path is missing from the resources or cannot be decoded, so a
        // misspelt name in the sheet fails here.
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(20, 20));
        QVERIFY2(image.hasAlphaChannel(), qPrintable(path));
        // Indicators come from the sheet's own folder, the spin and drop-down arrows from the other one.
        if (path.contains("checkbox_") || path.contains("radiobutton_"))
            QVERIFY2(path.startsWith(":/qss/" + ownFolder + "/"), qPrintable(path));
    }
    QVERIFY(named.contains(":/qss/" + arrowFolder + "/add_top.png"));
    QVERIFY(named.contains(":/qss/" + arrowFolder + "/add_bottom.png"));
    // The two sides must agree: the dark sheet has a rule for the sort arrow of the headers, and
    // the bright one must not have it.
    QVERIFY(text.contains("QHeaderView::down-arrow") == (ownFolder == "darkblack"));
    // Every picture of both folders is there, drawn at 20 x 20.
    for (const QString &folder : {QStringLiteral("silvery"), QStringLiteral("darkblack")})
        QCOMPARE(QDir(":/qss/" + folder).entryList(QDir::Files).size(), 18);
    QCOMPARE(QImage(":/add_top.png").size(), QSize(20, 20));
    QCOMPARE(QImage(":/add_bottom.png").size(), QSize(20, 20));
}

void TestSettingsMenu::watchListColour_data()
{
    QTest::addColumn<QColor>("chosen"); // invalid: cancelled
    QTest::addColumn<QString>("stored");
    // The colour is stored as a decimal number with red in the lowest byte and blue in the third:
    // pure red is 255, pure blue is 255 * 65536 = 16711680. This is the reverse of Qt's own QRgb
    // order, so QColor::rgb() would not give these numbers.
    QTest::newRow("pure red") << QColor(Qt::red) << "255";
    QTest::newRow("pure blue") << QColor(Qt::blue) << "16711680";
    QTest::newRow("cancelled") << QColor() << "";
}

void TestSettingsMenu::watchListColour()
{
    QFETCH(QColor, chosen);
    auto window = openWindow();
    // Filled inside the dialog's event loop and compared after the dialog has closed.
    QColor startColour;
    whenModal<QColorDialog>([&](QColorDialog *dialog) {
        startColour = dialog->currentColor();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("自选股高亮选择颜色"));
        if (chosen.isValid()) {
            dialog->setCurrentColor(chosen);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    window->handleOptionZXGcolor();
    // No stored colour starts from black.
    QCOMPARE(startColour, QColor(Qt::black));
    // QTEST compares with the named column of the current row, so no separate fetch of the
    // expected text is needed.
    QTEST(window->zxgColor, "stored");
    QTEST(QSettings("select.ini", QSettings::IniFormat).value("defaultZXGColor").toString(), "stored");
    // Reading through QSettings does not create a file, so the file exists exactly when a colour
    // was accepted.
    QCOMPARE(QFile::exists("select.ini"), chosen.isValid());
}

void TestSettingsMenu::auctionFilterBoxes_data()
{
    QTest::addColumn<int>("filter");
    // A row passes on just the index, so this order must match the arrays of boxes and flags in
    // the test itself.
    const char *const names[] = {"checkBox_gj",   "checkBox_jjzf",  "checkBox_ztwm", "checkBox_ztwm20",
                                 "checkBox_jjje", "checkBox_jjcje", "checkBox_ltsz", "checkBox_jjhsl"};
    for (int i = 0; i < 8; ++i)
        QTest::newRow(names[i]) << i;
}

void TestSettingsMenu::auctionFilterBoxes()
{
    QFETCH(int, filter);
    auto window = openWindow();
    setTradingDays(*window, TRADING_DAY);
    // Set directly and not through its box, which would save and might fetch. It comes back as the
    // one true value among the arguments of the start signal.
    window->cyFlag = true;
    // A small table takes the place of the page's own. Its single item lets the test see whether
    // old results are cleared.
    auto *table = new QTableWidget(3, 19, window.get());
    table->setItem(0, 0, new QTableWidgetItem("600000"));
    window->jjxgTable = table;
    QCheckBox *boxes[8] = {window->checkBox_gj,   window->checkBox_jjzf,  window->checkBox_ztwm,
                           window->checkBox_ztwm20, window->checkBox_jjje, window->checkBox_jjcje,
                           window->checkBox_ltsz, window->checkBox_jjhsl};
    const bool *flags[8] = {&window->gjEnabled,   &window->jjzfEnabled,  &window->ztwmEnabled, &window->ztwm20Enabled,
                            &window->jjjeEnabled, &window->jjcjeEnabled, &window->ltszEnabled, &window->jjhslEnabled};
    window->gjSpinBox->setValue(10);
    window->jjjeSpinBox->setValue(-300);
    QSignalSpy starts(window.get(), &Widget::startJingjia);

    for (bool on : {true, false}) {
        boxes[filter]->setChecked(on);
        QCOMPARE(*flags[filter], on);
        // Switching a filter off fetches again just as switching it on does, so the count goes to
        // 1 and then to 2.
        QCOMPARE(starts.size(), on ? 1 : 2);
        QCOMPARE(starts.last(), (QVariantList{TRADING_DAY, false, false, false, true, false}));
        // The old content goes as soon as the fetch starts, while the number of rows stays.
        QVERIFY(!table->item(0, 0));
        QCOMPARE(table->rowCount(), 3);
        const QSettings ini("jjxg.ini", QSettings::IniFormat);
        // A toggle saves the whole group: eight switches and ten field values, whichever box was
        // clicked.
        QCOMPARE(ini.allKeys().size(), 18);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(ini.value(boxes[i]->objectName()).toString(), QString(i == filter && on ? "1" : "0"));
        // The values are stored as the fields show them, so 10 becomes "10.00" in a field with two
        // decimals and -300 stays "-300" in a whole-number field.
        QCOMPARE(ini.value("gj").toString(), QStringLiteral("10.00"));
        QCOMPARE(ini.value("jjje").toString(), QStringLiteral("-300"));
        QCOMPARE(ini.value("jjzf1").toString(), QStringLiteral("0.00"));
        QCOMPARE(ini.value("ltsz").toString(), QStringLiteral("0"));
    }
    // The newest day asks for the live list.
    setTradingDays(*window, "2024-01-05");
    boxes[filter]->setChecked(true);
    // The second argument is the live flag; it was false for the past day above.
    QCOMPARE(starts.last().at(1).toBool(), true);
    QVERIFY(window->jxNew);
}

void TestSettingsMenu::auctionFieldEditAloneDoesNothing()
{
    auto window = openWindow();
    setTradingDays(*window, TRADING_DAY);
    QSignalSpy starts(window.get(), &Widget::startJingjia);
    // A new number waits in its field until one of the boxes is toggled; editing alone neither
    // fetches nor saves.
    window->gjSpinBox->setValue(12.5);
    window->ltszSpinBox->setValue(80);
    QCOMPARE(starts.size(), 0);
    QVERIFY(!QFile::exists("jjxg.ini"));
}

void TestSettingsMenu::auctionFilterOnClosedDay()
{
    auto window = openWindow();
    // The Saturday lies inside the range of the date edit, so it is accepted as a date, but it is
    // missing from both lists of trading days.
    setTradingDays(*window, SATURDAY);
    auto *table = new QTableWidget(2, 19, window.get());
    table->setItem(1, 3, new QTableWidgetItem("x"));
    window->jjxgTable = table;
    QSignalSpy starts(window.get(), &Widget::startJingjia);
    window->checkBox_ltsz->setChecked(true);
    QCOMPARE(starts.size(), 0);
    QCOMPARE(timedMessages(), QStringList{"周末和节假日为非开盘时间!"});
    QCOMPARE(shownFor("周末和节假日为非开盘时间!"), 2000);
    // The old rows are cleared although no new ones will arrive, so results of another day do not
    // stay under the closed date.
    QVERIFY(!table->item(1, 3));
    // The settings are stored all the same.
    QCOMPARE(QSettings("jjxg.ini", QSettings::IniFormat).value("checkBox_ltsz").toString(), QStringLiteral("1"));
}

void TestSettingsMenu::auctionValuesClamped()
{
    // The values break the rules of their fields in different ways: 150, -250, -200000 and 5000
    // lie outside the range, abc is no number, 12.5 stands in a whole-number field and 3.333 has a
    // decimal too many. They come out as 99.99, -100.00, -100000, 1000, 0, 0 and 3.33.
    writeFile("jjxg.ini", "[General]\ncheckBox_jjje=1\ngj=150\njjzf1=-250\njjje=-200000\nltsz=5000\njjcje=abc\n"
                          "ztwm=12.5\njjhsl2=3.333\n");
    auto window = openWindow();
    QVERIFY(window->checkBox_jjje->isChecked() && window->jjjeEnabled);
    QVERIFY(!window->checkBox_gj->isChecked());
    // The member keeps the text as it was stored, while the field beside it already shows the
    // clamped number.
    QCOMPARE(window->gjValue, QStringLiteral("150"));
    QCOMPARE(window->gjSpinBox->text(), QStringLiteral("99.99"));
    QCOMPARE(window->jjzf1SpinBox->text(), QStringLiteral("-100.00"));
    QCOMPARE(window->jjjeSpinBox->text(), QStringLiteral("-100000"));
    QCOMPARE(window->ltszSpinBox->text(), QStringLiteral("1000"));
    QCOMPARE(window->jjcjeSpinBox->text(), QStringLiteral("0"));
    QCOMPARE(window->ztwmSpinBox->text(), QStringLiteral("0"));
    QCOMPARE(window->jjhsl2SpinBox->text(), QStringLiteral("3.33"));
    // Restoring stored nothing back; the next toggle does, with the clamped numbers.
    QCOMPARE(QSettings("jjxg.ini", QSettings::IniFormat).value("gj").toString(), QStringLiteral("150"));
    setTradingDays(*window, TRADING_DAY);
    // Toggling one box saves the other fields too, which is why ltsz is also expected with its
    // clamped value.
    window->checkBox_gj->setChecked(true);
    const QSettings ini("jjxg.ini", QSettings::IniFormat);
    QCOMPARE(ini.value("gj").toString(), QStringLiteral("99.99"));
    QCOMPARE(ini.value("ltsz").toString(), QStringLiteral("1000"));
    QCOMPARE(ini.value("checkBox_jjje").toString(), QStringLiteral("1"));
}

void TestSettingsMenu::amountRadios_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QStringList>("shown"); // column 0 of each line, "" for an empty line
    // The amounts are 2.5 million, 350 million, 3 million, 12345 and 5 million, as 万 stands for
    // ten thousand and 亿 for a hundred million. Above 3 million are 000002 and 000005; 000003 has
    // exactly 300万 and is left out, so the limit itself does not pass. Rows that fail leave an
    // empty line in their place.
    QTest::newRow(">300万") << "threeWanRadio" << QStringList{"", "000002", "", "", "000005"};
    QTest::newRow(">800万") << "eightWanRadio" << QStringList{"", "000002", "", "", ""};
    QTest::newRow(">100万 after >800万") << "oneWanRadio"
                                        << QStringList{"000001", "000002", "000003", "000004", "000005"};
}

void TestSettingsMenu::amountRadios()
{
    QFETCH(QString, radio);
    auto window = openWindow();
    auto *table = new QTableWidget(5, 13, window.get());
    window->jjjesxTable = table;
    // Builds one line of 13 cells with the code in column 0 and the amount in column 4. Columns 5,
    // 7 and 8 get a negative, a zero and a positive value for the colour checks below.
    auto row = [](const QString &code, const QString &amount) {
        QStringList cells;
        for (int c = 0; c < 13; ++c)
            cells << QStringLiteral("1");
        cells[0] = code;
        cells[4] = amount;
        cells[5] = "-120万";
        cells[7] = "0";
        cells[8] = "2.5";
        return cells;
    };
    window->jjjesxRows = {row("000001", "250万"), row("000002", "3.5亿"), row("000003", "300万"),
                          row("000004", "12345"), row("000005", "500万")};
    // No radio is checked at start: the first one checked is the one limit in use.
    window->eightWanRadio->setChecked(true);
    QVERIFY(window->eightWan && !window->oneWan && !window->threeWan);
    // In the ">800万" row this radio is checked already, so the call changes nothing and the list
    // made by the first click is what gets compared.
    window->findChild<QRadioButton *>(radio)->setChecked(true);
    // The three flags together act as one choice, so exactly one of them may be set.
    QCOMPARE(int(window->oneWan) + int(window->threeWan) + int(window->eightWan), 1);
    QFETCH(QStringList, shown);
    QCOMPARE(testsupport::column(table, 0), shown);
    QCOMPARE(table->rowCount(), 5);
    // 000002 passes every limit with its 3.5亿, so its line can be used for the colour checks in
    // all three rows.
    const int line = shown.indexOf("000002");
    QCOMPARE(testsupport::foreground(table, line, 5), QColor(0, 180, 0));
    // Zero is coloured like a negative value; 2.5 in the next check is positive and turns red.
    // Column 1 keeps the default colour, which shows as an invalid one.
    QCOMPARE(testsupport::foreground(table, line, 7), QColor(0, 180, 0));
    QCOMPARE(testsupport::foreground(table, line, 8), QColor(255, 0, 0));
    QVERIFY(!testsupport::foreground(table, line, 1).isValid());
    QVERIFY(!(table->item(line, 0)->flags() & Qt::ItemIsEditable));
}

void TestSettingsMenu::bigOrderStop()
{
    auto window = openWindow();
    // The test supplies the page's edit itself and puts it in the locked state that stopping has
    // to undo.
    auto *edit = new QLineEdit(window.get());
    edit->setReadOnly(true);
    window->ssddCodeEdit = edit;
    window->ssddHasData = true;
    window->ssddxg();
    QVERIFY(!edit->isReadOnly());
    QVERIFY(!window->ssddHasData);
}

void TestSettingsMenu::exportFolderChosen()
{
    // The file has a name but no folder, so the window starts without an export folder and the
    // later save has a value it must leave alone.
    writeFile("配置.ini", "[General]\nname=mine\n");
    auto window = openWindow();
    QCOMPARE(window->exportFolder, QString());
    QVERIFY(QDir().mkdir("chosen"));
    const QString chosen = QDir::current().absoluteFilePath("chosen");
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("选择文件夹"));
        dialog->setDirectory(chosen);
        // QFileDialog declares accept() as protected while QDialog has it public. The cast makes
        // the call compile, and being virtual it still runs the file dialog's version.
        static_cast<QDialog *>(dialog)->accept();
    });
    window->ui->pushButton_path->click();
    QCOMPARE(window->exportFolder, chosen);
    QCOMPARE(window->ui->lineEdit_path->placeholderText(), chosen);
    const QSettings ini("配置.ini", QSettings::IniFormat);
    QCOMPARE(ini.value("folder").toString(), chosen);
    // The name is not reset.
    QCOMPARE(ini.value("name").toString(), QStringLiteral("mine"));
    QCOMPARE(window->exportName, QStringLiteral("mine"));
}

void TestSettingsMenu::exportFolderCancelled()
{
    auto window = openWindow();
    const QString before = window->exportFolder;
    whenModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    window->ui->pushButton_path->click();
    QCOMPARE(window->exportFolder, before);
    // The file would exist if either the start of the window or the cancelled dialog had written
    // it.
    QVERIFY(!QFile::exists("配置.ini"));
}

void TestSettingsMenu::exportName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: nothing stored, the edit stays enabled
    QTest::addColumn<QStringList>("told");
    const QStringList refused{u8"文件名无效，请重新输入"};
    QTest::newRow("plain") << "复盘" << "复盘" << QStringList();
    QTest::newRow("plain with an extension") << "复盘.csv" << "复盘.csv" << QStringList();
    QTest::newRow("empty") << "" << "" << refused;
    // The separators go first and the leading dots after them: "../out/x" becomes "..outx" and
    // then "outx". With the dots taken first, "../../x.csv" would end as "..x.csv". Dots further
    // inside stay, so the extension survives.
    QTest::newRow("path reduced") << "../out/x" << "outx" << QStringList{u8"文件名已改为：outx"};
    // Never a hidden file.
    QTest::newRow("up two folders") << "../../x.csv" << "x.csv" << QStringList{u8"文件名已改为：x.csv"};
    QTest::newRow("leading dot") << ".x" << "x" << QStringList{u8"文件名已改为：x"};
    QTest::newRow("only separators") << "//" << "" << refused;
    QTest::newRow("two dots") << ".." << "" << refused;
    QTest::newRow("one dot") << "." << "" << refused;
    QTest::newRow("dots and separators") << "./../." << "" << refused;
    // The exports add a three-letter extension; a file name takes 255 bytes of its encoded form.
    QTest::newRow("255 bytes with its extension") << QString(251, 'a') << QString(251, 'a') << QStringList();
    // A dot and three letters take 4 bytes: 251 + 4 = 255 still fits, 252 + 4 = 256 does not.
    QTest::newRow("a byte more") << QString(252, 'a') << "" << refused;
    QTest::newRow("300 characters") << QString(300, 'a') << "" << refused;
    // The ideograph takes three bytes in UTF-8, so the limit counts bytes and not characters: 83 *
    // 3 + 4 = 253 fits, 84 * 3 + 4 = 256 is refused.
    QTest::newRow("83 ideographs, 253 bytes") << QString(83, QChar(0x590D)) << QString(83, QChar(0x590D)) << QStringList();
    QTest::newRow("84 ideographs, 256 bytes") << QString(84, QChar(0x590D)) << "" << refused;
    QTest::newRow("long only before cleaning") << QString(200, '/') + "x" << "x" << QStringList{u8"文件名已改为：x"};
}

void TestSettingsMenu::exportName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QStringList, told);
    auto window = openWindow();
    QLineEdit *edit = window->ui->lineEdit_fileName;
    // The edit is locked until its button is clicked, and a successful save locks it again.
    QVERIFY(!edit->isEnabled());
    window->ui->pushButton_fileName->click();
    QVERIFY(edit->isEnabled());
    edit->setText(typed);
    // Clears earlier messages, so that the list compared after the save holds just what the save
    // itself reports.
    closeTimedMessages();
    window->ui->pushButton_nameSave->click();
    QCOMPARE(timedMessages(), told);
    closeTimedMessages();
    // A refused name changes nothing: the edit stays open for another try, no file is written and
    // the default name remains in use.
    if (stored.isEmpty()) {
        QVERIFY(edit->isEnabled());
        QVERIFY(!QFile::exists("配置.ini"));
        QCOMPARE(window->exportName, QStringLiteral("ZXG"));
        return;
    }
    QVERIFY(!edit->isEnabled());
    QCOMPARE(window->exportName, stored);
    QCOMPARE(edit->placeholderText(), stored);
    QCOMPARE(QSettings("配置.ini", QSettings::IniFormat).value("name").toString(), stored);
}

void TestSettingsMenu::exportFolderNotSet()
{
    QVERIFY(QDir().mkdir("out"));
    const QString out = QDir::current().absoluteFilePath("out");
    // The stored folder does not exist, so the window drops it and starts with none, though the
    // entry is in the file.
    writeFile("配置.ini", "[General]\nfolder=" + QDir::current().absoluteFilePath("gone").toUtf8() + "\nname=mine\n");
    auto window = openWindow();
    QCOMPARE(window->exportFolder, QString());
    QVERIFY(!window->exportFolderReady());
    QCOMPARE(timedMessages(), QStringList{"请先设置导出文件夹!"});
    closeTimedMessages();
    // Set directly to a folder that exists, which makes the check pass without a further message.
    window->exportFolder = out;
    QVERIFY(window->exportFolderReady());
    QCOMPARE(timedMessages(), QStringList());
}

void TestSettingsMenu::searchHistories()
{
    // The temporary object writes its value when it is destroyed at the end of the statement, so
    // the history is stored before the window opens. init has pointed the native store at the
    // test's folder.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "东财智能选股.ini", QString())
        .setValue("history", QStringList{"龙头", "涨停", "首板"});
    auto window = openWindow();
    QCOMPARE(window->dcznxgHistory, (QStringList{"龙头", "涨停", "首板"}));
    QVERIFY(window->thswcxgHistory.isEmpty());
    // Without the page's edit nothing is recorded.
    window->addDcznxgHistory();
    QCOMPARE(window->dcznxgHistory.size(), 3);

    // Stand for the edits of the two search pages; as children of the window they are deleted with
    // it.
    auto *smart = new QLineEdit(window.get());
    auto *nl = new QLineEdit(window.get());
    window->dcznxgEdit = smart;
    window->thswcxgEdit = nl;
    // The blanks are trimmed, and the term already known moves to the front instead of being added
    // twice, so the list still has three entries.
    smart->setText(" 涨停 ");
    window->addDcznxgHistory();
    nl->setText("ABC");
    window->addThswcxgHistory();
    // The history tells upper and lower case apart, so "abc" becomes a second entry in front of
    // "ABC".
    nl->setText("abc");
    window->addThswcxgHistory();
    QCOMPARE(window->dcznxgHistory, (QStringList{"涨停", "龙头", "首板"}));
    // The completer's model has to follow the list, or the suggestions would lag behind the
    // history.
    QCOMPARE(window->dcznxgHistoryModel->stringList(), window->dcznxgHistory);
    QCOMPARE(window->thswcxgHistory, (QStringList{"abc", "ABC"}));
    const QSettings stored(QSettings::NativeFormat, QSettings::UserScope, "同花顺问财选股.ini", QString());
    QCOMPARE(stored.value("history").toStringList(), (QStringList{"abc", "ABC"}));

    // Typing "ab" offers both, whatever their case.
    QCompleter *completer = window->thswcxgCompleter;
    QCOMPARE(completer->caseSensitivity(), Qt::CaseInsensitive);
    QCOMPARE(completer->completionMode(), QCompleter::PopupCompletion);
    completer->setCompletionPrefix("ab");
    QCOMPARE(completer->completionCount(), 2);
}

// Supplies main with a QApplication, which the widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSettingsMenu)
#include "tst_settingsmenu.moc"
