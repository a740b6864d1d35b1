#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "common/exportfiles.h"
#include "common/timedmessage.h"
#include "common/validate.h"
#include "mainwindow/export/exportgate.h"
#include "mainwindow/export/exportrows.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"

// The date-range CSV of the selection page: the dialog, its start, and the file written from the run's result.

namespace {
const int MESSAGE_MS = 2000;
}

QDialog *Widget::makeRangeDialog()
{
    auto *dialog = new QDialog(this);
    dialog->setWindowTitle(QStringLiteral("日期时间段导出精选数据"));
    rangeStartEdit = new QLineEdit(dialog);
    rangeStartEdit->setPlaceholderText(QStringLiteral("开始日期"));
    rangeEndEdit = new QLineEdit(dialog);
    rangeEndEdit->setPlaceholderText(QStringLiteral("结束日期"));
    rangeExportButton = new QPushButton(QStringLiteral("开始导出"), dialog);
    connect(rangeExportButton.data(), &QPushButton::clicked, this, &Widget::jxbeginDate_endDateStartButton);
    auto *hint = new QLabel(QStringLiteral("时间日期范围过大数据获取时间会变久!\n日期时间需要遵从以下格式案例:2024-06-06"),
                            dialog);
    hint->setStyleSheet(QStringLiteral("color:red"));
    hint->setAlignment(Qt::AlignCenter);
    auto *fields = new QHBoxLayout;
    fields->addWidget(rangeStartEdit);
    fields->addWidget(rangeEndEdit);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(fields);
    layout->addWidget(rangeExportButton);
    layout->addWidget(hint);
    return dialog;
}

void Widget::on_pushButton_rqsjd_clicked()
{
    if (!pageStack || pageStack->currentIndex() != 0)
        return;
    QDialog *dialog = makeRangeDialog();
    dialog->exec();
    // Closed while a run goes on, the button of a later dialog is the one its result enables.
    dialog->deleteLater();
}

void Widget::jxbeginDate_endDateStartButton()
{
    if (!rangeStartEdit || !rangeEndEdit || !rangeExportButton)
        return;
    const QString start = rangeStartEdit->text().trimmed();
    const QString end = rangeEndEdit->text().trimmed();
    // Only two real days, the first not after the second, go to the worker; the file is named from them.
    if (!validate::isDate(start) || !validate::isDate(end)) {
        showTimedMessage(QStringLiteral("日期格式错误!格式案例:2024-06-06"), MESSAGE_MS);
        return;
    }
    if (start > end) {
        showTimedMessage(QStringLiteral("开始日期不能大于结束日期!"), MESSAGE_MS);
        return;
    }
    if (!exportFolderReady())
        return;
    rangeExportButton->setEnabled(false);
    QHeaderView *plates = ui->tableWidget1->horizontalHeader();
    QHeaderView *stocks = ui->tableWidget3->horizontalHeader();
    emit startjxdateload(stFlag, bjFlag, kcFlag, cyFlag, recentDates, historyDates, start, end,
                         plates->sortIndicatorSection(), stocks->sortIndicatorSection(), plates->sortIndicatorOrder(),
                         stocks->sortIndicatorOrder(), ui->spinBox1->text().toInt(), ui->spinBox2->text().toInt());
    jxdateloadThread->start();
    updateHeaderDatas();
}

void Widget::getjxdateloadAnswered(QString startdate, QString enddate, int tradingDays, bool failed)
{
    rangeAnswer = {startdate, enddate, tradingDays, failed};
}

void Widget::getjxdateloadFinished(QList<QStringList> data)
{
    const RangeAnswer answer = rangeAnswer;
    rangeAnswer = RangeAnswer();
    if (rangeExportButton)
        rangeExportButton->setEnabled(true);
    if (data.isEmpty()) {
        // A failed request has its own notice; a range of trading days without a stock is no closed market.
        if (answer.tradingDays == 0)
            showTimedMessage(QStringLiteral("无开盘日期!"), MESSAGE_MS);
        else if (!answer.failed)
            showTimedMessage(QStringLiteral("暂无数据!"), MESSAGE_MS);
        return;
    }
    if (!exportFolderReady())
        return;
    // The range's rows come from a run of its own, not from the page's.
    const exportgate::Named named = exportgate::named(
        answer.failed, exportfiles::rangeCsvName(answer.start, answer.end), QStringLiteral("导出成功!"));
    const QString path = exportfiles::exportPath(exportFolder, named.fileName);
    if (!exportfiles::writeCsv(path, data, exportfiles::rangeCsvHeader()))
        showTimedMessage(QStringLiteral("导出失败:") + QFileInfo(path).fileName(), MESSAGE_MS);
    else
        showTimedMessage(named.done, MESSAGE_MS);
}
