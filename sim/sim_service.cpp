/*
 * Answers the state and command queries of a simulated telescope as lines of text. Nothing moves
 * in the background: under one mutex, each reply first carries the mount from the previous
 * request's time to its own, then reads or steers it. Send and Slew must pass the checks of level,
 * coordinates and working zone before they touch the stored target or the mount. A refusal is told
 * in the text, and State=Ok follows all the same. Send only stores a target, which a later Slew
 * without coordinates takes up.
 */
#include "sim_service.h"

#include "astro/angles.h"
#include "astro/apparent.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>
#include <QUrlQuery>

#include <cmath>

namespace {

// A missing key gives an empty string, just as a key with an empty value does.
QString item(const QUrlQuery &query, const QString &key)
{
    // Percent-decoding only: a "+" stays a plus sign.
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QByteArray lines(const QStringList &texts)
{
    return (texts.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// Checks the form only, not the ranges: three fields are needed, so "12:30" fails, while
// "12:30:5." passes. A sign is accepted only with signed_value.
bool valid_sexagesimal(const QString &text, bool signed_value)
{
    static const QRegularExpression ra(QStringLiteral("^[0-9]+:[0-9]+:[0-9]+(\\.[0-9]*)?$"));
    static const QRegularExpression dec(QStringLiteral("^[+-]?[0-9]+:[0-9]+:[0-9]+(\\.[0-9]*)?$"));
    return (signed_value ? dec : ra).match(text).hasMatch();
}

// The target as the mount follows it: its apparent place of date, as the
// program's planner computes it (an epoch that is no year counts as 2000.0).
ZOR_sim_target of_date(ZOR_sim_target target, double instant)
{
    const double epoch = epoch_year(target.epoch).value_or(2000.0);
    // When no place can be computed, the target keeps the coordinates it came with.
    if (const std::optional<ZOR_place> place = place_of_date(target.ra_sec, target.decl_arcsec, epoch, instant)) {
        target.ra_sec = place->ra_sec;
        target.decl_arcsec = place->decl_arcsec;
    }
    return target;
}

} // namespace

ZOR_sim_settings read_sim_settings(const QString &path)
{
    const QSettings file(path, QSettings::IniFormat);
    ZOR_sim_settings settings;
    // Levels are read upwards, so a password listed under several counts with the highest.
    for (int level = 1; level <= 4; ++level) {
        const QStringList passwords = file.value(QStringLiteral("levels/level%1").arg(level)).toStringList();
        // Blank entries are left out, else a request without a password could match one and gain
        // its level.
        for (const QString &password : passwords)
            if (!password.trimmed().isEmpty())
                settings.access.levels.insert(password.trimmed(), level);
    }
    settings.access.unknown_level = file.value(QStringLiteral("levels/unknown"), 1).toInt();
    // A blank longitude counts as not set; advance_to then takes the planner's own sidereal time.
    const QVariant longitude = file.value(QStringLiteral("site/longitude"));
    if (longitude.isValid() && !longitude.toString().trimmed().isEmpty())
        settings.longitude_deg = longitude.toDouble();
    ZOR_sim_limits &limits = settings.limits;
    // The file gives degrees, the limits are in arcseconds: 0.5 becomes 1800. The default is
    // divided first so that the multiplication restores it.
    limits.max_speed_a = file.value(QStringLiteral("mount/speed_a"), limits.max_speed_a / 3600).toDouble() * 3600;
    limits.max_speed_z = file.value(QStringLiteral("mount/speed_z"), limits.max_speed_z / 3600).toDouble() * 3600;
    limits.acceleration = file.value(QStringLiteral("mount/acceleration"), limits.acceleration / 3600).toDouble() * 3600;
    return settings;
}

double greenwich_sidereal_time(qint64 utc_ms)
{
    // Days since J2000.0 (2000 January 1, 12h UT) and the usual linear formula.
    const double days = (double(utc_ms) / 86400000.0 + 2440587.5) - 2451545.0;
    const double hours = std::fmod(18.697374558 + 24.06570982441908 * days, 24.0);
    // fmod keeps the sign, so times before 2000 can come out negative and need a day added. The
    // result is in seconds, from 0 up to 86400.
    return (hours < 0 ? hours + 24 : hours) * 3600;
}

// "Cmd=Stop&Pass=abc" becomes "Cmd=Stop&Pass=****". The item must begin the query or follow "&",
// so a longer key that ends in Pass is left alone.
QString masked_query(const QString &raw_query)
{
    static const QRegularExpression pass_item(QStringLiteral("(^|&)(Pass=)[^&]*"));
    QString masked = raw_query;
    return masked.replace(pass_item, QStringLiteral("\\1\\2****"));
}

ZOR_sim_service::ZOR_sim_service(const ZOR_sim_settings &settings)
    : settings(settings), telescope(settings.limits)
{
}

// Moves the mount up to utc_ms and returns the local sidereal time in seconds. The caller must
// hold the mutex, as this changes last_ms and the telescope.
double ZOR_sim_service::advance_to(qint64 utc_ms)
{
    // Apparent sidereal time, which the hour angle of a place of date takes.
    const double instant = double(utc_ms) / 1000;
    // One degree of longitude is 240 seconds of time, so 30 degrees add 7200. The two extra days
    // keep the sum positive for western, negative longitudes before fmod.
    const double local =
        settings.longitude_deg
            ? std::fmod(greenwich_sidereal_time(utc_ms) + *settings.longitude_deg * 240
                            + equation_of_equinoxes_sec(instant) + 2 * seconds_per_day,
                        seconds_per_day)
            : apparent_sidereal_time_at_instant(instant);
    // The first request only sets the starting time. If the clock is set back, the mount stands
    // still until the time passes the latest one seen, which last_ms keeps.
    if (last_ms >= 0 && utc_ms > last_ms)
        telescope.advance((utc_ms - last_ms) / 1000.0, local);
    last_ms = std::max(last_ms, utc_ms);
    return local;
}

int ZOR_sim_service::level_of(const QString &password) const
{
    return settings.access.levels.value(password, settings.access.unknown_level);
}

// Answers whatever the password is; the level is only reported. Sidereal time goes out in hours, A
// and Z in degrees, while the speeds are passed on unscaled.
QByteArray ZOR_sim_service::state_reply(const QString &raw_query, qint64 utc_ms)
{
    QMutexLocker lock(&mutex);
    const double sidereal = advance_to(utc_ms);
    const QUrlQuery query(raw_query);
    ZOR_place pointing;
    telescope.pointing(sidereal, pointing.ra_sec, pointing.decl_arcsec);
    // Where the mount points, of date, reported as J2000 coordinates.
    const ZOR_place j2000 = ZOR_apparent_places(double(utc_ms) / 1000).j2000_of(pointing).value_or(pointing);
    const ZOR_sim_target &target = telescope.target();
    return lines({QStringLiteral("State=Ok"),
                  QStringLiteral("Level=%1").arg(level_of(item(query, QStringLiteral("Pass")))),
                  QStringLiteral("Stime=") + number(sidereal / 3600, 6),
                  QStringLiteral("TelMode=") + telescope.mode(),
                  QStringLiteral("A=") + number(telescope.a() / 3600, 6),
                  QStringLiteral("Z=") + number(telescope.z() / 3600, 6),
                  QStringLiteral("VA=") + number(telescope.va(), 2),
                  QStringLiteral("VZ=") + number(telescope.vz(), 2),
                  QStringLiteral("offA=") + number(target.off_a, 1),
                  QStringLiteral("offZ=") + number(target.off_z, 1),
                  QStringLiteral("ra2000=") + QString::fromLatin1(format_hms(j2000.ra_sec)),
                  QStringLiteral("dec2000=") + QString::fromLatin1(format_dms(j2000.decl_arcsec)),
                  QStringLiteral("PA=0.0"),
                  QStringLiteral("P2=0.0")});
}

QByteArray ZOR_sim_service::command_reply(const QString &raw_query, qint64 utc_ms)
{
    QMutexLocker lock(&mutex);
    const double sidereal = advance_to(utc_ms);
    const QUrlQuery query(raw_query);
    const QString command = item(query, QStringLiteral("Cmd"));
    const int level = level_of(item(query, QStringLiteral("Pass")));
    const QString state = QStringLiteral("State=Ok");

    // Zero marks an unknown command, which is reported before the password's level is looked at.
    const int needed = command == QLatin1String("Send") ? 2
                       : command == QLatin1String("Slew") || command == QLatin1String("Stop") ? 4
                                                                                              : 0;
    if (needed == 0)
        return lines({QStringLiteral("Unknown command <%1>").arg(command), state});
    if (level < needed)
        return lines({QStringLiteral("Access denied: %1 needs level %2, the password gives %3")
                          .arg(command).arg(needed).arg(level),
                      state});
    // Handled before the coordinates are read, so a Stop needs none, and the stored target
    // remains.
    if (command == QLatin1String("Stop")) {
        telescope.stop();
        return lines({QStringLiteral("Stopping the telescope"), state});
    }

    const QString ra_text = item(query, QStringLiteral("RA"));
    const QString dec_text = item(query, QStringLiteral("Dec"));
    ZOR_sim_target target;
    // Both coordinates must be absent: with only one given, the checks below refuse the other as
    // wrong. The same happens to a bare Slew when nothing is stored. The stored target is already
    // of date and is not converted again.
    if (command == QLatin1String("Slew") && ra_text.isEmpty() && dec_text.isEmpty() && has_stored) {
        // A slew without coordinates goes to the target sent before.
        target = stored;
    } else {
        if (!valid_sexagesimal(ra_text, false))
            return lines({QStringLiteral("Refused: wrong R.A. <%1>").arg(ra_text), state});
        if (!valid_sexagesimal(dec_text, true))
            return lines({QStringLiteral("Refused: wrong Decl. <%1>").arg(dec_text), state});
        target.ra_sec = parse_hms(ra_text);
        target.decl_arcsec = parse_dms(dec_text);
        // An absent or unreadable offset counts as 0.
        target.off_a = item(query, QStringLiteral("offA")).toDouble();
        target.off_z = item(query, QStringLiteral("offZ")).toDouble();
        target.name = item(query, QStringLiteral("Name"));
        target.epoch = item(query, QStringLiteral("Epoch"));
        target = of_date(target, double(utc_ms) / 1000);
    }
    double a = 0;
    double z = 0;
    ZOR_sim_telescope::target_position(target, sidereal, a, z);
    const QString where = QStringLiteral("A=%1 Z=%2 deg").arg(number(a / 3600, 2), number(z / 3600, 2));
    const QString label = target.name.isEmpty() ? QStringLiteral("object") : target.name;
    // Checked for Send and Slew alike, with the current sidereal time: a target stored inside the
    // zone may have left it by the time of the Slew.
    if (!telescope.in_working_zone(z))
        return lines({QStringLiteral("Refused: %1 at %2 is outside the working zone Z=5..80 deg")
                          .arg(label, where),
                      state});
    if (command == QLatin1String("Slew")) {
        telescope.slew(target, sidereal);
        return lines({QStringLiteral("Pointing to %1 at %2").arg(label, where), state});
    }
    // Only Send gets here, so a Slew with its own coordinates leaves the stored target as it was.
    // The reply repeats the coordinates as received, not the place of date that is stored.
    stored = target;
    has_stored = true;
    return lines({QStringLiteral("Target %1 stored: RA=%2 Dec=%3").arg(label, ra_text, dec_text), state});
}
