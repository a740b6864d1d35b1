#pragma once

#include <QList>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// The tables of the real-time ranking (page 13) and the hot-money trader pages (20 and 27), as data, with the
// fills the sort table shares with the pages.
namespace hotmoneytables {

enum SslhCol { SslhCode, SslhChange = 4, SslhMainNet = 14, SslhPlates = 25 };
enum Yzdx2Col { Yzdx2Name, Yzdx2Buy, Yzdx2Sell, Yzdx2Net };
enum Yzdx2xxCol { Yzdx2xxSide = 3, Yzdx2xxBuy, Yzdx2xxSell, Yzdx2xxNet };

extern const TableDesc SSLH_TABLE;
extern const TableDesc YZDXT_TABLE;
extern const TableDesc YZDX_DETAIL_TABLE;
extern const TableDesc YZDX2_TABLE;
extern const TableDesc YZDX2XX_TABLE;

// The trader and detail rows keep whole yuan; these show them in 亿/万 with their colours.
void fillYzdx2(QTableWidget *table, const QList<QStringList> &rows);
void fillYzdx2xx(QTableWidget *table, const QList<QStringList> &rows);
void refillYzdx2(Widget &, QTableWidget *table, const QList<QStringList> &rows);
void refillYzdx2xx(Widget &, QTableWidget *table, const QList<QStringList> &rows);

}
