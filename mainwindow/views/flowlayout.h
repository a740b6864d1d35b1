#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and starts a new line where the next item would not fit, so that a row of page
// buttons or header controls stays whole on a narrow screen instead of cutting captions.
class FlowLayout final : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    // A group of controls that moves to the next line as one.
    void addLayout(QLayout *layout);
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // The number of lines the items take at this width.
    int lineCount(int width) const;

private:
    int arrange(const QRect &rect, bool apply, int *lines = nullptr) const;

    QList<QLayoutItem *> items;
};
