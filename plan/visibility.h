#pragma once

#include "astro/angles.h"
#include "astro/site.h"
#include "plan/sky_clock.h"

#include <QVector>

// When a target can be observed: the working zone of the alt-azimuth mount
// (5° < Z < 80°), the blind spot at the zenith (Z ≤ 5°), and the Sun's
// twilights. Instants are seconds since 1970-01-01 00:00 UTC; the sidereal
// time is that of a planner's clock (plan/sky_clock.h): the program's own
// clock when none is given, corrected by the telescope's in the one the
// windows take from the main window's telescope clock.

// The Sun's apparent geocentric R.A. (seconds of time) and Decl. (arcseconds),
// true equator and equinox of date.
struct ZOR_sun_position
{
    double ra_sec = 0;
    double decl_arcsec = 0;
};
ZOR_sun_position sun_position(double instant);

struct ZOR_interval
{
    double start = 0;
    double end = 0;
    bool operator==(const ZOR_interval &other) const { return start == other.start && end == other.end; }
};

// A target's zenith distance (arcseconds) at an instant.
double target_z_at(double ra_sec, double decl_arcsec, double instant,
                   const ZOR_planner_clock &clock = ZOR_planner_clock());

// Its zenith distance every step seconds from `from`, and at `to`.
struct ZOR_z_sample
{
    double instant = 0;
    double z_arcsec = 0;
};
QVector<ZOR_z_sample> zenith_distance_curve(double ra_sec, double decl_arcsec, double from, double to, double step,
                                            const ZOR_planner_clock &clock = ZOR_planner_clock());

// The interval that holds an instant (none: nullptr).
const ZOR_interval *interval_at(const QVector<ZOR_interval> &intervals, double instant);

// A target between two instants; entries and exits to within a second.
struct ZOR_visibility
{
    QVector<ZOR_interval> in_zone;      // 5° < Z < 80°
    QVector<ZOR_interval> blind_spot;   // Z ≤ 5°
    double culmination = 0;             // instant of the least Z (the earliest, if twice)
    double least_z_arcsec = 0;
};
ZOR_visibility target_visibility(double ra_sec, double decl_arcsec, double from, double to,
                                 const ZOR_planner_clock &clock = ZOR_planner_clock());

// The Sun between two instants: where it is below each limit, to within a
// second: sunset to sunrise (Z > 90°50′), then civil (Z > 96°), nautical
// (Z > 102°) and astronomical (Z > 108°) darkness.
enum class ZOR_darkness { night_after_sunset, civil, nautical, astronomical };
constexpr int darkness_levels = 4;
double sun_limit_arcsec(ZOR_darkness level);
struct ZOR_sun_darkness
{
    QVector<ZOR_interval> below[darkness_levels];
};
ZOR_sun_darkness sun_darkness(double from, double to, const ZOR_planner_clock &clock = ZOR_planner_clock());
