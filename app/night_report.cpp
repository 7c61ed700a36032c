/*
 * Adds up one night's events in a single pass, in order of time. Three optional values carry the
 * state from event to event: the last accepted command, the stretch of tracking under way and the
 * start of the link's outage. A stretch or an outage is added to the report only when it ends, so
 * whatever is still open after the last event is closed at the report's end time. Time in the
 * working zone is worked out when a stretch closes, by stepping through it.
 */
#include "app/night_report.h"

#include "astro/angles.h"
#include "astro/site.h"
#include "tcs/mode_policy.h"

#include <algorithm>

namespace {

const double zone_step_seconds = 10;

struct Tracking
{
    // An index into the report's targets, not a pointer: appending another target may move them in
    // memory.
    int target = -1;
    qint64 since_ms = 0;
    std::optional<double> ra_sec;
    std::optional<double> decl_arcsec;
    // The sidereal time at since_ms, from which seconds_in_zone counts on.
    double lst_sec = 0;
};

bool is_command(const QString &kind)
{
    return kind == ZOR_log_kind::send_object || kind == ZOR_log_kind::send_and_point || kind == ZOR_log_kind::stopping
           || kind == ZOR_log_kind::get_from;
}

// Seconds of a stretch of tracking inside the working zone.
double seconds_in_zone(const Tracking &tracking, qint64 until_ms)
{
    // Without a place, a stretch still counts as tracking time but adds nothing to the time in the
    // zone.
    if (!tracking.ra_sec || !tracking.decl_arcsec)
        return 0;
    const double length = (until_ms - tracking.since_ms) / 1000.0;
    double inside = 0;
    for (double t = 0; t < length; t += zone_step_seconds) {
        // The last step is cut to what is left: 25 s gives steps of 10, 10 and 5, with Z taken at
        // their middles, 5, 15 and 22.5 s. A length of zero or less gives no step at all.
        const double step = std::min(zone_step_seconds, length - t);
        const double sidereal = tracking.lst_sec + (t + step / 2) * sidereal_seconds_per_solar_second;
        const double z = zenith_distance_at(*tracking.ra_sec, *tracking.decl_arcsec, sidereal);
        if (z > zone_inner_arcsec && z < zone_outer_arcsec)
            inside += step;
    }
    return inside;
}

} // namespace

ZOR_night_report night_report(const QVector<ZOR_log_event> &events, std::optional<qint64> until_ms)
{
    ZOR_night_report report;
    if (events.isEmpty())
        return report;
    // Events must come sorted: the first and last are taken as the night's limits without a
    // search.
    report.first_ms = events.first().utc_ms;
    report.last_ms = events.last().utc_ms;
    const auto target_index = [&report](const QString &name) {
        for (int i = 0; i < report.targets.size(); ++i)
            if (report.targets.at(i).target == name)
                return i;
        report.targets.append({name, std::nullopt, 0, 0, 0});
        return report.targets.size() - 1;
    };
    std::optional<ZOR_log_event> commanded;   // the last command accepted with a target
    std::optional<Tracking> tracking;
    std::optional<qint64> down_since;
    // Does nothing when no stretch is open, so each kind of ending can call it without asking
    // first.
    const auto end_tracking = [&](qint64 at) {
        if (!tracking)
            return;
        ZOR_target_report &target = report.targets[tracking->target];
        target.tracking_seconds += (at - tracking->since_ms) / 1000.0;
        target.tracking_in_zone_seconds += seconds_in_zone(*tracking, at);
        tracking.reset();
    };
    const auto link_back = [&](qint64 at) {
        if (down_since)
            report.link_down_seconds += (at - *down_since) / 1000.0;
        down_since.reset();
    };

    for (const ZOR_log_event &event : events) {
        if (is_command(event.kind) && event.outcome == ZOR_log_outcome::refused)
            ++report.commands_refused;
        if ((event.kind == ZOR_log_kind::send_object || event.kind == ZOR_log_kind::send_and_point)
            && event.outcome == ZOR_log_outcome::accepted) {
            // Stopping and get_from do not come here, so the target last sent stays the one that
            // later tracking is credited to.
            commanded = event;
            if (event.kind == ZOR_log_kind::send_and_point) {
                ZOR_target_report &target = report.targets[target_index(event.target)];
                ++target.pointings;
                if (!target.first_pointed_ms)
                    target.first_pointed_ms = event.utc_ms;
            }
        } else if (event.kind == ZOR_log_kind::mode) {
            const bool tracks = tracking_mode(event.target);
            // A change from one tracking mode to another leaves the open stretch running, with its
            // first start and place.
            if (!tracks)
                end_tracking(event.utc_ms);
            else if (!tracking) {
                Tracking started;
                // Tracking with no accepted command before it goes under an empty target name.
                started.target = target_index(commanded ? commanded->target : QString());
                started.since_ms = event.utc_ms;
                // Each coordinate is chosen by itself: the mode event's own, else the command's,
                // else none.
                started.ra_sec = event.ra_sec ? event.ra_sec : commanded ? commanded->ra_sec : std::nullopt;
                started.decl_arcsec = event.decl_arcsec ? event.decl_arcsec
                                      : commanded         ? commanded->decl_arcsec
                                                          : std::nullopt;
                started.lst_sec = event.lst_sec.value_or(sidereal_time_at_instant(event.utc_ms / 1000.0));
                tracking = started;
            }
        } else if (event.kind == ZOR_log_kind::link_down) {
            end_tracking(event.utc_ms);
            // A repeated link_down keeps the earlier start, so the outage is counted whole.
            if (!down_since)
                down_since = event.utc_ms;
        } else if (event.kind == ZOR_log_kind::link_up || event.kind == ZOR_log_kind::start) {
            link_back(event.utc_ms);
        } else if (event.kind == ZOR_log_kind::stop) {
            end_tracking(event.utc_ms);
            link_back(event.utc_ms);
        }
    }
    // An end time before the last event is raised to it: with the last event at 5000 ms, 4000
    // becomes 5000. No open stretch or outage can then get a negative length.
    const qint64 until = std::max(*report.last_ms, until_ms.value_or(*report.last_ms));
    end_tracking(until);
    link_back(until);
    return report;
}
