#pragma once

#include <QString>

#include <optional>

// The sidereal time the planner reckons with. The program's own clock
// (sidereal_time_at_instant: a reference instant in the computer's local
// time and time zone) can be minutes or hours off the telescope's, which
// reports its sidereal time with every state. While the link reports it, and
// for telescope_clock_hold_seconds after the last report, the planner uses
// the program's clock corrected by the difference; otherwise the program's
// clock alone. Instants in seconds since 1970 (UTC), sidereal times in
// seconds of time.

constexpr double telescope_clock_hold_seconds = 15 * 60;

// A good state reply at instant said the telescope's sidereal time.
void telescope_sidereal_time_reported(double instant, double sidereal_sec);
// Back to the program's clock alone (a new session, or a test).
void forget_telescope_clock();

// Telescope minus program, wrapped into -12 h .. +12 h, while in use.
std::optional<double> telescope_clock_offset();

// The planner's sidereal time at an instant.
double planner_sidereal_time_at(double instant);

// The planner's clock as it stands at one moment, for work on another
// thread: the same sidereal times, with nothing shared.
class ZOR_planner_clock
{
public:
    ZOR_planner_clock();
    double sidereal_at(double instant) const;

private:
    double anchor_instant;
    double anchor_sidereal;
};

// Whether the planner's clock now differs by more than a couple of seconds
// from the one something was computed with (given by its offset then), or
// one of the two is the telescope's and the other the computer's.
bool planner_clock_moved_since(const std::optional<double> &offset_then);

// Which clock that is, for captions and hover texts (context ZOR_plan); or
// the words for the telescope's clock, or the computer's, whichever is asked.
QString planner_clock_text();
QString planner_clock_text(bool telescope_clock);
