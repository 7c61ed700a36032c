/*
 * Reads the text replies of a telescope web service into typed values. parse_state_reply has
 * reply_lines cut the body, then sorts each line by its key and converts what follows the "=";
 * state_line_ok judges a single state line and can also be used alone. Nothing is kept between
 * calls.
 */
#include "tcs/link_reply.h"

#include <cmath>

namespace {

double number_of(const QByteArray &value)
{
    // A failed conversion gives 0, so the field is still set.
    return QString::fromUtf8(value).toDouble();
}

QByteArray value_of(const QByteArray &line)
{
    const int equals = line.indexOf('=');
    return equals < 0 ? QByteArray() : line.mid(equals + 1);
}

} // namespace

QList<QByteArray> reply_lines(const QByteArray &body)
{
    QList<QByteArray> lines;
    int start = 0;
    while (start < body.size()) {
        int end = body.indexOf('\n', start);
        // Computed while end still marks the LF, since end may move back over a CR next.
        const int next = end < 0 ? body.size() : end + 1;
        if (end < 0)
            end = body.size();
        else if (end > start && body.at(end - 1) == '\r')
            --end;
        lines << body.mid(start, end - start);
        start = next;
    }
    return lines;
}

// Blanks around the line are dropped, but one after the "=" makes the test fail.
bool state_line_ok(const QByteArray &line)
{
    return value_of(line.trimmed()) == "Ok";
}

ZOR_state_reply parse_state_reply(const QByteArray &body)
{
    ZOR_state_reply reply;
    const QList<QByteArray> lines = reply_lines(body);
    // With an empty body the default "State=Err" stays.
    if (!lines.isEmpty())
        reply.first_line = QString::fromUtf8(lines.first());
    for (const QByteArray &line : lines) {
        const QByteArray value = value_of(line);
        if (line.startsWith("Level")) {
            const int level = QString::fromUtf8(value).toInt(nullptr, 10);
            // Unreadable levels convert to 0 and so count as 1.
            reply.levels << qBound(1, level, 4);
        } else if (line.startsWith("Stime")) {
            const double hours = number_of(value);
            // The inner truncations count whole days: 49 hours give 2, leaving 1 hour or 3600
            // seconds.
            reply.sidereal_time = (hours - 24 * std::trunc(std::trunc(hours) / 24)) * 3600;
        } else if (line.startsWith("A=")) {
            reply.a_arcsec = number_of(value) * 3600;
        } else if (line.startsWith("Z=")) {
            reply.z_arcsec = number_of(value) * 3600;
        } else if (line.startsWith("VA=")) {
            reply.va = number_of(value);
        } else if (line.startsWith("VZ=")) {
            reply.vz = number_of(value);
        } else if (line.startsWith("offA=")) {
            reply.off_a = number_of(value);
        } else if (line.startsWith("offZ=")) {
            reply.off_z = number_of(value);
        } else if (line.startsWith("ra2000")) {
            reply.ra2000 = QString::fromUtf8(value);
        } else if (line.startsWith("dec2000")) {
            reply.dec2000 = QString::fromUtf8(value);
        } else if (line.startsWith("PA") || line.startsWith("P2")) {
            // Sent by the service; nothing depends on them.
        } else if (line.startsWith("TelMode")) {
            reply.tel_mode = QString::fromUtf8(value_of(line.trimmed()));
        } else if (line.startsWith("State")) {
            // Assigned, not accumulated: a later state line can withdraw an earlier "Ok".
            reply.state_ok = state_line_ok(line);
        }
    }
    return reply;
}
