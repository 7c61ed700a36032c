#include "astro/time_scales.h"

#include <erfa.h>

#include <cmath>

namespace {

const double seconds_per_day = 86400;
const double tt_minus_tai_seconds = 32.184;
// TAI - UTC since 2017, should the table not know the year at all.
const double last_known_leap_seconds = 37;

} // namespace

double tt_minus_utc_seconds(double instant)
{
    int year = 0, month = 0, day = 0;
    double fraction = 0;
    double tai_minus_utc = last_known_leap_seconds;
    if (std::isfinite(instant)
        && eraJd2cal(unix_epoch_julian_date, instant / seconds_per_day, &year, &month, &day, &fraction) == 0) {
        double table = 0;
        // 1: a year beyond the table's, which keeps its last value.
        if (eraDat(year, month, day, fraction, &table) >= 0)
            tai_minus_utc = table;
    }
    return tai_minus_utc + tt_minus_tai_seconds;
}

double tt_days(double instant)
{
    return (instant + tt_minus_utc_seconds(instant)) / seconds_per_day;
}
