#pragma once

#include <QCollator>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QStringList>

#include <atomic>

#include "common/request.h"
#include "common/serialruns.h"

// The member stocks of plates, fetched page by page, filtered, sorted and cut, then exported in the form a format
// word names: a file the worker writes itself ("csv", "tdx", "znz", "ths", "code") or per-plate code lists that the
// main window writes ("bkName_blk", "dzh", "tdx" with a plate name).
namespace loaddata {

// A plate never holds more pages than this; a service that never ends a list stops here (a partial result).
constexpr int MAX_PAGES = 50;
constexpr int PAGE_LIVE = 60;
constexpr int PAGE_HISTORY = 45;
// A count that stands for all stocks of a plate.
constexpr int ALL_STOCKS = 10000;

// The CSV header, one name per column of exportRow.
const QStringList &csvHeader();
// One element of a reply's "list" as 27 texts; an element that is no array gives empty texts and zeros.
QStringList exportRow(const QJsonArray &element);
// The kept rows of one page: with st a name holding "ST" in any case is dropped, with kc the codes "688...", with
// cy the codes "30...".
QList<QStringList> keptRows(const QJsonArray &list, bool st, bool kc, bool cy);
// Column 5 keeps the service's order; 3 compares board counts as texts, 0, 1 and 6 by the collator, the amount
// columns by their value, every other column as a number.
void sortRows(QList<QStringList> &rows, int column, Qt::SortOrder order, const QCollator &collator);
// Page `page` (from 0) of a plate's stocks: today's on the live host, a past day's on the history host.
ApiRequest pageRequest(bool jxNew, int page, const QString &plate, const QString &date);

// File contents. CSV: GBK, CR LF, the header, then every cell as ="text"; a cell holding a quote, a comma or a
// line break is quoted as a whole, so it stays one text cell. Code lines: the code and LF, UTF-8.
QByteArray csvBytes(const QList<QStringList> &rows);
QByteArray codeLineBytes(const QList<QStringList> &rows);
// A plate name as one file-name component: separators and characters no file name may hold become "_".
QString plateFileName(const QString &name);

}

class LoadData final : public QObject
{
    Q_OBJECT
public:
    explicit LoadData(QObject *parent = nullptr);

    // Requests handed to this worker and not yet ended; the window counts one up before it hands one over.
    void accept() { ++outstanding; }
    bool isBusy() const { return outstanding.load() > 0; }

    // The writers commit through QSaveFile and return whether the file was committed.
    static bool writeCsv(const QString &path, const QList<QStringList> &rows);
    static bool writeTdxBlk(const QString &path, const QList<QStringList> &rows);
    static bool writeZnzList(const QString &path, const QList<QStringList> &rows);
    static bool writeCodeLines(const QString &path, const QList<QStringList> &rows);
    static bool writeCodeList(const QString &path, const QList<QStringList> &rows);

public slots:
    void run(QStringList code, QStringList codeNameList, int num, int Gposition, Qt::SortOrder currentSortOrder,
             QString name, bool ST, bool KC, bool CY, QString myFolder, QString fileName, QString dates, bool jxNew);

signals:
    // A per-plate list (bkName set) or the closing result of a request (bkName empty, or "tdx" with its codes).
    void loadFinished(QString typesNum, QStringList bkDataList, QString bkName);
    // The closing result of a request that failed: a request failed (fileName empty; the user is told by the
    // shared notice) or the file fileName could not be written. The previous file stays.
    void loadFailed(QString typesNum, QString fileName);
    // The closing result of a request whose plates have no members: no file is written, the previous one stays.
    void loadEmpty(QString typesNum);

private:
    struct Request
    {
        QStringList codes;
        QStringList names;
        int num = 0;
        int column = 5;
        Qt::SortOrder order = Qt::DescendingOrder;
        QString word;
        bool st = false;
        bool kc = false;
        bool cy = false;
        QString folder;
        QString fileName;
        QString date;
        bool jxNew = false;
    };
    void fetchAndExport(const Request &request);
    // The plate's rows in the service's order; false when a page failed.
    bool fetchPlate(const Request &request, const QString &plate, QList<QStringList> *rows);
    void exportRows(const Request &request, const QList<QStringList> &rows);

    QCollator collator;
    SerialRuns runs;
    // Requests not yet run, oldest first.
    QQueue<Request> waiting;
    std::atomic<int> outstanding{0};
};
