/*
 * Plots one day of the selected target on a Qt chart, over shades for the Sun's darkness, and puts
 * the answer about its visibility in a label. Changes of target, figure or look go through
 * target_changed, which marks the plot stale and rebuilds it at once if the window is visible,
 * otherwise when it is next shown. A rebuild fixes the clock and the time span first, then the
 * value axis, then the series, which are cut to that axis. It ends in the minute tick, which
 * places the now line, the answer and the telescope's dot. The tick in turn asks for a rebuild
 * once the span or the clock no longer fits.
 */
#include "plan/zor_plan.h"
#include "ui_zor_plan.h"

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/zor_object.h"
#include "base/durations.h"
#include "base/wall_clock.h"
#include "gui/night_vision.h"
#include "plan/curve_hover.h"
#include "list/lst_format.h"
#include "list/target_list.h"
#include "plan/plan_texts.h"
#include "plan/sky_clock.h"

#include <QCursor>
#include <QDateTime>
#include <QMouseEvent>
#include <QToolTip>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

using namespace QtCharts;

namespace {

const double hour = seconds_per_hour;
// The sky turns 1.25° in this time, so Z changes by no more than that between two points of the
// curve.
const double curve_step_seconds = 300;
// The other figures change fast near the zenith.
const double figure_step_seconds = 60;
// The air mass plotted up to this; the rotation rate's axis in one of these steps.
const double highest_airmass_plotted = 3;
// Must stay in ascending order: set_value_axis takes the first step that needs at most five ticks
// a side, and falls back on the last. The first step is also the least half-width of the rotation
// axis.
const double rotation_axis_steps[] = {0.1, 0.25, 0.5, 1, 2, 5, 10, 20, 50, 100};
const double moon_step_seconds = 600;
// How far from a curve the pointer may be for its time and Z to show.
const double hover_reach_px = 6;

// The pen comes in by value, so its width and style survive and the caller's own pen is untouched.
QPen with_colour(QPen pen, const QColor &colour)
{
    pen.setColor(colour);
    return pen;
}

// QDateTimeAxis places points by milliseconds since 1970, while the planner's instants are in
// seconds. Whatever goes on the time axis passes through here, and the tooltips divide by 1000 to
// get back.
qreal msecs(double instant)
{
    return qreal(instant * 1000);
}

double degrees(double arcsec)
{
    return arcsec / 3600;
}

} // namespace

// The list, the telescope and its clock are kept as plain pointers and not deleted here, so they
// must outlive the widget. Nothing is plotted yet: stale starts out true, and the first showEvent
// makes the plot. retranslateUi comes last because it writes to the axes and the answer label,
// which must exist by then.
ZOR_plan::ZOR_plan(QWidget *parent, const ZOR_target_list *targets, const ZOR_object *telescope,
                   const ZOR_telescope_clock *telescope_clock)
    : QWidget(parent), ui(new Ui::ZOR_plan), targets(targets), telescope(telescope),
      telescope_clock(telescope_clock),
      chart(new QChart), time_axis(new QDateTimeAxis), z_axis(new QValueAxis)
{
    ui->setupUi(this);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setPlotAreaBackgroundVisible(true);
    time_axis->setFormat(QStringLiteral("HH:mm"));
    // Nine ticks make eight gaps, so the 24 hours get a tick every three hours.
    time_axis->setTickCount(9);
    // An axis added while its range is still the default one shows no labels.
    const double now = wall_clock_now();
    time_axis->setRange(QDateTime::fromMSecsSinceEpoch(qint64(msecs(now - hour))),
                        QDateTime::fromMSecsSinceEpoch(qint64(msecs(now + 23 * hour))));
    z_axis->setRange(0, 90);
    z_axis->setReverse(true);
    z_axis->setTickCount(10);
    z_axis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(time_axis, Qt::AlignBottom);
    chart->addAxis(z_axis, Qt::AlignLeft);
    // Read while the chart still has its default colours, before apply_look sets any. Both looks
    // depend on it: the day look is this copy, and the night look takes its pens from it.
    day = day_look();
    apply_look();
    view = new QChartView(chart, this);
    view->setObjectName(QStringLiteral("zor_plan_view"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(480, 300);
    // Without tracking, Qt reports pointer moves only while a button is held, and no text would
    // show on hovering.
    view->viewport()->setMouseTracking(true);
    // A graphics view gets its mouse events on the viewport, so a filter on the view itself would
    // not see the moves.
    view->viewport()->installEventFilter(this);
    ui->verticalLayout->insertWidget(0, view, 1);
    // The signal is overloaded on int and QString in Qt 5, hence the cast. Another figure needs
    // the same full rebuild as another target, because the axis and the shades' height change with
    // it.
    connect(ui->zor_figure_cb, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZOR_plan::target_changed);
    minute_timer.setInterval(durations().plan_tick_ms);
    connect(&minute_timer, &QTimer::timeout, this, &ZOR_plan::minute_tick);
    // The selection, or the line under it, may have changed.
    connect(targets, &ZOR_target_list::selection_changed, this, &ZOR_plan::target_changed);
    connect(targets, &ZOR_target_list::rows_inserted, this, &ZOR_plan::target_changed);
    connect(targets, &ZOR_target_list::rows_removed, this, &ZOR_plan::target_changed);
    connect(targets, &ZOR_target_list::reset, this, &ZOR_plan::target_changed);
    retranslateUi();
}

ZOR_plan::~ZOR_plan()
{
    delete ui;
}

// The form's own texts are renewed by the generated code; the caption, the axis title and the
// answer are put together here, so they are written again in the new language.
void ZOR_plan::retranslateUi()
{
    ui->retranslateUi(this);
    show_clock_caption();
    show_axis_title();
    show_answer();
}

void ZOR_plan::show_axis_title()
{
    switch (shown_figure()) {
    case ZOR_plot_figure::zenith_distance:
        z_axis->setTitleText(tr("Zenith distance, degrees"));
        break;
    case ZOR_plot_figure::airmass:
        z_axis->setTitleText(tr("Airmass"));
        break;
    case ZOR_plot_figure::parallactic_angle:
        z_axis->setTitleText(tr("Parallactic angle, degrees"));
        break;
    case ZOR_plot_figure::field_rotation:
        z_axis->setTitleText(tr("Field rotation, degrees per minute"));
        break;
    }
}

// Runs after each state reply, so it does as little as it can. The flag is kept even while hidden,
// for the next show. A reply may also move the telescope's sidereal clock, which shifts the curves
// against local time; then moving the dot is not enough and the plot is made again.
void ZOR_plan::telescope_moved(bool reported)
{
    telescope_reported = reported;
    if (!isVisible())
        return;
    if (clock_changed())
        rebuild();
    else
        show_telescope();
}

void ZOR_plan::show_clock_caption()
{
    // Names the clock by plotted_offset, not by the telescope's present offset, so that the
    // caption stays true of the curves on screen. rebuild therefore sets plotted_offset before it
    // calls this.
    time_axis->setTitleText(tr("Local time, %1").arg(planner_clock_text(plotted_offset.has_value())));
}

bool ZOR_plan::clock_changed() const
{
    return telescope_clock->moved_since(plotted_offset);
}

// Takes the backgrounds and axis pens from the chart as it stands, so it gives the day's look only
// while no other look has been applied. The dark shade is translucent, 38 of 255 or about 15 %,
// because the shades lie on top of one another: four layers leave about 0.85 to the fourth power,
// 52 %, of the day's colour.
ZOR_plan::Look ZOR_plan::day_look() const
{
    const auto axis_look = [](const QAbstractAxis *axis) {
        return Axis_look{axis->labelsBrush(), axis->titleBrush(), axis->gridLinePen(), axis->linePen()};
    };
    // Day is the plot area's own colour; each darker Sun limit adds a shade.
    return {chart->backgroundBrush(), QColor(255, 252, 232), axis_look(time_axis), axis_look(z_axis),
            QColor(30, 40, 90, 38), QColor(90, 200, 90, 40), QColor(230, 40, 40, 90),
            QColor(Qt::black), QColor(Qt::darkRed), QColor(Qt::red), QColor(40, 90, 200), chart->titleBrush()};
}

// The day's look in shades of red on black; the pens keep their widths.
ZOR_plan::Look ZOR_plan::night_look() const
{
    // One red serves the axis labels, the titles and the chart's title. The member day must be
    // filled before this runs, since the axis pens are made from its pens.
    const QColor text(200, 44, 32);
    const auto axis_look = [&](const Axis_look &by_day) {
        return Axis_look{text, text, with_colour(by_day.grid, QColor(64, 8, 6)),
                         with_colour(by_day.line, QColor(120, 20, 14))};
    };
    // The day a dim red, each darker Sun limit 30 % darker again, so that
    // the four shades of night still tell apart in red light.
    return {QColor(8, 0, 0), QColor(130, 16, 8), axis_look(day.time_axis), axis_look(day.z_axis),
            QColor(0, 0, 0, 77), QColor(140, 30, 10, 80), QColor(255, 40, 20, 90),
            QColor(240, 64, 44), QColor(150, 24, 16), QColor(255, 56, 40), QColor(170, 40, 28), text};
}

ZOR_plan::Look ZOR_plan::look() const
{
    return night_vision ? night_look() : day;
}

// Colours the chart and the axes alone. The series get their colours in rebuild, so a change of
// look needs both.
void ZOR_plan::apply_look()
{
    const Look current = look();
    chart->setBackgroundBrush(current.background);
    chart->setPlotAreaBackgroundBrush(current.plot_area);
    chart->setTitleBrush(current.title);
    const auto set_axis = [](QAbstractAxis *axis, const Axis_look &axis_look) {
        axis->setLabelsBrush(axis_look.labels);
        axis->setTitleBrush(axis_look.title);
        axis->setGridLinePen(axis_look.grid);
        axis->setLinePen(axis_look.line);
    };
    set_axis(time_axis, current.time_axis);
    set_axis(z_axis, current.z_axis);
}

void ZOR_plan::changeEvent(QEvent *event)
{
    // Change events come for many reasons, so all but a switch of night vision end at the test
    // below.
    QWidget::changeEvent(event);
    if (!night_vision_toggled(event, this, night_vision))
        return;
    apply_look();
    // The series take their colours when they are made.
    target_changed();
}

// The timer stands still while the window is hidden, so the plot may have aged. If it is not
// marked stale, one tick catches up at once, and that tick rebuilds by itself if the hour or the
// clock has moved on.
void ZOR_plan::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (stale)
        rebuild();
    else
        minute_tick();
    minute_timer.start();
}

void ZOR_plan::hideEvent(QHideEvent *event)
{
    minute_timer.stop();
    QWidget::hideEvent(event);
}

const ZOR_object *ZOR_plan::selected_object() const
{
    return targets->selected_target();
}

// While the window is hidden this sets no more than the flag, so a long run of list changes costs
// one rebuild at the next show.
void ZOR_plan::target_changed()
{
    stale = true;
    if (isVisible())
        rebuild();
}

// Fills the intervals between two values with a single area series. The upper edge runs along low
// and steps up to high inside an interval: with a plot from 0 to 24 h and an interval from 8 to 16
// h it goes (0, low), (8, low), (8, high), (16, high), (16, low), (24, low). The intervals must be
// in order of time, or the edge would run backwards. With no interval both edges coincide and
// nothing is filled.
QAreaSeries *ZOR_plan::band(const QVector<ZOR_interval> &intervals, double low, double high, const QColor &color)
{
    auto *upper = new QLineSeries;
    auto *lower = new QLineSeries;
    *upper << QPointF(msecs(plot_from), low);
    for (const ZOR_interval &interval : intervals) {
        *upper << QPointF(msecs(interval.start), low) << QPointF(msecs(interval.start), high)
               << QPointF(msecs(interval.end), high) << QPointF(msecs(interval.end), low);
    }
    *upper << QPointF(msecs(plot_to), low);
    *lower << QPointF(msecs(plot_from), low) << QPointF(msecs(plot_to), low);
    auto *area = new QAreaSeries(upper, lower);
    // An area series does not own its two edges. As its children they go when the chart deletes
    // the area.
    upper->setParent(area);
    lower->setParent(area);
    area->setPen(Qt::NoPen);
    area->setBrush(color);
    return area;
}

// The index is cast straight to the enum, so the entries of the combo box must stand in the enum's
// order. An empty choice, index -1, counts as the first entry.
ZOR_plot_figure ZOR_plan::shown_figure() const
{
    return ZOR_plot_figure(std::max(0, ui->zor_figure_cb->currentIndex()));
}

// Sets axis_low and axis_high as well as the axis itself. The shades, the curve pieces and the now
// line are all measured against these two, so this has to run before they are made. The samples
// matter for the field rotation alone.
void ZOR_plan::set_value_axis(ZOR_plot_figure figure, const QVector<ZOR_altaz_sample> &samples)
{
    int rotation_ticks_each_side = 1;
    double rotation_step = 0;
    switch (figure) {
    case ZOR_plot_figure::zenith_distance:
        axis_low = 0;
        axis_high = 90;
        break;
    case ZOR_plot_figure::airmass:
        axis_low = 1;
        axis_high = highest_airmass_plotted;
        break;
    case ZOR_plot_figure::parallactic_angle:
        axis_low = -180;
        axis_high = 180;
        break;
    case ZOR_plot_figure::field_rotation: {
        // Wide enough for the rate while in the zone; near the zenith it
        // grows without bound.
        double widest = rotation_axis_steps[0];
        // Samples outside the working zone and samples without a value do not widen the axis. If
        // none counts, the first step remains as the half-width and the range is not empty.
        for (const ZOR_altaz_sample &sample : samples) {
            const double z = sample.figures.z_degrees;
            const std::optional<double> value = figure_value(figure, sample.figures);
            if (z > zone_inner_degrees && z < zone_outer_degrees && value && std::fabs(*value) > widest)
                widest = std::fabs(*value);
        }
        // Ticks on round values, at most five on either side of 0.
        for (const double step : rotation_axis_steps) {
            // With a widest rate of 1.2 the step 0.1 would need 12 ticks a side, so 0.25 is tried:
            // 4.8 rounds up to 5, and the axis runs from -1.25 to 1.25 with 11 ticks. If even the
            // last step needs more than five, its values stay: a rate of 700 gives seven ticks of
            // 100 a side.
            rotation_step = step;
            // The small amount taken off keeps a whole quotient whole: 5.0000000001 from rounding
            // errors would otherwise become 6 ticks.
            rotation_ticks_each_side = int(std::ceil(widest / step - 1e-9));
            axis_high = rotation_ticks_each_side * step;
            if (rotation_ticks_each_side <= 5)
                break;
        }
        axis_low = -axis_high;
        break;
    }
    }
    // Z and the air mass grow downwards: the better up.
    const bool grows_down = figure == ZOR_plot_figure::zenith_distance || figure == ZOR_plot_figure::airmass;
    z_axis->setReverse(grows_down);
    z_axis->setRange(axis_low, axis_high);
    // Every 10° of Z, 0.25 of air mass, 45° of q.
    z_axis->setTickCount(figure == ZOR_plot_figure::zenith_distance ? 10
                         : figure == ZOR_plot_figure::field_rotation ? 2 * rotation_ticks_each_side + 1
                                                                       : 9);
    // Two decimals where ticks fall on fractions, as with steps of 0.25. rotation_step stays 0 for
    // the other figures, so Z and the angle keep whole numbers.
    z_axis->setLabelFormat(figure == ZOR_plot_figure::airmass || (rotation_step > 0 && rotation_step < 1)
                               ? QStringLiteral("%.2f")
                               : QStringLiteral("%.0f"));
    show_axis_title();
}

// Returns series without an owner; rebuild hands them to the chart. A line series joins all its
// points, so a gap in the curve takes a series of its own on either side. The axis limits must
// already be those of this figure.
QList<QLineSeries *> ZOR_plan::figure_pieces(const QVector<ZOR_altaz_sample> &samples, ZOR_plot_figure figure,
                                             const QColor &colour) const
{
    QList<QLineSeries *> pieces;
    QLineSeries *piece = nullptr;
    double last = 0;
    for (const ZOR_altaz_sample &sample : samples) {
        const std::optional<double> value = figure_value(figure, sample.figures);
        const bool shown = value && *value >= axis_low && *value <= axis_high;
        const bool jump = figure == ZOR_plot_figure::parallactic_angle && piece && std::fabs(*value - last) > 180;
        // Dropping the pointer ends the piece, which stays in the list. After a jump, say from
        // 179° to -179°, a difference of 358, the sample begins a new piece, so that no line
        // crosses the whole plot. A sample that is not shown is left out altogether.
        if (!shown || jump)
            piece = nullptr;
        if (!shown)
            continue;
        if (!piece) {
            piece = new QLineSeries;
            piece->setObjectName(QStringLiteral("zor_curve"));
            piece->setPen(QPen(colour, 2));
            pieces << piece;
        }
        *piece << QPointF(msecs(sample.instant), *value);
        last = *value;
    }
    return pieces;
}

// Makes all series anew, while the Sun's intervals and the Moon's track are computed again only if
// the span or the clock has changed. Another target within the same hour thus costs no more than
// its own curve.
void ZOR_plan::rebuild()
{
    stale = false;
    // The plot moves on by the hour, not by the minute: it starts one to two
    // hours before now, and the Sun's shades, the same for every target, are
    // kept meanwhile.
    const double now = wall_clock_now();
    // Before the first plot both ends are 0 and the first test fails. The clock has to be compared
    // here, before the next lines overwrite plotted_offset; afterwards it would seem unchanged,
    // and shades made with the old clock would be kept.
    const bool sun_known =
        plot_to > plot_from && now >= plot_from && now <= plot_from + 2 * hour && !clock_changed();
    // The offset and the clock are stored together: the first tells later whether the plot is out
    // of date, the second gives the tooltips the sidereal time the curves were drawn with.
    plotted_offset = telescope_clock->offset();
    plotted_clock = ZOR_planner_clock(telescope_clock);
    const ZOR_planner_clock &clock = plotted_clock;
    show_clock_caption();
    if (!sun_known) {
        // From the start of the hour before now, so that the ticks fall on whole hours.
        plot_from = std::floor(now / hour) * hour - hour;
        // At 21:40 the plot runs from 20:00 to 20:00 the next day. It serves until 22:00, two
        // hours after its start; the first tick past that moves the start to 21:00.
        plot_to = plot_from + 24 * hour;
    }
    // The chart deletes its series here, so the pointers to them are dead from this line on. The
    // curves are forgotten at once; now_line and telescope_mark get new objects further down, and
    // nothing in between may use them.
    chart->removeAllSeries();
    target_curves.clear();
    moon_curve = nullptr;

    // With no target, or an epoch that gives no year, of_date stays empty. The shades, the Moon
    // and the now line are still drawn, without a curve or a name.
    const ZOR_object *target = selected_object();
    const std::optional<double> epoch = target ? epoch_year(target->epoch_str) : std::nullopt;
    // The place of date at now serves the whole day: it moves by well under
    // an arcsecond in a day.
    const std::optional<ZOR_place> of_date =
        epoch ? place_of_date(target->ra_sec, target->decl_arcsec, *epoch, now) : std::nullopt;
    const ZOR_plot_figure figure = shown_figure();
    const bool plotting_z = figure == ZOR_plot_figure::zenith_distance;
    QVector<ZOR_altaz_sample> samples;
    // These samples come before the axis because the range for the field rotation is found from
    // them. Zenith distance has a fixed axis and takes its own, coarser curve below.
    if (of_date && !plotting_z) {
        const ZOR_place place = *of_date;
        samples = altaz_curve(place.ra_sec, place.decl_arcsec, plot_from, plot_to, figure_step_seconds, clock);
    }
    set_value_axis(figure, samples);

    if (!sun_known)
        darkness = sun_darkness(plot_from, plot_to, clock);
    const Look colours = look();
    QList<QAbstractSeries *> added;
    // A deeper limit is passed inside the span of the shallower ones, so the shades overlap:
    // astronomical night lies under all four, the time just after sunset under one.
    for (int level = 0; level < darkness_levels; ++level) {
        auto *shade = band(darkness.below[level], axis_low, axis_high, colours.dark_shade);
        shade->setObjectName(QStringLiteral("zor_dark_%1").arg(level));
        added << shade;
    }
    // The zone and the blind spot are limits in Z, so on the axis of another figure they would
    // mean nothing. Both run over the whole plot as a single interval.
    if (plotting_z) {
        auto *zone = band({{plot_from, plot_to}}, degrees(zone_inner_arcsec), degrees(zone_outer_arcsec),
                          colours.zone);
        zone->setObjectName(QStringLiteral("zor_zone"));
        auto *blind = band({{plot_from, plot_to}}, 0, degrees(zone_inner_arcsec), colours.blind_spot);
        blind->setObjectName(QStringLiteral("zor_blind_spot"));
        added << zone << blind;
    }

    if (of_date && plotting_z) {
        auto *curve = new QLineSeries;
        curve->setObjectName(QStringLiteral("zor_curve"));
        for (const ZOR_z_sample &sample :
             zenith_distance_curve(of_date->ra_sec, of_date->decl_arcsec, plot_from, plot_to, curve_step_seconds, clock))
            *curve << QPointF(msecs(sample.instant), degrees(sample.z_arcsec));
        curve->setPen(QPen(colours.curve, 2));
        target_curves << curve;
    } else if (of_date) {
        target_curves = figure_pieces(samples, figure, colours.curve);
    }
    for (QLineSeries *piece : qAsConst(target_curves))
        added << piece;
    // The Moon, dashed, for the same day, whatever target is chosen.
    if (!sun_known)
        moon = moon_track(plot_from, plot_to, moon_step_seconds, clock);
    // May be null, in which case the title leaves the Moon out.
    const ZOR_moon_sample *moon_now = moon_sample_at(moon, now);
    // The Moon is drawn with Z alone.
    const QString moon_label = moon_now && plotting_z
                                   ? tr("dashed: the Moon, %1 % lit").arg(qRound(moon_now->lit_fraction * 100))
                                   : QString();
    // A name may be megabytes long: the title lays out a few hundred characters.
    const QString name = of_date ? elided_line(target->name, shown_line_chars) : QString();
    // Both texts go into one call of arg, which fills the places in one pass. In two calls a name
    // that holds %2 would be taken for a place to fill.
    chart->setTitle(of_date && !moon_label.isEmpty() ? tr("%1; %2").arg(name, moon_label) : of_date ? name : moon_label);
    if (!moon.isEmpty() && plotting_z) {
        moon_curve = new QLineSeries;
        moon_curve->setObjectName(QStringLiteral("zor_moon"));
        for (const ZOR_moon_sample &sample : qAsConst(moon))
            *moon_curve << QPointF(msecs(sample.instant), degrees(sample.z_arcsec));
        moon_curve->setPen(QPen(colours.moon, 1.5, Qt::DashLine));
        added << moon_curve;
    }
    // The line and the dot are created empty; the tick at the end of this method gives them their
    // points.
    now_line = new QLineSeries;
    now_line->setObjectName(QStringLiteral("zor_now"));
    now_line->setPen(QPen(colours.now_line, 1.5, Qt::DashLine));
    telescope_mark = new QScatterSeries;
    telescope_mark->setObjectName(QStringLiteral("zor_telescope"));
    telescope_mark->setColor(colours.telescope);
    // A white ring would glare under night vision: the dot is one red there.
    if (night_vision)
        telescope_mark->setBorderColor(colours.telescope);
    telescope_mark->setMarkerSize(11);
    added << now_line << telescope_mark;
    // A series can be attached to an axis only after it is in the chart. Without its axes it would
    // not follow the ranges set here.
    for (QAbstractSeries *series : qAsConst(added)) {
        chart->addSeries(series);
        series->attachAxis(time_axis);
        series->attachAxis(z_axis);
    }
    time_axis->setRange(QDateTime::fromMSecsSinceEpoch(qint64(msecs(plot_from))),
                        QDateTime::fromMSecsSinceEpoch(qint64(msecs(plot_to))));

    // The span now holds the present time, between one and two hours after its start, and the
    // offset has just been taken, so the tick goes on to its own work instead of calling back
    // here.
    minute_tick();
}

// Rebuilds when the time has left the first two hours of the plot, which also covers a system
// clock set back. rebuild calls this method again at its end, hence the return: the rest has been
// done by then.
void ZOR_plan::minute_tick()
{
    const double now = wall_clock_now();
    if (now < plot_from || now > plot_from + 2 * hour || clock_changed()) {
        rebuild();
        return;
    }
    // Two points at the same time, from one end of the value axis to the other, make the vertical
    // line.
    if (now_line)
        now_line->replace(QVector<QPointF>{{msecs(now), axis_low}, {msecs(now), axis_high}});
    show_answer();
    show_telescope();
}

// Works from the present time and clock, not from the plot, so it can run before any plot exists,
// as it does from the constructor.
void ZOR_plan::show_answer()
{
    const ZOR_object *target = selected_object();
    ui->zor_answer_lab->setText(target ? visibility_answer(*target, wall_clock_now(), ZOR_planner_clock(telescope_clock))
                                       : tr("Select an object in the list or on the sky"));
}

// Before the first rebuild there is no dot to move. The dot is a zenith distance, so it shows on
// that axis alone; in the other cases it is cleared, so that no old position stays.
void ZOR_plan::show_telescope()
{
    if (!telescope_mark)
        return;
    if (telescope_reported && shown_figure() == ZOR_plot_figure::zenith_distance)
        telescope_mark->replace(QVector<QPointF>{{msecs(wall_clock_now()), degrees(telescope->z_arcsec)}});
    else
        telescope_mark->clear();
}

// Watches without consuming: the event is passed on, and the chart view still handles it. Leaving
// hides the text because no further move would.
bool ZOR_plan::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view->viewport() && event->type() == QEvent::MouseMove)
        show_text_near(static_cast<QMouseEvent *>(event)->pos());
    else if (watched == view->viewport() && event->type() == QEvent::Leave)
        QToolTip::hideText();
    return QWidget::eventFilter(watched, event);
}

// Distances are measured in the view's pixels, since the axes have different units and scales. The
// pieces of the target's curve are tried first and the Moon after them, so where the two cross the
// target's text wins.
void ZOR_plan::show_text_near(const QPoint &pointer)
{
    // Gives the point in the chart's own values, milliseconds and the plotted figure, or nothing.
    // The Moon's curve is null when another figure than Z is plotted.
    const auto hit_on = [&](QLineSeries *series) -> std::optional<QPointF> {
        if (!series)
            return std::nullopt;
        const QVector<QPointF> values = series->pointsVector();
        QVector<QPointF> drawn;
        drawn.reserve(values.size());
        for (const QPointF &value : values)
            drawn << view->mapFromScene(chart->mapToScene(chart->mapToPosition(value, series)));
        // The drawn points stand in the same order as the values, one for one, so a hit found
        // among the first can be turned into a time and a value from the second.
        const std::optional<ZOR_curve_hit> hit = nearest_on_curve(drawn, pointer, hover_reach_px);
        return hit ? std::optional<QPointF>(point_of_hit(values, *hit)) : std::nullopt;
    };
    for (QLineSeries *piece : qAsConst(target_curves))
        if (const std::optional<QPointF> point = hit_on(piece)) {
            show_point_text(*point);
            return;
        }
    if (const std::optional<QPointF> moon_point = hit_on(moon_curve))
        show_moon_text(*moon_point);
    else
        QToolTip::hideText();
}

// The point's y is in the unit of the plotted figure, so the wording and the number of decimals
// follow shown_figure.
void ZOR_plan::show_point_text(const QPointF &point)
{
    const double instant = point.x() / 1000;
    // Uses the clock of the plot, not the telescope's present one, so that the sidereal time
    // belongs to the curve under the pointer.
    const QString sidereal = QString::fromLatin1(format_hms(plotted_clock.sidereal_at(instant))).left(5);
    const QString time = QDateTime::fromMSecsSinceEpoch(qint64(point.x())).toString(QStringLiteral("HH:mm"));
    QString text;
    switch (shown_figure()) {
    case ZOR_plot_figure::zenith_distance:
        text = tr("%1, sidereal time %2: Z = %3°").arg(time, sidereal, QString::number(point.y(), 'f', 1));
        break;
    case ZOR_plot_figure::airmass:
        text = tr("%1, sidereal time %2: airmass %3").arg(time, sidereal, QString::number(point.y(), 'f', 2));
        break;
    case ZOR_plot_figure::parallactic_angle:
        text = tr("%1, sidereal time %2: q = %3°").arg(time, sidereal, QString::number(point.y(), 'f', 1));
        break;
    case ZOR_plot_figure::field_rotation:
        text = tr("%1, sidereal time %2: field rotation %3°/min").arg(time, sidereal, QString::number(point.y(), 'f', 3));
        break;
    }
    QToolTip::showText(QCursor::pos(), text, view);
}

// The time and Z come from the point on the curve, while the lit part comes from a sample of the
// track, as the curve does not carry it. Without a sample an earlier text is hidden rather than
// left standing.
void ZOR_plan::show_moon_text(const QPointF &point)
{
    const ZOR_moon_sample *sample = moon_sample_at(moon, point.x() / 1000);
    if (!sample) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(QCursor::pos(),
                       tr("Moon at %1, %2 % lit: Z = %3°")
                           .arg(QDateTime::fromMSecsSinceEpoch(qint64(point.x())).toString(QStringLiteral("HH:mm")))
                           .arg(qRound(sample->lit_fraction * 100))
                           .arg(QString::number(point.y(), 'f', 1)),
                       view);
}
