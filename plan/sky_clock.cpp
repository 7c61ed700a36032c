#include "plan/sky_clock.h"

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/site.h"
#include "base/wall_clock.h"

#include <QCoreApplication>

#include <cmath>

namespace {

struct Report
{
    double instant = 0;
    double offset = 0;
};

std::optional<Report> &last_report()
{
    static std::optional<Report> report;
    return report;
}

} // namespace

namespace {

// The program's clock as the planner reads it: apparent sidereal time, as
// the hour angle of a target's place of date needs.
double own_apparent_sidereal_time(double instant)
{
    return sidereal_time_at_instant(instant) + equation_of_equinoxes_sec(instant);
}

} // namespace

void telescope_sidereal_time_reported(double instant, double sidereal_sec)
{
    double offset = std::fmod(sidereal_sec - own_apparent_sidereal_time(instant), seconds_per_day);
    if (offset > seconds_per_day / 2)
        offset -= seconds_per_day;
    else if (offset <= -seconds_per_day / 2)
        offset += seconds_per_day;
    last_report() = Report{instant, offset};
}

void forget_telescope_clock()
{
    last_report().reset();
}

std::optional<double> telescope_clock_offset()
{
    const auto &report = last_report();
    if (!report || wall_clock_now() - report->instant > telescope_clock_hold_seconds)
        return std::nullopt;
    return report->offset;
}

double planner_sidereal_time_at(double instant)
{
    const double own = own_apparent_sidereal_time(instant);
    const std::optional<double> offset = telescope_clock_offset();
    if (!offset)
        return std::fmod(own + seconds_per_day, seconds_per_day);
    const double corrected = std::fmod(own + *offset + seconds_per_day, seconds_per_day);
    return corrected < 0 ? corrected + seconds_per_day : corrected;
}

ZOR_planner_clock::ZOR_planner_clock()
    : anchor_instant(wall_clock_now()), anchor_sidereal(planner_sidereal_time_at(anchor_instant))
{
}

double ZOR_planner_clock::sidereal_at(double instant) const
{
    const double sidereal = std::fmod(anchor_sidereal + (instant - anchor_instant) * sidereal_seconds_per_solar_second,
                                      seconds_per_day);
    return sidereal < 0 ? sidereal + seconds_per_day : sidereal;
}

bool planner_clock_moved_since(const std::optional<double> &offset_then)
{
    // The reported sidereal time carries the poll's latency: a second or two
    // of jitter is no new clock.
    constexpr double tolerance_seconds = 2;
    const std::optional<double> offset = telescope_clock_offset();
    if (bool(offset) != bool(offset_then))
        return true;
    return offset && std::fabs(*offset - *offset_then) > tolerance_seconds;
}

QString planner_clock_text()
{
    return planner_clock_text(telescope_clock_offset().has_value());
}

QString planner_clock_text(bool telescope_clock)
{
    return telescope_clock
               ? QCoreApplication::translate("ZOR_plan", "sidereal time from the telescope")
               : QCoreApplication::translate("ZOR_plan", "sidereal time from this computer's clock and time zone");
}
