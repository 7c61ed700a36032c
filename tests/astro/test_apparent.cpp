// Targets brought to the date, checked against ERFA's whole chain from
// catalogue place to observed place at the site, computed independently.

#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/time_scales.h"
#include "astro/site.h"
#include "plan/visibility.h"

#include "reference_precession.h"

#include <QDateTime>
#include <QtTest>

#include <erfa.h>

#include <cmath>

namespace {

const double radians_per_time_second = M_PI / 43200;
const double radians_per_arcsec = M_PI / 648000;
const double tt_minus_utc = 69.184;

double utc(int year, int month, int day, int hour, int minute)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch());
}

// The east longitude that puts the site's mean sidereal time, by ERFA, on
// the program's sidereal clock at an instant: the clock runs at the mean rate.
double longitude_of_the_clock(double instant)
{
    const double days = instant / 86400;
    const double gmst = eraGmst06(2440587.5, days, 2440587.5, days + tt_minus_utc / 86400);
    return eraAnpm(sidereal_time_at_instant(instant) * radians_per_time_second - gmst);
}

// The mean place of an epoch taken to ICRS by the IAU 1976 precession, in
// radians: a model other than the one under test.
void icrs_of(double ra_sec, double decl_arcsec, double epoch, double &ra, double &decl)
{
    const ZOR_place j2000 = precessed_by_iau1976(ra_sec, decl_arcsec, epoch);
    ra = j2000.ra_sec * radians_per_time_second;
    decl = j2000.decl_arcsec * radians_per_arcsec;
}

// Zenith distances, arcseconds, of ICRS places at an instant, observed from
// the site without refraction.
class Observed
{
public:
    explicit Observed(double longitude) : longitude(longitude) {}

    QVector<double> z(const QVector<QPair<double, double>> &places, double instant) const
    {
        eraASTROM astrom;
        double eo = 0;
        eraApco13(2440587.5, instant / 86400, 0, longitude, std::asin(site_sin_latitude), 0, 0, 0, 0, 0, 0, 0.55,
                  &astrom, &eo);
        QVector<double> result;
        for (const auto &place : places) {
            double ri = 0;
            double di = 0;
            eraAtciq(place.first, place.second, 0, 0, 0, 0, &astrom, &ri, &di);
            double aob = 0, zob = 0, hob = 0, dob = 0, rob = 0;
            eraAtioq(ri, di, &astrom, &aob, &zob, &hob, &dob, &rob);
            result << zob / radians_per_arcsec;
        }
        return result;
    }

private:
    double longitude;
};

} // namespace

Q_DECLARE_METATYPE(std::optional<double>)

class TestApparent : public QObject
{
    Q_OBJECT

private slots:
    void epochs_data();
    void epochs();
    void entries_and_exits_against_erfa();
    void blind_spot_by_a_hair_data();
    void blind_spot_by_a_hair();
    void not_available_data();
    void not_available();
    void terrestrial_time_data();
    void terrestrial_time();
};

void TestApparent::epochs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("year");
    QTest::newRow("J2000") << "2000.0" << std::optional<double>(2000);
    QTest::newRow("none written") << "" << std::optional<double>(2000);
    QTest::newRow("B1950 as a year") << "1950" << std::optional<double>(1950);
    QTest::newRow("a date's year") << " 2021.2 " << std::optional<double>(2021.2);
    QTest::newRow("the year 1000") << "1000" << std::optional<double>();
    QTest::newRow("the year 3000") << "3000.0" << std::optional<double>();
    QTest::newRow("not a number") << "J2000" << std::optional<double>();
    QTest::newRow("not finite") << "inf" << std::optional<double>();
}

void TestApparent::epochs()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, year);
    QCOMPARE(epoch_year(text), year);
}

// Targets of epochs 1950.0, 2000.0 and of the date, all over the sky: the
// planner's entries into and exits from the zone and the blind spot within
// 1 s of those ERFA's observed places give.
void TestApparent::entries_and_exits_against_erfa()
{
    const double from = utc(2026, 12, 17, 12, 0);
    const double to = from + seconds_per_day;
    const Observed observed(longitude_of_the_clock(from));
    struct Target
    {
        double ra_sec;
        double decl_arcsec;
        double epoch;
        double icrs_ra;
        double icrs_decl;
    };
    QVector<Target> targets;
    QVector<QPair<double, double>> icrs;
    for (const double epoch : {1950.0, 2000.0, 2026.96}) {
        for (const double hours : {1.5, 7.25, 13.0, 19.75}) {
            for (const double degrees : {-30.0, 0.0, 25.0, 42.0, 48.0, 70.0}) {
                Target target{hours * 3600, degrees * 3600, epoch, 0, 0};
                icrs_of(target.ra_sec, target.decl_arcsec, epoch, target.icrs_ra, target.icrs_decl);
                targets << target;
                icrs << qMakePair(target.icrs_ra, target.icrs_decl);
            }
        }
    }
    // The observed zenith distances every two minutes, all targets at once.
    const double step = 120;
    QVector<QVector<double>> z_by_time;
    for (double t = from; t <= to; t += step)
        z_by_time << observed.z(icrs, t);

    int crossings = 0;
    for (int i = 0; i < targets.size(); ++i) {
        const Target &target = targets.at(i);
        const ZOR_place of_date = *place_of_date(target.ra_sec, target.decl_arcsec, target.epoch, from);
        const ZOR_visibility planner = target_visibility(of_date.ra_sec, of_date.decl_arcsec, from, to);
        QVector<double> planner_limits;
        for (const QVector<ZOR_interval> *intervals : {&planner.in_zone, &planner.blind_spot})
            for (const ZOR_interval &interval : *intervals)
                for (const double limit : {interval.start, interval.end})
                    if (limit > from && limit < to)
                        planner_limits << limit;
        for (const double limit : {zone_inner_arcsec, zone_outer_arcsec}) {
            for (int k = 0; k + 1 < z_by_time.size(); ++k) {
                const bool below = z_by_time.at(k).at(i) <= limit;
                if (below == (z_by_time.at(k + 1).at(i) <= limit))
                    continue;
                double low = from + k * step;
                double high = low + step;
                while (high - low > 0.5) {
                    const double middle = (low + high) / 2;
                    const bool below_middle = observed.z({icrs.at(i)}, middle).first() <= limit;
                    (below_middle == below ? low : high) = middle;
                }
                const double crossing = (low + high) / 2;
                double nearest = 1e9;
                for (const double planned : qAsConst(planner_limits))
                    nearest = std::min(nearest, std::fabs(planned - crossing));
                QVERIFY2(nearest <= 1, qPrintable(QStringLiteral("target %1 (epoch %2): %3 s off")
                                                      .arg(i)
                                                      .arg(target.epoch)
                                                      .arg(nearest)));
                ++crossings;
            }
        }
    }
    QVERIFY2(crossings > 100, qPrintable(QString::number(crossings)));
}

// A target whose place of date culminates 10″ above or below 5° of zenith
// distance: the blind spot is decided by the place of date, as the sky has it.
void TestApparent::blind_spot_by_a_hair_data()
{
    QTest::addColumn<double>("miss");   // arcseconds beyond 5° at culmination
    QTest::newRow("10″ outside the blind spot") << 10.0;
    QTest::newRow("10″ inside the blind spot") << -10.0;
}

void TestApparent::blind_spot_by_a_hair()
{
    QFETCH(double, miss);
    const double now = utc(2026, 12, 17, 18, 0);
    // Near R.A. 0 h, where precession moves the declination most.
    const ZOR_place wanted{0.5 * 3600, site_latitude_arcsec() + zone_inner_arcsec + miss};
    // The J2000 coordinates whose place of date this is.
    ZOR_place j2000 = wanted;
    for (int round = 0; round < 4; ++round) {
        const ZOR_place moved = *place_of_date(j2000.ra_sec, j2000.decl_arcsec, 2000.0, now);
        j2000.ra_sec += wanted.ra_sec - moved.ra_sec;
        j2000.decl_arcsec += wanted.decl_arcsec - moved.decl_arcsec;
    }
    const ZOR_place of_date = *place_of_date(j2000.ra_sec, j2000.decl_arcsec, 2000.0, now);
    QVERIFY(std::fabs(of_date.decl_arcsec - wanted.decl_arcsec) < 0.01);
    const ZOR_visibility visibility = target_visibility(of_date.ra_sec, of_date.decl_arcsec, now, now + seconds_per_day);
    QCOMPARE(visibility.blind_spot.isEmpty(), miss > 0);
    // The J2000 coordinates alone, 27 years of precession away, decide otherwise
    // for one of the two: the formula needs the place of date.
    const ZOR_visibility catalogue = target_visibility(j2000.ra_sec, j2000.decl_arcsec, now, now + seconds_per_day);
    QVERIFY(std::fabs(catalogue.least_z_arcsec - visibility.least_z_arcsec) > 20);
    // ERFA's observed place agrees.
    const Observed observed(longitude_of_the_clock(now));
    double least = 1e9;
    for (double t = visibility.culmination - 300; t <= visibility.culmination + 300; t += 5)
        least = std::min(least, observed.z({qMakePair(j2000.ra_sec * radians_per_time_second,
                                                      j2000.decl_arcsec * radians_per_arcsec)},
                                           t)
                                    .first());
    QCOMPARE(least > zone_inner_arcsec, miss > 0);
}

void TestApparent::not_available_data()
{
    QTest::addColumn<double>("epoch");
    QTest::addColumn<double>("instant");
    const double now = utc(2026, 12, 17, 18, 0);
    QTest::newRow("the year 1000") << 1000.0 << now;
    QTest::newRow("the year 3000") << 3000.0 << now;
    QTest::newRow("not a number") << std::nan("") << now;
    QTest::newRow("an instant in 1800") << 2000.0 << utc(1800, 1, 1, 0, 0);
    QTest::newRow("an instant in 2300") << 2000.0 << utc(2300, 1, 1, 0, 0);
}

void TestApparent::not_available()
{
    QFETCH(double, epoch);
    QFETCH(double, instant);
    QVERIFY(!place_of_date(3600, 20 * 3600, epoch, instant));
}

// TT - UTC follows the leap seconds: 32 s of TAI - UTC in 2000, 34 in 2010,
// 36 and then 37 either side of the one at the end of 2016, 37 since.
void TestApparent::terrestrial_time_data()
{
    QTest::addColumn<double>("instant");
    QTest::addColumn<double>("seconds");
    QTest::newRow("2000") << utc(2000, 1, 1, 12, 0) << 64.184;
    QTest::newRow("2010") << utc(2010, 6, 1, 0, 0) << 66.184;
    QTest::newRow("the last hour of 2016") << utc(2016, 12, 31, 23, 0) << 68.184;
    QTest::newRow("the first of 2017") << utc(2017, 1, 1, 0, 0) << 69.184;
    QTest::newRow("tonight") << utc(2026, 12, 17, 22, 0) << 69.184;
    QTest::newRow("far beyond the table") << utc(2150, 1, 1, 0, 0) << 69.184;
}

void TestApparent::terrestrial_time()
{
    QFETCH(double, instant);
    QFETCH(double, seconds);
    QCOMPARE(tt_minus_utc_seconds(instant), seconds);
    QCOMPARE(tt_days(instant), (instant + seconds) / 86400);
}

QTEST_APPLESS_MAIN(TestApparent)
#include "test_apparent.moc"
