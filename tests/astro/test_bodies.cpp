// The Moon and the planets at moments a recent year's almanac fixes: the
// phases at the 2025 eclipses and quarters, planets at opposition and at
// conjunction with the Sun.

#include "astro/angles.h"
#include "astro/bodies.h"
#include "plan/visibility.h"

#include <QDateTime>
#include <QtTest>

#include <cmath>

namespace {

const double degree = 3600;

double utc(int year, int month, int day, int hour, int minute)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch());
}

ZOR_place sun_at(double instant)
{
    const ZOR_sun_position sun = sun_position(instant);
    return {sun.ra_sec, sun.decl_arcsec};
}

ZOR_place opposite(const ZOR_place &place)
{
    return {std::fmod(place.ra_sec + 43200, 86400), -place.decl_arcsec};
}

} // namespace

class TestBodies : public QObject
{
    Q_OBJECT

private slots:
    void moon_phases_data();
    void moon_phases();
    void moon_opposite_the_sun_in_total_eclipses_data();
    void moon_opposite_the_sun_in_total_eclipses();
    void moon_parallax();
    void planets_and_the_sun_data();
    void planets_and_the_sun();
    void not_available();
};

void TestBodies::moon_phases_data()
{
    QTest::addColumn<double>("instant");
    QTest::addColumn<double>("lit");
    QTest::addColumn<int>("waxing");   // -1: either
    QTest::newRow("full, 14 March 2025") << utc(2025, 3, 14, 6, 55) << 1.0 << -1;
    QTest::newRow("new, 29 March 2025") << utc(2025, 3, 29, 10, 58) << 0.0 << -1;
    QTest::newRow("first quarter, 5 April 2025") << utc(2025, 4, 5, 2, 15) << 0.5 << 1;
    QTest::newRow("last quarter, 21 April 2025") << utc(2025, 4, 21, 1, 36) << 0.5 << 0;
    QTest::newRow("full, 7 September 2025") << utc(2025, 9, 7, 18, 9) << 1.0 << -1;
    QTest::newRow("new, 21 September 2025") << utc(2025, 9, 21, 19, 54) << 0.0 << -1;
    // Waxing and waning change at the new and the full Moon themselves, when
    // the ecliptic longitudes of the Moon and the Sun meet or stand opposite.
    QTest::newRow("half an hour before full, March") << utc(2025, 3, 14, 6, 25) << 1.0 << 1;
    QTest::newRow("half an hour after full, March") << utc(2025, 3, 14, 7, 25) << 1.0 << 0;
    QTest::newRow("half an hour before new, March") << utc(2025, 3, 29, 10, 28) << 0.0 << 0;
    QTest::newRow("half an hour after new, March") << utc(2025, 3, 29, 11, 28) << 0.0 << 1;
    QTest::newRow("half an hour before full, September") << utc(2025, 9, 7, 17, 39) << 1.0 << 1;
    QTest::newRow("half an hour after full, September") << utc(2025, 9, 7, 18, 39) << 1.0 << 0;
    QTest::newRow("half an hour before new, September") << utc(2025, 9, 21, 19, 24) << 0.0 << 0;
    QTest::newRow("half an hour after new, September") << utc(2025, 9, 21, 20, 24) << 0.0 << 1;
}

void TestBodies::moon_phases()
{
    QFETCH(double, instant);
    QFETCH(double, lit);
    QFETCH(int, waxing);
    const std::optional<ZOR_moon> moon = moon_at(instant, sidereal_time_at_instant(instant));
    QVERIFY(moon);
    QVERIFY2(std::fabs(moon->lit_fraction - lit) <= 0.02, qPrintable(QString::number(moon->lit_fraction)));
    if (waxing >= 0)
        QCOMPARE(moon->waxing, bool(waxing));
    QVERIFY(moon->distance_km > 350000 && moon->distance_km < 410000);
}

// In a total eclipse the Moon stands within the Earth's shadow, half a degree
// from the point opposite the Sun (plus the parallax, under 1°).
void TestBodies::moon_opposite_the_sun_in_total_eclipses_data()
{
    QTest::addColumn<double>("instant");
    QTest::newRow("14 March 2025") << utc(2025, 3, 14, 6, 58);
    QTest::newRow("7 September 2025") << utc(2025, 9, 7, 18, 11);
}

void TestBodies::moon_opposite_the_sun_in_total_eclipses()
{
    QFETCH(double, instant);
    const ZOR_moon moon = *moon_at(instant, sidereal_time_at_instant(instant));
    const double off = separation_arcsec(moon.place, opposite(sun_at(instant)));
    QVERIFY2(off < 1.6 * degree, qPrintable(QString::number(off / degree)));
}

// Seen from the site, the Moon moves against the stars by up to about a
// degree as the site turns under it: twice that between opposite hour angles.
void TestBodies::moon_parallax()
{
    const double instant = utc(2025, 4, 5, 2, 15);
    double largest = 0;
    for (double sidereal = 0; sidereal < 86400; sidereal += 1800) {
        const ZOR_place here = moon_at(instant, sidereal)->place;
        const ZOR_place there = moon_at(instant, std::fmod(sidereal + 43200, 86400))->place;
        largest = std::max(largest, separation_arcsec(here, there));
    }
    QVERIFY2(largest > 1.2 * degree && largest < 2.1 * degree, qPrintable(QString::number(largest / degree)));
}

void TestBodies::planets_and_the_sun_data()
{
    QTest::addColumn<int>("planet");
    QTest::addColumn<double>("instant");
    QTest::addColumn<double>("least");   // degrees from the Sun
    QTest::addColumn<double>("most");
    QTest::newRow("Mars at opposition, 16 January 2025") << int(ZOR_planet::mars) << utc(2025, 1, 16, 2, 32) << 175.0 << 180.0;
    QTest::newRow("Jupiter at opposition, 7 December 2024") << int(ZOR_planet::jupiter) << utc(2024, 12, 7, 21, 0) << 177.0 << 180.0;
    QTest::newRow("Saturn at opposition, 21 September 2025") << int(ZOR_planet::saturn) << utc(2025, 9, 21, 4, 0) << 175.0 << 180.0;
    QTest::newRow("Venus at inferior conjunction, 23 March 2025") << int(ZOR_planet::venus) << utc(2025, 3, 23, 1, 0) << 0.0 << 10.0;
    QTest::newRow("Jupiter behind the Sun, 24 June 2025") << int(ZOR_planet::jupiter) << utc(2025, 6, 24, 12, 0) << 0.0 << 2.0;
}

void TestBodies::planets_and_the_sun()
{
    QFETCH(int, planet);
    QFETCH(double, instant);
    QFETCH(double, least);
    QFETCH(double, most);
    const std::optional<ZOR_place> place = planet_at(ZOR_planet(planet), instant);
    QVERIFY(place);
    const double from_sun = separation_arcsec(*place, sun_at(instant)) / degree;
    QVERIFY2(from_sun >= least && from_sun <= most, qPrintable(QString::number(from_sun)));
}

void TestBodies::not_available()
{
    QVERIFY(!moon_at(utc(1850, 1, 1, 0, 0), 0));
    QVERIFY(!moon_at(utc(2025, 1, 1, 0, 0), std::nan("")));
    QVERIFY(!planet_at(ZOR_planet::mars, utc(2250, 1, 1, 0, 0)));
}

QTEST_APPLESS_MAIN(TestBodies)
#include "test_bodies.moc"
