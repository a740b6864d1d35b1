#include "widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QTimer>

#include "common/celldelegate.h"
#include "common/cuttexttips.h"
#include "common/failurenotifier.h"
#include "common/helpers.h"
#include "common/pinyin.h"
#include "common/services.h"
#include "common/tablerecipe.h"
#include "common/timedmessage.h"
#include "mainwindow/auction/auctionsort.h"
#include "mainwindow/dragontiger/dragontigersort.h"
#include "mainwindow/limitup/limitupsort.h"
#include "mainwindow/news/newssort.h"
#include "mainwindow/screening/screeningsort.h"
#include "mainwindow/sectors/sectorssort.h"
#include "mainwindow/sentiment/sentimentsort.h"
#include "mainwindow/ui_widget.h"
#include "platform/urlopener.h"

namespace {
// Long enough to read a file's path and a few keys.
constexpr int REFUSED_SETTINGS_MS = 8000;
}

// The pictures and style sheets are compiled into the core library, whose resource object the linker keeps only
// when something refers to it.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

Widget::Widget(QWidget *parent) : QWidget(parent)
{
    initResources();
    FailureNotifier::holdUntilWindowShown();
    allowMessageBoxes();
    // The box belongs to the window while it stands; a window gone leaves the box one of its own.
    setOpenFailureHandler([window = QPointer<Widget>(this)](const QUrl &url) {
        showManualAddress(url.toString(), window.data());
    });
    // Told once the window is up: no box during start-up.
    const QString refused = Services::refusalNotice();
    if (!refused.isEmpty())
        FailureNotifier::tellOnceShown(refused, REFUSED_SETTINGS_MS);
    // Each phase may rely on what the earlier ones built.
    addSortRows();
    setupHideKey();
    qApp->installEventFilter(this);
    setupForm();
    setupCollator();
    startUpdateCheck();
    setupKeyboardFilter();
    readScreenSize();
    setAuctionRanges();
    readStartupSettings();
    fetchStartupData();
    readDataFiles();
    setupSearchHistories();
    buildTradingDays();
    setWindowTexts();
    styleHeaderButtons();
    createWorkers();
    connectStarts();
    connectResults();
    connectFormWidgets();
    connectSettingsControls();
    buildPages();
    assemblePages();
    connectTimeWindowButtons();
    makeStockListIfOld();
    // The style sheet lands at the first event-loop pass, once the window is built (set earlier, the pages' widths
    // would follow the plain style and their size hints the sheet). Queued after what the building queued, which
    // then runs before the sheet rather than under it.
    QTimer::singleShot(0, this, &Widget::applyStyleSheet);
}

void Widget::addSortRows()
{
    limitupsort::addSortRows();
    sentimentsort::addSortRows();
    newssort::addSortRows();
    dragontigersort::addSortRows();
    sectorssort::addSortRows();
    auctionsort::addSortRows();
    screeningsort::addSortRows();
}

Widget::~Widget()
{
    FailureNotifier::windowGone();
    stopWorkerThreads();
    delete ui;
    ui = nullptr;
}

void Widget::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    saveWindowPlacement();
    // A box standing or opened after the close would keep the program running, a box of its own without the window.
    FailureNotifier::windowClosed();
    closeMessageBoxes();
    // No new requests; the threads are waited for as the window goes.
    askWorkerThreadsToQuit();
}

QString Widget::windowTitleText()
{
    return QStringLiteral("复盘看板 ");
}

void Widget::setWindowTexts()
{
    setWindowIcon(QIcon(QStringLiteral(":/vrn.ico")));
    setWindowTitle(windowTitleText() + currentVersion);
}

bool Widget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Show)
        FailureNotifier::windowShown();
    CellDelegate::adopt(watched, event, this);
    if (showOriginalPicture(watched, event))
        return true;
    // Every table of the program, also one built later: a cut label or cell shows its whole text as its tip.
    if (cuttexttips::handle(watched, event))
        return true;
    repaintScrollCorner(watched, event);
    return QWidget::eventFilter(watched, event);
}

void Widget::keyPressEvent(QKeyEvent *event)
{
    if (handleWindowKey(event))
        return;
    QWidget::keyPressEvent(event);
}

bool Widget::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    return QWidget::nativeEvent(eventType, message, result);
}

QString Widget::getWeekDay(QDate date)
{
    return weekDayName(date);
}

QStringList Widget::removeDuplicates(QStringList tckdataList)
{
    return ::removeDuplicates(tckdataList);
}

QString Widget::toPinyinInitials(const QString &text)
{
    return ::toPinyinInitials(text);
}
