/*
 * Holds one set of durations, assigned in place, so references handed out earlier see new values.
 */
#include "base/durations.h"

namespace {

ZOR_durations &current()
{
    static ZOR_durations values;
    return values;
}

} // namespace

const ZOR_durations &durations()
{
    return current();
}

void set_durations(const ZOR_durations &shortened)
{
    current() = shortened;
}
