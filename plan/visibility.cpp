/*
 * Finds when a target's Z lies within the zone or the blind spot, and when the Sun's Z is beyond
 * each darkness limit, over a span given in seconds. Both searches first split the span into
 * stretches short enough to hold at most one crossing of a limit, then bisect with crossing() and
 * let intervals() test the pieces between the cuts. For a target the stretches end at its meridian
 * passages; for the Sun they are fixed samples.
 */
#include "plan/visibility.h"

#include "astro/bodies.h"

#include <algorithm>
#include <cmath>

namespace {

// The hour angle gains 12 h in slightly less than 12 h of clock time, about 43082 seconds.
const double seconds_per_sidereal_half_day = 43200 / sidereal_seconds_per_solar_second;
// The Sun's Z changes by under 3° in this time: no twilight limit is crossed
// twice between two samples.
const double sun_sample_seconds = 600;
const double precision_seconds = 1;

// The instant in [low, high] at which holds(t) changes, to within the
// precision; holds(low) != holds(high).
template<typename Test> double crossing(double low, double high, Test holds)
{
    // Only a change from the value at low matters, so rising and falling crossings both work. Half
    // a sidereal day takes 16 halvings to get below one second.
    const bool at_low = holds(low);
    while (high - low > precision_seconds) {
        const double middle = (low + high) / 2;
        (holds(middle) == at_low ? low : high) = middle;
    }
    return (low + high) / 2;
}

// Cuts [from, to] at the given instants (sorted, inside) and gathers the
// pieces in which holds() is true, joined where they touch.
template<typename Test> QVector<ZOR_interval> intervals(double from, double to, QVector<double> cuts, Test holds)
{
    // Callers append cuts limit by limit, not in time order.
    std::sort(cuts.begin(), cuts.end());
    cuts.prepend(from);
    cuts.append(to);
    QVector<ZOR_interval> found;
    for (int i = 0; i + 1 < cuts.size(); ++i) {
        const double start = cuts.at(i);
        const double end = cuts.at(i + 1);
        // The midpoint speaks for the whole piece, which holds only if the cuts include every
        // change of holds(). Repeated cuts make empty pieces, skipped here.
        if (end <= start || !holds((start + end) / 2))
            continue;
        // Exact equality works because both values are copies of the same cut: pieces 10 to 20 and
        // 20 to 30 become 10 to 30.
        if (!found.isEmpty() && found.last().end == start)
            found.last().end = end;
        else
            found.append({start, end});
    }
    return found;
}

// The instants in (from, to) at which the hour angle of ra_sec is 0 or 12 h;
// between them Z only grows or only shrinks.
QVector<double> meridian_passages(double ra_sec, double from, double to, const ZOR_planner_clock &clock)
{
    // Sidereal seconds until the next upper passage; fmod keeps the sign, hence the added day.
    double to_transit = std::fmod(ra_sec - clock.sidereal_at(from), seconds_per_day);
    if (to_transit < 0)
        to_transit += seconds_per_day;
    QVector<double> passages;
    // The remainder by half a day picks whichever passage comes first: with 50000 seconds to the
    // upper one, the lower one is due after 6800.
    for (double t = from + std::fmod(to_transit, 43200.0) / sidereal_seconds_per_solar_second; t < to;
         t += seconds_per_sidereal_half_day) {
        if (t > from)
            passages.append(t);
    }
    return passages;
}

double sun_z(double instant, const ZOR_planner_clock &clock)
{
    const ZOR_sun_position sun = sun_position(instant);
    return zenith_distance_at(sun.ra_sec, sun.decl_arcsec, clock.sidereal_at(instant));
}

} // namespace

ZOR_sun_position sun_position(double instant)
{
    const std::optional<ZOR_place> sun = ZOR_body_frame(instant).sun();
    return sun ? ZOR_sun_position{sun->ra_sec, sun->decl_arcsec} : ZOR_sun_position{};
}

double target_z_at(double ra_sec, double decl_arcsec, double instant, const ZOR_planner_clock &clock)
{
    return zenith_distance_at(ra_sec, decl_arcsec, clock.sidereal_at(instant));
}

QVector<ZOR_z_sample> zenith_distance_curve(double ra_sec, double decl_arcsec, double from, double to, double step,
                                            const ZOR_planner_clock &clock)
{
    QVector<ZOR_z_sample> curve;
    // The last sample falls exactly on the end: 0 to 1000 by 300 gives 0, 300, 600, 900, 1000. The
    // step must be positive.
    for (double t = from;; t += step) {
        const double at = std::min(t, to);
        curve.append({at, target_z_at(ra_sec, decl_arcsec, at, clock)});
        if (at >= to)
            break;
    }
    return curve;
}

// The end is exclusive, so where two intervals touch, the instant belongs to the later one. The
// pointer refers into the caller's vector.
const ZOR_interval *interval_at(const QVector<ZOR_interval> &intervals, double instant)
{
    for (const ZOR_interval &interval : intervals)
        if (interval.start <= instant && instant < interval.end)
            return &interval;
    return nullptr;
}

ZOR_visibility target_visibility(double ra_sec, double decl_arcsec, double from, double to,
                                 const ZOR_planner_clock &clock)
{
    ZOR_visibility visibility;
    const auto z = [&](double t) { return target_z_at(ra_sec, decl_arcsec, t, clock); };
    const QVector<double> passages = meridian_passages(ra_sec, from, to, clock);

    QVector<double> points = passages;
    points.prepend(from);
    points.append(to);
    QVector<double> cuts = passages;
    for (const double limit : {zone_inner_arcsec, zone_outer_arcsec}) {
        const auto below = [&](double t) { return z(t) <= limit; };
        for (int i = 0; i + 1 < points.size(); ++i) {
            // Z is monotonic between neighbouring points, so differing ends mean one crossing and
            // equal ends mean none.
            if (below(points.at(i)) != below(points.at(i + 1)))
                cuts.append(crossing(points.at(i), points.at(i + 1), below));
        }
    }
    visibility.in_zone = intervals(from, to, cuts, [&](double t) {
        const double at = z(t);
        return at > zone_inner_arcsec && at < zone_outer_arcsec;
    });
    // Z equal to the inner limit counts as blind spot, not zone. Sharing the cuts makes adjoining
    // intervals meet exactly.
    visibility.blind_spot = intervals(from, to, cuts, [&](double t) { return z(t) <= zone_inner_arcsec; });

    visibility.culmination = from;
    visibility.least_z_arcsec = z(from);
    // The least Z can only lie at a passage or an end of the span; on a tie the earlier instant
    // stays.
    for (const double t : qAsConst(points)) {
        if (z(t) < visibility.least_z_arcsec) {
            visibility.least_z_arcsec = z(t);
            visibility.culmination = t;
        }
    }
    return visibility;
}

double sun_limit_arcsec(ZOR_darkness level)
{
    // Indexed by the enum's value, so the order must match ZOR_darkness.
    static const double limits[darkness_levels] = {(90 + 50.0 / 60) * 3600, 96 * 3600.0, 102 * 3600.0, 108 * 3600.0};
    return limits[int(level)];
}

ZOR_sun_darkness sun_darkness(double from, double to, const ZOR_planner_clock &clock)
{
    const auto sun_z_now = [&clock](double t) { return sun_z(t, clock); };
    QVector<double> samples;
    for (double t = from; t < to; t += sun_sample_seconds)
        samples.append(t);
    // The end is always sampled, so the last stretch may be shorter. An empty span leaves one
    // sample and no intervals.
    samples.append(to);
    QVector<double> z(samples.size());
    // Sampled once for all levels; only the bisection and the midpoint tests compute the Sun
    // again.
    std::transform(samples.cbegin(), samples.cend(), z.begin(), sun_z_now);

    ZOR_sun_darkness darkness;
    for (int level = 0; level < darkness_levels; ++level) {
        const double limit = sun_limit_arcsec(ZOR_darkness(level));
        const auto dark = [limit, &sun_z_now](double t) { return sun_z_now(t) > limit; };
        QVector<double> cuts;
        for (int i = 0; i + 1 < samples.size(); ++i) {
            if ((z.at(i) > limit) != (z.at(i + 1) > limit))
                cuts.append(crossing(samples.at(i), samples.at(i + 1), dark));
        }
        darkness.below[level] = intervals(from, to, cuts, dark);
    }
    return darkness;
}
