#pragma once

#include <QList>
#include <QSplitter>

class QTableView;

// Tables stacked in a page's height. The main part gets the room for ten whole rows of its table and its header
// (more where its share by stretch is larger, as on a tall screen); the other parts share the rest by their
// stretch, each at least a header and two rows, and scroll inside. Shares are set again as the page is shown or
// resized and as their rows come or change height, until the trader drags a handle: then the splitter keeps what
// they chose.
class RowSplitter : public QSplitter
{
public:
    explicit RowSplitter(const QString &name, QWidget *parent = nullptr);
    // A part and the tables its height is counted by (the part itself where it is the table): the one that needs
    // most for its rows.
    void addPart(QWidget *part, const QList<QTableView *> &partTables, int stretch = 1);
    void addPart(QWidget *part, QTableView *table, int stretch = 1) { addPart(part, QList<QTableView *>{table}, stretch); }
    template <class Table>
    void addPart(QWidget *part, const QList<Table *> &partTables, int stretch = 1)
    {
        addPart(part, QList<QTableView *>(partTables.cbegin(), partTables.cend()), stretch);
    }
    // The part whose table gets its ten rows; the first where none is named.
    void setMainPart(QWidget *part);
    // The rows the main part shows whole, where its table has another count than ten (a fixed ranking).
    void setMainRows(int rows) { mainRows = rows; }
    // The rows the other parts keep where the height allows, where they are more than two.
    void setFloorRows(int rows) { floorRows = rows; }
    // The height a part needs for `rows` rows of its table, header, bars and frames included.
    int heightForRows(int index, int rows) const;

    static constexpr int MAIN_ROWS = 10;
    static constexpr int FLOOR_ROWS = 2;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void share();
    // Once, after the rows of this pass of the event loop.
    void shareSoon();

    int heightForRows(const QWidget *part, const QTableView *table, int rows) const;

    QList<QList<QTableView *>> tables;
    QList<int> stretches;
    int mainIndex = 0;
    int mainRows = MAIN_ROWS;
    int floorRows = FLOOR_ROWS;
    bool dragged = false;
    bool pending = false;
};

// A widget holding a layout, for a row or column of tables that goes into a splitter as one part.
QWidget *partOf(QLayout *layout);
