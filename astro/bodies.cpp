#include "astro/bodies.h"

#include "astro/site.h"
#include "astro/time_scales.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace {

const double radians_per_time_second = M_PI / 43200;
const double radians_per_arcsec = M_PI / 648000;
const double earth_radius_au = 6378.137 / ERFA_DAU * 1000;
const double km_per_au = ERFA_DAU / 1000;

bool instant_in_range(double instant)
{
    return std::isfinite(instant) && instant >= -2208988800.0 && instant < 7258118400.0;
}

ZOR_place place_of(const double direction[3])
{
    double ra = 0;
    double decl = 0;
    eraC2s(const_cast<double *>(direction), &ra, &decl);
    return {eraAnp(ra) / radians_per_time_second, decl / radians_per_arcsec};
}

// The ecliptic longitude of date of a direction on the true equator and
// equinox of date.
double ecliptic_longitude(const double direction[3], double obliquity)
{
    return std::atan2(direction[1] * std::cos(obliquity) + direction[2] * std::sin(obliquity), direction[0]);
}

} // namespace

ZOR_body_frame::ZOR_body_frame(double instant)
{
    if (!instant_in_range(instant))
        return;
    tt = tt_days(instant);
    // Precession-nutation to the true equator and equinox of date, and the
    // true obliquity, from one evaluation of the nutation series.
    double nutation_longitude = 0;
    double nutation_obliquity = 0;
    double mean_obliquity = 0;
    double bias[3][3], precession[3][3], bias_precession[3][3], nutation[3][3];
    eraPn06a(unix_epoch_julian_date, tt, &nutation_longitude, &nutation_obliquity, &mean_obliquity, bias, precession,
             bias_precession, nutation, to_date);
    obliquity = mean_obliquity + nutation_obliquity;
    eraEpv00(unix_epoch_julian_date, tt, earth_helio, earth_bary);
    ok = true;
}

std::optional<ZOR_moon> ZOR_body_frame::moon(double instant, double sidereal_sec) const
{
    if (!ok || !instant_in_range(instant) || !std::isfinite(sidereal_sec))
        return std::nullopt;
    const double at = tt_days(instant);
    double moon[2][3];
    eraMoon98(unix_epoch_julian_date, at, moon);
    double geocentric[3];
    eraRxp(const_cast<double(*)[3]>(to_date), moon[0], geocentric);
    double sun[3];
    sun_direction(at, sun);

    // The site, on the equator of date, at its local sidereal time.
    const double theta = sidereal_sec * radians_per_time_second;
    double site[3] = {earth_radius_au * site_cos_latitude * std::cos(theta),
                      earth_radius_au * site_cos_latitude * std::sin(theta), earth_radius_au * site_sin_latitude};
    double topocentric[3];
    eraPmp(geocentric, site, topocentric);

    ZOR_moon result;
    result.place = place_of(topocentric);
    result.distance_km = eraPm(topocentric) * km_per_au;
    // Phase angle at the Moon between the Sun and the observer.
    double moon_to_sun[3];
    eraPmp(sun, geocentric, moon_to_sun);
    double moon_to_earth[3];
    eraSxp(-1, geocentric, moon_to_earth);
    result.lit_fraction = (1 + std::cos(eraSepp(moon_to_sun, moon_to_earth))) / 2;
    // Waxing from the new Moon to the full: the Moon's ecliptic longitude
    // ahead of the Sun's by under 180°. (Ahead in R.A. is not the same: near
    // the solstices the two differ for hours.)
    const double elongation = eraAnp(ecliptic_longitude(geocentric, obliquity) - ecliptic_longitude(sun, obliquity));
    result.waxing = elongation < M_PI;
    return result;
}

// The Sun's apparent direction of date at an instant near the frame's (the
// Earth's path is near enough straight over a day), as a unit vector:
// geocentric, with annual aberration.
void ZOR_body_frame::sun_direction(double at, double direction[3]) const
{
    double earth[3];
    eraPpsp(const_cast<double *>(earth_helio[0]), at - tt, const_cast<double *>(earth_helio[1]), earth);
    double to_sun[3];
    eraSxp(-1, earth, to_sun);
    double distance = 0;
    double unit[3];
    eraPn(to_sun, &distance, unit);
    double velocity[3];
    eraSxp(ERFA_DAU / ERFA_CMPS / ERFA_DAYSEC, const_cast<double *>(earth_bary[1]), velocity);
    double aberrated[3];
    eraAb(unit, velocity, distance, std::sqrt(1 - eraPdp(velocity, velocity)), aberrated);
    eraRxp(const_cast<double(*)[3]>(to_date), aberrated, direction);
}

std::optional<ZOR_place> ZOR_body_frame::sun() const
{
    if (!ok)
        return std::nullopt;
    double direction[3];
    sun_direction(tt, direction);
    return place_of(direction);
}

std::optional<ZOR_place> ZOR_body_frame::planet(ZOR_planet planet) const
{
    if (!ok)
        return std::nullopt;
    // Where the planet was when the light left it.
    double geometric[3] = {0, 0, 0};
    double light_days = 0;
    for (int round = 0; round < 3; ++round) {
        double body[2][3];
        if (eraPlan94(unix_epoch_julian_date, tt - light_days, int(planet), body) < 0)
            return std::nullopt;
        eraPmp(body[0], const_cast<double *>(earth_helio[0]), geometric);
        light_days = eraPm(geometric) / ERFA_CMPS * ERFA_DAU / ERFA_DAYSEC;
    }
    double direction[3];
    double distance = 0;
    eraPn(geometric, &distance, direction);
    // Annual aberration by the Earth's barycentric velocity.
    double velocity[3];
    eraSxp(ERFA_DAU / ERFA_CMPS / ERFA_DAYSEC, const_cast<double *>(earth_bary[1]), velocity);
    const double sun_distance = eraPm(const_cast<double *>(earth_helio[0]));
    const double bm1 = std::sqrt(1 - eraPm(velocity) * eraPm(velocity));
    double aberrated[3];
    eraAb(direction, velocity, sun_distance, bm1, aberrated);
    double of_date[3];
    eraRxp(const_cast<double(*)[3]>(to_date), aberrated, of_date);
    return place_of(of_date);
}

std::optional<ZOR_moon> moon_at(double instant, double sidereal_sec)
{
    return ZOR_body_frame(instant).moon(instant, sidereal_sec);
}

std::optional<ZOR_place> planet_at(ZOR_planet planet, double instant)
{
    return ZOR_body_frame(instant).planet(planet);
}

double separation_arcsec(const ZOR_place &a, const ZOR_place &b)
{
    return eraSeps(a.ra_sec * radians_per_time_second, a.decl_arcsec * radians_per_arcsec,
                   b.ra_sec * radians_per_time_second, b.decl_arcsec * radians_per_arcsec)
           / radians_per_arcsec;
}
