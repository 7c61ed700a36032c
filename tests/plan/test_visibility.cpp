/*
 * Checks the visibility planner and the sidereal clock and Sun position beneath it against results
 * worked out independently here. Target intervals are compared with a brute scan that evaluates
 * zenith distance second by second, the Sun with almanac formulas and known equinoxes and
 * solstices, and the telescope's clock with offsets set in a table. Instants are seconds since
 * 1970 UTC as doubles, right ascensions are seconds of time and angles are arcseconds. Some tests
 * replace shared state, namely the local sidereal time or the wall clock, and set it back at their
 * end.
 */
#include "astro/apparent.h"
#include "astro/angles.h"
#include "astro/site.h"
#include "plan/sky_clock.h"
#include "plan/visibility.h"
#include "base/wall_clock.h"

#include <QDateTime>
#include <QtTest>

#include <cmath>

namespace {

// Kept in arcseconds so that it can serve directly as a declination: a target whose declination
// equals the latitude culminates at the zenith, and one 5° away culminates 5° from it.
const double latitude_arcsec = site_latitude_arcsec();
const double day = seconds_per_day;

double utc(int year, int month, int day_of_month, int hour, int minute)
{
    return double(QDateTime(QDate(year, month, day_of_month), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch());
}

// Z by the program's clock read as apparent sidereal time, as the planner
// reads it, the equation of the equinoxes taken at the instants' day: it changes by milliseconds in a day, and the scans call this a
// hundred thousand times.
double z_at(double ra_sec, double decl_arcsec, double instant)
{
    // No instant used here falls on day -1, so the first call always fills the cache. Later calls
    // recompute only when the UTC day number changes; a 24-hour scan starting at 04:10 does so at
    // its start and again at midnight.
    static double day_of_equation = -1;
    static double equation = 0;
    if (std::floor(instant / day) != day_of_equation) {
        day_of_equation = std::floor(instant / day);
        equation = equation_of_equinoxes_sec(instant);
    }
    return zenith_distance_at(ra_sec, decl_arcsec, sidereal_time_at_instant(instant) + equation);
}

// The intervals in which holds(t) is true, by a plain scan at one-second steps.
template<typename Test> QVector<ZOR_interval> scanned(double from, double to, Test holds)
{
    // An edge is noticed at the first sample after it, so starts and ends come out up to one
    // second late. An interval already open at the first sample starts at from, and one still open
    // at the last keeps the end it was given on opening, which is to.
    QVector<ZOR_interval> found;
    bool inside = false;
    for (double t = from; t <= to; t += 1) {
        const bool now = holds(t);
        if (now && !inside)
            found.append({t, to});
        else if (!now && inside)
            found.last().end = t;
        inside = now;
    }
    return found;
}

void compare_within_seconds(const QVector<ZOR_interval> &found, const QVector<ZOR_interval> &expected, double seconds)
{
    // The sizes must match before the loop, since both lists are indexed by the same i. A failed
    // check returns from this helper only; Qt still marks the running test as failed.
    QCOMPARE(found.size(), expected.size());
    for (int i = 0; i < found.size(); ++i) {
        QVERIFY2(std::fabs(found.at(i).start - expected.at(i).start) <= seconds,
                 qPrintable(QStringLiteral("start %1 against %2").arg(found.at(i).start, 0, 'f', 1).arg(expected.at(i).start, 0, 'f', 1)));
        QVERIFY2(std::fabs(found.at(i).end - expected.at(i).end) <= seconds,
                 qPrintable(QStringLiteral("end %1 against %2").arg(found.at(i).end, 0, 'f', 1).arg(expected.at(i).end, 0, 'f', 1)));
    }
}

// The Sun by the low-precision formulas of the astronomical almanacs (about
// 0.01°): an independent check of the sunset found through the library.
void almanac_sun(double instant, double &ra_sec, double &decl_arcsec)
{
    // Days since noon on 1 January 2000: that date begins 10957 days after the start of 1970, and
    // the half day brings it to noon.
    const double n = instant / day - 10957.5;
    const double rad = M_PI / 180;
    const double mean_longitude = 280.460 + 0.9856474 * n;
    const double anomaly = (357.528 + 0.9856003 * n) * rad;
    const double longitude = (mean_longitude + 1.915 * std::sin(anomaly) + 0.020 * std::sin(2 * anomaly)) * rad;
    const double obliquity = (23.439 - 0.0000004 * n) * rad;
    double ra = std::atan2(std::cos(obliquity) * std::sin(longitude), std::cos(longitude));
    // atan2 answers from -π to π, so a negative angle is moved up a full turn. The result then
    // lies within one day of time: π becomes 43200 s, and -π/2 becomes 3π/2, or 64800 s.
    if (ra < 0)
        ra += 2 * M_PI;
    ra_sec = ra * 43200 / M_PI;
    decl_arcsec = std::asin(std::sin(obliquity) * std::sin(longitude)) * 648000 / M_PI;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table for
// the slot it is named after, which then runs once for each row and reads it with QFETCH.
class TestVisibility : public QObject
{
    Q_OBJECT

private slots:
    void sidereal_clock_agrees();
    void zenith_distance_as_horizontal_coords();
    void target_cases_data();
    void target_cases();
    void zenith_passage_centred_on_transit();
    void entries_and_exits_match_a_scan_data();
    void entries_and_exits_match_a_scan();
    void sun_against_almanac_data();
    void sun_against_almanac();
    void sunset_and_twilight();
    void telescope_clock_data();
    void telescope_clock();
};

// The plot, the sky view and the "stime=" line read one clock.
void TestVisibility::sidereal_clock_agrees()
{
    for (const double instant : {utc(2024, 3, 5, 20, 7), utc(2026, 12, 17, 3, 30) + 0.75, utc(2023, 1, 2, 0, 0)}) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(instant * 1000)).toLocalTime();
        double difference = std::fabs(sidereal_time_at_instant(instant) - sidereal_time_at(local));
        // Both readings wrap at midnight, so the shorter way round counts: 86399.5 against 0.2
        // differs by 86399.3 at first, and by 0.7 after this.
        difference = std::min(difference, day - difference);
        // That clock counts whole seconds twice: solar, then sidereal.
        QVERIFY2(difference < 2.01, qPrintable(QString::number(difference)));
    }
}

void TestVisibility::zenith_distance_as_horizontal_coords()
{
    for (const double sidereal : {0.0, 12345.6, 80000.0}) {
        // horizontal_coords takes no time argument, so the sidereal time is handed to it through
        // this global, while zenith_distance_at gets the same value as a parameter.
        local_sidereal_time = sidereal;
        double a = 0;
        double z = 0;
        horizontal_coords(45296.7, 162754.5, a, z);
        QCOMPARE(zenith_distance_at(45296.7, 162754.5, sidereal), z);
    }
    local_sidereal_time = -1;
}

void TestVisibility::target_cases_data()
{
    QTest::addColumn<double>("decl_arcsec");
    QTest::addColumn<int>("zone_intervals");   // -1: at least one
    QTest::addColumn<bool>("always_in_zone");
    QTest::addColumn<bool>("blind_spot");
    QTest::newRow("near the pole") << 89 * 3600.0 << 1 << true << false;
    QTest::newRow("far south") << -60 * 3600.0 << 0 << false << false;
    // These two rows straddle the edge of the blind spot, with least zenith distances of 18005″
    // and 17995″. The 5″ margin is wider than the 3″ allowed for the least distance in the test,
    // so the site's rounding can't carry a row across the edge.
    QTest::newRow("culminates a hair above 5 degrees") << latitude_arcsec + 5 * 3600 + 5 << -1 << false << false;
    QTest::newRow("culminates a hair below 5 degrees") << latitude_arcsec + 5 * 3600 - 5 << -1 << false << true;
    QTest::newRow("through the zenith") << latitude_arcsec << -1 << false << true;
}

void TestVisibility::target_cases()
{
    QFETCH(double, decl_arcsec);
    QFETCH(int, zone_intervals);
    QFETCH(bool, always_in_zone);
    QFETCH(bool, blind_spot);
    const double from = utc(2026, 12, 17, 0, 0);
    const ZOR_visibility visibility = target_visibility(30000, decl_arcsec, from, from + day);
    if (zone_intervals >= 0)
        QCOMPARE(visibility.in_zone.size(), zone_intervals);
    else
        QVERIFY(!visibility.in_zone.isEmpty());
    // A target that never leaves the zone must give one interval reaching both ends of the window,
    // not one trimmed at a search step.
    if (always_in_zone)
        QCOMPARE(visibility.in_zone.first(), (ZOR_interval{from, from + day}));
    QCOMPARE(!visibility.blind_spot.isEmpty(), blind_spot);
    // The site's sine and cosine of latitude, as given, miss the zenith by 2″.
    QVERIFY2(std::fabs(visibility.least_z_arcsec - std::fabs(latitude_arcsec - decl_arcsec)) < 3,
             qPrintable(QString::number(visibility.least_z_arcsec)));
}

void TestVisibility::zenith_passage_centred_on_transit()
{
    const double from = utc(2026, 12, 17, 0, 0);
    const double ra = 30000;
    const ZOR_visibility visibility = target_visibility(ra, latitude_arcsec, from, from + day);
    QVERIFY(visibility.least_z_arcsec < 3);
    // Sidereal time minus right ascension is the hour angle, zero at transit. Adding a day keeps
    // fmod's argument positive, and the next line folds 86399.6 to 0.4. The equation of the
    // equinoxes is left out, so the one-second limit has to take it in.
    double transit_sidereal = std::fmod(sidereal_time_at_instant(visibility.culmination) - ra + day, day);
    transit_sidereal = std::min(transit_sidereal, day - transit_sidereal);
    QVERIFY2(transit_sidereal < 1, qPrintable(QString::number(transit_sidereal)));
    QVERIFY(!visibility.blind_spot.isEmpty());
    for (const ZOR_interval &blind : visibility.blind_spot) {
        // A passage cut off by the window's edge has its midpoint away from the transit, so only
        // whole ones are measured. Crossing 10° of sky at 15° an hour takes 2400 s on the equator,
        // and longer the farther the site is from it.
        if (blind.start > from && blind.end < from + day) {
            QVERIFY(std::fabs((blind.start + blind.end) / 2 - visibility.culmination) < 2);
            // Within 5° for a few tens of minutes at this latitude.
            QVERIFY2(blind.end - blind.start > 1200 && blind.end - blind.start < 3600,
                     qPrintable(QString::number(blind.end - blind.start)));
        }
    }
}

void TestVisibility::entries_and_exits_match_a_scan_data()
{
    QTest::addColumn<double>("ra_sec");
    QTest::addColumn<double>("decl_arcsec");
    QTest::newRow("rises and sets") << 10000.0 << 10 * 3600.0;
    QTest::newRow("low in the south") << 50000.0 << -30 * 3600.0;
    QTest::newRow("through the blind spot") << 70000.0 << latitude_arcsec + 2 * 3600;
    QTest::newRow("circumpolar, low under the pole") << 20000.0 << 70 * 3600.0;
}

void TestVisibility::entries_and_exits_match_a_scan()
{
    QFETCH(double, ra_sec);
    QFETCH(double, decl_arcsec);
    const double from = utc(2026, 12, 17, 4, 10) + 0.3;
    const double to = from + day;
    const ZOR_visibility visibility = target_visibility(ra_sec, decl_arcsec, from, to);
    // The scan reports edges up to a second late, so 1.5 s leaves at least half a second for the
    // planner's own error. The zone excludes its inner limit and the blind spot includes it, so no
    // sample counts in both.
    compare_within_seconds(visibility.in_zone, scanned(from, to, [&](double t) {
        const double z = z_at(ra_sec, decl_arcsec, t);
        return z > zone_inner_arcsec && z < zone_outer_arcsec;
    }), 1.5);
    compare_within_seconds(visibility.blind_spot, scanned(from, to, [&](double t) {
        return z_at(ra_sec, decl_arcsec, t) <= zone_inner_arcsec;
    }), 1.5);
}

void TestVisibility::sun_against_almanac_data()
{
    QTest::addColumn<double>("instant");
    QTest::addColumn<double>("ra_hours");
    QTest::addColumn<double>("decl_degrees");
    // Equinoxes and solstices of 2024 as the almanacs give them (UTC).
    QTest::newRow("March equinox") << utc(2024, 3, 20, 3, 6) << 0.0 << 0.0;
    // At these four moments the Sun's longitude is a multiple of 90°, which puts its right
    // ascension at exactly 0, 6, 12 or 18 hours. It moves about 1° a day, so times rounded to a
    // minute cost less than 0.001°.
    QTest::newRow("June solstice") << utc(2024, 6, 20, 20, 51) << 6.0 << 23.4387;
    QTest::newRow("September equinox") << utc(2024, 9, 22, 12, 44) << 12.0 << 0.0;
    QTest::newRow("December solstice") << utc(2024, 12, 21, 9, 21) << 18.0 << -23.4387;
}

void TestVisibility::sun_against_almanac()
{
    QFETCH(double, instant);
    QFETCH(double, ra_hours);
    QFETCH(double, decl_degrees);
    const ZOR_sun_position sun = sun_position(instant);
    // 240 s of right ascension make one degree. The shift by 540 and back by 180 brings the
    // difference between -180 and 180: for 359.995° against 0°, 899.995 leaves 179.995, and the
    // result is -0.005.
    double ra_degrees = std::fmod(sun.ra_sec / 240 - ra_hours * 15 + 540, 360.0) - 180;
    QVERIFY2(std::fabs(ra_degrees) < 0.01, qPrintable(QString::number(sun.ra_sec / 3600, 'f', 5)));
    QVERIFY2(std::fabs(sun.decl_arcsec / 3600 - decl_degrees) < 0.01, qPrintable(QString::number(sun.decl_arcsec / 3600, 'f', 5)));
}

// Sunset and sunrise within a minute of the almanac formulas; the twilights
// nest inside one another.
void TestVisibility::sunset_and_twilight()
{
    const double from = utc(2024, 6, 20, 0, 0);
    const double to = from + 2 * day;
    const ZOR_sun_darkness darkness = sun_darkness(from, to);
    const auto almanac_sun_z = [](double t) {
        double ra = 0;
        double decl = 0;
        almanac_sun(t, ra, decl);
        return z_at(ra, decl, t);
    };
    const QVector<ZOR_interval> expected = scanned(from, to, [&](double t) {
        return almanac_sun_z(t) > sun_limit_arcsec(ZOR_darkness::night_after_sunset);
    });
    compare_within_seconds(darkness.below[0], expected, 60);
    // Each level is checked against the one before it, so together the checks nest every level
    // inside the first. A level with no intervals passes, as when the Sun doesn't sink that far on
    // a June night.
    for (int level = 1; level < darkness_levels; ++level) {
        for (const ZOR_interval &darker : darkness.below[level]) {
            QVERIFY(std::any_of(darkness.below[level - 1].cbegin(), darkness.below[level - 1].cend(),
                                [&](const ZOR_interval &lighter) {
                                    return lighter.start <= darker.start && darker.end <= lighter.end;
                                }));
        }
    }
}

// The planner follows the telescope's sidereal clock for a while after it
// reported it, then the computer's again.
void TestVisibility::telescope_clock_data()
{
    QTest::addColumn<double>("reported_offset");   // telescope minus computer, as reported
    QTest::addColumn<double>("later");             // seconds after the report
    QTest::addColumn<bool>("in_use");
    QTest::addColumn<double>("offset");            // as the planner uses it
    QTest::newRow("3 h ahead") << 10800.0 << 0.0 << true << 10800.0;
    QTest::newRow("3 h behind") << -10800.0 << 60.0 << true << -10800.0;
    // A report of 86390 s ahead is the same clock reading as 10 s behind, and the shorter offset
    // is the one expected.
    QTest::newRow("just across midnight") << seconds_per_day - 10.0 << 0.0 << true << -10.0;
    QTest::newRow("still held") << 885.0 << telescope_clock_hold_seconds - 1 << true << 885.0;
    QTest::newRow("no longer reported") << 885.0 << telescope_clock_hold_seconds + 1 << false << 0.0;
}

void TestVisibility::telescope_clock()
{
    QFETCH(double, reported_offset);
    QFETCH(double, later);
    QFETCH(bool, in_use);
    QFETCH(double, offset);
    const double reported_at = utc(2026, 12, 17, 22, 0);
    double now = reported_at;
    // The lambda reads now by reference, so assigning to it later moves the wall clock without
    // installing it again.
    set_wall_clock([&] { return now; });
    const double own = apparent_sidereal_time_at_instant(reported_at);
    ZOR_telescope_clock clock;
    // The added day keeps the reading from going negative: with the computer at 5000 s and an
    // offset of -10800, the telescope reports 80600.
    clock.reported(reported_at, std::fmod(own + reported_offset + day, day));
    now = reported_at + later;
    QCOMPARE(bool(clock.offset()), in_use);
    if (in_use)
        QVERIFY2(std::fabs(*clock.offset() - offset) < 1e-6, qPrintable(QString::number(*clock.offset())));
    // The planner's clock taken now runs on at the mean rate: the equation of
    // the equinoxes moves by milliseconds in an hour.
    const ZOR_planner_clock planner(&clock);
    const double t = reported_at + 3600;
    double expected = std::fmod(apparent_sidereal_time_at_instant(t) + offset + day, day);
    QVERIFY2(std::fabs(planner.sidereal_at(t) - expected) < 0.01, qPrintable(QString::number(planner.sidereal_at(t))));
    // Every answer of the planner moves with its clock.
    const double ra = std::fmod(expected + day, day);   // culminating at t by the planner's clock
    // The right ascension equals the planner's sidereal time at t, so the target culminates there,
    // and a window of six hours each side holds no second culmination. Were the 3 h offset
    // ignored, the culmination would land about three hours away, far beyond the two seconds
    // allowed.
    const ZOR_visibility visibility = target_visibility(ra, 20 * 3600, t - 6 * 3600, t + 6 * 3600, planner);
    QVERIFY2(std::fabs(visibility.culmination - t) < 2, qPrintable(QString::number(visibility.culmination - t)));
    QCOMPARE(planner_clock_text(clock.offset().has_value()).contains(QLatin1String("telescope")), in_use);
    clock.forget();
    // Takes away the clock that reads the local variable now, which ends with this function.
    set_wall_clock({});
    QVERIFY(!clock.offset());
}

// Runs the tests without creating an application object. The moc include below is needed because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_APPLESS_MAIN(TestVisibility)
#include "test_visibility.moc"
