#pragma once

// Time scales for ERFA. Instants are seconds since 1970 in UTC, as the
// computer's clock gives them.

// The Julian date of 1970-01-01 00:00, the first part of every two-part date below.
constexpr double unix_epoch_julian_date = 2440587.5;

// TT - UTC at an instant, seconds: TAI - UTC from ERFA's table of leap
// seconds (the last value holds beyond it), plus 32.184 s.
double tt_minus_utc_seconds(double instant);

// The instant in TT as days since 1970-01-01 00:00, the second part of a
// two-part Julian date whose first part is unix_epoch_julian_date.
double tt_days(double instant);
