#pragma once

#include <QList>

class QPainter;
class ZOR_object;

// The sky as plain drawing calls paint it: every circle, stroke and grid
// segment drawn one by one. The view must give the same pixels, only faster.
void paint_sky_directly(QPainter &painter, int s, bool all_sky, bool ha_grid,
                        const QList<ZOR_object *> &objects, ZOR_object &telescope, int selected);
