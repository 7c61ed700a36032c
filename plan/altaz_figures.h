#pragma once

#include "plan/sky_clock.h"
#include "plan/visibility.h"

#include <QVector>

#include <optional>

// What an alt-azimuth mount must know of a target beyond its zenith
// distance, at the site's latitude. Places of date: R.A. in seconds of time,
// Decl. in arcseconds; hour angles in seconds of time, positive west.
// Azimuth counts from the south, positive towards the west, as everywhere in
// the program; rates are per second of time (the computer's clock).

// The sidereal rate: how fast the hour angle grows, in degrees per second.
constexpr double sidereal_rate_degrees_per_second = 360 * sidereal_seconds_per_solar_second / seconds_per_day;

// Air mass by Kasten & Young (1989):
// X = 1 / (cos z + 0.50572 (96.07995° − z)^−1.6364); none beyond Z = 90°.
std::optional<double> airmass(double z_degrees);

// The figures of a place at one hour angle.
struct ZOR_altaz_figures
{
    double z_degrees = 0;
    // The angle at the target from the direction of the celestial pole to
    // the zenith, −180…+180°: negative east of the meridian, positive west.
    double parallactic_degrees = 0;
    // dq/dt, degrees per minute: the field turns the way q grows.
    double field_rotation_degrees_per_minute = 0;
    // dA/dt and dh/dt (h = 90° − Z), degrees per second.
    double azimuth_degrees_per_second = 0;
    double altitude_degrees_per_second = 0;
};
ZOR_altaz_figures altaz_figures(double hour_angle_sec, double decl_arcsec);
// At an instant by a planner's clock.
ZOR_altaz_figures altaz_figures_at(double ra_sec, double decl_arcsec, double instant,
                                   const ZOR_planner_clock &clock = ZOR_planner_clock());

// A figure at an instant: the least air mass, the fastest azimuth.
struct ZOR_figure_at
{
    double instant = 0;
    double value = 0;
};

// The least air mass while in the zone between from and to; none when the
// target is not in the zone then. At an upper culmination or an end of a
// time in the zone, where Z is least.
std::optional<ZOR_figure_at> least_airmass_in_zone(double ra_sec, double decl_arcsec,
                                                   const QVector<ZOR_interval> &in_zone, double from, double to,
                                                   const ZOR_planner_clock &clock = ZOR_planner_clock());

// The largest azimuth speed (its size, degrees per second) while in the zone
// between from and to. Exact: dA/dt has its extremes only at the meridian
// and where cos Z = (sin φ − √(sin²φ − sin²δ)) / sin δ, so those instants
// and the ends of each time in the zone are all that need looking at.
std::optional<ZOR_figure_at> fastest_azimuth_in_zone(double ra_sec, double decl_arcsec,
                                                     const QVector<ZOR_interval> &in_zone, double from, double to,
                                                     const ZOR_planner_clock &clock = ZOR_planner_clock());

// What the visibility window can plot against time besides Z.
enum class ZOR_plot_figure { zenith_distance, airmass, parallactic_angle, field_rotation };
// Degrees, an air mass, or degrees per minute; none where the figure has no
// value (an air mass below the horizon, a rate at the zenith itself).
std::optional<double> figure_value(ZOR_plot_figure figure, const ZOR_altaz_figures &figures);

// The figures every step seconds from `from`, and at `to`.
struct ZOR_altaz_sample
{
    double instant = 0;
    ZOR_altaz_figures figures;
};
QVector<ZOR_altaz_sample> altaz_curve(double ra_sec, double decl_arcsec, double from, double to, double step,
                                      const ZOR_planner_clock &clock = ZOR_planner_clock());
