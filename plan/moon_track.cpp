/*
 * Samples the Moon's zenith distance, place and lit fraction over a span, then answers from those
 * samples alone. The text for a target takes the sample nearest its start and the first horizon
 * crossing after that sample, so the track must be built first.
 */
#include "plan/moon_track.h"

#include "astro/angles.h"
#include "astro/bodies.h"
#include "plan/plan_texts.h"
#include "plan/sky_clock.h"

#include <QCoreApplication>

#include <cmath>

namespace {

const double horizon_arcsec = 90 * 3600.0;

} // namespace

QVector<ZOR_moon_sample> moon_track(double from, double to, double step, const ZOR_planner_clock &clock)
{
    QVector<ZOR_moon_sample> track;
    // One frame, in the middle of the span, serves it all.
    const ZOR_body_frame frame((from + to) / 2);
    // The last instant is cut to the end: from 0 to 10 by 4 gives 0, 4, 8, 10. The step must be
    // positive, or the loop would not reach the end.
    for (double t = from;; t += step) {
        const double at = std::min(t, to);
        const double sidereal = clock.sidereal_at(at);
        const std::optional<ZOR_moon> moon = frame.moon(at, sidereal);
        // One instant without a Moon discards the whole track, so callers never see a partial one.
        if (!moon)
            return {};
        track.append({at, zenith_distance_at(moon->place.ra_sec, moon->place.decl_arcsec, sidereal), moon->place,
                      moon->lit_fraction});
        if (at >= to)
            break;
    }
    return track;
}

const ZOR_moon_sample *moon_sample_at(const QVector<ZOR_moon_sample> &track, double instant)
{
    // Points into the track, so it holds only while the track lives unchanged. Of two equally near
    // samples the earlier stays.
    const ZOR_moon_sample *nearest = nullptr;
    for (const ZOR_moon_sample &sample : track)
        if (!nearest || std::fabs(sample.instant - instant) < std::fabs(nearest->instant - instant))
            nearest = &sample;
    return nearest;
}

std::optional<double> moon_horizon_crossing(const QVector<ZOR_moon_sample> &track, double instant)
{
    const ZOR_moon_sample *start = moon_sample_at(track, instant);
    if (!start)
        return std::nullopt;
    // Exactly 90° counts as down, here and in the loop.
    const bool up = start->z_arcsec < horizon_arcsec;
    for (int i = int(start - track.constData()); i + 1 < track.size(); ++i) {
        const ZOR_moon_sample &a = track.at(i);
        const ZOR_moon_sample &b = track.at(i + 1);
        // The two samples lie on different sides, so the divisor below cannot be zero. With Z
        // 89.5° and 91° taken 600 s apart, the fraction is 1/3 and the crossing 200 s after the
        // first.
        if ((b.z_arcsec < horizon_arcsec) != up) {
            // Between two samples the Moon's Z runs nearly straight.
            const double fraction = (horizon_arcsec - a.z_arcsec) / (b.z_arcsec - a.z_arcsec);
            return a.instant + fraction * (b.instant - a.instant);
        }
    }
    return std::nullopt;
}

QString moon_answer(const QVector<ZOR_moon_sample> &track, const ZOR_place &target, double from)
{
    const ZOR_moon_sample *moon = moon_sample_at(track, from);
    if (!moon)
        return QString();
    const int lit = int(std::lround(moon->lit_fraction * 100));
    const std::optional<double> crossing = moon_horizon_crossing(track, from);
    if (moon->z_arcsec >= horizon_arcsec) {
        return crossing ? QCoreApplication::translate("ZOR_plan", "; Moon %1 % lit, below the horizon until %2")
                              .arg(lit)
                              .arg(clock_text(*crossing))
                        : QCoreApplication::translate("ZOR_plan", "; Moon %1 % lit, below the horizon").arg(lit);
    }
    // Arcseconds to whole degrees: 126000 gives 35.
    const int away = int(std::lround(separation_arcsec(moon->place, target) / 3600));
    return crossing ? QCoreApplication::translate("ZOR_plan", "; Moon %1° away, %2 % lit, up until %3")
                          .arg(away)
                          .arg(lit)
                          .arg(clock_text(*crossing))
                    : QCoreApplication::translate("ZOR_plan", "; Moon %1° away, %2 % lit, up throughout").arg(away).arg(lit);
}
