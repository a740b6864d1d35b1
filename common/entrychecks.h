#pragma once

#include <functional>

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// Entries of lists that are not stocks' (plates, days, trades, news, traders, themes): an entry whose name, code or
// date is not of its type stands for nothing and is not shown, and a list of which no entry is sane makes a reply of
// the wrong shape (the run under way fails, one notice at its end). An empty list is a successful empty answer.
namespace entrychecks {
// A text where one belongs: a text, or null, as some services write the empty text (read as the empty text).
bool isText(const QJsonValue &value);
// A name or title of its type: a text, null or none at all (both read as the empty text).
bool isName(const QJsonValue &value);
// A code or id of digits, as the services write it: a text of ASCII digits or a whole number from 0 below the
// number limit.
bool isDigitCode(const QJsonValue &value);
// A date "yyyy-MM-dd", alone or before a time ("yyyy-MM-dd hh:mm:ss").
bool isDateText(const QJsonValue &value);

// The entries for which sane holds, in order; fails the run with why when entries came and none holds.
QJsonArray kept(const QJsonArray &entries, const std::function<bool(const QJsonValue &)> &sane, const char *why);
// The same for rows built first.
QList<QStringList> keptRows(const QList<QStringList> &rows, const std::function<bool(const QStringList &)> &sane,
                            const char *why);

// For rows a run builds around its lists (a day's heading, a rung's label): the entries that came and those kept,
// so that rows around lists whose every entry was of another type are not shown either.
class Tally
{
public:
    // As kept(), counted.
    QJsonArray kept(const QJsonArray &entries, const std::function<bool(const QJsonValue &)> &sane, const char *why);
    void count(int came, int kept);
    // Entries came and none was kept.
    bool noneKept() const { return came > 0 && keptSoFar == 0; }

private:
    int came = 0;
    int keptSoFar = 0;
};
}
