#pragma once

#include <QCollator>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTableWidget;
class QTableWidgetItem;
class QThread;
class Ui_Widget;
class VRNZT;

// The main window: owner of every page, table, worker, thread and of the shared state. Its slots live in one
// source file per feature family (views/, sorting/, settings/, linkage/, export/, one display file per domain).
class Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    static QString windowTitleText();

public slots:
    QString getWeekDay(QDate date);
    QStringList removeDuplicates(QStringList tckdataList);
    QString toPinyinInitials(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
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

    Ui_Widget *ui = nullptr;
    const QString currentVersion = QStringLiteral("1.0.0");
    QCollator collator;
    // Trading days: every known day newest first, and the 20 newest oldest first (its last is the newest).
    QStringList historyDates;
    QStringList recentDates;
    bool stFlag = true;
    bool kcFlag = false;
    bool bjFlag = false;
    bool cyFlag = false;
    bool zhubanFlag = false;
    bool jxNew = true;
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
    // ==== end form ====

    // ==== Worker registry and page protocol (views/registry.cpp, views/pages.cpp) ====
public:
    void createWorkers();         // phase 18
    void connectStarts();         // phase 19
    void connectResults();        // phase 20
    // Asks every worker thread to quit and waits briefly, so the process ends cleanly.
    void stopWorkerThreads();

signals:
    void startvrnzt(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);

public:
    VRNZT *vrnztWorker = nullptr;
    QThread *vrnztThread = nullptr;

private:
    enum class Home { OwnThread, GuiThread };
    template <typename W>
    void addWorker(W *&worker, QThread *&thread, Home home = Home::OwnThread);
    QList<QThread *> workerThreads;
    // ==== end registry ====

    // ==== Page slots: one per page radio button (views/pages.cpp) ====
    // ==== end page slots ====

    // ==== Sorting, find in page and highlighting (sorting/) ====
public:
    // The body of every sortTableByColumn<X> slot: the table's row in the sort table (sorting/sorttable.cpp) says
    // which rows, remembered column and column kinds it uses.
    void sortAndRefill(const QString &table, int column);
    // The body of a ladder group's header slot; the clicked table is the parent of the sending header.
    void sortGroupAndRefill(const QString &group, int column);
    // Fresh rows of a sortable table in the order of its remembered column and its header.
    QList<QStringList> sortReceived(const QString &table, const QList<QStringList> &rows) const;
    QVector<QList<QStringList>> sortGroupReceived(const QString &group,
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

signals:
    // A six-digit code searched while the newest day is shown: the single-stock search shows its snapshot.
    void stockSnapshotRequested(QString code);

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
    // ==== end pages 24 and 54 ====

    // ==== Limit-up pages 1 and 47 (limitup/ladderpages.cpp) ====
    // ==== end pages 1 and 47 ====

    // ==== Limit-up pages 8, 9, 15 and 29 (limitup/poolpages.cpp) ====
    // ==== end pages 8, 9, 15 and 29 ====

    // ==== Limit-up pages 16, 36 and 39 (limitup/reasonpages.cpp) ====
    // ==== end pages 16, 36 and 39 ====

    // ==== Limit-up pages 2, 10 and 23 (limitup/downpages.cpp) ====
    // ==== end pages 2, 10 and 23 ====

private:
    void setWindowTexts();        // phases 10 and 16
};
