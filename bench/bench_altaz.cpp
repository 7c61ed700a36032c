// The alt-azimuth figures: what they add to the Tonight table's work for
// 1 000 lines (its courses and one minute's answers; target 10 %), and how
// long a 24-hour curve of them at one-minute steps takes (target 5 ms).

#include "bench_support.h"

#include "plan/altaz_figures.h"
#include "plan/tonight.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>

namespace {

// 2027-01-15 00:00 UTC.
const double night = 1799971200;

QVector<ZOR_tonight_target> thousand_targets()
{
    QVector<ZOR_tonight_target> targets;
    for (int i = 0; i < 1000; ++i)
        targets.append({i, QStringLiteral("Star %1").arg(i), QString(), QString(), std::fmod(i * 86.4 * 7, 86400.0),
                        (-40 + (i * 37) % 130) * 3600.0, QStringLiteral("2000.0")});
    return targets;
}

double elapsed_ms(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QVector<ZOR_tonight_target> targets = thousand_targets();
    ZOR_tonight_span span;
    QVector<ZOR_tonight_course> courses(targets.size());
    volatile double sink = 0;

    // The table's work (the span's Sun and Moon, the targets' courses and
    // their answers now), and within it what the figures take: the same
    // calls tonight_answer() makes for them, timed alone, in alternate rounds.
    QVector<double> whole_ms;
    QVector<double> figures_ms;
    for (int round = 0; round < 7; ++round) {
        whole_ms << elapsed_ms([&] {
            span = tonight_span(night, ZOR_planner_clock());
            const ZOR_apparent_places places(span.from);
            for (int i = 0; i < targets.size(); ++i) {
                courses[i] = tonight_course(targets.at(i), span, places);
                sink = sink + tonight_answer(courses.at(i), span, night).z_arcsec;
            }
        });
        figures_ms << elapsed_ms([&] {
            for (const ZOR_tonight_course &course : qAsConst(courses)) {
                const ZOR_place &place = course.place;
                const double ends = night + tonight_figures_window_seconds;
                sink = sink + altaz_figures_at(place.ra_sec, place.decl_arcsec, night, span.clock).parallactic_degrees;
                const auto least = least_airmass_in_zone(place.ra_sec, place.decl_arcsec, course.visibility.in_zone,
                                                         night, ends, span.clock);
                const auto fastest = fastest_azimuth_in_zone(place.ra_sec, place.decl_arcsec,
                                                             course.visibility.in_zone, night, ends, span.clock);
                sink = sink + (least ? least->value : 0) + (fastest ? fastest->value : 0);
            }
        });
    }
    std::sort(whole_ms.begin(), whole_ms.end());
    std::sort(figures_ms.begin(), figures_ms.end());
    const double after = whole_ms.at(whole_ms.size() / 2);
    const double figures = figures_ms.at(figures_ms.size() / 2);
    const double before = after - figures;
    const double added = 100 * figures / before;
    std::printf("Tonight, 1 000 lines: without the figures %7.1f ms, with them %7.1f ms: %+.1f %% (target 10 %%)\n",
                before, after, added);

    // Every figure at every minute, and one of them read off as the window plots it.
    const double curve_ms = median_ms(21, [&] {
        return elapsed_ms([&] {
            for (const ZOR_altaz_sample &sample : altaz_curve(5 * 3600, 20 * 3600, night, night + 86400, 60, span.clock))
                sink = sink + figure_value(ZOR_plot_figure::airmass, sample.figures).value_or(0);
        });
    });
    std::printf("24 h curve of every figure at one-minute steps %6.2f ms (target 5 ms)\n", curve_ms);
    return added <= 10 && curve_ms <= 5 ? 0 : 1;
}
