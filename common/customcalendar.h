#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QSet>

class QPushButton;

// A calendar with red weekends, a "回到今天" button and days painted grey and crossed out. Painted days can still
// be chosen: the page then says that the day is no trading day.
class CustomCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit CustomCalendar(QWidget *parent = nullptr);

    QSet<QDate> disabledDates;
    QPushButton *todayButton = nullptr;

public slots:
    void setDisabledDates(QSet<QDate> dates);
    void onTodayButtonClicked();

signals:
    void todayButtonClicked(QDate today);

protected:
    void paintCell(QPainter *painter, const QRect &rect, const QDate &date) const override;
};
