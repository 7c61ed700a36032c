/*
 * Checks where the sky view puts things, what it paints and what a click picks, partly through
 * free geometry functions and partly by rendering a ZOR_sky to an image and reading its pixels.
 * object_at turns a wanted A and Z into a list record by way of the current sidereal time, so that
 * time has to be set before records are made. The view keeps pointers to the record list and the
 * telescope, which the tests change directly and then report or render again. Painting leaves each
 * drawn record's pixel in sky_x and sky_y, and the picking tests aim their clicks from there, so a
 * render comes first.
 */
#include "astro/angles.h"
#include "astro/bodies.h"
#include "sky/sky_bodies.h"
#include "base/wall_clock.h"
#include "plan/visibility.h"
#include "astro/site.h"
#include "astro/zor_object.h"
#include "sky/sky_geometry.h"
#include "gui/night_vision.h"
#include "sky/zor_sky.h"

#include "sky_reference.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

#include <cmath>
#include <memory>

namespace {

// Arcseconds in a degree; angles are passed to the sky functions in arcseconds.
const double degree = 3600;

// A list record at a given A and Z for the sidereal time in force.
ZOR_object *object_at(double a_deg, double z_deg, const QString &name = QStringLiteral("obj"))
{
    // Invert the site's horizontal coordinates to R.A. and Decl.
    const double sin_phi = site_sin_latitude;
    // A is counted from the south and grows toward the west. With A = 0 the declination formula
    // below reduces to latitude minus Z, a point south of the zenith.
    const double cos_phi = site_cos_latitude;
    const double a = a_deg * M_PI / 180;
    const double z = z_deg * M_PI / 180;
    const double sin_d = sin_phi * std::cos(z) - cos_phi * std::sin(z) * std::cos(a);
    // atan2 keeps the sign and the quadrant, so a positive A gives a positive hour angle, west of
    // the meridian, and a negative one the east.
    const double hour_angle = std::atan2(std::sin(z) * std::sin(a), cos_phi * std::cos(z) + sin_phi * std::sin(z) * std::cos(a));
    // The caller owns the record; the tests append it to a list that is later passed to
    // qDeleteAll.
    auto *record = new ZOR_object;
    record->name = name;
    record->epoch_str = QStringLiteral("2000.0");
    // R.A. is sidereal time minus hour angle, at 240 s per degree. The result is not wrapped into
    // a day: at 30000 s an hour angle of 130 degrees (31200 s) gives -1200.
    record->ra_sec = local_sidereal_time - hour_angle * 180 / M_PI * 240;
    record->decl_arcsec = std::asin(sin_d) * 180 / M_PI * degree;
    record->invalid = false;
    return record;
}

// QWidget::render paints at once and needs no visible window. The image takes the widget's current
// size, so a test resizes first.
QImage render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// The alpha test keeps unpainted pixels out, whose grey value is 0. Strong colours count as dark
// too: qGray gives 87 for pure red and 39 for pure blue.
bool dark(QRgb pixel)
{
    return qAlpha(pixel) > 0 && qGray(pixel) < 100;
}

// The first quarter Moon of 2025-01-06 23:56 UTC, half lit.
const double first_quarter = 1736207760;

// A sidereal time at which the Sun and the first quarter Moon both stand
// well above the horizon: the Sun in the west, the Moon in the east.
double afternoon_sidereal_time()
{
    // The Sun's place does not depend on the sidereal time, so one computation serves the whole
    // search; the Moon's takes it as an argument and is worked out anew at every step.
    const ZOR_sun_position sun = sun_position(first_quarter);
    double best = 0;
    double best_z = 1e9;
    // Tries 288 times, 300 s apart, and scores each by the lower of the two bodies, the one with
    // the larger Z. Zenith distances of 40 and 70 degrees score 70, while 55 and 56 score 56 and
    // win.
    for (double lst = 0; lst < 86400; lst += 300) {
        const std::optional<ZOR_moon> moon = moon_at(first_quarter, lst);
        const double z = std::max(horizontal_coords_at(sun.ra_sec, sun.decl_arcsec, lst).z_arcsec,
                                  horizontal_coords_at(moon->place.ra_sec, moon->place.decl_arcsec, lst).z_arcsec);
        if (z < best_z) {
            best_z = z;
            best = lst;
        }
    }
    return best;
}

// Whether a pixel is the given colour, give or take antialiasing's blending.
bool near_colour(QRgb pixel, const QColor &colour, int tolerance = 24)
{
    // Each channel is compared separately. With the default tolerance a red of 250 accepts 226 and
    // refuses 225.
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance
           && qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

} // namespace

// Every test, and every row of a table-driven one, runs between its own init and cleanup, so each
// starts from sidereal time 30000, a telescope at A = 45, Z = 40 degrees, an empty list and a new
// view.
class TestSky : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // A slot whose name ends in _data is not a test: Qt Test calls it to fill a table, then runs
    // the slot without that ending once per row, where QFETCH reads the columns.
    void projection_data();
    void projection();
    void mark_sizes_data();
    void mark_sizes();
    void zone_edges_data();
    void zone_edges();
    void az_grid_radii_data();
    void az_grid_radii();
    void az_grid_lines();
    void ha_grid_is_fixed_on_the_sky();
    void ha_grid_without_sidereal_time();

    void rendered_features();
    void night_vision_colours();
    void same_pixels_as_direct_drawing_data();
    void same_pixels_as_direct_drawing();
    void only_disc_and_grid_data();
    void only_disc_and_grid();
    void text_block_without_cross_outside_zone();
    void small_paint_area_draws_nothing();
    void bodies_where_their_places_give_data();
    void bodies_where_their_places_give();
    void bodies_off_leave_the_picture_as_it_was();
    void bodies_in_night_vision();
    void planet_names_keep_clear_data();
    void planet_names_keep_clear();

    void pick_distance_data();
    void pick_distance();
    void pick_order_and_skips();
    void select_row_clamps_data();
    void select_row_clamps();
    void list_changed_clamps();
    void telescope_moved_on_empty_list();
    void telescope_drawn_once_reported();
    void long_list_placed_away();

private:
    void paint_once();

    // The view gets the address of this list, so appending or deleting here changes what it sees.
    // Declared before the view, the list is also destroyed after it.
    QList<ZOR_object *> objects;
    ZOR_object telescope;
    std::unique_ptr<ZOR_sky> sky;
};

void TestSky::init()
{
    local_sidereal_time = 30000;
    telescope.invalid = false;
    telescope.a_arcsec = 45 * degree;
    telescope.z_arcsec = 40 * degree;
    sky.reset(new ZOR_sky(nullptr, &objects, &telescope));
    // Without this report the view leaves the telescope marker out, even though the record already
    // holds a position.
    sky->telescope_position_reported();
    // True chooses the telescope projection and false the all-sky one; the next call chooses in
    // the same way between the A/Z and the HA/Decl grid.
    sky->set_view_zor(true);
    sky->set_az_grid(true);
}

void TestSky::cleanup()
{
    set_wall_clock({});
    // The view goes before the records, because it holds a pointer to their list.
    sky.reset();
    qDeleteAll(objects);
    objects.clear();
}

void TestSky::paint_once()
{
    // The image is thrown away; what counts is that painting fills in sky_x and sky_y of the
    // records.
    render(*sky);
}

void TestSky::projection_data()
{
    QTest::addColumn<bool>("all_sky");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("z");
    QTest::addColumn<QPoint>("pixel");
    // The pixels fit a horizon radius of 275 around (275, 275). The telescope projection puts Z at
    // 275 sin Z, so 30 degrees is about 137 pixels out and west lands on 412. The all-sky one puts
    // it at 275 Z / 90, so 30 degrees is 92 pixels out and west lands on 367. South is up in the
    // first and down in the second; west is to the right in both.
    QTest::newRow("zenith") << false << 0.0 << 0.0 << QPoint(275, 275);
    QTest::newRow("south 30, telescope") << false << 0.0 << 30.0 << QPoint(275, 139);
    QTest::newRow("south 30, all sky") << true << 0.0 << 30.0 << QPoint(275, 367);
    QTest::newRow("west 30, telescope") << false << 90.0 << 30.0 << QPoint(412, 275);
    QTest::newRow("west 30, all sky") << true << 90.0 << 30.0 << QPoint(367, 275);
    QTest::newRow("west horizon, telescope") << false << 90.0 << 90.0 << QPoint(550, 275);
    QTest::newRow("west horizon, all sky") << true << 90.0 << 90.0 << QPoint(550, 275);
    // The two sides of the centre are not mirror images: a full radius to the right or down ends
    // on 550, but to the left or up it ends on 1.
    QTest::newRow("east horizon, telescope") << false << -90.0 << 90.0 << QPoint(1, 275);
    QTest::newRow("east horizon, all sky") << true << -90.0 << 90.0 << QPoint(1, 275);
    QTest::newRow("north horizon, telescope") << false << 180.0 << 90.0 << QPoint(275, 550);
    QTest::newRow("north horizon, all sky") << true << 180.0 << 90.0 << QPoint(275, 1);
}

void TestSky::projection()
{
    QFETCH(bool, all_sky);
    QFETCH(double, a);
    QFETCH(double, z);
    QFETCH(QPoint, pixel);
    QCOMPARE(az_to_pixel(550, all_sky, a * degree, z * degree), pixel);
    // An odd width draws around the same centre.
    QCOMPARE(az_to_pixel(551, all_sky, a * degree, z * degree), pixel);
}

void TestSky::mark_sizes_data()
{
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("horizon");
    // The rows stand on both sides of each step: the mark grows at 350, at 450 and at 651. The
    // horizon radius is half the side rounded up, so 349 gives 175 and 551 gives 276.
    QTest::newRow("349") << 349 << 2 << 175;
    QTest::newRow("350") << 350 << 3 << 175;
    QTest::newRow("400") << 400 << 3 << 200;
    QTest::newRow("449") << 449 << 3 << 225;
    QTest::newRow("450") << 450 << 4 << 225;
    QTest::newRow("550") << 550 << 4 << 275;
    QTest::newRow("551: horizon one wider than the projection") << 551 << 4 << 276;
    QTest::newRow("650") << 650 << 4 << 325;
    QTest::newRow("651") << 651 << 5 << 326;
}

void TestSky::mark_sizes()
{
    QFETCH(int, s);
    QFETCH(int, mark);
    QFETCH(int, horizon);
    QCOMPARE(mark_size(s), mark);
    QCOMPARE(horizon_radius(s), horizon);
}

void TestSky::zone_edges_data()
{
    QTest::addColumn<double>("z");
    QTest::addColumn<bool>("inside");
    // Both limits are themselves outside the zone. 5 degrees is 18000 arcsec and fails while 18001
    // passes; 80 degrees is 288000 and fails while 287999 passes.
    QTest::newRow("5 deg") << 18000.0 << false;
    QTest::newRow("5 deg and 1 arcsec") << 18001.0 << true;
    QTest::newRow("80 deg") << 288000.0 << false;
    QTest::newRow("just below 80 deg") << 287999.0 << true;
    QTest::newRow("zenith") << 0.0 << false;
}

void TestSky::zone_edges()
{
    QFETCH(double, z);
    QFETCH(bool, inside);
    QCOMPARE(in_drawing_zone(z), inside);
}

void TestSky::az_grid_radii_data()
{
    QTest::addColumn<bool>("all_sky");
    QTest::addColumn<QVector<int>>("radii");
    // The circles stand at Z = 5 degrees and then every 10 degrees from 10 to 80. For 5 degrees
    // the telescope projection gives 275 sin 5 = 24, the all-sky one 275 * 5 / 90 = 15. The
    // horizon is not among them.
    QTest::newRow("telescope") << false << QVector<int>{24, 48, 94, 137, 177, 211, 238, 258, 271};
    QTest::newRow("all sky") << true << QVector<int>{15, 31, 61, 92, 122, 153, 183, 214, 244};
}

void TestSky::az_grid_radii()
{
    QFETCH(bool, all_sky);
    QFETCH(QVector<int>, radii);
    QCOMPARE(az_grid(550, all_sky).circle_radii, radii);
}

void TestSky::az_grid_lines()
{
    const ZOR_sky_grid grid = az_grid(550, false);
    // One line every 10 degrees of A, so the index is A / 10: at(3) is A = 30 and at(9) is due
    // west. p1 is the end near the zenith and p2 the one on the horizon.
    QCOMPARE(grid.lines.size(), 36);
    for (const ZOR_grid_line &line : grid.lines)
        QVERIFY(!line.grey);
    // South: from Z = 5 deg up to the horizon; A = 30: from 10 deg; A = 10: from 20 deg.
    QCOMPARE(grid.lines.at(0).line, QLine(QPoint(275, 252), QPoint(275, 1)));
    QCOMPARE(grid.lines.at(3).line.p1(), az_to_pixel(550, false, 30 * degree, 10 * degree));
    QCOMPARE(grid.lines.at(1).line.p1(), az_to_pixel(550, false, 10 * degree, 20 * degree));
    QCOMPARE(grid.lines.at(9).line.p2(), QPoint(550, 275));
}

// Hour angle and declination are fixed in horizontal coordinates: the grid
// does not move with the sidereal time, so it can be drawn once.
void TestSky::ha_grid_is_fixed_on_the_sky()
{
    local_sidereal_time = 30000;
    const ZOR_sky_grid first = ha_grid(550, false, local_sidereal_time);
    local_sidereal_time = 1234.5;
    const ZOR_sky_grid second = ha_grid(550, false, local_sidereal_time);
    QCOMPARE(first.lines.size(), second.lines.size());
    // Keeps the loop below from passing on an empty or nearly empty grid.
    QVERIFY(first.lines.size() > 500);
    int grey = 0;
    for (int i = 0; i < first.lines.size(); ++i) {
        QCOMPARE(first.lines.at(i).line, second.lines.at(i).line);
        QCOMPARE(first.lines.at(i).grey, second.lines.at(i).grey);
        grey += first.lines.at(i).grey;
        const QLine &line = first.lines.at(i).line;
        // No stroke joins two different curves, and all stay on the disc.
        QVERIFY2(QLineF(line).length() < 60, qPrintable(QStringLiteral("segment %1").arg(i)));
        // One pixel more than the radius of 275, as an allowance for rounding.
        QVERIFY(QLineF(QPointF(275, 275), line.p1()).length() <= 276);
    }
    // The grid must hold both kinds of line; the sum above counted each grey one as 1.
    QVERIFY(grey > 0 && grey < first.lines.size());
    // Hour angle 0 runs along the meridian: straight down the middle.
    QCOMPARE(first.lines.first().line.p1().x(), 275);
    QCOMPARE(first.lines.first().line.p2().x(), 275);
}

void TestSky::ha_grid_without_sidereal_time()
{
    // A negative sidereal time means that it is not known. The grid then still has its lines, but
    // each shrinks to a point at the centre.
    local_sidereal_time = -1;
    const ZOR_sky_grid grid = ha_grid(550, false, local_sidereal_time);
    QVERIFY(!grid.lines.isEmpty());
    for (const ZOR_grid_line &line : grid.lines)
        QCOMPARE(line.line, QLine(QPoint(275, 275), QPoint(275, 275)));
}

void TestSky::rendered_features()
{
    objects << object_at(5, 33, QStringLiteral("Target")) << object_at(-60, 50);
    sky->resize(550, 550);
    sky->select_row(0);
    const QImage image = render(*sky);
    // Read after the render, since painting is what writes the pixel into the record. The check
    // below allows one pixel because the place went through R.A. and Decl. and back.
    const QPoint target(objects.first()->sky_x, objects.first()->sky_y);
    QVERIFY(qAbs(target.x() - az_to_pixel(550, false, 5 * degree, 33 * degree).x()) <= 1);
    // Disc: white inside, the horizon outline black.
    QCOMPARE(QColor(image.pixel(200, 400)), QColor(Qt::white));
    QVERIFY(dark(image.pixel(275, 550)) || dark(image.pixel(275, 549)));
    // The object circle (m = 4) passes m pixels to the right of its centre.
    QVERIFY(dark(image.pixel(target.x() + 4, target.y())));
    QCOMPARE(QColor(image.pixel(target.x(), target.y() + 1)), QColor(Qt::white));
    // The blue cross of the selection lies on the diagonals.
    const QColor cross(image.pixel(target.x() + 6, target.y() + 6));
    // Six pixels across and six down is about 8.5 from the centre, well clear of the object's own
    // circle of radius 4.
    QVERIFY2(cross.blue() > 200 && cross.red() < 50, qPrintable(cross.name()));
    // The red telescope marker: a circle of radius 3m around its position.
    const QPoint scope = az_to_pixel(550, false, 45 * degree, 40 * degree);
    // With m = 4 the marker's radius is 12, hence the offset to the right of the telescope's
    // pixel.
    const QColor marker(image.pixel(scope.x() + 12, scope.y()));
    QVERIFY2(marker.red() > 200 && marker.green() < 50, qPrintable(marker.name()));
    // The text block in the top-left corner.
    int text_pixels = 0;
    // This corner lies outside the disc: its nearest pixel, (59, 94), is about 282 from the centre
    // against a radius of 275. So neither the horizon nor the grid adds to the count, and more
    // than 50 dark pixels mean text.
    for (int y = 2; y < 95; ++y)
        for (int x = 5; x < 60; ++x)
            text_pixels += dark(image.pixel(x, y));
    QVERIFY2(text_pixels > 50, qPrintable(QString::number(text_pixels)));
}

// Before any state reply the telescope record holds no position: the list
// is drawn, the telescope is not (not at the zenith, where A = Z = 0 puts it).
void TestSky::telescope_drawn_once_reported()
{
    telescope.a_arcsec = telescope.z_arcsec = 0;
    objects << object_at(5, 33, QStringLiteral("Target"));
    // A second view is needed, because init has already reported the telescope's position to the
    // one of the fixture.
    ZOR_sky fresh(nullptr, &objects, &telescope);
    fresh.set_view_zor(true);
    fresh.resize(550, 550);
    const auto marker_drawn = [&] {
        const QImage image = render(fresh);
        const QPoint zenith = az_to_pixel(550, false, 0, 0);
        const QColor ring(image.pixel(zenith.x() + 12, zenith.y()));
        return ring.red() > 200 && ring.green() < 50;
    };
    QVERIFY(!marker_drawn());
    // Proves that the picture without the marker was a full one: the object was placed, so only
    // the telescope was held back.
    QVERIFY(objects.first()->sky_x >= 0);
    fresh.telescope_position_reported();
    QVERIFY(marker_drawn());
}

// Under night vision: a dark disc, red lines and marks, the telescope and the
// selection brightest; then the usual picture again.
void TestSky::night_vision_colours()
{
    objects << object_at(5, 33, QStringLiteral("Target")) << object_at(-60, 50);
    sky->resize(550, 550);
    sky->select_row(0);
    const QImage day = render(*sky);
    ZOR_night_vision night_vision;
    night_vision.set(true);
    const QImage night = render(*sky);
    // Green and blue must each stay below half of red, so grey, white and yellow fail however dark
    // they are.
    const auto reddish = [](QRgb pixel, int at_least) {
        return qRed(pixel) >= at_least && qGreen(pixel) < qRed(pixel) / 2 && qBlue(pixel) < qRed(pixel) / 2;
    };
    QCOMPARE(QColor(night.pixel(200, 400)), QColor(24, 0, 0));
    QVERIFY(reddish(night.pixel(275, 550), 100) || reddish(night.pixel(275, 549), 100));
    const QPoint target(objects.first()->sky_x, objects.first()->sky_y);
    QVERIFY(reddish(night.pixel(target.x() + 4, target.y()), 180));
    const QPoint scope = az_to_pixel(550, false, 45 * degree, 40 * degree);
    const QRgb marker = night.pixel(scope.x() + 12, scope.y());
    QVERIFY2(reddish(marker, 230), qPrintable(QColor(marker).name()));
    const QColor cross(night.pixel(target.x() + 6, target.y() + 6));
    QVERIFY2(cross.red() > 230 && cross.blue() < 150, qPrintable(cross.name()));
    int text_pixels = 0;
    for (int y = 2; y < 95; ++y)
        for (int x = 5; x < 60; ++x)
            text_pixels += reddish(night.pixel(x, y), 150);
    QVERIFY2(text_pixels > 50, qPrintable(QString::number(text_pixels)));

    night_vision.set(false);
    // Compared pixel by pixel with the picture from before, so nothing of the night colours may
    // remain in anything the view keeps between paints.
    QCOMPARE(render(*sky), day);
}

void TestSky::same_pixels_as_direct_drawing_data()
{
    QTest::addColumn<bool>("all_sky");
    QTest::addColumn<bool>("ha");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("count");
    QTest::newRow("telescope, A/Z") << false << false << QSize(550, 550) << 400;
    QTest::newRow("all sky, A/Z") << true << false << QSize(550, 550) << 400;
    QTest::newRow("telescope, HA/Decl") << false << true << QSize(550, 550) << 400;
    QTest::newRow("all sky, HA/Decl") << true << true << QSize(551, 551) << 400;
    // The drawing takes the smaller side, here 400, and the rest of the width stays window
    // background.
    QTest::newRow("small, wide") << false << true << QSize(600, 400) << 400;
    QTest::newRow("large") << true << false << QSize(700, 700) << 400;
    // Places of a long list are worked out on all cores.
    QTest::newRow("long list") << true << false << QSize(550, 550) << 60000;
}

void TestSky::same_pixels_as_direct_drawing()
{
    QFETCH(bool, all_sky);
    QFETCH(bool, ha);
    QFETCH(QSize, size);
    QFETCH(int, count);
    // Objects all over the zone, some on the edges of the drawing and overlapping.
    for (int i = 0; i < count; ++i)
        objects << object_at(i * 37 % 360 - 180, 5.01 + (i * 7919 % 7499) / 100.0);
    // The loop spreads A over -180 to 179 and Z over 5.01 to 79.99 degrees; i = 1, for instance,
    // gives A = -143 and Z = 9.21. These four stand due west, east, north and south at 79.99
    // degrees, 287964 arcsec, just within the zone's limit of 288000.
    objects << object_at(90, 79.99) << object_at(-90, 79.99) << object_at(180, 79.99) << object_at(0, 79.99);
    objects.insert(3, new ZOR_object);   // a comment line
    sky->set_view_zor(!all_sky);
    sky->set_az_grid(!ha);
    sky->resize(size);
    sky->select_row(10);
    const QImage fast = render(*sky);

    QImage direct(size, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::transparent);
    // Fonts in points must come out the same size as on the screen.
    direct.setDotsPerMeterX(qRound(sky->logicalDpiX() / 0.0254));
    // Dots per inch divided by 0.0254 m: 96 dpi becomes 3780 dots per metre.
    direct.setDotsPerMeterY(qRound(sky->logicalDpiY() / 0.0254));
    {
        // The inner block ends the painter before the image is read. Background and font are set
        // by hand, because a bare image has neither, while the widget's render brings both.
        QPainter painter(&direct);
        painter.fillRect(direct.rect(), sky->palette().brush(QPalette::Window));
        painter.setFont(sky->font());
        paint_sky_directly(painter, qMin(size.width(), size.height()), all_sky, ha, objects, telescope, 10);
    }
    int differing = 0;
    // Counts through the whole picture and does not stop at the first difference, so a failure
    // shows how much of it is off.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            differing += fast.pixel(x, y) != direct.pixel(x, y);
    QCOMPARE(differing, 0);
}

void TestSky::only_disc_and_grid_data()
{
    QTest::addColumn<bool>("empty_list");
    QTest::addColumn<double>("sidereal");
    QTest::addColumn<bool>("telescope_invalid");
    // Each row takes away one thing the marks need: the objects, the sidereal time or the
    // telescope's position.
    QTest::newRow("empty list") << true << 30000.0 << false;
    QTest::newRow("sidereal time unknown") << false << -1.0 << false;
    QTest::newRow("telescope not known") << false << 30000.0 << true;
}

void TestSky::only_disc_and_grid()
{
    QFETCH(bool, empty_list);
    QFETCH(double, sidereal);
    QFETCH(bool, telescope_invalid);
    if (!empty_list)
        objects << object_at(0, 30);
    sky->resize(550, 550);
    // A view over an empty list gives the picture to compare with. The lambda runs at once, and
    // its list is declared before the view, so it outlives it.
    const QImage bare = [&] {
        QList<ZOR_object *> none;
        ZOR_sky empty(nullptr, &none, &telescope);
        empty.set_view_zor(true);
        empty.set_az_grid(true);
        empty.resize(550, 550);
        return render(empty);
    }();
    // Changed only after the object was made, because object_at needs a real sidereal time to work
    // out the R.A.
    local_sidereal_time = sidereal;
    telescope.invalid = telescope_invalid;
    sky->select_row(0);
    const QImage image = render(*sky);
    // With the sidereal time unknown the exact comparison is left out, and that row is checked for
    // the absence of the marker alone.
    if (sidereal >= 0)
        QCOMPARE(image, bare);
    // No red marker anywhere.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor colour(image.pixel(x, y));
            QVERIFY(!(colour.red() > 200 && colour.green() < 50));
        }
}

void TestSky::text_block_without_cross_outside_zone()
{
    objects << object_at(0, 85, QStringLiteral("Low"));
    sky->resize(550, 550);
    sky->select_row(0);
    const QImage image = render(*sky);
    // Z = 85 degrees is beyond the zone's limit of 80, and -1 is what painting leaves in a record
    // that has no place in the picture.
    QCOMPARE(objects.first()->sky_x, -1);
    int text_pixels = 0;
    for (int y = 2; y < 95; ++y)
        for (int x = 5; x < 60; ++x)
            text_pixels += dark(image.pixel(x, y));
    QVERIFY(text_pixels > 50);
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Strong blue with little red and green is the selection cross. Row 0 is selected
            // here, so its text is shown, but there is no place to put a cross on.
            const QColor colour(image.pixel(x, y));
            blue += colour.blue() > 200 && colour.red() < 50 && colour.green() < 50;
        }
    QCOMPARE(blue, 0);
}

void TestSky::small_paint_area_draws_nothing()
{
    objects << object_at(0, 30);
    // Width alone is not enough: 550 by 99 leaves the disc undrawn. White is its sign in the loop
    // below, so the test relies on a window background of another colour.
    sky->resize(550, 99);
    const QImage image = render(*sky);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(QColor(image.pixel(x, y)) != QColor(Qt::white));
}

void TestSky::bodies_where_their_places_give_data()
{
    QTest::addColumn<bool>("all_sky");
    QTest::newRow("telescope projection") << false;
    QTest::newRow("all-sky projection") << true;
}

// With the option on, the Moon's disc and the planets' symbols stand where
// their apparent places put them, and the Moon's lit half faces the Sun.
void TestSky::bodies_where_their_places_give()
{
    QFETCH(bool, all_sky);
    const QColor lit(250, 204, 40);
    const QColor moon_dark(96, 96, 96);
    const QColor planet(0, 128, 0);
    // The sidereal time comes first, since object_at uses it. The clock is then held at the same
    // instant for which the expected places are computed below.
    local_sidereal_time = afternoon_sidereal_time();
    set_wall_clock([] { return first_quarter; });
    objects << object_at(5, 33);
    sky->set_view_zor(!all_sky);
    sky->resize(550, 550);
    sky->set_bodies_shown(true);
    const QImage image = render(*sky);
    const int m = mark_size(550);

    // The expected places come from the same functions the program has for bodies, so this checks
    // where and how they are drawn and not the astronomy behind them.
    const std::optional<ZOR_moon> moon = moon_at(first_quarter, local_sidereal_time);
    QVERIFY(moon);
    QVERIFY(qAbs(moon->lit_fraction - 0.5) < 0.02);
    const ZOR_horizontal moon_at_site = horizontal_coords_at(moon->place.ra_sec, moon->place.decl_arcsec, local_sidereal_time);
    const QPoint centre = az_to_pixel(550, all_sky, moon_at_site.a_arcsec, moon_at_site.z_arcsec);
    const ZOR_sun_position sun_place = sun_position(first_quarter);
    const ZOR_horizontal sun = horizontal_coords_at(sun_place.ra_sec, sun_place.decl_arcsec, local_sidereal_time);
    QVERIFY(sun.z_arcsec < 80 * degree && moon_at_site.z_arcsec < 80 * degree);
    // Both well up and 90 degrees apart: toward the Sun's pixel is toward the Sun.
    const QPointF toward_sun = QPointF(az_to_pixel(550, all_sky, sun.a_arcsec, sun.z_arcsec) - centre);
    const QPointF unit = toward_sun / std::hypot(toward_sun.x(), toward_sun.y());
    const double r = 2 * m;
    // The probes lie 0.6 of the radius from the centre, 4.8 pixels for m = 4: inside the disc, and
    // on opposite sides of the line between its lit and dark halves.
    const QPoint sunward = (QPointF(centre) + unit * 0.6 * r).toPoint();
    const QPoint away = (QPointF(centre) - unit * 0.6 * r).toPoint();
    QVERIFY2(near_colour(image.pixel(sunward), lit), qPrintable(QColor(image.pixel(sunward)).name()));
    QVERIFY2(near_colour(image.pixel(away), moon_dark), qPrintable(QColor(image.pixel(away)).name()));
    // The disc's outline, r pixels out, and nothing of it beyond.
    QVERIFY(!near_colour(image.pixel(centre + QPoint(0, int(r) + 3)), lit)
            && !near_colour(image.pixel(centre + QPoint(0, int(r) + 3)), moon_dark));

    // Every planet above the horizon has its symbol at its place, unless the
    // Moon's disc or another body covers it.
    int symbols = 0;
    // Starts with the Moon's centre, so that planets too near its disc are passed over as well.
    QVector<QPoint> taken = {centre};
    QVector<QPoint> planets;
    for (ZOR_planet which : {ZOR_planet::mercury, ZOR_planet::venus, ZOR_planet::mars, ZOR_planet::jupiter,
                             ZOR_planet::saturn, ZOR_planet::uranus, ZOR_planet::neptune}) {
        const std::optional<ZOR_place> place = planet_at(which, first_quarter);
        QVERIFY(place);
        const ZOR_horizontal at = horizontal_coords_at(place->ra_sec, place->decl_arcsec, local_sidereal_time);
        // Planets count down to the horizon at 90 degrees, not only to the 80 degrees that bound
        // the zone for list objects.
        if (at.z_arcsec < 90 * degree)
            planets << az_to_pixel(550, all_sky, at.a_arcsec, at.z_arcsec);
    }
    QVERIFY(planets.size() >= 2);
    for (const QPoint &pixel : qAsConst(planets)) {
        // A planet is checked only if every other body is more than 6m away, 24 pixels here,
        // counted as across plus down. The equality test lets the planet pass its own entry in the
        // list.
        bool apart = true;
        for (const QPoint &other : qAsConst(planets) + taken)
            apart = apart && (other == pixel || (other - pixel).manhattanLength() > 6 * m);
        if (!apart)
            continue;
        QVERIFY2(near_colour(image.pixel(pixel), planet, 8), qPrintable(QColor(image.pixel(pixel)).name()));
        ++symbols;
    }
    // Without this the test would pass even if every planet had been skipped as too close to
    // another.
    QVERIFY(symbols >= 1);
}

void TestSky::bodies_off_leave_the_picture_as_it_was()
{
    local_sidereal_time = afternoon_sidereal_time();
    set_wall_clock([] { return first_quarter; });
    objects << object_at(5, 33, QStringLiteral("Target")) << object_at(-60, 50);
    sky->resize(550, 550);
    sky->select_row(0);
    const QImage before = render(*sky);
    sky->set_bodies_shown(true);
    // Makes sure that switching the bodies on changes something; otherwise the comparison after
    // switching them off would prove nothing.
    QVERIFY(render(*sky) != before);
    sky->set_bodies_shown(false);
    QCOMPARE(render(*sky), before);
    // Without a list or a telescope the bodies still show on the bare grid.
    qDeleteAll(objects);
    objects.clear();
    const QImage bare = render(*sky);
    sky->set_bodies_shown(true);
    QVERIFY(render(*sky) != bare);
}

void TestSky::bodies_in_night_vision()
{
    local_sidereal_time = afternoon_sidereal_time();
    set_wall_clock([] { return first_quarter; });
    sky->resize(550, 550);
    sky->set_bodies_shown(true);
    ZOR_night_vision night_vision;
    night_vision.set(true);
    const QImage night = render(*sky);
    const std::optional<ZOR_moon> moon = moon_at(first_quarter, local_sidereal_time);
    const ZOR_horizontal at = horizontal_coords_at(moon->place.ra_sec, moon->place.decl_arcsec, local_sidereal_time);
    const QPoint centre = az_to_pixel(550, false, at.a_arcsec, at.z_arcsec);
    // Every pixel of the disc is a red: no white, yellow or grey left.
    const int r = 2 * mark_size(550);
    int lit_pixels = 0;
    int dark_pixels = 0;
    for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
            // Leaves out the corners of the square. With r = 8 there remain 197 pixels, of which
            // each half must give more than 60.
            if (x * x + y * y > r * r)
                continue;
            const QRgb pixel = night.pixel(centre + QPoint(x, y));
            QVERIFY2(qGreen(pixel) <= qRed(pixel) / 2 && qBlue(pixel) <= qRed(pixel) / 2,
                     qPrintable(QColor(pixel).name()));
            // The narrow tolerance leaves blended pixels at the edges out of both counts. The two
            // colours pass the red check themselves: 110 is at most half of 255, and 8 at most
            // half of 64.
            lit_pixels += near_colour(pixel, QColor(255, 110, 80), 8);
            dark_pixels += near_colour(pixel, QColor(64, 8, 6), 8);
        }
    }
    // Half lit: both halves show, each a good part of the disc.
    QVERIFY2(lit_pixels > 60 && dark_pixels > 60, qPrintable(QStringLiteral("%1 %2").arg(lit_pixels).arg(dark_pixels)));
}

void TestSky::pick_distance_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("picked");
    QTest::newRow("on it") << QPoint(0, 0) << true;
    // An object is picked at less than 10 pixels in a straight line: (7, 7) is 9.9 away and
    // counts, while (8, -6) is exactly 10 and does not.
    QTest::newRow("9 right") << QPoint(9, 0) << true;
    QTest::newRow("10 right") << QPoint(10, 0) << false;
    QTest::newRow("7 across, 7 down") << QPoint(7, 7) << true;
    QTest::newRow("8 across, 6 up") << QPoint(8, -6) << false;
}

void TestSky::pick_distance()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, picked);
    // The comment line in front puts the object on row 1, so a pick that counted only drawn
    // objects would give the wrong number.
    objects << new ZOR_object << object_at(0, 30);
    sky->resize(550, 550);
    paint_once();
    const QPoint at(objects.at(1)->sky_x, objects.at(1)->sky_y);
    QTest::mouseClick(sky.get(), Qt::LeftButton, Qt::NoModifier, at + offset);
    QCOMPARE(sky->selected_row(), picked ? 1 : -1);
}

void TestSky::pick_order_and_skips()
{
    // Two objects at the same place: the first in the list wins; comment
    // lines and objects outside the zone cannot be picked.
    objects << object_at(0, 85) << new ZOR_object << object_at(30, 40) << object_at(30, 40);
    sky->resize(550, 550);
    paint_once();
    const QPoint at(objects.at(2)->sky_x, objects.at(2)->sky_y);
    // The right button must not select, even exactly on an object.
    QTest::mouseClick(sky.get(), Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(sky->selected_row(), -1);
    QTest::mouseClick(sky.get(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(sky->selected_row(), 2);
    // A press on empty sky keeps the selection.
    QTest::mouseClick(sky.get(), Qt::LeftButton, Qt::NoModifier, QPoint(275, 275));
    QCOMPARE(sky->selected_row(), 2);
    // Before the sidereal time is known nothing can be picked.
    sky->select_row(-1);
    // Nothing is painted after this, so the records still hold the pixels of the last picture and
    // the click is well aimed; it has to be refused because of the sidereal time.
    local_sidereal_time = -1;
    QTest::mouseClick(sky.get(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(sky->selected_row(), -1);
}

void TestSky::select_row_clamps_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("selected");
    // Any negative row means no selection, -1. A row past the end becomes the last one, so 6 of 3
    // lines gives 2. In an empty list even row 0 gives -1.
    QTest::newRow("negative") << 3 << -5 << -1;
    QTest::newRow("inside") << 3 << 1 << 1;
    QTest::newRow("beyond the end") << 3 << 6 << 2;
    QTest::newRow("empty list") << 0 << 0 << -1;
}

void TestSky::select_row_clamps()
{
    QFETCH(int, lines);
    QFETCH(int, row);
    QFETCH(int, selected);
    // These are comment lines. They cannot be picked with the mouse, yet select_row accepts them.
    for (int i = 0; i < lines; ++i)
        objects << new ZOR_object;
    sky->select_row(row);
    QCOMPARE(sky->selected_row(), selected);
}

void TestSky::list_changed_clamps()
{
    objects << object_at(0, 30) << object_at(10, 30) << object_at(20, 30);
    sky->select_row(2);
    // The list is shortened first and the view told afterwards: row 2 of three then becomes row 1
    // of two. No selection stays no selection, and an emptied list ends at -1.
    delete objects.takeLast();
    sky->list_changed();
    QCOMPARE(sky->selected_row(), 1);
    sky->select_row(-1);
    sky->list_changed();
    QCOMPARE(sky->selected_row(), -1);
    sky->select_row(0);
    qDeleteAll(objects);
    objects.clear();
    sky->list_changed();
    QCOMPARE(sky->selected_row(), -1);
}

void TestSky::telescope_moved_on_empty_list()
{
    objects << object_at(0, 30);
    sky->select_row(0);
    sky->telescope_moved();
    QCOMPARE(sky->selected_row(), 0);
    qDeleteAll(objects);
    objects.clear();
    // The list was emptied without a list_changed call, so a telescope movement must bring the
    // selection into range by itself.
    sky->telescope_moved();
    QCOMPARE(sky->selected_row(), -1);
}

// A list long enough to be placed away from the window's thread: once its
// placement is done the picture is that of its distinct objects drawn on the
// window's thread, and a click picks the first object under the pointer.
void TestSky::long_list_placed_away()
{
    // 400 objects and a comment line, drawn by a short view of its own, give the picture the long
    // list has to reach.
    QList<ZOR_object *> few;
    for (int i = 0; i < 400; ++i)
        few << object_at(i * 37 % 360 - 180, 5.01 + (i * 7919 % 7499) / 100.0);
    few.insert(3, new ZOR_object);   // a comment line
    QImage expected;
    QPoint first_pixel;
    {
        ZOR_sky short_list(nullptr, &few, &telescope);
        short_list.telescope_position_reported();
        short_list.set_view_zor(true);
        short_list.set_az_grid(true);
        short_list.resize(550, 550);
        expected = render(short_list);
        // Copied out while the record exists; the short list's records are deleted before the
        // click that uses this pixel.
        first_pixel = QPoint(few.first()->sky_x, few.first()->sky_y);
    }
    QVERIFY(first_pixel.x() > 0);
    // Whole copies of the short list are appended until the limit is reached. Each twin falls on
    // the pixel of its original, so the long list should look the same, and row 0 stays the first
    // object at first_pixel.
    while (objects.size() < ZOR_sky::objects_placed_away) {
        for (const ZOR_object *object : qAsConst(few)) {
            auto *twin = new ZOR_object;
            twin->name = object->name;
            twin->ra_sec = object->ra_sec;
            twin->decl_arcsec = object->decl_arcsec;
            twin->invalid = object->invalid;
            objects << twin;
        }
    }
    qDeleteAll(few);
    sky->resize(550, 550);
    sky->list_changed();
    // The first picture starts the placement and shows no objects yet.
    QVERIFY(render(*sky) != expected);
    // Each check renders afresh, so the wait ends with the first picture that contains the
    // finished placement.
    QVERIFY(wait_until([this, &expected] { return render(*sky) == expected; }, 20000));

    QTest::mouseClick(sky.get(), Qt::LeftButton, Qt::NoModifier, first_pixel);
    QCOMPARE(sky->selected_row(), 0);
    // A new list version is placed anew; until then the old one is not used.
    objects.swapItemsAt(0, 3);
    sky->list_changed();
    QTest::mouseClick(sky.get(), Qt::LeftButton, Qt::NoModifier, first_pixel);
    QCOMPARE(sky->selected_row(), 0);
    QVERIFY(wait_until([this, &expected] { return render(*sky) == expected; }, 20000));
    QTest::mouseClick(sky.get(), Qt::LeftButton, Qt::NoModifier, first_pixel);
    QCOMPARE(sky->selected_row(), 3);

    // Emptied as the list's Clear does: the placement goes with the list.
    render(*sky);
    // Called before the records are deleted, so that no placement is still working on them.
    sky->finish_placing();
    qDeleteAll(objects);
    objects.clear();
    sky->select_row(-1);
    // Lets the event loop run, so that anything a placement may still have to deliver arrives
    // before the picture is taken.
    QTest::qWait(50);
    const QImage empty = render(*sky);
    QVERIFY(empty != expected);
    objects << object_at(0, 30);
    sky->list_changed();
    // A single object is drawn in the very first picture, without the wait the long list needed.
    QVERIFY(render(*sky) != empty);
}

void TestSky::planet_names_keep_clear_data()
{
    QTest::addColumn<QVector<QPoint>>("planets");
    QTest::addColumn<QPoint>("moon");   // (-100, -100): below the horizon
    QTest::addColumn<QString>("first_side");
    const QPoint no_moon(-100, -100);
    QTest::newRow("alone") << QVector<QPoint>{{200, 200}} << no_moon << "above right";
    // To the right, a name 50 pixels wide would run past the edge at 550, so the left is expected.
    // In the next row a height of 14 does not fit above y = 4, which leaves below.
    QTest::newRow("at the right edge") << QVector<QPoint>{{540, 200}} << no_moon << "left";
    QTest::newRow("at the top") << QVector<QPoint>{{200, 4}} << no_moon << "below";
    QTest::newRow("two at one place") << QVector<QPoint>{{300, 300}, {300, 300}} << no_moon << QString();
    QTest::newRow("a crowd") << QVector<QPoint>{{300, 300}, {302, 298}, {298, 303}, {301, 301}, {299, 300}}
                             << no_moon << QString();
    // The Moon's disc covers 306 to 330 across and 274 to 298 down, the very spot where a name
    // above right of the planet would go. An empty side means that the side is not checked.
    QTest::newRow("beside the Moon") << QVector<QPoint>{{300, 300}} << QPoint(318, 286) << QString();
}

// Each planet's name beside its disc, inside the picture, clear of the other
// names and of every disc, the Moon's included.
void TestSky::planet_names_keep_clear()
{
    QFETCH(QVector<QPoint>, planets);
    QFETCH(QPoint, moon);
    QFETCH(QString, first_side);
    const int picture = 550;
    const int planet_radius = 3;
    const int moon_radius = 12;
    QVector<ZOR_sky_body> bodies;
    QVector<QSize> sizes;
    // The Moon goes in first, so with it the first planet has index 1, and without it 0. It
    // carries no planet and an empty size, and must get a null rectangle back.
    if (moon.x() >= 0) {
        bodies << ZOR_sky_body{std::nullopt, moon, 0.5, 0};
        sizes << QSize();
    }
    for (const QPoint &pixel : qAsConst(planets)) {
        bodies << ZOR_sky_body{ZOR_planet::jupiter, pixel, 1, 0};
        sizes << QSize(50, 14);
    }
    const QVector<QRect> places = body_label_places(bodies, sizes, picture, planet_radius, moon_radius);
    QCOMPARE(places.size(), bodies.size());
    for (int i = 0; i < bodies.size(); ++i) {
        if (!bodies.at(i).planet) {
            QVERIFY(places.at(i).isNull());
            continue;
        }
        const QRect place = places.at(i);
        QCOMPARE(place.size(), sizes.at(i));
        QVERIFY(QRect(0, 0, picture, picture).contains(place));
        for (int j = 0; j < bodies.size(); ++j) {
            const int radius = bodies.at(j).planet ? planet_radius : moon_radius;
            // The square around the disc, 2r + 1 pixels wide: 7 for a planet and 25 for the Moon.
            // It is stricter than the round disc, and the planet's own disc is tested along with
            // the others.
            const QRect disc(bodies.at(j).pixel - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1));
            QVERIFY2(!place.intersects(disc), qPrintable(QStringLiteral("name %1 on disc %2").arg(i).arg(j)));
            if (j != i && bodies.at(j).planet)
                QVERIFY2(!place.intersects(places.at(j)), qPrintable(QStringLiteral("names %1 and %2").arg(i).arg(j)));
        }
    }
    // y grows downward, so above means that the rectangle's bottom is smaller than the centre's y.
    const QRect first = places.at(moon.x() >= 0 ? 1 : 0);
    const QPoint centre = planets.first();
    if (first_side == QLatin1String("above right"))
        QVERIFY(first.left() > centre.x() && first.bottom() < centre.y());
    else if (first_side == QLatin1String("left"))
        QVERIFY(first.right() < centre.x());
    else if (first_side == QLatin1String("below"))
        QVERIFY(first.top() > centre.y());
}

// The class has Q_OBJECT in a .cpp file, so its moc output is included here, after the definition
// it needs.
QTEST_MAIN(TestSky)
#include "test_sky.moc"
