/*
 * Asks for one day's market figures and shows them in the header. updateHeaderDatas turns away a
 * date without trading, then emits the request with the trading day before it; getQdFinished
 * writes the answer into the labels and colours them. dayBefore relies on two lists that run in
 * opposite directions: historyDates newest first, recentDates oldest first.
 */
#include "mainwindow/widget.h"

#include <QDateEdit>
#include <QLabel>
#include <QThread>

#include "common/jsonvalues.h"
#include "common/stylesheets.h"
#include "common/timedmessage.h"
#include "mainwindow/ui_widget.h"

namespace {
const QString GREEN = QStringLiteral("color:green");
const QString RED = QStringLiteral("color:red");

// The trading day before date for the header figures: the oldest known day stands for itself.
QString dayBefore(const QString &date, const QStringList &historyDates, const QStringList &recentDates)
{
    if (!recentDates.isEmpty() && date == recentDates.last()) {
        if (recentDates.size() >= 2)
            return recentDates.at(recentDates.size() - 2);
        // With a single recent day, the first differing history day is the newest one before it.
        for (const QString &day : historyDates)
            if (day != date)
                return day;
        return date;
    }
    const int at = historyDates.indexOf(date);
    // The earlier day is one place further on; past the end, value() falls back to date.
    if (at >= 0)
        return historyDates.value(at + 1, date);
    const int recent = recentDates.indexOf(date);
    return recent > 0 ? recentDates.at(recent - 1) : date;
}
}

void Widget::updateHeaderDatas()
{
    const QString date = ui->dateEdit->text();
    if (!isTradingDay(date)) {
        showTimedMessage(QStringLiteral("时间不在开盘日期内!"), 2000);
        return;
    }
    jxNew = isNewestDay(date);
    emit startQd(date, jxNew, dayBefore(date, historyDates, recentDates));
    // start() does nothing while the thread is already running.
    qiangDuThread->start();
}

// A strong text that is no number converts to 0 and so turns green.
void Widget::getQdFinished(QString strong, QString ycln, int sz, int xd, int zt, int dt, int zb, int liangNeng,
                           long long int, double fbl)
{
    // Both texts come from the services: shown as plain text.
    ui->label_qiangdu->setTextFormat(Qt::PlainText);
    ui->label_yclnData->setTextFormat(Qt::PlainText);
    ui->label_qiangdu->setText(strong);
    // A score below 51 is a weak market.
    stylesheets::change(ui->label_qiangdu, strong.toInt() < 51 ? GREEN : RED);
    ui->label_szNum->setText(QString::number(sz));
    ui->label_xdNum->setText(QString::number(xd));
    ui->label_ztNum->setText(QString::number(zt));
    ui->label_dtNum->setText(QString::number(dt));
    ui->label_zbNum->setText(QString::number(zb));
    ui->label_fblNum->setText(jsonvalues::fixedText(fbl, 2) + QStringLiteral("%"));
    // The turnover comes in units of 10,000 yuan.
    const double yi = liangNeng / 10000.0;
    // Six significant digits: 12345678 gives 1234.5678 and shows as 1234.57亿.
    ui->label_lnNum->setText(QString::number(yi, 'g', 6) + QStringLiteral("亿"));
    stylesheets::change(ui->label_ln, yi > 0 ? RED : GREEN);
    stylesheets::change(ui->label_lnNum, yi > 0 ? RED : GREEN);
    ui->label_yclnData->setText(ycln);
    // A minus sign anywhere makes the forecast green; text without one, even empty, is red.
    const QString forecast = ycln.contains(QLatin1Char('-')) ? GREEN : RED;
    stylesheets::change(ui->label_ycln, forecast);
    stylesheets::change(ui->label_yclnData, forecast);
}
