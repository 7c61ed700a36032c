#pragma once

#include "astro/apparent.h"

// The mean place of an epoch taken to J2000 by the IAU 1976 precession: a
// model other than the program's (IAU 2006), for tests to check against.
// R.A. in seconds of time, Decl. in arcseconds.
ZOR_place precessed_by_iau1976(double ra_sec, double decl_arcsec, double epoch);
