/*
 * Checks the texts and warning looks of the status bar's fields: age of the last state, time left
 * in the zone, field motion, clock difference and messages. Table tests call the functions that
 * make a field from plain values; the window tests send scripted replies from a local server
 * through the real main window and read its labels. The program's clock reads the member `now`, so
 * a test moves time by assigning to it, while the program's timers still run in real time. A field
 * therefore follows a new `now` only at its next tick, reply or explicit refresh(), and the tests
 * wait for that.
 */
#include "app/status_fields.h"
#include "app/zor_obj_list.h"
#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/site.h"
#include "base/wall_clock.h"
#include "gui/elided_label.h"
#include "plan/plan_texts.h"
#include "plan/sky_clock.h"

#include "canned_http_server.h"
#include "modal_box_closer.h"
#include "program_settings.h"
#include "main_window_driver.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

#include <cmath>
#include <memory>
#include <optional>

namespace {

const double minute = seconds_per_minute;
const double hour = seconds_per_hour;
// Radians in one degree: multiplying by it turns degrees into radians, dividing turns radians into
// degrees.
const double degree = M_PI / 180;
const double latitude = site_latitude_degrees() * degree;

// A December night, local time: 01:00 on 17 December 2026.
double local_instant(int h, int m, int s = 0)
{
    return double(QDateTime(QDate(2026, 12, 17), QTime(h, m, s), Qt::LocalTime).toMSecsSinceEpoch()) / 1000;
}

// The J2000 coordinates whose place of date has this hour angle (hours, west
// positive) and declination (radians) at an instant, as a reply carries them.
ZOR_place j2000_at(double hour_angle, double decl, double instant)
{
    // Adding a day before fmod() keeps the right ascension from going negative: sidereal time 1 h
    // and hour angle 2 h give 3600 - 7200 + 86400 = 82800 s, 23 h. The declination goes from
    // radians through degrees to arcseconds.
    const ZOR_place of_date{std::fmod(sidereal_time_at_instant(instant) - hour_angle * hour + seconds_per_day, seconds_per_day),
                            decl / degree * 3600};
    ZOR_place j2000 = of_date;
    // Inverts place_of_date() by correction: the place of date serves as the first guess, each
    // round carries the guess to the date and subtracts the miss. If the guess lands 80 s too far
    // east, it is moved back by 80 s. The shift hardly varies between neighbouring places, so the
    // miss shrinks quickly.
    for (int round = 0; round < 3; ++round) {
        const ZOR_place moved = *place_of_date(j2000.ra_sec, j2000.decl_arcsec, 2000.0, instant);
        j2000.ra_sec += of_date.ra_sec - moved.ra_sec;
        j2000.decl_arcsec += of_date.decl_arcsec - moved.decl_arcsec;
    }
    return j2000;
}

QByteArray coordinates_of(const ZOR_place &j2000)
{
    // Each line ends in a newline, so the pair can be added to a state body as it stands.
    return QByteArray("ra2000=") + format_hms(j2000.ra_sec) + "\ndec2000=" + format_dms(j2000.decl_arcsec) + "\n";
}

// The warning look shows as the red-orange ground behind the text.
bool looks_warning(QLabel *label)
{
    // A pixel next to the corner shows the ground and not the text. The colour must match exactly,
    // so this holds for the day look only, which is the one used throughout these tests.
    const QColor ground(label->grab().toImage().pixel(1, 1));
    return ground == QColor(224, 64, 32);
}

} // namespace

// QFETCH and addColumn() carry values as QVariant, so these column types must be declared before
// the first use below.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(QVector<ZOR_interval>)

class TestStatusFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void state_age_data();
    void state_age();
    void zone_exit_data();
    void zone_exit();

    // Runs for the table tests above as well, so each of their rows also gets a window, though
    // they do not look at it.
    void init();
    void cleanup();
    void state_age_in_window();
    void zone_exit_in_window_data();
    void zone_exit_in_window();
    void messages_readable();
    void window_stays_put_data();
    void window_stays_put();
    void clock_difference_data();
    void clock_difference();
    void clock_field_in_window();
    void tracking_motion_data();
    void tracking_motion();
    void tracking_motion_in_window();

private:
    template<typename T> T *child(const char *name) const { return driver->child<T>(name); }
    QLabel *age_label() const { return child<QLabel>("zor_state_age_lab"); }
    QLabel *zone_label() const { return child<QLabel>("zor_zone_exit_lab"); }
    bool get_state(const std::function<bool()> &shown);

    // The program's time in seconds since the epoch. It stands still unless a test assigns to it.
    double now = 0;
    // Declared before the driver, so that even without cleanup() the window would be destroyed
    // first and the server after it.
    std::unique_ptr<CannedHttpServer> server;
    std::unique_ptr<MainWindowDriver> driver;
    ZOR_Obj_List *window = nullptr;
};

void TestStatusFields::initTestCase()
{
    QVERIFY(set_up_as_program("[link]\ndefault_password=pw\n"));
    // Captures this object and reads `now` at each call, so an assignment takes effect at once.
    // cleanupTestCase() must take the function away before the object is gone.
    set_wall_clock([this] { return now; });
    // The program's waiting times are replaced for the run and set back to default values at the
    // end.
    set_durations(test_durations());
}

void TestStatusFields::cleanupTestCase()
{
    set_durations(ZOR_durations());
    set_wall_clock({});
}

void TestStatusFields::state_age_data()
{
    QTest::addColumn<std::optional<double>>("last_good");
    QTest::addColumn<std::optional<double>>("down_since");
    QTest::addColumn<double>("age");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning");
    const std::optional<double> none;
    const double t0 = local_instant(3, 0);
    QTest::newRow("no reply yet") << none << none << 0.0 << 1000 << "No state yet" << false;
    QTest::newRow("just now") << std::optional<double>(t0) << none << 0.0 << 1000 << "State 0 s ago" << false;
    // Seconds are cut, not rounded: 3.9 shows as 3.
    QTest::newRow("seconds count down") << std::optional<double>(t0) << none << 3.9 << 1000 << "State 3 s ago" << false;
    // Overdue past two intervals and 5 s: 7 s at a 1 s interval.
    QTest::newRow("at the threshold") << std::optional<double>(t0) << none << 7.0 << 1000 << "State 7 s ago" << false;
    // The text is the same as one row up, but the warning is on: the limit is compared with the
    // exact age and not with the seconds shown.
    QTest::newRow("past the threshold") << std::optional<double>(t0) << none << 7.01 << 1000 << "State 7 s ago" << true;
    // At a 60 s interval the limit is 2 * 60 + 5 = 125 s, so 124 s is in time and 126 s, in the
    // next row, is overdue.
    QTest::newRow("slow poll, in time") << std::optional<double>(t0) << none << 124.0 << 60000
                                        << "State 2 min 4 s ago" << false;
    QTest::newRow("slow poll, overdue") << std::optional<double>(t0) << none << 126.0 << 60000
                                        << "State 2 min 6 s ago" << true;
    // 3725 s is 1 h 2 min 5 s; from an hour on the seconds are left out. At a 5 s interval the
    // limit was 15 s.
    QTest::newRow("hours") << std::optional<double>(t0) << none << 3725.0 << 5000 << "State 1 h 2 min ago" << true;
    // A last reply that seems to lie in the future counts as age 0 and raises no warning.
    QTest::newRow("clock set back") << std::optional<double>(t0) << none << -5.0 << 1000 << "State 0 s ago" << false;
    // A link that is down takes precedence over the age, and the text gives the time it went down,
    // cut to the minute: 03:12:40 shows as 03:12.
    QTest::newRow("link down") << std::optional<double>(t0) << std::optional<double>(local_instant(3, 12, 40))
                               << 800.0 << 1000 << "Link down since 03:12" << true;
    QTest::newRow("down before any reply") << none << std::optional<double>(local_instant(0, 5)) << 0.0 << 1000
                                           << "Link down since 00:05" << true;
}

void TestStatusFields::state_age()
{
    QFETCH(std::optional<double>, last_good);
    QFETCH(std::optional<double>, down_since);
    QFETCH(double, age);
    QFETCH(int, interval);
    QFETCH(QString, text);
    QFETCH(bool, warning);
    // The base must be the same 03:00 as in the data function, since `age` is counted from there.
    const double at = local_instant(3, 0) + age;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // Text and warning are compared together.
    QCOMPARE(state_age_field(last_good, down_since, at, interval), (ZOR_status_field{text, warning}));
}

void TestStatusFields::zone_exit_data()
{
    QTest::addColumn<QVector<ZOR_interval>>("zone");
    QTest::addColumn<QVector<ZOR_interval>>("blind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning");
    // zone_exit() must use this same instant, because the expected texts contain clock times.
    const double now = local_instant(1, 0);
    const double until = now + 24 * hour;
    // 83 min 30 s after 01:00 is 02:23:30; both the time and the wait are cut to whole minutes,
    // giving 02:23 and 1 h 23 min.
    QTest::newRow("sinks below 80°") << QVector<ZOR_interval>{{now - hour, now + 83 * minute + 30}}
                                     << QVector<ZOR_interval>{} << "Leaves zone at 02:23 (in 1 h 23 min)" << false;
    // The zone is split in two by the blind spot. Its first part ends where the blind spot begins,
    // so the text speaks of entering that and not of leaving the zone, although the target is back
    // in the zone later.
    QTest::newRow("enters the blind spot")
        << QVector<ZOR_interval>{{now - hour, now + 12 * minute}, {now + 40 * minute, now + 5 * hour}}
        << QVector<ZOR_interval>{{now + 12 * minute, now + 40 * minute}} << "Enters blind spot at 01:12 (in 12 min)"
        << false;
    // 9 min 59 s is below the ten-minute limit and warns, while the 12 min of the row above does
    // not.
    QTest::newRow("leaves in under 10 min") << QVector<ZOR_interval>{{now - hour, now + 9 * minute + 59}}
                                            << QVector<ZOR_interval>{} << "Leaves zone at 01:09 (in 9 min)" << true;
    QTest::newRow("blind spot in under 10 min")
        << QVector<ZOR_interval>{{now - hour, now + 5 * minute}} << QVector<ZOR_interval>{{now + 5 * minute, now + 20 * minute}}
        << "Enters blind spot at 01:05 (in 5 min)" << true;
    // Inside the blind spot the target is outside the zone too, but the blind spot is what gets
    // named, with the time it ends. The warning is on although 20 min are left.
    QTest::newRow("in the blind spot now") << QVector<ZOR_interval>{{now + 20 * minute, now + 4 * hour}}
                                           << QVector<ZOR_interval>{{now - minute, now + 20 * minute}}
                                           << "In blind spot until 01:20 (in 20 min)" << true;
    QTest::newRow("below the zone") << QVector<ZOR_interval>{{now + hour, now + 4 * hour}} << QVector<ZOR_interval>{}
                                    << "Out of zone" << true;
    // An interval that reaches the end of the 24 h looked at means that no exit was found, not an
    // exit at that moment.
    QTest::newRow("never leaves") << QVector<ZOR_interval>{{now, until}} << QVector<ZOR_interval>{}
                                  << "In zone for the next 24 h" << false;
}

void TestStatusFields::zone_exit()
{
    QFETCH(QVector<ZOR_interval>, zone);
    QFETCH(QVector<ZOR_interval>, blind);
    QFETCH(QString, text);
    QFETCH(bool, warning);
    ZOR_visibility visibility;
    visibility.in_zone = zone;
    visibility.blind_spot = blind;
    const double now = local_instant(1, 0);
    QCOMPARE(zone_exit_field(visibility, now, now + 24 * hour), (ZOR_status_field{text, warning}));
}

void TestStatusFields::init()
{
    // Set before the window is built, so that it does not start with the time the previous test
    // ended on.
    now = local_instant(1, 0);
    server.reset(new CannedHttpServer);
    driver.reset(new MainWindowDriver(true));
    window = driver->window();
}

void TestStatusFields::cleanup()
{
    // The window goes before the server, so it never outlives the server it sends requests to.
    driver->close_window();
    window = nullptr;
    driver.reset();
    server.reset();
}


// One state request, until its answer is shown; the poll timer is stopped
// afterwards so that only the test's requests reach the server.
bool TestStatusFields::get_state(const std::function<bool()> &shown)
{
    const int before = server->requests.size();
    // The first request of a test is started by setting the host; later ones are started by the
    // button.
    if (before == 0)
        driver->set_host(server->host());
    else
        QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    // Waiting for the request first matters when `shown` already holds from an earlier reply:
    // without it the call could succeed before anything was sent. If no request arrives, the
    // second wait is skipped.
    const bool answered = wait_until([&] { return server->requests.size() > before; }) && wait_until(shown);
    child<QTimer>("get_timer")->stop();
    return answered;
}

void TestStatusFields::state_age_in_window()
{
    QCOMPARE(age_label()->text(), QStringLiteral("No state yet"));
    QVERIFY(!looks_warning(age_label()));
    QVERIFY(zone_label()->isHidden());

    server->set_answers({CannedHttpServer::ok(state_body(2, "Stopped"))});
    QVERIFY(get_state([&] { return age_label()->text() == QLatin1String("State 0 s ago"); }));
    const double replied = now;
    // The field counts on by itself, at each tick (once a second).
    now = replied + 3;
    QVERIFY(wait_until([&] { return age_label()->text() == QLatin1String("State 3 s ago"); }, 1500));
    QVERIFY(!looks_warning(age_label()));
    // Taken from the timer's own interval, which a stopped QTimer keeps: 1000 ms would give 2 *
    // 1000 / 1000 + 5 = 7 s. At exactly this age there is no warning yet; a second later there is.
    const double overdue = 2 * child<QTimer>("get_timer")->interval() / 1000.0 + 5;
    now = replied + overdue;
    QVERIFY(wait_until([&] { return age_label()->text() == QStringLiteral("State %1 s ago").arg(int(overdue)); }, 1500));
    QVERIFY(!looks_warning(age_label()));
    now = replied + overdue + 1;
    QVERIFY(wait_until([&] { return looks_warning(age_label()); }, 1500));

    // A failed request: the link is down from then until the next good reply.
    now = local_instant(3, 12, 30);
    server->set_answers({{500, "broken", CannedHttpServer::Kind::reply}});
    ModalBoxCloser closer;
    // Must come before the click, as the failed request opens a modal box that has to be closed
    // for the test to go on.
    closer.arm();
    QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return closer.seen; }, 15000));
    QCOMPARE(age_label()->text(), QStringLiteral("Link down since 03:12"));
    QVERIFY(looks_warning(age_label()));
    now = local_instant(3, 20);
    // Nothing is expected to change, so there is no condition to wait for. One tick and a little
    // more must pass to show that the text keeps the time of the failure while the clock moves on.
    QTest::qWait(durations().status_tick_ms + 100);
    QCOMPARE(age_label()->text(), QStringLiteral("Link down since 03:12"));

    server->set_answers({CannedHttpServer::ok(state_body(2, "Stopped"))});
    QVERIFY(get_state([&] { return age_label()->text() == QLatin1String("State 0 s ago"); }));
    QVERIFY(!looks_warning(age_label()));
}

// Targets placed by their hour angle now; the expected exits come from the
// closed forms of Z = 80° on the equator and Z = 5° at the site's latitude.
void TestStatusFields::zone_exit_in_window_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<bool>("with_coordinates");
    QTest::addColumn<double>("hour_angle");   // hours, west positive
    QTest::addColumn<double>("decl");         // radians
    QTest::addColumn<QString>("prefix");      // of the text; empty: no field
    QTest::addColumn<double>("exit_hour_angle");
    QTest::addColumn<bool>("warning");
    // At declination 0 the zenith distance Z follows cos Z = cos(latitude) * cos(H), solved here
    // for H. Fifteen degrees make an hour, so an H of 75° would be 5 h.
    const double sinking = std::acos(std::cos(80 * degree) / std::cos(latitude)) / degree / 15;
    // With the declination equal to the latitude, cos Z = sin²(latitude) + cos²(latitude) *
    // cos(H). Such a target passes through the zenith, so it enters the 5° circle this long before
    // its transit; the row below therefore uses the negative value.
    const double blind = std::acos((std::cos(5 * degree) - std::pow(std::sin(latitude), 2))
                                   / std::pow(std::cos(latitude), 2)) / degree / 15;
    QTest::newRow("tracking, sinks below 80°")
        << QByteArray("Tracking") << true << sinking - 1.4 << 0.0 << "Leaves zone at " << sinking << false;
    QTest::newRow("correction, enters the blind spot")
        << QByteArray("Correction") << true << -1.0 << latitude << "Enters blind spot at " << -blind << false;
    // A tenth of an hour is 6 min, below the ten-minute limit; the 1.4 h in the first row is well
    // above it.
    QTest::newRow("tracking, minutes left")
        << QByteArray("Tracking") << true << sinking - 0.1 << 0.0 << "Leaves zone at " << sinking << true;
    // Coordinates alone are not enough for the field: it needs a following mode as well, and the
    // next row shows the reverse.
    QTest::newRow("stopped") << QByteArray("Stopped") << true << 2.0 << 0.0 << "" << 0.0 << false;
    QTest::newRow("tracking, no coordinates") << QByteArray("Tracking") << false << 2.0 << 0.0 << "" << 0.0 << false;
}

void TestStatusFields::zone_exit_in_window()
{
    QFETCH(QByteArray, mode);
    QFETCH(bool, with_coordinates);
    QFETCH(double, hour_angle);
    QFETCH(double, decl);
    QFETCH(QString, prefix);
    QFETCH(double, exit_hour_angle);
    QFETCH(bool, warning);
    // The place of date has this hour angle and declination.
    const QByteArray coordinates = with_coordinates ? coordinates_of(j2000_at(hour_angle, decl, now)) : QByteArray();
    server->set_answers({CannedHttpServer::ok(state_body(2, mode.constData(), coordinates))});
    // Waits on the mode label, because in some rows the zone field stays hidden and could not
    // signal that the reply was handled.
    QVERIFY(get_state([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String(mode); }));
    if (prefix.isEmpty()) {
        QVERIFY(zone_label()->isHidden());
        QVERIFY(zone_label()->text().isEmpty());
        return;
    }
    QVERIFY(zone_label()->isVisible());
    // Sidereal hours to the exit, in solar seconds; the text may round to either side of a minute.
    const double exit = now + (exit_hour_angle - hour_angle) * hour / sidereal_seconds_per_solar_second;
    const auto text_for = [&](double at) {
        return prefix + clock_text(at) + QStringLiteral(" (") + wait_text(now, at) + QLatin1Char(')');
    };
    // The target travels as formatted coordinates found by iteration, so the program's exit can
    // lie slightly off the computed one. Near a full minute that changes the text, hence the two
    // accepted forms.
    QVERIFY2(zone_label()->text() == text_for(exit - 2) || zone_label()->text() == text_for(exit + 2),
             qPrintable(zone_label()->text() + QStringLiteral(" / ") + text_for(exit)));
    QCOMPARE(looks_warning(zone_label()), warning);

    // A status message has room of its own: the field stays where it is.
    child<QStatusBar>("statusbar")->showMessage(QStringLiteral("Wrong or Empty R.A.!"));
    QCOMPARE(child<QLabel>("zor_message_lab")->text(), QStringLiteral("Wrong or Empty R.A.!"));
    QVERIFY(zone_label()->isVisible());

    // A later reply without the mode's target takes the field away.
    server->set_answers({CannedHttpServer::ok(state_body(2, "Stopped"))});
    QVERIFY(get_state([&] { return zone_label()->isHidden(); }));
}

void TestStatusFields::tracking_motion_data()
{
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("limit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning");
    // The rotation has three decimals and the azimuth speed four, so 0.1234 shows as 0.123 and
    // 0.00421 as 0.0042.
    QTest::newRow("slow") << 0.1234 << 0.00421 << 1.0 << "Field 0.123°/min, azimuth 0.0042°/s" << false;
    QTest::newRow("turning back") << -0.5 << -0.0123 << 1.0 << "Field -0.500°/min, azimuth -0.0123°/s" << false;
    // A speed equal to the limit is still allowed. The next row raises only the azimuth speed,
    // from 0.05 to 0.0501, and that turns the warning on.
    QTest::newRow("at the limit") << 2.0 << 0.05 << 0.05 << "Field 2.000°/min, azimuth 0.0500°/s" << false;
    QTest::newRow("above it") << 2.0 << 0.0501 << 0.05 << "Field 2.000°/min, azimuth 0.0501°/s" << true;
    // The size of the speed counts, not its direction: -0.0501 exceeds a limit of 0.05.
    QTest::newRow("above it, the other way") << -2.0 << -0.0501 << 0.05 << "Field -2.000°/min, azimuth -0.0501°/s" << true;
    // Infinite figures must still give a text, and they warn as above any finite limit.
    QTest::newRow("at the zenith itself") << qInf() << qInf() << 1.0 << "Field inf°/min, azimuth inf°/s" << true;
}

void TestStatusFields::tracking_motion()
{
    QFETCH(double, rotation);
    QFETCH(double, azimuth);
    QFETCH(double, limit);
    QFETCH(QString, text);
    QFETCH(bool, warning);
    ZOR_altaz_figures figures;
    figures.field_rotation_degrees_per_minute = rotation;
    figures.azimuth_degrees_per_second = azimuth;
    QCOMPARE(tracking_motion_field(figures, limit), (ZOR_status_field{text, warning}));
}

// A "Tracking" reply with its target: the field shows the figures now by the
// program's clock and follows the tick; its warning look above the limit; it
// goes when the telescope stops and when the link goes down.
void TestStatusFields::tracking_motion_in_window()
{
    auto *motion = child<QLabel>("zor_motion_lab");
    QVERIFY(motion->isHidden());
    // Passes 8° from the zenith at its transit: close enough for quick field rotation, yet outside
    // the 5° circle of the blind spot.
    const double decl = latitude - 8 * degree;
    const ZOR_place j2000 = j2000_at(-0.5, decl, now);
    server->set_answers({CannedHttpServer::ok(state_body(2, "Tracking", coordinates_of(j2000)))});
    QVERIFY(get_state([&] { return motion->isVisible(); }));
    // Kept for the later checks too, since precession over half an hour is far too small to show
    // in the figures.
    const ZOR_place of_date = *place_of_date(j2000.ra_sec, j2000.decl_arcsec, 2000.0, now);
    const auto expected = [&](double limit) {
        return tracking_motion_field(altaz_figures_at(of_date.ra_sec, of_date.decl_arcsec, now, ZOR_planner_clock()), limit);
    };
    QCOMPARE(motion->text(), expected(1).text);
    QVERIFY(!looks_warning(motion));
    // Half an hour on, through the transit: the field turns the other way round.
    const QString before = motion->text();
    // The target began half a sidereal hour before its transit. 1800 s of clock time are about
    // 1805 s of sidereal time, so it is now some 5 s past it.
    now += 30 * minute;
    QVERIFY(wait_until([&] { return motion->text() != before; }, 1500));
    QCOMPARE(motion->text(), expected(1).text);

    auto *fields = child<QStatusBar>("statusbar")->findChild<ZOR_status_fields *>();
    const double speed = std::fabs(altaz_figures_at(of_date.ra_sec, of_date.decl_arcsec, now, ZOR_planner_clock()).azimuth_degrees_per_second);
    // The limits 1% below and above the present speed bracket it: a speed of 0.0300 would meet
    // 0.0297 and warn, then 0.0303 and not warn. refresh() applies each limit without waiting for
    // a tick.
    fields->set_azimuth_speed_limit(speed * 0.99);
    fields->refresh();
    QVERIFY(looks_warning(motion));
    fields->set_azimuth_speed_limit(speed * 1.01);
    fields->refresh();
    QVERIFY(!looks_warning(motion));

    // The same coordinates are sent again, so only the mode can be what hides the field.
    server->set_answers({CannedHttpServer::ok(state_body(2, "Stopped", coordinates_of(j2000)))});
    QVERIFY(get_state([&] { return motion->isHidden(); }));
    QVERIFY(motion->text().isEmpty());

    // The field has to be back before the failing request, or its being hidden afterwards would
    // show nothing.
    server->set_answers({CannedHttpServer::ok(state_body(2, "Tracking", coordinates_of(j2000)))});
    QVERIFY(get_state([&] { return motion->isVisible(); }));
    server->set_answers({{500, "broken", CannedHttpServer::Kind::reply}});
    ModalBoxCloser closer;
    closer.arm();
    QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return closer.seen; }, 15000));
    QVERIFY(motion->isHidden());
}

QTEST_MAIN(TestStatusFields)
// A message is shown whole, beside the fields, for as long as it stands; it
// is the bar's tooltip in full meanwhile, and stays in the bar's history with
// the time it came.
void TestStatusFields::messages_readable()
{
    auto *bar = child<QStatusBar>("statusbar");
    auto *message = child<ZOR_elided_label>("zor_message_lab");
    const QString host_text = QStringLiteral("ZOR TCS Web-host: 127.0.0.1:18471");
    const QString notice = QCoreApplication::translate(
        "ZOR_Obj_List", "A list not saved when the program was stopped can be read back: File > Read recovered list");
    // The two messages come 4 s apart, so that their entries in the history can be told apart by
    // time.
    now = local_instant(3, 12, 5);
    bar->showMessage(host_text);
    now = local_instant(3, 12, 9);
    bar->showMessage(notice);
    QCOMPARE(message->text(), notice);
    QVERIFY(message->isVisible());
    QVERIFY(age_label()->isVisible());
    QCOMPARE(bar->toolTip(), notice);
    // The fields are renewed at every tick; the message stays whole.
    auto *fields = bar->findChild<ZOR_status_fields *>();
    for (int tick = 0; tick < 5; ++tick) {
        now += 1;
        fields->refresh();
    }
    // Lets pending layout and paint events run, so the checks see the bar as it settles after the
    // ticks.
    QCoreApplication::processEvents();
    QCOMPARE(bar->currentMessage(), notice);
    QCOMPARE(message->text(), notice);
    QVERIFY(message->shows_whole());
    QCOMPARE(bar->toolTip(), notice);

    QStringList entries;
    // Scheduled before the menu is asked for: the menu runs its own event loop inside the emit
    // below, and this call is handled there. It copies the texts and closes the menu, which lets
    // the emit return.
    QTimer::singleShot(0, bar, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Without an open menu `entries` stays empty and the size check below fails.
        if (!menu)
            return;
        for (const QAction *action : menu->actions())
            entries << action->text();
        menu->close();
    });
    emit bar->customContextMenuRequested(QPoint(5, 5));
    QVERIFY2(entries.size() >= 2, qPrintable(entries.join(QLatin1Char('|'))));
    // Newest first. Only the first two entries are compared, as older messages may follow them.
    QCOMPARE(entries.mid(0, 2), (QStringList{QStringLiteral("03:12:09  ") + notice, QStringLiteral("03:12:05  ") + host_text}));

    bar->clearMessage();
    QVERIFY(bar->toolTip().isEmpty());
    QVERIFY(message->text().isEmpty());
}

void TestStatusFields::window_stays_put_data()
{
    QTest::addColumn<bool>("russian");
    QTest::newRow("English") << false;
    QTest::newRow("Russian") << true;
}

// Whatever the fields say, in either language, with or without a message,
// the main window keeps its size and place, and the program's own messages
// are shown whole.
void TestStatusFields::window_stays_put()
{
    QFETCH(bool, russian);
    QTranslator translator;
    if (russian) {
        QVERIFY(translator.load(QStringLiteral(ZOR_RUNTIME_DIR "/ZOR_Obj_List_ru_RU.qm")));
        QCoreApplication::installTranslator(&translator);
    }
    // Runs on every way out, also when a QVERIFY returns early, so the next test is in English
    // again. In the English row nothing was installed and the removal has no effect.
    const auto english_again = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    auto *fields = child<QStatusBar>("statusbar")->findChild<ZOR_status_fields *>();
    auto *bar = child<QStatusBar>("statusbar");
    auto *message = child<ZOR_elided_label>("zor_message_lab");
    QVERIFY(fields);
    // Measured after the translation is in place, so the loop compares against the window as it
    // stands in the language under test.
    const QRect placed = window->geometry();
    // The form keeps all of its room above the status area.
    QVERIFY(child<QWidget>("centralwidget")->height() >= child<QWidget>("groupBox")->geometry().bottom());

    // Adding 0.3 h to the sidereal time puts the target at hour angle -0.3 h, 18 min before its
    // transit. Passing 20° from the zenith, it is in the zone and clear of the blind spot.
    const ZOR_status_fields::Target overhead{std::fmod(sidereal_time_at_instant(now) + 0.3 * hour, seconds_per_day),
                                             (latitude / degree - 20) * 3600};
    const QStringList messages = {
        QString(),
        QCoreApplication::translate("ZOR_Obj_List", "ZOR TCS Web-host: ") + QStringLiteral("telescope-control.example.net:8080"),
        QCoreApplication::translate("ZOR_Obj_List", "The name is longer than the form holds: its first %1 of %2 characters are shown")
            .arg(300).arg(10485760),
        QCoreApplication::translate(
            "ZOR_Obj_List", "A list not saved when the program was stopped can be read back: File > Read recovered list")};
    // Tries 3 * 2 * 2 * 4 = 48 combinations on one window. What a combination sets stays for the
    // next one unless it is set anew.
    for (const char *age : {"none", "good", "down"})
        for (bool clock : {false, true})
            for (bool zone : {false, true})
                for (const QString &text : messages) {
                    const QString combination = QStringLiteral("%1, clock %2, zone %3, message \"%4\"")
                                                    .arg(QLatin1String(age)).arg(clock).arg(zone).arg(text);
                    // Drops the report of the previous combination, so that the clock field shows
                    // only where `clock` asks for it.
                    window->telescope_clock().forget();
                    // A difference of 3 h is far beyond the 30 s that are tolerated.
                    if (clock)
                        window->telescope_clock().reported(now, std::fmod(sidereal_time_at_instant(now) + 3 * hour, seconds_per_day));
                    if (QByteArray(age) == "down")
                        fields->request_failed();
                    // A target can only come with a reply, so one is given for `zone` even where
                    // the age is "none".
                    if (QByteArray(age) != "none" || zone)
                        fields->state_reply(QByteArray(age) != "down" || zone, zone ? QStringLiteral("Tracking") : QStringLiteral("Stopped"),
                                            zone ? std::optional<ZOR_status_fields::Target>(overhead) : std::nullopt);
                    // The reply just given for the target ended the failure reported before it, so
                    // the failure is reported again.
                    if (QByteArray(age) == "down" && zone)
                        fields->request_failed();
                    bar->showMessage(text);
                    fields->refresh();
                    // A change of size would be made by a posted layout event, so events must run
                    // before the geometry is compared.
                    QCoreApplication::processEvents();
                    QVERIFY2(window->geometry() == placed, qPrintable(combination));
                    QVERIFY2(message->shows_whole(), qPrintable(combination));
                    QVERIFY2(child<QLabel>("zor_clock_lab")->isVisible() == clock, qPrintable(combination));
                    QVERIFY2(age_label()->isVisible(), qPrintable(combination));
                    // What matters most is never cut: the age, and when the target leaves.
                    QVERIFY2(static_cast<ZOR_elided_label *>(age_label())->shows_whole(), qPrintable(combination));
                    // Relies on the label being a ZOR_elided_label in the form, although the
                    // helper hands it out as a QLabel.
                    QVERIFY2(static_cast<ZOR_elided_label *>(zone_label())->shows_whole(), qPrintable(combination));
                    auto *motion = child<ZOR_elided_label>("zor_motion_lab");
                    // Both fields depend on a followed target, so they must come and go together.
                    QVERIFY2(motion->isVisible() == zone_label()->isVisible(), qPrintable(combination));
                    QVERIFY2(motion->shows_whole(), qPrintable(combination));
                }
}

void TestStatusFields::clock_difference_data()
{
    QTest::addColumn<std::optional<double>>("offset");
    QTest::addColumn<QString>("text");
    const std::optional<double> none;
    QTest::newRow("no telescope clock") << none << "";
    // Exactly 30 s is still tolerated in either direction; 31 s in the next row is not.
    QTest::newRow("within 30 s") << std::optional<double>(-30) << "";
    QTest::newRow("just beyond") << std::optional<double>(31) << "Computer clock differs from the telescope by 0 min 31 s";
    // The sign is dropped: 10790 s is 7200 + 59 * 60 + 50, so 2 h 59 min 50 s.
    QTest::newRow("a time zone's worth") << std::optional<double>(-10790)
                                         << "Computer clock differs from the telescope by 2 h 59 min 50 s";
    QTest::newRow("a longitude's worth") << std::optional<double>(885)
                                         << "Computer clock differs from the telescope by 14 min 45 s";
}

void TestStatusFields::clock_difference()
{
    QFETCH(std::optional<double>, offset);
    QFETCH(QString, text);
    // A field with a text is always a warning here, so the table needs no column of its own for
    // that.
    QCOMPARE(clock_difference_field(offset), (ZOR_status_field{text, !text.isEmpty()}));
}

// A state reply whose sidereal time is far off the computer's clock raises
// the warning; one close to it takes it away; one without it changes nothing.
void TestStatusFields::clock_field_in_window()
{
    auto *clock = child<QLabel>("zor_clock_lab");
    QVERIFY(clock->isHidden());
    // The night log hears of the warning once when it comes and once when it goes.
    QSignalSpy warned(child<QStatusBar>("statusbar")->findChild<ZOR_status_fields *>(),
                      &ZOR_status_fields::clock_warning_changed);
    const auto stime = [&](double offset) {
        // The telescope reports apparent sidereal time.
        const double sidereal = std::fmod(apparent_sidereal_time_at_instant(now) + offset + seconds_per_day,
                                          seconds_per_day);
        // Sent in hours with six decimals. A step of the last one is 0.0036 s, too little to
        // disturb the whole seconds expected below.
        return QByteArray("Stime=") + QByteArray::number(sidereal / 3600, 'f', 6) + "\n";
    };
    server->set_answers({CannedHttpServer::ok(state_body(2, "Stopped", stime(3 * hour)))});
    QVERIFY(get_state([&] { return !clock->text().isEmpty(); }));
    QCOMPARE(clock->text(), QStringLiteral("Computer clock differs from the telescope by 3 h 0 min 0 s"));
    QVERIFY(wait_until([&] { return clock->isVisible(); }, 4000));
    QVERIFY(looks_warning(clock));

    // This reply has no sidereal time and must leave the field alone, so the changed mode is what
    // shows that it was handled.
    server->set_answers({CannedHttpServer::ok(state_body(2, "Waiting"))});
    QVERIFY(get_state([&] { return child<QLabel>("zor_state_lab")->text() == QLatin1String("Waiting"); }));
    QCOMPARE(clock->text(), QStringLiteral("Computer clock differs from the telescope by 3 h 0 min 0 s"));

    // 10 s is within the tolerance, so the warning goes although the clocks still differ.
    server->set_answers({CannedHttpServer::ok(state_body(2, "Stopped", stime(10)))});
    QVERIFY(get_state([&] { return clock->text().isEmpty(); }));
    QVERIFY(clock->isHidden());
    // Three replies but two signals: the one without a sidereal time changed nothing and so sent
    // none.
    QCOMPARE(warned.size(), 2);
    QCOMPARE(warned.at(0), (QVariantList{true, QStringLiteral("Computer clock differs from the telescope by 3 h 0 min 0 s")}));
    QCOMPARE(warned.at(1), (QVariantList{false, QString()}));
}

#include "test_status_fields.moc"
