/*
 * Prepares rows, labels, names and messages for export files without writing anything itself.
 * formatExportRows works on its own copy of the rows, so the caller's cells keep their epoch
 * seconds.
 */
#include "exportrows.h"

#include "common/markettime.h"

namespace exportfiles {

QList<QStringList> formatExportRows(QList<QStringList> rows, int column, const QString &kind)
{
    const bool zhaban = kind == QLatin1String("zhaban");
    const bool tck = !zhaban && kind == QLatin1String("tck");
    const bool fpl = !zhaban && !tck && kind == QLatin1String("fpl");
    // With column 4, "zhaban" covers 4 to 6, "tck" and "fpl" only 4, and other kinds 4 and 5. The
    // loop also stops at the row's end, so short rows are not extended.
    const int last = zhaban ? column + 2 : (tck || fpl) ? column : column + 1;
    for (QStringList &row : rows) {
        for (int c = column; c <= last && c < row.size(); ++c) {
            QString &cell = row[c];
            if (fpl && cell.isEmpty())
                continue;
            if (!zhaban && !tck && !fpl && cell.contains(QLatin1String("--")))
                continue;
            bool whole = false;
            // Text that is not a whole number counts as 0 seconds and is formatted like any other
            // value.
            qint64 secs = cell.toLongLong(&whole);
            if (!whole)
                secs = 0;
            cell = markettime::secsText(secs, tck ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("hh:mm:ss"));
        }
    }
    return rows;
}

QStringList rangeCsvHeader()
{
    return {"日期",     "板块名称", "强度",     "涨幅",     "涨速",     "3百万净额", "成交额",   "主力净额",
            "主力买",   "主力卖",   "量比",     "流通市值", "板块代码", "个股代码",  "个股名称", "涨幅",
            "连板",     "个股涨速", "领涨",     "主力",     "领涨次数", "价格",      "竞价量比", "竞价金额",
            "竞价涨幅", "主力净额", "主力买",   "主力卖",   "区间涨幅", "成交额",    "实际流通", "实际换手",
            "净流占比", "量比",     "收盘封单", "最大封单", "板块",     "人气值",    "人气变化"};
}

QString rangeCsvName(const QString &start, const QString &end)
{
    return QStringLiteral("精选和个股数据") + start + QLatin1Char('_') + end + QStringLiteral(".csv");
}

QString partialName(const QString &name)
{
    // Only the last dot counts: "a.b.csv" becomes "a.b_不完整.csv", and a name without a dot gets the
    // suffix at its end.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int at = dot < 0 ? name.size() : dot;
    return name.left(at) + QStringLiteral("_不完整") + name.mid(at);
}

QString partialMessage(const QString &fileName)
{
    return QStringLiteral("部分数据获取失败,导出不完整:") + fileName;
}

}
