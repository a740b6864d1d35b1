/*
 * Describes, as data, how a click in a stock table leads to a stock code and what is done with it
 * for each terminal. Three builders list the tables with their rules; linkRows caches the lists
 * and findLinkRow picks the row of a slot. linkCode then applies a rule in a fixed order: column
 * guard, choice of cell, text guard, cut and final code check. A failure at a step gives an empty
 * text, which callers take as no link.
 */
#include "linkrules.h"

#include <QRegularExpression>
#include <QTableWidget>

#include "common/validate.h"

namespace {

const QString CODE_HEADING = QStringLiteral("股票代码");

constexpr CodeRule rule(CodeCell cell, int column, CodeText text, CodeCut cut, CodeGuard guard = CodeGuard::None)
{
    return {cell, column, text, cut, guard};
}

// With Whole the cell must hold the code and nothing else: longer text is not shortened and fails
// the final check in linkCode.
const CodeRule COLUMN0 = rule(CodeCell::Column, 0, CodeText::Display, CodeCut::Whole);
const CodeRule COLUMN1 = rule(CodeCell::Column, 1, CodeText::Display, CodeCut::Whole);
const CodeRule COLUMN0_SIX = rule(CodeCell::Column, 0, CodeText::Display, CodeCut::Whole, CodeGuard::SixLong);
// Suits cells where more text follows the code: "123456.XY" is cut to "123456".
const CodeRule COLUMN0_FIRST6 = rule(CodeCell::Column, 0, CodeText::Display, CodeCut::First6);
const CodeRule COLUMN1_FIRST6 = rule(CodeCell::Column, 1, CodeText::Display, CodeCut::First6);
const CodeRule COLUMN0_LAST6 = rule(CodeCell::Column, 0, CodeText::Display, CodeCut::Last6);
const CodeRule COLUMN0_PREFIXED = rule(CodeCell::Column, 0, CodeText::Display, CodeCut::AfterPrefixLast6);
// The 0 has no effect here, as linkCode replaces it by the column found through its heading.
const CodeRule CODE_COLUMN_FIRST6 = rule(CodeCell::CodeColumn, 0, CodeText::Display, CodeCut::First6);
// The UserRole rules read data stored behind the cell, so what the cell displays does not matter
// to them.
const CodeRule USER0_WHOLE = rule(CodeCell::Column, 0, CodeText::UserRole, CodeCut::Whole);
const CodeRule USER0_FIRST6 = rule(CodeCell::Column, 0, CodeText::UserRole, CodeCut::First6);
const CodeRule USER_CLICKED_FIRST6 = rule(CodeCell::Clicked, 0, CodeText::UserRole, CodeCut::First6);
// The clicked cell itself must hold the code. The guards keep clicks on the leading columns, and
// on texts of six characters or fewer, from linking.
const CodeRule CLICKED_FROM1 = rule(CodeCell::Clicked, 0, CodeText::Display, CodeCut::First6, CodeGuard::Column1Longer);
const CodeRule CLICKED_FROM2 = rule(CodeCell::Clicked, 0, CodeText::Display, CodeCut::First6, CodeGuard::Column2Longer);
// The guard searches the whole text for six digits, while the cut takes its first six characters,
// so the code has to stand at the start to pass the final check.
const CodeRule SIGNAL_RUN = rule(CodeCell::Signal, 0, CodeText::Display, CodeCut::First6, CodeGuard::SixDigitRun);

// The table a slot word reads: <word>Table, except for two tables named otherwise.
QString tableOf(const char *word)
{
    // Wrapped so that == compares characters; on the plain pointer it would compare addresses.
    const QByteArray w(word);
    if (w == "yzdx2")
        return QStringLiteral("yzdx2xxTable");
    if (w == "table3")
        return QStringLiteral("tableWidget3");
    return QString::fromLatin1(w) + QStringLiteral("Table");
}

// The slot is stored without "on_" and without a terminal suffix, which linkSlotSignature adds.
// The table text has to equal the table's object name, because runLink finds the table by it.
LinkRow row(const char *word, const CodeRule &rule, int detail = -1, int name = -1, int typings = 1)
{
    return {QByteArray(word) + "WidgetItemClicked", tableOf(word), rule, detail, name, typings};
}

// The second set of tables of the selection-result page, slots named with a 2.
LinkRow allTableRow(int n, const CodeRule &rule, int name = -1)
{
    // For n = 3 this gives the slot "brxgxz3WidgetItemClicked2" and the table "brxgxz3AllTable",
    // apart from "brxgxz3WidgetItemClicked" and "brxgxz3Table" of the first set.
    const QByteArray word = "brxgxz" + QByteArray::number(n);
    return {word + "WidgetItemClicked2", QString::fromLatin1(word) + QStringLiteral("AllTable"), rule, -1, name, 1};
}

// The trailing numbers are the detail column and then the name column. The number of typings
// cannot be given here, so rows that need other than one are appended through row directly.
void addAll(QList<LinkRow> &rows, std::initializer_list<const char *> words, const CodeRule &rule, int detail = -1,
            int name = -1)
{
    for (const char *word : words)
        rows.append(row(word, rule, detail, name));
}

void addSelectionTables(QList<LinkRow> &rows, const CodeRule &rule, int name = -1)
{
    // The temporary byte array lives until the end of the statement, and row copies the
    // characters, so the pointer does not outlast its data.
    for (int n = 1; n <= 7; ++n)
        rows.append(row(("brxgxz" + QByteArray::number(n)).constData(), rule, -1, name));
    for (int n = 1; n <= 7; ++n)
        rows.append(allTableRow(n, rule, name));
}

QList<LinkRow> tongdaxinRows()
{
    // No name columns are set in this list, since runLink reads them only for Ths.
    QList<LinkRow> rows;
    addAll(rows, {"ltjj1", "ltjj1_", "ltjj2", "ltjj2_", "ltjj3", "ltjj3_", "ltjj4", "ltjj4_", "ltjjmore", "ltjjmore_",
                  "dcznxg", "kqxy", "pmld", "ztgjj", "zlzjts", "thslhb", "fxb", "wxhj", "zdjkhis", "zdjkss", "bkdj",
                  "ssdpjjyp", "ssdpgg", "aggdrs", "tdxslb"},
           COLUMN0);
    addSelectionTables(rows, COLUMN0);
    addAll(rows, {"dcydggt", "yzydt", "thszt", "ggjjyd", "jjjesx", "wpqc", "pzldt", "yzdxDetailt", "lhxwt", "qjtjzb",
                  "jjxg", "sslh", "yzlh", "zrzt", "dtb", "jrly", "table3"},
           COLUMN0);
    addAll(rows, {"lbtt1", "lbtt2"}, COLUMN0_SIX);
    addAll(rows, {"yzdxt", "rqbtdxt", "rqbtgbt", "rqbvrnt", "rqbthst", "rqbwct"}, COLUMN1);
    addAll(rows, {"dpzb", "yzdx2"}, COLUMN0_FIRST6);
    addAll(rows, {"zxg"}, COLUMN1_FIRST6);
    addAll(rows, {"thswcxg"}, CODE_COLUMN_FIRST6);
    addAll(rows, {"jjfd", "jjfd2", "jjfd3", "jjfd4", "jjfd5", "bkld9", "bkld10", "bkld11", "bkld12", "bkld13",
                  "bkld14", "bkld15", "bkld16"},
           USER0_FIRST6);
    addAll(rows, {"jybkld2", "xgbbkld2", "bkztld2"}, USER_CLICKED_FIRST6);
    addAll(rows, {"hxlh", "hxlhscdx"}, CLICKED_FROM1);
    addAll(rows, {"hxlhbk"}, CLICKED_FROM2);
    addAll(rows, {"tck2h"}, SIGNAL_RUN);
    // From here the last number is the detail column. For clszt, 8 is the last column of
    // CLSZT_TABLE; for vrnzt below, 12 is the last of VRNZT_TABLE.
    addAll(rows, {"clszt", "zqfkt"}, COLUMN0, 8);
    addAll(rows, {"fplztyy", "xgbrdjd"}, COLUMN0, 10);
    addAll(rows, {"ztb", "vrnzt"}, COLUMN0, 12);
    addAll(rows, {"xgbzt", "zhaban"}, COLUMN0, 13);
    addAll(rows, {"agztyy"}, COLUMN0, 3);
    addAll(rows, {"tckml"}, COLUMN1, 5);
    addAll(rows, {"ag"}, COLUMN0_FIRST6, 2);
    addAll(rows, {"yzydjx"}, COLUMN0_LAST6, 7);
    addAll(rows, {"jcyd"}, COLUMN0_PREFIXED, 7);
    return rows;
}

// The text typed into the window found by title is always the checked code; the tables where it would have been
// the whole cell differ only in what follows the code.
QList<LinkRow> tonghuashunRows()
{
    QList<LinkRow> rows;
    addAll(rows, {"zxg"}, COLUMN1_FIRST6);
    addAll(rows, {"dpzb"}, COLUMN0_FIRST6);
    addAll(rows, {"thswcxg"}, CODE_COLUMN_FIRST6);
    addAll(rows, {"jjfd5", "jjfd4", "jjfd3", "jjfd2", "jjfd", "bkld16", "bkld15", "bkld14", "bkld13", "bkld12",
                  "bkld11", "bkld10", "bkld9"},
           USER0_FIRST6);
    addAll(rows, {"jybkld2", "xgbbkld2", "bkztld2"}, USER_CLICKED_FIRST6);
    addAll(rows, {"clszt"}, COLUMN0, 8);
    addAll(rows, {"tckml"}, COLUMN1, 5);
    addAll(rows, {"yzdxt"}, COLUMN1);
    addAll(rows, {"yzdx2"}, COLUMN0_FIRST6, -1, 1);
    addAll(rows, {"ag"}, COLUMN0_FIRST6, 2, 1);
    addAll(rows, {"yzydjx"}, COLUMN0_LAST6, 7, 1);
    addAll(rows, {"jcyd"}, COLUMN0_PREFIXED, 7, 1);
    // The -1 means no detail text; the name is in column 2 because the code takes column 1.
    addAll(rows, {"rqbtdxt", "rqbtgbt", "rqbvrnt", "rqbthst", "rqbwct"}, COLUMN1, -1, 2);
    // Zero typings: runLink still calls linkTHS for these tables but skips typeInto.
    rows.append(row("hxlh", CLICKED_FROM1, -1, -1, 0));
    rows.append(row("hxlhscdx", CLICKED_FROM1, -1, -1, 0));
    rows.append(row("hxlhbk", CLICKED_FROM2, -1, -1, 0));
    addAll(rows, {"tck2h"}, SIGNAL_RUN);
    addAll(rows, {"lbtt2", "lbtt1"}, COLUMN0_SIX, -1, 1);
    // The only row with two typings, so runLink calls typeInto twice for one click.
    rows.append(row("zqfkt", COLUMN0, 8, 1, 2));
    // Column 1 of the Tonghuashun limit-up table holds the name, so ST stocks get their own market byte there too.
    addAll(rows, {"thszt"}, COLUMN0, -1, 1);
    rows.append(row("fplztyy", COLUMN0, 10, 1));
    rows.append(row("ztb", COLUMN0, 12, 1));
    rows.append(row("agztyy", COLUMN0, 3, 1));
    rows.append(row("xgbrdjd", COLUMN0, 10, 1));
    rows.append(row("xgbzt", COLUMN0, 13, 1));
    rows.append(row("vrnzt", COLUMN0, 12, 1));
    rows.append(row("zhaban", COLUMN0, 13, 1));
    addAll(rows, {"ltjjmore_", "ltjjmore", "ltjj4_", "ltjj4", "ltjj3_", "ltjj3", "ltjj2_", "ltjj2", "ltjj1_", "ltjj1",
                  "dcznxg", "kqxy", "pmld", "ztgjj", "zlzjts", "thslhb", "fxb", "wxhj", "zdjkhis", "zdjkss", "bkdj",
                  "ssdpjjyp", "ssdpgg", "aggdrs", "tdxslb"},
           COLUMN0, -1, 1);
    addSelectionTables(rows, COLUMN0, 1);
    addAll(rows, {"dcydggt", "yzydt", "ggjjyd", "jjjesx", "wpqc", "pzldt", "yzdxDetailt", "lhxwt", "qjtjzb", "jjxg",
                  "sslh", "jrly", "yzlh", "zrzt", "dtb", "table3"},
           COLUMN0, -1, 1);
    return rows;
}

// Rules A to K of the typing links, by table.
QList<LinkRow> compassEastMoneyRows()
{
    QList<LinkRow> rows;
    // Short names for the shared rules. E has no constant because it is A plus detail column 8,
    // used for clszt alone, the only row here with a detail text. The same table may follow
    // another rule than in the other two lists: ag must hold just the code here, while there its
    // first six characters are taken.
    const CodeRule A = COLUMN0, B = COLUMN1, C = CODE_COLUMN_FIRST6, D = USER0_WHOLE, F = USER_CLICKED_FIRST6,
                   G = COLUMN0_FIRST6, H = COLUMN0_LAST6, I = CLICKED_FROM1, J = CLICKED_FROM2, K = SIGNAL_RUN;
    addAll(rows, {"ag", "aggdrs", "agztyy", "bkdj"}, A);
    addAll(rows, {"bkztld2"}, F);
    addAll(rows, {"clszt"}, A, 8); // rule E
    addAll(rows, {"dcydggt", "dcznxg", "dpzb", "dtb", "fplztyy", "fxb", "ggjjyd"}, A);
    addAll(rows, {"hxlh"}, I);
    addAll(rows, {"hxlhbk"}, J);
    addAll(rows, {"hxlhscdx"}, I);
    addAll(rows, {"jcyd"}, H);
    // The stored text must be exactly the code here; the other two lists cut its first six
    // characters.
    addAll(rows, {"jjfd", "jjfd2", "jjfd3", "jjfd4", "jjfd5"}, D);
    addAll(rows, {"jjjesx", "jjxg", "jrly"}, A);
    addAll(rows, {"jybkld2"}, F);
    addAll(rows, {"kqxy", "lbtt1", "lbtt2", "lhxwt", "ltjj1", "ltjj1_", "ltjj2", "ltjj2_", "ltjj3", "ltjj3_", "ltjj4",
                  "ltjj4_", "ltjjmore", "ltjjmore_", "pmld", "pzldt", "qjtjzb"},
           A);
    addAll(rows, {"rqbtdxt", "rqbtgbt", "rqbthst", "rqbvrnt", "rqbwct"}, B);
    addAll(rows, {"ssdpgg", "ssdpjjyp", "sslh", "table3"}, A);
    addAll(rows, {"tck2h"}, K);
    addAll(rows, {"tckml"}, B);
    addAll(rows, {"tdxslb", "thslhb"}, A);
    addAll(rows, {"thswcxg"}, C);
    addAll(rows, {"thszt", "vrnzt", "wpqc", "wxhj"}, A);
    addAll(rows, {"xgbbkld2"}, F);
    addAll(rows, {"xgbrdjd", "xgbzt"}, A);
    addAll(rows, {"yzdx2"}, G);
    addAll(rows, {"yzdxDetailt"}, A);
    addAll(rows, {"yzdxt"}, B);
    addAll(rows, {"yzlh"}, A);
    addAll(rows, {"yzydjx"}, H);
    addAll(rows, {"yzydt", "zdjkhis", "zdjkss", "zhaban", "zlzjts", "zqfkt", "zrzt", "ztb", "ztgjj"}, A);
    addAll(rows, {"zxg"}, B);
    return rows;
}

int headedCodeColumn(const QTableWidget *table)
{
    // A column may have no header item, so each is tested before its text is read.
    for (int c = 0; c < table->columnCount(); ++c)
        if (const QTableWidgetItem *header = table->horizontalHeaderItem(c))
            if (header->text() == CODE_HEADING)
                return c;
    // A table without columns gives -1, for which the table has no item, so linkCode ends with an
    // empty text.
    return table->columnCount() - 1;
}

// Only the column half of the guard; it can be judged before a cell is read. passesTextGuard tests
// the length.
bool passesColumnGuard(CodeGuard guard, int column)
{
    if (guard == CodeGuard::Column1Longer)
        return column >= 1;
    if (guard == CodeGuard::Column2Longer)
        return column >= 2;
    return true;
}

bool passesTextGuard(CodeGuard guard, const QString &text)
{
    // Static, so the pattern is built on the first call and then reused for later clicks.
    static const QRegularExpression digitRun(QStringLiteral("\\d{6,}"));
    // Without a default label the compiler can warn when a new guard is not handled here; the
    // return after the switch then rejects it.
    switch (guard) {
    case CodeGuard::None:
        return true;
    case CodeGuard::SixLong:
        return text.size() == 6;
    case CodeGuard::Column1Longer:
    case CodeGuard::Column2Longer:
        return text.size() > 6;
    case CodeGuard::SixDigitRun:
        return digitRun.match(text).hasMatch();
    }
    return false;
}

// left and right return a shorter text unchanged, so the result may have fewer than six
// characters; linkCode has to check it.
QString cut(CodeCut how, const QString &text)
{
    switch (how) {
    case CodeCut::Whole:
        return text;
    case CodeCut::First6:
        return text.left(6);
    case CodeCut::Last6:
        return text.right(6);
    case CodeCut::AfterPrefixLast6:
        // Two characters are dropped first: "XY123456" becomes "123456", whereas a bare "123456"
        // shrinks to "3456" and is later rejected.
        return text.mid(2).right(6);
    }
    return QString();
}

} // namespace

const QList<LinkRow> &linkRows(Terminal terminal)
{
    // Built once on the first call and kept until the program ends, so references to the lists and
    // pointers to their rows stay valid.
    static const QList<LinkRow> tdx = tongdaxinRows();
    static const QList<LinkRow> ths = tonghuashunRows();
    static const QList<LinkRow> typing = compassEastMoneyRows();
    switch (terminal) {
    case Terminal::Tdx:
        return tdx;
    case Terminal::Ths:
        return ths;
    case Terminal::Znz:
    case Terminal::Dfcf:
        break;
    }
    return typing;
}

// The slot is given without "on_" and suffix. The click handlers dereference the result directly,
// so a slot needs a row in the list of each terminal it serves.
const LinkRow *findLinkRow(Terminal terminal, const QByteArray &slot)
{
    // The loop variable is a reference into the static list; a copy would leave the returned
    // pointer dangling.
    for (const LinkRow &row : linkRows(terminal))
        if (row.slot == slot)
            return &row;
    return nullptr;
}

QByteArray linkSuffix(Terminal terminal)
{
    switch (terminal) {
    case Terminal::Tdx:
        return QByteArray();
    case Terminal::Ths:
        return "THS";
    case Terminal::Znz:
        return "ZNZ";
    case Terminal::Dfcf:
        break;
    }
    return "DFCF";
}

QByteArray linkSlotSignature(Terminal terminal, const LinkRow &row)
{
    // Slots fed by the cell-click signal receive two numbers instead of an item, as in
    // "on_tck2hWidgetItemClickedZNZ(int,int)". There are no spaces, as Qt's normalised form
    // requires.
    const QByteArray arguments = row.rule.cell == CodeCell::Signal ? "(int,int)" : "(QTableWidgetItem*)";
    return "on_" + row.slot + linkSuffix(terminal) + arguments;
}

QString linkCode(const CodeRule &rule, const QTableWidget *table, int row, int column)
{
    // A row of -1 comes from an item that belongs to no view. The guard looks at the clicked
    // column, not at the one the code is read from.
    if (!table || row < 0 || !passesColumnGuard(rule.guard, column))
        return QString();
    int codeColumn = rule.column;
    if (rule.cell == CodeCell::CodeColumn)
        codeColumn = headedCodeColumn(table);
    else if (rule.cell == CodeCell::Clicked || rule.cell == CodeCell::Signal)
        codeColumn = column;
    const QTableWidgetItem *item = table->item(row, codeColumn);
    if (!item)
        return QString();
    // An item without stored data gives an empty text here, which the final check turns into no
    // link.
    const QString text = rule.text == CodeText::UserRole ? item->data(Qt::UserRole).toString() : item->text();
    // Tested on the full text, since after a cut to six characters a text could no longer be
    // longer than six.
    if (!passesTextGuard(rule.guard, text))
        return QString();
    const QString code = cut(rule.cut, text);
    return validate::isStockCode(code) ? code : QString();
}
