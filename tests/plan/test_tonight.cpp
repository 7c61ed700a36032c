/*
 * Checks the table of tonight's targets from the single answer up to sorting, filtering, export
 * and background computation. Targets are made from an hour angle and a declination at a fixed
 * instant, so it is known beforehand which of them set, rise or pass the zenith. A span and one
 * course per target are computed first; answers for a given now are then derived from those
 * courses, directly or inside the model. The model has to be given its targets before the span and
 * the courses, whether fill() does it on this thread or a computation does it through signals.
 */
#include "astro/angles.h"
#include "astro/site.h"
#include "base/wall_clock.h"
#include "plan/sky_clock.h"
#include "plan/tonight.h"
#include "plan/tonight_computation.h"
#include "plan/tonight_csv.h"
#include "plan/tonight_model.h"
#include "plan/plan_texts.h"
#include "plan/visibility.h"

#include "sanitized_build.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace {

// Takes the date as UTC explicitly, so the instants are the same in whatever time zone the tests
// run.
double utc(int year, int month, int day, int hour, int minute)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch());
}

// Initialised at start-up from utc(), and used by the helpers below as well as by the clock that
// init() installs.
const double now_instant = utc(2026, 12, 17, 18, 0);

// A target at an hour angle (hours, by the planner's clock at now) and a
// declination, given for the equinox of date so that its place of date lies
// within a minute of arc of them.
ZOR_tonight_target target_at(int line, const QString &name, double hour_angle_hours, double decl_degrees)
{
    // The epoch is a Julian one: 9847.25 days have passed since noon of 1 January 2000, which is
    // 26.9603 years of 365.25 days, so the text is "2026.9603". With the place already given for
    // that epoch, precession has practically nothing to add.
    const double epoch = 2000 + (now_instant - utc(2000, 1, 1, 12, 0)) / (365.25 * seconds_per_day);
    // Right ascension is sidereal time less hour angle. Two days are added because fmod keeps the
    // sign of its argument: at sidereal time 1 h an hour angle of 2 h gives −1 h, which becomes 23
    // h.
    const double ra = std::fmod(ZOR_planner_clock().sidereal_at(now_instant) - hour_angle_hours * 3600 + 2 * seconds_per_day,
                                seconds_per_day);
    return {line, name, QStringLiteral("ra %1").arg(line), QStringLiteral("decl %1").arg(line), ra,
            decl_degrees * 3600, QString::number(epoch, 'f', 4)};
}

// The Sun's zenith distance by the planner's clock.
double sun_z(double instant)
{
    // The result is in seconds of arc, like the limits it is compared with.
    const ZOR_sun_position sun = sun_position(instant);
    return zenith_distance_at(sun.ra_sec, sun.decl_arcsec, ZOR_planner_clock().sidereal_at(instant));
}

// Minutes of [from, to) in which the target is in the zone in astronomical
// darkness, minute by minute: independent of the intervals.
int sampled_dark_minutes(const ZOR_place &place, double from, double to)
{
    int minutes = 0;
    // Samples the middle of each minute, from 30 s on, so an interval's edge is off by at most
    // half a minute. 108° from the zenith is the Sun 18° below the horizon, where astronomical
    // darkness begins.
    for (double t = from + 30; t < to; t += 60) {
        const double z = target_z_at(place.ra_sec, place.decl_arcsec, t);
        minutes += z > zone_inner_arcsec && z < zone_outer_arcsec && sun_z(t) > 108 * 3600.0;
    }
    return minutes;
}

// The five kinds of target the table tells apart, in lines 0, 2, 4, ...
QVector<ZOR_tonight_target> five_targets()
{
    return {target_at(0, QStringLiteral("Setting, in the zone"), 2, 20),
            target_at(2, QStringLiteral("At the zenith"), 0, site_latitude_degrees()),
            target_at(4, QStringLiteral("Far south, never up"), 0, -60),
            target_at(6, QStringLiteral("Near the pole, always in the zone"), 0, 80),
            target_at(8, QStringLiteral("Rising within the hour"), -5.3, 0)};
}

QVector<ZOR_tonight_course> courses_of(const QVector<ZOR_tonight_target> &targets, const ZOR_tonight_span &span)
{
    // The places are prepared once for the start of the span and shared by all targets, so each
    // course refers to the same instant.
    const ZOR_apparent_places places(span.from);
    QVector<ZOR_tonight_course> courses;
    for (const ZOR_tonight_target &target : targets)
        courses << tonight_course(target, span, places);
    return courses;
}

// Moves the model on to another instant and waits until it has.
bool moved_on(ZOR_tonight_model &model, double now)
{
    // The model answers from a worker, and now_set arrives through the event loop, which wait()
    // runs. The spy is connected before the move is asked for, so the signal cannot be missed. The
    // result is false if nothing comes within 30 s.
    QSignalSpy set(&model, &ZOR_tonight_model::now_set);
    model.set_now(now);
    return set.wait(30000);
}

// A model with the five targets computed on this thread.
void fill(ZOR_tonight_model &model, const QVector<ZOR_tonight_target> &targets)
{
    // Takes the same steps as a background computation, but without an event loop: targets, span,
    // then courses in batches, each with the index of its first row. refresh() comes last, once
    // the rows have their courses.
    const ZOR_tonight_span span = tonight_span(now_instant, ZOR_planner_clock());
    model.set_targets(targets);
    model.set_span(span);
    const QVector<ZOR_tonight_course> courses = courses_of(targets, span);
    // mid() returns what is left when fewer than a full batch remain, so the last batch needs no
    // special case.
    for (int first = 0; first < courses.size(); first += tonight_batch_rows)
        model.set_courses(first, courses.mid(first, tonight_batch_rows));
    model.refresh();
}

// Reads the texts through the model's own index in the order of the rows shown, so sorting and
// filters are reflected in the result.
QStringList column_texts(const QAbstractItemModel &table, int column, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts << table.index(row, column).data(role).toString();
    return texts;
}

} // namespace

class TestTonight : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answers_against_visibility_data();
    void answers_against_visibility();
    void epoch_outside_the_models();
    void altaz_figures_of_each_kind_data();
    void altaz_figures_of_each_kind();
    void sorting_by_each_column_data();
    void sorting_by_each_column();
    void sorting_keeps_the_selection();
    void now_and_next_order();
    void leaving_soon_data();
    void leaving_soon();
    void times_say_when_data();
    void times_say_when();
    void filter_and_search();
    void minute_tick_moves_the_answers();
    void moving_on_left_behind_by_new_rows();
    void csv_fields_data();
    void csv_fields();
    void csv_of_the_table_as_shown();
    void long_list_computed_without_stalls();
    void new_list_leaves_no_stale_rows();
};

void TestTonight::init()
{
    // Holds the wall clock at the instant the targets are built for, so code that asks for the
    // time sees the same now as the tests.
    set_wall_clock([] { return now_instant; });
}

void TestTonight::cleanup()
{
    set_wall_clock({});
}

void TestTonight::answers_against_visibility_data()
{
    QTest::addColumn<int>("index");
    // States travel as plain integers, which QVariant stores without a declaration for the
    // enumeration.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("enters");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("in the zone, setting") << 0 << int(ZOR_tonight_state::in_zone) << false << true;
    // Leaving the blind spot counts as entering the zone, so this target has both times although
    // it is high in the sky now.
    QTest::newRow("in the blind spot") << 1 << int(ZOR_tonight_state::blind_spot) << true << true;
    QTest::newRow("never in the zone") << 2 << int(ZOR_tonight_state::too_low) << false << false;
    // A target that stays in the zone all day has no entry and no exit; what is left for it is the
    // whole day.
    QTest::newRow("always in the zone") << 3 << int(ZOR_tonight_state::in_zone) << false << false;
    QTest::newRow("entering within the hour") << 4 << int(ZOR_tonight_state::too_low) << true << true;
}

// Each answer against the visibility functions run afresh with the planner's
// own clock, and against a minute-by-minute count.
void TestTonight::answers_against_visibility()
{
    QFETCH(int, index);
    QFETCH(int, state);
    QFETCH(bool, enters);
    QFETCH(bool, leaves);
    const ZOR_tonight_target target = five_targets().at(index);
    const ZOR_tonight_span span = tonight_span(now_instant, ZOR_planner_clock());
    const ZOR_tonight_course course = tonight_course(target, span, ZOR_apparent_places(now_instant));
    QVERIFY(course.available);
    // Both places are for the same date, so they may differ by less than a minute of arc. More
    // would mean that the epoch had been misread or precession applied where none is due.
    QVERIFY(std::fabs(course.place.decl_arcsec - target.decl_arcsec) < 60);
    const ZOR_tonight_answer answer = tonight_answer(course, span, now_instant);

    QCOMPARE(int(answer.state), state);
    QCOMPARE(answer.enters.has_value(), enters);
    QCOMPARE(answer.leaves.has_value(), leaves);
    const ZOR_place &place = course.place;
    QVERIFY(std::fabs(answer.z_arcsec - target_z_at(place.ra_sec, place.decl_arcsec, now_instant)) < 0.01);

    // Computed afresh from the place alone, without the course or the span, so it is an
    // independent source for the times checked below.
    const ZOR_visibility visibility =
        target_visibility(place.ra_sec, place.decl_arcsec, now_instant, now_instant + seconds_per_day);
    const ZOR_interval *zone_now = interval_at(visibility.in_zone, now_instant);
    if (answer.state == ZOR_tonight_state::in_zone) {
        QVERIFY(zone_now);
        // The zone may reach to the end of the window, and time left is counted only that far. For
        // the circumpolar target this gives exactly one day.
        const double end = std::min(zone_now->end, now_instant + seconds_per_day);
        QVERIFY(std::fabs(answer.seconds_left - (end - now_instant)) <= 2);
        if (leaves)
            QVERIFY(std::fabs(*answer.leaves - zone_now->end) <= 2);
    } else {
        QVERIFY(!zone_now);
        QCOMPARE(answer.seconds_left, 0.0);
    }
    if (enters) {
        // The next entry is the first interval that starts after now. For a target that is not in
        // the zone yet, the time of leaving is the end of that coming interval, not of a present
        // one.
        const auto next = std::find_if(visibility.in_zone.cbegin(), visibility.in_zone.cend(),
                                       [](const ZOR_interval &zone) { return zone.start > now_instant; });
        QVERIFY(next != visibility.in_zone.cend());
        QVERIFY(std::fabs(*answer.enters - next->start) <= 2);
        if (leaves)
            QVERIFY(std::fabs(*answer.leaves - next->end) <= 2);
        // Z at the entry is the zone's edge.
        const double z = target_z_at(place.ra_sec, place.decl_arcsec, *answer.enters);
        // The sky turns 15 seconds of arc each second, so an entry 2 s off moves Z by some 30
        // seconds of arc at most; 60 leaves room for that. Either edge is right: a rising target
        // comes in at the outer one, a target from the blind spot at the inner one.
        QVERIFY(std::fabs(z - zone_outer_arcsec) < 60 || std::fabs(z - zone_inner_arcsec) < 60);
    }
    if (index == 4)
        QVERIFY(*answer.enters > now_instant && *answer.enters <= now_instant + 3600);
    if (index == 3)
        QCOMPARE(answer.seconds_left, seconds_per_day);

    // The culmination nearest now, where Z is least.
    QVERIFY(std::fabs(answer.culmination - now_instant) <= seconds_per_day / 2);
    const double at_culmination = target_z_at(place.ra_sec, place.decl_arcsec, answer.culmination);
    QVERIFY(std::fabs(at_culmination - answer.culmination_z_arcsec) < 1);
    QVERIFY(target_z_at(place.ra_sec, place.decl_arcsec, answer.culmination + 600) > at_culmination);
    QVERIFY(target_z_at(place.ra_sec, place.decl_arcsec, answer.culmination - 600) > at_culmination);

    const int sampled = sampled_dark_minutes(place, now_instant, now_instant + seconds_per_day);
    // The count steps by whole minutes and can be off by half a minute at each edge of a dark
    // stretch, so up to two minutes are allowed.
    QVERIFY2(std::fabs(answer.dark_minutes - sampled) <= 2,
             qPrintable(QStringLiteral("%1 against %2").arg(answer.dark_minutes).arg(sampled)));
    // The filter looks at its own window from now on, tonight_filter_window_seconds long, and not
    // at the whole day used for the dark minutes. The two may therefore disagree for one target.
    QCOMPARE(answer.observable_in_dark,
             sampled_dark_minutes(place, now_instant, now_instant + tonight_filter_window_seconds) > 0);

    // The Moon while it is in the zone: only for a target that has a zone.
    QCOMPARE(answer.moon_arcsec.has_value(), answer.state == ZOR_tonight_state::in_zone || enters);
    if (answer.moon_arcsec) {
        QVERIFY(*answer.moon_arcsec >= 0 && *answer.moon_arcsec <= 180 * 3600.0);
        QVERIFY(*answer.moon_lit_fraction >= 0 && *answer.moon_lit_fraction <= 1);
    }
}

void TestTonight::altaz_figures_of_each_kind_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("least_z_degrees");   // negative: never in the zone tonight
    QTest::addColumn<bool>("least_now");
    QTest::addColumn<double>("fastest");           // 0: not worked out here
    QTest::addColumn<int>("q_sign");               // 0: on the meridian
    const double latitude = site_latitude_degrees();
    const double omega = sidereal_rate_degrees_per_second;
    const double degree = M_PI / 180;
    // The −0.0 compares as not negative, so the row counts as in the zone tonight. Its value is
    // not used otherwise, because with least_now the expected Z comes from the answer itself.
    QTest::newRow("setting: least now") << 0 << -0.0 << true << 0.0 << 1;
    // The target passes overhead, but Z below 5° belongs to the blind spot and not to the zone.
    // The least air mass is therefore at the 5° edge and comes later than now.
    QTest::newRow("through the zenith: least at the blind spot's edge") << 1 << 5.0 << false << 0.0 << 0;
    QTest::newRow("far south: none") << 2 << -1.0 << false << 0.0 << 0;
    // At transit the azimuth turns at the sidereal rate times cos δ / sin Z. For a latitude of 45°
    // the target at 80° has Z = 35° and turns at 0.30 of the sidereal rate. The one on the
    // equator, with cos δ = 1 and Z equal to the latitude, turns at 1.41 of it.
    QTest::newRow("circumpolar: least and fastest at transit now")
        << 3 << 80 - latitude << true << omega * std::cos(80 * degree) / std::sin((80 - latitude) * degree) << 0;
    QTest::newRow("rising: least and fastest at transit") << 4 << latitude << false << omega / std::sin(latitude * degree)
                                                           << -1;
}

// Air mass and parallactic angle now, the least air mass and the fastest
// azimuth tonight, for targets of known kinds; the cells sort and export as
// numbers.
void TestTonight::altaz_figures_of_each_kind()
{
    QFETCH(int, index);
    QFETCH(double, least_z_degrees);
    QFETCH(bool, least_now);
    QFETCH(double, fastest);
    QFETCH(int, q_sign);
    const ZOR_tonight_span span = tonight_span(now_instant, ZOR_planner_clock());
    const ZOR_tonight_course course = tonight_course(five_targets().at(index), span, ZOR_apparent_places(now_instant));
    const ZOR_tonight_answer answer = tonight_answer(course, span, now_instant);
    const double z_now = answer.z_arcsec / 3600;
    // Air mass exists only down to the horizon, so the optional is empty exactly when Z is beyond
    // 90°.
    QCOMPARE(answer.airmass.has_value(), z_now <= 90);
    if (answer.airmass)
        QVERIFY(std::fabs(*answer.airmass - *airmass(z_now)) < 1e-9);
    // West of the meridian the angle is positive and east of it negative. On the meridian the sign
    // hangs on rounding, so those rows leave it out.
    if (q_sign != 0)
        QCOMPARE(answer.parallactic_degrees > 0, q_sign > 0);

    // Both figures cover only the time in the zone, so they are present or absent together. A
    // target that is never there has neither, and the rest of the test does not apply to it.
    QCOMPARE(answer.least_airmass.has_value(), least_z_degrees >= 0);
    QCOMPARE(answer.fastest_azimuth_degrees_per_second.has_value(), least_z_degrees >= 0);
    if (!answer.least_airmass)
        return;
    const double expected_z = least_now ? z_now : least_z_degrees;
    // The place of date lies within a minute of arc of the target's.
    QVERIFY2(std::fabs(answer.least_airmass->value - *airmass(expected_z)) < 0.002,
             qPrintable(QStringLiteral("%1 against %2").arg(answer.least_airmass->value).arg(*airmass(expected_z))));
    // When Z only grows from now on, the least value is at the very start of the window and its
    // instant is now itself, not a sample near it.
    if (least_now)
        QCOMPARE(answer.least_airmass->instant, now_instant);
    else
        QVERIFY(answer.least_airmass->instant > now_instant
                && answer.least_airmass->instant <= now_instant + tonight_figures_window_seconds);
    if (fastest > 0)
        QVERIFY2(std::fabs(*answer.fastest_azimuth_degrees_per_second - fastest) < 0.002 * fastest,
                 qPrintable(QStringLiteral("%1 against %2").arg(*answer.fastest_azimuth_degrees_per_second).arg(fastest)));

    ZOR_tonight_model model;
    // A model with this target alone has it in row 0 whatever the order, so the cells can be
    // compared with the answer computed above.
    fill(model, {five_targets().at(index)});
    const auto cell = [&model](int column, int role) { return model.index(0, column).data(role); };
    QCOMPARE(cell(ZOR_tonight_model::least_airmass_column, ZOR_tonight_model::sort_role).toDouble(),
             answer.least_airmass->value);
    // Sorting uses the unrounded number while the export is rounded for reading: three decimals
    // for air mass, two for the parallactic angle and four for the azimuth speed.
    QCOMPARE(cell(ZOR_tonight_model::least_airmass_column, ZOR_tonight_model::export_role).toString(),
             QString::number(answer.least_airmass->value, 'f', 3));
    QCOMPARE(cell(ZOR_tonight_model::least_airmass_at_column, ZOR_tonight_model::sort_role).toDouble(),
             answer.least_airmass->instant);
    QCOMPARE(cell(ZOR_tonight_model::parallactic_column, ZOR_tonight_model::export_role).toString(),
             QString::number(answer.parallactic_degrees, 'f', 2));
    QCOMPARE(cell(ZOR_tonight_model::fastest_azimuth_column, ZOR_tonight_model::export_role).toString().toDouble(),
             std::round(*answer.fastest_azimuth_degrees_per_second * 1e4) / 1e4);
}

void TestTonight::epoch_outside_the_models()
{
    ZOR_tonight_target target = five_targets().first();
    // The epoch lies outside what the models cover, so no place can be computed. The row still has
    // to appear with its name and state, and with no sort value, so that it is not ordered as if Z
    // were 0.
    target.epoch_text = QStringLiteral("1200.0");
    ZOR_tonight_model model;
    fill(model, {target});
    QVERIFY(!model.data(model.index(0, ZOR_tonight_model::z_now_column), ZOR_tonight_model::sort_role).isValid());
    QCOMPARE(model.data(model.index(0, ZOR_tonight_model::state_column)).toString(), QStringLiteral("not available"));
    QCOMPARE(model.data(model.index(0, ZOR_tonight_model::name_column)).toString(), target.name);
}

void TestTonight::sorting_by_each_column_data()
{
    QTest::addColumn<int>("column");
    // Starts at ra_column because names sort as text and are tested on their own. A column added
    // before column_count gets its row here without a change.
    for (int column = ZOR_tonight_model::ra_column; column < ZOR_tonight_model::column_count; ++column)
        QTest::newRow(qPrintable(ZOR_tonight_model().headerData(column, Qt::Horizontal).toString())) << column;
}

// Every column sorts by its numbers (times as instants), unknown ones last
// in both directions; descending is the reverse of the known ones.
void TestTonight::sorting_by_each_column()
{
    QFETCH(int, column);
    QVector<ZOR_tonight_target> targets = five_targets();
    // More hour angles: times on both sides of midnight.
    for (int i = 0; i < 12; ++i)
        targets << target_at(10 + i, QStringLiteral("Extra %1").arg(i), -6 + i, 10 + 3 * i);
    ZOR_tonight_model model;
    fill(model, targets);
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        model.sort(column, order);
        QVector<double> keys;
        int unknown = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QVariant key = model.index(row, column).data(ZOR_tonight_model::sort_role);
            if (!key.isValid()) {
                ++unknown;
                continue;
            }
            // Once an unknown value has been seen, no known one may follow, in either direction.
            // Simply reversing the ascending order would bring the unknown ones to the top.
            QVERIFY2(unknown == 0, "a known value after an unknown one");
            keys << key.toDouble();
        }
        QVERIFY(keys.size() > 1);
        // The descending order is checked by reading the keys backwards, where they have to rise.
        QVERIFY(order == Qt::AscendingOrder ? std::is_sorted(keys.cbegin(), keys.cend())
                                            : std::is_sorted(keys.crbegin(), keys.crend()));
    }
    // The name sorts as text.
    model.sort(ZOR_tonight_model::name_column);
    QStringList names = column_texts(model, ZOR_tonight_model::name_column);
    QStringList sorted = names;
    // Upper and lower case count as equal, so the expected order is built with the same kind of
    // comparison.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QCOMPARE(names, sorted);
}

// In the zone by least time left, entering by entry time, then the rest in
// the list's order; again after sorting by a column.
void TestTonight::now_and_next_order()
{
    QVector<ZOR_tonight_target> targets = five_targets();
    for (int i = 0; i < 12; ++i)
        targets << target_at(10 + i, QStringLiteral("Extra %1").arg(i), -6 + i, 10 + 3 * i);
    ZOR_tonight_model model;
    fill(model, targets);
    QCOMPARE(model.sorted_by(), int(ZOR_tonight_model::now_and_next));
    // Sorting by another column first makes sure that the special order is built anew and is not
    // just the one the rows had from the start.
    model.sort(ZOR_tonight_model::name_column);
    model.sort(ZOR_tonight_model::now_and_next);

    int group = 0;
    double last_key = -1e300;
    int in_zone = 0;
    int entering = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto state = ZOR_tonight_state(model.index(row, 0).data(ZOR_tonight_model::state_role).toInt());
        const QVariant enters = model.index(row, ZOR_tonight_model::enters_column).data(ZOR_tonight_model::sort_role);
        // The groups are 0 for in the zone, 1 for entering later and 2 for the rest. A target in
        // the blind spot with an entry ahead belongs to group 1, not to group 0.
        const int row_group = state == ZOR_tonight_state::in_zone ? 0 : enters.isValid() ? 1 : 2;
        if (row_group != group) {
            QVERIFY2(row_group > group, qPrintable(QStringLiteral("row %1 goes back to group %2").arg(row).arg(row_group)));
            group = row_group;
            // Keys mean different things in each group, seconds left, an instant or a line number,
            // so the comparison starts again at the border between two groups.
            last_key = -1e300;
        }
        const double key = row_group == 0 ? model.index(row, ZOR_tonight_model::time_left_column)
                                                .data(ZOR_tonight_model::sort_role)
                                                .toDouble()
                           : row_group == 1 ? enters.toDouble()
                                            : double(model.line_of_row(row));
        QVERIFY2(key >= last_key, qPrintable(QStringLiteral("row %1 out of order").arg(row)));
        last_key = key;
        in_zone += row_group == 0;
        entering += row_group == 1;
        // The entry shown is never before the first second in the zone.
        if (row_group == 1) {
            // The entry is rounded up to the minute: one that falls 3905 s after a whole minute is
            // shown as 3960 s after it. The date is added by the exact key, not the rounded one,
            // when the entry is more than 12 h ahead.
            const QDateTime shown = QDateTime::fromSecsSinceEpoch(qint64(std::ceil(key / 60) * 60));
            const QString expected = shown.toString(key - model.now() > 12 * 3600 ? QStringLiteral("dd.MM HH:mm")
                                                                                    : QStringLiteral("HH:mm"));
            QCOMPARE(model.index(row, ZOR_tonight_model::enters_column).data().toString(), expected);
        }
    }
    // The loop would also pass if groups were missing. This makes sure that all three occurred and
    // that the first two had rows to compare.
    QVERIFY(in_zone > 1 && entering > 1 && group == 2);
    // The rising target is among the next ones, the one never up among the rest.
    QVERIFY(model.row_of_line(8) < model.row_of_line(4));
}

void TestTonight::leaving_soon_data()
{
    QTest::addColumn<double>("seconds_before_exit");
    QTest::addColumn<bool>("warned");
    QTest::newRow("a minute") << 60.0 << true;
    // This row and the next lie 10 s either side of the limit of ten minutes, so a shift of the
    // limit beyond that would show.
    QTest::newRow("just under ten minutes") << 590.0 << true;
    QTest::newRow("just over ten minutes") << 610.0 << false;
    QTest::newRow("an hour") << 3600.0 << false;
    QTest::newRow("just left") << -60.0 << false;
}

// The warning look for a target about to leave the zone, by a fixed clock.
void TestTonight::leaving_soon()
{
    QFETCH(double, seconds_before_exit);
    QFETCH(bool, warned);
    ZOR_tonight_model model;
    fill(model, five_targets());
    const int row = model.row_of_line(0);
    const double exit = model.index(row, ZOR_tonight_model::leaves_column).data(ZOR_tonight_model::sort_role).toDouble();
    // The exit is read from the model before the move, and now is then set relative to it, so the
    // test does not depend on the time at which the target sets.
    QVERIFY(moved_on(model, exit - seconds_before_exit));
    for (int column = 0; column < ZOR_tonight_model::column_count; ++column)
        QCOMPARE(model.index(model.row_of_line(0), column).data(ZOR_tonight_model::leaving_soon_role).toBool(), warned);
    // A target that never leaves is never warned of.
    QVERIFY(!model.index(model.row_of_line(6), 0).data(ZOR_tonight_model::leaving_soon_role).toBool());
}

void TestTonight::times_say_when_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("added");
    QTest::newRow("in ten minutes") << 600.0 << "HH:mm" << QString();
    QTest::newRow("in eleven hours") << 11 * 3600.0 << "HH:mm" << QString();
    // Beyond 12 h in either direction the hour alone could be taken for the wrong day, so the date
    // is added. A past time that carries its date is not followed by how long ago it was.
    QTest::newRow("in thirteen hours") << 13 * 3600.0 << "dd.MM HH:mm" << QString();
    QTest::newRow("35 minutes ago") << -35 * 60.0 << "HH:mm" << QStringLiteral(", 35 min ago");
    // 8.2 h is 8 h 12 min and is told in whole hours; from 35 minutes ago the minutes are told
    // instead.
    QTest::newRow("eight hours ago") << -8.2 * 3600 << "HH:mm" << QStringLiteral(", 8 h ago");
    QTest::newRow("thirteen hours ago") << -13 * 3600.0 << "dd.MM HH:mm" << QString();
}

// A past time says so, a far one carries its date; local time in any zone.
void TestTonight::times_say_when()
{
    QFETCH(double, offset);
    QFETCH(QString, format);
    QFETCH(QString, added);
    const double instant = now_instant + offset;
    QCOMPARE(when_text(now_instant, instant),
             QDateTime::fromSecsSinceEpoch(qint64(instant)).toString(format) + added);
}

// Sorting moves the rows under a selection with them; lines map both ways.
void TestTonight::sorting_keeps_the_selection()
{
    ZOR_tonight_model model;
    fill(model, five_targets());
    // A persistent index follows its row only if the model updates such indexes when it sorts,
    // which is what a view relies on to keep its selection.
    const QPersistentModelIndex chosen = model.index(model.row_of_line(8), 0);
    model.sort(ZOR_tonight_model::z_now_column, Qt::DescendingOrder);
    QCOMPARE(model.line_of_row(chosen.row()), 8);
    QCOMPARE(chosen.data().toString(), QStringLiteral("Rising within the hour"));
    // The two mappings have to be each other's inverse for all rows shown, and a line that is not
    // in the table gives −1.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.row_of_line(model.line_of_row(row)), row);
    QCOMPARE(model.row_of_line(3), -1);
}

void TestTonight::filter_and_search()
{
    ZOR_tonight_model model;
    QVector<ZOR_tonight_target> targets = five_targets();
    for (int i = 0; i < 8; ++i)
        targets << target_at(10 + i, QStringLiteral("Hour %1").arg(i * 3), i * 3, 15);
    fill(model, targets);
    QCOMPARE(model.rowCount(), targets.size());

    model.set_dark_only(true);
    const ZOR_tonight_span span = tonight_span(now_instant, ZOR_planner_clock());
    const QVector<ZOR_tonight_course> courses = courses_of(targets, span);
    QStringList expected;
    // The expected names come from the minute count and not from the model's own flag, so the
    // filter and the flag cannot be wrong in the same way unnoticed.
    for (int i = 0; i < targets.size(); ++i)
        if (sampled_dark_minutes(courses.at(i).place, now_instant, now_instant + tonight_filter_window_seconds) > 0)
            expected << targets.at(i).name;
    // A filter that kept all rows or none would prove little, so the example must do neither.
    QVERIFY(!expected.isEmpty() && expected.size() < targets.size());
    model.sort(ZOR_tonight_model::ra_column);
    QStringList shown = column_texts(model, ZOR_tonight_model::name_column);
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(shown, expected);

    model.set_dark_only(false);
    // The leading spaces are dropped and case is ignored, leaving "hour 1". It is contained in
    // Hour 12, Hour 15 and Hour 18, but not in Hour 0 or Hour 21.
    model.set_search(QStringLiteral("  hOUR 1"));
    model.sort(ZOR_tonight_model::name_column);
    QCOMPARE(column_texts(model, ZOR_tonight_model::name_column),
             QStringList({QStringLiteral("Hour 12"), QStringLiteral("Hour 15"), QStringLiteral("Hour 18")}));
    // A line filtered out has no row.
    QCOMPARE(model.row_of_line(0), -1);
    // Typed on, then back: a longer text looks only at the rows shown, a
    // shorter one at all of them again.
    model.set_search(QStringLiteral("hour 15"));
    QCOMPARE(column_texts(model, ZOR_tonight_model::name_column), QStringList({QStringLiteral("Hour 15")}));
    model.set_search(QStringLiteral("hour"));
    // Eight "Hour …" and "Rising within the hour".
    QCOMPARE(model.rowCount(), 9);
    QCOMPARE(column_texts(model, ZOR_tonight_model::name_column).first(), QStringLiteral("Hour 0"));
    model.set_search(QString());
    QCOMPARE(model.rowCount(), targets.size());
}

// The tick re-derives what depends on now from the courses it has.
void TestTonight::minute_tick_moves_the_answers()
{
    ZOR_tonight_model model;
    fill(model, five_targets());
    // The setting target, line 0, followed as the rows move.
    const QPersistentModelIndex z_now = model.index(model.row_of_line(0), ZOR_tonight_model::z_now_column);
    const QPersistentModelIndex left = model.index(model.row_of_line(0), ZOR_tonight_model::time_left_column);
    const double z_before = z_now.data(ZOR_tonight_model::sort_role).toDouble();
    const double left_before = left.data(ZOR_tonight_model::sort_role).toDouble();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(moved_on(model, now_instant + 600));
    // The move is announced as one change for the whole table. The span still starts at the old
    // instant, which shows that the courses were kept and only the answers derived again.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.now(), now_instant + 600);
    QCOMPARE(model.span().from, now_instant);
    // The setting target sinks: Z grows, ten minutes less are left.
    QVERIFY(z_now.data(ZOR_tonight_model::sort_role).toDouble() > z_before);
    // One second is allowed because both values come from computed times. The exit itself must not
    // move when now does.
    QVERIFY(std::fabs(left.data(ZOR_tonight_model::sort_role).toDouble() - (left_before - 600)) < 1);
}

// The rows changed while the worker moved on: its answers are for rows that
// are gone, and are dropped; a later move lands.
void TestTonight::moving_on_left_behind_by_new_rows()
{
    ZOR_tonight_model model;
    fill(model, five_targets());
    QSignalSpy set(&model, &ZOR_tonight_model::now_set);
    // No event loop runs between this call and fill(), so the worker's result cannot be delivered
    // before the rows have changed.
    model.set_now(now_instant + 600);
    fill(model, five_targets().mid(0, 2));
    QCOMPARE(model.rowCount(), 2);
    // The dropped move's worker has finished by the time a new one is taken.
    QVERIFY(moved_on(model, now_instant + 1200));
    QCOMPARE(model.now(), now_instant + 1200);
    // Only the second move is announced. A count of 2 would mean that answers for the first five
    // rows had been put into a table that has two.
    QCOMPARE(set.size(), 1);
    QCOMPARE(model.rowCount(), 2);
}

void TestTonight::csv_fields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << QStringLiteral("M 31") << QStringLiteral("M 31");
    QTest::newRow("comma") << QStringLiteral("NGC 7331, Pegasus") << QStringLiteral("\"NGC 7331, Pegasus\"");
    // Quotes inside a field are doubled and the whole field is quoted, so the text ends in three
    // quotes: two for the one in the text and one that closes the field.
    QTest::newRow("quotes") << QStringLiteral("the \"Owl\"") << QStringLiteral("\"the \"\"Owl\"\"\"");
    QTest::newRow("line end") << QStringLiteral("two\nlines") << QStringLiteral("\"two\nlines\"");
    QTest::newRow("non-ASCII") << QStringLiteral("Туманность Ориона") << QStringLiteral("Туманность Ориона");
    QTest::newRow("empty") << QString() << QString();
}

void TestTonight::csv_fields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(csv_field(text), field);
}

// The rows as the table shows them, under a header, with ISO times.
void TestTonight::csv_of_the_table_as_shown()
{
    QVector<ZOR_tonight_target> targets = five_targets();
    targets[0].name = QStringLiteral("Setting, \"in\" the zone");
    // A name longer than any line shows, with a character outside the BMP
    // where a cut at 300 would split it.
    const QString long_name = QStringLiteral("in ") + QString(296, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x94\xAD")
                              + QString(400, QLatin1Char('y'));
    targets[1].name = long_name;
    ZOR_tonight_model model;
    fill(model, targets);
    model.sort(ZOR_tonight_model::z_now_column);
    model.set_search(QStringLiteral("in"));
    const QString csv = tonight_csv(model.snapshot());
    QVERIFY(csv.endsWith(QStringLiteral("\r\n")));
    // The last line end is taken off first, or the split would give an empty line at the end. None
    // of the names here contains a line end, so splitting the text this way is sound.
    const QStringList lines = csv.left(csv.size() - 2).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.first(), QStringLiteral("Name,R.A.,Decl.,Z now,Now,Enters zone,Leaves zone,Time left,Culmination,"
                                           "Z at culmination,Dark min,Moon away,Moon lit,Airmass,Least airmass,"
                                           "Least airmass at,Par. angle,Max az. speed"));
    QCOMPARE(lines.size(), 1 + model.rowCount());
    QVERIFY(model.rowCount() < targets.size());
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString name = model.index(row, ZOR_tonight_model::name_column).data().toString();
        // The table shortens a long name and marks it with an ellipsis, but the export has to
        // carry it whole. For such a row the expected field is therefore built from the full name.
        QVERIFY(lines.at(row + 1).startsWith(csv_field(name.endsWith(QChar(0x2026)) ? long_name : name) + QLatin1Char(',')));
    }
    QVERIFY(csv.contains(QStringLiteral("\"Setting, \"\"in\"\" the zone\",ra 0,decl 0,")));
    QVERIFY(csv.contains(QStringLiteral("\r\n") + long_name + QLatin1Char(',')));
    // A character lost in a conversion to an 8-bit encoding would turn up as a question mark; no
    // name here has one of its own.
    QVERIFY(!csv.contains(QLatin1Char('?')));
    // Times to the second with the offset from UTC; Z without its degree sign.
    const QRegularExpression iso(QStringLiteral(",\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d([+-]\\d\\d:\\d\\d|Z),"));
    QVERIFY(iso.match(csv).hasMatch());
    QVERIFY(!csv.contains(QStringLiteral("°")));
    // The alt-azimuth figures as plain numbers: the last five fields of each row.
    for (int row = 0; row < model.rowCount(); ++row) {
        // Names may contain commas, so fields cannot be counted from the front. Counted from the
        // end, the fifth is the air mass, the second the parallactic angle and the last the
        // azimuth speed, which is empty for a target that is never in the zone.
        const QStringList fields = lines.at(row + 1).split(QLatin1Char(','));
        const QString airmass_field = fields.at(fields.size() - 5);
        QCOMPARE(airmass_field, model.index(row, ZOR_tonight_model::airmass_column).data(ZOR_tonight_model::export_role).toString());
        bool number = false;
        fields.last().toDouble(&number);
        QVERIFY(fields.last().isEmpty() || number);
        fields.at(fields.size() - 2).toDouble(&number);
        QVERIFY(number);
    }
    // The exported time is exact to the second, so reading it back gives the sort value with its
    // fraction cut off. A target that never leaves has an empty field and is passed over.
    const QString leaves = model.index(0, ZOR_tonight_model::leaves_column).data(ZOR_tonight_model::export_role).toString();
    if (!leaves.isEmpty())
        QCOMPARE(QDateTime::fromString(leaves, Qt::ISODate).toSecsSinceEpoch(),
                 qint64(model.index(0, ZOR_tonight_model::leaves_column).data(ZOR_tonight_model::sort_role).toDouble()));
}

// A long list computed by the workers while a 5 ms timer measures how long
// the event loop is held up; every row arrives, equal to one computed here.
void TestTonight::long_list_computed_without_stalls()
{
    // Code built with sanitizers runs several times slower, so the limit is raised there to keep
    // the test about blocking and not about speed.
    const int limit_ms = sanitized_build ? 1500 : 300;
    QVector<ZOR_tonight_target> targets;
    // Hour angles run from −12 h to 11.9 h and declinations from −30° to 66°, so the list mixes
    // targets of all kinds instead of repeating one easy case.
    for (int i = 0; i < 100000; ++i)
        targets << target_at(i, QStringLiteral("Star %1").arg(i), (i % 240) / 10.0 - 12, -30 + (i % 97));
    ZOR_tonight_model model;
    model.set_targets(targets);
    ZOR_tonight_computation computation;
    connect(&computation, &ZOR_tonight_computation::span_ready, &model, &ZOR_tonight_model::set_span);
    connect(&computation, &ZOR_tonight_computation::courses_ready, &model, &ZOR_tonight_model::set_courses);
    QSignalSpy finished(&computation, &ZOR_tonight_computation::finished);
    QElapsedTimer since_tick;
    qint64 longest = 0;
    QTimer tick;
    // restart() returns the time since the last tick and begins the next measurement. While the
    // event loop is blocked no tick arrives, so the pause shows up as one long interval.
    connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, since_tick.restart()); });
    tick.start(5);
    since_tick.start();
    computation.start(targets, now_instant, ZOR_planner_clock());
    // start() has to return at once with the work still ahead; had it computed the list itself,
    // the computation would no longer be running here.
    QVERIFY(computation.running());
    QVERIFY(finished.wait(120000));
    QVERIFY2(longest < limit_ms, qPrintable(QStringLiteral("longest pause %1 ms").arg(longest)));
    QCOMPARE(model.computed_rows(), targets.size());
    QVERIFY(!computation.running());
    const ZOR_tonight_span span = tonight_span(now_instant, ZOR_planner_clock());
    // The first two rows, one inside the list and the very last, so that a batch put at a wrong
    // index or a missing end would show.
    for (const int line : {0, 1, 4097, 99999}) {
        const ZOR_tonight_answer expected =
            tonight_answer(tonight_course(targets.at(line), span, ZOR_apparent_places(now_instant)), span, now_instant);
        const int row = model.row_of_line(line);
        QCOMPARE(model.index(row, ZOR_tonight_model::z_now_column).data(ZOR_tonight_model::sort_role).toDouble(),
                 expected.z_arcsec);
        QCOMPARE(model.index(row, ZOR_tonight_model::dark_minutes_column).data(ZOR_tonight_model::sort_role).toDouble(),
                 expected.dark_minutes);
    }
}

// A new list while the old one is computed: nothing of the old one arrives.
void TestTonight::new_list_leaves_no_stale_rows()
{
    QVector<ZOR_tonight_target> old_targets;
    for (int i = 0; i < 20000; ++i)
        old_targets << target_at(i, QStringLiteral("Old %1").arg(i), 1, 10);
    ZOR_tonight_model model;
    ZOR_tonight_computation computation;
    connect(&computation, &ZOR_tonight_computation::span_ready, &model, &ZOR_tonight_model::set_span);
    connect(&computation, &ZOR_tonight_computation::courses_ready, &model, &ZOR_tonight_model::set_courses);
    QSignalSpy finished(&computation, &ZOR_tonight_computation::finished);
    model.set_targets(old_targets);
    computation.start(old_targets, now_instant, ZOR_planner_clock());
    // Runs the event loop briefly, so that the old computation is under way and some of its
    // results may be on their way when the new list comes.
    QTest::qWait(20);

    const QVector<ZOR_tonight_target> targets = five_targets();
    QVector<int> batches;
    // The recorder is connected only now, after the old run has started, so any batch it sees from
    // here on comes after the wait. Each batch adds two numbers, its first row and its size.
    connect(&computation, &ZOR_tonight_computation::courses_ready,
            [&batches](int first, const QVector<ZOR_tonight_course> &courses) { batches << first << courses.size(); });
    // The model gets the new rows before the computation starts again. A late batch of the old
    // list would then land in rows that belong to other targets.
    model.set_targets(targets);
    computation.start(targets, now_instant, ZOR_planner_clock());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    // A single batch, starting at row 0 with five courses, is what the new list alone produces.
    // One finished signal means that the old run did not report an end of its own either.
    QCOMPARE(batches, QVector<int>({0, int(targets.size())}));
    QCOMPARE(model.rowCount(), targets.size());
    QCOMPARE(model.computed_rows(), targets.size());
    QCOMPARE(model.index(model.row_of_line(8), ZOR_tonight_model::state_column).data().toString(),
             QStringLiteral("too low"));
    // Gives leftovers of the old run time to arrive through the event loop. The counts must then
    // still be one finished signal and the two numbers of one batch.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(batches.size(), 2);
}

// The model, its workers and the timers need an event loop but no windows, so a QCoreApplication
// is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestTonight)
#include "test_tonight.moc"
