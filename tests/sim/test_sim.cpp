/*
 * Tests the telescope simulator inside one process, without network or real waiting. The mount is
 * driven directly in steps of 0.1 s with sidereal times made up by the test, while the service is
 * given query strings and the UTC instant in milliseconds, and its text replies are taken apart.
 * Tests that need a mount or a service build their own, so they do not depend on each other's
 * order. The last test sets the program's wall clock by hand and checks that the visibility
 * planner and the simulated telescope agree on when a target leaves the working zone.
 */
#include "sim_service.h"
#include "sim_telescope.h"

#include "astro/angles.h"
#include "astro/apparent.h"
#include "base/wall_clock.h"
#include "plan/sky_clock.h"
#include "plan/visibility.h"

#include "reference_precession.h"

#include <QtTest>

#include <cmath>

namespace {

const qint64 j2000_ms = 946728000000;   // 2000-01-01 12:00:00 UTC

ZOR_sim_settings test_settings()
{
    ZOR_sim_settings settings;
    // Passwords are the keys and levels the values. An unknown or absent password falls back to
    // the level below, which is 1 here.
    settings.access.levels = {{"one", 1}, {"two", 2}, {"four", 4}};
    settings.access.unknown_level = 1;
    // A real site's clock, so that the times below are the Greenwich ones.
    settings.longitude_deg = 0.0;
    return settings;
}

// Turns a reply of key=value lines into a map, cutting at the first equals sign: "Level=4" gives
// the key Level and the value 4. Lines without a key or an equals sign are dropped, and a repeated
// key keeps its last value.
QMap<QString, QString> reply_values(const QByteArray &reply)
{
    QMap<QString, QString> values;
    for (const QByteArray &line : reply.split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return values;
}

// A target on the meridian at the given sidereal time.
ZOR_sim_target meridian_target(double sidereal, double decl_deg)
{
    // Right ascension equal to the sidereal time means hour angle zero. Both are in seconds of
    // time, while the declination is in arc seconds, so 20° becomes 72000.
    ZOR_sim_target target;
    target.ra_sec = sidereal;
    target.decl_arcsec = decl_deg * 3600;
    return target;
}

} // namespace

class TestSim : public QObject
{
    Q_OBJECT

private slots:
    void sidereal_time_data();
    void sidereal_time();
    void slew_reaches_target_then_tracks();
    void slew_outside_zone_refused_data();
    void slew_outside_zone_refused();
    void stop_decelerates();
    void state_reply_levels_data();
    void state_reply_levels();
    void command_levels_data();
    void command_levels();
    void plus_sign_kept();
    void slew_without_coordinates_uses_sent_target();
    void log_masks_password_data();
    void log_masks_password();
    void settings_file();
    void program_clock_by_default();
    void planner_and_telescope_agree_at_the_zone_edge_data();
    void planner_and_telescope_agree_at_the_zone_edge();
};

void TestSim::sidereal_time_data()
{
    QTest::addColumn<qint64>("utc_ms");
    QTest::addColumn<double>("hours");
    // The expected value is 18:41:50.55 written in hours.
    QTest::newRow("J2000.0") << j2000_ms << 18.697374558;
    // One solar day later the sidereal clock has gained 3 min 56.56 s.
    QTest::newRow("a day later") << j2000_ms + 86400000 << 18.697374558 + 0.06570982441908;
    // Reference: the IAU 1982 expression from 0h UT plus the UT hours, evaluated separately.
    QTest::newRow("2024-03-05 21:07:09 UTC") << qint64(1709672829000) << 8.059260;
}

void TestSim::sidereal_time()
{
    QFETCH(qint64, utc_ms);
    QFETCH(double, hours);
    // The function returns seconds of time. The tolerance of 0.001 h is 3.6 s, and the difference
    // is not wrapped at 24 h.
    const double got = greenwich_sidereal_time(utc_ms) / 3600;
    QVERIFY2(std::fabs(got - hours) < 1e-3, qPrintable(QStringLiteral("%1 h").arg(got, 0, 'f', 6)));
}

void TestSim::slew_reaches_target_then_tracks()
{
    ZOR_sim_limits limits;
    ZOR_sim_telescope mount(limits);
    double sidereal = 30000;
    // A right ascension 1800 s below the sidereal time puts the target half an hour west of the
    // meridian, so both axes have to move.
    QVERIFY(mount.slew(meridian_target(sidereal - 1800, 20), sidereal));
    QCOMPARE(mount.mode(), QStringLiteral("Pointing"));
    double peak_a = 0;
    double peak_z = 0;
    // At most 600 steps of 0.1 s, so a slew that has not ended after a simulated minute fails the
    // check for Tracking below.
    for (int i = 0; i < 600 && mount.mode() == QLatin1String("Pointing"); ++i) {
        sidereal += 0.1;
        mount.advance(0.1, sidereal);
        peak_a = std::max(peak_a, std::fabs(mount.va()));
        peak_z = std::max(peak_z, std::fabs(mount.vz()));
    }
    QCOMPARE(mount.mode(), QStringLiteral("Tracking"));
    // Speeds are in arc seconds per second; the small allowance is for rounding only.
    QVERIFY2(peak_a <= limits.max_speed_a + 1e-6, qPrintable(QString::number(peak_a)));
    QVERIFY2(peak_z <= limits.max_speed_z + 1e-6, qPrintable(QString::number(peak_z)));
    QVERIFY(peak_z > 1000);   // it really slewed

    // Tracking follows the sky: the mount stays on the target as time passes.
    for (int i = 0; i < 100; ++i) {
        sidereal += 0.1;
        mount.advance(0.1, sidereal);
    }
    double a = 0;
    double z = 0;
    // Works out anew where the target stands at the final sidereal time, so the mount is compared
    // with the moved sky and not with the place where the slew ended.
    ZOR_sim_telescope::target_position(mount.target(), sidereal, a, z);
    QVERIFY(std::fabs(mount.a() - a) < 1);
    QVERIFY(std::fabs(mount.z() - z) < 1);
    QVERIFY(std::fabs(mount.va()) > 0.1);   // sidereal motion
    double ra = 0;
    double dec = 0;
    // The way back from the axes to the sky must return the coordinates that were sent: 28200 s of
    // right ascension and 72000 arc seconds of declination.
    mount.pointing(sidereal, ra, dec);
    QVERIFY2(std::fabs(ra - (30000 - 1800)) < 1 && std::fabs(dec - 20 * 3600) < 1,
             qPrintable(QStringLiteral("%1 %2").arg(ra).arg(dec)));
}

void TestSim::slew_outside_zone_refused_data()
{
    QTest::addColumn<double>("decl_deg");
    // On the meridian Z is the latitude of 43.65° less the declination: 40° gives 3.65°, under the
    // lower limit of 5°, and -40° gives 83.65°, over the upper limit of 80°.
    QTest::newRow("too close to the zenith") << 40.0;
    QTest::newRow("too low") << -40.0;
}

void TestSim::slew_outside_zone_refused()
{
    QFETCH(double, decl_deg);
    ZOR_sim_telescope mount;
    // A refusal must leave the mount as it was, so the mode is checked as well as the result.
    QVERIFY(!mount.slew(meridian_target(30000, decl_deg), 30000));
    QCOMPARE(mount.mode(), QStringLiteral("Stopped"));
    // Still usable afterwards.
    QVERIFY(mount.slew(meridian_target(30000, 10), 30000));
}

void TestSim::stop_decelerates()
{
    ZOR_sim_limits limits;
    ZOR_sim_telescope mount(limits);
    double sidereal = 30000;
    // Two hours east of the meridian is far enough for the mount to be still slewing fast after
    // the 4 s simulated below.
    QVERIFY(mount.slew(meridian_target(sidereal + 7200, 0), sidereal));
    for (int i = 0; i < 40; ++i)
        mount.advance(0.1, sidereal += 0.1);
    const double speed = std::fabs(mount.va()) + std::fabs(mount.vz());
    // Without real speed at this point the check for slowing down would prove nothing.
    QVERIFY(speed > 1000);
    mount.stop();
    // A single step after stop() must show the mount still moving but slower: it brakes and does
    // not halt at once.
    mount.advance(0.1, sidereal += 0.1);
    QCOMPARE(mount.mode(), QStringLiteral("Stopping"));
    QVERIFY(std::fabs(mount.va()) + std::fabs(mount.vz()) < speed);
    // Braking has up to 10 simulated seconds, after which both speeds must be exactly zero.
    for (int i = 0; i < 100 && mount.mode() != QLatin1String("Stopped"); ++i)
        mount.advance(0.1, sidereal += 0.1);
    QCOMPARE(mount.mode(), QStringLiteral("Stopped"));
    QCOMPARE(mount.va(), 0.0);
    QCOMPARE(mount.vz(), 0.0);
}

void TestSim::state_reply_levels_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("level");
    QTest::newRow("level 4") << "Pass=four" << "4";
    QTest::newRow("level 2") << "Pass=two" << "2";
    // A wrong password and a missing one are answered alike, at the unknown level, and not with an
    // error.
    QTest::newRow("unknown password") << "Pass=nobody" << "1";
    QTest::newRow("no password") << "" << "1";
}

void TestSim::state_reply_levels()
{
    QFETCH(QString, query);
    QFETCH(QString, level);
    ZOR_sim_service service(test_settings());
    const QByteArray reply = service.state_reply(query, j2000_ms);
    // The first line and the final newline are fixed parts of the reply, checked on the raw bytes
    // because the map would lose them.
    QVERIFY(reply.startsWith("State=Ok\n"));
    QVERIFY(reply.endsWith('\n'));
    const auto values = reply_values(reply);
    QCOMPARE(values.value("Level"), level);
    QCOMPARE(values.value("TelMode"), QStringLiteral("Stopped"));
    // Apparent sidereal time, as a control system reports it: at J2000.0 the
    // mean 18:41:50.55 and the equation of the equinoxes, -0.85 s.
    QCOMPARE(values.value("Stime").toDouble(), 18.697138);
    // Only the presence of these keys is required here; a missing one is named in the failure
    // message.
    for (const char *key : {"A", "Z", "VA", "VZ", "offA", "offZ", "ra2000", "dec2000", "PA", "P2"})
        QVERIFY2(values.contains(key), key);
}

// The sidereal time at J2000.0 is 18:41:50.5, so R.A. 18:41:00 stands on the
// meridian, where Z = latitude - Decl. = 43.65 deg - Decl.
void TestSim::command_levels_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("first_line");   // a regular expression
    QTest::addColumn<QString>("mode");
    // The %20 must come back decoded, as the blank in "Star A" of the expected answers.
    const QString target = QStringLiteral("&RA=18:41:00&Dec=+30:00:00&Name=Star%20A");
    QTest::newRow("send at level 2") << "Pass=two" + target + "&Cmd=Send" << "^Target Star A stored: RA=18:41:00 Dec=\\+30:00:00$" << "Stopped";
    QTest::newRow("slew at level 2 refused") << "Pass=two" + target + "&Cmd=Slew" << "^Access denied: Slew needs level 4, the password gives 2$" << "Stopped";
    QTest::newRow("send at level 1 refused") << "Pass=one" + target + "&Cmd=Send" << "^Access denied: Send needs level 2, the password gives 1$" << "Stopped";
    // 43.65° - 30° gives Z = 13.65°, and the pattern leaves the last digit open. A depends on the
    // exact sidereal time, so any number is accepted.
    QTest::newRow("slew at level 4") << "Pass=four" + target + "&Cmd=Slew" << "^Pointing to Star A at A=-?[0-9.]+ Z=13.6[0-9] deg$" << "Pointing";
    // 43.65° + 50° gives Z = 93.65°, below the horizon. The level is sufficient, so the refusal
    // comes from the zone alone.
    QTest::newRow("outside the zone") << "Pass=four&RA=18:41:00&Dec=-50:00:00&Cmd=Slew"
        << "^Refused: object at A=-?[0-9.]+ Z=93.6[0-9] deg is outside the working zone Z=5..80 deg$" << "Stopped";
    // The declination is valid, so the message must name the right ascension, quoted as it was
    // sent.
    QTest::newRow("wrong R.A.") << "Pass=four&RA=18h&Dec=+1:0:0&Cmd=Slew" << "^Refused: wrong R.A. <18h>$" << "Stopped";
    QTest::newRow("unknown command") << "Pass=four&Cmd=Park" << "^Unknown command <Park>$" << "Stopped";
}

void TestSim::command_levels()
{
    QFETCH(QString, query);
    QFETCH(QString, first_line);
    QFETCH(QString, mode);
    ZOR_sim_service service(test_settings());
    // The first line answers the command and the second begins the usual state reply, for refused
    // and unknown commands too.
    const QList<QByteArray> lines = service.command_reply(query, j2000_ms).split('\n');
    QVERIFY2(QRegularExpression(first_line).match(QString::fromUtf8(lines.value(0))).hasMatch(),
             lines.value(0).constData());
    QCOMPARE(lines.value(1), QByteArray("State=Ok"));
    // Asked 100 ms later, so an accepted slew is still under way, while a refused one must have
    // left the telescope stopped. Reading the state needs no password.
    QCOMPARE(reply_values(service.state_reply(QString(), j2000_ms + 100)).value("TelMode"), mode);
}

void TestSim::plus_sign_kept()
{
    ZOR_sim_service service(test_settings());
    // "+" unencoded is a plus sign, not a blank; %2B is one too.
    for (const QString &dec : {QStringLiteral("+05:30:00"), QStringLiteral("%2B05:30:00")}) {
        // Form decoding would turn the bare plus into a blank and lose the sign. Both spellings
        // must give the same stored target, called "object" because no name is sent.
        const QByteArray reply = service.command_reply(
            QStringLiteral("Pass=two&RA=18:41:00&Dec=%1&Cmd=Send").arg(dec), j2000_ms);
        QVERIFY2(reply.startsWith("Target object stored: RA=18:41:00 Dec=+05:30:00\n"), reply.constData());
    }
}

void TestSim::slew_without_coordinates_uses_sent_target()
{
    ZOR_sim_service service(test_settings());
    QVERIFY(service.command_reply("Pass=four&RA=18:41:00&Dec=+30:00:00&Name=Kept&Cmd=Send", j2000_ms)
                .startsWith("Target Kept stored"));
    // This query has neither coordinates nor name, so both must come from the target that the same
    // service stored in the call before.
    const QByteArray reply = service.command_reply("Pass=four&Cmd=Slew", j2000_ms + 10);
    QVERIFY2(reply.startsWith("Pointing to Kept at "), reply.constData());
}

void TestSim::log_masks_password_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("masked");
    // The value is replaced up to the next ampersand by four stars whatever its length, so the log
    // does not tell how long the password is.
    QTest::newRow("first") << "Pass=secret&Cmd=Stop" << "Pass=****&Cmd=Stop";
    QTest::newRow("alone") << "Pass=a%20b" << "Pass=****";
    QTest::newRow("later") << "Cmd=Stop&Pass=x" << "Cmd=Stop&Pass=****";
    QTest::newRow("none") << "Cmd=Stop" << "Cmd=Stop";
    // Pass counts as a key only at the start or after an ampersand, not as the end of a longer
    // name.
    QTest::newRow("similar key kept") << "NoPass=1" << "NoPass=1";
}

void TestSim::log_masks_password()
{
    QFETCH(QString, query);
    QFETCH(QString, masked);
    QCOMPARE(masked_query(query), masked);
}

void TestSim::settings_file()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sim.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Several passwords for one level are separated by commas, and the blank after the comma is
    // not part of the password.
    file.write("[levels]\nlevel2=aa, bb\nlevel4=cc\nunknown=0\n[site]\nlongitude=15\n[mount]\nspeed_a=2\n");
    // Closing writes the buffered text to disk before the settings are read from the same path.
    file.close();
    const ZOR_sim_settings settings = read_sim_settings(path);
    QCOMPARE(settings.access.levels.value("aa"), 2);
    QCOMPARE(settings.access.levels.value("bb"), 2);
    QCOMPARE(settings.access.levels.value("cc"), 4);
    QCOMPARE(settings.access.unknown_level, 0);
    QCOMPARE(settings.longitude_deg, std::optional<double>(15.0));
    // The file gives degrees per second and the limits hold arc seconds per second: 2 becomes
    // 7200. The other axis is not in the file and must keep its default.
    QCOMPARE(settings.limits.max_speed_a, 7200.0);
    QCOMPARE(settings.limits.max_speed_z, ZOR_sim_limits().max_speed_z);

    // The shipped file gives every level a password of two or more characters.
    const ZOR_sim_settings shipped = read_sim_settings(QStringLiteral(ZOR_RUNTIME_DIR "/zor_tcs_sim.ini"));
    for (int level = 1; level <= 4; ++level) {
        // Looks the map up backwards, from a level to its passwords.
        const QStringList passwords = shipped.access.levels.keys(level);
        QVERIFY2(!passwords.isEmpty(), qPrintable(QString::number(level)));
        for (const QString &password : passwords)
            QVERIFY(password.size() >= 2);
    }
}

// Without a longitude the simulator reports the program's own sidereal clock
// (as apparent sidereal time), in whatever time zone both run (the test runs
// under several).
void TestSim::program_clock_by_default()
{
    ZOR_sim_settings settings = read_sim_settings(QStringLiteral(ZOR_RUNTIME_DIR "/zor_tcs_sim.ini"));
    QVERIFY(!settings.longitude_deg);
    ZOR_sim_service service(settings);
    // The instants fall in December and in July, so a zone with summer time is tried with both of
    // its offsets.
    for (const qint64 utc_ms : {qint64(1797543000000), qint64(1782900000000)}) {
        // The reply gives hours; in seconds of time the two clocks must agree within 0.01 s.
        const double reported = reply_values(service.state_reply(QString(), utc_ms)).value("Stime").toDouble() * 3600;
        // The program's clock read as apparent sidereal time, as the planner reads it.
        const double program = apparent_sidereal_time_at_instant(double(utc_ms) / 1000);
        QVERIFY2(std::fabs(reported - program) < 0.01,
                 qPrintable(QStringLiteral("%1 s against %2 s").arg(reported, 0, 'f', 3).arg(program, 0, 'f', 3)));
    }
}

void TestSim::planner_and_telescope_agree_at_the_zone_edge_data()
{
    QTest::addColumn<double>("hour_angle");   // hours, where the target stands when pointed at
    QTest::addColumn<double>("decl_deg");     // J2000
    QTest::addColumn<QString>("epoch");
    // An hour angle of 4.6 h is 69°. At latitude 43.65° and declination 0° that is about Z = 75°,
    // sinking, so the 80° limit is reached in roughly half an hour.
    QTest::newRow("sinking in the west") << 4.6 << 0.0 << "2000.0";
    QTest::newRow("sinking in the south") << 1.5 << -33.0 << "2000.0";
    QTest::newRow("an epoch of 1950") << 4.6 << 10.0 << "1950.0";
}

// A target pointed at shortly before it sinks below Z = 80°: the telescope
// tracks it until the instant the planner gives, within a second, and its
// reported position and J2000 coordinates are the planner's.
void TestSim::planner_and_telescope_agree_at_the_zone_edge()
{
    QFETCH(double, hour_angle);
    QFETCH(double, decl_deg);
    QFETCH(QString, epoch);
    const qint64 start_ms = 1797543000000;   // 2026-12-17 20:10 UTC
    double now = start_ms / 1000.0;
    // The clock function holds a reference to now, so assigning now later moves the program's
    // time.
    set_wall_clock([&] { return now; });
    // The real clock comes back when the test leaves, also when a failed check returns early;
    // otherwise later tests would run on the frozen one.
    const auto program_clock = qScopeGuard([] { set_wall_clock({}); });
    // No longitude is set, so the service follows the program's clock, which this test controls.
    ZOR_sim_settings settings;
    settings.access.levels = {{"four", 4}};
    ZOR_sim_service service(settings);

    const double sidereal = sidereal_time_at_instant(now);
    // The added day keeps the value positive before fmod: a sidereal time of 3600 s and 4.6 h give
    // 3600 - 16560 + 86400 = 73440 s, that is 20.4 h.
    const double ra = std::fmod(sidereal - hour_angle * 3600 + 86400, 86400);
    const QString query = QStringLiteral("Pass=four&RA=%1&Dec=%2&Epoch=%3&Cmd=Slew")
                              .arg(QString::fromLatin1(format_hms(ra)), QString::fromLatin1(format_dms(decl_deg * 3600)), epoch);
    const QByteArray pointed = service.command_reply(query, start_ms);
    QVERIFY2(pointed.startsWith("Pointing to"), pointed.constData());

    // The planner, on the telescope's clock, with the place of date.
    const double stime = reply_values(service.state_reply(QString(), start_ms)).value("Stime").toDouble() * 3600;
    ZOR_telescope_clock reported;
    // Pairs the wall time with the sidereal time the simulator reported for it, so the planner
    // counts on from the telescope's clock.
    reported.reported(now, stime);
    const ZOR_planner_clock telescope_clock(&reported);
    // The coordinates go through text and back, so the planner starts from the same rounded values
    // that the query carried.
    const ZOR_place target = *place_of_date(parse_hms(format_hms(ra)), parse_dms(format_dms(decl_deg * 3600)),
                                            epoch.toDouble(), now);
    const ZOR_visibility visibility = target_visibility(target.ra_sec, target.decl_arcsec, now, now + 86400, telescope_clock);
    QVERIFY(!visibility.in_zone.isEmpty());
    // The target is in the zone at the start, so the first interval is the current one and its end
    // is the moment of leaving.
    const double exit = visibility.in_zone.first().end;
    // At least 5 minutes leave time for the slew to end before the edge, and under 4 hours shows
    // that the target really sinks out rather than the day's search ending.
    QVERIFY2(exit - now > 300 && exit - now < 4 * 3600, qPrintable(QString::number(exit - now)));

    // Moves the program's clock before asking, so that the clock and the instant given to the
    // service agree. The two calls below go forward in time.
    const auto state_at = [&](double instant) {
        now = instant;
        return reply_values(service.state_reply(QString(), qint64(instant * 1000)));
    };
    // 1.5 s on either side of the predicted edge is close enough to catch a small disagreement
    // between the two calculations.
    const auto before = state_at(exit - 1.5);
    QCOMPARE(before.value("TelMode"), QStringLiteral("Tracking"));
    QVERIFY2(std::fabs(before.value("Z").toDouble() * 3600 - target_z_at(target.ra_sec, target.decl_arcsec, exit - 1.5, telescope_clock)) < 1,
             qPrintable(before.value("Z")));
    // Where it points, in J2000 coordinates: back to the target's own.
    const ZOR_place j2000 = precessed_by_iau1976(parse_hms(format_hms(ra)), parse_dms(format_dms(decl_deg * 3600)),
                                                 epoch.toDouble());
    // remainder takes the shorter way round the 24 h circle: 86399.99 s against 0 s is a
    // difference of 0.01 s, not of a whole day.
    QVERIFY(std::fabs(std::remainder(parse_hms(before.value("ra2000")) - j2000.ra_sec, 86400)) < 0.02);
    QVERIFY(std::fabs(parse_dms(before.value("dec2000")) - j2000.decl_arcsec) < 0.2);
    const auto after = state_at(exit + 1.5);
    // Just after the edge the mount may still be braking, so either mode is right.
    QVERIFY2(after.value("TelMode") == QLatin1String("Stopping") || after.value("TelMode") == QLatin1String("Stopped"),
             qPrintable(after.value("TelMode")));
}

// Builds only a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSim)
#include "test_sim.moc"
