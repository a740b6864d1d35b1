#include "mainwindow/widget.h"

#include <iterator>

#include <QCheckBox>
#include <QCursor>
#include <QDate>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include "common/services.h"
#include "common/settingkeys.h"
#include "common/stylesheets.h"
#include "mainwindow/settings/settingsfiles.h"
#include "platform/urlopener.h"

using namespace QtCharts;

namespace {
// The nine indicators in the order of the check boxes, the settings keys and every step of the chart.
struct MoodSeries
{
    const char *key;     // check box object name and select.ini key
    const char *caption;
    int column;          // of the mood row
    QColor colour;
    bool Widget::*visible;
    QLineSeries *Widget::*line;
    QScatterSeries *Widget::*points;
    QCheckBox *Widget::*box;
};

const MoodSeries MOOD[] = {
    {"checkBox_szbl", "上涨比例", 1, QColor(179, 154, 1), &Widget::szblVisible, &Widget::szblSeries,
     &Widget::szblPoints, &Widget::checkBox_szbl},
    {"checkBox_dbcrcgl", "打板次日成功率", 8, QColor(239, 185, 152), &Widget::dbcrcglVisible, &Widget::dbcrcglSeries,
     &Widget::dbcrcglPoints, &Widget::checkBox_dbcrcgl},
    {"checkBox_dmqx", "大面情绪", 5, QColor(118, 223, 118), &Widget::dmqxVisible, &Widget::dmqxSeries,
     &Widget::dmqxPoints, &Widget::checkBox_dmqx},
    {"checkBox_drqx", "大肉情绪", 6, QColor(146, 74, 74), &Widget::drqxVisible, &Widget::drqxSeries,
     &Widget::drqxPoints, &Widget::checkBox_drqx},
    {"checkBox_lbjs", "连板家数", 2, QColor(164, 157, 246), &Widget::lbjsVisible, &Widget::lbjsSeries,
     &Widget::lbjsPoints, &Widget::checkBox_lbjs},
    {"checkBox_ztjs", "涨停家数", 7, QColor(236, 19, 9), &Widget::ztjsVisible, &Widget::ztjsSeries,
     &Widget::ztjsPoints, &Widget::checkBox_ztjs},
    {"checkBox_dtjs", "跌停家数", 9, QColor(0, 255, 0), &Widget::dtjsVisible, &Widget::dtjsSeries,
     &Widget::dtjsPoints, &Widget::checkBox_dtjs},
    {"checkBox_ylgd", "压力高度", 3, QColor(64, 179, 230), &Widget::ylgdVisible, &Widget::ylgdSeries,
     &Widget::ylgdPoints, &Widget::checkBox_ylgd},
    {"checkBox_zxgd", "最新高度", 4, QColor(245, 132, 227), &Widget::zxgdVisible, &Widget::zxgdSeries,
     &Widget::zxgdPoints, &Widget::checkBox_zxgd},
};

QString rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QString boxSheet(int i)
{
    if (i == 0)
        return QStringLiteral("QCheckBox { color: rgb(179, 154, 1);font:14px}QCheckBox::indicator {border: none;}"
                              "QCheckBox::indicator:checked { background: rgb(179, 154, 1);}");
    const QString colour = rgb(MOOD[i].colour);
    return QStringLiteral("QCheckBox { color: %1; font:14px }QCheckBox::indicator {border: none;}"
                          "QCheckBox::indicator:checked { background: %1;}")
        .arg(colour);
}

QString popupSheet(int i)
{
    const QString sheet = QStringLiteral("color: %1;font-size: 20px;border:none;font-weight: bold; font-family: '黑体'")
                              .arg(rgb(MOOD[i].colour));
    return i == 0 ? sheet : sheet + QLatin1Char(' ');
}

// The outside mood page of the same service.
QUrl outsidePage()
{
    return QUrl(Services::baseUrl(Keys::TDX_SENTIMENT_HOST) +
                QStringLiteral("/site/tdx-pc-pcwebcall/page-qxzb.html?color=0&bkcolor=000000"));
}

int valueOf(const QStringList &row, int column)
{
    bool ok = false;
    const int value = row.value(column).toInt(&ok);
    return ok ? value : 0;
}

// At most this many day labels under the chart: sixty "MM-dd" labels side by side do not fit a screen's width.
constexpr int MAX_DAY_LABELS = 15;

// The row of day labels under the chart: every k-th day, counted back from the newest so that it always has one.
// The day axis itself keeps one category a day (its ticks mark every day) with its labels hidden.
QCategoryAxis *dayLabelAxis(QChart *chart, const QStringList &days)
{
    auto *labels = new QCategoryAxis(chart);
    labels->setObjectName(QStringLiteral("scqxDayLabels"));
    labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int count = days.size();
    const int step = qMax(1, (count + MAX_DAY_LABELS - 1) / MAX_DAY_LABELS);
    for (int i = (count - 1) % step; i < count; i += step)
        if (!days.at(i).isEmpty())
            labels->append(days.at(i), i);
    labels->setStartValue(-0.5);
    labels->setRange(-0.5, count - 0.5);
    labels->setLineVisible(false);
    return labels;
}

// The hidden day axis gives up its row under the plot area, which would move the row of labels up: an axis of one
// category, its labels and line hidden as well, is as high and keeps the row.
QCategoryAxis *dayTickRow(QChart *chart, const QStringList &days)
{
    auto *row = new QCategoryAxis(chart);
    row->setObjectName(QStringLiteral("scqxDayTickRow"));
    row->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    row->setStartValue(-0.5);
    row->append(days.last(), days.size() - 0.5);
    row->setRange(-0.5, days.size() - 0.5);
    row->setLabelsVisible(false);
    row->setLineVisible(false);
    return row;
}

// Below the plot area, as a horizontal axis draws its line and a tick at each category's start and the last one's end.
constexpr qreal TICK_LENGTH = 4;

// The day axis' line and its tick a day. The axis itself stays on the chart, hidden: shown, it makes, lays out and
// truncates a label item for each day, its hidden labels too, which was most of the chart's first layout.
class DayTicks final : public QGraphicsItem
{
public:
    DayTicks(QChart *chart, QCategoryAxis *days) : QGraphicsItem(chart), days(days)
    {
        setData(0, QStringLiteral("scqxDayTicks"));
        // The axes' lines and ticks sit at this height, above the plot area's background and below the series.
        setZValue(3);
    }
    void place(const QRectF &plotArea)
    {
        prepareGeometryChange();
        area = plotArea;
    }
    QRectF boundingRect() const override
    {
        return QRectF(area.left(), area.bottom(), area.width(), TICK_LENGTH).adjusted(-2, -2, 2, 2);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const qreal range = days->max() - days->min();
        if (area.isEmpty() || range <= 0)
            return;
        painter->setPen(days->linePen());
        const qreal y = area.bottom();
        painter->drawLine(QLineF(area.left(), y, area.right(), y));
        const QStringList labels = days->categoriesLabels();
        const qreal scale = area.width() / range;
        auto tick = [&](qreal value) {
            const qreal x = (value - days->min()) * scale + area.left();
            painter->drawLine(QLineF(x, y, x, y + TICK_LENGTH));
        };
        for (const QString &label : labels)
            tick(days->startValue(label));
        if (!labels.isEmpty())
            tick(days->endValue(labels.last()));
    }

private:
    QCategoryAxis *days;
    QRectF area;
};

// A graphics widget repaints itself whole when its window gains or loses focus, though nothing in the chart changes
// with it: every marker again, each time the outside page takes the focus and gives it back.
class FocusChangesIgnored final : public QGraphicsItem
{
public:
    explicit FocusChangesIgnored(QChart *chart) : QGraphicsItem(chart)
    {
        setFlag(ItemHasNoContents);
        chart->installSceneEventFilter(this);
    }
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

protected:
    bool sceneEventFilter(QGraphicsItem *, QEvent *event) override
    {
        return event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    }
};

void hideLegendMarkers(QChart *chart)
{
    for (QLegendMarker *marker : chart->legend()->markers())
        marker->setVisible(false);
}
}

void Widget::buildScqxPage(QWidget *page)
{
    scqxChart = new QChart;
    scqxChartView = new QChartView(scqxChart);
    // Its markers are made and moved all at once and painted whole: an index of them is built for nothing.
    scqxChartView->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    // Each of the chart's items sets the pen and brush it paints with.
    scqxChartView->setOptimizationFlag(QGraphicsView::DontSavePainterState);
    new FocusChangesIgnored(scqxChart);
    // Parented to the chart so that they go with it also when no delivery ever built the chart.
    scqxAxisX = new QCategoryAxis(scqxChart);
    scqxAxisY = new QValueAxis(scqxChart);
    auto *row = new QHBoxLayout;
    for (int i = 0; i < 9; ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(MOOD[i].caption));
        box->setObjectName(QLatin1String(MOOD[i].key));
        box->setStyleSheet(boxSheet(i));
        this->*MOOD[i].box = box;
        row->addWidget(box, 0);
        wire(box, "stateChanged(int)", QByteArray("onCheckBox_") + (MOOD[i].key + 9) + "_StateChanged(int)");
    }
    row->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row, 1);
    layout->addWidget(scqxChartView, 50);
}

// The switches were read with the other settings at start-up; a settings change saved before the page was first
// opened has written them back as they were read.
void Widget::loadScqxSwitches()
{
    for (const MoodSeries &series : MOOD) {
        QCheckBox *box = this->*series.box;
        const QSignalBlocker blocker(box);
        box->setChecked(this->*series.visible);
    }
}

void Widget::getscqxFinished(QList<QStringList> allData)
{
    // Built once. A failed or empty delivery leaves it unbuilt, so the page fetches again when chosen again.
    if (scqxChartBuilt || allData.isEmpty() || !scqxChart)
        return;
    openWebPage(outsidePage());
    // The chart's layout comes on the next pass, after the scene has sent its changed items: painted before, every
    // marker would be drawn where it does not stay and again once laid out. The view paints again after the layout.
    scqxChartView->setUpdatesEnabled(false);
    scqxChart->layout()->invalidate();
    for (QAbstractAxis *axis : scqxChart->axes())
        scqxChart->removeAxis(axis);
    for (const MoodSeries &s : MOOD) {
        auto *line = new QLineSeries(scqxChart);
        auto *points = new QScatterSeries(scqxChart);
        points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        // A disc of its colour without a rim, 13 across as the 12 and its one-pixel rim of the same colour were:
        // the rim made every marker a stroked path as it was placed and as it was painted.
        points->setMarkerSize(13);
        points->setPen(Qt::NoPen);
        points->setBrush(QBrush(s.colour));
        this->*s.line = line;
        this->*s.points = points;
    }
    // A window of its own, deleted with the main window.
    scqxPopupLabel = new QLabel(this, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    scqxPopupLabel->setAttribute(Qt::WA_ShowWithoutActivating);
    for (const MoodSeries &s : MOOD)
        connect(this->*s.points, &QScatterSeries::hovered, this, &Widget::onScqxPointHovered);

    QStringList days;
    constexpr int SERIES = int(std::size(MOOD));
    QVector<QPointF> values[SERIES];
    for (int i = 0; i < allData.size(); ++i) {
        const QStringList &row = allData.at(i);
        const QDate day = QDate::fromString(row.value(0), QStringLiteral("yyyyMMdd"));
        days.append(day.isValid() ? day.toString(QStringLiteral("MM-dd")) : QString());
        scqxAxisX->append(days.last(), i);
        for (int k = 0; k < SERIES; ++k)
            values[k].append(QPointF(i, valueOf(row, MOOD[k].column)));
    }
    // The series are added and given their axes while empty, and their points come once they are in place: a
    // series placed on the chart with its points is laid out at once, and again on each axis it is given.
    for (const MoodSeries &s : MOOD) {
        if (!(this->*s.visible))
            continue;
        scqxChart->addSeries(this->*s.line);
        scqxChart->addSeries(this->*s.points);
    }
    for (const MoodSeries &s : MOOD)
        (this->*s.line)->setColor(s.colour);
    scqxChart->setBackgroundBrush(QBrush(QColor(44, 46, 48)));
    // Each day's label sits under its markers; half a day of room at both ends.
    scqxAxisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    scqxAxisX->setStartValue(-0.5);
    scqxAxisX->setRange(-0.5, allData.size() - 0.5);
    scqxAxisX->setLabelsVisible(false);
    scqxChart->addAxis(scqxAxisX, Qt::AlignBottom);
    scqxAxisX->setVisible(false);
    QCategoryAxis *tickRow = dayTickRow(scqxChart, days);
    scqxChart->addAxis(tickRow, Qt::AlignBottom);
    QCategoryAxis *dayLabels = dayLabelAxis(scqxChart, days);
    scqxChart->addAxis(dayLabels, Qt::AlignBottom);
    // Made before the value axis is added, so that its line is drawn over the day axis' line where they meet, as it was.
    auto *ticks = new DayTicks(scqxChart, scqxAxisX);
    ticks->place(scqxChart->plotArea());
    connect(scqxChart, &QChart::plotAreaChanged, scqxChart, [ticks](const QRectF &area) { ticks->place(area); });
    scqxAxisY->setRange(-20, 165);
    scqxAxisY->setTickCount(8);
    scqxChart->addAxis(scqxAxisY, Qt::AlignLeft);
    for (const MoodSeries &s : MOOD) {
        if (!(this->*s.visible))
            continue;
        (this->*s.line)->attachAxis(scqxAxisX);
        (this->*s.line)->attachAxis(scqxAxisY);
    }
    for (const MoodSeries &s : MOOD) {
        if (!(this->*s.visible))
            continue;
        (this->*s.points)->attachAxis(scqxAxisX);
        (this->*s.points)->attachAxis(scqxAxisY);
    }
    // A point series' graphics item makes its first markers as the default squares and makes them all again as
    // circles once it has any: one point first settles the shape, so the day's markers are made once.
    for (int k = 0; k < SERIES; ++k)
        if (this->*MOOD[k].visible)
            (this->*MOOD[k].points)->replace(QVector<QPointF>{values[k].first()});
    for (int k = 0; k < SERIES; ++k) {
        (this->*MOOD[k].line)->replace(values[k]);
        (this->*MOOD[k].points)->replace(values[k]);
    }
    hideLegendMarkers(scqxChart);
    for (QAbstractAxis *axis : {static_cast<QAbstractAxis *>(scqxAxisX), static_cast<QAbstractAxis *>(scqxAxisY),
                                static_cast<QAbstractAxis *>(dayLabels), static_cast<QAbstractAxis *>(tickRow)}) {
        axis->setGridLineVisible(false);
        axis->setLabelsBrush(QBrush(Qt::white));
        axis->setTitleBrush(QBrush(Qt::white));
    }
    scqxChart->legend()->setLabelColor(Qt::white);
    scqxChartView->setRenderHint(QPainter::Antialiasing);
    // Queued behind the layout's request posted above.
    QMetaObject::invokeMethod(
        scqxChartView, [view = scqxChartView] { view->setUpdatesEnabled(true); }, Qt::QueuedConnection);
    scqxChartBuilt = 1;
}

void Widget::onScqxPointHovered(const QPointF &point, bool state)
{
    int i = 0;
    while (i < 9 && this->*MOOD[i].points != sender())
        ++i;
    if (i == 9 || !scqxPopupLabel)
        return;
    stylesheets::change(scqxPopupLabel, popupSheet(i));
    scqxPopupLabel->setText(QStringLiteral("● %1:").arg(QString::fromUtf8(MOOD[i].caption)) +
                            QString::number(point.y(), 'g', 6));
    if (!state) {
        scqxPopupLabel->hide();
        return;
    }
    scqxPopupLabel->adjustSize();
    // Left of and below the pointer, on the screen: the popup is a window of its own.
    const QPoint at = QCursor::pos();
    scqxPopupLabel->move(at.x() - scqxPopupLabel->width(), at.y() + 2 * scqxPopupLabel->height());
    scqxPopupLabel->show();
}

void Widget::switchScqxSeries(int index, int state)
{
    const MoodSeries &s = MOOD[index];
    const bool on = state == Qt::Checked;
    // Before the first data the box only sets what the chart will show: nothing is drawn or saved.
    if (!scqxChartBuilt) {
        this->*s.visible = on;
        return;
    }
    this->*s.visible = on;
    QLineSeries *line = this->*s.line;
    QScatterSeries *points = this->*s.points;
    if (on) {
        for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(line), static_cast<QAbstractSeries *>(points)}) {
            if (!scqxChart->series().contains(series))
                scqxChart->addSeries(series);
            if (!series->attachedAxes().contains(scqxAxisX))
                series->attachAxis(scqxAxisX);
            if (!series->attachedAxes().contains(scqxAxisY))
                series->attachAxis(scqxAxisY);
            series->setVisible(true);
        }
        hideLegendMarkers(scqxChart);
    } else {
        line->setVisible(false);
        points->setVisible(false);
    }
    saveSettings();
}

void Widget::onCheckBox_szbl_StateChanged(int state) { switchScqxSeries(0, state); }
void Widget::onCheckBox_dbcrcgl_StateChanged(int state) { switchScqxSeries(1, state); }
void Widget::onCheckBox_dmqx_StateChanged(int state) { switchScqxSeries(2, state); }
void Widget::onCheckBox_drqx_StateChanged(int state) { switchScqxSeries(3, state); }
void Widget::onCheckBox_lbjs_StateChanged(int state) { switchScqxSeries(4, state); }
void Widget::onCheckBox_ztjs_StateChanged(int state) { switchScqxSeries(5, state); }
void Widget::onCheckBox_dtjs_StateChanged(int state) { switchScqxSeries(6, state); }
void Widget::onCheckBox_ylgd_StateChanged(int state) { switchScqxSeries(7, state); }
void Widget::onCheckBox_zxgd_StateChanged(int state) { switchScqxSeries(8, state); }
