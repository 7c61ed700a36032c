#pragma once

#include "astro/apparent.h"
#include "plan/altaz_figures.h"
#include "plan/visibility.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class QLabel;
class QWidget;
class QStatusBar;

// What a status field says, and whether it wants the observer's attention.
struct ZOR_status_field
{
    QString text;
    bool warning = false;
    bool operator==(const ZOR_status_field &other) const
    {
        return text == other.text && warning == other.warning;
    }
};

// How old the shown telescope state is. Instants in seconds since 1970;
// last_good: the last good state reply; down_since: the first failed request
// after it. The state is overdue when older than two poll intervals and 5 s.
ZOR_status_field state_age_field(std::optional<double> last_good, std::optional<double> down_since,
                                 double now, int poll_interval_ms);

// When a tracked target leaves the working zone, from its visibility between
// now and until; a warning when fewer than 10 minutes remain, or when the
// target is not in the zone at all.
ZOR_status_field zone_exit_field(const ZOR_visibility &visibility, double now, double until);

// Whether the computer's sidereal clock differs from the telescope's, from
// the difference (telescope minus computer, seconds of time) while the link
// reports it: a warning beyond 30 s, empty (no field) otherwise.
ZOR_status_field clock_difference_field(std::optional<double> offset);

// How fast a tracked target's field turns and the azimuth axis moves (signed,
// as plan/altaz_figures.h counts them); a warning when the azimuth turns
// faster than the limit, in degrees per second, either way.
ZOR_status_field tracking_motion_field(const ZOR_altaz_figures &figures, double azimuth_speed_limit);

// The bottom of the main window: the fields that tell the age of the state
// (or since when the link is down), whether the computer's clock differs
// from the telescope's and, while the telescope tracks a target it has
// reported, how fast its field turns and the azimuth moves and when that
// target leaves the zone; under them the status bar's
// message. The fields are renewed every second from wall_clock_now(). Each
// part has room of its own, of a height fixed from the start: a message is
// shown whole in up to four lines for as long as it stands, a field too long
// for its room is cut with an ellipsis and is its own tooltip, and nothing
// of it ever changes the window's size.
class ZOR_status_fields : public QObject
{
    Q_OBJECT

public:
    // poll_timer: its interval is the current poll interval; telescope_clock:
    // what the link reported of the telescope's sidereal clock.
    ZOR_status_fields(QStatusBar *status_bar, const QTimer *poll_timer, const ZOR_telescope_clock *telescope_clock);

    struct Target
    {
        double ra_sec = 0;
        double decl_arcsec = 0;
    };
    // A state reply: ok is the state's own verdict; target: the J2000
    // coordinates the reply carried, if any, for the mode it reported.
    void state_reply(bool ok, const QString &mode, std::optional<Target> target);
    void request_failed();
    // Above this azimuth speed, degrees per second, the motion field warns.
    void set_azimuth_speed_limit(double degrees_per_second) { azimuth_speed_limit = degrees_per_second; }
    // Renews both texts now (also after a change of language).
    void refresh();

signals:
    // The clock-difference warning appeared (with its text) or cleared.
    void clock_warning_changed(bool shown, const QString &text);

private:
    void show(QLabel *label, const ZOR_status_field &field);

    // A zone field in Russian takes two lines of the narrow window.
    static constexpr int zone_lines = 2;
    static constexpr int message_lines = 4;
    const ZOR_telescope_clock *telescope_clock;
    QWidget *area;
    QLabel *message_label;
    QLabel *age_label;
    QLabel *zone_label;
    QLabel *clock_label;
    QLabel *motion_label;
    const QTimer *poll_timer;
    QTimer tick;
    std::optional<double> last_good;
    std::optional<double> down_since;
    // The tracked target from its last report: its place of date and its
    // visibility over the day from then.
    struct Tracked
    {
        ZOR_place place;
        ZOR_visibility visibility;
        double until;
    };
    std::optional<Tracked> tracked;
    double azimuth_speed_limit = 1;
};
