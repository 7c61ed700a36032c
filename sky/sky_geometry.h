#pragma once

#include <QLine>
#include <QPoint>
#include <QVector>

// The sky view's geometry without painting: projections, mark sizes and the
// two coordinate grids. Angles in arcseconds; A from the south, west positive.

// Pixel of (A, Z) in a view of width view_w: the telescope projection
// (orthographic, south up) or the all-sky projection (equidistant, south down).
QPoint az_to_pixel(int view_w, bool all_sky, double a_arcsec, double z_arcsec);

// Size of the object marks for a drawing of s x s pixels.
int mark_size(int s);

// Radius of the horizon disc for a drawing of s x s pixels.
int horizon_radius(int s);

// Objects are drawn only strictly between 5 and 80 degrees of zenith distance.
bool in_drawing_zone(double z_arcsec);

// One stroke of a grid, in drawing order.
struct ZOR_grid_line
{
    QLine line;
    bool grey = false;   // pen B (grey) instead of pen A (black)
};

struct ZOR_sky_grid
{
    QVector<int> circle_radii;      // circles around the centre, drawn first, black
    QVector<ZOR_grid_line> lines;   // then these, in order
};

// Circles of constant Z and radial lines of constant A.
ZOR_sky_grid az_grid(int view_w, bool all_sky);

// Hour-angle lines and declination circles at a sidereal time (seconds of
// time); degenerate to the centre while it is negative.
ZOR_sky_grid ha_grid(int view_w, bool all_sky, double sidereal_sec);
