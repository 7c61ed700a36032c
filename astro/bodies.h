#pragma once

#include "astro/apparent.h"

#include <QString>

#include <optional>

// The Moon and the planets from ERFA (eraMoon98, eraPlan94, eraEpv00): their
// apparent places of date, on the true equator and equinox, as the sidereal
// clock's hour angle needs them. Instants in seconds since 1970 (UTC).

// The Moon as seen from the site: corrected for parallax (up to 1°) with the
// site's latitude and the hour angle at the given local sidereal time.
struct ZOR_moon
{
    ZOR_place place;
    double lit_fraction = 0;   // 0 new, 1 full
    bool waxing = false;
    double distance_km = 0;
};
std::optional<ZOR_moon> moon_at(double instant, double sidereal_sec);

// Mercury (1) to Neptune (8), Earth excluded: geocentric apparent place,
// with light time and aberration.
enum class ZOR_planet { mercury = 1, venus, mars = 4, jupiter, saturn, uranus, neptune };
std::optional<ZOR_place> planet_at(ZOR_planet planet, double instant);

// What all bodies share at one instant (the Earth's motion, precession and
// nutation), computed once: the slow part of every place above. The Moon may
// be asked for at instants up to a day or so away from the frame's (the
// frame's rotation and the Earth's path stay good to arcseconds).
class ZOR_body_frame
{
public:
    explicit ZOR_body_frame(double instant);

    bool available() const { return ok; }
    std::optional<ZOR_moon> moon(double instant, double sidereal_sec) const;
    std::optional<ZOR_place> planet(ZOR_planet planet) const;
    // The Sun's apparent place of date (annual aberration; the planner's
    // darkness and the sky's lit side of the Moon take it from here).
    std::optional<ZOR_place> sun() const;

private:
    void sun_direction(double at, double direction[3]) const;

    double tt = 0;   // days from the Unix epoch's Julian date
    double to_date[3][3] = {};
    double earth_helio[2][3] = {};
    double earth_bary[2][3] = {};
    double obliquity = 0;   // the true obliquity of the ecliptic, radians
    bool ok = false;
};

// The angle between two places, arcseconds.
double separation_arcsec(const ZOR_place &a, const ZOR_place &b);
