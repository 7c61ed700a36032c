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
// seconds of time. The program's clock runs at the mean sidereal rate; the
// planner reads it as apparent sidereal time (the equation of the equinoxes
// added), as the hour angle of a place of date needs, and the telescope's
// reports (apparent sidereal time) are compared with that.

constexpr double telescope_clock_hold_seconds = 15 * 60;

// What the state replies said of the telescope's sidereal clock: one object,
// which the main window owns and hands to whatever plans with it.
class ZOR_telescope_clock
{
public:
    // A good state reply at instant said the telescope's sidereal time.
    void reported(double instant, double sidereal_sec);
    // Back to the program's clock alone.
    void forget();
    // Telescope minus program, wrapped into -12 h .. +12 h, while in use.
    std::optional<double> offset() const;
    // Whether the clock now differs by more than a couple of seconds from
    // the one something was computed with (given by its offset then), or one
    // of the two is the telescope's and the other the computer's.
    bool moved_since(const std::optional<double> &offset_then) const;

private:
    struct Report
    {
        double instant = 0;
        double offset = 0;
    };
    std::optional<Report> last;
};

// The planner's clock as it stands at one moment, for work on any thread:
// the same sidereal times, with nothing shared. Without a telescope clock,
// or while that reports nothing, the program's clock alone.
class ZOR_planner_clock
{
public:
    explicit ZOR_planner_clock(const ZOR_telescope_clock *telescope = nullptr);
    double sidereal_at(double instant) const;

private:
    double anchor_instant;
    double anchor_sidereal;
};

// Which clock a planner's clock is, for captions and hover texts (context
// ZOR_plan): the telescope's or the computer's.
QString planner_clock_text(bool telescope_clock);
