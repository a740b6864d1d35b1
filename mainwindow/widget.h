#pragma once

#include <QCollator>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

#include "common/markfile.h"
#include "mainwindow/views/keptrows.h"
#include "common/tabledesc.h"
#include "mainwindow/views/connections.h"
#include "mainwindow/linkage/terminallinker.h"

class AGZTYY;
class AGGDRS;
class SOUSUO;
class TDXSLB;
class AG;
class LONGYIToday;
class XGBRDJD;
class SSDP;
class SSDPGG;
class BKDJBK;
class BKDJ;
class DCZNXG;
class THSWCXG;
class DCGGSS;
class HtmlView;
class QScreen;
class TICAI;
class TCGG;
class TCKLOAD;
class QCheckBox;
class QComboBox;
class QModelIndex;
class HXLH;
class LHXW;
class THSLHB;
class YZLH;
class ALLBK;
class SSLHB;
class YZDX;
class YZDX2;
class YZDX2XX;
class YZDXXD;
class QTextEdit;
class BRXG;
class BRXGXZ;
class FengKou;
class FXB;
class ZLZJTS;
class StockList;
class SSDD;
class PMSL;
class SCQX;
namespace QtCharts {
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
}
class RQB;
class BFYY;
class JX;
class LoadData;
class JXDATELOAD;
class QJTJ;
class QJTJGG;
class QDateEdit;
class QDialog;
class QLineEdit;
class QVBoxLayout;
class ZBK;
class CustomCalendar;
class FPLZTYY;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QProgressDialog;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QTableWidget;
class QTableWidgetItem;
class QThread;
class THSZTJJ;
class JCYDJX;
struct LinkRow;
class Ui_Widget;
class VRNZT;
class ZRZT;
class DTB;
class YZYDJX;
class CLSZT;
class LBTT;
class LTJJ;
class XGBZT;
class ZHABAN;
class ZTB;
class DPZB;
class JYCYK;
class PZLD;
class CSM;
class CSMXD;
class ZTFP;
class JCGSFP;
class QFrame;
class QLabel;
class QLineEdit;
class QDialog;
class QNetworkAccessManager;
class QPixmap;
struct ApiRequest;
class QMenu;
class ThsMarkInput;
namespace marklists {
enum class Kind;
struct MarkLists;
}
class QTextBrowser;
class TTXW;
class TZRL;
class YZYD;
class JINGJIA;
class JJFD;
class JJJESX;
class JJQC;
class ZTGJJ;
class ZXG;
class ZDJK;
class QNetworkAccessManager;
class QNetworkReply;

// The main window: owner of every page, table, worker, thread and of the shared state. Its slots live in one
// source file per feature family (views/, sorting/, settings/, linkage/, export/, one display file per domain).
class Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

    static QString windowTitleText();

public slots:
    QString getWeekDay(QDate date);
    QStringList removeDuplicates(QStringList tckdataList);
    QString toPinyinInitials(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The program ends with its window: nothing new is told and the workers are asked to stop.
    void closeEvent(QCloseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;

    // ==== Start-up (startup.cpp, settings/): members, hot key, settings files, trading days ====
public:
    void setupHideKey();          // phase 2
    void setupCollator();         // phase 6
    void startUpdateCheck();      // phase 7
    void setupKeyboardFilter();   // phase 8
    void readScreenSize();        // phase 9
    void readStartupSettings();   // phase 12
    void fetchStartupData();      // phase 13
    void readDataFiles();         // phase 14
    void buildTradingDays();      // phase 15

    void registerHideHotKey();
    void onHideHotKeyPressed(int id);
    void checkUpdateAtStartup();
    void fetchReviewHistory(const QJsonObject &reply);
    void fetchJcydCookies(const QJsonObject &reply);
    void readStockDataJson();
    // Settings files (settings/settingsfiles.cpp).
    void readIniData();
    void readSettings();
    void readContactWith();
    void readKjjIniData();
    void readJjxgIniData();
    void applyStyleSheet();

    static QJsonObject makeLadderNames();
    static QJsonObject makeCircledNumbers();
    static QJsonObject makeHotKeyMap();
    static constexpr int HIDE_HOT_KEY_ID = 1;

public slots:
    void handleOptiongx();
    void saveSettings();
    void saveBkNumSettings(int value);
    void saveGGNumSettings(int value);
    void saveContactWith();
    void onCheckBox_TDX_StateChanged(int state);
    void onCheckBox_THS_StateChanged(int state);
    void onCheckBox_ZNZ_StateChanged(int state);
    void onCheckBox_DFCF_StateChanged(int state);

public:
    Ui_Widget *ui = nullptr;
    // Timed export: CSV, block files, and the check of the ds.txt windows. Never deleted, like the workers.
    class QTimer *excelExportTimer = makeDetachedTimer();
    class QTimer *zxgExportTimer = makeDetachedTimer();
    class QTimer *zxgWindowTimer = makeDetachedTimer();

    // Remembered sort columns.
    int jxSortColumn = 1;
    int zbkSortColumn = 1;
    int ggSortColumn = 5;
    int fengKouSortColumn = 2;
    int zrztSortColumn = 11;
    int todayLongyiSortColumn = 8;
    int rqbSortColumn = 3;
    int ztbSortColumn = 6;
    int zhabanSortColumn = 3;
    int dtbSortColumn = 3;
    int sslhbSortColumn = 14;
    int jingjiaSortColumn = 4;
    int qjtjSortColumn = 2;
    int qjtjzbSortColumn = 3;
    int lhxwSortColumn = 9;
    int yzlhSortColumn = 2;
    int vrnztSortColumn = 5;
    int xgbztSortColumn = 2;
    int xgbrdjdSortColumn = 4;
    int bkjjydSortColumn = 2;
    int wpqcSortColumn = 2;
    int ggjjydSortColumn = 4;
    int jjjesxSortColumn = 4;
    int thsztjjSortColumn = 2;
    int yzdx2SortColumn = 3;
    int yzdx2xxSortColumn = 6;
    int tdxslbSortColumn = 2;
    int aggdrsSortColumn = 2;
    int tckxfSortColumn = 3;
    int bkdjSortColumn = 3;
    int fxbSortColumn = 10;
    int thslhbSortColumn = 3;
    int jjypSortColumn = 4;
    int ssdpBkSortColumn = 2;
    int ssdpGgSortColumn = 5;
    int zlzjtsSortColumn = 3;
    int ssddSortColumn = 0;
    int ztgjjSortColumn = 7;
    int tckSortColumn = 1;
    int ltjjSortColumn = 2;
    int ltjj2SortColumn = 3;
    int qjtjggSortColumn = 3;
    int clsztSortColumn = 3;
    int yzydSortColumn = 2;
    int dcydSortColumn = 3;
    int jycykSortColumn = 0;

    // Kept rows: the last result of each dataset, for re-sorting, highlighting, marks and exports.
    QList<QStringList> jxRows, zbkRows, ggRows, zrztRows, fengKouRows, zhabanRows, dtbRows, sslhbRows, jingjiaRows,
        jcydjxRows, qjtjRows, yzlhRows, todayLongyiRows, tcggRows, tckRows, lhxwRows, vrnztRows, agRows, yzdx2Rows,
        yzdxRows, xgbztRows, xgbrdjdRows, jjjesxRows, bkjjydRows, ggjjydRows, wpqcRows, thsztjjRows, yzdx2xxRows,
        tdxslbRows, aggdrsRows, agztyyRows, tckxfRows, bkdjRows, ztbRows, fplztyyRows, fxbRows, bkztldRows,
        xgbbkldRows, thslhbRows, jjypRows, ssdpBkRows, ssdpGgRows, zlzjtsRows, ssddRows, ztgjjRows, pmslPmldRows,
        pmslKqxyRows, bkldRows, dcznxgRows, jybkldRows, qjtjggRows, jycykRows, zxgRows, clsztRows, thswcxgRows,
        yzydRows, dcydRows, rqbVrnRows, rqbDcRows, rqbThsRows, rqbTgbRows, rqbTdxRows, lbttRows, thsNews, vrnNews,
        dfcfNews;
    QVector<QList<QStringList>> ltjjData1, ltjjData2;
    QStringList tckIdList, tcggZtCodes, dcznxgTitles, thswcxgTitles, jxCodes, jcydjxReasons;
    QMap<QString, QStringList> clsBkData;
    QJsonObject bkztldJson, xgbbkldJson, jybkldJson, jxValueObj, zlzjtsJson, hisLimitUpJson, ztbLtgData;

    // Mode and filter flags.
    bool jxBegin = false;
    bool stFlag = true;
    bool kcFlag = false;
    bool bjFlag = false;
    bool cyFlag = false;
    bool showKFlag = false;
    bool zhubanFlag = false;
    bool dsFlag = false;
    bool sxFlag = false;
    bool jxNew = true;
    bool ztfpFound = false;
    bool windowShown = true;
    bool bkdjHasData = false;
    bool ssddHasData = false;
    bool dcznxgHasData = false;
    bool thswcxgHasData = false;
    bool oneWan = true;
    bool threeWan = false;
    bool eightWan = false;
    bool gjEnabled = false;
    bool jjzfEnabled = false;
    bool ztwmEnabled = false;
    bool ztwm20Enabled = false;
    bool jjjeEnabled = false;
    bool jjcjeEnabled = false;
    bool ltszEnabled = false;
    bool jjhslEnabled = false;
    bool contactTdxFlag = true;
    bool contactThsFlag = false;
    bool contactZnzFlag = false;
    bool contactDfcfFlag = false;
    bool qjtjShowAll = true;
    bool hisLimitUpExhausted = false;
    bool szblVisible = true;
    bool dbcrcglVisible = true;
    bool dmqxVisible = true;
    bool drqxVisible = true;
    bool lbjsVisible = true;
    bool ztjsVisible = true;
    bool dtjsVisible = true;
    bool ylgdVisible = true;
    bool zxgdVisible = true;

    // Settings and texts.
    QString exportFolder;
    QString exportName;
    int styleIndex = 0;
    // Packed colours: red + 256 * green + 65536 * blue; 16048642 is rgb(2, 226, 244).
    QString markColor = QStringLiteral("16048642");
    QString zxgColor = QStringLiteral("16048642");
    QString zbkCode = QStringLiteral("801085");
    QString otherCode = QStringLiteral("801001");
    QString hideKey = QStringLiteral("F4");
    // The texts the auction-pick spin boxes show before jjxg.ini is read.
    QString gjValue = QStringLiteral("0.00");
    QString jjzf1Value = QStringLiteral("0.00");
    QString jjzf2Value = QStringLiteral("0.00");
    QString ztwmValue = QStringLiteral("0");
    QString ztwm20Value = QStringLiteral("0");
    QString jjjeValue = QStringLiteral("0");
    QString jjcjeValue = QStringLiteral("0");
    QString ltszValue = QStringLiteral("0");
    QString jjhsl1Value = QStringLiteral("0.00");
    QString jjhsl2Value = QStringLiteral("0.00");
    const QString currentVersion = QStringLiteral("37.5");
    QString limitUpSource;
    int timedExportInterval = 0;
    int refreshInterval = 0;
    int screenWidth = 0;
    int screenHeight = 0;

    // Trading days and start-up data.
    QString toDayDate;
    QStringList allhistoryData1;
    QStringList allhistoryData2;
    QList<QStringList> historyZtfpDate;
    // Trading days: every known day newest first, and the 20 newest oldest first (its last is the newest).
    QStringList historyDates;
    QStringList recentDates;
    // Held in memory only: never written, logged or shown.
    QString jcydCookies;
    QJsonObject stockDataJson;

    // Fixed lookup tables.
    const QJsonObject ladderNames = makeLadderNames();
    const QJsonObject circledNumbers = makeCircledNumbers();
    const QJsonObject hotKeyMap = makeHotKeyMap();

    // Working state of the pages.
    QString ztfpId;
    QString tckSelectedName;
    QString ggSectorCode;
    QString zbkSectorCode;
    QString bkdjSelectedIds;
    QString bkdjSelectedText;
    QStringList bkdjSelectedNames;
    QStringList zxgCodes;
    QStringList dcznxgHistory;
    QStringList thswcxgHistory;
    QStringList brxgHighlightKeys;
    // brxgHighlightRows, highlightedItems, lastHighlightMs and the jjfd highlight state live with the sorting.
    int newsMaxItems = 20;
    int dfcfNewsMaxItems = 50;
    int lbttRateRows = 1;
    int scqxChartBuilt = 0;
    QColor yzdxxdColor;

    QCollator collator;
    // The one KEYPRESSFILTER, shared by every result table; never deleted.
    QObject *keyPressFilter = nullptr;

private:
    static class QTimer *makeDetachedTimer();
public:
    // ==== end start-up ====

    // ==== Form, frame and page stack (views/): form widgets, table recipe, dates, window controls ====
public:
    void setupForm();             // phases 4 and 5
    void setAuctionRanges();      // phase 11
    void styleHeaderButtons();    // phase 17
    void connectFormWidgets();    // phase 21
    void buildPages();            // phase 22
    void assemblePages();         // phase 23
    void connectTimeWindowButtons(); // phase 24

    // Sizes the window to a screen's free area, as wide as its rows want within it, and sets the bars' widths for it.
    // The frame (title bar and borders the window manager adds) fits in the area too. The area is kept: the window
    // stays within it as its pages change (keepOnScreen). A shown window is moved onto it; one not shown yet is
    // placed by the window manager (views/windowplacement.cpp).
    void fitToScreen(const QRect &available, const QMargins &frame);
    // Brings a window whose frame leaves the kept area back within it, as small as its minimum lets it, and onto it.
    void keepOnScreen();
    // The frame of the shown window; before it is shown, room for a common title bar and borders.
    QMargins windowFrame() const;
    // Where the window opens: as it was closed, on the screen it was on while a screen holds it, else fitted.
    void placeWindow();
    // Keeps the window's place and size for the next start (select.ini).
    void saveWindowPlacement();
    // The window's screen or that screen's free area changed: a window within it stays, another is fitted to it.
    void fitWindowTo(const QRect &area);
    // The container of a page (0 to 57); a page's builder installs its layout on it.
    QWidget *pageWidget(int index) const;
    void showPageOf(const QString &radioName);
    void showRowCount(int count);
    // Header click to sortSlot (a SLOT() text, null for none), item clicks to the link slots of linkWord, right
    // click to the table menu, and the shared keyboard filter.
    void connectTable(QTableWidget *table, const TableDesc &desc, const char *sortSlot, const QString &linkWord,
                      bool keyFilter = true);
    // A table alone on its page: made, set up from its description, connected as connectTable does and laid out.
    QTableWidget *tableAloneOnPage(QWidget *page, const TableDesc &desc, const char *sortSlot,
                                   const QString &linkWord);
    void coupleHorizontalScroll(QTableWidget *left, QTableWidget *right);
    // Connects a signal to a slot of the window named in the connection list, once; every attempt is noted in
    // wireLog (views/tables.cpp).
    void wire(QObject *sender, const char *signal, const QByteArray &slot);
    // Calls a slot of the window that the connection list names as called by name; a bool parameter gets true.
    // False when the window has no such slot.
    bool callByName(const QByteArray &slot);
    QVector<wiring::Attempt> wireLog;
    // Copy, Return and F5; true when the event must not reach the base class.
    bool handleWindowKey(QKeyEvent *event);
    static QString selectionText(QTableWidget *table);
    QString fetchLatestTradingDay();
    void restartApplication();
    void onCalendarTodayClicked();
    void onPrevTradingDayClicked();
    void onNextTradingDayClicked();

    QStackedLayout *pageStack = nullptr;
    CustomCalendar *dateEditCalendar = nullptr;
    QStringList calendarDates;
    QPushButton *prevDayButton = nullptr;
    QPushButton *nextDayButton = nullptr;
    QScrollArea *myLabelScrollArea = nullptr;
    // The third block of the bottom bar; the selection page puts its time-window controls here.
    QWidget *bottomTimeSlot = nullptr;
    QProgressDialog *agProgress = nullptr;
    QProgressDialog *tdxslbProgress = nullptr;
    QProgressDialog *aggdrsProgress = nullptr;
    // How far the scan whose rows a scan page shows got, by page: stocks scanned, stocks asked.
    QMap<int, QPair<int, int>> scanReach;

public slots:
    QStringList getDatesFromTodayToTenYearsAgo();
    QSet<QDate> getRemainingQDates(QStringList remainingDates);
    void updatePageContent(QDate date);
    void on_pushButton_sxAll_clicked();
    void onCheckBox_CKZD_StateChanged(int state);
    void getjdFinished(int num);
    void getjdslbFinished(int num);
    void getjdaggdrsFinished(int num);

private:
    void makeFormConnections();
    void styleHeaderLabels();
    void setupDateControls();
    void buildHeaderBar();
    void buildRadioRows();
    void applyWidthLimits();
    void buildBottomBar();
    void applyExportPlaceholders();
    QList<QWidget *> pageContainers;
    QLayout *headerBar = nullptr;
    QLayout *pageButtons = nullptr;
    // The width of the screen the bars are laid out for.
    int fitWidth = 0;
    // The screen's free area and the frame the window was fitted with.
    QRect fitArea;
    QMargins fitFrame;
    void moveOnto(const QRect &area, const QMargins &frame);
    void placeWithin(const QRect &area, const QMargins &frame);
    QMargins currentFrame() const;
    void watchScreen();
    void followScreen(QScreen *screen);
    void placeShownWindow();
    bool screenWatched = false;
    QMetaObject::Connection screenAreaWatch;
    // Shown, not yet framed: the manager's first move tells the frame.
    bool awaitingFrame = false;
    // A restored window's frame position and its own size, given once the window is framed.
    QRect pendingPlace;
    bool placePending = false;
    QVBoxLayout *bottomBar = nullptr;
    // The page chooser beside the pages: the find box and filters, then the page buttons in a list that scrolls.
    QWidget *pageChooser = nullptr;
    QScrollArea *pageList = nullptr;
    QList<QList<QWidget *>> pageButtonGroups;
    int pageColumns = 0;
    // The one area the pages are shown in; it scrolls only a page taller or wider than the window's room.
    QScrollArea *pageArea = nullptr;
    QPushButton *exportPathButton = nullptr;
    QWidget *exportPathPanel = nullptr;
    void arrangePageButtons(int columns);
    void showCurrentPageButton();
    QSize fittedSize(const QRect &available);
public:
    // ==== end form ====

    // ==== Worker registry and page protocol (views/registry.cpp, views/pages.cpp) ====
public:
    void createWorkers();         // phase 18
    void connectStarts();         // phase 19
    void connectResults();        // phase 20
    // Asks every worker thread to quit and waits briefly, so the process ends cleanly.
    void stopWorkerThreads();
    // Asks every worker thread to quit, those made per request too, without waiting.
    void askWorkerThreadsToQuit();
    // A thread made for one request, with its worker: asked to quit and waited for with the registry's.
    void addRequestThread(QThread *thread);
    // The page procedure: every page slot runs its page's protocol row (views/pagerun.cpp).
    void runPage(int page, bool checked);
    void runPageOf(const QString &radioName, bool checked);
    bool isTradingDay(const QString &date) const;
    bool isNewestDay(const QString &date) const;
    QString previousTradingDay(const QString &date) const;
    // Before 16:30 on today's date: the closing-time rule of the review pages.
    bool beforeClose(const QString &date) const;

public slots:
    // The header's market-strength figures for the chosen day (views/header.cpp).
    void updateHeaderDatas();
    // The auto-refresh scheduler (views/autorefresh.cpp).
    void onPageChanged(int index);
    void onCheckBox_SX_StateChanged(int state);
    // The interval chosen in comboBox_time, in seconds (0 for a text that is no number); running timers take it
    // when the scheduler next arms them.
    void onRefreshIntervalChanged(const QString &text);
    void bkdjxg();
    void getQdFinished(QString strong, QString ycln, int sz, int xd, int zt, int dt, int zb, int liangNeng,
                       long long int bxzj, double fbl);

signals:
    void startvrnzt(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);
    void startQd(QString dates, bool jxNew, QString yesDate);

public:
    VRNZT *vrnztWorker = nullptr;
    QThread *vrnztThread = nullptr;
    class QiangDu *qiangDuWorker = nullptr;
    QThread *qiangDuThread = nullptr;

    // Every worker with its thread, in creation order.
    struct WorkerEntry
    {
        QObject *worker;
        QThread *thread;
        bool ownThread;
    };
    QList<WorkerEntry> workerEntries;
    // The threads made per request that have not ended yet (they delete themselves when done).
    QList<QPointer<QThread>> requestThreads;
    // The page refresh timers by member name ("ztbRefreshTimer"), created on first use.
    QMap<QString, class QTimer *> pageTimers;
    // 09:00-11:30 or 13:00-15:00, both ends included, and the chosen date is today.
    bool refreshLive() const;
    void stopPageTimers(bool recreate);

private:
    enum class Home { OwnThread, GuiThread };
    template <typename W>
    void addWorker(W *&worker, QThread *&thread, Home home = Home::OwnThread);
    // A start to a worker's run, carrying its arguments as the run's request (views/keptrows.h).
    template <typename W, typename R, typename... S, typename... A>
    QMetaObject::Connection connectStart(void (Widget::*signal)(S...), W *worker, void (R::*run)(A...));
    // A result to its display slot, which a failed run of the request the slot shows does not reach: the page
    // keeps its rows (views/keptrows.h). The record names what the slot shows; results of one run share it.
    template <typename W, typename R, typename... S, typename... A>
    void connectResult(W *worker, void (R::*signal)(S...), void (Widget::*slot)(A...));
    // `marks`: the result's rows are what a page shows, so a failed run's rows mark it partial (views/partialpages.h);
    // false for a result that is written to a file rather than shown.
    template <typename W, typename R, typename... S, typename F>
    void connectResultTo(W *worker, void (R::*signal)(S...), const QByteArray &record, F deliver, bool marks = true);
    QHash<QByteArray, keptrows::Shown> shownRuns;

public:
    // No earlier good run is remembered: every page's next result is a first run (tests of one day's cases).
    void forgetShownRuns() { shownRuns.clear(); }
    // Whether the record's slot shows a result of a failed run (any source of it).
    bool showsFailedRun(const QByteArray &record) const;
    // Partial rows, from the runs that brought them (views/partialpages.h): the page and run of each result (by
    // record and source) that shows a failed run's answer (its rows, or none), the last run that brought rows to
    // each page, the run each page last said it shows, the page a worker's last start came from, and each page's mark.
    struct PartialShown
    {
        int page;
        quint64 run;
        bool rows;
    };
    QHash<QByteArray, PartialShown> partialShown;
    QHash<int, quint64> rowsRun;
    QHash<int, quint64> partialRunTold;
    QHash<const QObject *, int> startPages;
    QHash<int, QLabel *> partialMarks;
    // The page a result of the worker belongs to: the one its last start came from, else the page in view.
    int pageOfResult(const QObject *worker) const;
    void noteStart(const QObject *worker);
    // ==== end registry ====

    // ==== Page slots: one per page radio button (views/pages.cpp) ====
private slots:
    void on_radioButton_jx_toggled(bool checked);
    void on_radioButton_lbtt_toggled(bool checked);
    void on_radioButton_zrzt_toggled(bool checked);
    void on_radioButton_rq_toggled(bool checked);
    void on_radioButton_fk_toggled(bool checked);
    void on_radioButton_lhb_toggled(bool checked);
    void on_radioButton_bkld_toggled(bool checked);
    void on_radioButton_todayLy_toggled(bool checked);
    void on_radioButton_ztb_toggled(bool checked);
    void on_radioButton_zb_toggled(bool checked);
    void on_radioButton_dtb_toggled(bool checked);
    void on_radioButton_tck_toggled(bool checked);
    void on_radioButton_vrn_toggled(bool checked);
    void on_radioButton_sslh_toggled(bool checked);
    void on_radioButton_jjxg_toggled(bool checked);
    void on_radioButton_thszt_toggled(bool checked);
    void on_radioButton_jiucai_toggled(bool checked);
    void on_radioButton_qjtj_toggled(bool checked);
    void on_radioButton_hxlh_toggled(bool checked);
    void on_radioButton_lhxw_toggled(bool checked);
    void on_radioButton_yzdx_toggled(bool checked);
    void on_radioButton_csm_toggled(bool checked);
    void on_radioButton_pzld_toggled(bool checked);
    void on_radioButton_one_jx_toggled(bool checked);
    void on_radioButton_vrnzt_toggled(bool checked);
    void on_radioButton_ztgjj_toggled(bool checked);
    void on_radioButton_A_toggled(bool checked);
    void on_radioButton_yzdx2_toggled(bool checked);
    void on_radioButton_bkztld_toggled(bool checked);
    void on_radioButton_xgbzt_toggled(bool checked);
    void on_radioButton_bkztldxgb_toggled(bool checked);
    void on_radioButton_xgbrdjd_toggled(bool checked);
    void on_radioButton_jjqc_toggled(bool checked);
    void on_radioButton_thsztjj_toggled(bool checked);
    void on_radioButton_brxg_toggled(bool checked);
    void on_radioButton_aggdNum_toggled(bool checked);
    void on_radioButton_agvrnztyy_toggled(bool checked);
    void on_radioButton_ssdp_toggled(bool checked);
    void on_radioButton_bkdj_toggled(bool checked);
    void on_radioButton_fplztyy_toggled(bool checked);
    void on_radioButton_zdjk_toggled(bool checked);
    void on_radioButton_fxb_toggled(bool checked);
    void on_radioButton_scqx_toggled(bool checked);
    void on_radioButton_thslhb_toggled(bool checked);
    void on_radioButton_ssdd_toggled(bool checked);
    void on_radioButton_pmsl_toggled(bool checked);
    void on_radioButton_dcznxg_toggled(bool checked);
    void on_radioButton_ltjj_toggled(bool checked);
    void on_radioButton_jybkld_toggled(bool checked);
    void on_radioButton_tzrl_toggled(bool checked);
    void on_radioButton_jycyk_toggled(bool checked);
    void on_radioButton_ttxw_toggled(bool checked);
    void on_radioButton_zxg_toggled(bool checked);
    void on_radioButton_clszt_toggled(bool checked);
    void on_radioButton_jjfd_toggled(bool checked);
    void on_radioButton_thswcxg_toggled(bool checked);
    void on_radioButton_dpzb_toggled(bool checked);
public:
    // ==== end page slots ====

    // ==== Sorting, find in page and highlighting (sorting/) ====
public:
    // Every family's sort rows, added in one fixed order as the window is built (widget.cpp); adding them again
    // changes nothing.
    static void addSortRows();
    // The body of every sortTableByColumn<X> slot: the table's sort row, found by its description (the family's
    // <family>sort.cpp), says which rows, remembered column and column kinds it uses.
    void sortAndRefill(const TableDesc &table, int column);
    // The body of a ladder group's header slot; the clicked table is the parent of the sending header.
    void sortGroupAndRefill(const TableDesc &group, int column);
    // Fresh rows of a sortable table in the order of its remembered column and its header.
    QList<QStringList> sortReceived(const TableDesc &table, const QList<QStringList> &rows) const;
    QVector<QList<QStringList>> sortGroupReceived(const TableDesc &group,
                                                  const QVector<QList<QStringList>> &groups) const;
    QTableWidget *tableNamed(const QString &name) const;

    // Selects the first cell of the shown page's searched tables that contains text, letter case ignored.
    void findInPage(const QString &text);

    struct CellRef
    {
        QTableWidget *table = nullptr;
        int row = 0;
        int column = 0;
    };
    // Every non-empty cell text of the tables with the cells that show it; the seal-order page keeps one.
    static QHash<QString, QList<CellRef>> indexCellTexts(const QList<QTableWidget *> &tables);

    qint64 lastHighlightMs = 0;
    QList<int> highlightedItems;
    QVector<int> brxgHighlightRows;
    QHash<QString, QList<CellRef>> jjfdCodeIndex;
    QList<CellRef> jjfdHighlighted;

public slots:
    void on_pushButton_find_clicked();
    void yzdxlightSameText(QTableWidgetItem *item);
    void yzdxdetaillightSameText(QTableWidgetItem *item);
    void tcklightSameText(QTableWidgetItem *item);
    void tckmllightSameText(QTableWidgetItem *item);
    void lbttlightSameText(QTableWidgetItem *item);
    void xgbbkld2HighlightSameText(QTableWidgetItem *item);
    void jybkld2HighlightSameText(QTableWidgetItem *item);
    void bkztld2HighlightSameText(QTableWidgetItem *item);
    void highlightSameTextHxlh(QTableWidgetItem *item);
    void bkldxxhighlightSameText(const QTableWidgetItem *item);
    void rqbHighlightSameText(const QTableWidgetItem *item);
    void ltjjlightSameText(QTableWidgetItem *item);
    void jjfdTableCellClicked(QTableWidgetItem *item);
    void highlight(QString keyText);
    void clearAllHighlights();
    // ==== end sorting ====

    // ==== Limit-up pages 24 and 54 (limitup/vrnpages.cpp) ====
public:
    void buildVrnztPage(QWidget *page);
    void buildClsztPage(QWidget *page);
    // Both frames of page 24 carry the chosen day.
    void setVrnztTitles(const QString &day);

    QTableWidget *vrnztTable = nullptr;
    QTableWidget *vrnztPlateTable = nullptr;
    QTableWidget *clsztTable = nullptr;
    QTableWidget *clsztPlateTable = nullptr;
    class QGroupBox *vrnztGroupBox = nullptr;
    class QGroupBox *vrnztPlateGroupBox = nullptr;

    CLSZT *clsztWorker = nullptr;
    QThread *clsztThread = nullptr;

signals:
    void startclszt(QString dates, QString yesdates, bool ST, bool KC, bool CY, bool ZHUBAN);

public slots:
    void getvrnztFinished(QList<QStringList> data, QList<QStringList> bkdata);
    void vrnbkztShow(QTableWidgetItem *item);
    void sortTableByColumnVRNZT(int column);
    void getclsztFinished(QList<QStringList> bkdata, QList<QStringList> data, QMap<QString, QStringList> clsBkData);
    void clsbkztShow(QTableWidgetItem *item);
    void sortTableByColumnCLSZT(int column);
public:
    // ==== end pages 24 and 54 ====

    // ==== Limit-up pages 1 and 47 (limitup/ladderpages.cpp) ====
public:
    void buildLbttPage(QWidget *page);
    void buildLtjjPage(QWidget *page);
    // Fills one ladder table of page 47 as the display slot does and retitles its box with the row count;
    // group 0 holds today's heights, group 1 the failed ones.
    void fillLtjjTable(int group, int index, QTableWidget *table, const QList<QStringList> &rows);
    // The days page 1 sends, oldest first with the chosen day last: the ladder reads the last two.
    QStringList lbttDays(const QString &date, bool newest) const;

    QTableWidget *lbtt1Table = nullptr;
    QTableWidget *lbtt2Table = nullptr;
    QTableWidget *ltjj1Table = nullptr;
    QTableWidget *ltjj2Table = nullptr;
    QTableWidget *ltjj3Table = nullptr;
    QTableWidget *ltjj4Table = nullptr;
    QTableWidget *ltjjmoreTable = nullptr;
    QTableWidget *ltjj1_Table = nullptr;
    QTableWidget *ltjj2_Table = nullptr;
    QTableWidget *ltjj3_Table = nullptr;
    QTableWidget *ltjj4_Table = nullptr;
    QTableWidget *ltjjmore_Table = nullptr;
    QGroupBox *ltjj1GroupBox = nullptr;
    QGroupBox *ltjj2GroupBox = nullptr;
    QGroupBox *ltjj3GroupBox = nullptr;
    QGroupBox *ltjj4GroupBox = nullptr;
    QGroupBox *ltjjmoreGroupBox = nullptr;
    QGroupBox *ltjj1_GroupBox = nullptr;
    QGroupBox *ltjj2_GroupBox = nullptr;
    QGroupBox *ltjj3_GroupBox = nullptr;
    QGroupBox *ltjj4_GroupBox = nullptr;
    QGroupBox *ltjjmore_GroupBox = nullptr;
    // By height: one board, two, three, four, more.
    QList<QTableWidget *> ltjjTables1, ltjjTables2;
    QList<QGroupBox *> ltjjGroupBoxes1, ltjjGroupBoxes2;

    LBTT *lbttWorker = nullptr;
    QThread *lbttThread = nullptr;
    // Stays on the GUI thread; its thread only runs an empty loop.
    LTJJ *ltjjWorker = nullptr;
    QThread *ltjjThread = nullptr;
    // Whether the last run of each worker lost a reply: its counts and rates are incomplete.
    bool lbttFailed = false;
    bool ltjjFailed = false;

signals:
    void startLBTT(QStringList avaliableDate, bool jxNew);
    void startltjj(QString dates, bool jxNew);

public slots:
    void getLbttFinished(QList<QStringList> lbttData, QList<QStringList> dataLBTT, QString rateGD, QString rateFive,
                         QString rateFour, QString rateThree, QString rateTwo);
    void getLbttFailed();
    void getltjjFinished(QVector<QList<QStringList>> data1, QVector<QList<QStringList>> data2);
    void getltjjFailed();
    void sortTableByColumnLTJJ(int column);
    void sortTableByColumnLTJJ2(int column);
public:
    // ==== end pages 1 and 47 ====

    // ==== Limit-up pages 8, 9, 15 and 29 (limitup/poolpages.cpp) ====
public:
    void buildZtbPage(QWidget *page);
    void buildZhabanPage(QWidget *page);
    void buildThsztPage(QWidget *page);
    void buildXgbztPage(QWidget *page);
    // Page 29's start: the group boxes show the chosen day.
    void titleXgbztBoxes(const QString &date);

    QTableWidget *ztbTable = nullptr;
    QTableWidget *zhabanTable = nullptr;
    QTableWidget *thsztTable = nullptr;
    QTableWidget *xgbztTable = nullptr;
    QTableWidget *xgbztPlateTable = nullptr;
    QGroupBox *xgbztGroupBox = nullptr;
    QGroupBox *xgbztPlateGroupBox = nullptr;

    ZTB *ztbWorker = nullptr;
    ZHABAN *zhabanWorker = nullptr;
    THSZTJJ *thsztjjWorker = nullptr;
    XGBZT *xgbztWorker = nullptr;
    QThread *ztbThread = nullptr;
    QThread *zhabanThread = nullptr;
    QThread *thsztjjThread = nullptr;
    QThread *xgbztThread = nullptr;

signals:
    void startZtb(QString dates, bool jxNew);
    void startZhaBan(bool jxNew, QString dates, bool ST, bool KC, bool CY, bool ZHUBAN);
    void startthsztjj(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN);
    void startxgbzt(QString dates, QString yesDates, bool ST, bool KC, bool CY, bool ZHUBAN);

public slots:
    void getZtbFinished(QList<QStringList> data, QJsonObject ltgData);
    void getzhabanFinished(QList<QStringList> data);
    void getthsztjjFinished(QList<QStringList> data);
    void getxgbztFinished(QList<QStringList> data, QList<QStringList> bkdata);
    void xgbbkztShow(QTableWidgetItem *item);
    void sortTableByColumnZtb(int column);
    void sortTableByColumnZHABAN(int column);
    void sortTableByColumnTHSZTJJ(int column);
    void sortTableByColumnXGBZT(int column);
public:
    // ==== end pages 8, 9, 15 and 29 ====

    // ==== Limit-up pages 16, 36 and 39 (limitup/reasonpages.cpp) ====
public:
    void buildJcydPage(QWidget *page);
    void buildAgztyyPage(QWidget *page);
    void buildFplztyyPage(QWidget *page);

    QTableWidget *jcydTable = nullptr;
    QTableWidget *agztyyTable = nullptr;
    QTableWidget *fplztyyTable = nullptr;
    JCYDJX *jcydjxWorker = nullptr;
    QThread *jcydjxThread = nullptr;
    AGZTYY *agztyyWorker = nullptr;
    QThread *agztyyThread = nullptr;
    FPLZTYY *fplztyyWorker = nullptr;
    QThread *fplztyyThread = nullptr;
    // Set by the community worker's failure signal, read by the result that follows it.
    bool jcydjxFailedRun = false;

signals:
    void startJcydjx(QString datest, QString jyydCookies);
    void startagztyy(QJsonObject currentAgJson);
    void startfplztyy(QString date, bool jxNew);

public slots:
    void getagztyyFinished(QJsonObject data);
    void getfplztyyFinished(QList<QStringList> data);
    void getjcydjxFinished(QList<QStringList> data, int num, QStringList reasonDas);
    void getjcydjxFailed();
    // ==== end pages 16, 36 and 39 ====

    // ==== Limit-up pages 2, 10 and 23 (limitup/downpages.cpp) ====
public:
    void buildZrztPage(QWidget *page);
    void buildDtbPage(QWidget *page);
    void buildYzydjxPage(QWidget *page);

    QTableWidget *zrztTable = nullptr;
    QTableWidget *dtbTable = nullptr;
    QTableWidget *yzydjxTable = nullptr;

    ZRZT *zrztWorker = nullptr;
    QThread *zrztThread = nullptr;
    DTB *dtbWorker = nullptr;
    QThread *dtbThread = nullptr;
    YZYDJX *yzydjxWorker = nullptr;
    QThread *yzydjxThread = nullptr;
    // Set by the worker's failure signal, which arrives just before its empty result.
    bool yzydjxFailed = false;

signals:
    void startZrZt(bool ST, bool KC, bool CY, bool ZHUBAN, QString dates, bool jxNew);
    void startDtb(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN);
    void startyzydjx(QString dates);

public slots:
    void getZrztFinished(QList<QStringList> ZrztData);
    void getdtbFinished(QList<QStringList> data);
    void getyzydjxFinished(QList<QStringList> data);
    void getyzydjxFailed();
    void sortTableByColumnZRZT(int column);
    void sortTableByColumnDTB(int column);
public:
    // ==== end pages 2, 10 and 23 ====

    // ==== News, commentary, calendar, radar and industry pages 22, 50, 51, 52 and 57 (news/newspages.cpp) ====
public:
    void buildPzldPage(QWidget *page);
    void buildTzrlPage(QWidget *page);
    void buildJycykPage(QWidget *page);
    void buildTtxwPage(QWidget *page);
    void buildDpzbPage(QWidget *page);

    QGroupBox *pzldGroupBox = nullptr;
    QGroupBox *yzydGroupBox = nullptr;
    QGroupBox *dcydGroupBox = nullptr;
    QTableWidget *pzldtTable = nullptr;
    QTableWidget *yzydtTable = nullptr;
    QTableWidget *dcydggtTable = nullptr;
    QLabel *tzrlLabel = nullptr;
    QTextBrowser *tzrlBrowser = nullptr;
    QTableWidget *jycykTable = nullptr;
    QGroupBox *thsNewsGroupBox = nullptr;
    QGroupBox *vrnNewsGroupBox = nullptr;
    QGroupBox *dcNewsGroupBox = nullptr;
    QTextBrowser *thsNewsBrowser = nullptr;
    QTextBrowser *vrnNewsBrowser = nullptr;
    QTextBrowser *dcNewsBrowser = nullptr;
    QFrame *ttxwSeparator1 = nullptr;
    QFrame *ttxwSeparator2 = nullptr;
    QTableWidget *dpzbTable = nullptr;

    PZLD *pzldWorker = nullptr;
    QThread *pzldThread = nullptr;
    YZYD *yzydWorker = nullptr;
    QThread *yzydThread = nullptr;
    TZRL *tzrlWorker = nullptr;
    QThread *tzrlThread = nullptr;
    JYCYK *jycykWorker = nullptr;
    QThread *jycykThread = nullptr;
    TTXW *ttxwWorker = nullptr;
    QThread *ttxwThread = nullptr;
    DPZB *dpzbWorker = nullptr;
    QThread *dpzbThread = nullptr;

signals:
    void startpzld();
    void startyzyd();
    void starttzrl(QString dates);
    void startjycyk();
    void startttxw();
    void startdpzb(QString dates, bool jxNew);

public slots:
    void getpzldFinished(QList<QStringList> data, QString nowDates);
    void getyzydFinished(QList<QStringList> yzydData, QList<QStringList> dcydData);
    void sortTableByColumnYZYD(int column);
    void sortTableByColumnDCYD(int column);
    void gettzrlFinished(QJsonArray data);
    void getjycykFinished(QList<QStringList> data);
    void jycykClicked(QTableWidgetItem *item);
    void sortTableByColumnJYCYK(int column);
    void getttxwFinished(QList<QStringList> data1, QString status);
    void getdpzbFinished(QList<QList<QStringList>> data, QStringList commentList, QStringList timeList);
public:
    // ==== end pages 22, 50, 51, 52 and 57 ====

    // ==== Theme page 11 (news/themepage.cpp) ====
public:
    void buildTckPage(QWidget *page);
    void fillThemeStocks(QList<QStringList> rows, const QString &brief, const QFont &font);
    // The CSV button of the page exports the whole theme library through TCKLOAD.
    void exportThemeLibrary();

    QTableWidget *tckTable = nullptr;
    QTableWidget *tckmlTable = nullptr;
    QTableWidget *tck2hTable = nullptr;
    QTextEdit *tckTextEdit = nullptr;
    HtmlView *tckAxWidget = nullptr;
    TICAI *ticaiWorker = nullptr;
    QThread *ticaiThread = nullptr;
    TCGG *tcggWorker = nullptr;
    QThread *tcggThread = nullptr;
    TCKLOAD *tckloadWorker = nullptr;
    QThread *tckloadThread = nullptr;

signals:
    void startTck();
    void startTcgg(QString id);
    void starttckload(QStringList idList, QList<QStringList> tckData);

public slots:
    void gettcFinished(QList<QStringList> data, QStringList idList);
    void onSelectionChangedTck();
    void gettcggFinished(QList<QStringList> allData, int status, QString tckjj, QString tckhtml,
                         QList<QStringList> DataMlTck, QStringList ztCodeData);
    void gettcggFinished(QList<QStringList> data, QString tckjj, QString tckhtml, QList<QStringList> DataMlTck,
                         QStringList ztCodeData);
    void gettcggZFFinished(QJsonObject allzfObj);
    void sortTableByColumnTCK(int column);
    void sortTableByColumnTCKXF(int column);
public:
    // ==== end page 11 ====
    // ==== Review pictures and topics pages 12 and 21 (news/reviewpicturepage.cpp, news/topicpage.cpp) ====
public:
    void buildVrnPage(QWidget *page);
    void buildCsmPage(QWidget *page);
    // Page 12's start: the day's article when the review-date index lists one, the community's picture on a
    // trading day; a source without anything for the day is blanked.
    void startReviewPictures(const QString &date);

    HtmlView *ztfpAxWidget = nullptr;
    HtmlView *jcgsfpAxWidget = nullptr;
    QTableWidget *csmTable = nullptr;
    QTextEdit *csmDetailTextEdit = nullptr;
    // What each view asked for last and what the worker answered: an answer to an earlier request is not shown.
    QString ztfpRequested;
    QString ztfpAnsweredId;
    QString jcgsfpRequested;
    QString jcgsfpAnsweredDate;
    // What each view shows: an empty answer for another day blanks it, one for the same day keeps it.
    QString ztfpShownId;
    QString jcgsfpShownDate;
    QString csmxdRequested;
    QString csmxdAnsweredId;

    ZTFP *ztfpWorker = nullptr;
    QThread *ztfpThread = nullptr;
    JCGSFP *jcgsfpWorker = nullptr;
    QThread *jcgsfpThread = nullptr;
    CSM *csmWorker = nullptr;
    QThread *csmThread = nullptr;
    CSMXD *csmxdWorker = nullptr;
    QThread *csmxdThread = nullptr;

signals:
    void startZtfp(QString id);
    void startJcgsfp(QString dates, QString jyydCookies);
    void startcsm();
    void startcsmxd(QString id);

public slots:
    void getztfpAnswered(QString id);
    void getztfpFinished(QString data);
    void getjcgsfpAnswered(QString dates);
    void getjcgsfpFinished(QString data);
    void getcsmFinished(QList<QStringList> data, QStringList idList);
    void csmDetailClicked(int row, int column);
    void getcsmxdAnswered(QString id);
    void getcsmxdFinished(QString content);
public:
    // ==== end pages 12 and 21 ====

    // ==== Sentiment pages 3, 4 and 34 (sentiment/popularitypages.cpp, sentiment/newhighpages.cpp) ====
public:
    void buildZqfkPage(QWidget *page);
    void buildRqbPage(QWidget *page);
    void buildBrxgPage(QWidget *page);
    // Page 34's start: the seven days, newest first, as the day boxes' titles and the group request.
    void startBrxgDays(const QString &date, bool newest);
    void clearBrxgTables();

    QTableWidget *zqfktTable = nullptr;
    QTableWidget *rqbwctTable = nullptr;
    QTableWidget *rqbthstTable = nullptr;
    QTableWidget *rqbvrntTable = nullptr;
    QTableWidget *rqbtgbtTable = nullptr;
    QTableWidget *rqbtdxtTable = nullptr;
    // Page 34 by day index, newest day first; the page, its slots and its clicks use only these lists.
    QList<QTableWidget *> brxgTables, brxgxzTables1, brxgxzTables2;
    QList<QGroupBox *> brxgGroupBoxes;
    // The days of the last start: the result that arrives answers it (a superseded run never shows).
    QStringList brxgAskedDays;
    QGroupBox *brxgxzGroupBox = nullptr;
    QGroupBox *brxgxzAllGroupBox = nullptr;
    // The days and group of the last group click, and those the last detail result answers.
    QPair<QStringList, QString> brxgxzAsked, brxgxzAnswered;

    RQB *rqbWorker = nullptr;
    QThread *rqbThread = nullptr;
    FengKou *fengKouWorker = nullptr;
    QThread *fengKouThread = nullptr;
    BRXG *brxgWorker = nullptr;
    QThread *brxgThread = nullptr;
    BRXGXZ *brxgxzWorker = nullptr;
    QThread *brxgxzThread = nullptr;

signals:
    void startRqb();
    void startFengKou(bool ST, bool KC, bool CY, bool ZHUBAN, bool jxNew, QString dates);
    void startbrxg(QStringList dateList, bool jxNew);
    void startbrxgxz(QStringList dateList, QString code);

public slots:
    void getRqbFinished(QList<QStringList> rabData, QString signal);
    void getFengKouFinished(QList<QStringList> FengKouData);
    void sortTableByColumnZQFK(int column);
    void getbrxgFinished(QVariant data);
    void getbrxgxzAnswered(QStringList dateList, QString code);
    void getbrxgxzFinished(QVariant data1, QVariant data2);
    void brxgHighlightSameText(QTableWidgetItem *item);
    void brxgxzhlightSameText(QTableWidgetItem *item);
public:
    // ==== end pages 3, 4 and 34 ====
    // ==== Selection page 0 (sectors/jxpage.cpp) ====
public:
    void buildJxPage(QWidget *page);
    // The six-digit codes of myZxg.txt ("000000" left out); empty when the file cannot be read.
    QStringList loadWatchList();
    // A fresh GG worker on a fresh thread for one plate's stocks; both are deleted when it is done.
    void startPlateStocks(const QString &code);
    void clearJxTables();

    JX *jxWorker = nullptr;
    QThread *jxThread = nullptr;
    BFYY *bfyyWorker = nullptr;
    QThread *bfyyThread = nullptr;
    ZBK *zbkWorker = nullptr;
    QThread *zbkThread = nullptr;
    QLineEdit *jxStartTimeEdit = nullptr;
    QLineEdit *jxEndTimeEdit = nullptr;
    QPushButton *jxTimeRangeButton = nullptr;
    QPushButton *jxRestoreButton = nullptr;
    QVBoxLayout *jxTimeLayout = nullptr;
    // Set by the ranking worker's failure signal, read by the result that follows it.
    bool jxFailedRun = false;
    // The latest plate-stock request; per-request workers still alive.
    quint64 ggRequest = 0;
    int ggWorkersAlive = 0;

signals:
    void startJx(bool sx, bool ST, bool BJ, bool jxNew, QString dates, bool jxBegin, QString rsatrt, QString rend);
    void startbfyy(QString bkcode, QString dates, bool jxNew);
    void startZbk(QString code, bool jxNew, QString dates, bool jxBegin, QString rsatrt, QString rend);
    void startGg(QString code, bool ST, bool KC, bool CY, bool ZHUBAN, bool BJ, bool jxNew, QString dates,
                 bool jxBegin, QString rsatrt, QString rend);

public slots:
    void getJXdata(QList<QStringList> data, QStringList codeDataList, QJsonObject valueObj);
    void getjxFailed();
    void getjxNumTJFinished(QMap<QString, int> jsonObj);
    void getZBKdata(bool flag);
    void getZBKdata(QList<QStringList> dataAll, QStringList codeDataList);
    void getbfyyFinished(QString bfReason, QString ztNum);
    void getGGdata(QList<QStringList> GGData);
    void sortTableByColumnJX(int column);
    void sortTableByColumnZBK(int column);
    void sortTableByColumnGG(int column);
    void on_tableWidgetItemClicked(QTableWidgetItem *item);
    void onSelectionChanged();
    void onPageRefreshTimer();
    void jxbegin_endStartButton();
    void jxDelete_OnButton();
private:
    void connectJxTables();
public:
    // ==== end page 0 ====

    // ==== Sector pages 7 and 26 (sectors/leaderpages.cpp) ====
public:
    void buildJrlyPage(QWidget *page);
    void buildAgPage(QWidget *page);

    QTableWidget *jrlyTable = nullptr;
    QTableWidget *agTable = nullptr;
    LONGYIToday *longyiTodayWorker = nullptr;
    QThread *longyiTodayThread = nullptr;
    AG *agWorker = nullptr;
    QThread *agThread = nullptr;

signals:
    void startlongyiToday(QStringList codeList, QString dateNow, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);
    void startag(QJsonObject currentAgJson);

public slots:
    void getTodayLongyi(QList<QStringList> data);
    void getagFinished(QList<QStringList> data);
    void sortTableByColumnJRLY(int column);
public:
    // ==== end pages 7 and 26 ====

    // ==== Interval statistics page 17 (sectors/intervalpage.cpp) ====
public:
    void buildQjtjPage(QWidget *page);
    // The two edits' limits and the range of the two newest trading days, set without starting anything.
    void setQjtjRange();
    // The trading days from start to end, both included; 0 when the end is no trading day.
    int qjtjTradingDays(const QString &start, const QString &end) const;

    QTableWidget *qjtjbkTable = nullptr;
    QTableWidget *qjtjzbTable = nullptr;
    QDateEdit *qjtjStartDateEdit = nullptr;
    QDateEdit *qjtjEndDateEdit = nullptr;
    CustomCalendar *qjtjStartCalendar = nullptr;
    CustomCalendar *qjtjEndCalendar = nullptr;
    QLineEdit *qjtjDaysEdit = nullptr;
    QPushButton *qjtjAllStocksButton = nullptr;
    QGroupBox *qjtjPlateGroupBox = nullptr;
    QGroupBox *qjtjStockGroupBox = nullptr;
    QJTJ *qjtjWorker = nullptr;
    QThread *qjtjThread = nullptr;
    // The latest stock request; per-request workers still alive.
    quint64 qjtjggRequest = 0;
    int qjtjggWorkersAlive = 0;

signals:
    void startQjtj(QString startDate, QString endDate, bool jxNew);
    void startqjtjgg(QString bkCode, QString startDate, QString endDate, bool jxNew, QString status);

public slots:
    void getqjtjFinished(QList<QStringList> data);
    void getqjtjggFinished(QList<QStringList> data);
    void sortTableByColumnQJTJBK(int column);
    void sortTableByColumnQJTJGG(int column);
    void getQjtjGG(QString status);
    void onQjtjAllMarketClicked();
    void onSelectionChangedQjtj();
    void updatePageContentStart(QDate date);
    void updatePageContentEnd(QDate date);
private:
    void rangeChanged(QDateEdit *changed, const QString &start, const QString &end);
public:
    // ==== end page 17 ====
    // ==== Plate rotation pages 6, 28, 30 and 49 (sectors/rotationpages.cpp) ====
public:
    void buildBkldPage(QWidget *page);
    void buildBkztldPage(QWidget *page);
    void buildXgbbkldPage(QWidget *page);
    void buildJybkldPage(QWidget *page);
    // The trading days from date back, newest first, at most count of them (-1: all); empty for a day not known.
    QStringList daysBackFrom(const QString &date, int count) const;
    // The count newest trading days, newest first.
    QStringList newestDays(int count) const;

    // Page 6: the rotation tables by day, newest day first, and the detail table under each.
    QList<QTableWidget *> bkldTables, bkldxxTables;
    QTableWidget *bkztldTable = nullptr;
    QTableWidget *bkztld2Table = nullptr;
    QTableWidget *xgbbkldTable = nullptr;
    QTableWidget *xgbbkld2Table = nullptr;
    QTableWidget *jybkldTable = nullptr;
    QTableWidget *jybkld2Table = nullptr;
    // The plate pairs of the last accepted rotation click, and those the last detail result answers.
    QList<QStringList> bkldxxAsked, bkldxxAnswered;

    class BKLD *bkldWorker = nullptr;
    QThread *bkldThread = nullptr;
    class BKLDXX *bkldxxWorker = nullptr;
    QThread *bkldxxThread = nullptr;
    class BKZTLD *bkztldWorker = nullptr;
    QThread *bkztldThread = nullptr;
    class XGBBKLD *xgbbkldWorker = nullptr;
    QThread *xgbbkldThread = nullptr;
    class JYBKLD *jybkldWorker = nullptr;
    QThread *jybkldThread = nullptr;

signals:
    void startBKLD(QStringList avaliableDate, bool jxNew);
    void startbkldxx(QStringList jxcodeList, QStringList dateList, QStringList boolList);
    void startbkztld(QStringList dateList, bool jxNew);
    void startxgbbkld(QStringList dateList);
    void startjybkld(QStringList dateList);

public slots:
    void getbkldFinished(QList<QStringList> data);
    void getbkldxxAnswered(QStringList jxcodeList, QStringList dateList, QStringList boolList);
    void getbkldxxFinished(QVector<QList<QStringList>> data1);
    void highlightSameText(const QTableWidgetItem *item);
    void getbkztldFinished(QList<QStringList> data, QJsonObject jsonObj);
    void getxgbbkldFinished(QList<QStringList> data, QJsonObject jsonObj);
    void getjybkldFinished(QList<QStringList> data, QJsonObject jsonObj);
    void bkztldHighlightSameText(QTableWidgetItem *item);
    void xgbbkldHighlightSameText(QTableWidgetItem *item);
    void jybkldHighlightSameText(QTableWidgetItem *item);
private:
    // The two tables in a splitter: the one of `lowerIsMain` gets the room for its ten rows.
    void buildRotationPair(QWidget *page, QTableWidget *&upper, QTableWidget *&lower, const QString &word,
                           bool markBeforeLinks, bool lowerIsMain);
public:
    // ==== end pages 6, 28, 30 and 49 ====
    // ==== Plate pages 31, 37 and 38 (sectors/platepages.cpp) ====
public:
    void buildXgbrdjdPage(QWidget *page);
    void titleXgbrdjdBoxes(const QString &date);

    QTableWidget *xgbrdjdTable = nullptr;
    QTableWidget *xgbrdjdPlateTable = nullptr;
    QGroupBox *xgbrdjdGroupBox = nullptr;
    QGroupBox *xgbrdjdPlateGroupBox = nullptr;
    XGBRDJD *xgbrdjdWorker = nullptr;
    QThread *xgbrdjdThread = nullptr;
    void buildSsdpPage(QWidget *page);
    void buildBkdjPage(QWidget *page);
    void collectCheckedPlates();

    QGroupBox *ssdpGroupBox = nullptr;
    QGroupBox *jjypGroupBox = nullptr;
    QTableWidget *ssdpbkTable = nullptr;
    QTableWidget *ssdpggTable = nullptr;
    QTableWidget *ssdpjjypTable = nullptr;
    SSDP *ssdpWorker = nullptr;
    QThread *ssdpThread = nullptr;
    SSDPGG *ssdpggWorker = nullptr;
    QThread *ssdpggThread = nullptr;
    // The plate last clicked and the plate the stock list last answered.
    QString ssdpggRequested;
    QString ssdpggAnsweredCode;

    QTableWidget *bkdjTable = nullptr;
    QVBoxLayout *bkdjPlateLayout = nullptr;
    QLineEdit *bkdjNamesEdit = nullptr;
    QPushButton *bkdjStartButton = nullptr;
    QList<QCheckBox *> bkdjbkCheckBoxes;
    QStringList bkdjSelectedCodes;
    BKDJBK *bkdjbkWorker = nullptr;
    QThread *bkdjbkThread = nullptr;
    BKDJ *bkdjWorker = nullptr;
    QThread *bkdjThread = nullptr;

signals:
    void startxgbrdjd(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN);
    void startssdp();
    void startssdpgg(QString dates, QString bkCode, bool ST, bool KC, bool CY, bool ZHUBAN);
    void startbkdjbk(QString dates, bool jxNew);
    void startbkdj(QString stockids, bool ST, bool KC, bool CY, bool ZHUBAN);

public slots:
    void getxgbrdjdFinished(QList<QStringList> data, QList<QStringList> bkztData);
    void rdjdBKShow(QTableWidgetItem *item);
    void sortTableByColumnXGBRDJD(int column);
    void getssdpFinished(QList<QStringList> ssdpbkData, QList<QStringList> ssdpggData,
                         QList<QStringList> ssdpjjypData);
    void ssdpSelectChanged(const QModelIndex &index);
    void getssdpggAnswered(QString bkCode);
    void getssdpggFinished(QList<QStringList> data);
    void sortTableByColumnssdpBK(int column);
    void sortTableByColumnssdpGG(int column);
    void sortTableByColumnjjyp(int column);
    void getbkdjbkFinished(QList<QStringList> allData);
    void bkdjData();
    void getbkdjFinished(QList<QStringList> allData);
    void sortTableByColumnBKDJ(int column);
public:
    // ==== end pages 31, 37 and 38 ====

    // ==== Screening pages 33 and 35 and the stock search (screening/scanresultpages.cpp, screening/searchdialog.cpp) ====
public:
    void buildTdxslbPage(QWidget *page);
    void buildAggdrsPage(QWidget *page);

    QTableWidget *tdxslbTable = nullptr;
    QTableWidget *aggdrsTable = nullptr;
    TDXSLB *tdxslbWorker = nullptr;
    QThread *tdxslbThread = nullptr;
    AGGDRS *aggdrsWorker = nullptr;
    QThread *aggdrsThread = nullptr;
    SOUSUO *sousuoWorker = nullptr;
    QThread *sousuoThread = nullptr;

signals:
    void starttdxslb(QJsonObject currentAgJson);
    void startaggdrs(QJsonObject currentAgJson);
    void startsousuo(QString name);

public slots:
    void getsousuoFinished(QJsonObject obj);
    void gettdxslbFinished(QList<QStringList> data);
    void getaggdrsFinished(QList<QStringList> data);
    void sortTableByColumntdxslb(int column);
    void sortTableByColumnaggdrs(int column);
public:
    // ==== end pages 33 and 35 ====

    // ==== Sentiment pages 41, 42 and 45 (sentiment/reviewpages.cpp, sentiment/moodpage.cpp) ====
public:
    void buildFxbPage(QWidget *page);
    void buildScqxPage(QWidget *page);
    void buildPmslPage(QWidget *page);
    // Page 42's start: the nine series switches from select.ini, the boxes ticked to match.
    void loadScqxSwitches();
    // Connected to the hover of the nine point series; the sender names the series.
    void onScqxPointHovered(const QPointF &point, bool state);
    void switchScqxSeries(int index, int state);

    QTableWidget *fxbTable = nullptr;
    QTableWidget *pmldTable = nullptr;
    QTableWidget *kqxyTable = nullptr;
    QGroupBox *pmldGroupBox = nullptr;
    QGroupBox *kqxyGroupBox = nullptr;
    QtCharts::QChart *scqxChart = nullptr;
    QtCharts::QChartView *scqxChartView = nullptr;
    QtCharts::QCategoryAxis *scqxAxisX = nullptr;
    QtCharts::QValueAxis *scqxAxisY = nullptr;
    QCheckBox *checkBox_szbl = nullptr;
    QCheckBox *checkBox_dbcrcgl = nullptr;
    QCheckBox *checkBox_dmqx = nullptr;
    QCheckBox *checkBox_drqx = nullptr;
    QCheckBox *checkBox_lbjs = nullptr;
    QCheckBox *checkBox_ztjs = nullptr;
    QCheckBox *checkBox_dtjs = nullptr;
    QCheckBox *checkBox_ylgd = nullptr;
    QCheckBox *checkBox_zxgd = nullptr;
    QtCharts::QLineSeries *szblSeries = nullptr, *dbcrcglSeries = nullptr, *dmqxSeries = nullptr,
                          *drqxSeries = nullptr, *lbjsSeries = nullptr, *ztjsSeries = nullptr, *dtjsSeries = nullptr,
                          *ylgdSeries = nullptr, *zxgdSeries = nullptr;
    QtCharts::QScatterSeries *szblPoints = nullptr, *dbcrcglPoints = nullptr, *dmqxPoints = nullptr,
                             *drqxPoints = nullptr, *lbjsPoints = nullptr, *ztjsPoints = nullptr,
                             *dtjsPoints = nullptr, *ylgdPoints = nullptr, *zxgdPoints = nullptr;
    QLabel *scqxPopupLabel = nullptr;

    FXB *fxbWorker = nullptr;
    QThread *fxbThread = nullptr;
    SCQX *scqxWorker = nullptr;
    QThread *scqxThread = nullptr;
    PMSL *pmslWorker = nullptr;
    QThread *pmslThread = nullptr;

signals:
    void startfxb(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);
    void startscqx(QString dates, bool jxNew);
    void startpmsl(QString dates, bool jxNew);

public slots:
    void getfxbFinished(QList<QStringList> allData);
    void sortTableByColumnFXB(int column);
    void getscqxFinished(QList<QStringList> allData);
    void getpmslFinished(QList<QStringList> pmlddata, QList<QStringList> kqxydata);
    void onCheckBox_szbl_StateChanged(int state);
    void onCheckBox_dbcrcgl_StateChanged(int state);
    void onCheckBox_dmqx_StateChanged(int state);
    void onCheckBox_drqx_StateChanged(int state);
    void onCheckBox_lbjs_StateChanged(int state);
    void onCheckBox_ztjs_StateChanged(int state);
    void onCheckBox_dtjs_StateChanged(int state);
    void onCheckBox_ylgd_StateChanged(int state);
    void onCheckBox_zxgd_StateChanged(int state);
public:
    // ==== end pages 41, 42 and 45 ====
    // ==== Fund-flow page 44 (sentiment/fundflowpage.cpp) ====
public:
    void buildSsddPage(QWidget *page);

    QGroupBox *zlzjtsGroupBox = nullptr;
    QTableWidget *zlzjtsTable = nullptr;
    QGroupBox *ssddGroupBox = nullptr;
    QLabel *ssddCodeLabel = nullptr;
    QLabel *ssddFilterLabel = nullptr;
    QComboBox *ssddAmountCombo = nullptr;
    QPushButton *ssddStartButton = nullptr;
    QPushButton *ssddStopButton = nullptr;
    QTableWidget *ssddTable = nullptr;

    ZLZJTS *zlzjtsWorker = nullptr;
    QThread *zlzjtsThread = nullptr;
    // The stock list the whole-market scans walk, made from the same quote list (views/stocklist.cpp).
    StockList *stockListWorker = nullptr;
    QThread *stockListThread = nullptr;
    bool stockListMaking = false;
    // Asked for by hand: its end tells how many stocks it read and when.
    bool stockListAsked = false;
    SSDD *ssddWorker = nullptr;
    QThread *ssddThread = nullptr;

signals:
    void startzlzjts(QString types);
    void startStockList();
    // The list's making ended, made or not.
    void stockListDone();
    void startssdd(int types, QString code);

public slots:
    void getzlzjtsFinished(QList<QStringList> allData);
    void getzlzjtsFinished(QJsonObject allData);
    void makeStockList();
    // At start: a list missing or older than a trading week is made again, off the start-up.
    void makeStockListIfOld();
    void getStockListFinished(QJsonObject stocks, bool written);
    void handleOptionGPLB();
    void sortTableByColumnZLZJTS(int column);
    void getssddFinished(QList<QStringList> allData);
    void ssddData();
    void on_zlzjtsClicked(QTableWidgetItem *item);
public:
    // ==== end page 44 ====
    // ==== Screening pages 46 and 56 (screening/screeningpages.cpp) ====
public:
    void buildDcznxgPage(QWidget *page);
    void buildThswcxgPage(QWidget *page);

    QLabel *dcznxgLabel = nullptr;
    QPushButton *dcznxgButton = nullptr;
    QGroupBox *dcznxgGroupBox = nullptr;
    QTableWidget *dcznxgTable = nullptr;
    QGroupBox *dcssggPlateGroupBox = nullptr;
    QTableWidget *dcssggTable = nullptr;
    QGroupBox *dcssggReasonGroupBox = nullptr;
    QTextEdit *dcssggTextEdit = nullptr;
    QLabel *thswcxgLabel = nullptr;
    QPushButton *thswcxgButton = nullptr;
    QGroupBox *thswcxgGroupBox = nullptr;
    QTableWidget *thswcxgTable = nullptr;
    DCZNXG *dcznxgWorker = nullptr;
    QThread *dcznxgThread = nullptr;
    THSWCXG *thswcxgWorker = nullptr;
    QThread *thswcxgThread = nullptr;
    DCGGSS *dcggssWorker = nullptr;
    QThread *dcggssThread = nullptr;
    // A query is under way: the Return key and the refresh timer start no second one until its result is shown.
    bool dcznxgRunning = false;
    bool thswcxgRunning = false;

signals:
    void startdcznxg(QString text);
    void startthswcxg(QString text);
    void startdcssgg(QString code);

public slots:
    void dcznxgData();
    void thswcxgData();
    void getdcznxgFinished(QList<QStringList> allData, QStringList titleList);
    void getthswcxgFinished(QList<QStringList> allData, QStringList titleList);
    void onDcznxgRowClicked(QTableWidgetItem *item);
    void getdcssggFinished(QList<QStringList> ssbkData, QStringList allReasonData);
public:
    // ==== end pages 46 and 56 ====

    // ==== Call-auction pages 14 and 55 (auction/auctionpages.cpp) ====
public:
    void buildJjxgPage(QWidget *page);
    void buildJjfdPage(QWidget *page);
    // Page 14 asks for the previous trading day's limit-up list without waiting for it; the auction result that
    // arrives while it loads is shown once it is in.
    void fetchHistoryLimitUpList(QString date);
    void requestHistoryLimitUpPage(int run, const QString &day, int page);
    void onHistoryLimitUpListReply(QNetworkReply *reply, int run, const QString &day, int page);
    void finishHistoryLimitUpList();
    void showJingjia(const QList<QStringList> &data, const QMap<QString, int> &frequencyMap);
    void showWaitingJingjia();
    // Page 55's start: the five newest trading days, newest first.
    void startJjfdDays();

    QTableWidget *jjxgPlateTable = nullptr;
    QTableWidget *jjfdTable = nullptr;
    QTableWidget *jjfd2Table = nullptr;
    QTableWidget *jjfd3Table = nullptr;
    QTableWidget *jjfd4Table = nullptr;
    QTableWidget *jjfd5Table = nullptr;
    QList<QTableWidget *> jjfdTables;
    bool hisLimitUpLoading = false;
    int hisLimitUpRun = 0;
    QJsonArray hisLimitUpPrevious;
    QNetworkAccessManager *hisLimitUpManager = nullptr;
    bool jingjiaWaiting = false;
    QList<QStringList> waitingJingjiaRows;
    QMap<QString, int> waitingJingjiaCounts;
    // The day of the list asked for, and whether that list came whole (a tick then asks nothing again).
    QString hisLimitUpDay;
    bool hisLimitUpComplete = false;
    bool hisLimitUpFailed = false;
    // A result waits for the list at most this long, then shows with column 5 empty until the list comes.
    static constexpr int JINGJIA_LIST_WAIT_MS = 5000;
    class QTimer *jingjiaWaitTimer = nullptr;
    bool jingjiaShownWithoutList = false;
    QList<QStringList> shownJingjiaRows;
    QMap<QString, int> shownJingjiaCounts;

    JINGJIA *jingjiaWorker = nullptr;
    JJFD *jjfdWorker = nullptr;
    QThread *jjfdThread = nullptr;

signals:
    void startjjfd(QStringList dateList);

public slots:
    void getjingjiaFinished(QList<QStringList> data, QMap<QString, int> frequencyMap);
    void jjxgbkztShow(QTableWidgetItem *item);
    void sortTableByColumnJINGJIA(int column);
    void getjjfdFinished(QList<QList<QStringList>> allData, QList<QStringList> codeData);
public:
    // ==== end pages 14 and 55 ====
    // ==== Call-auction pages 25 and 32 (auction/grabpages.cpp) ====
public:
    void buildZtgjjPage(QWidget *page);
    void buildJjqcPage(QWidget *page);

    QTableWidget *ztgjjTable = nullptr;
    QTableWidget *bkjjydTable = nullptr;
    QTableWidget *ggjjydTable = nullptr;
    QTableWidget *wpqcTable = nullptr;
    QGroupBox *bkjjydGroupBox = nullptr;
    QGroupBox *ggjjydGroupBox = nullptr;
    QGroupBox *jjjesxGroupBox = nullptr;
    QGroupBox *wpqcGroupBox = nullptr;

    ZTGJJ *ztgjjWorker = nullptr;
    QThread *ztgjjThread = nullptr;
    JJQC *jjqcWorker = nullptr;
    QThread *jjqcThread = nullptr;
    JJJESX *jjjesxWorker = nullptr;
    QThread *jjjesxThread = nullptr;

signals:
    void startztgjj(QString dates, bool jxNew);
    void startjjqc(QString dates, bool jxNew);
    void startjjjesx(int filter, QString dates, bool jxNew, QString code);

public slots:
    void getztgjjFinished(QList<QStringList> data);
    void sortTableByColumnZTGJJ(int column);
    void getjjqcFinished(QList<QStringList> bkjjData, QList<QStringList> ggjjData, QList<QStringList> wpqcData);
    void bkjjydClickedChange();
    void getjjjesxFinished(QList<QStringList> data);
    void sortTableByColumnBKJJYD(int column);
    void sortTableByColumnGGJJYD(int column);
    void sortTableByColumnJJJESX(int column);
    void sortTableByColumnWPQC(int column);
public:
    // ==== end pages 25 and 32 ====
    // ==== Key monitoring page 40 and watch-list page 53 (screening/monitorpage.cpp, screening/watchlistpage.cpp) ====
public:
    void buildZdjkPage(QWidget *page);
    void buildZxgPage(QWidget *page);
    // Page 48 stays empty: nothing selects it.
    void buildUnusedPage(QWidget *page);
    // The row of zxgTable whose delete button this is gives the code to remove.
    void deleteWatchListRow(QWidget *button);
    bool confirmWatchListClear();

    class QGroupBox *zdjkssGroupBox = nullptr;
    class QGroupBox *zdjkhisGroupBox = nullptr;
    class QGroupBox *wxhjGroupBox = nullptr;
    QTableWidget *zdjkssTable = nullptr;
    QTableWidget *zdjkhisTable = nullptr;
    QTableWidget *wxhjTable = nullptr;
    QPushButton *zxgImportButton = nullptr;
    QPushButton *zxgClearButton = nullptr;
    QPushButton *zxgColorButton = nullptr;
    QTableWidget *zxgTable = nullptr;
    QVBoxLayout *unusedPageLayout = nullptr;
    // Answers the question before the watch list is cleared; unset: a question box. Tests set it.
    std::function<bool(const QString &)> confirmClearWatchList;

    ZDJK *zdjkWorker = nullptr;
    QThread *zdjkThread = nullptr;
    ZXG *zxgWorker = nullptr;
    QThread *zxgThread = nullptr;

signals:
    void startzdjk(bool ST, bool KC, bool CY, bool ZHUBAN);
    void startzxg(QStringList zxgList);

public slots:
    void getzdjkFinished(QList<QStringList> allData, QList<QStringList> allHisData, QList<QStringList> allWhData);
    void getzxgFinished(QList<QStringList> data);
    void removeWatchListCode(QString code);
    void clearWatchList();
    void openWatchListInput();
    void zxgSaveOK();
public:
    // ==== end pages 40 and 53 ====

    // ==== Terminal linkage (linkage/): link slots, broadcast, window finders and typing ====
public:
    // The body of every link slot: the slot's row in its terminal's link table (linkage/linkrules.cpp) says which
    // table, cell and cut give the code.
    void linkItemClicked(Terminal terminal, const QByteArray &slot, QTableWidgetItem *item);
    void linkCellClicked(Terminal terminal, const QByteArray &slot, int row, int column);
    QCheckBox *linkBox(Terminal terminal) const;
    // Minute and daily chart pictures of a linked stock while the chart option is on.
    void showStockChartPopup(QString code);

    TerminalLinker terminalLinker;

public slots:
    void broadcast_stock_code(QString message_type, QString stock_code);
    QString getProcessPathFromHWND(quintptr window);
    void on_table3WidgetItemClicked(QTableWidgetItem *item);
    void on_table3WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_table3WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_table3WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_tckmlWidgetItemClicked(QTableWidgetItem *item);
    void on_tckmlWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_tckmlWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_tckmlWidgetItemClickedDFCF(QTableWidgetItem *item);
    // The stock grid links the cell clicked, by row and column.
    void on_tck2hWidgetItemClicked(int row, int column);
    void on_tck2hWidgetItemClickedTHS(int row, int column);
    void on_tck2hWidgetItemClickedZNZ(int row, int column);
    void on_tck2hWidgetItemClickedDFCF(int row, int column);
    void on_ltjj1WidgetItemClicked(QTableWidgetItem *item);
    void on_ltjj1WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ltjj1WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ltjj1WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ltjj1_WidgetItemClicked(QTableWidgetItem *item);
    void on_ltjj1_WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ltjj1_WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ltjj1_WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ltjj2WidgetItemClicked(QTableWidgetItem *item);
    void on_ltjj2WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ltjj2WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ltjj2WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ltjj2_WidgetItemClicked(QTableWidgetItem *item);
    void on_ltjj2_WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ltjj2_WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ltjj2_WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ltjj3WidgetItemClicked(QTableWidgetItem *item);
    void on_ltjj3WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ltjj3WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ltjj3WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ltjj3_WidgetItemClicked(QTableWidgetItem *item);
    void on_ltjj3_WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ltjj3_WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ltjj3_WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ltjj4WidgetItemClicked(QTableWidgetItem *item);
    void on_ltjj4WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ltjj4WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ltjj4WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ltjj4_WidgetItemClicked(QTableWidgetItem *item);
    void on_ltjj4_WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ltjj4_WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ltjj4_WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ltjjmoreWidgetItemClicked(QTableWidgetItem *item);
    void on_ltjjmoreWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ltjjmoreWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ltjjmoreWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ltjjmore_WidgetItemClicked(QTableWidgetItem *item);
    void on_ltjjmore_WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ltjjmore_WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ltjjmore_WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_thsztWidgetItemClicked(QTableWidgetItem *item);
    void on_thsztWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_thsztWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_thsztWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_zrztWidgetItemClicked(QTableWidgetItem *item);
    void on_zrztWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_zrztWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_zrztWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_dtbWidgetItemClicked(QTableWidgetItem *item);
    void on_dtbWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_dtbWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_dtbWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_lbtt1WidgetItemClicked(QTableWidgetItem *item);
    void on_lbtt1WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_lbtt1WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_lbtt1WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_lbtt2WidgetItemClicked(QTableWidgetItem *item);
    void on_lbtt2WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_lbtt2WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_lbtt2WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_clsztWidgetItemClicked(QTableWidgetItem *item);
    void on_clsztWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_clsztWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_clsztWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_fplztyyWidgetItemClicked(QTableWidgetItem *item);
    void on_fplztyyWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_fplztyyWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_fplztyyWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ztbWidgetItemClicked(QTableWidgetItem *item);
    void on_ztbWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ztbWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ztbWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_vrnztWidgetItemClicked(QTableWidgetItem *item);
    void on_vrnztWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_vrnztWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_vrnztWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_xgbztWidgetItemClicked(QTableWidgetItem *item);
    void on_xgbztWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_xgbztWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_xgbztWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_zhabanWidgetItemClicked(QTableWidgetItem *item);
    void on_zhabanWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_zhabanWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_zhabanWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_agztyyWidgetItemClicked(QTableWidgetItem *item);
    void on_agztyyWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_agztyyWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_agztyyWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_yzydjxWidgetItemClicked(QTableWidgetItem *item);
    void on_yzydjxWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_yzydjxWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_yzydjxWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_jcydWidgetItemClicked(QTableWidgetItem *item);
    void on_jcydWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_jcydWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_jcydWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_zqfktWidgetItemClicked(QTableWidgetItem *item);
    void on_zqfktWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_zqfktWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_zqfktWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_rqbwctWidgetItemClicked(QTableWidgetItem *item);
    void on_rqbwctWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_rqbwctWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_rqbwctWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_rqbthstWidgetItemClicked(QTableWidgetItem *item);
    void on_rqbthstWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_rqbthstWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_rqbthstWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_rqbvrntWidgetItemClicked(QTableWidgetItem *item);
    void on_rqbvrntWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_rqbvrntWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_rqbvrntWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_rqbtgbtWidgetItemClicked(QTableWidgetItem *item);
    void on_rqbtgbtWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_rqbtgbtWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_rqbtgbtWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_rqbtdxtWidgetItemClicked(QTableWidgetItem *item);
    void on_rqbtdxtWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_rqbtdxtWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_rqbtdxtWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_yzlhWidgetItemClicked(QTableWidgetItem *item);
    void on_yzlhWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_yzlhWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_yzlhWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_hxlhbkWidgetItemClicked(QTableWidgetItem *item);
    void on_hxlhbkWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_hxlhbkWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_hxlhbkWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_hxlhscdxWidgetItemClicked(QTableWidgetItem *item);
    void on_hxlhscdxWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_hxlhscdxWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_hxlhscdxWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_hxlhWidgetItemClicked(QTableWidgetItem *item);
    void on_hxlhWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_hxlhWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_hxlhWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_lhxwtWidgetItemClicked(QTableWidgetItem *item);
    void on_lhxwtWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_lhxwtWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_lhxwtWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_thslhbWidgetItemClicked(QTableWidgetItem *item);
    void on_thslhbWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_thslhbWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_thslhbWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_sslhWidgetItemClicked(QTableWidgetItem *item);
    void on_sslhWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_sslhWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_sslhWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_yzdxtWidgetItemClicked(QTableWidgetItem *item);
    void on_yzdxtWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_yzdxtWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_yzdxtWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_yzdxDetailtWidgetItemClicked(QTableWidgetItem *item);
    void on_yzdxDetailtWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_yzdxDetailtWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_yzdxDetailtWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_yzdx2WidgetItemClicked(QTableWidgetItem *item);
    void on_yzdx2WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_yzdx2WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_yzdx2WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_fxbWidgetItemClicked(QTableWidgetItem *item);
    void on_fxbWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_fxbWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_fxbWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_zlzjtsWidgetItemClicked(QTableWidgetItem *item);
    void on_zlzjtsWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_zlzjtsWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_zlzjtsWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_jrlyWidgetItemClicked(QTableWidgetItem *item);
    void on_jrlyWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_jrlyWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_jrlyWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_qjtjzbWidgetItemClicked(QTableWidgetItem *item);
    void on_qjtjzbWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_qjtjzbWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_qjtjzbWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_agWidgetItemClicked(QTableWidgetItem *item);
    void on_agWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_agWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_agWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_bkld9WidgetItemClicked(QTableWidgetItem *item);
    void on_bkld9WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_bkld10WidgetItemClicked(QTableWidgetItem *item);
    void on_bkld10WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_bkld11WidgetItemClicked(QTableWidgetItem *item);
    void on_bkld11WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_bkld12WidgetItemClicked(QTableWidgetItem *item);
    void on_bkld12WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_bkld13WidgetItemClicked(QTableWidgetItem *item);
    void on_bkld13WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_bkld14WidgetItemClicked(QTableWidgetItem *item);
    void on_bkld14WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_bkld15WidgetItemClicked(QTableWidgetItem *item);
    void on_bkld15WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_bkld16WidgetItemClicked(QTableWidgetItem *item);
    void on_bkld16WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_bkztld2WidgetItemClicked(QTableWidgetItem *item);
    void on_bkztld2WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_bkztld2WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_bkztld2WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_xgbbkld2WidgetItemClicked(QTableWidgetItem *item);
    void on_xgbbkld2WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_xgbbkld2WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_xgbbkld2WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_jybkld2WidgetItemClicked(QTableWidgetItem *item);
    void on_jybkld2WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_jybkld2WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_jybkld2WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_xgbrdjdWidgetItemClicked(QTableWidgetItem *item);
    void on_xgbrdjdWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_xgbrdjdWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_xgbrdjdWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ssdpggWidgetItemClicked(QTableWidgetItem *item);
    void on_ssdpggWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ssdpggWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ssdpggWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ssdpjjypWidgetItemClicked(QTableWidgetItem *item);
    void on_ssdpjjypWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ssdpjjypWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ssdpjjypWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_bkdjWidgetItemClicked(QTableWidgetItem *item);
    void on_bkdjWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_bkdjWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_bkdjWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_tdxslbWidgetItemClicked(QTableWidgetItem *item);
    void on_tdxslbWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_tdxslbWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_tdxslbWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_aggdrsWidgetItemClicked(QTableWidgetItem *item);
    void on_aggdrsWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_aggdrsWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_aggdrsWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_pmldWidgetItemClicked(QTableWidgetItem *item);
    void on_pmldWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_pmldWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_pmldWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_kqxyWidgetItemClicked(QTableWidgetItem *item);
    void on_kqxyWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_kqxyWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_kqxyWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_dcznxgWidgetItemClicked(QTableWidgetItem *item);
    void on_dcznxgWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_dcznxgWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_dcznxgWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_thswcxgWidgetItemClicked(QTableWidgetItem *item);
    void on_thswcxgWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_thswcxgWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_thswcxgWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_brxgxz1WidgetItemClicked(QTableWidgetItem *item);
    void on_brxgxz1WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_brxgxz2WidgetItemClicked(QTableWidgetItem *item);
    void on_brxgxz2WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_brxgxz3WidgetItemClicked(QTableWidgetItem *item);
    void on_brxgxz3WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_brxgxz4WidgetItemClicked(QTableWidgetItem *item);
    void on_brxgxz4WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_brxgxz5WidgetItemClicked(QTableWidgetItem *item);
    void on_brxgxz5WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_brxgxz6WidgetItemClicked(QTableWidgetItem *item);
    void on_brxgxz6WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_brxgxz7WidgetItemClicked(QTableWidgetItem *item);
    void on_brxgxz7WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_brxgxz1WidgetItemClicked2(QTableWidgetItem *item);
    void on_brxgxz1WidgetItemClicked2THS(QTableWidgetItem *item);
    void on_brxgxz2WidgetItemClicked2(QTableWidgetItem *item);
    void on_brxgxz2WidgetItemClicked2THS(QTableWidgetItem *item);
    void on_brxgxz3WidgetItemClicked2(QTableWidgetItem *item);
    void on_brxgxz3WidgetItemClicked2THS(QTableWidgetItem *item);
    void on_brxgxz4WidgetItemClicked2(QTableWidgetItem *item);
    void on_brxgxz4WidgetItemClicked2THS(QTableWidgetItem *item);
    void on_brxgxz5WidgetItemClicked2(QTableWidgetItem *item);
    void on_brxgxz5WidgetItemClicked2THS(QTableWidgetItem *item);
    void on_brxgxz6WidgetItemClicked2(QTableWidgetItem *item);
    void on_brxgxz6WidgetItemClicked2THS(QTableWidgetItem *item);
    void on_brxgxz7WidgetItemClicked2(QTableWidgetItem *item);
    void on_brxgxz7WidgetItemClicked2THS(QTableWidgetItem *item);
    void on_jjxgWidgetItemClicked(QTableWidgetItem *item);
    void on_jjxgWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_jjxgWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_jjxgWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_jjfdWidgetItemClicked(QTableWidgetItem *item);
    void on_jjfdWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_jjfdWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_jjfdWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_jjfd2WidgetItemClicked(QTableWidgetItem *item);
    void on_jjfd2WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_jjfd2WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_jjfd2WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_jjfd3WidgetItemClicked(QTableWidgetItem *item);
    void on_jjfd3WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_jjfd3WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_jjfd3WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_jjfd4WidgetItemClicked(QTableWidgetItem *item);
    void on_jjfd4WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_jjfd4WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_jjfd4WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_jjfd5WidgetItemClicked(QTableWidgetItem *item);
    void on_jjfd5WidgetItemClickedTHS(QTableWidgetItem *item);
    void on_jjfd5WidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_jjfd5WidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_pzldtWidgetItemClicked(QTableWidgetItem *item);
    void on_pzldtWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_pzldtWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_pzldtWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_yzydtWidgetItemClicked(QTableWidgetItem *item);
    void on_yzydtWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_yzydtWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_yzydtWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_dcydggtWidgetItemClicked(QTableWidgetItem *item);
    void on_dcydggtWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_dcydggtWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_dcydggtWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_dpzbWidgetItemClicked(QTableWidgetItem *item);
    void on_dpzbWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_dpzbWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_dpzbWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ztgjjWidgetItemClicked(QTableWidgetItem *item);
    void on_ztgjjWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ztgjjWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ztgjjWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_ggjjydWidgetItemClicked(QTableWidgetItem *item);
    void on_ggjjydWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_ggjjydWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_ggjjydWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_jjjesxWidgetItemClicked(QTableWidgetItem *item);
    void on_jjjesxWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_jjjesxWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_jjjesxWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_wpqcWidgetItemClicked(QTableWidgetItem *item);
    void on_wpqcWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_wpqcWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_wpqcWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_zdjkssWidgetItemClicked(QTableWidgetItem *item);
    void on_zdjkssWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_zdjkssWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_zdjkssWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_zdjkhisWidgetItemClicked(QTableWidgetItem *item);
    void on_zdjkhisWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_zdjkhisWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_zdjkhisWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_wxhjWidgetItemClicked(QTableWidgetItem *item);
    void on_wxhjWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_wxhjWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_wxhjWidgetItemClickedDFCF(QTableWidgetItem *item);
    void on_zxgWidgetItemClicked(QTableWidgetItem *item);
    void on_zxgWidgetItemClickedTHS(QTableWidgetItem *item);
    void on_zxgWidgetItemClickedZNZ(QTableWidgetItem *item);
    void on_zxgWidgetItemClickedDFCF(QTableWidgetItem *item);
private:
    void runLink(Terminal terminal, const LinkRow &link, int row, int column);
    void showLinkDetail(QTableWidget *table, int row, int column);
public:
    // ==== end linkage ====
    // ==== Settings menu, filters and search histories (settings/) ====
public:
    // The auction-pick filters and the amount radios are made with the first page widgets, before the settings
    // are read; the pages that show them take jjxgFilterBar and jjjesxRadioBar into their layouts and show them.
    void createAuctionFilters();
    void createAmountRadios();
    // After the settings are read, so restoring them neither saves nor fetches.
    void connectSettingsControls();
    // Loads both histories and makes their models and completers; a page attaches its completer to its edit.
    void setupSearchHistories();
    // False, with a message, while no export folder is set; every export asks before it writes.
    bool exportFolderReady();
    // The settings menu, built anew each time; the caller shows and deletes it.
    class QMenu *buildSettingsMenu();
    static QStringList settingsMenuToCome();
    // The limit of the checked amount radio in yuan; 0 for none.
    double jjjesxLimit() const;
    // jjjesxRows into jjjesxTable, line per row: a row below the limit leaves its line empty.
    void refillJjjesxTable();
    // A board filter changed: the page on show fetches again when its start carries that filter.
    void rerunForBoardFilter(unsigned filter);

public slots:
    void onCheckBox_ST_StateChanged(int state);
    void onCheckBox_KC_StateChanged(int state);
    void onCheckBox_BJ_StateChanged(int state);
    void onCheckBox_CY_StateChanged(int state);
    void onCheckBox_zhuban_StateChanged(int state);
    void saveJjxgSettings();
    void onCheckBox_gjFlter_StateChanged(int status);
    void onCheckBox_jjzfFlter_StateChanged(int status);
    void onCheckBox_ztwmFlter_StateChanged(int status);
    void onCheckBox_ztwm20Flter_StateChanged(int status);
    void onCheckBox_jjjeFlter_StateChanged(int status);
    void onCheckBox_jjcjeFlter_StateChanged(int status);
    void onCheckBox_ltszFlter_StateChanged(int status);
    void onCheckBox_jjhslFlter_StateChanged(int status);
    void oneWanRadioClikcked(bool checked);
    void threeWanRadioClikcked(bool checked);
    void eightWanRadioClikcked(bool checked);
    void ssddxg();
    void loadDcznxgHistory();
    void saveDcznxgHistory();
    void addDcznxgHistory();
    void loadThswcxgHistory();
    void saveThswcxgHistory();
    void addThswcxgHistory();
    void on_pushButton_settings_clicked();
    void handleOptionKJJ();
    void SaveHideKjjSettings();
    void handleOptionFont();
    void applyFontSize(int size);
    void handleOptionYS1();
    void handleOptionYS2();
    void handleOptionBJYS();
    void handleOptionZXGcolor();
    void on_pushButton_path_clicked();
    void on_pushButton_fileName_clicked();
    void on_pushButton_nameSave_clicked();

signals:
    void startJingjia(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);

public:
    // The auction-pick filters, in the order they are saved and applied.
    class QCheckBox *checkBox_gj = nullptr;
    class QCheckBox *checkBox_jjzf = nullptr;
    class QCheckBox *checkBox_ztwm = nullptr;
    class QCheckBox *checkBox_ztwm20 = nullptr;
    class QCheckBox *checkBox_jjje = nullptr;
    class QCheckBox *checkBox_jjcje = nullptr;
    class QCheckBox *checkBox_ltsz = nullptr;
    class QCheckBox *checkBox_jjhsl = nullptr;
    class QDoubleSpinBox *gjSpinBox = nullptr;
    class QDoubleSpinBox *jjzf1SpinBox = nullptr;
    class QDoubleSpinBox *jjzf2SpinBox = nullptr;
    class QSpinBox *ztwmSpinBox = nullptr;
    class QSpinBox *ztwm20SpinBox = nullptr;
    class QSpinBox *jjjeSpinBox = nullptr;
    class QSpinBox *jjcjeSpinBox = nullptr;
    class QSpinBox *ltszSpinBox = nullptr;
    class QDoubleSpinBox *jjhsl1SpinBox = nullptr;
    class QDoubleSpinBox *jjhsl2SpinBox = nullptr;
    QWidget *jjxgFilterBar = nullptr;
    // Made by the auction-pick page with its worker.
    QTableWidget *jjxgTable = nullptr;
    QThread *jingjiaThread = nullptr;
    // The amount radios of the auction-rush page, with their label.
    class QRadioButton *oneWanRadio = nullptr;
    class QRadioButton *threeWanRadio = nullptr;
    class QRadioButton *eightWanRadio = nullptr;
    QWidget *jjjesxRadioBar = nullptr;
    // Made by the auction-rush, big-order and screening pages.
    QTableWidget *jjjesxTable = nullptr;
    class QLineEdit *ssddCodeEdit = nullptr;
    class QLineEdit *dcznxgEdit = nullptr;
    class QLineEdit *thswcxgEdit = nullptr;
    class QStringListModel *dcznxgHistoryModel = nullptr;
    class QStringListModel *thswcxgHistoryModel = nullptr;
    class QCompleter *dcznxgCompleter = nullptr;
    class QCompleter *thswcxgCompleter = nullptr;
    // The widgets of the hot-key dialog now open; each dialog owns its own.
    QPointer<class QLabel> hideKeyLabel;
    QPointer<class QComboBox> kjjCombo;
    QPointer<QPushButton> kjjSaveButton;

private:
    void auctionFilterToggled(bool &flag, int status);
    void amountRadioToggled(bool &flag, bool checked);
    void chooseColour(QString &member, const QString &key, const QString &title);
    void applyStyle(int index);
public:
    // ==== end settings ====
    // ==== Exports (export/, rows per page in views/exportlist.cpp) ====
public:
    void storeTimedExportInterval();

public slots:
    void on_pushButton_excel_clicked();
    void on_pushButton_name_clicked();
    void on_pushButton_zxg_clicked();
    // The plate table's "当前表格全部板块excelt导出".
    void handleOption6();
    // The theme library's details, fetched for the page CSV.
    void gettckloadFinished(QList<QStringList> data);
    // Just before the details: whether a theme's request failed, so a partial library never passes for whole.
    void gettckloadAnswered(bool partial);
    // The date-range CSV of the selection page (export/rangeexport.cpp).
public:
    // The dialog "日期时间段导出精选数据" with new fields and button; the slot runs it modally.
    QDialog *makeRangeDialog();
    JXDATELOAD *jxdateloadWorker = nullptr;
    QThread *jxdateloadThread = nullptr;
    QPointer<QLineEdit> rangeStartEdit;
    QPointer<QLineEdit> rangeEndEdit;
    QPointer<QPushButton> rangeExportButton;
    // What the run of the result that follows answers: its checked dates, its trading days, a failed request.
    bool tckloadPartial = false;
    struct RangeAnswer
    {
        QString start;
        QString end;
        int tradingDays = 0;
        bool failed = false;
    } rangeAnswer;

signals:
    void startjxdateload(bool ST, bool BJ, bool KC, bool CY, QStringList avaliableDate, QStringList allhistoryDate,
                         QString startdate, QString enddate, int jxPosition, int ggPosition,
                         Qt::SortOrder jxCurrentOrder, Qt::SortOrder ggCurrentOrder, int jxNum, int ggNum);

public slots:
    void on_pushButton_rqsjd_clicked();
    void jxbeginDate_endDateStartButton();
    void getjxdateloadAnswered(QString startdate, QString enddate, int tradingDays, bool failed);
    void getjxdateloadFinished(QList<QStringList> data);
    // ==== end exports ====

    // ==== Plate-member exports of page 0 (export/plateexports.cpp) ====
public:
    // The plates and counts of one export, as gathered at the click.
    struct PlateRequest
    {
        QStringList codes;
        QStringList names;
        int num = 0;
        Qt::SortOrder order = Qt::DescendingOrder;
        QString date;
    };
    // The first spinBox1 plates of the ranking, with the page's counts, order and date.
    PlateRequest firstPlates() const;
    // The plate of the first selected item of a plate table; false when nothing is selected.
    bool selectedPlate(QTableWidget *table, QString *code, QString *name) const;
    // Hands one request to exactly that loader (no other hears it) and starts its thread. The sort column, the
    // filters, the folder and file name and jxNew are read now.
    void startLoad(LoadData *loader, QThread *thread, const PlateRequest &request, const QString &word);
    // Whether the plates a loader's last request took were partial: its files go under the partial name.
    QHash<const QObject *, bool> plateLoadPartial;
    // The page-0 branches of the three page buttons.
    void exportPlates(const QString &word);
    void armTimedBlockExport(const PlateRequest &request);
    // The entries of a plate table's menu; showContextMenu and showContextMenu2 show it.
    class QMenu *plateMenu(QTableWidget *table);
    void enableExportButtons(bool withBkName);

    LoadData *loadDataWorker = nullptr;
    QThread *loadDataThread = nullptr;
    LoadData *excelTimedLoadWorker = nullptr;
    QThread *excelTimedLoadThread = nullptr;
    LoadData *nameTimedLoadWorker = nullptr;
    QThread *nameTimedLoadThread = nullptr;
    LoadData *zxgTimedLoadWorker = nullptr;
    QThread *zxgTimedLoadThread = nullptr;
    LoadData *thsTimedLoadWorker = nullptr;
    QThread *thsTimedLoadThread = nullptr;
    LoadData *dzhTimedLoadWorker = nullptr;
    QThread *dzhTimedLoadThread = nullptr;
    LoadData *bkNameTimedLoadWorker = nullptr;
    QThread *bkNameTimedLoadThread = nullptr;
    // What each timer's one callback exports; a new arming replaces it.
    PlateRequest excelTimedRequest;
    PlateRequest zxgTimedRequest;
    PlateRequest windowRequest;
    QTime windowStart;
    QTime windowEnd;

public slots:
    void showContextMenu(QPoint pos);
    void showContextMenu2(QPoint pos);
    void handleOption1();
    void handleOption2();
    void handleOption3();
    void handleOption4();
    void handleOption5();
    void handleOption7();
    void handleOption10();
    void handleOption11();
    void handleOption12();
    void handleOption13();
    void handleOption14();
    void handleOption15();
    void on_pushButton_bkName_clicked();
    void on_pushButton_ths_clicked();
    void on_pushButton_dzh_clicked();
    void getloadFinished(QString typesNum, QStringList bkDataList, QString bkName);
    void getloadFailed(QString typesNum, QString fileName);
    void getloadEmpty(QString typesNum);
    void onCheckBox_DS_StateChanged(int state);
    void timedCsvExport();
    void timedBlockExport();
    void checkExportWindow();
private:
    void menuExport(QTableWidget *table, const QString &word, bool withName, int num);
public:
    // ==== end plate-member exports ====

    // ==== Dragon-tiger pages 5, 18, 19 and 43 (dragontiger/dailypages.cpp) ====
public:
    void buildYzlhPage(QWidget *page);
    void buildHxlhPage(QWidget *page);
    void buildLhxwPage(QWidget *page);
    void buildThslhbPage(QWidget *page);

    QTableWidget *yzlhTable = nullptr;
    QTableWidget *hxlhbkTable = nullptr;
    QTableWidget *hxlhscdxTable = nullptr;
    QTableWidget *hxlhTable = nullptr;
    QTableWidget *lhxwtTable = nullptr;
    QTableWidget *thslhbTable = nullptr;

    LHXW *lhxwWorker = nullptr;
    QThread *lhxwThread = nullptr;
    YZLH *yzlhWorker = nullptr;
    QThread *yzlhThread = nullptr;
    THSLHB *thslhbWorker = nullptr;
    QThread *thslhbThread = nullptr;
    HXLH *hxlhWorker = nullptr;
    QThread *hxlhThread = nullptr;
    // Set by the seat list's failure signal, read by the result that follows it.
    bool lhxwFailedRun = false;

signals:
    void startlhxw(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN);
    void startYzlh(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);
    void startthslhb(QString dates);
    void starthxlh(QString dates, bool jxNew);

public slots:
    void getlhxwFinished(QList<QStringList> data);
    void getlhxwFailed();
    void getYzlhFinished(QList<QStringList> YzlhData);
    void getthslhbFinished(QList<QStringList> allData);
    void gethxlhFinished(QList<QStringList> data, QList<QStringList> DataLHB, QJsonObject endObj);
    void sortTableByColumnLHXW(int column);
    void sortTableByColumnYZLH(int column);
    void sortTableByColumnTHSLHB(int column);
public:
    // ==== end pages 5, 18, 19 and 43 ====

    // ==== Dragon-tiger pages 13, 20 and 27 (dragontiger/realtimepage.cpp, dragontiger/hotmoneypages.cpp) ====
public:
    void buildSslhPage(QWidget *page);
    void buildYzdxPage(QWidget *page);
    void buildYzdx2Page(QWidget *page);
    // The button's look while a ranking is out, and back.
    void setSslhBusy(bool busy);

    QTableWidget *sslhTable = nullptr;
    QLineEdit *sslhStartTimeEdit = nullptr;
    QLineEdit *sslhEndTimeEdit = nullptr;
    QPushButton *sslhGenerateButton = nullptr;
    QTableWidget *yzdxtTable = nullptr;
    QTableWidget *yzdxDetailtTable = nullptr;
    QTextEdit *yzdxDetailTextEdit = nullptr;
    QTableWidget *yzdx2Table = nullptr;
    QTableWidget *yzdx2xxTable = nullptr;
    // True from the plate action until the plates arrive: the action waits, the menu stays.
    bool sslhbPlatesLoading = false;

    SSLHB *sslhbWorker = nullptr;
    QThread *sslhbThread = nullptr;
    ALLBK *allbkWorker = nullptr;
    QThread *allbkThread = nullptr;
    YZDX *yzdxWorker = nullptr;
    QThread *yzdxThread = nullptr;
    YZDXXD *yzdxxdWorker = nullptr;
    QThread *yzdxxdThread = nullptr;
    YZDX2 *yzdx2Worker = nullptr;
    QThread *yzdx2Thread = nullptr;
    YZDX2XX *yzdx2xxWorker = nullptr;
    QThread *yzdx2xxThread = nullptr;

signals:
    void startSslhb(QString startTimes, QString endTimes, QString dates, bool jxNew, bool ST, bool KC, bool CY,
                    bool ZHUBAN);
    void startallbk(QStringList codeList);
    void startyzdx(QString dates);
    void startyzdxxd(QString id);
    void startyzdx2(QString dates);
    void startyzdx2xx(QString name, QJsonObject dcAllData);

public slots:
    void onLhbPushbutton();
    void getsslhbFinished(QList<QStringList> data);
    void showSSLHBContextMenu(QPoint pos);
    void handleOptionSSLHB();
    void getallbkFinished(QStringList codes, QStringList data, bool whole);
    void sortTableByColumnSSLHB(int column);
    void getyzdxFinished(QList<QStringList> data, QStringList IDList);
    void yzdxDetailClicked(int row, int column);
    void getyzdxxdFinished(QString msg, QList<QStringList> data);
    void getyzdx2Finished(QList<QStringList> data);
    void yzdx2DetailClicked(int row, int column);
    void getyzdx2xxFinished(QList<QStringList> data);
    void sortTableByColumnyzdx2(int column);
    void sortTableByColumnyzdx2xx(int column);
public:
    // ==== end pages 13, 20 and 27 ====

    // ==== Stock marks (marks/): the Tongdaxin mark file, the mark menus, the Tonghuashun mark input ====
public:
    QMenu *buildTdxMarkMenu();
    QMenu *buildThsMarkMenu();
    // Mark menu entries whose slot another feature builds: greyed until then.
    static QStringList markMenuToCome();
    // A menu entry connected to a slot of the window; greyed when the slot is on toCome.
    void addMenuEntry(QMenu *menu, const QString &caption, const char *slot, const QStringList &toCome = {});
    // Runs the menu with its top-left corner at the button's bottom-left corner, then deletes it.
    void execMenuBelow(QMenu *menu, QWidget *button);
    marklists::MarkLists collectLimitUpMarks(marklists::Kind kind) const;
    marklists::MarkLists collectAllLimitUpMarks() const;
    static QString boardCountLabel(const QString &text);
    static QString replaceCircledNumbers(const QString &text, const QJsonObject &numbers);
    // The mark file of the running Tongdaxin terminal, or the empty text after a message: the window's program
    // must be the terminal's, its T0002 a real folder, the file no link.
    QString locateMarkFile();
    // A copy of the file beside it (mark.dat.bak) before it is replaced or deleted.
    bool backUpMarkFile(const QString &path);
    bool confirmMarkAction(const QString &question);
    ThsMarkInput *thsMarkRunner();

    // The mark file as last read, with its full keys and every other line, for an "over" write.
    markfile::Document markDatDocument;
    // Answers the confirmation of "A股涨停标记" and "清空标记"; unset: a question box. Tests set it.
    std::function<bool(const QString &)> confirmMarks;
    ThsMarkInput *thsMarkInput = nullptr;
    QLineEdit *thsXEdit = nullptr;
    QLineEdit *thsYEdit = nullptr;
    QPushButton *thsSaveButton = nullptr;

public slots:
    void on_pushButton_bjtdx_clicked();
    void on_pushButton_bjths_clicked();
    // False when the file could not be found or read: the action stops.
    bool readMarkDatFile();
    // status "clear" writes only the given codes, "over" keeps the marks read before; false when nothing was written.
    bool writeMarkDatFile(QStringList codeList, QStringList reasonList, QStringList detailReasonList, QString status);
    void handleOptionCLEAR();
    void handleOptionFGBJ();
    void handleOptionFGBJ_LY();
    void handleOptionFGBJ_NORMAL();
    void handleOptionALL();
    void handleOptionthsLBBJ();
    void handleOptionthsLYBJ();
    void handleOptionthsNORMAL();
    void handleOptionCLEARTHS();
    void saveThsClickPoints();
    void writeMarkTHSFile(QStringList codeList, QStringList reasonList, QStringList detailReasonList);
private:
    void markTdx(marklists::Kind kind);
    void markThs(marklists::Kind kind);
public:
    // ==== end stock marks ====

    // ==== Table menus, chart popup, about menu and picture views (views/, linkage/chartpopup.cpp) ====
public:
    // The "添加到自选股" menu of a table; its action carries the table.
    QMenu *buildStockMenu(QTableWidget *table);
    // The code of each selected row, in row order: none for no selection, "-" for a row where no candidate is a
    // code.
    static QStringList watchListCodes(QTableWidget *table);
    // The minute and daily K-line picture requests of a code.
    static QList<ApiRequest> chartPictureRequests(const QString &code);
    QMenu *buildAboutMenu();
    QDialog *buildAboutDialog();
    static QString usageText();
    QDialog *buildPictureDialog(const QJsonArray &addresses);
    QDialog *buildImageViewer(const QPixmap &picture);
    // A left double click on a downloaded picture opens it at full size.
    bool showOriginalPicture(QObject *watched, QEvent *event);

    QDialog *chartPopupDialog = nullptr;
    QLabel *chartMinuteLabel = nullptr;
    QLabel *chartDayLabel = nullptr;
    QNetworkAccessManager *chartPictureManager = nullptr;
    // Requests asked per picture, so only the newest reply is shown.
    int chartPictureAsked[2] = {0, 0};

public slots:
    void showContextMenu3(QPoint pos);
    void handleOptionZxg();
    void onCheckBox_ShowK_StateChanged(int state);
    void on_pushButton_wex_aboutme_clicked();
    void on_pushButton_dashangme_clicked();
    void handleOptionxcsp();
    void handleOptionBjjc();
    void handleOptiondcjc();
    void handleOptionjsjc();
    void handleOptionthsbjjc();
    void handleOptionAb();
    void handleOptionSYSM();
    void handleOptiongnjyfk();
    void showPdf(QTableWidgetItem *item);
    void showImg(QTableWidgetItem *item);
    void showImageViewer(const QPixmap &picture);
public:
    // ==== end table menus and views ====

private:
    void setWindowTexts();        // phases 10 and 16
};
