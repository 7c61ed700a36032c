/*
 * Turns what happens to commands, requests and the link into events for the night log. Most calls
 * log at once, but a command waits as a half-filled event until its reply or failure supplies the
 * outcome, and a Get waits as a flag until a state reply or link failure settles it. Another flag
 * spans an outage, so repeated failures within it log link_down once.
 */
#include "app/night_recorder.h"

#include "astro/angles.h"
#include "base/version.h"
#include "plan/altaz_figures.h"
#include "tcs/link_reply.h"

namespace {

QString first_line_of(const QByteArrayList &lines)
{
    return lines.isEmpty() ? QString() : QString::fromUtf8(lines.first()).trimmed();
}

// Fills only the kind and the details; the other fields keep their defaults, so a caller adds what
// its event needs.
ZOR_log_event plain_event(const QString &kind, const QString &details = QString())
{
    ZOR_log_event event;
    event.kind = kind;
    event.details = details;
    return event;
}

} // namespace

QString command_outcome(const QByteArrayList &lines)
{
    const QString first = first_line_of(lines);
    // Matched at the start only and in any case: "ERROR: busy" is a refusal, "No error" is not. An
    // empty reply matches nothing here or below and counts as accepted.
    for (const char *refusal : {"Refused", "Access denied", "Unknown command", "Error"})
        if (first.startsWith(QLatin1String(refusal), Qt::CaseInsensitive))
            return ZOR_log_outcome::refused;
    for (const QByteArray &line : lines)
        if (line.startsWith("State") && !state_line_ok(line))
            return ZOR_log_outcome::refused;
    return ZOR_log_outcome::accepted;
}

ZOR_night_recorder::ZOR_night_recorder(ZOR_night_log *log, QObject *parent) : QObject(parent), night_log(log) {}

ZOR_log_event ZOR_night_recorder::target_event(const QString &kind, const QString &name, std::optional<double> ra_sec,
                                               std::optional<double> decl_arcsec)
{
    ZOR_log_event event = plain_event(kind);
    event.target = name;
    event.ra_sec = ra_sec;
    event.decl_arcsec = decl_arcsec;
    // Without both coordinates, or with a negative sidereal time, A, Z and air mass stay unset.
    // The division turns arcseconds into degrees: 162000 / 3600 = 45.
    if (ra_sec && decl_arcsec && local_sidereal_time >= 0) {
        const ZOR_horizontal place = horizontal_coords_at(*ra_sec, *decl_arcsec, local_sidereal_time);
        event.a_degrees = place.a_arcsec / 3600;
        event.z_degrees = place.z_arcsec / 3600;
        event.airmass = airmass(*event.z_degrees);
    }
    return event;
}

void ZOR_night_recorder::program_started()
{
    night_log->log(plain_event(ZOR_log_kind::start, program_version()));
}

void ZOR_night_recorder::program_stopping()
{
    night_log->log(plain_event(ZOR_log_kind::stop, program_version()));
}

void ZOR_night_recorder::host_set(const QString &host)
{
    night_log->log(plain_event(ZOR_log_kind::host, host));
}

void ZOR_night_recorder::command_sent(const QString &kind, const QString &name, std::optional<double> ra_sec,
                                      std::optional<double> decl_arcsec)
{
    // Held, not logged: command_replied or command_failed completes and logs it. Another command
    // sent before then takes its place.
    command = target_event(kind, name, ra_sec, decl_arcsec);
}

void ZOR_night_recorder::command_not_sent(const QString &kind, const QString &name, const QString &reason)
{
    ZOR_log_event event = plain_event(kind, reason);
    event.target = name;
    event.outcome = ZOR_log_outcome::refused;
    night_log->log(event);
}

void ZOR_night_recorder::command_replied(const QByteArrayList &lines)
{
    if (!command)
        return;
    command->outcome = command_outcome(lines);
    command->details = first_line_of(lines);
    night_log->log(*command);
    command.reset();
    // The reply shows that the link works, so it ends an outage as a state reply does, after the
    // command's own event.
    if (link_down) {
        link_down = false;
        night_log->log(plain_event(ZOR_log_kind::link_up));
    }
}

void ZOR_night_recorder::command_failed(const QString &masked_error)
{
    if (!command)
        return;
    command->outcome = ZOR_log_outcome::failed;
    command->details = masked_error;
    night_log->log(*command);
    command.reset();
}

void ZOR_night_recorder::get_asked()
{
    get_waiting = true;
}

void ZOR_night_recorder::state_replied(bool ok, const QString &first_line)
{
    // A reply that is not ok still came over the link, so the outage ends whatever ok says.
    if (link_down) {
        link_down = false;
        night_log->log(plain_event(ZOR_log_kind::link_up));
    }
    if (!get_waiting)
        return;
    get_waiting = false;
    ZOR_log_event event = plain_event(ZOR_log_kind::get_from, first_line);
    event.outcome = ok ? ZOR_log_outcome::accepted : ZOR_log_outcome::refused;
    night_log->log(event);
}

void ZOR_night_recorder::mode_changed(const QString &mode, std::optional<double> ra_sec,
                                      std::optional<double> decl_arcsec, double a_arcsec, double z_arcsec)
{
    // Here the target holds the mode. Any A, Z and air mass worked out from the coordinates are
    // replaced below, so these are set even without coordinates.
    ZOR_log_event event = target_event(ZOR_log_kind::mode, mode, ra_sec, decl_arcsec);
    // The telescope's own position, as it reported it.
    event.a_degrees = a_arcsec / 3600;
    event.z_degrees = z_arcsec / 3600;
    event.airmass = airmass(*event.z_degrees);
    night_log->log(event);
}

void ZOR_night_recorder::level_reached(int level)
{
    night_log->log(plain_event(ZOR_log_kind::level, QString::number(level)));
}

void ZOR_night_recorder::link_failed(const QString &masked_error)
{
    // Settled before the early return below, so a Get asked while the link is already down is
    // still logged as failed.
    if (get_waiting) {
        get_waiting = false;
        ZOR_log_event event = plain_event(ZOR_log_kind::get_from, masked_error);
        event.outcome = ZOR_log_outcome::failed;
        night_log->log(event);
    }
    if (link_down)
        return;
    link_down = true;
    night_log->log(plain_event(ZOR_log_kind::link_down, masked_error));
}

void ZOR_night_recorder::clock_warning(bool shown, const QString &text)
{
    night_log->log(plain_event(shown ? ZOR_log_kind::clock_warning : ZOR_log_kind::clock_agrees, text));
}

void ZOR_night_recorder::list_read(const QString &path, int lines)
{
    // The path goes in last: put in first, a "%1" or "%2" within it would be filled by the next
    // arg call.
    night_log->log(plain_event(ZOR_log_kind::list_read, QStringLiteral("%1 lines: %2").arg(lines).arg(path)));
}

void ZOR_night_recorder::list_saved(const QString &path, int lines)
{
    night_log->log(plain_event(ZOR_log_kind::list_saved, QStringLiteral("%1 lines: %2").arg(lines).arg(path)));
}
