/*
 * Projects A and Z to pixels and builds the two coordinate grids as lists of strokes, without
 * painting them. Both grids go through az_to_pixel, so they fit whatever else is placed with it.
 * The hour-angle grid walks along each curve point by point, with shorter steps near the horizon,
 * and leaves the curve when it sinks below.
 */
#include "sky/sky_geometry.h"

#include "astro/angles.h"
#include "astro/site.h"

#include <cmath>

namespace {

const double pi = 3.141592653589793;
const double arcsec_per_degree = 3600;

// Joins each point to the previous one when asked, across the whole grid.
class Polyline
{
public:
    // Keeps a reference to the grid and appends to it, so the grid must outlive this object.
    Polyline(int view_w, bool all_sky, double sidereal_sec, ZOR_sky_grid &grid)
        : view_w(view_w), all_sky(all_sky), sidereal_sec(sidereal_sec), grid(grid)
    {
    }

    // Projects (H, decl); returns the zenith distance in degrees, or a value
    // above 90 without using the point when it lies below the horizon.
    double point(double hours, double decl_deg, bool join, bool grey)
    {
        // Hour angle is sidereal time minus R.A., so the R.A. of the point is the sidereal time
        // minus H.
        const ZOR_horizontal place =
            sidereal_sec < 0 ? ZOR_horizontal()
                             : horizontal_coords_at(sidereal_sec - hours * seconds_per_hour, decl_deg * arcsec_per_degree, sidereal_sec);
        const double z_deg = place.z_arcsec / arcsec_per_degree;
        if (z_deg > 90)
            return z_deg;
        const QPoint here = az_to_pixel(view_w, all_sky, place.a_arcsec, place.z_arcsec);
        if (join)
            grid.lines.append({QLine(previous, here), grey});
        // Kept also when no stroke was drawn: a point that is not joined becomes the start of the
        // next stroke.
        previous = here;
        return z_deg;
    }

private:
    int view_w;
    bool all_sky;
    double sidereal_sec;
    ZOR_sky_grid &grid;
    QPoint previous;
};

} // namespace

QPoint az_to_pixel(int view_w, bool all_sky, double a_arcsec, double z_arcsec)
{
    const double b = view_w / 2;
    const double a = a_arcsec * pi / 648000;
    if (all_sky) {
        // Z = 90° is 324000 arcseconds and falls on the rim. In a view 400 wide, Z = 45° lies 100
        // pixels from the centre here; in the other projection Z = 30° does, as its sine is 0.5.
        const double r = b * z_arcsec / 324000;
        return QPoint(int(int(r * std::sin(a) + 0.5) + b), int(int(r * std::cos(a) + 0.5) + b));
    }
    const double r = b * std::sin(z_arcsec * pi / 648000);
    return QPoint(int(int(r * std::sin(a) + 0.5) + b), int(int(0.5 - r * std::cos(a)) + b));
}

int mark_size(int s)
{
    if (s < 350)
        return 2;
    if (s < 450)
        return 3;
    // The upper bound belongs to this size, unlike those above: 450 gives 4, 650 still gives 4,
    // and 651 gives 5.
    if (s <= 650)
        return 4;
    return 5;
}

int horizon_radius(int s)
{
    return int(double(s) / 180 * 90 + 0.5);
}

bool in_drawing_zone(double z_arcsec)
{
    return z_arcsec > zone_inner_arcsec && z_arcsec < zone_outer_arcsec;
}

ZOR_sky_grid az_grid(int view_w, bool all_sky)
{
    ZOR_sky_grid grid;
    const int centre = view_w / 2;
    // At A = 90° the point lies level with the centre, so its x offset is the circle's radius.
    for (int z : {5, 10, 20, 30, 40, 50, 60, 70, 80})
        grid.circle_radii << az_to_pixel(view_w, all_sky, 324000, z * arcsec_per_degree).x() - centre;
    for (int a = 0; a < 360; a += 10) {
        // Fewer lines run close to the centre, where they would crowd: those at 0° and 90° start
        // at Z = 5°, at 30° and 60° at 10°, at 10° and 20° at 20°.
        const int inner = a % 90 == 0 ? 5 : a % 30 == 0 ? 10 : 20;
        const double a_arcsec = a * arcsec_per_degree;
        grid.lines.append({QLine(az_to_pixel(view_w, all_sky, a_arcsec, inner * arcsec_per_degree),
                                 az_to_pixel(view_w, all_sky, a_arcsec, 90 * arcsec_per_degree)),
                           false});
    }
    return grid;
}

ZOR_sky_grid ha_grid(int view_w, bool all_sky, double sidereal_sec)
{
    ZOR_sky_grid grid;
    Polyline polyline(view_w, all_sky, sidereal_sec, grid);
    // Declination of the southern horizon.
    const double lowest_declination = site_latitude_degrees() - 90;
    // Hour-angle lines, from the pole down to the horizon.
    for (int hour = 0; hour < 24; ++hour) {
        double decl = 90;
        double z_last = 0;
        while (z_last < 89) {
            // Thins the lines toward the pole: at 85° only every sixth hour is drawn, at 80° every
            // second, at 75° all. The point at 90° is never joined, or it would be tied to the end
            // of the previous line.
            const bool join = decl < 76 || (decl < 81 && hour % 2 == 0) || (decl < 86 && hour % 6 == 0);
            z_last = polyline.point(hour, decl, join, false);
            if (z_last > 90)
                break;
            // Steps of 1° near the horizon let the line end close to it, since a point below it is
            // not drawn.
            decl -= z_last < 78 ? 5 : 1;
            if (decl <= lowest_declination)
                break;
        }
    }
    // Declination circles, each in two halves from the meridian.
    for (double decl = 85; decl > lowest_declination; decl -= decl > 81 ? 5 : 10) {
        // Only the celestial equator is black.
        const bool grey = std::fabs(decl) >= 0.1;
        double z_last = 0;
        for (double hours = 0; z_last < 89;) {
            z_last = polyline.point(hours, decl, hours > 0.1, grey);
            if (z_last > 90)
                break;
            hours += z_last < 78 ? 0.5 : 0.1;
            // Ends circles that never set. This half runs just past 12 h and the other one back to
            // just below it, so that they meet.
            if (hours > 12.1)
                break;
        }
        z_last = 0;
        // Starts just short of 24 h and runs backward, east of the meridian. The first point is
        // not joined, as the previous one belongs to the other half.
        for (double hours = 23.999; z_last < 89;) {
            z_last = polyline.point(hours, decl, hours < 23.9, grey);
            if (z_last > 90)
                break;
            hours -= z_last < 78 ? 0.5 : 0.1;
            if (hours < 11.9)
                break;
        }
    }
    return grid;
}
