#include "loaddata.h"

#include <algorithm>

#include <QLocale>
#include <QNetworkAccessManager>
#include <QTextCodec>

#include "common/replyrows.h"
#include "common/amount.h"
#include "common/exportfiles.h"
#include "common/jsonvalues.h"
#include "common/paging.h"
#include "common/services.h"
#include "common/timewindow.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace loaddata {

namespace {
const QString LIST = QStringLiteral("list");

bool isAmountColumn(int column)
{
    switch (column) {
    case 10: case 12: case 13: case 14: case 15: case 17: case 18: case 22: case 23:
        return true;
    default:
        return false;
    }
}

QString amount(const QJsonArray &element, int at)
{
    return formatAmountFixed(jsonvalues::toInt64(element.at(at)));
}

QStringList codesOf(const QList<QStringList> &rows)
{
    QStringList codes;
    for (const QStringList &row : rows)
        codes << row.value(0);
    return codes;
}

// ="text": a spreadsheet shows the text as it is (leading zeros of a code kept) and runs nothing. A cell that
// could end the quotes or the cell is quoted as a whole, its quotes doubled for the formula and again for CSV.
QString csvCell(QString cell)
{
    cell.remove(QLatin1Char('\r'));
    cell.remove(QLatin1Char('\n'));
    if (!cell.contains(QLatin1Char('"')) && !cell.contains(QLatin1Char(',')))
        return QStringLiteral("=\"") + cell + QLatin1Char('"');
    cell.replace(QLatin1String("\""), QLatin1String("\"\"\"\""));
    return QStringLiteral("\"=\"\"") + cell + QStringLiteral("\"\"\"");
}
}

const QStringList &csvHeader()
{
    static const QStringList header{"代码", "名称", "涨幅", "连板", "涨速", "领涨", "主力", "领涨次数", "价格",
                                    "竞价量比", "竞价金额", "竞价涨幅", "主力净额", "主力买", "主力卖", "成交额",
                                    "区间涨幅", "300万以上大单净额额", "实际流通", "实际换手", "净流占比", "量比",
                                    "收盘封单", "最大封单", "板块", "人气值", "人气变化"};
    return header;
}

QStringList exportRow(const QJsonArray &element)
{
    // The plate page's row, with the amounts always to two decimals of 万.
    QStringList row = vrnapi::plateStockRow(element);
    for (int c = 0; c < row.size(); ++c) {
        if (!isAmountColumn(c))
            continue;
        static const int fields[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 35, 0, 13, 11, 12, 7, 0, 50, 10, 0, 0, 0, 28, 29};
        row[c] = amount(element, fields[c]);
    }
    return row;
}

QList<QStringList> keptRows(const QJsonArray &list, bool st, bool kc, bool cy)
{
    QList<QStringList> rows;
    for (const QJsonValue &value : replyrows::stocks(list, replyrows::codeAt(0), "plate members: no entry is a stock's")) {
        QStringList row = exportRow(value.toArray());
        const QString &code = row.at(0);
        if (st && row.at(1).contains(QLatin1String("ST"), Qt::CaseInsensitive))
            continue;
        if (kc && code.startsWith(QLatin1String("688")))
            continue;
        if (cy && code.startsWith(QLatin1String("30")))
            continue;
        rows << row;
    }
    return rows;
}

void sortRows(QList<QStringList> &rows, int column, Qt::SortOrder order, const QCollator &collator)
{
    if (column == 5 || column < 0)
        return;
    const bool byText = column == 3;
    const bool collated = column == 0 || column == 1 || column == 6;
    const bool amounts = isAmountColumn(column);
    struct Keyed
    {
        QString text;
        double number;
        QStringList row;
    };
    QVector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (const QStringList &row : rows) {
        const QString cell = row.value(column);
        Keyed k{QString(), 0, row};
        if (byText) {
            k.text = parseBoardCount(cell);
        } else if (collated) {
            k.text = cell;
        } else if (amounts) {
            k.number = jsonvalues::finite(parseAmount(cell));
        } else {
            bool ok = false;
            const double d = cell.toDouble(&ok);
            k.number = ok ? jsonvalues::finite(d) : 0;
        }
        keyed << k;
    }
    auto less = [&](const Keyed &a, const Keyed &b) {
        if (byText)
            return a.text < b.text;
        if (collated)
            return collator.compare(a.text, b.text) < 0;
        return a.number < b.number;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(keyed.begin(), keyed.end(), less);
    else
        std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) { return less(b, a); });
    rows.clear();
    for (const Keyed &k : qAsConst(keyed))
        rows << k.row;
}

ApiRequest pageRequest(bool jxNew, int page, const QString &plate, const QString &date)
{
    if (jxNew)
        return vrnapi::plateStocksRequest(true, false, page, plate, date, QString(), QString(), currentREnd(date));
    const QString query = QStringLiteral("Order=1&a=ZhiShuStockList_W8&st=45&c=ZhiShuRanking&PhoneOSNew=1&old=1"
                                         "&IsZZ=0&UserID=%1&Token=%2&Index=%3&Date=%4&Type=6&IsKZZType=0&PlateID=%5")
                              .arg(Services::userId(vrnapi::PLATE_ACCOUNT), Services::token(vrnapi::PLATE_ACCOUNT),
                                   QString::number(page * PAGE_HISTORY), date, plate);
    ApiRequest request = vrn::get(vrnapi::HISTORY_HOST, query);
    request.needs = Services::accountKeys(vrnapi::PLATE_ACCOUNT);
    return request;
}

QByteArray csvBytes(const QList<QStringList> &rows)
{
    QString text = csvHeader().join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const QStringList &row : rows) {
        QStringList cells;
        for (const QString &cell : row)
            cells << csvCell(cell);
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return exportfiles::gbkBytes(text);
}

QByteArray codeLineBytes(const QList<QStringList> &rows)
{
    QByteArray bytes;
    for (const QStringList &row : rows)
        bytes += row.value(0).toUtf8() + '\n';
    return bytes;
}

QString plateFileName(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        const bool forbidden = QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control;
        out += forbidden ? QLatin1Char('_') : c;
    }
    if (out == QLatin1String(".") || out == QLatin1String(".."))
        out.fill(QLatin1Char('_'));
    return out;
}

}

using namespace loaddata;

LoadData::LoadData(QObject *parent) : QObject(parent), collator(QLocale(QLocale::Chinese, QLocale::China))
{
    collator.setNumericMode(true);
}

bool LoadData::writeCsv(const QString &path, const QList<QStringList> &rows)
{
    return exportfiles::commitBytes(path, csvBytes(rows));
}

bool LoadData::writeTdxBlk(const QString &path, const QList<QStringList> &rows)
{
    return exportfiles::commitBytes(path, exportfiles::tdxBlkBytes(codesOf(rows)));
}

bool LoadData::writeZnzList(const QString &path, const QList<QStringList> &rows)
{
    return exportfiles::commitBytes(path, exportfiles::znzBlkBytes(codesOf(rows)));
}

bool LoadData::writeCodeLines(const QString &path, const QList<QStringList> &rows)
{
    return exportfiles::commitBytes(path, codeLineBytes(rows));
}

bool LoadData::writeCodeList(const QString &path, const QList<QStringList> &rows)
{
    return exportfiles::commitBytes(path, codeLineBytes(rows));
}

void LoadData::run(QStringList code, QStringList codeNameList, int num, int Gposition,
                   Qt::SortOrder currentSortOrder, QString name, bool ST, bool KC, bool CY, QString myFolder,
                   QString fileName, QString dates, bool jxNew)
{
    Request r;
    r.codes = code;
    r.names = codeNameList;
    r.num = num;
    r.column = Gposition;
    r.order = currentSortOrder;
    r.word = name;
    r.st = ST;
    r.kc = KC;
    r.cy = CY;
    r.folder = myFolder;
    r.fileName = fileName;
    r.date = dates;
    r.jxNew = jxNew;
    // Every request is run, in the order they came: two exports are two files, not a newer and an older view.
    // One that arrives while a run waits on a reply (its local event loop delivers it) waits its turn.
    waiting.enqueue(r);
    if (runs.running())
        return;
    while (!waiting.isEmpty()) {
        const Request next = waiting.dequeue();
        runs.begin(this, nullptr);
        fetchAndExport(next);
        runs.end();
        int n = outstanding.load();
        while (n > 0 && !outstanding.compare_exchange_weak(n, n - 1)) {
        }
    }
}

bool LoadData::fetchPlate(const Request &request, const QString &plate, QList<QStringList> *rows)
{
    rows->clear();
    const bool account = !Services::userId(vrnapi::PLATE_ACCOUNT).isEmpty()
                         && !Services::token(vrnapi::PLATE_ACCOUNT).isEmpty();
    if (!vrnapi::isPlateCode(plate) || !account || (!request.jxNew && !validate::isDate(request.date))) {
        runs.fail();
        return false;
    }
    QNetworkAccessManager manager;
    PageGuard pages(MAX_PAGES);
    for (int p = 0; pages.next(); ++p) {
        bool failed = false;
        const QJsonObject reply = fetchJson(&manager, pageRequest(request.jxNew, p, plate, request.date), &failed);
        if (failed)
            return false;
        const QJsonValue list = reply.value(LIST);
        if (!list.isArray()) {
            failCurrentRun("plate stock reply without its list");
            return false;
        }
        if (!pages.take(list.toArray()))
            break;
        *rows += keptRows(list.toArray(), request.st, request.kc, request.cy);
        // A plate that ends on the cap's last page, short of a full one, is whole: no page follows it.
        if (pages.pages() == MAX_PAGES && list.toArray().size() < (request.jxNew ? PAGE_LIVE : PAGE_HISTORY))
            pages.last();
    }
    return !pages.partial();
}

void LoadData::fetchAndExport(const Request &request)
{
    const bool perPlate = request.word == QLatin1String("bkName_blk") || request.word == QLatin1String("dzh");
    const int num = qMax(0, request.num);
    bool failed = false;
    QList<QStringList> exported;
    for (int i = 0; i < request.codes.size(); ++i) {
        QList<QStringList> plateRows;
        if (!fetchPlate(request, request.codes.at(i), &plateRows)) {
            // A plate that failed writes nothing: its previous file stays.
            failed = true;
            if (!perPlate)
                break;
            continue;
        }
        if (perPlate) {
            // The service's order, whatever the sort column.
            emit loadFinished(request.word, codesOf(plateRows.mid(0, num)), request.names.value(i));
            continue;
        }
        sortRows(plateRows, request.column, request.order, collator);
        exported += plateRows.mid(0, num);
    }
    if (failed) {
        emit loadFailed(request.word, QString());
        return;
    }
    exportRows(request, exported);
}

void LoadData::exportRows(const Request &request, const QList<QStringList> &rows)
{
    const QString &word = request.word;
    auto path = [&](const QString &name) { return exportfiles::exportPath(request.folder, name); };
    auto write = [&](const QString &file, bool (*writer)(const QString &, const QList<QStringList> &)) {
        // A file of no rows would replace an earlier good one with nothing.
        if (rows.isEmpty())
            emit loadEmpty(word);
        else if (writer(path(file), rows))
            emit loadFinished(word, QStringList(), QString());
        else
            emit loadFailed(word, file);
    };
    if (word == QLatin1String("csv")) {
        write(request.fileName + QStringLiteral(".csv"), &LoadData::writeCsv);
    } else if (word == QLatin1String("tdx") && request.names.isEmpty()) {
        write(request.fileName + QStringLiteral(".blk"), &LoadData::writeTdxBlk);
    } else if (word == QLatin1String("tdx")) {
        emit loadFinished(word, codesOf(rows), request.names.first());
    } else if (word == QLatin1String("znz") && !request.names.isEmpty()) {
        write(plateFileName(request.names.first()) + QStringLiteral(".txt"), &LoadData::writeZnzList);
    } else if (word == QLatin1String("ths")) {
        write(request.fileName + QStringLiteral(".txt"), &LoadData::writeCodeLines);
    } else if (word == QLatin1String("code")) {
        write(request.fileName + QStringLiteral(".txt"), &LoadData::writeCodeList);
    } else if (word == QLatin1String("bkName_blk") || word == QLatin1String("dzh")) {
        // The per-plate lists were the result; this one closes the request.
        emit loadFinished(word, QStringList(), QString());
    } else {
        // Nothing to export (an unknown word, a Compass list without a name): the request still ends.
        emit loadFailed(word, QString());
    }
}
