#pragma once

#include <functional>

// "Now", in seconds since 1970-01-01 00:00 UTC, for everything the program
// reckons from the time of day (the visibility answers, the age of the
// telescope's state): the computer's clock, or the one a test sets. An empty
// function sets the computer's clock back.
double wall_clock_now();
void set_wall_clock(std::function<double()> clock);
