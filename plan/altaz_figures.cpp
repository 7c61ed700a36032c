#include "plan/altaz_figures.h"

#include "astro/site.h"

#include <erfa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double radians_per_second_of_time = 2 * M_PI / seconds_per_day;
constexpr double radians_per_arcsec = M_PI / (180 * 3600);
constexpr double degrees_per_radian = 180 / M_PI;

const double site_latitude_radians = std::atan2(site_sin_latitude, site_cos_latitude);

// A declination's sine and cosine, and what follows from a cos H: the
// figures the Tonight table looks for at many instants, each from one cosine.
struct Declination
{
    double sin_decl;
    double cos_decl;
    explicit Declination(double decl_arcsec)
        : sin_decl(std::sin(decl_arcsec * radians_per_arcsec)), cos_decl(std::cos(decl_arcsec * radians_per_arcsec))
    {
    }
    double cos_z(double cos_ha) const
    {
        return std::clamp(site_sin_latitude * sin_decl + site_cos_latitude * cos_decl * cos_ha, -1.0, 1.0);
    }
    // dA/dt = ω cos δ (sin φ cos δ − cos φ sin δ cos H) / sin² Z.
    double azimuth_degrees_per_second(double cos_ha) const
    {
        const double cos_zenith = cos_z(cos_ha);
        const double sin2_z = 1 - cos_zenith * cos_zenith;
        if (sin2_z < 1e-24)
            return std::numeric_limits<double>::infinity();
        return sidereal_rate_degrees_per_second * cos_decl
               * (site_sin_latitude * cos_decl - site_cos_latitude * sin_decl * cos_ha) / sin2_z;
    }
};

double cos_hour_angle_at(double ra_sec, double instant, const ZOR_planner_clock &clock)
{
    return std::cos((clock.sidereal_at(instant) - ra_sec) * radians_per_second_of_time);
}

// Each instant in [from, to] at which the hour angle of ra_sec is hour_angle_sec.
template<typename Each>
void for_each_instant_at_hour_angle(double ra_sec, double hour_angle_sec, double from, double to,
                                    const ZOR_planner_clock &clock, const Each &each)
{
    double wait = std::fmod(hour_angle_sec + ra_sec - clock.sidereal_at(from), seconds_per_day);
    if (wait < 0)
        wait += seconds_per_day;
    for (double t = from + wait / sidereal_seconds_per_solar_second; t <= to;
         t += seconds_per_day / sidereal_seconds_per_solar_second)
        each(t);
}

// At most four hour angles, without a heap: the Tonight table asks for
// these for every target every minute.
struct Hour_angles
{
    std::array<double, 4> value{};
    int count = 0;
    void add(double hour_angle) { value.at(size_t(count++)) = hour_angle; }
};

// The best value of a figure over the times in the zone within [from, to],
// looked at the ends of each and at the instants of the hour angles given.
template<typename Figure, typename Better>
std::optional<ZOR_figure_at> best_in_zone(double ra_sec, const QVector<ZOR_interval> &in_zone, double from,
                                          double to, const Hour_angles &hour_angles,
                                          const ZOR_planner_clock &clock, Figure figure, Better better)
{
    std::optional<ZOR_figure_at> best;
    const auto consider = [&](double instant) {
        const double value = figure(instant);
        if (!best || better(value, best->value))
            best = ZOR_figure_at{instant, value};
    };
    for (const ZOR_interval &zone : in_zone) {
        const double start = std::max(zone.start, from);
        const double end = std::min(zone.end, to);
        if (start >= end)
            continue;
        consider(start);
        consider(end);
        for (int i = 0; i < hour_angles.count; ++i)
            for_each_instant_at_hour_angle(ra_sec, hour_angles.value.at(size_t(i)), start, end, clock, consider);
    }
    return best;
}

} // namespace

std::optional<double> airmass(double z_degrees)
{
    if (!(z_degrees <= 90))
        return std::nullopt;
    return 1 / (std::cos(z_degrees / degrees_per_radian) + 0.50572 * std::pow(96.07995 - z_degrees, -1.6364));
}

ZOR_altaz_figures altaz_figures(double hour_angle_sec, double decl_arcsec)
{
    const double hour_angle = hour_angle_sec * radians_per_second_of_time;
    const Declination declination(decl_arcsec);
    const double cos_phi = site_cos_latitude;
    const double cos_ha = std::cos(hour_angle);
    const double cos_z = declination.cos_z(cos_ha);
    const double sin2_z = 1 - cos_z * cos_z;
    const double sin_z = std::sqrt(sin2_z);

    ZOR_altaz_figures figures;
    figures.z_degrees = std::acos(cos_z) * degrees_per_radian;
    figures.parallactic_degrees =
        eraHd2pa(hour_angle, decl_arcsec * radians_per_arcsec, site_latitude_radians) * degrees_per_radian;
    // At the zenith itself the rates have no finite value.
    if (sin_z < 1e-12) {
        const double infinite = std::numeric_limits<double>::infinity();
        figures.field_rotation_degrees_per_minute = infinite;
        figures.azimuth_degrees_per_second = infinite;
        figures.altitude_degrees_per_second = 0;
        return figures;
    }
    const double omega = sidereal_rate_degrees_per_second;
    // sin Z cos A = sin φ cos δ cos H − cos φ sin δ, with A from the south;
    // then dq/dt = ω cos φ cos A / sin Z, dh/dt = −ω cos φ sin A.
    const double sin_z_cos_a = site_sin_latitude * declination.cos_decl * cos_ha - cos_phi * declination.sin_decl;
    figures.field_rotation_degrees_per_minute = omega * seconds_per_minute * cos_phi * sin_z_cos_a / sin2_z;
    figures.azimuth_degrees_per_second = declination.azimuth_degrees_per_second(cos_ha);
    figures.altitude_degrees_per_second = -omega * cos_phi * declination.cos_decl * std::sin(hour_angle) / sin_z;
    return figures;
}

ZOR_altaz_figures altaz_figures_at(double ra_sec, double decl_arcsec, double instant, const ZOR_planner_clock &clock)
{
    return altaz_figures(clock.sidereal_at(instant) - ra_sec, decl_arcsec);
}

std::optional<ZOR_figure_at> least_airmass_in_zone(double ra_sec, double decl_arcsec,
                                                   const QVector<ZOR_interval> &in_zone, double from, double to,
                                                   const ZOR_planner_clock &clock)
{
    Hour_angles upper_culmination;
    upper_culmination.add(0);
    const Declination declination(decl_arcsec);
    // The least Z has the largest cos Z.
    const auto cos_z = [&](double instant) { return declination.cos_z(cos_hour_angle_at(ra_sec, instant, clock)); };
    std::optional<ZOR_figure_at> least =
        best_in_zone(ra_sec, in_zone, from, to, upper_culmination, clock, cos_z, [](double a, double b) { return a > b; });
    if (least)
        least->value = airmass(std::acos(least->value) * degrees_per_radian).value_or(0);
    return least;
}

std::optional<ZOR_figure_at> fastest_azimuth_in_zone(double ra_sec, double decl_arcsec,
                                                     const QVector<ZOR_interval> &in_zone, double from, double to,
                                                     const ZOR_planner_clock &clock)
{
    Hour_angles hour_angles;
    hour_angles.add(0);
    hour_angles.add(seconds_per_day / 2);
    const Declination declination(decl_arcsec);
    const double sin_decl = declination.sin_decl;
    const double sin_phi = site_sin_latitude;
    if (std::fabs(sin_decl) <= sin_phi && declination.cos_decl > 0) {
        // The root of sin δ s² − 2 sin φ s + sin δ = 0 with |s| ≤ 1 (s = cos Z).
        const double cos_z = sin_decl == 0 ? 0 : (sin_phi - std::sqrt(sin_phi * sin_phi - sin_decl * sin_decl)) / sin_decl;
        const double cos_ha = (cos_z - sin_phi * sin_decl) / (site_cos_latitude * declination.cos_decl);
        if (std::fabs(cos_ha) <= 1) {
            const double hour_angle = std::acos(cos_ha) / radians_per_second_of_time;
            hour_angles.add(hour_angle);
            hour_angles.add(-hour_angle);
        }
    }
    const auto speed = [&](double instant) {
        return std::fabs(declination.azimuth_degrees_per_second(cos_hour_angle_at(ra_sec, instant, clock)));
    };
    return best_in_zone(ra_sec, in_zone, from, to, hour_angles, clock, speed, [](double a, double b) { return a > b; });
}

std::optional<double> figure_value(ZOR_plot_figure figure, const ZOR_altaz_figures &figures)
{
    switch (figure) {
    case ZOR_plot_figure::zenith_distance:
        return figures.z_degrees;
    case ZOR_plot_figure::airmass:
        return airmass(figures.z_degrees);
    case ZOR_plot_figure::parallactic_angle:
        return figures.parallactic_degrees;
    case ZOR_plot_figure::field_rotation:
        return std::isfinite(figures.field_rotation_degrees_per_minute)
                   ? std::optional<double>(figures.field_rotation_degrees_per_minute)
                   : std::nullopt;
    }
    return std::nullopt;
}

QVector<ZOR_altaz_sample> altaz_curve(double ra_sec, double decl_arcsec, double from, double to, double step,
                                      const ZOR_planner_clock &clock)
{
    QVector<ZOR_altaz_sample> curve;
    curve.reserve(int((to - from) / step) + 2);
    for (double t = from;; t += step) {
        const double at = std::min(t, to);
        curve.append({at, altaz_figures_at(ra_sec, decl_arcsec, at, clock)});
        if (at >= to)
            break;
    }
    return curve;
}
