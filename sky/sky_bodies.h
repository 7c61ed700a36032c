#pragma once

#include "astro/bodies.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

#include <optional>

// The Moon and the planets as the sky view draws them: where they stand in
// the picture and how the Moon is lit. Positions come from the apparent
// places of the instant and from the sidereal time that places everything
// else in the picture.
struct ZOR_sky_body
{
    std::optional<ZOR_planet> planet;   // none for the Moon
    QPoint pixel;
    double lit_fraction = 1;
    // The picture's direction from the Moon toward the Sun, radians
    // (atan2 of the pixel offset, y down): the lit limb faces it.
    double sun_direction = 0;
};

// The bodies above the horizon, the Moon first; none while the sidereal time
// is unknown (negative) or the instant lies outside the models.
QVector<ZOR_sky_body> sky_bodies(int view_w, bool all_sky, double instant, double sidereal_sec);

// Where the planets' names go, one rectangle per body (empty for the Moon,
// which has none): beside the planet's disc of planet_radius, above and to
// the right, or in the first other corner that stays inside the picture and
// clear of the names placed before and of every body's disc (the Moon's of
// moon_radius); failing that, moved down a line at a time. sizes: each
// name's width and height.
QVector<QRect> body_label_places(const QVector<ZOR_sky_body> &bodies, const QVector<QSize> &sizes, int picture_size,
                                 int planet_radius, int moon_radius);
