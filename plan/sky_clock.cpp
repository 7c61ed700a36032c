/*
 * Keeps the difference between the telescope's sidereal clock and the program's, and reckons
 * sidereal time from it. A new report replaces the stored difference, which lapses by age when it
 * is read; a planner clock takes it once at construction and runs on from there, untouched by
 * later reports.
 */
#include "plan/sky_clock.h"

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/site.h"
#include "base/wall_clock.h"

#include <QCoreApplication>

#include <cmath>

namespace {

double within_a_day(double sidereal)
{
    // fmod keeps the sign of its argument: -100 comes back as -100 and is lifted to 86300.
    const double wrapped = std::fmod(sidereal, seconds_per_day);
    return wrapped < 0 ? wrapped + seconds_per_day : wrapped;
}

} // namespace

void ZOR_telescope_clock::reported(double instant, double sidereal_sec)
{
    // A telescope at 100 s and a program at 86300 s differ by -86200, which wraps to +200: the
    // short way round midnight.
    double offset = std::fmod(sidereal_sec - apparent_sidereal_time_at_instant(instant), seconds_per_day);
    if (offset > seconds_per_day / 2)
        offset -= seconds_per_day;
    else if (offset <= -seconds_per_day / 2)
        offset += seconds_per_day;
    last = Report{instant, offset};
}

void ZOR_telescope_clock::forget()
{
    last.reset();
}

std::optional<double> ZOR_telescope_clock::offset() const
{
    if (!last || wall_clock_now() - last->instant > telescope_clock_hold_seconds)
        return std::nullopt;
    return last->offset;
}

bool ZOR_telescope_clock::moved_since(const std::optional<double> &offset_then) const
{
    // The reported sidereal time carries the poll's latency: a second or two
    // of jitter is no new clock.
    constexpr double tolerance_seconds = 2;
    const std::optional<double> now = offset();
    if (bool(now) != bool(offset_then))
        return true;
    // Both are present or both absent here; the test of now keeps an absent pair from being
    // dereferenced.
    return now && std::fabs(*now - *offset_then) > tolerance_seconds;
}

// anchor_instant is declared first and so is set before anchor_sidereal reads it.
ZOR_planner_clock::ZOR_planner_clock(const ZOR_telescope_clock *telescope)
    : anchor_instant(wall_clock_now()),
      anchor_sidereal(within_a_day(apparent_sidereal_time_at_instant(anchor_instant)
                                   + (telescope ? telescope->offset().value_or(0) : 0)))
{
}

double ZOR_planner_clock::sidereal_at(double instant) const
{
    return within_a_day(anchor_sidereal + (instant - anchor_instant) * sidereal_seconds_per_solar_second);
}

QString planner_clock_text(bool telescope_clock)
{
    return telescope_clock
               ? QCoreApplication::translate("ZOR_plan", "sidereal time from the telescope")
               : QCoreApplication::translate("ZOR_plan", "sidereal time from this computer's clock and time zone");
}
