#pragma once

#include "app/night_log_store.h"

#include <QVector>

#include <optional>

// What a night's events add up to, for the night log's report.
struct ZOR_target_report
{
    QString target;
    std::optional<qint64> first_pointed_ms;   // the first "Send and Point ZOR" accepted
    int pointings = 0;
    double tracking_seconds = 0;
    double tracking_in_zone_seconds = 0;      // of those, with 5° < Z < 80°
};

struct ZOR_night_report
{
    QVector<ZOR_target_report> targets;       // in the order they were first met
    int commands_refused = 0;
    double link_down_seconds = 0;
    std::optional<qint64> first_ms;
    std::optional<qint64> last_ms;
};

// From a night's events in order of time. The telescope tracks from a mode
// event of a tracking mode until the next mode event of another, the link
// going down, the program stopping, or `until` (the last event when none:
// a past night; now for the night under way); it tracks the target
// of the last command accepted, at the place the mode event reported (else
// the command's). Z over that time is worked out every 10 s from the
// sidereal time the event logged. The link is down from its going down
// until it comes back, the program starts again, or `until`.
ZOR_night_report night_report(const QVector<ZOR_log_event> &events, std::optional<qint64> until_ms = std::nullopt);
