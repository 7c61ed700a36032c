/*
 * These functions turn a telescope mode, its speeds and a password level into plain decisions: how
 * long to wait for the next poll, which commands to unlock, which colours to show and whether the
 * marker should move. They keep no state between calls apart from a constant colour table, so a
 * caller passes in what it knows and applies the result itself. Modes are matched by exact,
 * case-sensitive text.
 */
#include "tcs/mode_policy.h"

#include <QHash>

#include <cmath>

int adapted_poll_interval(int interval, const QString &tel_mode, const QString &shown_mode,
                          bool state_ok, double va, double vz)
{
    // Each call lengthens the wait by 200 ms, so polling slows down while nothing happens.
    interval += 200;
    // Past the ceiling the wait falls back rather than staying there: 30000 becomes 30200 and then
    // 20000, from where it grows again.
    if (interval > 30000)
        interval = 20000;
    if (tel_mode == QLatin1String("Pointing") || tel_mode == QLatin1String("Seeking")) {
        // While the telescope slews, the wait cycles between 2000 and 3000: 2800 gives 3000, which
        // is kept, and 3000 gives 3200, which becomes 2000.
        if (interval > 3000)
            interval = 2000;
    } else if (tracking_mode(tel_mode)) {
        if (interval > 10000)
            interval = 5000;
    } else if (tel_mode == QLatin1String("Manual") || tel_mode == QLatin1String("Testing")) {
        if ((std::fabs(va) > 0.1 || std::fabs(vz) > 0.1) && interval > 5000)
            interval = 2000;
    }
    // This comes last so that it overrides the caps above. A mode differing from the shown one
    // brings the wait to 1000 whatever it was, and a good state never yields less than 1000.
    if (state_ok && (tel_mode != shown_mode || interval < 1000))
        interval = 1000;
    return interval;
}

ZOR_command_access command_access(int level)
{
    ZOR_command_access access;
    // Levels 2 and 3 unlock sending alone, 4 and above unlock stop and slew too, and 0 or 1 unlock
    // nothing.
    access.send = level >= 2;
    access.stop_and_slew = level >= 4;
    return access;
}

std::optional<ZOR_mode_colors> mode_colors(const QString &mode)
{
    static const QHash<QString, ZOR_mode_colors> table = {
        {QStringLiteral("Stopped"), {QStringLiteral("Blue"), QStringLiteral("Yellow")}},
        {QStringLiteral("Stopping"), {QStringLiteral("Red"), QStringLiteral("Yellow")}},
        {QStringLiteral("Pointing"), {QStringLiteral("Yellow"), QStringLiteral("Blue")}},
        {QStringLiteral("Waiting"), {QStringLiteral("Blue"), QStringLiteral("White")}},
        {QStringLiteral("Seeking"), {QStringLiteral("Blue"), QStringLiteral("LightCyan")}},
        {QStringLiteral("Tracking"), {QStringLiteral("Blue"), QStringLiteral("LightGreen")}},
        {QStringLiteral("Correction"), {QStringLiteral("Red"), QStringLiteral("LightCyan")}},
        {QStringLiteral("Testing"), {QStringLiteral("Yellow"), QStringLiteral("Black")}},
        {QStringLiteral("Manual"), {QStringLiteral("Yellow"), QStringLiteral("Red")}},
        {QStringLiteral("Off"), {QStringLiteral("Blue"), QStringLiteral("Red")}},
    };
    const auto found = table.constFind(mode);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

ZOR_mode_colors unknown_state_colors()
{
    return {QStringLiteral("Black"), QStringLiteral("Lightgray")};
}

bool tracking_mode(const QString &tel_mode)
{
    return tel_mode == QLatin1String("Tracking") || tel_mode == QLatin1String("Correction");
}

bool telescope_moving(const QString &tel_mode, double va, double vz)
{
    // The speed must exceed 10 on at least one axis, in either direction; exactly 10 counts as
    // still. A mode such as "Unknown" passes the name test, so callers check the state first.
    return tel_mode != QLatin1String("Stopped") && tel_mode != QLatin1String("Off")
           && (std::fabs(va) > 10 || std::fabs(vz) > 10);
}
