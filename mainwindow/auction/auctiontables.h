#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// The tables of the call-auction pages (14, 25, 32, 55), shared with the sort table. Nothing here knows the window's
// pages.
namespace auctiontables {
extern const TableDesc JJXG_TABLE;
extern const TableDesc JJXG_PLATE_TABLE;
extern const TableDesc JJFD_TABLE;
extern const TableDesc ZTGJJ_TABLE;
extern const TableDesc BKJJYD_TABLE;
extern const TableDesc GGJJYD_TABLE;
extern const TableDesc JJJESX_TABLE;
extern const TableDesc WPQC_TABLE;

enum JjxgCol {
    Code = 0, Name = 1, AuctionChange = 2, Change = 3, LimitUpBid = 4, YesterdayBid = 5, LaterBid = 6, Concepts = 7,
    AuctionNet = 8, AuctionTurnover = 9, AuctionTurnoverRate = 10, RealFloat = 11, NetFlowRatio = 12, Boards = 13,
    Price = 14, MainNet = 15, MainBuy = 16, MainSell = 17, LaterBidRatio = 18,
};

// The auction rows with yesterday's limit-up bid inserted as column 5 (a short row is padded first).
QList<QStringList> withYesterdayBid(const QList<QStringList> &rows, const QJsonObject &yesterday);

// The eight pick filters as the page's boxes hold them: on/off in page order, and the ten thresholds as numbers.
struct PickFilters
{
    bool on[8] = {};
    double gj = 0, jjzf1 = 0, jjzf2 = 0, ztwm = 0, ztwm20 = 0, jjje = 0, jjcje = 0, ltsz = 0, jjhsl1 = 0,
           jjhsl2 = 0;
};
QList<QStringList> picked(const QList<QStringList> &rows, const PickFilters &filters);

// The watch-list colour kept as a packed integer text: red in bits 0-7, green 8-15, blue 16-23.
QColor packedColour(const QString &packed);

// Fills the auction table. The received rows colour columns 2, 3, 8, 15, 16 and 17 by sign; the rows of a concept
// click colour 2, 3, 8, 14, 15 and 16. Names of ChiNext stocks orange, of watch-list stocks in its colour.
enum class SignColumns { Received, ConceptClick };
void fillJingjia(QTableWidget *table, const QList<QStringList> &rows, SignColumns signs,
                 const QStringList &watchCodes, const QColor &watchColour);
// The sort table's refill.
void refillJingjia(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
// The concept counts, most named first.
QList<QStringList> conceptRows(const QMap<QString, int> &counts);

// Page 32's stock tables: columns coloured by sign, the name orange for ChiNext and in the watch-list colour for a
// watched stock. Rows whose amount column is not above `limit` (0: none) keep their line, empty.
struct GrabColours
{
    QList<int> sign;
    QStringList watchCodes;
    QColor watchColour;
};
void fillGrab(QTableWidget *table, const QList<QStringList> &rows, const GrabColours &colours, double limit = 0,
              int limitColumn = -1);
GrabColours ggjjydColours(const Widget &window);
GrabColours wpqcColours(const Widget &window);
GrabColours jjjesxColours(const Widget &window);
// The sort table's refills; the plate-stock table keeps the big-order choice.
void refillGgjjyd(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
void refillWpqc(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
void refillJjjesx(Widget &window, QTableWidget *table, const QList<QStringList> &rows);
constexpr int JJJESX_AMOUNT = 4;

// One seal-order board: the head row gives the labels, the other rows the cells; column 0 carries the code.
void fillJjfd(QTableWidget *table, const QList<QStringList> &section, const QStringList &codes);
}
