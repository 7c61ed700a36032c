#pragma once

#include <QString>

#include <erfa.h>

#include <optional>

// Catalogue coordinates brought to the date: the apparent place on the true
// equator and equinox of date, which the hour angle of the sidereal clock
// needs. From the mean equator and equinox of a Julian epoch (2000.0 for
// J2000) by precession to J2000, then ERFA's ICRS-to-CIRS chain (light
// deflection by the Sun, annual aberration, precession-nutation) and the
// equation of the origins. R.A. in seconds of time, Decl. in arcseconds;
// instants in seconds since 1970 (UTC; TT from ERFA's leap seconds, astro/time_scales.h).

// Where the models hold: epochs of years 1600 to 2400, instants of years
// 1900 to 2200. Outside them a place is "not available".
constexpr double earliest_epoch = 1600;
constexpr double latest_epoch = 2400;

struct ZOR_place
{
    double ra_sec = 0;
    double decl_arcsec = 0;
};

// A list line's epoch text as a year: empty means 2000.0; none for a text
// that is no number or a year outside the models' range.
std::optional<double> epoch_year(const QString &text);

// The astrometry of one instant, computed once for any number of targets.
class ZOR_apparent_places
{
public:
    explicit ZOR_apparent_places(double instant);

    bool available() const { return ok; }
    std::optional<ZOR_place> place(double ra_sec, double decl_arcsec, double epoch) const;
    // The other way: the J2000 place whose place of date this is (to well
    // under a milliarcsecond), as a control system reports where it points.
    std::optional<ZOR_place> j2000_of(const ZOR_place &of_date) const;

private:
    eraASTROM astrom{};
    double equation_of_origins = 0;
    bool ok = false;
};

// The equation of the equinoxes at an instant (IAU 2006/2000A), seconds of
// time: apparent minus mean sidereal time. The program's sidereal clock runs
// at the mean rate; the hour angle of a place on the true equinox of date
// takes the apparent sidereal time. 0 outside the models' years.
double equation_of_equinoxes_sec(double instant);
// The program's sidereal clock (sidereal_time_at_instant) read as apparent
// sidereal time, 0 .. 86400 s: the time the planner and the simulator use.
double apparent_sidereal_time_at_instant(double instant);

// One target at one instant.
std::optional<ZOR_place> place_of_date(double ra_sec, double decl_arcsec, double epoch, double instant);
