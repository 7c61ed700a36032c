/*
 * Works out what a target does over the coming hours in three stages. tonight_span computes what
 * the targets share, tonight_course adds a target's place and its intervals in the zone, and
 * tonight_answer reads the figures for one instant off both. A course and its answers must use the
 * same span, since the clock, the darkness and the Moon samples come from it. The answers look up
 * to 24 h past now, so now should lie at most 12 h after the span's start for its 36 h to cover
 * them.
 */
#include "plan/tonight.h"

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/site.h"

#include <algorithm>
#include <cmath>

namespace {

// Also the divisor that turns an instant into a sample's index in tonight_answer, so the track and
// the lookup must go on sharing it.
const double moon_step_seconds = 600;

// Seconds of [from, to] that lie in both sets of intervals.
double overlap_seconds(const QVector<ZOR_interval> &a, const QVector<ZOR_interval> &b, double from, double to)
{
    double total = 0;
    // Pairs that do not meet give a negative length, cut to 0. Intervals of one set must not
    // overlap each other, or the shared time counts twice. [0, 100] and [50, 200] within 0 to 80
    // give 30.
    for (const ZOR_interval &x : a)
        for (const ZOR_interval &y : b)
            total += std::max(0.0, std::min({x.end, y.end, to}) - std::max({x.start, y.start, from}));
    return total;
}

} // namespace

ZOR_tonight_span tonight_span(double from, const ZOR_planner_clock &clock)
{
    ZOR_tonight_span span;
    span.from = from;
    span.to = from + tonight_span_seconds;
    span.clock = clock;
    span.dark = sun_darkness(span.from, span.to, clock).below[int(ZOR_darkness::astronomical)];
    span.moon = moon_track(span.from, span.to, moon_step_seconds, clock);
    return span;
}

ZOR_tonight_course tonight_course(const ZOR_tonight_target &target, const ZOR_tonight_span &span,
                                  const ZOR_apparent_places &places)
{
    ZOR_tonight_course course;
    const std::optional<double> epoch = epoch_year(target.epoch_text);
    if (!epoch)
        return course;
    const std::optional<ZOR_place> place = places.place(target.ra_sec, target.decl_arcsec, *epoch);
    if (!place)
        return course;
    course.available = true;
    course.place = *place;
    course.visibility = target_visibility(place->ra_sec, place->decl_arcsec, span.from, span.to, span.clock);
    return course;
}

ZOR_tonight_answer tonight_answer(const ZOR_tonight_course &course, const ZOR_tonight_span &span, double now)
{
    ZOR_tonight_answer answer;
    if (!course.available)
        return answer;
    const ZOR_place &place = course.place;
    const ZOR_altaz_figures figures = altaz_figures_at(place.ra_sec, place.decl_arcsec, now, span.clock);
    answer.z_arcsec = target_z_at(place.ra_sec, place.decl_arcsec, now, span.clock);
    answer.airmass = airmass(figures.z_degrees);
    answer.parallactic_degrees = figures.parallactic_degrees;

    const double until = now + tonight_dark_window_seconds;
    const ZOR_outlook outlook = target_outlook(course.visibility, now, until);
    answer.state = outlook.kind == ZOR_outlook_kind::in_blind_spot ? ZOR_tonight_state::blind_spot
                   : outlook.in_zone_now()                         ? ZOR_tonight_state::in_zone
                                                                   : ZOR_tonight_state::too_low;
    // The zone it is in now, or the next one it enters (from the blind spot too).
    std::optional<ZOR_interval> zone;
    if (outlook.in_zone_now() || outlook.kind == ZOR_outlook_kind::entering_zone)
        zone = outlook.zone;
    else if (outlook.kind == ZOR_outlook_kind::in_blind_spot) {
        // The next stay is the zone interval found at the instant the blind spot ends; without
        // one, zone stays empty and neither time is given.
        if (const ZOR_interval *after = interval_at(course.visibility.in_zone, outlook.blind_spot.end))
            zone = *after;
    }
    if (zone && zone->start < until) {
        if (!outlook.in_zone_now())
            answer.enters = zone->start;
        if (zone->end < until)
            answer.leaves = zone->end;
    }
    // Capped at the window: a zone that ends 30 h from now counts as 24 h.
    if (outlook.in_zone_now())
        answer.seconds_left = std::min(outlook.zone.end, until) - now;
    const double tonight_ends = now + tonight_figures_window_seconds;
    answer.least_airmass = least_airmass_in_zone(place.ra_sec, place.decl_arcsec, course.visibility.in_zone, now,
                                                 tonight_ends, span.clock);
    if (const std::optional<ZOR_figure_at> fastest = fastest_azimuth_in_zone(
            place.ra_sec, place.decl_arcsec, course.visibility.in_zone, now, tonight_ends, span.clock))
        answer.fastest_azimuth_degrees_per_second = fastest->value;

    // Hour angle from -12 h to +12 h: the culmination before or after now.
    double hour_angle = std::fmod(span.clock.sidereal_at(now) - place.ra_sec, seconds_per_day);
    // Sidereal time 1000 s and right ascension 85000 s give -84000, wrapped to 2400: the
    // culmination was 2400 sidereal seconds ago, about 2393 s by the clock.
    if (hour_angle >= seconds_per_day / 2)
        hour_angle -= seconds_per_day;
    else if (hour_angle < -seconds_per_day / 2)
        hour_angle += seconds_per_day;
    answer.culmination = now - hour_angle / sidereal_seconds_per_solar_second;
    // Passing the right ascension as the sidereal time makes the hour angle 0.
    answer.culmination_z_arcsec = zenith_distance_at(place.ra_sec, place.decl_arcsec, place.ra_sec);

    answer.dark_minutes = overlap_seconds(course.visibility.in_zone, span.dark, now, until) / seconds_per_minute;
    answer.observable_in_dark =
        overlap_seconds(course.visibility.in_zone, span.dark, now, now + tonight_filter_window_seconds) > 0;

    if (zone && zone->start < until) {
        const double middle = (std::max(zone->start, now) + std::min(zone->end, until)) / 2;
        // The track's samples lie moon_step_seconds apart from the span's start.
        if (!span.moon.isEmpty()) {
            // 4000 s after the span's start is 6.67 steps, so sample 7 at 4200 s; the bounds keep
            // an instant beyond the track on its first or last sample.
            const int nearest = qBound(0, int(std::lround((middle - span.from) / moon_step_seconds)), span.moon.size() - 1);
            const ZOR_moon_sample &moon = span.moon.at(nearest);
            answer.moon_arcsec = separation_arcsec(moon.place, place);
            answer.moon_lit_fraction = moon.lit_fraction;
        }
    }
    return answer;
}
