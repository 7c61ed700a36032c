/*
 * Places the Moon and planets in the sky picture and finds room for the planets' names. Each
 * apparent place is turned into A and Z with the sidereal time, dropped if it is not above the
 * horizon, and projected to a pixel; for the Moon the direction of its lit side is worked out as
 * well. The label placing then needs only those pixels and the sizes of the names, which must be
 * in the same order as the bodies.
 */
#include "sky/sky_bodies.h"

#include "astro/angles.h"
#include "plan/visibility.h"
#include "sky/sky_geometry.h"

#include <cmath>

namespace {

constexpr double radians_per_arcsec = M_PI / (180.0 * 3600.0);
constexpr double horizon_arcsec = 90 * 3600.0;

struct Direction
{
    double x, y, z;   // toward A = 0 (south), A = 90° (west), the zenith
};

Direction direction_of(const ZOR_horizontal &place)
{
    const double a = place.a_arcsec * radians_per_arcsec;
    const double z = place.z_arcsec * radians_per_arcsec;
    return {std::sin(z) * std::cos(a), std::sin(z) * std::sin(a), std::cos(z)};
}

ZOR_horizontal horizontal_of(const Direction &d)
{
    // Rounding can push z slightly beyond 1, where acos would give NaN; hence the clamp. A comes
    // out between -180° and 180°.
    return {std::atan2(d.y, d.x) / radians_per_arcsec, std::acos(std::max(-1.0, std::min(1.0, d.z))) / radians_per_arcsec};
}

// The picture's direction from the Moon toward the Sun: a point a few degrees
// from the Moon along the great circle to the Sun, projected as the Moon is.
// Near the horizon the point may fall below it, where the projections fold
// back; the point on the far side of the Moon gives the same line then.
double sun_direction(int view_w, bool all_sky, const ZOR_horizontal &moon, const ZOR_horizontal &sun)
{
    const Direction m = direction_of(moon);
    const Direction s = direction_of(sun);
    // The cosine of the angle between Moon and Sun. Taking that share of the Moon's direction away
    // from the Sun's leaves the part at right angles to the Moon, which points along the great
    // circle.
    const double along = s.x * m.x + s.y * m.y + s.z * m.z;
    Direction t{s.x - along * m.x, s.y - along * m.y, s.z - along * m.z};
    const double length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
    // With the Sun exactly behind or opposite the Moon no direction stands out, and dividing by
    // this length would give nonsense.
    if (length < 1e-9)
        return 0;
    t = {t.x / length, t.y / length, t.z / length};
    const double step = 10 * M_PI / 180;
    double sign = 1;
    // Moon and tangent are perpendicular unit vectors, so this mix is again a unit vector, 10°
    // away from the Moon. Pixels are whole numbers, and a longer step gives a finer angle.
    Direction p{m.x * std::cos(step) + t.x * std::sin(step), m.y * std::cos(step) + t.y * std::sin(step),
                m.z * std::cos(step) + t.z * std::sin(step)};
    if (p.z < 0) {
        sign = -1;
        p = {m.x * std::cos(step) - t.x * std::sin(step), m.y * std::cos(step) - t.y * std::sin(step),
             m.z * std::cos(step) - t.z * std::sin(step)};
    }
    const ZOR_horizontal beside = horizontal_of(p);
    const QPoint from = az_to_pixel(view_w, all_sky, moon.a_arcsec, moon.z_arcsec);
    const QPoint to = az_to_pixel(view_w, all_sky, beside.a_arcsec, beside.z_arcsec);
    // The sign turns the offset round when the far point was used: (-6, 8) becomes (6, -8), again
    // toward the Sun.
    return std::atan2(sign * (to.y() - from.y()), sign * (to.x() - from.x()));
}

} // namespace

QVector<ZOR_sky_body> sky_bodies(int view_w, bool all_sky, double instant, double sidereal_sec)
{
    QVector<ZOR_sky_body> bodies;
    if (sidereal_sec < 0)
        return bodies;
    const ZOR_body_frame frame(instant);
    if (!frame.available())
        return bodies;
    if (const std::optional<ZOR_moon> moon = frame.moon(instant, sidereal_sec)) {
        const ZOR_horizontal at = horizontal_coords_at(moon->place.ra_sec, moon->place.decl_arcsec, sidereal_sec);
        if (at.z_arcsec < horizon_arcsec) {
            const ZOR_sun_position sun_place = sun_position(instant);
            const ZOR_horizontal sun = horizontal_coords_at(sun_place.ra_sec, sun_place.decl_arcsec, sidereal_sec);
            ZOR_sky_body body;
            body.pixel = az_to_pixel(view_w, all_sky, at.a_arcsec, at.z_arcsec);
            body.lit_fraction = moon->lit_fraction;
            // The Sun may be below the horizon here; its direction is used but it is never
            // projected itself.
            body.sun_direction = sun_direction(view_w, all_sky, at, sun);
            bodies << body;
        }
    }
    for (ZOR_planet planet : {ZOR_planet::mercury, ZOR_planet::venus, ZOR_planet::mars, ZOR_planet::jupiter,
                              ZOR_planet::saturn, ZOR_planet::uranus, ZOR_planet::neptune}) {
        const std::optional<ZOR_place> place = frame.planet(planet);
        if (!place)
            continue;
        const ZOR_horizontal at = horizontal_coords_at(place->ra_sec, place->decl_arcsec, sidereal_sec);
        if (at.z_arcsec >= horizon_arcsec)
            continue;
        ZOR_sky_body body;
        // Must be set for each planet, because a body without it is taken for the Moon.
        body.planet = planet;
        body.pixel = az_to_pixel(view_w, all_sky, at.a_arcsec, at.z_arcsec);
        bodies << body;
    }
    return bodies;
}

QVector<QRect> body_label_places(const QVector<ZOR_sky_body> &bodies, const QVector<QSize> &sizes, int picture_size,
                                 int planet_radius, int moon_radius)
{
    // All discs are gathered before the first name is placed, so that a name also keeps clear of
    // bodies later in the list.
    QVector<QRect> discs;
    for (const ZOR_sky_body &body : bodies) {
        const int radius = body.planet ? planet_radius : moon_radius;
        // The odd width centres the square on the pixel: a radius of 3 gives 7 pixels, from -3 to
        // +3.
        discs << QRect(body.pixel - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1));
    }
    const QRect picture(0, 0, picture_size, picture_size);
    QVector<QRect> places;
    // Captures by reference, so each call sees the names placed so far. The Moon's empty rectangle
    // intersects nothing.
    const auto clear = [&](const QRect &place) {
        if (!picture.contains(place))
            return false;
        for (const QRect &taken : qAsConst(places))
            if (taken.intersects(place))
                return false;
        for (const QRect &disc : qAsConst(discs))
            if (disc.intersects(place))
                return false;
        return true;
    };
    for (int i = 0; i < bodies.size(); ++i) {
        const ZOR_sky_body &body = bodies.at(i);
        if (!body.planet) {
            // Keeps the result in step with the bodies, index by index.
            places << QRect();
            continue;
        }
        const QSize size = sizes.at(i);
        const int gap = planet_radius + 2;
        const QPoint centre = body.pixel;
        const QVector<QRect> corners = {
            QRect(QPoint(centre.x() + gap, centre.y() - gap - size.height()), size),
            QRect(QPoint(centre.x() - gap - size.width(), centre.y() - gap - size.height()), size),
            QRect(QPoint(centre.x() + gap, centre.y() + gap), size),
            QRect(QPoint(centre.x() - gap - size.width(), centre.y() + gap), size)};
        QRect chosen;
        // All four corners are tried at one height before moving a line down: for names 12 pixels
        // high the shifts are 0, 12, 24 and 36.
        for (int line = 0; line < 4 && chosen.isNull(); ++line)
            for (const QRect &corner : corners)
                if (clear(corner.translated(0, line * size.height()))) {
                    chosen = corner.translated(0, line * size.height());
                    break;
                }
        // Crowded all round: above and to the right, kept inside the picture.
        if (chosen.isNull()) {
            chosen = corners.first();
            // In a picture of 400 a name 60 wide that would start at 370 is moved back to 340. It
            // may then cover other names or discs.
            chosen.moveLeft(qBound(0, chosen.left(), picture_size - size.width()));
            chosen.moveTop(qBound(0, chosen.top(), picture_size - size.height()));
        }
        places << chosen;
    }
    return places;
}
