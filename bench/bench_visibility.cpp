// One target's answer over the next 24 hours (brought to the date, its zone,
// blind spot and culmination, the Moon, and the line that says it), against
// one zenith-distance evaluation; the Moon's curve of the visibility plot;
// the Moon and all planets for one instant. Targets: at most 1 ms, 5 ms and
// 0.2 ms.

#include "bench_support.h"

#include "astro/angles.h"
#include "astro/bodies.h"
#include "plan/moon_track.h"
#include "plan/plan_texts.h"
#include "plan/visibility.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Timing a batch and dividing by its size smooths out the cost of the clock calls. At the limit of
// 1 ms a target, one round takes about 2 seconds.
const int target_count = 2000;
const double target_ms = 1.0;
const double moon_curve_target_ms = 5.0;
const double bodies_target_ms = 0.2;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
    // Every result is added here. The compiler may not drop writes to a volatile, so it cannot
    // remove the timed calls as unused.
    volatile double sink = 0;

    const double answer_ms = median_ms(5, [&] {
        QElapsedTimer timer;
        timer.start();
        // The right ascensions run from 0 to 1999 * 43.1 = 86156.9 seconds, just under one full
        // turn, and the declinations from -85 to +84 degrees in arcseconds. The batch therefore
        // mixes targets from nearly the whole sky.
        for (int i = 0; i < target_count; ++i)
            sink = sink + visibility_answer(i * 43.1, (i % 170 - 85) * 3600.0, 2000.0, now).size();
        return timer.nsecsElapsed() / 1e6 / target_count;
    });
    const double z_ms = median_ms(5, [&] {
        QElapsedTimer timer;
        timer.start();
        const int evaluations = 1000000;
        for (int i = 0; i < evaluations; ++i)
            sink = sink + zenith_distance_at(i * 0.0431, (i % 170 - 85) * 3600.0, i * 0.083);
        return timer.nsecsElapsed() / 1e6 / evaluations;
    });
    // The last figure is a ratio: 0.5 ms an answer against 0.0001 ms an evaluation would print
    // 5000. It is for information and does not affect the exit status.
    std::printf("one target of J2000 brought to the date and its answer over 24 hours: %.3f ms (target at most %.1f ms), %.0f zenith-distance evaluations\n",
                answer_ms, target_ms, answer_ms / z_ms);
    const double moon_curve_ms = median_ms(5, [&] {
        QElapsedTimer timer;
        timer.start();
        sink = sink + moon_track(now, now + 86400, 600).size();
        return timer.nsecsElapsed() / 1e6;
    });
    std::printf("the Moon's curve over 24 hours: %.3f ms (target at most %.1f ms)\n", moon_curve_ms, moon_curve_target_ms);
    const double bodies_ms = median_ms(5, [&] {
        QElapsedTimer timer;
        timer.start();
        const int instants = 200;
        for (int i = 0; i < instants; ++i) {
            const double at = now + i * 600;
            // One frame serves the Moon and the seven planets of an instant, and building it is
            // part of the measured time, as is the sidereal time.
            const ZOR_body_frame frame(at);
            sink = sink + frame.moon(at, sidereal_time_at_instant(at))->lit_fraction;
            for (const ZOR_planet planet : {ZOR_planet::mercury, ZOR_planet::venus, ZOR_planet::mars, ZOR_planet::jupiter,
                                            ZOR_planet::saturn, ZOR_planet::uranus, ZOR_planet::neptune})
                sink = sink + frame.planet(planet)->ra_sec;
        }
        return timer.nsecsElapsed() / 1e6 / instants;
    });
    std::printf("the Moon and all planets for one instant: %.3f ms (target at most %.1f ms)\n", bodies_ms, bodies_target_ms);
    // A time equal to its limit still passes. One missed limit is enough for exit status 1, after
    // all three figures have been printed.
    return answer_ms <= target_ms && moon_curve_ms <= moon_curve_target_ms && bodies_ms <= bodies_target_ms ? 0 : 1;
}
