#pragma once

#include "plan/altaz_figures.h"
#include "plan/moon_track.h"
#include "plan/visibility.h"

#include <QBrush>
#include <QList>
#include <QPen>
#include <QTimer>
#include <QWidget>

#include <optional>

class ZOR_object;
class ZOR_target_list;

namespace QtCharts {
class QAreaSeries;
class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
}

namespace Ui { class ZOR_plan; }

// When the selected target can be observed: its zenith distance from one hour
// before now to 23 hours after, over the working zone, the blind spot at the
// zenith and the Sun's day, twilights and night, with a line at now, the
// telescope at now while the link reports it, and one line that answers the
// question. Instead of Z it can plot the air mass, the parallactic angle or
// the field rotation rate over the Sun's shades alone. The plot is computed
// when the target or the figure changes or the window is shown; the minute
// tick only moves the now line and renews the answer.
class ZOR_plan : public QWidget
{
    Q_OBJECT

public:
    // telescope_clock: what the link reported of the telescope's sidereal clock.
    ZOR_plan(QWidget *parent, const ZOR_target_list *targets, const ZOR_object *telescope,
             const ZOR_telescope_clock *telescope_clock);
    ~ZOR_plan() override;

    void retranslateUi();
    // After each state reply: whether the link reports the telescope's position.
    void telescope_moved(bool reported);

protected:
    // The pointer near a curve tells its time and Z.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Under night vision shades of red on black, or the usual colours.
    void changeEvent(QEvent *event) override;

private:
    // How an axis is drawn.
    struct Axis_look
    {
        QBrush labels;
        QBrush title;
        QPen grid;
        QPen line;
    };
    // The colours of the whole plot.
    struct Look
    {
        QBrush background;
        QColor plot_area;   // the day
        Axis_look time_axis;
        Axis_look z_axis;
        QColor dark_shade;  // added once for each darker Sun limit
        QColor zone;
        QColor blind_spot;
        QColor curve;
        QColor now_line;
        QColor telescope;
        QColor moon;
        QBrush title;       // the target's name over the plot
    };
    Look day_look() const;
    Look night_look() const;
    Look look() const;
    void apply_look();

    const ZOR_object *selected_object() const;
    void target_changed();
    void rebuild();
    void minute_tick();
    // Whether the planner's clock moved off the one the plot was made with.
    bool clock_changed() const;
    // The time axis says which sidereal clock the plot follows.
    void show_clock_caption();
    void show_axis_title();
    void show_answer();
    void show_telescope();
    // The target's or the Moon's point nearest the pointer, or no text.
    void show_text_near(const QPoint &pointer);
    void show_point_text(const QPointF &point);
    void show_moon_text(const QPointF &point);
    QtCharts::QAreaSeries *band(const QVector<ZOR_interval> &intervals, double low, double high, const QColor &color);
    ZOR_plot_figure shown_figure() const;
    // The value axis for a figure; the rotation rate's from its values in the zone.
    void set_value_axis(ZOR_plot_figure figure, const QVector<ZOR_altaz_sample> &samples);
    // The figure's curve in pieces: a value off the axis or none, or a jump
    // of the angle across ±180°, ends one.
    QList<QtCharts::QLineSeries *> figure_pieces(const QVector<ZOR_altaz_sample> &samples, ZOR_plot_figure figure,
                                                 const QColor &colour) const;

    Ui::ZOR_plan *ui;
    const ZOR_target_list *targets;
    const ZOR_object *telescope;
    const ZOR_telescope_clock *telescope_clock;
    bool telescope_reported = false;
    bool stale = true;
    bool night_vision = false;
    Look day;
    double plot_from = 0;
    double plot_to = 0;
    // The planner's clock the plot was made with, and its telescope offset.
    ZOR_planner_clock plotted_clock;
    std::optional<double> plotted_offset;
    ZOR_sun_darkness darkness;
    QVector<ZOR_moon_sample> moon;
    QTimer minute_timer;

    QtCharts::QChart *chart;
    QtCharts::QChartView *view;
    QtCharts::QDateTimeAxis *time_axis;
    QtCharts::QValueAxis *z_axis;   // or another figure's axis
    double axis_low = 0;
    double axis_high = 90;
    QList<QtCharts::QLineSeries *> target_curves;
    QtCharts::QLineSeries *moon_curve = nullptr;
    QtCharts::QLineSeries *now_line = nullptr;
    QtCharts::QScatterSeries *telescope_mark = nullptr;
};
