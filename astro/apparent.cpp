/*
 * Turns catalogue coordinates into the apparent place at an instant and back, and gives the
 * sidereal time that goes with such places. The constructor of ZOR_apparent_places prepares the
 * astrometry of its instant once; place() applies it to a target, and j2000_of() inverts place()
 * by calling it repeatedly. Input out of range gives no place, while the equation of the equinoxes
 * falls back to 0.
 */
#include "astro/apparent.h"

#include "astro/angles.h"
#include "astro/time_scales.h"

#include <erfa.h>

#include <algorithm>
#include <cmath>

namespace {

const double seconds_per_day = 86400;
const double radians_per_time_second = M_PI / 43200;
const double radians_per_arcsec = M_PI / 648000;

bool instant_in_range(double instant)
{
    // 1900-01-01 and 2200-01-01, UTC.
    return std::isfinite(instant) && instant >= -2208988800.0 && instant < 7258118400.0;
}

} // namespace

std::optional<double> epoch_year(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 2000.0;
    bool number = false;
    const double year = trimmed.toDouble(&number);
    if (!number || !std::isfinite(year) || year < earliest_epoch || year > latest_epoch)
        return std::nullopt;
    return year;
}

ZOR_apparent_places::ZOR_apparent_places(double instant)
{
    if (!instant_in_range(instant))
        return;
    eraApci13(unix_epoch_julian_date, tt_days(instant), &astrom, &equation_of_origins);
    ok = true;
}

namespace {

bool epoch_in_range(double epoch)
{
    return std::isfinite(epoch) && epoch >= earliest_epoch && epoch <= latest_epoch;
}

// Mean place of the epoch to J2000, radians: the transpose of J2000-to-epoch
// precession.
void precessed_to_j2000(double ra_sec, double decl_arcsec, double epoch, double &ra, double &decl)
{
    double direction[3];
    eraS2c(ra_sec * radians_per_time_second, decl_arcsec * radians_per_arcsec, direction);
    double jd0 = 0;
    double jd1 = 0;
    eraEpj2jd(epoch, &jd0, &jd1);
    double precession[3][3];
    // This matrix includes the frame bias, so even epoch 2000.0 turns the direction slightly, from
    // the mean J2000 axes to the ICRS.
    eraPmat06(jd0, jd1, precession);
    double at_j2000[3];
    eraTrxp(precession, direction, at_j2000);
    eraC2s(at_j2000, &ra, &decl);
    ra = eraAnp(ra);
}

} // namespace

std::optional<ZOR_place> ZOR_apparent_places::place(double ra_sec, double decl_arcsec, double epoch) const
{
    if (!ok || !std::isfinite(ra_sec) || !std::isfinite(decl_arcsec) || !epoch_in_range(epoch))
        return std::nullopt;
    double ra_j2000 = 0;
    double decl_j2000 = 0;
    precessed_to_j2000(ra_sec, decl_arcsec, epoch, ra_j2000, decl_j2000);
    double ra_cirs = 0;
    double decl_cirs = 0;
    eraAtciqz(ra_j2000, decl_j2000, const_cast<eraASTROM *>(&astrom), &ra_cirs, &decl_cirs);
    // From the CIO to the equinox, where the sidereal clock counts from.
    const double ra = eraAnp(ra_cirs - equation_of_origins);
    // Both origins lie on the same true equator, so the declination needs no correction.
    return ZOR_place{ra / radians_per_time_second, decl_cirs / radians_per_arcsec};
}

std::optional<ZOR_place> ZOR_apparent_places::j2000_of(const ZOR_place &of_date) const
{
    if (!ok || !std::isfinite(of_date.ra_sec) || !std::isfinite(of_date.decl_arcsec))
        return std::nullopt;
    // The place of date moves with the J2000 place almost one to one: a few
    // corrections by the difference found converge at once.
    ZOR_place j2000 = of_date;
    for (int round = 0; round < 3; ++round) {
        // Dereferenced unchecked: ok and finite coordinates were tested above, and 2000.0 is
        // within the epoch range.
        const ZOR_place moved = *place(j2000.ra_sec, j2000.decl_arcsec, 2000.0);
        // The short way round across 0h: 10 s wanted and 86390 s found gives +20, not -86380.
        const double ra_difference = std::remainder(of_date.ra_sec - moved.ra_sec, seconds_per_day);
        j2000.ra_sec = std::fmod(j2000.ra_sec + ra_difference + seconds_per_day, seconds_per_day);
        // Held at ±90 degrees, so that a correction near a pole cannot overshoot it.
        j2000.decl_arcsec = std::clamp(j2000.decl_arcsec + of_date.decl_arcsec - moved.decl_arcsec, -324000.0, 324000.0);
    }
    return j2000;
}

std::optional<ZOR_place> place_of_date(double ra_sec, double decl_arcsec, double epoch, double instant)
{
    return ZOR_apparent_places(instant).place(ra_sec, decl_arcsec, epoch);
}

double equation_of_equinoxes_sec(double instant)
{
    if (!instant_in_range(instant))
        return 0;
    return eraEe06a(unix_epoch_julian_date, tt_days(instant)) / radians_per_time_second;
}

double apparent_sidereal_time_at_instant(double instant)
{
    const double sidereal =
        std::fmod(sidereal_time_at_instant(instant) + equation_of_equinoxes_sec(instant), seconds_per_day);
    // fmod keeps the sign: a clock at 0.2 s with a correction of -0.9 s gives -0.7, returned as
    // 86399.3.
    return sidereal < 0 ? sidereal + seconds_per_day : sidereal;
}
