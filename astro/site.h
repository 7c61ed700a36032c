#pragma once

#include <cmath>

// The telescope's site and working zone, defined once for every formula,
// display and test.

// Sine and cosine of the site's latitude exactly as the horizontal-coordinate
// formula takes them (43°39′13″ north).
constexpr double site_sin_latitude = 0.6902957888;
constexpr double site_cos_latitude = 0.7235272793;

// The latitude those give, in degrees and in arcseconds.
inline double site_latitude_degrees()
{
    return std::asin(site_sin_latitude) * 180 / M_PI;
}
inline double site_latitude_arcsec()
{
    return site_latitude_degrees() * 3600;
}

// The working zone of the alt-azimuth mount: 5° < Z < 80°; Z ≤ 5° is the
// blind spot at the zenith, where the azimuth axis cannot keep up.
constexpr double zone_inner_degrees = 5;
constexpr double zone_outer_degrees = 80;
constexpr double zone_inner_arcsec = zone_inner_degrees * 3600;
constexpr double zone_outer_arcsec = zone_outer_degrees * 3600;

constexpr double seconds_per_minute = 60;
constexpr double seconds_per_hour = 3600;
constexpr double seconds_per_day = 86400;
