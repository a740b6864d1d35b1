#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The review-date index of the own service and the two trading-day lists built from it.
struct ReviewIndex
{
    QString toDayDate;
    QStringList allhistoryData1;
    QStringList allhistoryData2;
    QList<QStringList> historyZtfpDate; // [date, article id]
};

namespace tradingdays {
constexpr int RECENT_DAYS = 20;

// A missing key reads as empty; an element that is no string reads as "".
ReviewIndex parseReviewIndex(const QJsonObject &reply);
// The newest trading day when the index gives none: the given day (the exchange's today), on a weekend the Friday
// before it.
QString newestDayWithoutIndex(const QDate &today);
// Both lists, each day once (first occurrence kept), newest first; texts that are no "yyyy-MM-dd" date last.
QStringList mergeHistory(const QStringList &first, const QStringList &second);
// The newest RECENT_DAYS days, oldest first, ending with toDayDate (added when the history lacks it).
QStringList recentDays(const QStringList &historyDates, const QString &toDayDate);
// A chosen date is a trading day when the history holds it or it is the newest day.
bool isTradingDay(const QString &date, const QStringList &historyDates, const QStringList &recentDates);
bool isNewestDay(const QString &date, const QStringList &recentDates);
// The trading days after from, up to and with to: the days the history holds, and the weekdays outside the span it
// covers (the days after its newest one, or every day without a history, as offline).
int tradingDaysBetween(const QDate &from, const QDate &to, const QStringList &historyDates);
}
