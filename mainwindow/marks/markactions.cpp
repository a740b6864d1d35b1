/*
 * Builds the two mark menus and carries out their actions, turning rows of the chosen limit-up
 * source into marks for Tongdaxin or Tonghuashun. For Tongdaxin, markTdx asks for a guard message,
 * reads mark.dat into markDatDocument, collects the lists and has writeMarkDatFile compose, back
 * up and replace the file. Mode "over" builds on the document read before, while "clear" starts
 * from an empty one. For Tonghuashun the collected lists go to writeMarkTHSFile. The two Tongdaxin
 * actions that discard the existing marks ask for confirmation first.
 */
#include "mainwindow/widget.h"

#include <QDateEdit>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>

#include "common/marklists.h"
#include "common/timedmessage.h"
#include "mainwindow/marks/thsmarkinput.h"
#include "mainwindow/ui_widget.h"

namespace {
const int MESSAGE_MS = 2000;
const QString TDX_EXE = QStringLiteral("tdxw.exe");
const QString NOT_RUNNING = QString::fromUtf8("通达信未打开!");
const QString PATH_FAILED = QString::fromUtf8("通达信文件路径获取失败");
const QString DEFAULT_MARK_COLOUR = QStringLiteral("16048642");

// A select.ini without the colour leaves it empty; the terminal then shows the mark without a colour.
QString markColour(const QString &packed)
{
    // An empty setting, nine digits or a form such as "#F4E1C2" fails the pattern and is replaced
    // by the default, so compose is not handed such text as a colour.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,8}$"));
    return number.match(packed).hasMatch() ? packed : DEFAULT_MARK_COLOUR;
}

void say(const QString &text)
{
    showTimedMessage(text, MESSAGE_MS);
}
}

QStringList Widget::markMenuToCome()
{
    return {};
}

void Widget::addMenuEntry(QMenu *menu, const QString &caption, const char *slot, const QStringList &toCome)
{
    QAction *action = menu->addAction(caption);
    // Compared as text, so the list has to spell the signature exactly as the caller does,
    // parentheses included.
    const QByteArray signature(slot);
    // An entry whose slot another feature builds is shown greyed until then.
    if (toCome.contains(QString::fromLatin1(signature))) {
        action->setEnabled(false);
        return;
    }
    // The string form of connect expects what SLOT() produces, a "1" before the signature. The
    // slot is looked up at run time: a misspelt name still compiles and leaves an entry that does
    // nothing.
    connect(action, SIGNAL(triggered()), this, QByteArray("1" + signature).constData());
}

bool Widget::confirmMarkAction(const QString &question)
{
    // A confirmMarks callback takes the place of the dialog, and its answer is final.
    if (confirmMarks)
        return confirmMarks(question);
    // Closing the box without a choice counts as no.
    return QMessageBox::question(this, QStringLiteral("提示"), question) == QMessageBox::Yes;
}

// ---- Menus ----

QMenu *Widget::buildTdxMarkMenu()
{
    // Has no parent: whoever calls this owns the menu. execMenuBelow deletes it together with the
    // submenu, which is its child.
    auto *menu = new QMenu;
    menu->setObjectName(QStringLiteral("tdxMarkMenu"));
    QMenu *over = menu->addMenu(QStringLiteral("覆盖标记"));
    addMenuEntry(over, QStringLiteral("连板标记"), "handleOptionFGBJ()");
    addMenuEntry(over, QStringLiteral("龙头标记"), "handleOptionFGBJ_LY()");
    addMenuEntry(over, QStringLiteral("正常标记"), "handleOptionFGBJ_NORMAL()");
    addMenuEntry(menu, QStringLiteral("清空标记"), "handleOptionCLEAR()");
    addMenuEntry(menu, QStringLiteral("A股涨停标记"), "handleOptionALL()");
    addMenuEntry(menu, QStringLiteral("标记颜色设置"), "handleOptionBJYS()");
    return menu;
}

QMenu *Widget::buildThsMarkMenu()
{
    auto *menu = new QMenu;
    menu->setObjectName(QStringLiteral("thsMarkMenu"));
    QMenu *over = menu->addMenu(QStringLiteral("覆盖标记"));
    addMenuEntry(over, QStringLiteral("连板标记"), "handleOptionthsLBBJ()");
    addMenuEntry(over, QStringLiteral("龙头标记"), "handleOptionthsLYBJ()");
    addMenuEntry(over, QStringLiteral("正常标记"), "handleOptionthsNORMAL()");
    addMenuEntry(menu, QStringLiteral("定位坐标"), "handleOptionCLEARTHS()");
    addMenuEntry(menu, QStringLiteral("同花顺标记教程"), "handleOptionthsbjjc()");
    return menu;
}

void Widget::execMenuBelow(QMenu *menu, QWidget *button)
{
    // The point (0, height) is the lower left corner of the button. exec returns only once the
    // menu has closed, so the delete after it does not hit an open menu.
    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    delete menu;
}

void Widget::on_pushButton_bjtdx_clicked()
{
    // Drops what an earlier action left in the document; markTdx fills it again from the disk.
    markDatDocument = markfile::Document();
    execMenuBelow(buildTdxMarkMenu(), ui->pushButton_bjtdx);
}

void Widget::on_pushButton_bjths_clicked()
{
    markDatDocument = markfile::Document();
    execMenuBelow(buildThsMarkMenu(), ui->pushButton_bjths);
}

// ---- Mark lists ----

marklists::MarkLists Widget::collectLimitUpMarks(marklists::Kind kind) const
{
    // These rows are the fallback: they are used for a limitUpSource that equals none of the five
    // names below.
    const QList<QStringList> *rows = &jcydjxRows;
    if (limitUpSource == QLatin1String("xgb"))
        rows = &xgbztRows;
    else if (limitUpSource == QLatin1String("vrn"))
        rows = &vrnztRows;
    else if (limitUpSource == QLatin1String("ths"))
        rows = &thsztjjRows;
    else if (limitUpSource == QLatin1String("cls"))
        rows = &clsztRows;
    else if (limitUpSource == QLatin1String("ztb"))
        rows = &ztbRows;
    return marklists::collectLimitUpMarks(kind, limitUpSource, *rows, ztbLtgData, circledNumbers);
}

marklists::MarkLists Widget::collectAllLimitUpMarks() const
{
    // Works on its own rows, whatever limitUpSource is set to.
    return marklists::collectAllLimitUpMarks(agztyyRows);
}

QString Widget::boardCountLabel(const QString &text)
{
    return marklists::boardCountLabel(text);
}

QString Widget::replaceCircledNumbers(const QString &text, const QJsonObject &numbers)
{
    return marklists::replaceCircledNumbers(text, numbers);
}

// ---- The Tongdaxin mark file ----

QString Widget::locateMarkFile()
{
    // Afresh on every call: the terminal may have been restarted from another folder.
    terminalLinker.tdxWindowHandle = 0;
    terminalLinker.findWindow(Terminal::Tdx);
    // After the reset above, a search without a match leaves 0, and 0 gives an empty path. One
    // test therefore covers both a missing window and an unknown process.
    const QString image = terminalLinker.processPathOfWindow(terminalLinker.tdxWindowHandle);
    if (image.isEmpty()) {
        say(NOT_RUNNING);
        return QString();
    }
    // A window whose class name looks like the terminal's but whose program is another one gets no file written.
    const QFileInfo program(image);
    if (program.fileName().compare(TDX_EXE, Qt::CaseInsensitive) != 0) {
        say(QString::fromUtf8("找到的窗口不是通达信程序,未标记!"));
        return QString();
    }
    // The data folder is taken to lie beside the program: D:/tdx/tdxw.exe leads to
    // D:/tdx/T0002/mark.dat.
    const QFileInfo folder(program.absolutePath() + QStringLiteral("/T0002"));
    // Must come before isDir(), which follows links and would accept a linked folder as an
    // ordinary one.
    if (folder.isSymLink()) {
        say(QString::fromUtf8("通达信T0002文件夹是链接,未标记!"));
        return QString();
    }
    if (!folder.isDir()) {
        say(PATH_FAILED);
        return QString();
    }
    const QString path = folder.filePath() + QStringLiteral("/mark.dat");
    // A mark.dat that does not exist yet is no link and passes; the callers handle a missing file
    // themselves.
    if (QFileInfo(path).isSymLink()) {
        say(QString::fromUtf8("通达信标记文件是链接,未标记!"));
        return QString();
    }
    return path;
}

bool Widget::readMarkDatFile()
{
    const QString path = locateMarkFile();
    if (path.isEmpty())
        return false;
    QFile file(path);
    // No file means no marks yet. This is a success with an empty document, so that the first
    // marking can create the file.
    if (!file.exists()) {
        markDatDocument = markfile::Document();
        return true;
    }
    // Treating an unreadable file as empty would write the terminal's marks away.
    if (!file.open(QIODevice::ReadOnly)) {
        say(QString::fromUtf8("通达信标记文件读取失败,未标记!"));
        return false;
    }
    markDatDocument = markfile::parse(file.readAll());
    return true;
}

// Keeps one earlier state in mark.dat.bak, overwritten at each backup. With no mark file there is
// nothing to save, and that counts as success; on false the callers leave the mark file alone.
bool Widget::backUpMarkFile(const QString &path)
{
    QFile current(path);
    if (!current.exists())
        return true;
    if (!current.open(QIODevice::ReadOnly))
        return false;
    QSaveFile backup(path + QStringLiteral(".bak"));
    // The old backup is replaced only by commit(), once the new one is complete. write() gives -1
    // on failure, while 0 from an empty mark file is accepted.
    return backup.open(QIODevice::WriteOnly) && backup.write(current.readAll()) >= 0 && backup.commit();
}

bool Widget::writeMarkDatFile(QStringList codeList, QStringList reasonList, QStringList detailReasonList,
                              QString status)
{
    const bool over = status == QLatin1String("over");
    // An unknown mode is turned away before the terminal is looked up, so nothing on disk changes.
    if (!over && status != QLatin1String("clear")) {
        qWarning("Widget: no mark file mode %s", qPrintable(status));
        return false;
    }
    const QString path = locateMarkFile();
    if (path.isEmpty())
        return false;
    // A date shown as 2024-05-17 is passed on as 20240517.
    const QString date = ui->dateEdit->text().remove(QLatin1Char('-'));
    // Composed in memory while the file is still untouched. With "over" the base is whatever
    // readMarkDatFile left in markDatDocument: without that call before, the marks on disk would
    // be missing from the result.
    const QByteArray bytes =
        markfile::compose(over ? markDatDocument : markfile::Document(),
                          markfile::zipMarks(codeList, reasonList, detailReasonList), markColour(markColor), date);
    if (!backUpMarkFile(path)) {
        say(QString::fromUtf8("通达信标记文件备份失败,未标记!"));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        say(PATH_FAILED);
        return false;
    }
    // A failed write is remembered by QSaveFile and makes commit() fail below, which leaves the
    // old file in place.
    file.write(bytes);
    if (!file.commit()) {
        say(QString::fromUtf8("通达信标记文件写入失败: ") + path);
        return false;
    }
    say(QString::fromUtf8("标记成功,请重新载入或者重启通达信!"));
    return true;
}

void Widget::handleOptionCLEAR()
{
    const QString path = locateMarkFile();
    if (path.isEmpty())
        return;
    QFile file(path);
    // Only for the question; it stays 0 when there is no mark file.
    int count = 0;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            say(QString::fromUtf8("通达信标记文件读取失败!"));
            return;
        }
        count = markfile::parse(file.readAll()).markedCodes().size();
        // Closed here so that the file is not held open while the question waits for an answer.
        file.close();
    }
    if (!confirmMarkAction(QString::fromUtf8("确定清空通达信标记吗? 将删除%1只股票的标记.").arg(count)))
        return;
    if (!backUpMarkFile(path)) {
        say(QString::fromUtf8("通达信标记文件备份失败,未清除!"));
        return;
    }
    // Asked again because the file may never have existed or may have gone while the question was
    // open; both end as cleared.
    if (file.exists() && !file.remove()) {
        say(QString::fromUtf8("清除失败!"));
        return;
    }
    say(QString::fromUtf8("清除成功!"));
}

// ---- Mark actions ----

void Widget::markTdx(marklists::Kind kind)
{
    // An empty text lets the action go on; otherwise the text is the reason shown to the user,
    // before any file is read.
    const QString refused = marklists::guardMessage(kind, limitUpSource, !ztbLtgData.isEmpty());
    if (!refused.isEmpty()) {
        say(refused);
        return;
    }
    // On failure the message has already been shown, and going on would write with an empty base.
    if (!readMarkDatFile())
        return;
    const marklists::MarkLists marks = collectLimitUpMarks(kind);
    writeMarkDatFile(marks.codeList, marks.reasonList, marks.detailReasonList, QStringLiteral("over"));
}

void Widget::markThs(marklists::Kind kind)
{
    const QString refused = marklists::guardMessage(kind, limitUpSource, !ztbLtgData.isEmpty());
    if (!refused.isEmpty()) {
        say(refused);
        return;
    }
    const marklists::MarkLists marks = collectLimitUpMarks(kind);
    writeMarkTHSFile(marks.codeList, marks.reasonList, marks.detailReasonList);
}

void Widget::handleOptionFGBJ()
{
    markTdx(marklists::Kind::BoardCount);
}

void Widget::handleOptionFGBJ_LY()
{
    markTdx(marklists::Kind::Leader);
}

void Widget::handleOptionFGBJ_NORMAL()
{
    markTdx(marklists::Kind::Normal);
}

// Replaces the marks instead of adding to them, so the file is not read beforehand and mode
// "clear" is used.
void Widget::handleOptionALL()
{
    const QString refused = marklists::allMarksGuardMessage(!agztyyRows.isEmpty());
    if (!refused.isEmpty()) {
        say(refused);
        return;
    }
    const marklists::MarkLists marks = collectAllLimitUpMarks();
    // Counts the zipped marks, the same list writeMarkDatFile hands to compose, so the question
    // names the number that will be passed on.
    const int count = markfile::zipMarks(marks.codeList, marks.reasonList, marks.detailReasonList).size();
    if (!confirmMarkAction(
            QString::fromUtf8("确定用%1只A股涨停股票的标记替换通达信现有的全部标记吗?").arg(count)))
        return;
    writeMarkDatFile(marks.codeList, marks.reasonList, marks.detailReasonList, QStringLiteral("clear"));
}

void Widget::handleOptionthsLBBJ()
{
    markThs(marklists::Kind::BoardCount);
}

void Widget::handleOptionthsLYBJ()
{
    markThs(marklists::Kind::Leader);
}

void Widget::handleOptionthsNORMAL()
{
    markThs(marklists::Kind::Normal);
}
