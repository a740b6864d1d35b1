/*
 * Turns the plates shown or selected on the page into requests for their member stocks and handles
 * what the loaders send back. A click gathers a PlateRequest, startLoad adds the current sort
 * column, flags and folder and queues the run on a loader, and the result slots write or report
 * files and enable the buttons again. With dsFlag set, the CSV and block exports are repeated by
 * timers that resend a stored request, while the other buttons start one run on a loader of their
 * own. The flag is read again when a result arrives and decides there whether success is
 * announced.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include "common/clock.h"
#include "common/exportfiles.h"
#include "common/timedmessage.h"
#include "mainwindow/export/exportgate.h"
#include "mainwindow/export/exportrows.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "workers/sectors/loaddata.h"

// The member stocks of the ranking's plates: the three page buttons on page 0, the three plate buttons, the menus
// of the plate tables, timed export, and the results of the seven loaders.

namespace {
const int MESSAGE_MS = 2000;
const int PLATE_MESSAGE_MS = 1500;
const int DONE_MESSAGE_MS = 500;
// Period of the check that waits for the export window, so an opening can be noticed up to ten
// seconds late.
const int WINDOW_CHECK_MS = 10000;
const QString TIMED = QStringLiteral("开始定时导出");
// A relative name: it is looked up in the working directory of the process, not in the export
// folder.
const QString WINDOW_FILE = QStringLiteral("ds.txt");

bool isWord(const QString &word, const char *name)
{
    return word == QLatin1String(name);
}
}

// Collects the plates from the top of the ranking in the order now shown. Code and name both come
// from column 0, the code under Qt::UserRole and the name as the cell's text.
Widget::PlateRequest Widget::firstPlates() const
{
    PlateRequest request;
    const QTableWidget *plates = ui->tableWidget1;
    // The smaller of the two counts: with 20 asked for and 12 rows present, 12 plates are taken.
    const int n = qMin(ui->spinBox1->value(), plates->rowCount());
    for (int r = 0; r < n; ++r) {
        const QTableWidgetItem *item = plates->item(r, 0);
        // A row without its first cell adds neither code nor name, so index i means the same plate
        // in both lists.
        if (!item)
            continue;
        request.codes << item->data(Qt::UserRole).toString();
        request.names << item->text();
    }
    request.num = ui->spinBox2->value();
    request.order = ui->tableWidget3->horizontalHeader()->sortIndicatorOrder();
    request.date = ui->dateEdit->text();
    return request;
}

// Returns false and leaves code and name untouched when nothing is selected or the row has no cell
// in column 0.
bool Widget::selectedPlate(QTableWidget *table, QString *code, QString *name) const
{
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    if (selected.isEmpty())
        return false;
    // Whichever column was clicked, the plate is identified by column 0 of the first selected
    // item's row.
    const QTableWidgetItem *item = table->item(selected.first()->row(), 0);
    if (!item)
        return false;
    *code = item->data(Qt::UserRole).toString();
    *name = item->text();
    return true;
}

// The common way into a loader for buttons, menus and timers. Everything the run needs is copied
// here, in the calling thread, and the queued call then executes in the thread the loader lives
// in.
void Widget::startLoad(LoadData *loader, QThread *thread, const PlateRequest &request, const QString &word)
{
    // No plates shown: nothing to write, and no file is replaced by an empty one.
    if (exportgate::refusedEmpty(request.codes.isEmpty())) {
        // No loader runs on this path, so no result would come to enable the button that the
        // caller has already disabled.
        enableExportButtons(true);
        return;
    }
    loader->accept();
    // Members are read into locals because the lambda copies what it names; a setting changed
    // after this point does not reach the run already queued.
    const int column = ggSortColumn;
    const bool st = stFlag;
    const bool kc = kcFlag;
    const bool cy = cyFlag;
    const QString folder = exportFolder;
    // The plates come from page 0's tables.
    const bool partial = exportgate::partialRows(*this, 0);
    // Kept under the loader's pointer, so that getloadFinished can find by sender() whether this
    // run was started from partial rows.
    plateLoadPartial.insert(loader, partial);
    const QString fileName = exportgate::stem(partial, exportName);
    PlateRequest asked = request;
    // A Compass list is named from its plate.
    if (isWord(word, "znz") && !asked.names.isEmpty())
        asked.names.first() = exportgate::stem(partial, asked.names.first());
    const bool fresh = jxNew;
    // A call to this one loader: the others never see the request.
    QMetaObject::invokeMethod(loader, [=] {
        loader->run(asked.codes, asked.names, asked.num, column, asked.order, word, st, kc, cy, folder, fileName,
                    asked.date, fresh);
    }, Qt::QueuedConnection);
    // Starting a running thread does nothing. On a thread not yet started, the call queued above
    // waits until its event loop begins.
    thread->start();
}

// Enables the export buttons together, whichever one began the run. The bkName button is enabled
// only on request; timed results leave it as it is.
void Widget::enableExportButtons(bool withBkName)
{
    for (QPushButton *button : {ui->pushButton_excel, ui->pushButton_zxg, ui->pushButton_dzh, ui->pushButton_ths,
                                ui->pushButton_name})
        button->setEnabled(true);
    if (withBkName)
        ui->pushButton_bkName->setEnabled(true);
}

namespace {
// Turns seconds into milliseconds with a floor of one second: 5 gives 5000, while 0 or a negative
// value gives 1000.
int intervalMs(int seconds)
{
    // The box offers 5 to 300 seconds; a timer of 0 would fire without pause.
    return qMax(1, seconds) * 1000;
}
}

// Serves the buttons that export the stocks of the top plates without plate names. Outside timed
// mode it makes one run on the shared loader; in timed mode "csv" arms a timer, "code" runs once
// on its own loader, and any other word goes to the block export.
void Widget::exportPlates(const QString &word)
{
    if (!exportFolderReady())
        return;
    // A word that is neither "csv" nor "code" belongs to the zxg button.
    QPushButton *button = isWord(word, "csv") ? ui->pushButton_excel
                          : isWord(word, "code") ? ui->pushButton_name : ui->pushButton_zxg;
    // Must come before startLoad, which enables the buttons again itself when there are no plates;
    // disabled afterwards, this one would stay off.
    button->setEnabled(false);
    const PlateRequest request = firstPlates();
    PlateRequest unnamed = request;
    unnamed.names.clear();
    if (!dsFlag) {
        startLoad(loadDataWorker, loadDataThread, unnamed, word);
        return;
    }
    if (isWord(word, "csv")) {
        showTimedMessage(TIMED, MESSAGE_MS);
        excelTimedRequest = unnamed;
        // The first export comes one full interval after the click, not at once. Starting a timer
        // that is already active restarts it with the new interval.
        excelExportTimer->start(intervalMs(timedExportInterval));
    } else if (isWord(word, "code")) {
        startLoad(nameTimedLoadWorker, nameTimedLoadThread, unnamed, word);
        showTimedMessage(TIMED, MESSAGE_MS);
    } else {
        armTimedBlockExport(unnamed);
    }
}

// Decides from the text of ds.txt when the repeated block export begins. An empty file starts the
// timer at once, a range such as 09:25-10:00 starts the window check instead, and an unreadable
// file or malformed range arms nothing and gives the button back.
void Widget::armTimedBlockExport(const PlateRequest &request)
{
    QFile file(WINDOW_FILE);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showTimedMessage(QStringLiteral("无法打开ds.txt文件!"), MESSAGE_MS);
        ui->pushButton_zxg->setEnabled(true);
        return;
    }
    const QString text = QString::fromUtf8(file.readAll()).trimmed();
    if (text.isEmpty()) {
        showTimedMessage(TIMED, MESSAGE_MS);
        // Stored before the timer starts, since every tick sends this copy and does not look at
        // the table again.
        zxgTimedRequest = request;
        zxgExportTimer->start(intervalMs(timedExportInterval));
        return;
    }
    // Checks the shape only, after surrounding white space was trimmed. 25:00-26:00 passes here
    // and is turned down below, because QTime makes an invalid time of hour 25.
    static const QRegularExpression form(QStringLiteral("^(\\d\\d:\\d\\d)-(\\d\\d:\\d\\d)$"));
    const QRegularExpressionMatch match = form.match(text);
    // Text that does not match gives null times, which are invalid, so wrong shape and impossible
    // hour end in the same message.
    const QTime start = match.hasMatch() ? QTime::fromString(match.captured(1), QStringLiteral("hh:mm")) : QTime();
    const QTime end = match.hasMatch() ? QTime::fromString(match.captured(2), QStringLiteral("hh:mm")) : QTime();
    if (!start.isValid() || !end.isValid()) {
        showTimedMessage(QStringLiteral("时间段格式不正确!正确格式案例->(09:25-10:00)"), MESSAGE_MS);
        ui->pushButton_zxg->setEnabled(true);
        return;
    }
    windowStart = start;
    windowEnd = end;
    // Held apart from zxgTimedRequest, so arming a window does not change the plates of a block
    // export that is already ticking.
    windowRequest = request;
    zxgWindowTimer->start(WINDOW_CHECK_MS);
    // Nothing runs until the window opens: the button may arm again meanwhile.
    ui->pushButton_zxg->setEnabled(true);
}

// Runs on the window timer and returns without effect until the time lies in the window, leaving
// the timer to try again. Both ends count as inside: for 09:25-10:00, 09:25:00 is accepted and
// 10:00:01 is not.
void Widget::checkExportWindow()
{
    const QTime now = Clock::time();
    if (now < windowStart || now > windowEnd)
        return;
    // A block export already running on its timer keeps its own request and rhythm.
    if (!zxgExportTimer->isActive()) {
        showTimedMessage(TIMED, MESSAGE_MS);
        zxgTimedRequest = windowRequest;
        zxgExportTimer->start(intervalMs(timedExportInterval));
    }
    // The check has done its work once the export timer is active, so it ends itself.
    zxgWindowTimer->stop();
}

// Sends the plates, count, order and date stored at the click. Sort column, flags and folder are
// read anew by startLoad, so changes to those take effect at the next tick.
void Widget::timedCsvExport()
{
    // A tick while the last export still runs is skipped, so ticks never pile up behind a slow service.
    if (excelTimedLoadWorker->isBusy())
        return;
    startLoad(excelTimedLoadWorker, excelTimedLoadThread, excelTimedRequest, QStringLiteral("csv"));
}

// The block counterpart of timedCsvExport, with a loader and request of its own, so a slow CSV run
// does not hold it up. The word is fixed here because the armed request carries none.
void Widget::timedBlockExport()
{
    if (zxgTimedLoadWorker->isBusy())
        return;
    startLoad(zxgTimedLoadWorker, zxgTimedLoadThread, zxgTimedRequest, QStringLiteral("tdx"));
}

// Ticking the box only sets the flag; timers are armed later by the export buttons. Any other
// change, or one that arrives while the box is disabled, ends timed mode and stops the three
// timers.
void Widget::onCheckBox_DS_StateChanged(int state)
{
    if (state == Qt::Checked && ui->checkBox_ds->isEnabled()) {
        dsFlag = true;
        return;
    }
    // A run still under way is not cancelled. Its result finds the flag cleared and is reported
    // like that of a single export.
    dsFlag = false;
    excelExportTimer->stop();
    zxgExportTimer->stop();
    zxgWindowTimer->stop();
    // An armed timer that never ticked leaves no result to enable its button.
    ui->pushButton_excel->setEnabled(true);
    ui->pushButton_zxg->setEnabled(true);
}

// ---- the plate buttons ----

void Widget::on_pushButton_bkName_clicked()
{
    storeTimedExportInterval();
    if (pageStack->currentIndex() != 0 || !exportFolderReady())
        return;
    // The names stay in the request here, since getloadFinished derives the file of a "bkName_blk"
    // result from the plate's name.
    const PlateRequest request = firstPlates();
    if (!dsFlag) {
        startLoad(loadDataWorker, loadDataThread, request, QStringLiteral("bkName_blk"));
        return;
    }
    // In timed mode this is still a single run, made on a separate loader; no timer is involved.
    startLoad(bkNameTimedLoadWorker, bkNameTimedLoadThread, request, QStringLiteral("bkName_blk"));
    showTimedMessage(TIMED, MESSAGE_MS);
}

void Widget::on_pushButton_ths_clicked()
{
    storeTimedExportInterval();
    if (pageStack->currentIndex() != 0 || !exportFolderReady())
        return;
    ui->pushButton_ths->setEnabled(false);
    PlateRequest request = firstPlates();
    // Without names the export is not split into files named after plates.
    request.names.clear();
    if (!dsFlag) {
        startLoad(loadDataWorker, loadDataThread, request, QStringLiteral("ths"));
        return;
    }
    startLoad(thsTimedLoadWorker, thsTimedLoadThread, request, QStringLiteral("ths"));
    showTimedMessage(TIMED, MESSAGE_MS);
}

void Widget::on_pushButton_dzh_clicked()
{
    storeTimedExportInterval();
    if (pageStack->currentIndex() != 0 || !exportFolderReady())
        return;
    // Disabled ahead of startLoad for the same reason as in exportPlates: an empty request enables
    // it again there.
    ui->pushButton_dzh->setEnabled(false);
    const PlateRequest request = firstPlates();
    if (!dsFlag) {
        startLoad(loadDataWorker, loadDataThread, request, QStringLiteral("dzh"));
        return;
    }
    startLoad(dzhTimedLoadWorker, dzhTimedLoadThread, request, QStringLiteral("dzh"));
    showTimedMessage(TIMED, MESSAGE_MS);
}

// ---- the plate tables' menus ----

QMenu *Widget::plateMenu(QTableWidget *table)
{
    // The widget is the parent, so the menu would live as long as the window if the caller did not
    // delete it after use.
    auto *menu = new QMenu(this);
    // Any table other than tableWidget1 gets the sub-plate slots.
    const bool plates = table == ui->tableWidget1;
    using Slot = void (Widget::*)();
    // One menu line with a slot for each of the two tables; a null slot leaves the line out of
    // that table's menu.
    struct Entry
    {
        const char *text;
        Slot plateSlot;
        Slot subPlateSlot;
    };
    static const Entry entries[] = {
        {"导出通达信自定义板块", &Widget::handleOption1, &Widget::handleOption10},
        {"全部个股大智慧格式导出", &Widget::handleOption2, &Widget::handleOption11},
        {"全部个股同花顺格式导出", &Widget::handleOption3, &Widget::handleOption12},
        {"全部个股excel格式导出", &Widget::handleOption4, &Widget::handleOption13},
        {"全部个股代码txt格式导出", &Widget::handleOption5, &Widget::handleOption14},
        {"当前表格全部板块excelt导出", &Widget::handleOption6, nullptr},
        {"全部个股指南针格式导出", &Widget::handleOption7, &Widget::handleOption15},
    };
    for (const Entry &entry : entries) {
        const Slot slot = plates ? entry.plateSlot : entry.subPlateSlot;
        if (slot)
            connect(menu->addAction(QString::fromUtf8(entry.text)), &QAction::triggered, this, slot);
    }
    return menu;
}

// The position is relative to the viewport, hence the mapping. exec returns when the menu closes,
// and deleteLater then keeps repeated right clicks from piling up menus.
void Widget::showContextMenu(QPoint pos)
{
    QMenu *menu = plateMenu(ui->tableWidget1);
    menu->exec(ui->tableWidget1->viewport()->mapToGlobal(pos));
    menu->deleteLater();
}

void Widget::showContextMenu2(QPoint pos)
{
    QMenu *menu = plateMenu(ui->tableWidget2);
    menu->exec(ui->tableWidget2->viewport()->mapToGlobal(pos));
    menu->deleteLater();
}

// Exports the one selected plate through the shared loader, in timed mode too. With no selection
// it returns before the export folder is asked for; num limits the stocks taken.
void Widget::menuExport(QTableWidget *table, const QString &word, bool withName, int num)
{
    PlateRequest request;
    QString code;
    QString name;
    if (!selectedPlate(table, &code, &name) || !exportFolderReady())
        return;
    request.codes = QStringList{code};
    if (withName)
        request.names = QStringList{name};
    request.num = num;
    request.order = ui->tableWidget3->horizontalHeader()->sortIndicatorOrder();
    request.date = ui->dateEdit->text();
    startLoad(loadDataWorker, loadDataThread, request, word);
}

// The handlers differ just in table, format word, use of the name and number of stocks. Those up
// to handleOption7 read tableWidget1, those from handleOption10 on read tableWidget2.
void Widget::handleOption1() { menuExport(ui->tableWidget1, QStringLiteral("tdx"), true, ui->spinBox2->value()); }
void Widget::handleOption2() { menuExport(ui->tableWidget1, QStringLiteral("dzh"), true, loaddata::ALL_STOCKS); }
void Widget::handleOption3() { menuExport(ui->tableWidget1, QStringLiteral("ths"), false, loaddata::ALL_STOCKS); }
void Widget::handleOption4() { menuExport(ui->tableWidget1, QStringLiteral("csv"), false, loaddata::ALL_STOCKS); }
void Widget::handleOption5() { menuExport(ui->tableWidget1, QStringLiteral("code"), false, loaddata::ALL_STOCKS); }
void Widget::handleOption7() { menuExport(ui->tableWidget1, QStringLiteral("znz"), true, ui->spinBox2->value()); }
void Widget::handleOption10() { menuExport(ui->tableWidget2, QStringLiteral("tdx"), true, ui->spinBox2->value()); }
void Widget::handleOption11() { menuExport(ui->tableWidget2, QStringLiteral("dzh"), true, loaddata::ALL_STOCKS); }
void Widget::handleOption12() { menuExport(ui->tableWidget2, QStringLiteral("ths"), false, loaddata::ALL_STOCKS); }
void Widget::handleOption13() { menuExport(ui->tableWidget2, QStringLiteral("csv"), false, loaddata::ALL_STOCKS); }
void Widget::handleOption14() { menuExport(ui->tableWidget2, QStringLiteral("code"), false, loaddata::ALL_STOCKS); }
void Widget::handleOption15() { menuExport(ui->tableWidget2, QStringLiteral("znz"), true, loaddata::ALL_STOCKS); }

// ---- results ----

void Widget::getloadFinished(QString typesNum, QStringList bkDataList, QString bkName)
{
    // sender() is valid only while a signal of the loader is being handled, so this slot must be
    // reached by a signal and not called directly.
    const bool partial = plateLoadPartial.value(sender());
    // These two words share the .blk format; "dzh" has a text format and its own writer.
    const bool block = isWord(typesNum, "bkName_blk") || isWord(typesNum, "tdx");
    if (!bkName.isEmpty() && (block || isWord(typesNum, "dzh"))) {
        // A plate's own file; the timer silences its message, not the file.
        if (bkDataList.isEmpty()) {
            if (!dsFlag)
                exportgate::refusedEmpty(true);
            if (dsFlag)
                enableExportButtons(false);
            return;
        }
        // A .blk file is named VRN plus the pinyin initials of the plate, a "dzh" file after the
        // plate itself. Both the name and the success message pass through the gate, which is told
        // whether the rows were partial.
        const exportgate::Named named = exportgate::named(
            partial,
            block ? QStringLiteral("VRN") + loaddata::plateFileName(toPinyinInitials(bkName)) + QStringLiteral(".blk")
                  : loaddata::plateFileName(bkName) + QStringLiteral(".txt"),
            bkName + QStringLiteral("板块导出成功!"));
        const QString &file = named.fileName;
        const QString path = exportfiles::exportPath(exportFolder, file);
        const bool ok = block ? exportfiles::writeTdxBlk(path, bkDataList) : exportfiles::writeDzhBlk(path, bkDataList);
        if (!ok)
            showTimedMessage(QStringLiteral("导出失败:") + file, MESSAGE_MS);
        else if (!dsFlag)
            showTimedMessage(named.done, partial ? MESSAGE_MS : PLATE_MESSAGE_MS);
        if (dsFlag)
            enableExportButtons(false);
        return;
    }
    // Results without a plate of their own are only reported here, and in timed mode they pass in
    // silence.
    if (dsFlag) {
        enableExportButtons(false);
        return;
    }
    if (partial)
        showTimedMessage(exportfiles::partialMessage(exportgate::stem(true, exportName)), MESSAGE_MS);
    else
        showTimedMessage(QStringLiteral("数据全部导出成功!"), DONE_MESSAGE_MS);
    enableExportButtons(true);
}

void Widget::getloadFailed(QString typesNum, QString fileName)
{
    Q_UNUSED(typesNum)
    // A failed request is told by the shared notice; a file that could not be written is named here.
    if (!fileName.isEmpty())
        showTimedMessage(QStringLiteral("导出失败:") + fileName, MESSAGE_MS);
    // As with a finished run, the bkName button is enabled only outside timed mode.
    enableExportButtons(!dsFlag);
}

void Widget::getloadEmpty(QString typesNum)
{
    Q_UNUSED(typesNum)
    // No file was written; the timer's exports stay silent.
    if (!dsFlag)
        exportgate::refusedEmpty(true);
    enableExportButtons(!dsFlag);
}
