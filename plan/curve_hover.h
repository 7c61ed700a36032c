#pragma once

#include <QPointF>
#include <QVector>

#include <optional>

// Where a pointer meets a curve drawn as a polyline: the segment (from
// vertex `segment` to the next) and the share of it, 0 to 1, at the curve's
// point nearest to the pointer.
struct ZOR_curve_hit
{
    int segment = 0;
    double along = 0;
};

// The curve's point nearest to `at`, when it lies within `reach` (all in
// pixels); none farther away. A curve drawn two pixels wide is hard to hit
// exactly: a few pixels either side are enough.
std::optional<ZOR_curve_hit> nearest_on_curve(const QVector<QPointF> &polyline, const QPointF &at, double reach);

// The point `hit` names on the curve given by `points` (the same vertices in
// any coordinates: the plot's values).
QPointF point_of_hit(const QVector<QPointF> &points, const ZOR_curve_hit &hit);
