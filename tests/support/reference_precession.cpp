/*
 * Turns the place into a unit vector, rotates it to J2000 with ERFA and turns it back into angles.
 */
#include "reference_precession.h"

#include <erfa.h>

#include <cmath>

ZOR_place precessed_by_iau1976(double ra_sec, double decl_arcsec, double epoch)
{
    double direction[3];
    eraS2c(ra_sec * M_PI / 43200, decl_arcsec * M_PI / 648000, direction);
    double jd0 = 0;
    double jd1 = 0;
    eraEpj2jd(epoch, &jd0, &jd1);
    double precession[3][3];
    eraPmat76(jd0, jd1, precession);
    double at_j2000[3];
    // The matrix leads from J2000 to the epoch, so its transpose leads back.
    eraTrxp(precession, direction, at_j2000);
    double ra = 0;
    double decl = 0;
    eraC2s(at_j2000, &ra, &decl);
    return {eraAnp(ra) * 43200 / M_PI, decl * 648000 / M_PI};
}
