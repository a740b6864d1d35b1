/*
 * Moves the window's date through the trading days and reloads what depends on it. Two lists steer
 * the steps: recentDates runs from old to new, so its last entry is the newest day, while
 * historyDates runs from new to old, so the next index is a day further back. The step handlers
 * only set dateEdit; updatePageContent() reads the date from there, reruns the shown page where
 * its row asks for it, and then updates the header. The refresh button asks the server for its
 * newest day and either reloads in place or restarts the program.
 */
#include "mainwindow/widget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QJsonArray>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>

#include "common/clock.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/timedmessage.h"
#include "common/vrn.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "platform/restart.h"

namespace {
const QString DATE_FORMAT = QStringLiteral("yyyy-MM-dd");
constexpr int STEP_PAUSE_MS = 500;

QString newestTradingDay(const QStringList &recentDates)
{
    return recentDates.isEmpty() ? QString() : recentDates.last();
}

void pauseButton(Widget *window, QPushButton *button)
{
    // The window is the context object: if it is destroyed before the pause ends, the call is
    // dropped.
    QTimer::singleShot(STEP_PAUSE_MS, window, [button] { button->setEnabled(true); });
}
}

// The code goes back five years, oldest day first, and stops at yesterday.
QStringList Widget::getDatesFromTodayToTenYearsAgo()
{
    const QDate today = Clock::today();
    QStringList days;
    for (QDate day = today.addYears(-5); day < today; day = day.addDays(1))
        days.append(day.toString(DATE_FORMAT));
    return days;
}

QSet<QDate> Widget::getRemainingQDates(QStringList remainingDates)
{
    QSet<QDate> dates;
    for (const QString &text : remainingDates) {
        // "yyyy-MM-dd" read as an ISO date: reading by a format string cost more than the rest of the calendars.
        const bool shaped = text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-');
        const QDate date = shaped ? QDate::fromString(text, Qt::ISODate) : QDate();
        if (date.isValid())
            dates.insert(date);
    }
    return dates;
}

void Widget::onCalendarTodayClicked()
{
    const QDate latest = QDate::fromString(toDayDate, DATE_FORMAT);
    if (latest.isValid())
        ui->dateEdit->setDate(latest);
}

void Widget::onPrevTradingDayClicked()
{
    // Stays off for half a second, so that quick clicks do not pile up steps.
    prevDayButton->setEnabled(false);
    // Take three days A, B, C from new to old: B has index 1 and leads to C, and a day that is not
    // listed gives -1 and leads to A.
    const int at = historyDates.indexOf(ui->dateEdit->text());
    QString target;
    if (at < 0)
        target = historyDates.value(0);
    else
        target = historyDates.value(at + 1); // empty past the oldest day: the date stays
    const QDate date = QDate::fromString(target, DATE_FORMAT);
    if (date.isValid())
        ui->dateEdit->setDate(date);
    pauseButton(this, prevDayButton);
}

void Widget::onNextTradingDayClicked()
{
    nextDayButton->setEnabled(false);
    const QString shown = ui->dateEdit->text();
    const QString newest = newestTradingDay(recentDates);
    if (shown != newest) {
        const int at = historyDates.indexOf(shown);
        // Index 0 has no newer neighbour in this list and -1 has no place in it, so both go to the
        // newest recent day; index 2 goes to index 1.
        const QString target = at <= 0 ? newest : historyDates.at(at - 1);
        const QDate date = QDate::fromString(target, DATE_FORMAT);
        if (date.isValid())
            ui->dateEdit->setDate(date);
    }
    pauseButton(this, nextDayButton);
}

void Widget::updatePageContent(QDate)
{
    ui->checkBox_ds->setEnabled(ui->dateEdit->text() == newestTradingDay(recentDates));
    if (const PageRow *row = pageRowAt(pageStack->currentIndex())) {
        if (row->rerunOnDateChange) {
            // invokeMethod() wants the bare name, without an argument list: a radio of
            // radioButton_ztb gives on_radioButton_ztb_toggled. The direct call returns before the
            // header is updated.
            const QByteArray slot = QByteArray("on_") + row->radio + "_toggled";
            QMetaObject::invokeMethod(this, slot.constData(), Qt::DirectConnection, Q_ARG(bool, true));
        }
    }
    updateHeaderDatas();
}

QString Widget::fetchLatestTradingDay()
{
    QNetworkAccessManager manager;
    const QString query = QStringLiteral("Order=1&a=RealRankingInfo&st=1&apiv=w35&Type=1&c=ZhiShuRanking"
                                         "&PhoneOSNew=1&DeviceID=%1&VerSion=5.13.0.2&Index=0&ZSType=7&")
                              .arg(Services::deviceId(1));
    const QJsonObject reply = fetchJson(
        &manager, needing(vrn::get(Keys::VRN_LIVE_HOST, query, Headers::None), {Services::deviceKey(1)}));
    // A missing or empty Day gives an undefined value, and so an empty result, which the caller
    // takes for a failed request.
    const QJsonValue day = reply.value(QStringLiteral("Day")).toArray().at(0);
    return day.isString() ? day.toString() : QString();
}

void Widget::on_pushButton_sxAll_clicked()
{
    const QString latest = fetchLatestTradingDay();
    if (!latest.isEmpty() && latest == newestTradingDay(recentDates)) {
        // The argument is ignored there: the page reloads for the date that dateEdit shows.
        updatePageContent(QDate::fromString(latest, DATE_FORMAT));
        showTimedMessage(QStringLiteral("刷新成功!"), 1000);
        return;
    }
    // A failed request tells nothing about a new day (the failure notice is shown); restarting then would
    // only repeat itself while offline.
    if (latest.isEmpty())
        return;
    showTimedMessage(QStringLiteral("检测到最新数据,自动重启软件!"), 2000);
    QTimer::singleShot(2000, Qt::CoarseTimer, this, [this] { restartApplication(); });
}

void Widget::restartApplication()
{
    QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program itself, which startDetached() gets separately.
    if (!arguments.isEmpty())
        arguments.removeFirst();
    // This process quits only once the new one has started; otherwise it stays open and says so.
    if (programRestart().startDetached(QCoreApplication::applicationFilePath(), arguments)) {
        QCoreApplication::exit(0);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Error"),
                                QStringLiteral("自动重启软件失败，请手动重启!"), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}
