#include "astro/angles.h"

#include "astro/site.h"
#include "base/wall_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

double local_sidereal_time = -1.0;

namespace {

const double arcsec_per_time_sec = 15.0;
const double arcsec_per_turn = 1296000.0;
const double arcsec_per_half_turn = 648000.0;
const double radians_per_arcsec = 4.84813681109536e-6;
const double sidereal_at_reference = 23210.0;
const qint64 whole_seconds_per_day = 86400;

// Truncates towards zero and wraps like the C remainder; also safe for
// values far outside int's range and for non-finite input.
int truncated_remainder(double value, int modulus)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::fmod(std::trunc(value), double(modulus)));
}

// Whatever the C locale of the process says, the text has a decimal point.
void first_comma_to_point(char *text)
{
    if (char *comma = std::strchr(text, ','))
        *comma = '.';
}

// QString::toDouble's value of text[begin, end). Plain decimals such as "05"
// or "44.30", by far the most common fields, are converted directly: digits
// and the power of ten are exact doubles, so one correctly rounded division
// gives the correctly rounded value that the general parser gives.
double field_value(QStringView text, int begin, int end)
{
    const QChar *c = text.data() + begin;
    const QChar *stop = text.data() + end;
    auto general = [&] { return text.mid(begin, end - begin).toString().toDouble(); };
    while (c < stop && c->isSpace())
        ++c;
    while (stop > c && (stop - 1)->isSpace())
        --stop;
    const bool negative = c < stop && *c == QLatin1Char('-');
    if (c < stop && (*c == QLatin1Char('-') || *c == QLatin1Char('+')))
        ++c;
    static const double powers_of_ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    qint64 digits = 0;
    int integer_digits = 0;
    int fraction_digits = -1;   // -1: no point seen
    for (; c < stop; ++c) {
        const ushort u = c->unicode();
        if (u >= '0' && u <= '9') {
            if (digits >= (qint64(1) << 53) / 10)
                return general();
            digits = digits * 10 + (u - '0');
            if (fraction_digits < 0)
                ++integer_digits;
            else
                ++fraction_digits;
        } else if (u == '.' && fraction_digits < 0) {
            fraction_digits = 0;
        } else {
            return general();
        }
    }
    if (integer_digits == 0 || fraction_digits == 0 || fraction_digits > 22)
        return general();
    const double value = fraction_digits > 0 ? double(digits) / powers_of_ten[fraction_digits] : double(digits);
    return negative ? -value : value;
}

// The text split at every ':' (empty parts kept): the number of parts, and
// the value of each of the first three (0 for a missing one).
int colon_fields(QStringView text, double values[3])
{
    int parts = 0;
    int start = 0;
    const int size = int(text.size());
    const QChar *data = text.data();
    for (int i = 0; i <= size; ++i) {
        if (i < size && data[i] != QLatin1Char(':'))
            continue;
        if (parts < 3)
            values[parts] = field_value(text, start, i);
        ++parts;
        start = i + 1;
    }
    for (int i = parts; i < 3; ++i)
        values[i] = 0;
    return parts;
}

// Whether the text, leading white space skipped, starts with '-'.
bool starts_with_minus(QStringView text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return c == QLatin1Char('-');
    return false;
}

} // namespace

const char *format_dms(double arcsec)
{
    static char buffer[32];
    const char sign = arcsec >= 0 || std::isnan(arcsec) ? '+' : '-';
    double rest = std::isfinite(arcsec) ? std::fabs(arcsec) : 0.0;
    // Whole turns print as nothing; taken off exactly here, so that far out
    // the degrees' rounding cannot leave a negative or oversized remainder.
    if (rest >= arcsec_per_turn)
        rest = std::fmod(rest, arcsec_per_turn);
    const double degrees = std::trunc(rest / 3600);
    rest = std::max(rest - degrees * 3600, 0.0);
    const int minutes = truncated_remainder(rest / 60, 60);
    rest -= std::trunc(rest / 60) * 60;
    rest = std::clamp(rest, 0.0, 59.9);
    std::snprintf(buffer, sizeof buffer, "%c%02d:%02d:%04.1f", sign,
                  truncated_remainder(degrees, 360), minutes, rest);
    first_comma_to_point(buffer);
    return buffer;
}

const char *format_hms(double seconds)
{
    static char buffer[32];
    double rest = std::isfinite(seconds) ? seconds : 0.0;
    if (rest < 0)
        rest += seconds_per_day;
    // More than a day out either way: reduced exactly into the day first.
    if (rest < 0 || rest >= seconds_per_day) {
        rest = std::fmod(rest, seconds_per_day);
        if (rest < 0)
            rest += seconds_per_day;
    }
    const double hours = std::trunc(rest / 3600);
    rest = std::max(rest - hours * 3600, 0.0);
    const int minutes = truncated_remainder(rest / 60, 60);
    rest -= std::trunc(rest / 60) * 60;
    rest = std::clamp(rest, 0.0, 59.99);
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%05.2f",
                  truncated_remainder(hours, 24), minutes, rest);
    first_comma_to_point(buffer);
    return buffer;
}

double parse_dms(QString text)
{
    return parse_dms(QStringView(text));
}

double parse_hms(QString text)
{
    return parse_hms(QStringView(text));
}

double parse_dms(QStringView text)
{
    double fields[3];
    const int parts = colon_fields(text, fields);
    double value = fields[0] * 3600;
    double sign = 1.0;
    // The sign belongs to the whole angle, also when the degrees read as 0.
    if (starts_with_minus(text)) {
        value = -value;
        sign = -1.0;
    }
    if (parts >= 2)
        value += fields[1] * 60;
    if (parts >= 3)
        value += fields[2];
    return sign * value;
}

double parse_hms(QStringView text)
{
    double fields[3];
    const int parts = colon_fields(text, fields);
    double value = fields[0] * 3600;
    if (parts >= 2)
        value += fields[1] * 60;
    if (parts >= 3)
        value += fields[2];
    return value;
}

namespace {

// The hour angle in radians, wrapped once as horizontal_coords has always done.
double hour_angle_radians(double sidereal_sec, double ra_sec)
{
    double hour_angle = (sidereal_sec - ra_sec) * arcsec_per_time_sec;
    if (hour_angle < 0)
        hour_angle += arcsec_per_turn;
    return hour_angle * radians_per_arcsec;
}

double zenith_distance_arcsec(double cos_h, double sin_d, double cos_d)
{
    return std::acos(cos_d * site_cos_latitude * cos_h + sin_d * site_sin_latitude) * arcsec_per_half_turn / M_PI;
}

} // namespace

ZOR_horizontal horizontal_coords_at(double ra_sec, double decl_arcsec, double sidereal_sec)
{
    const double h = hour_angle_radians(sidereal_sec, ra_sec);
    const double d = decl_arcsec * M_PI / arcsec_per_half_turn;
    const double cos_d = std::cos(d);
    const double sin_d = std::sin(d);
    const double cos_h = std::cos(h);
    ZOR_horizontal place;
    place.z_arcsec = zenith_distance_arcsec(cos_h, sin_d, cos_d);
    place.a_arcsec = std::atan2(std::sin(h) * cos_d, cos_d * site_sin_latitude * cos_h - sin_d * site_cos_latitude)
                     * arcsec_per_half_turn / M_PI;
    return place;
}

ZOR_horizontal horizontal_place(double ra_sec, double decl_arcsec, double sidereal_sec)
{
    return sidereal_sec < 0 ? ZOR_horizontal() : horizontal_coords_at(ra_sec, decl_arcsec, sidereal_sec);
}

void horizontal_coords(double ra_sec, double decl_arcsec, double &a_arcsec, double &z_arcsec)
{
    const ZOR_horizontal place = horizontal_place(ra_sec, decl_arcsec, local_sidereal_time);
    a_arcsec = place.a_arcsec;
    z_arcsec = place.z_arcsec;
}

double zenith_distance_at(double ra_sec, double decl_arcsec, double sidereal_sec)
{
    const double d = decl_arcsec * M_PI / arcsec_per_half_turn;
    return zenith_distance_arcsec(std::cos(hour_angle_radians(sidereal_sec, ra_sec)), std::sin(d), std::cos(d));
}

double sidereal_time_at_instant(double instant)
{
    const QDateTime reference(QDate(2023, 1, 1), QTime(0, 0), Qt::LocalTime);
    const double since = instant - double(reference.toMSecsSinceEpoch()) / 1000;
    const double sidereal = std::fmod(sidereal_at_reference + since * sidereal_seconds_per_solar_second, seconds_per_day);
    return sidereal < 0 ? sidereal + seconds_per_day : sidereal;
}

double sidereal_time_at(const QDateTime &local_time)
{
    // Built on each call: the time zone is that of the moment, not of the first call.
    const QDateTime reference(QDate(2023, 1, 1), QTime(0, 0), Qt::LocalTime);
    const qint64 seconds = reference.msecsTo(local_time) / 1000;
    const qint64 advance = qint64(double(seconds) * -sidereal_seconds_per_solar_second);
    return double((qint64(sidereal_at_reference) - advance) % whole_seconds_per_day);
}

void clock_sidereal_time()
{
    // The program's one clock, which a test may set.
    local_sidereal_time = sidereal_time_at(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(wall_clock_now() * 1000))));
}
