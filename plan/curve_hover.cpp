/*
 * Finds where a pointer meets a drawn curve and carries that hit over to other coordinates of the
 * same vertices. Segment and share, not pixels, pass between the two functions.
 */
#include "plan/curve_hover.h"

#include <algorithm>
#include <cmath>

std::optional<ZOR_curve_hit> nearest_on_curve(const QVector<QPointF> &polyline, const QPointF &at, double reach)
{
    std::optional<ZOR_curve_hit> nearest;
    double nearest_distance = reach;
    for (int i = 0; i < polyline.size(); ++i) {
        const QPointF start = polyline.at(i);
        // The last vertex has no next one: its zero step gives share 0, so even a single point can
        // be hit.
        const QPointF step = i + 1 < polyline.size() ? polyline.at(i + 1) - start : QPointF();
        const double length_squared = QPointF::dotProduct(step, step);
        const double along =
            length_squared > 0 ? std::clamp(QPointF::dotProduct(at - start, step) / length_squared, 0.0, 1.0) : 0.0;
        const QPointF off = at - (start + along * step);
        const double distance = std::hypot(off.x(), off.y());
        // Equality admits a point exactly at reach, and gives a shared vertex to the later
        // segment.
        if (distance <= nearest_distance) {
            nearest_distance = distance;
            nearest = ZOR_curve_hit{i, along};
        }
    }
    return nearest;
}

QPointF point_of_hit(const QVector<QPointF> &points, const ZOR_curve_hit &hit)
{
    const QPointF start = points.at(hit.segment);
    // A hit on the last vertex has no segment after it.
    if (hit.segment + 1 >= points.size())
        return start;
    return start + hit.along * (points.at(hit.segment + 1) - start);
}
