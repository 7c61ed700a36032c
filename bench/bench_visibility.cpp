// One target's answer over the next 24 hours (its zone, blind spot and
// culmination, and the line that says it), against one zenith-distance
// evaluation. Target: at most 1 ms per answer.

#include "bench_support.h"

#include "astro/angles.h"
#include "plan/visibility.h"
#include "plan/plan_texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const int target_count = 2000;
const double target_ms = 1.0;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
    volatile double sink = 0;

    const double answer_ms = median_ms(5, [&] {
        QElapsedTimer timer;
        timer.start();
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
    std::printf("one target of J2000 brought to the date and its answer over 24 hours: %.3f ms (target at most %.1f ms), %.0f zenith-distance evaluations\n",
                answer_ms, target_ms, answer_ms / z_ms);
    return answer_ms <= target_ms ? 0 : 1;
}
