/*
 * Checks air mass, parallactic angle and rates of motion against values had another way, first at
 * single hour angles and then through searches over time. Hour angle and right ascension are
 * passed in seconds of time, declination in arcseconds and instants in seconds since 1970, while
 * the data tables use hours and degrees; a factor of 3600 converts either. The zone tests ask
 * target_visibility for the intervals in the zone, pass those on to the search, and check the
 * value and the instant it finds.
 */
#include "astro/angles.h"
#include "astro/site.h"
#include "plan/altaz_figures.h"
#include "plan/sky_clock.h"
#include "plan/visibility.h"

#include <QtTest>

#include <cmath>

namespace {

const double degree = M_PI / 180;
const double latitude = site_latitude_degrees() * degree;
// The turning of the sky per second of clock time, about 0.00418 degrees. It is slightly more than
// 360 degrees a day, because a sidereal day is shorter than a solar one.
const double omega_degrees_per_second = 360 * sidereal_seconds_per_solar_second / seconds_per_day;
// 2027-01-15 00:00 UTC.
const double night = 1799971200;

double hours_to_seconds(double hours)
{
    return hours * 3600;
}

// The angle between +180 and −180 that a difference of two angles in degrees stands for.
double wrapped(double degrees)
{
    // Without this a small step across the jump would look huge: from 179.99 to −179.99 the
    // difference is −359.98, which becomes 0.02.
    return std::remainder(degrees, 360.0);
}

// q from the spherical triangle pole–zenith–target: the sine rule and the
// cosine rule for its two sides, not the tangent formula the program uses.
double triangle_parallactic_degrees(double hour_angle_hours, double decl_degrees)
{
    const double h = hour_angle_hours * 15 * degree;
    const double d = decl_degrees * degree;
    const double cos_z = std::sin(latitude) * std::sin(d) + std::cos(latitude) * std::cos(d) * std::cos(h);
    // Z runs from 0 to 180 degrees, so its sine is never negative and the positive root is right.
    // It is 0 at the zenith, as cos δ is at a pole, and q is undefined there; the hour angles and
    // declinations given must keep away from both.
    const double sin_z = std::sqrt(1 - cos_z * cos_z);
    const double sin_q = std::sin(h) * std::cos(latitude) / sin_z;
    const double cos_q = (std::sin(latitude) - cos_z * std::sin(d)) / (sin_z * std::cos(d));
    // Sine and cosine together fix the quadrant; from the sine alone 30 and 150 degrees would look
    // the same.
    return std::atan2(sin_q, cos_q) / degree;
}

// A and Z by the program's own horizontal formula, in degrees.
ZOR_horizontal place_at(double hour_angle_sec, double decl_arcsec)
{
    // After the division the fields hold degrees, although their names still say arcseconds.
    ZOR_horizontal place = horizontal_coords_at(0, decl_arcsec, hour_angle_sec);
    place.a_arcsec /= 3600;
    place.z_arcsec /= 3600;
    return place;
}

// The tolerance is a fraction of the expected value, so an expected 0 allows no difference at all.
// A found value that is not a number fails too, since the comparison is then false. A failure is
// recorded but returns from this helper alone; the calling test goes on.
void compare_relative(double found, double expected, double tolerance, const char *what)
{
    QVERIFY2(std::fabs(found - expected) <= tolerance * std::fabs(expected),
             qPrintable(QStringLiteral("%1: %2 against %3").arg(QLatin1String(what)).arg(found, 0, 'g', 10).arg(expected, 0, 'g', 10)));
}

} // namespace

// Air mass, parallactic angle, field rotation and the axes' speeds against
// independent values: published air masses, the spherical triangle, and
// numerical derivatives of the program's own A and Z and of q.
class TestAltazFigures : public QObject
{
    Q_OBJECT

private slots:
    void airmass_as_published_data();
    void airmass_as_published();
    void parallactic_angle_data();
    void parallactic_angle();
    void rates_are_the_derivatives_data();
    void rates_are_the_derivatives();
    void azimuth_speed_at_transit_data();
    void azimuth_speed_at_transit();
    void fastest_azimuth_in_the_zone_data();
    void fastest_azimuth_in_the_zone();
    void fastest_azimuth_near_the_zenith();
    void least_airmass_in_the_zone_data();
    void least_airmass_in_the_zone();
};

void TestAltazFigures::airmass_as_published_data()
{
    QTest::addColumn<double>("z_degrees");
    QTest::addColumn<double>("expected");   // Kasten & Young (1989), to four figures
    // Slightly below 1 even at the zenith, where sec Z is exactly 1.
    QTest::newRow("zenith") << 0.0 << 0.9997;
    QTest::newRow("60°") << 60.0 << 1.994;
    QTest::newRow("80°") << 80.0 << 5.586;
    QTest::newRow("85°") << 85.0 << 10.31;
    // Finite here, where sec Z would grow without limit.
    QTest::newRow("horizon") << 90.0 << 37.92;
}

void TestAltazFigures::airmass_as_published()
{
    QFETCH(double, z_degrees);
    QFETCH(double, expected);
    const std::optional<double> found = airmass(z_degrees);
    QVERIFY(found);
    // The tolerance covers the rounding of the table: 10.31 may be off by 0.005, a fraction of
    // 0.00049.
    compare_relative(*found, expected, 0.0005, "air mass");
    // Near the zenith the plane-parallel sec Z holds to a few thousandths.
    if (z_degrees <= 60)
        QVERIFY(std::fabs(*found - 1 / std::cos(z_degrees * degree)) < 0.01);
    // The sum is 90.01 degrees or more for each row, which is below the horizon, and airmass then
    // returns an empty optional.
    QVERIFY(!airmass(z_degrees + 90.01));
}

void TestAltazFigures::parallactic_angle_data()
{
    QTest::addColumn<double>("hour_angle_hours");
    QTest::addColumn<double>("decl_degrees");
    const double zenith_decl = site_latitude_degrees();
    // Seven declinations by eight hour angles give 56 rows. The two beside the zenith miss it by
    // 0.3 degrees, and 89.99 stays short of the pole. Hour angle 0 is left out, as the sign of q
    // is tested and has no meaning on the meridian.
    for (const double decl : {-40.0, 0.0, 30.0, zenith_decl - 0.3, zenith_decl + 0.3, 70.0, 89.99})
        for (const double hours : {-11.0, -6.0, -2.0, -0.01, 0.01, 2.0, 6.0, 11.0})
            QTest::newRow(qPrintable(QStringLiteral("H %1 h, δ %2°").arg(hours).arg(decl))) << hours << decl;
}

void TestAltazFigures::parallactic_angle()
{
    QFETCH(double, hour_angle_hours);
    QFETCH(double, decl_degrees);
    const double found = altaz_figures(hours_to_seconds(hour_angle_hours), decl_degrees * 3600).parallactic_degrees;
    QVERIFY(found >= -180 && found <= 180);
    const double expected = triangle_parallactic_degrees(hour_angle_hours, decl_degrees);
    // Near ±180 degrees the two may differ by a whole turn: 179.999999 and −179.999999 are really
    // 0.000002 apart, so the difference is wrapped before it is tested.
    QVERIFY2(std::fabs(wrapped(found - expected)) < 1e-5,
             qPrintable(QStringLiteral("%1 against %2").arg(found, 0, 'f', 8).arg(expected, 0, 'f', 8)));
    // Negative east of the meridian, positive west.
    QCOMPARE(found > 0, hour_angle_hours > 0);
}

void TestAltazFigures::rates_are_the_derivatives_data()
{
    QTest::addColumn<double>("hour_angle_hours");
    QTest::addColumn<double>("decl_degrees");
    const double zenith_decl = site_latitude_degrees();
    // The two declinations beside the zenith pass it at 4 and 6 degrees; much nearer, A and q turn
    // so fast that a difference over a second is a poor derivative. Hour angle 0 is missing
    // because dh/dt is 0 there, and a relative tolerance would then allow nothing.
    for (const double decl : {-30.0, 10.0, zenith_decl - 4, zenith_decl + 6, 75.0})
        for (const double hours : {-7.0, -3.0, -0.5, 0.2, 1.0, 4.0, 9.0})
            QTest::newRow(qPrintable(QStringLiteral("H %1 h, δ %2°").arg(hours).arg(decl))) << hours << decl;
}

// Central differences over ±0.5 s of the computer's clock.
void TestAltazFigures::rates_are_the_derivatives()
{
    QFETCH(double, hour_angle_hours);
    QFETCH(double, decl_degrees);
    const double hour_angle = hours_to_seconds(hour_angle_hours);
    const double decl = decl_degrees * 3600;
    const double dt = 0.5;
    // While the clock moves 0.5 s the hour angle moves about 0.50137 sidereal seconds. Dividing by
    // 2 dt therefore gives rates per second of the clock.
    const double step = dt * sidereal_seconds_per_solar_second;   // of the hour angle
    const ZOR_altaz_figures figures = altaz_figures(hour_angle, decl);
    const ZOR_horizontal before = place_at(hour_angle - step, decl);
    const ZOR_horizontal after = place_at(hour_angle + step, decl);
    // q may jump between +180 and −180 within the step, hence the wrapping; the factor 60 turns
    // degrees a second into degrees a minute.
    const double q_rate = wrapped(altaz_figures(hour_angle + step, decl).parallactic_degrees
                                  - altaz_figures(hour_angle - step, decl).parallactic_degrees)
                          / (2 * dt) * 60;
    compare_relative(figures.field_rotation_degrees_per_minute, q_rate, 0.001, "dq/dt");
    compare_relative(figures.azimuth_degrees_per_second, wrapped(after.a_arcsec - before.a_arcsec) / (2 * dt), 0.001,
                     "dA/dt");
    // The minus sign is needed because altitude is 90 degrees less Z and rises as Z falls.
    compare_relative(figures.altitude_degrees_per_second, -(after.z_arcsec - before.z_arcsec) / (2 * dt), 0.001,
                     "dh/dt");
    QVERIFY(std::fabs(figures.z_degrees - place_at(hour_angle, decl).z_arcsec) < 1e-6);
}

void TestAltazFigures::azimuth_speed_at_transit_data()
{
    QTest::addColumn<double>("decl_degrees");
    const double zenith_decl = site_latitude_degrees();
    QTest::newRow("low in the south") << -20.0;
    QTest::newRow("10° south of the zenith") << zenith_decl - 10;
    QTest::newRow("5°10′ south of the zenith") << zenith_decl - (5 + 10.0 / 60);
    QTest::newRow("1° north of the zenith") << zenith_decl + 1;
    QTest::newRow("circumpolar") << 80.0;
}

// At transit |dA/dt| = ω cos δ / sin z_min.
void TestAltazFigures::azimuth_speed_at_transit()
{
    QFETCH(double, decl_degrees);
    // At transit the target is on the meridian, so its distance from the zenith is the plain
    // difference of latitude and declination.
    const double z_min = std::fabs(site_latitude_degrees() - decl_degrees) * degree;
    const double expected = omega_degrees_per_second * std::cos(decl_degrees * degree) / std::sin(z_min);
    // The azimuth turns one way for a target south of the zenith and the other way for one north
    // of it, so the sizes are compared without their sign.
    compare_relative(std::fabs(altaz_figures(0, decl_degrees * 3600).azimuth_degrees_per_second), expected, 1e-6,
                     "at transit");
}

void TestAltazFigures::fastest_azimuth_in_the_zone_data()
{
    QTest::addColumn<double>("decl_degrees");
    QTest::addColumn<double>("ra_hours");
    const double zenith_decl = site_latitude_degrees();
    QTest::newRow("low in the south") << -25.0 << 3.0;
    // Passes 2 degrees from the zenith, inside the edge at 5 degrees that
    // least_airmass_in_the_zone_data expects, so the transit is not in the zone. The next row
    // passes at 7 degrees and keeps its transit.
    QTest::newRow("through the blind spot") << zenith_decl - 2 << 7.0;
    QTest::newRow("just north of the blind spot") << zenith_decl + 7 << 12.0;
    QTest::newRow("north of the zenith") << 60.0 << 18.0;
    QTest::newRow("circumpolar") << 78.0 << 22.0;
    QTest::newRow("on the equator") << 0.0 << 1.5;
}

// Against a plain scan of the numerical dA/dt every second in the zone over 36 h.
void TestAltazFigures::fastest_azimuth_in_the_zone()
{
    QFETCH(double, decl_degrees);
    QFETCH(double, ra_hours);
    const double ra = ra_hours * 3600;
    const double decl = decl_degrees * 3600;
    const double to = night + 36 * 3600;
    const ZOR_planner_clock clock;
    const ZOR_visibility visibility = target_visibility(ra, decl, night, to, clock);
    const std::optional<ZOR_figure_at> fastest = fastest_azimuth_in_zone(ra, decl, visibility.in_zone, night, to, clock);
    QVERIFY(fastest);
    double scanned = 0;
    // 129601 instants, both ends included. Whole seconds of this size are exact in a double, so
    // the loop gathers no rounding error.
    for (double t = night; t <= to; t += 1) {
        if (!interval_at(visibility.in_zone, t))
            continue;
        const double hour_angle = clock.sidereal_at(t) - ra;
        // Half a sidereal second either way makes one sidereal second, about 0.99727 s of the
        // clock. Dividing by that gives the rate per clock second, as the search reports it.
        const double a_rate = wrapped(place_at(hour_angle + 0.5, decl).a_arcsec - place_at(hour_angle - 0.5, decl).a_arcsec)
                              / (1 / sidereal_seconds_per_solar_second);
        scanned = std::max(scanned, std::fabs(a_rate));
    }
    // The scan may miss the very top by a little; it never exceeds it.
    QVERIFY2(fastest->value >= scanned * (1 - 1e-4) && fastest->value <= scanned * 1.002,
             qPrintable(QStringLiteral("%1 against a scan's %2").arg(fastest->value).arg(scanned)));
    // The search may return the end of an interval itself, for instance where the target enters
    // the blind spot. An end is accepted on its own, whether or not interval_at counts it as
    // inside.
    const bool at_an_end = std::any_of(visibility.in_zone.cbegin(), visibility.in_zone.cend(),
                                       [&](const ZOR_interval &zone) { return zone.end == fastest->instant; });
    QVERIFY(interval_at(visibility.in_zone, fastest->instant) || at_an_end);
}

// A target passing 5°10′ south of the zenith turns the azimuth fastest at
// its transit, ω cos δ / sin 5°10′ (about 2.2° a minute).
void TestAltazFigures::fastest_azimuth_near_the_zenith()
{
    // 5°10′ is 5.1667 degrees, just outside a blind spot of 5 degrees, so the transit itself is in
    // the zone and the formula for it applies.
    const double decl_degrees = site_latitude_degrees() - (5 + 10.0 / 60);
    const double ra = 5 * 3600;
    const double to = night + 24 * 3600;
    const ZOR_planner_clock clock;
    const ZOR_visibility visibility = target_visibility(ra, decl_degrees * 3600, night, to, clock);
    const std::optional<ZOR_figure_at> fastest =
        fastest_azimuth_in_zone(ra, decl_degrees * 3600, visibility.in_zone, night, to, clock);
    QVERIFY(fastest);
    compare_relative(fastest->value,
                     omega_degrees_per_second * std::cos(decl_degrees * degree) / std::sin((5 + 10.0 / 60) * degree),
                     1e-6, "fastest");
    // Sidereal time less right ascension is the hour angle. The remainder drops whole turns, so
    // 86399.999 counts as −0.001, and the instant found must lie within 0.01 sidereal seconds of
    // transit.
    QVERIFY(std::fabs(std::remainder(clock.sidereal_at(fastest->instant) - ra, seconds_per_day)) < 0.01);
    QVERIFY(std::fabs(fastest->instant - visibility.culmination) < 2);
}

void TestAltazFigures::least_airmass_in_the_zone_data()
{
    QTest::addColumn<double>("decl_degrees");
    QTest::addColumn<double>("least_z_degrees");
    const double zenith_decl = site_latitude_degrees();
    QTest::newRow("low in the south: at transit") << -20.0 << zenith_decl + 20;
    QTest::newRow("north of the zenith: at transit") << 60.0 << 60 - zenith_decl;
    // The transit at 2 degrees is outside the zone, so the least distance still inside is the
    // edge, 5 degrees.
    QTest::newRow("through the blind spot: at its edge") << zenith_decl - 2 << 5.0;
}

void TestAltazFigures::least_airmass_in_the_zone()
{
    QFETCH(double, decl_degrees);
    QFETCH(double, least_z_degrees);
    const double ra = 9 * 3600;
    const double to = night + 24 * 3600;
    const ZOR_planner_clock clock;
    const ZOR_visibility visibility = target_visibility(ra, decl_degrees * 3600, night, to, clock);
    const std::optional<ZOR_figure_at> least =
        least_airmass_in_zone(ra, decl_degrees * 3600, visibility.in_zone, night, to, clock);
    QVERIFY(least);
    // Air mass grows with Z, so the least one belongs to the least Z in the zone. The optional is
    // read directly, which needs a distance of no more than 90 degrees.
    compare_relative(least->value, *airmass(least_z_degrees), 1e-4, "least air mass");
    // Checks the instant as well as the value: the target has to stand at that distance at the
    // time returned.
    QVERIFY(std::fabs(altaz_figures_at(ra, decl_degrees * 3600, least->instant, clock).z_degrees - least_z_degrees) < 0.01);
    // None when the target never enters the zone in the time asked.
    QVERIFY(!least_airmass_in_zone(ra, -60 * 3600, target_visibility(ra, -60 * 3600, night, to, clock).in_zone, night,
                                   to, clock));
}

// No window is needed, so the tests run with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestAltazFigures)
#include "test_altaz_figures.moc"
