#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "mainwindow/linkage/terminallinker.h"

class QTableWidget;

// Which cell of a clicked row holds the stock code, and how the code is cut from it.
enum class CodeCell {
    Column,     // a fixed column of the clicked row
    CodeColumn, // the column headed "股票代码", else the last column (tables whose columns come with each answer)
    Clicked,    // the clicked item's own column
    Signal,     // the row and column the cell-click signal carries
};
enum class CodeText { Display, UserRole };
enum class CodeCut { Whole, First6, Last6, AfterPrefixLast6 };
enum class CodeGuard {
    None,
    SixLong,            // the text is exactly six characters
    Column1Longer,      // the clicked column is 1 or more and the text longer than six characters
    Column2Longer,      // the clicked column is 2 or more and the text longer than six characters
    SixDigitRun,        // the text holds six or more digits in a row somewhere
};

struct CodeRule
{
    CodeCell cell = CodeCell::Column;
    int column = 0;
    CodeText text = CodeText::Display;
    CodeCut cut = CodeCut::Whole;
    CodeGuard guard = CodeGuard::None;
};

// One link slot: on_<slot><suffix of its terminal>, reading the table of that object name.
struct LinkRow
{
    QByteArray slot;  // "ztbWidgetItemClicked"
    QString table;    // "ztbTable"
    CodeRule rule;
    int detailColumn = -1; // its text goes to the detail label after the link
    int nameColumn = -1;   // Tonghuashun: the stock name beside the code, for the ST market byte
    int typings = 1;       // Tonghuashun: how often the code is typed into the window found by title
};

// The rows of one terminal family, in the order the tables are listed for it; Compass and East Money share theirs.
const QList<LinkRow> &linkRows(Terminal terminal);
const LinkRow *findLinkRow(Terminal terminal, const QByteArray &slot);
// "THS", "ZNZ", "DFCF", or nothing for Tongdaxin.
QByteArray linkSuffix(Terminal terminal);
// The normalised signature, "on_ztbWidgetItemClickedTHS(QTableWidgetItem*)".
QByteArray linkSlotSignature(Terminal terminal, const LinkRow &row);

// The checked code of the cell at (row, column) by the rule, or an empty text when the guard fails, the cell holds
// no item or the text that the rule cuts is no six-digit code.
QString linkCode(const CodeRule &rule, const QTableWidget *table, int row, int column);
