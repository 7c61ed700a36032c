/*
 * Works out and shows the status bar's fields: the age of the last state, the clock difference,
 * the tracked target's way through the zone, its motion, and the bar's own message. The free
 * functions turn plain values into a text and a warning flag, without touching a widget. The class
 * keeps what the last replies and failures said, and its refresh, run by a timer and after each
 * reply or failure, passes that with the current time to those functions. A tracked target's
 * visibility is worked out once per reply and then only read.
 */
#include "app/status_fields.h"

#include "astro/apparent.h"

#include "base/durations.h"
#include "base/wall_clock.h"
#include "gui/elided_label.h"
#include "gui/night_vision.h"
#include "plan/plan_texts.h"
#include "plan/sky_clock.h"
#include "tcs/mode_policy.h"

#include <QCoreApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QStatusBar>

#include <cmath>

namespace {


const double overdue_margin_seconds = 5;
const double exit_warning_seconds = 10 * 60;
const double clock_tolerance_seconds = 30;


// Rounds down, and takes a negative age, as after the computer's clock is set back, as 0. From an
// hour on the seconds are dropped: 125 s gives 2 min 5 s, 3725 s gives 1 h 2 min.
QString age_text(double age)
{
    const qint64 seconds = qint64(std::floor(std::max(0.0, age)));
    if (seconds < 60)
        return QCoreApplication::translate("ZOR_Obj_List", "State %1 s ago").arg(seconds);
    if (seconds < 3600)
        return QCoreApplication::translate("ZOR_Obj_List", "State %1 min %2 s ago")
            .arg(seconds / 60)
            .arg(seconds % 60);
    return QCoreApplication::translate("ZOR_Obj_List", "State %1 h %2 min ago")
        .arg(seconds / 3600)
        .arg(seconds % 3600 / 60);
}

} // namespace

ZOR_status_field state_age_field(std::optional<double> last_good, std::optional<double> down_since,
                                 double now, int poll_interval_ms)
{
    // A link that is down comes before any age, even when an earlier good state is known.
    if (down_since)
        return {QCoreApplication::translate("ZOR_Obj_List", "Link down since %1").arg(clock_text(*down_since)), true};
    if (!last_good)
        return {QCoreApplication::translate("ZOR_Obj_List", "No state yet"), false};
    const double age = now - *last_good;
    // Overdue only after two poll intervals and the margin, so one late or missed reply does not
    // warn: polling every 10000 ms, the warning starts above 2 * 10 + 5 = 25 s.
    return {age_text(age), age > 2 * poll_interval_ms / 1000.0 + overdue_margin_seconds};
}

ZOR_status_field zone_exit_field(const ZOR_visibility &visibility, double now, double until)
{
    const ZOR_outlook outlook = target_outlook(visibility, now, until);
    QString text;
    switch (outlook.kind) {
    case ZOR_outlook_kind::in_blind_spot:
        text = QCoreApplication::translate("ZOR_Obj_List", "In blind spot until %1 (%2)");
        // Returns here because the time that matters is the end of the blind spot; the cases that
        // break out of the switch count down to the end of the zone instead. The arg call with two
        // texts fills both places at once, so neither text is searched for place marks.
        return {text.arg(clock_text(minute_from(outlook.blind_spot.end)), wait_text(now, minute_from(outlook.blind_spot.end))),
                true};
    case ZOR_outlook_kind::entering_zone:
    case ZOR_outlook_kind::never_in_zone:
        return {QCoreApplication::translate("ZOR_Obj_List", "Out of zone"), true};
    case ZOR_outlook_kind::in_zone_throughout:
        return {QCoreApplication::translate("ZOR_Obj_List", "In zone for the next 24 h"), false};
    case ZOR_outlook_kind::leaving_into_blind_spot:
        text = QCoreApplication::translate("ZOR_Obj_List", "Enters blind spot at %1 (%2)");
        break;
    case ZOR_outlook_kind::leaving_zone:
        text = QCoreApplication::translate("ZOR_Obj_List", "Leaves zone at %1 (%2)");
        break;
    }
    const double exit = outlook.zone.end;
    // The warning starts when less than 600 s are left: at 599 s it is on, at exactly 600 s not
    // yet.
    return {text.arg(clock_text(exit), wait_text(now, exit)), exit - now < exit_warning_seconds};
}

ZOR_status_field clock_difference_field(std::optional<double> offset)
{
    // An empty text is the sign for no warning, and refresh hides the label by it. A difference of
    // exactly 30 s still counts as agreement.
    if (!offset || std::fabs(*offset) <= clock_tolerance_seconds)
        return {};
    // The sign is dropped, so the text does not tell which clock is ahead. An offset of -3725.4 s
    // becomes 3725 and reads 1 h 2 min 5 s; 45 s reads 0 min 45 s.
    const qint64 seconds = qint64(std::llround(std::fabs(*offset)));
    const QString difference =
        seconds >= 3600 ? QCoreApplication::translate("ZOR_Obj_List", "%1 h %2 min %3 s")
                              .arg(seconds / 3600)
                              .arg(seconds % 3600 / 60)
                              .arg(seconds % 60)
                        : QCoreApplication::translate("ZOR_Obj_List", "%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    return {QCoreApplication::translate("ZOR_Obj_List", "Computer clock differs from the telescope by %1").arg(difference),
            true};
}

ZOR_status_field tracking_motion_field(const ZOR_altaz_figures &figures, double azimuth_speed_limit)
{
    // The comparison is negated rather than written as "greater than" so that a speed that is not
    // a number warns too.
    return {QCoreApplication::translate("ZOR_Obj_List", "Field %1°/min, azimuth %2°/s")
                .arg(figures.field_rotation_degrees_per_minute, 0, 'f', 3)
                .arg(figures.azimuth_degrees_per_second, 0, 'f', 4),
            !(std::fabs(figures.azimuth_degrees_per_second) <= azimuth_speed_limit)};
}

// The labels are made as children of area, so area has to be declared before them in the class:
// members are initialised in the order of their declaration. The poll timer and the telescope
// clock are only pointed to and are read at every refresh, so both must outlive this object.
ZOR_status_fields::ZOR_status_fields(QStatusBar *status_bar, const QTimer *poll_timer,
                                     const ZOR_telescope_clock *telescope_clock)
    : QObject(status_bar), telescope_clock(telescope_clock), area(new QWidget(status_bar)),
      message_label(new ZOR_elided_label(message_lines, area)), age_label(new ZOR_elided_label(1, area)), zone_label(new ZOR_elided_label(zone_lines, area)),
      clock_label(new ZOR_elided_label(1, area)), motion_label(new ZOR_elided_label(1, area)), poll_timer(poll_timer)
{
    area->setObjectName(QStringLiteral("zor_status_area"));
    message_label->setObjectName(QStringLiteral("zor_message_lab"));
    age_label->setObjectName(QStringLiteral("zor_state_age_lab"));
    zone_label->setObjectName(QStringLiteral("zor_zone_exit_lab"));
    clock_label->setObjectName(QStringLiteral("zor_clock_lab"));
    motion_label->setObjectName(QStringLiteral("zor_motion_lab"));
    // The age is short and always whole; the clock warning takes what is left.
    age_label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A field that goes keeps its room: nothing below it moves.
    for (QLabel *field : {zone_label, clock_label, motion_label}) {
        QSizePolicy policy = field->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        field->setSizePolicy(policy);
    }
    auto *fields = new QHBoxLayout;
    fields->setSpacing(6);
    fields->addWidget(age_label);
    fields->addWidget(clock_label, 1);
    auto *rows = new QVBoxLayout(area);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addLayout(fields);
    rows->addWidget(zone_label);
    rows->addWidget(motion_label);
    rows->addWidget(message_label);
    // The area covers the whole bar, the bar's own drawing of the message
    // included; its height never changes.
    area->setAutoFillBackground(true);
    // Taken once all rows are in the layout; a row added after this line would not be counted in
    // the height.
    area->setFixedHeight(area->minimumSizeHint().height());
    status_bar->addPermanentWidget(area, 1);
    // Hidden explicitly before the first refresh, which reads a hidden clock label as no warning
    // shown so far.
    zone_label->hide();
    clock_label->hide();
    motion_label->hide();
    tick.setInterval(durations().status_tick_ms);
    connect(&tick, &QTimer::timeout, this, &ZOR_status_fields::refresh);
    tick.start();
    // Qt sends an empty text when a message ends, which clears the label as well.
    connect(status_bar, &QStatusBar::messageChanged, message_label, &QLabel::setText);
    refresh();
}

void ZOR_status_fields::state_reply(bool ok, const QString &mode, std::optional<Target> target)
{
    const double now = wall_clock_now();
    // A reply that is not ok changes neither time: the age keeps growing from the last good state,
    // and a link noted as down stays so.
    if (ok) {
        last_good = now;
        down_since.reset();
    }
    // Dropped on every reply, so a refused state, a missing target or a mode that does not track
    // leaves no old target on show.
    tracked.reset();
    // The reply's coordinates are J2000: brought to the date first.
    const std::optional<ZOR_place> of_date =
        ok && target && tracking_mode(mode) ? place_of_date(target->ra_sec, target->decl_arcsec, 2000.0, now)
                                            : std::nullopt;
    if (of_date) {
        // The visibility covers one day from this reply; once that has passed without a new one,
        // refresh hides the target's rows.
        const double until = now + seconds_per_day;
        tracked = Tracked{*of_date,
                          target_visibility(of_date->ra_sec, of_date->decl_arcsec, now, until,
                                            ZOR_planner_clock(telescope_clock)),
                          until};
    }
    refresh();
}

void ZOR_status_fields::request_failed()
{
    // Only the first failure sets the time, so "Link down since" does not move on with each
    // further one.
    if (!down_since)
        down_since = wall_clock_now();
    tracked.reset();
    refresh();
}

void ZOR_status_fields::refresh()
{
    const double now = wall_clock_now();
    show(age_label, state_age_field(last_good, down_since, now, poll_timer->interval()));
    const ZOR_status_field clock = clock_difference_field(telescope_clock->offset());
    show(clock_label, clock);
    // Read before setVisible changes it. isHidden speaks of the label alone, whereas isVisible
    // would also be false while its window is not shown, and the signal below would then repeat at
    // each refresh during a warning.
    const bool warned_before = !clock_label->isHidden();
    clock_label->setVisible(!clock.text.isEmpty());
    if (warned_before != !clock.text.isEmpty())
        emit clock_warning_changed(!clock.text.isEmpty(), clock.text);
    // Past until, the stored visibility says nothing more, so the rows go as if nothing were
    // tracked.
    if (tracked && now < tracked->until) {
        show(zone_label, zone_exit_field(tracked->visibility, now, tracked->until));
        zone_label->show();
        const ZOR_altaz_figures figures = altaz_figures_at(tracked->place.ra_sec, tracked->place.decl_arcsec, now,
                                                           ZOR_planner_clock(telescope_clock));
        show(motion_label, tracking_motion_field(figures, azimuth_speed_limit));
        motion_label->show();
    } else {
        for (QLabel *field : {zone_label, motion_label}) {
            field->hide();
            field->clear();
        }
    }
}

void ZOR_status_fields::show(QLabel *label, const ZOR_status_field &field)
{
    label->setText(field.text);
    // The label's own sheet sets its colours; its window tells whether it is night.
    const QString style = field.warning ? warning_style_sheet(shows_night_vision(label->window())) : QString();
    // Setting a style sheet makes Qt work out the label's style again, so it is done only on a
    // change and not at every tick. Since the sheet is chosen anew each time, a warning follows a
    // switch of night vision at the next refresh.
    if (label->styleSheet() != style)
        label->setStyleSheet(style);
}
