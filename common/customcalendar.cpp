/*
 * Extends the stock calendar widget at two points: the constructor adds a button to its layout,
 * and paintCell draws over the days held in disabledDates. Clicking the button selects today first
 * and then emits todayButtonClicked.
 */
#include "customcalendar.h"

#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "common/clock.h"

CustomCalendar::CustomCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    QTextCharFormat weekend;
    weekend.setForeground(QBrush(Qt::red));
    setWeekdayTextFormat(Qt::Saturday, weekend);
    setWeekdayTextFormat(Qt::Sunday, weekend);

    todayButton = new QPushButton(QStringLiteral("回到今天"), this);
    if (auto *box = qobject_cast<QVBoxLayout *>(layout())) {
        box->addWidget(todayButton, 0, Qt::AlignCenter);
    } else {
        auto *box2 = new QVBoxLayout(this);
        if (QWidget *bar = findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar")))
            box2->addWidget(bar);
        box2->addWidget(todayButton);
    }
    connect(todayButton, &QPushButton::clicked, this, &CustomCalendar::onTodayButtonClicked);
}

void CustomCalendar::setDisabledDates(QSet<QDate> dates)
{
    disabledDates = dates;
    // Changing the set alone repaints nothing; the cells on screen would keep their old look until
    // the next redraw.
    updateCells();
}

void CustomCalendar::onTodayButtonClicked()
{
    const QDate today = Clock::today();
    setSelectedDate(today);
    emit todayButtonClicked(today);
}

void CustomCalendar::paintCell(QPainter *painter, const QRect &rect, const QDate &date) const
{
    // The base draws first, so the partly transparent grey lies over the day number and still lets
    // it show through.
    QCalendarWidget::paintCell(painter, rect, date);
    if (!disabledDates.contains(date))
        return;
    // The calendar goes on using this painter for other cells, so pen and brush must be put back.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(220, 220, 220, 180));
    painter->drawRect(rect);
    painter->setPen(QPen(Qt::darkGray));
    painter->drawLine(rect.topLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomLeft());
    painter->restore();
}
