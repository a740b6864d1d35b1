/*
 * Carries out the exports started by the buttons, a table menu and the theme-library loader. A
 * button slot first hands certain pages to a loader or to day records; for the others it takes the
 * page's entries from the exporttable lists, reads their rows and turns empty ones away.
 * exportgate then picks the name and message, a writer creates the file and Report tells the
 * outcome. The theme library arrives later: gettckloadAnswered leaves the partial flag that
 * gettckloadFinished uses.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>

#include "common/exportfiles.h"
#include "common/timedmessage.h"
#include "mainwindow/export/exportgate.h"
#include "mainwindow/export/exportrows.h"
#include "mainwindow/export/exportsources.h"
#include "mainwindow/export/exporttable.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"

using namespace exportfiles;
using namespace exporttable;

namespace {
const int MESSAGE_MS = 2000;

// Collects the files that failed since the last message; a success message shows only when none did.
class Report
{
public:
    void wrote(const QString &path, bool ok)
    {
        if (!ok)
            failed << QFileInfo(path).fileName();
    }
    void done(const char *message)
    {
        // A null message becomes an empty text, which the other overload does not show.
        done(message ? QString::fromUtf8(message) : QString());
    }
    void done(const QString &message)
    {
        // A failure takes the place of the success text. Clearing the list afterwards keeps a
        // later file's message from naming the same failure again.
        if (!failed.isEmpty())
            showTimedMessage(QStringLiteral("导出失败:") + failed.join(QStringLiteral("、")), MESSAGE_MS);
        else if (!message.isEmpty())
            showTimedMessage(message, MESSAGE_MS);
        failed.clear();
    }

private:
    QStringList failed;
};

// Keeps the list's order, so a page with several entries writes them in that order; an empty
// result makes the button do nothing.
template <typename Row>
QVector<Row> rowsOfPage(const QVector<Row> &table, int page)
{
    QVector<Row> out;
    for (const Row &row : table)
        if (row.page == page)
            out << row;
    return out;
}
}

void Widget::storeTimedExportInterval()
{
    // toInt gives 0 when the chosen text is not a number.
    timedExportInterval = ui->comboBox_ds->currentText().toInt();
}

void Widget::on_pushButton_excel_clicked()
{
    storeTimedExportInterval();
    // Loader pages leave here, before the entry list is consulted, so entries for such a page
    // would not be used by this button.
    if (handsToPlateLoader(pageStack->currentIndex())) {
        exportPlates(QStringLiteral("csv"));
        return;
    }
    if (handsToThemeLoader(pageStack->currentIndex())) {
        exportThemeLibrary();
        return;
    }
    const QVector<CsvFile> files = rowsOfPage(csvFiles(), pageStack->currentIndex());
    // The order of the tests matters: a page without entries returns before the folder is checked.
    if (files.isEmpty() || !exportFolderReady())
        return;
    const QString date = ui->dateEdit->text();
    Report report;
    bool empty = false;
    bool written = false;
    for (const CsvFile &file : files) {
        // This skip sets neither flag, so the closing "no rows" notice does not speak for a file
        // that has its own message.
        if (file.emptyTest && file.emptyTest(*this).isEmpty()) {
            if (file.emptyMessage)
                showTimedMessage(QString::fromUtf8(file.emptyMessage), MESSAGE_MS);
            continue;
        }
        QList<QStringList> rows = file.rows(*this);
        // A file of no rows is not written (nor one replaced): told once, when the page has none at all.
        if (rows.isEmpty()) {
            empty = true;
            continue;
        }
        written = true;
        const QString name = file.name ? file.name(*this) : date;
        const exportgate::Named named =
            exportgate::named(exportgate::partialRows(*this, file.page),
                              QString::fromUtf8(file.title) + name + QStringLiteral(".csv"), QString::fromUtf8(file.done));
        const QString path = exportPath(exportFolder, named.fileName);
        // A negative column means that no cells hold times. The conversion changes only the local
        // rows.
        if (file.timeColumn >= 0)
            rows = formatExportRows(rows, file.timeColumn, QString::fromUtf8(file.timeKind));
        report.wrote(path, writeCsv(path, rows, file.headerOf ? file.headerOf(*this) : file.header));
        // Called per file, so each gets its own message. An entry with a null `done` stays quiet
        // on success, but a partial file still gets its warning, as named() replaces the text.
        report.done(named.done);
    }
    // Speaks only when nothing was written: with one empty file and one written, the user sees
    // just the written file's message.
    exportgate::refusedEmpty(empty && !written);
}

void Widget::on_pushButton_name_clicked()
{
    storeTimedExportInterval();
    const int page = pageStack->currentIndex();
    if (handsToPlateLoader(page)) {
        exportPlates(QStringLiteral("code"));
        return;
    }
    const QString date = ui->dateEdit->text();
    QString digits = date;
    // "2024-05-06" becomes "20240506".
    digits.remove(QLatin1Char('-'));
    if (writesDayRecords(page)) {
        // Day records are one text file per stock, named by its code, so the notes are built first
        // and no folder is needed when there are none.
        const QList<exportsources::StockNote> notes = exportsources::anomalyNotes(jcydjxRows, jcydjxReasons, date);
        if (notes.isEmpty()) {
            showTimedMessage(QString::fromUtf8(NO_STOCK_ROWS), MESSAGE_MS);
            return;
        }
        if (!exportFolderReady())
            return;
        Report report;
        for (const exportsources::StockNote &note : notes) {
            const QString path = exportPath(exportFolder, note.code + QStringLiteral(".txt"));
            // Any result other than Failed counts as success.
            report.wrote(path, writeDayRecord(path, digits, note.record) != DayRecord::Failed);
        }
        // Called once after the loop, so all failed files are named in a single message.
        report.done("导出成功!");
        return;
    }
    const QVector<CodeListFile> files = rowsOfPage(codeListFiles(), page);
    if (files.isEmpty())
        return;
    // Every list is checked before the first write: if one of the page's files has no rows, none
    // of them is written.
    for (const CodeListFile &file : files) {
        if (file.rows(*this).isEmpty()) {
            showTimedMessage(QString::fromUtf8(file.emptyMessage ? file.emptyMessage : exportgate::NO_ROWS), MESSAGE_MS);
            return;
        }
    }
    if (!exportFolderReady())
        return;
    Report report;
    for (const CodeListFile &file : files) {
        const QList<QStringList> rows = file.rows(*this);
        QList<QStringList> lines;
        // The position passed to the line function starts at 1, while the row index starts at 0.
        for (int i = 0; i < rows.size(); ++i)
            lines << file.line(rows.at(i), i + 1, digits);
        const exportgate::Named named = exportgate::named(
            exportgate::partialRows(*this, file.page),
            QString::fromUtf8(file.prefix) + (file.dateDigits ? digits : date) + QStringLiteral(".txt"),
            QString::fromUtf8(file.done));
        const QString path = exportPath(exportFolder, named.fileName);
        report.wrote(path, writeCodeList(path, lines));
        report.done(named.done);
    }
}

void Widget::on_pushButton_zxg_clicked()
{
    storeTimedExportInterval();
    if (handsToPlateLoader(pageStack->currentIndex())) {
        exportPlates(QStringLiteral("tdx"));
        return;
    }
    const QVector<BlockFile> files = rowsOfPage(blockFiles(), pageStack->currentIndex());
    if (files.isEmpty() || !exportFolderReady())
        return;
    Report report;
    const char *emptyMessage = nullptr;
    QString unsaid;
    bool written = false;
    for (const BlockFile &file : files) {
        const QStringList codes = file.codes(*this);
        // An empty block would replace the terminal's block of that name with nothing.
        if (codes.isEmpty()) {
            // A later empty file overwrites this text, so the last one is shown, and only if no
            // file was written.
            emptyMessage = file.emptyMessage ? file.emptyMessage : exportgate::NO_ROWS;
            // The page's files may say their success once, with the last one.
            if (file.done)
                unsaid = QString::fromUtf8(file.done);
            continue;
        }
        written = true;
        // The terminal's block of that name keeps the whole list it had.
        const exportgate::Named named =
            exportgate::named(exportgate::partialRows(*this, file.page),
                              (file.name ? file.name(*this) : QString()) + QString::fromUtf8(file.fileName),
                              QString::fromUtf8(file.done));
        const QString path = exportPath(exportFolder, named.fileName);
        report.wrote(path, writeTdxBlk(path, codes));
        report.done(named.done);
    }
    // Example: the first file has codes but a null `done`, and the second has the success text but
    // no codes. The first is written silently, the second is skipped, and its text is shown here.
    if (emptyMessage && !written)
        showTimedMessage(QString::fromUtf8(emptyMessage), MESSAGE_MS);
    else if (written && !unsaid.isEmpty())
        report.done(unsaid);
}

void Widget::handleOption6()
{
    if (!exportFolderReady())
        return;
    static const QStringList header{"名称", "强度", "涨幅", "总涨停数", "涨速", "300万大单净额", "成交额",
                                    "主力净额", "主力买", "主力卖", "量比", "流通市值", "代码"};
    // Read from the cells themselves, so the file has the texts and row order currently on show.
    const QList<QStringList> rows = exportsources::tableTexts(ui->tableWidget1);
    if (exportgate::refusedEmpty(rows.isEmpty()))
        return;
    const exportgate::Named named = exportgate::named(
        exportgate::partialRows(*this, 0), QStringLiteral("板块") + ui->dateEdit->text() + QStringLiteral(".csv"),
        QStringLiteral("导出成功!"));
    const QString path = exportPath(exportFolder, named.fileName);
    Report report;
    report.wrote(path, writeCsv(path, rows, header));
    report.done(named.done);
}

void Widget::gettckloadAnswered(bool partial)
{
    // Has to arrive before gettckloadFinished, which takes the flag to choose the file's name.
    tckloadPartial = partial;
}

void Widget::gettckloadFinished(QList<QStringList> data)
{
    // Enabled again before the early returns, so a failed load does not leave the button locked.
    ui->pushButton_excel->setEnabled(true);
    if (data.isEmpty()) {
        showTimedMessage(QStringLiteral("导出失败!"), MESSAGE_MS);
        return;
    }
    if (!exportFolderReady())
        return;
    static const QStringList header{"名称", "热度", "涨停数量", "人气值", "题材生成时间", "题材细分",
                                    "个股代码", "个股名称", "个股人气值", "个股介绍", "个股简介"};
    // Copied and then reset, so a partial answer does not mark the next file as well.
    const bool partial = tckloadPartial;
    tckloadPartial = false;
    const exportgate::Named named = exportgate::named(
        partial, QStringLiteral("全部题材库数据") + ui->dateEdit->text() + QStringLiteral(".csv"), QStringLiteral("导出成功!"));
    const QString path = exportPath(exportFolder, named.fileName);
    Report report;
    // Column 4, the theme's creation time, is turned from epoch seconds into a date by the "tck"
    // kind.
    report.wrote(path, writeCsv(path, formatExportRows(data, 4, QStringLiteral("tck")), header));
    report.done(named.done);
}
