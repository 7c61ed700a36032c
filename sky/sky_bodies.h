#pragma once

#include "astro/bodies.h"

#include <QPoint>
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
