/*
 * Sets up the surroundings of a window test and drives the window through its pages. A test enters
 * the fixture, opens a window with newWindow, chooses or visits pages, and leaves the fixture,
 * which undoes the setup in an order that matters because the window uses the folder, the clock
 * and the log. Page visits compare SerialRuns' count of begun runs before and after a click, then
 * wait for the runs to settle. Days are set with the date field's signals blocked, so that the
 * change of day alone starts nothing.
 */
#include "windowfixture.h"

#include <algorithm>
#include <memory>

#include <QAtomicInt>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

namespace testsupport {

namespace {
// Records the first progress dialog shown, then hands it to `whileOpen` from the dialog's own loop.
class DialogWatch : public QObject
{
public:
    // The record is written through the pointer, also from the timers below, so it must outlive
    // the watch and the dialog.
    DialogWatch(ProgressSeen *seen, std::function<void(QProgressDialog *)> whileOpen)
        : seen(seen), whileOpen(whileOpen)
    {
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *dialog = qobject_cast<QProgressDialog *>(object);
        // opened doubles as a latch: once a dialog is recorded, later ones pass by without
        // overwriting it.
        if (!dialog || event->type() != QEvent::Show || seen->opened)
            return false;
        seen->opened = true;
        seen->label = dialog->labelText();
        if (auto *button = dialog->findChild<QPushButton *>())
            seen->cancel = button->text();
        seen->minimum = dialog->minimum();
        seen->maximum = dialog->maximum();
        seen->value = dialog->value();
        seen->size = dialog->size();
        seen->modal = dialog->isModal();
        const QPointer<QProgressDialog> shown = dialog;
        // The dialog is still being shown here, so the callback waits for the next turn of the
        // event loop. With the dialog as the timer's context, the call is dropped if the dialog is
        // destroyed first.
        if (whileOpen)
            QTimer::singleShot(0, dialog, [this, shown] {
                if (shown && shown->isVisible())
                    whileOpen(shown);
            });
        // A dialog that does not close would hold the test for good.
        QTimer::singleShot(15000, dialog, [this, shown] {
            if (shown && shown->isVisible()) {
                seen->stuck = true;
                shown->cancel();
            }
        });
        return false;
    }

private:
    ProgressSeen *seen;
    std::function<void(QProgressDialog *)> whileOpen;
};
}

// The boxes go through setChecked, so a box already in the wanted state emits no toggle.
void linkTerminals(Widget *window, bool tdx, bool ths, bool znz, bool dfcf)
{
    window->ui->checkBox_tdx->setChecked(tdx);
    window->ui->checkBox_ths->setChecked(ths);
    window->ui->checkBox_znz->setChecked(znz);
    window->ui->checkBox_dfcf->setChecked(dfcf);
}

bool visitPage(Widget *window, const FakeService &service, const char *radio, int settleMs)
{
    auto *button = window->findChild<QRadioButton *>(QLatin1String(radio));
    if (!button)
        return false;
    // Read before the click: a run that begins during it would otherwise be counted as old, and
    // the wait below would look for another.
    const quint64 begun = SerialRuns::begunSoFar();
    // Clicking a radio button that is already on toggles nothing, so its slot is called by name
    // instead, "on_<radio>_toggled" with true. invokeMethod returns false when the window has no
    // such slot.
    if (button->isChecked()) {
        const QByteArray tick = QByteArray("on_") + radio + "_toggled";
        if (!QMetaObject::invokeMethod(window, tick.constData(), Q_ARG(bool, true)))
            return false;
    } else {
        button->click();
    }
    // The outcome is not checked: a page that begins no run costs the 10 s and then goes on to
    // settle.
    waitUntil([&] { return SerialRuns::begunSoFar() > begun; }, 10000);
    return settleRuns(service, settleMs);
}

namespace {
const int SCAN_PAGES[] = {26, 33, 35};

// Shared by the walk and the data rows, so that both treat the same pages as scans.
bool isScanPage(int page)
{
    return std::find(std::begin(SCAN_PAGES), std::end(SCAN_PAGES), page) != std::end(SCAN_PAGES);
}
}

QString visitEveryPage(Widget *window, const FakeService &service, const QDate &day,
                       const std::function<bool(int)> &after)
{
    for (const PageRow &row : pageRows()) {
        {
            // The blocker ends with this block, so the date field signals again before the page is
            // chosen.
            const QSignalBlocker blocker(window->ui->dateEdit);
            window->ui->dateEdit->setDate(day);
        }
        if (isScanPage(row.page))
            window->showPageOf(QString::fromLatin1(row.radio));
        else if (!visitPage(window, service, row.radio))
            return QString::fromLatin1(row.radio);
        // Scan pages reach this too, though they were shown without a run, so the callback must
        // not expect fresh results on them.
        if (!after(row.page))
            return QStringLiteral("page %1").arg(row.page);
    }
    return {};
}

void addWalkedPageRows()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("page");
    for (const PageRow &row : pageRows())
        if (row.page != EMPTY_PAGE && !isScanPage(row.page))
            QTest::addRow("%d %s", row.page, row.radio) << QString::fromLatin1(row.radio) << row.page;
}

bool startsAnswered(Widget *window, int timeoutMs)
{
    // A call queued to a worker after the starts reaches it after them: in the run they began, if any, which is then
    // under way.
    const auto reached = std::make_shared<QAtomicInt>(0);
    int posted = 0;
    // Workers without a running thread of their own are passed over: a call queued to a stopped
    // thread would not be executed, and the count could not be reached.
    for (const Widget::WorkerEntry &entry : window->workerEntries) {
        if (!entry.ownThread || !entry.thread->isRunning())
            continue;
        // The counter is shared with the queued calls because one may still arrive after a timeout
        // has ended this function.
        QMetaObject::invokeMethod(entry.worker, [reached] { reached->ref(); }, Qt::QueuedConnection);
        ++posted;
    }
    // With no worker to ask, posted is 0 and the first wait ends at once. Each of the two waits
    // has the full timeoutMs.
    return waitUntil([&] { return reached->loadAcquire() == posted; }, timeoutMs) && runsEnded(timeoutMs);
}

// Writes the texts straight into the widgets, so a layout can be checked without a run that would
// fetch them.
void showBusyDayFigures(Widget *window)
{
    Ui_Widget *ui = window->ui;
    ui->label_qiangdu->setText(QStringLiteral("62"));
    ui->label_szNum->setText(QStringLiteral("2345"));
    ui->label_xdNum->setText(QStringLiteral("2500"));
    ui->label_ztNum->setText(QStringLiteral("45"));
    ui->label_dtNum->setText(QStringLiteral("3"));
    ui->label_zbNum->setText(QStringLiteral("6"));
    ui->label_lnNum->setText(QStringLiteral("1.2347亿"));
    ui->label_fblNum->setText(QStringLiteral("77.50%"));
    ui->label_yclnData->setText(QStringLiteral("11000亿(10.00%,增量1000亿)"));
    ui->lineEdit_num->setText(QStringLiteral("1234"));
}

WindowFixture::WindowFixture() = default;

// Cleans up after a test that ended without leaveFixture. After leaveFixture both pointers are
// null and this does nothing.
WindowFixture::~WindowFixture()
{
    window.reset();
    delete log;
}

bool WindowFixture::enterDemoFixture(const QDateTime &now)
{
    // Comes first because it enters the fresh folder, into which the relative copies below go, and
    // sets the plain hosts that the demo's then replace.
    if (!enterFixture(now))
        return false;
    testsupport::useDemoHosts(service);
    const QString settings = QStringLiteral("select.ini");
    return service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json"))
           && testsupport::copyDemoFiles()
           && QFile::copy(FakeService::demoDir() + QStringLiteral("/demo/") + settings, settings)
           && QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
}

bool WindowFixture::enterFixture(const QDateTime &now)
{
    if (!service.start())
        return false;
    folder.reset(new QTemporaryDir);
    // Remembered before the change of folder, since leaveFixture returns to it.
    previousFolder = QDir::currentPath();
    // A folder with a stock list, as a user's after the first start: the window makes none.
    if (!folder->isValid() || !QDir::setCurrent(folder->path()) || !writeStockList())
        return false;
    useFakeHosts(service);
    // A presenter that does nothing keeps notices of failed requests from opening on screen during
    // a test.
    FailureNotifier::setPresenter([](const QString &, int) {});
    Clock::setNow(now);
    // Started last and before a window exists, so the connections made as the window is built are
    // covered.
    log = new LogCapture;
    return true;
}

void WindowFixture::leaveFixture()
{
    // A failed check returns from checkConnections alone, so the steps below still run and the
    // next test starts clean.
    checkConnections();
    // The window goes while the clock, the presenter and its folder are still in place, since it
    // may write files as it goes.
    window.reset();
    delete log;
    log = nullptr;
    Clock::reset();
    FailureNotifier::setPresenter({});
    // The process leaves the folder before the next line deletes it.
    QDir::setCurrent(previousFolder);
    folder.reset();
}

void WindowFixture::newWindow()
{
    // The window before goes first: it may write its settings files as it goes.
    window.reset();
    window.reset(new Widget);
}

void WindowFixture::showWindow()
{
    window->show();
    // A failure marks the test as failed but returns from this method alone; the caller goes on
    // unless it checks.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void WindowFixture::checkConnections() const
{
    // Without a log there is nothing to check, as when enterFixture stopped early or the fixture
    // was already left.
    if (!log)
        return;
    const QStringList warnings = log->connectWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

void WindowFixture::clearBoardFlags()
{
    window->stFlag = false;
    window->kcFlag = false;
    window->cyFlag = false;
    window->zhubanFlag = false;
}

// The day is an ISO date such as "2024-05-17".
void WindowFixture::chooseDay(const QString &day)
{
    const QSignalBlocker blocker(window->ui->dateEdit);
    window->ui->dateEdit->setDate(QDate::fromString(day, Qt::ISODate));
}

void WindowFixture::choose(QRadioButton *radio, const QString &date)
{
    {
        const QSignalBlocker blocker(window->ui->radioButton_jx);
        window->ui->radioButton_jx->setChecked(true);
    }
    // Fails when the caller passes radioButton_jx itself: it was just checked, so checking it
    // below would toggle nothing.
    QVERIFY(!radio->isChecked());
    chooseDay(date);
    // Catches a day the field did not take, such as an invalid date or one outside its range,
    // before the page runs for a wrong day.
    QCOMPARE(window->ui->dateEdit->text(), date);
    radio->setChecked(true);
}

// With an action, a request stays when its query value "a" equals it exactly; an empty action
// keeps each request to the path.
QStringList WindowFixture::targetsTo(const QString &path, const QString &action) const
{
    QStringList out;
    for (const RecordedRequest &r : service.requestsTo(path))
        if (action.isEmpty() || r.queryValue("a") == action.toUtf8())
            out << QString::fromUtf8(r.target);
    return out;
}

ProgressSeen WindowFixture::chooseWatchingProgress(QRadioButton *radio, const QString &date,
                                                   std::function<void(QProgressDialog *)> whileOpen)
{
    ProgressSeen seen;
    DialogWatch watch(&seen, whileOpen);
    qApp->installEventFilter(&watch);
    // A modal dialog's loop runs inside this call, so the watch must be installed before it and
    // can go once it returns. If no dialog came up, the record keeps its defaults with opened
    // false.
    choose(radio, date);
    qApp->removeEventFilter(&watch);
    return seen;
}

}
