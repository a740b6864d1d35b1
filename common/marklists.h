#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The stocks a mark action hands to a terminal: codes, mark texts and detail texts, parallel lists built from the
// limit-up table shown last (by its source tag) or from the A-share limit-up reasons. Pure.
namespace marklists {

enum class Kind {
    BoardCount, // "连板标记": the board count before the reason
    Leader,     // "龙头标记": the leader label, "+", the reason
    Normal,     // "正常标记": the reason alone
};

struct MarkLists
{
    QStringList codeList;
    QStringList reasonList;
    QStringList detailReasonList;
};

// A short count text of a board column: "1" for an empty text or one holding "首", an all-digit text as it is,
// the last number of two equal leading numbers ("3天3板" 3), else the two joined by "_" ("5天3板" 5_3).
QString boardCountLabel(const QString &text);

// The guard of an action; the empty text when it may go on.
QString guardMessage(Kind kind, const QString &source, bool leaderLabelsLoaded);
QString allMarksGuardMessage(bool reasonsLoaded);

// Rows of the table the tag names ("xgb", "vrn", "ths", "cls", "ztb"; any other tag reads as "jc").
MarkLists collectLimitUpMarks(Kind kind, const QString &source, const QList<QStringList> &rows,
                              const QJsonObject &leaderLabels, const QJsonObject &circledNumbers);
MarkLists collectAllLimitUpMarks(const QList<QStringList> &agztyyRows);

// Every circled number "①" to "㉚" of the text as its decimal number.
QString replaceCircledNumbers(const QString &text, const QJsonObject &circledNumbers);

}
