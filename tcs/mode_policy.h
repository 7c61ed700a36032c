#pragma once

#include <QString>

#include <optional>

// What the telescope's mode and the password level mean for the window: the
// poll interval, the command buttons, the mode label's colours.

// The next poll interval after a reply to a timer request, in milliseconds.
int adapted_poll_interval(int interval, const QString &tel_mode, const QString &shown_mode,
                          bool state_ok, double va, double vz);

// Which command buttons a password level unlocks.
struct ZOR_command_access
{
    bool send = false;
    bool stop_and_slew = false;
};
ZOR_command_access command_access(int level);

// Colours of the mode label: named colours as QColor understands them.
struct ZOR_mode_colors
{
    QString text;
    QString background;
};
// None for a mode not in the table: the label keeps its colours.
std::optional<ZOR_mode_colors> mode_colors(const QString &mode);
ZOR_mode_colors unknown_state_colors();

// Whether the telescope moves fast enough for the marker to be extrapolated.
bool telescope_moving(const QString &tel_mode, double va, double vz);

// Whether the telescope follows a target in this mode ("Tracking", "Correction").
bool tracking_mode(const QString &tel_mode);
