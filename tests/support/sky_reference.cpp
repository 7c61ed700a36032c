/*
 * Paints the whole sky view straight onto a painter, in layers: horizon disc, grid, objects,
 * telescope cross, then the selected object's mark and its data. Positions are worked out on the
 * way and stored in the records' sky_x and sky_y, which the later layers read, so the order of the
 * steps matters.
 */
#include "sky_reference.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "sky/sky_geometry.h"

#include <QPainter>

void paint_sky_directly(QPainter &painter, int s, bool all_sky, bool ha_grid,
                        const QList<ZOR_object *> &objects, ZOR_object &telescope, int selected)
{
    const int c = s / 2;
    const int m = mark_size(s);
    QFont font = painter.font();
    // A font sized in pixels reports a point size of -1 and is left as it is. Others scale with
    // the view: at s = 1100 the size doubles.
    if (font.pointSizeF() >= 0)
        font.setPointSizeF(double(s) / 550 * font.pointSizeF());
    painter.setFont(font);
    QPen pen_a(QColor(0, 0, 0, 255), 1, Qt::SolidLine);
    QPen pen_b(QColor(128, 128, 128, 255), 1, Qt::SolidLine);
    painter.setPen(pen_a);
    painter.setBrush(QBrush(QColor("White")));
    painter.drawEllipse(QPoint(c, c), horizon_radius(s), horizon_radius(s));
    painter.setBrush(Qt::NoBrush);
    // The parameter ha_grid hides the function of that name, hence the leading colons.
    const ZOR_sky_grid grid = ha_grid ? ::ha_grid(s, all_sky, local_sidereal_time) : ::az_grid(s, all_sky);
    for (int radius : grid.circle_radii)
        painter.drawEllipse(QPoint(c, c), radius, radius);
    for (const ZOR_grid_line &line : grid.lines) {
        painter.setPen(line.grey ? pen_b : pen_a);
        painter.drawLine(line.line);
    }
    pen_a.setWidth(2);
    // The painter holds a copy of the pen, so each change of pen_a or pen_b needs another
    // setPen(). This one also replaces the pen left by the last grid line.
    painter.setPen(pen_a);
    // Without objects, a valid telescope or a sidereal time, the picture ends with the grid, and
    // the stored pixel positions stay untouched.
    if (objects.isEmpty() || telescope.invalid || local_sidereal_time < 0)
        return;

    const QPoint scope = az_to_pixel(s, all_sky, telescope.a_arcsec, telescope.z_arcsec);
    telescope.sky_x = scope.x();
    telescope.sky_y = scope.y();
    for (ZOR_object *object : objects) {
        // -1 marks an object as not drawn; it stays so for invalid objects and those outside the
        // drawing zone, and the checks for positions above 0 below rely on it.
        object->sky_x = object->sky_y = -1;
        if (object->invalid)
            continue;
        horizontal_coords(object->ra_sec, object->decl_arcsec, object->a_arcsec, object->z_arcsec);
        if (in_drawing_zone(object->z_arcsec)) {
            const QPoint at = az_to_pixel(s, all_sky, object->a_arcsec, object->z_arcsec);
            object->sky_x = at.x();
            object->sky_y = at.y();
        }
    }
    for (const ZOR_object *object : objects)
        if (!object->invalid && object->sky_x > 0 && object->sky_y > 0)
            painter.drawEllipse(QPoint(object->sky_x, object->sky_y), m, m);

    const int width = s >= 450 ? 2 : 1;
    pen_b.setColor(QColor("Red"));
    pen_b.setWidth(width);
    painter.setPen(pen_b);
    const int x = scope.x();
    const int y = scope.y();
    // The arms leave the centre free: with m = 4 they run from 3 to 11 pixels out, just inside the
    // circle of radius 12.
    painter.drawLine(x - (m - 1), y, x - (3 * m - 1), y);
    painter.drawLine(x + (m - 1), y, x + (3 * m - 1), y);
    painter.drawLine(x, y - (m - 1), x, y - (3 * m - 1));
    painter.drawLine(x, y + (m - 1), x, y + (3 * m - 1));
    painter.drawEllipse(QPoint(x, y), 3 * m, 3 * m);

    // A negative index means no selection; any other must lie within the list.
    if (selected < 0 || objects.at(selected)->invalid)
        return;
    const ZOR_object *object = objects.at(selected);
    // A selected object outside the drawing zone gets no blue mark, but its data is still written
    // below.
    if (object->sky_x > 0 && object->sky_y > 0) {
        pen_b.setColor(QColor("Blue"));
        painter.setPen(pen_b);
        const int ox = object->sky_x;
        const int oy = object->sky_y;
        // The same offsets as the telescope's arms, taken along both axes at once, give a diagonal
        // cross that stays distinct from the upright one.
        painter.drawLine(ox - (m - 1), oy - (m - 1), ox - (3 * m - 1), oy - (3 * m - 1));
        painter.drawLine(ox + (m - 1), oy + (m - 1), ox + (3 * m - 1), oy + (3 * m - 1));
        painter.drawLine(ox + (m - 1), oy - (m - 1), ox + (3 * m - 1), oy - (3 * m - 1));
        painter.drawLine(ox - (m - 1), oy + (m - 1), ox - (3 * m - 1), oy + (3 * m - 1));
    }
    pen_a.setColor(QColor("Black"));
    pen_a.setWidth(1);
    painter.setPen(pen_a);
    painter.drawText(5, 15, QStringLiteral("Name = ") + object->name);
    painter.drawText(5, 30, QStringLiteral("R.A. = ") + QString::fromLatin1(format_hms(object->ra_sec)));
    painter.drawText(5, 45, QStringLiteral("Decl. = ") + QString::fromLatin1(format_dms(object->decl_arcsec)));
    painter.drawText(5, 60, QStringLiteral("Epoch = ") + object->epoch_str);
    // Arcseconds become degrees: 162000 is written as 45.000.
    painter.drawText(5, 75, QStringLiteral("A = %1").arg(object->a_arcsec / 3600, 0, 'f', 3, QLatin1Char(' ')));
    painter.drawText(5, 90, QStringLiteral("Z = %1").arg(object->z_arcsec / 3600, 0, 'f', 3, QLatin1Char(' ')));
}
