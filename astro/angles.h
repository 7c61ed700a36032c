#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// Units: R.A. and sidereal time in seconds of time; Decl., hour angle,
// azimuth and zenith distance in arcseconds. Azimuth counts from the south,
// positive towards the west.

// The rate of the sidereal clock.
constexpr double sidereal_seconds_per_solar_second = 1.002737909350795;

// Current local sidereal time of the site, seconds of time; negative while
// it has not been determined yet.
extern double local_sidereal_time;

// "+dd:mm:ss.s" in a static buffer that the next call overwrites.
const char *format_dms(double arcsec);
// "hh:mm:ss.ss" in a static buffer that the next call overwrites.
const char *format_hms(double seconds);

// Both never fail: a field that is not a number counts as 0. The forms on a
// view read the same without copying the text (a reference count changed
// twice, which a file's parse does for every line).
double parse_dms(QString text);
double parse_hms(QString text);
double parse_dms(QStringView text);
double parse_hms(QStringView text);

struct ZOR_horizontal
{
    double a_arcsec = 0;
    double z_arcsec = 0;
};
// A and Z of (ra, decl) at a given sidereal time (seconds of time).
ZOR_horizontal horizontal_coords_at(double ra_sec, double decl_arcsec, double sidereal_sec);

// The same, both 0 while sidereal_sec is negative (the clock not yet set).
ZOR_horizontal horizontal_place(double ra_sec, double decl_arcsec, double sidereal_sec);

// The same for local_sidereal_time.
void horizontal_coords(double ra_sec, double decl_arcsec, double &a_arcsec, double &z_arcsec);

// Z alone of (ra, decl) at a given sidereal time, by the same formula.
double zenith_distance_at(double ra_sec, double decl_arcsec, double sidereal_sec);

// The sidereal clock's time (0 ≤ s < 86400, not rounded) at an instant in
// seconds since 1970-01-01 00:00 UTC.
double sidereal_time_at_instant(double instant);

// Sidereal time (seconds of time, whole seconds) at a local date and time;
// negative for instants well before 1 January 2023.
double sidereal_time_at(const QDateTime &local_time);

// Sets local_sidereal_time from the computer's clock.
void clock_sidereal_time();
