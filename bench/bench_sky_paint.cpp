// One full repaint of the 550 x 550 sky view with 10 000 objects in the
// zone, against the cost of one bare horizontal_coords call per object, and
// against drawing every shape directly; then the same repaint with the Moon
// and the planets shown.

#include "bench_support.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "sky/zor_sky.h"
#include "sky_reference.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

const int object_count = 10000;

// The caller owns the objects. local_sidereal_time must be set before the call, as the right
// ascensions are reckoned from it.
QList<ZOR_object *> objects_in_zone(int count)
{
    QList<ZOR_object *> objects;
    for (int i = 0; i < count; ++i) {
        auto *object = new ZOR_object;
        // Spread over hour angle and declination, kept where Z lies between 5 and 80 degrees.
        object->ra_sec = local_sidereal_time - (i % 97) * 60.0 + 2900;
        // 7919 shares no factor with 6000, so the declinations run through all hundredths from
        // 10.00 to 69.99 degrees before repeating: i = 1 gives 1919, or 29.19 degrees.
        object->decl_arcsec = (10 + (i * 7919 % 6000) / 100.0) * 3600;
        object->invalid = false;
        double a = 0;
        double z = 0;
        horizontal_coords(object->ra_sec, object->decl_arcsec, a, z);
        // An object too near the zenith or the horizon keeps its right ascension and is moved to
        // declination 30 degrees, so the count stays as asked.
        if (z <= 5 * 3600 || z >= 80 * 3600)
            object->decl_arcsec = 30 * 3600;
        objects << object;
    }
    return objects;
}

// render() draws the widget into the image before it returns, so the time holds the painting and
// no wait for a screen.
double paint_ms(ZOR_sky &sky, QImage &image)
{
    QElapsedTimer timer;
    timer.start();
    sky.render(&image);
    return timer.nsecsElapsed() / 1e6;
}

// The cost of one bare call, averaged over two million with changing arguments, as the yardstick
// for the painting.
double horizontal_coords_ns()
{
    const int calls = 2000000;
    double sum = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i) {
        double a = 0;
        double z = 0;
        horizontal_coords(i * 0.37, (i % 1000) * 300.0, a, z);
        sum += a + z;
    }
    const double ns = double(timer.nsecsElapsed()) / calls;
    // Using the sum gives the loop a visible result; without that the optimiser could drop the
    // calls being timed.
    if (std::isnan(sum))
        std::printf("nan\n");
    return ns;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Must come before objects_in_zone(): object 0, for instance, gets right ascension 30000 +
    // 2900 = 32900 s.
    local_sidereal_time = 30000;
    ZOR_object telescope;
    telescope.invalid = false;
    telescope.a_arcsec = 20 * 3600;
    telescope.z_arcsec = 30 * 3600;
    QList<ZOR_object *> many = objects_in_zone(object_count);
    QList<ZOR_object *> one = objects_in_zone(1);

    const double bare_ns = median_ms(5, [] { return horizontal_coords_ns(); });
    std::printf("horizontal_coords     %8.1f ns per call\n", bare_ns);
    bool within = true;
    for (bool ha : {false, true}) {
        ZOR_sky sky_many(nullptr, &many, &telescope);
        ZOR_sky sky_one(nullptr, &one, &telescope);
        // Both views get the same grid, size and selection, so they differ only in the number of
        // objects.
        for (ZOR_sky *sky : {&sky_many, &sky_one}) {
            sky->telescope_position_reported();
            sky->set_view_zor(true);
            sky->set_az_grid(!ha);
            sky->resize(550, 550);
            sky->select_row(0);
        }
        QImage image(550, 550, QImage::Format_ARGB32_Premultiplied);
        // One untimed paint of each view, so that work done only on a first paint stays out of the
        // medians.
        paint_ms(sky_many, image);
        paint_ms(sky_one, image);
        const double full = median_ms(15, [&] { return paint_ms(sky_many, image); });
        const double base = median_ms(15, [&] { return paint_ms(sky_one, image); });
        const double direct = median_ms(5, [&] {
            QElapsedTimer timer;
            timer.start();
            QPainter painter(&image);
            paint_sky_directly(painter, 550, false, ha, many, telescope, 0);
            return timer.nsecsElapsed() / 1e6;
        });
        // Subtracting the one-object repaint cancels the grid and the other fixed costs, leaving 9
        // 999 objects. With 5 ms against 1 ms that is about 400 ns each, or a ratio of 4 if a bare
        // call takes 100 ns.
        const double per_object_ns = (full - base) * 1e6 / (object_count - 1);
        const double ratio = per_object_ns / bare_ns;
        within = within && ratio <= 5;
        std::printf("%s grid:\n", ha ? "HA/Decl" : "A/Z");
        std::printf("  repaint, 10000 objects  %8.2f ms  (direct drawing %8.2f ms)\n", full, direct);
        std::printf("  repaint, 1 object       %8.2f ms\n", base);
        std::printf("  added per object        %8.1f ns = %.2f x horizontal_coords  (target at most 5)\n",
                    per_object_ns, ratio);
        // Switched on only after the plain repaints are timed, so that full and the ratio hold no
        // work for the Moon and planets.
        sky_many.set_bodies_shown(true);
        const double with_bodies = median_ms(15, [&] { return paint_ms(sky_many, image); });
        sky_many.set_bodies_shown(false);
        within = within && full < 8 && with_bodies < 8;
        std::printf("  repaint, 10000 objects, Moon and planets  %8.2f ms  (target under 8 for both)\n",
                    with_bodies);
    }
    // The views, which were given pointers to these lists, ended with the loop's body, so the
    // objects can go now.
    qDeleteAll(many);
    qDeleteAll(one);
    return within ? 0 : 1;
}
