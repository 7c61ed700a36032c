/*
 * Holds one replaceable time source in a function-local static: wall_clock_now() asks it on each
 * call, falling back to the system's milliseconds over 1000.
 */
#include "base/wall_clock.h"

#include <QDateTime>

namespace {

std::function<double()> &clock_source()
{
    static std::function<double()> source;
    return source;
}

} // namespace

double wall_clock_now()
{
    const auto &source = clock_source();
    return source ? source() : double(QDateTime::currentMSecsSinceEpoch()) / 1000;
}

void set_wall_clock(std::function<double()> clock)
{
    clock_source() = std::move(clock);
}
