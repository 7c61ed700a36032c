/*
 * Drives the planner window together with the list and the sky and compares what it shows with
 * figures worked out directly from the astronomy functions. Qt Test calls init() before each test
 * or data row to build the widgets over shared objects, and cleanup() takes them down again. Tests
 * of a drawn target follow one path: read() loads a target file, a row is selected, the plan is
 * shown, and the chart's series are found by object name. The wall clock is held at fixed_now, so
 * expected texts and positions do not depend on when the tests run.
 */
#include "astro/angles.h"
#include "astro/apparent.h"
#include "astro/zor_object.h"
#include "base/wall_clock.h"
#include "list/zor_list.h"
#include "plan/moon_track.h"
#include "plan/plan_texts.h"
#include "plan/altaz_figures.h"
#include "plan/sky_clock.h"
#include "plan/visibility.h"
#include "plan/zor_plan.h"
#include "gui/night_vision.h"
#include "sky/zor_sky.h"

#include "main_window_driver.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>
#include <QtWidgets>

#include <cmath>
#include <memory>

using namespace QtCharts;

// The data tables of answers() carry interval lists through QVariant, and addColumn() and QFETCH
// accept a type there only once it is declared to the meta-type system.
Q_DECLARE_METATYPE(QVector<ZOR_interval>)

namespace {

// Thursday 17 December 2026, 21:30 UTC: a fixed "now" for every test.
const double fixed_now = 1797543000;

// Gives local time to the minute with the seconds dropped, not rounded. Rows that expect rounding
// therefore pass an instant already on the minute: an entry at now + 3905 is written as at(now +
// 3960).
QString at(double instant)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(instant * 1000)).toString(QStringLiteral("HH:mm"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// only supplies rows for the test of the same name, while init(), cleanup() and cleanupTestCase()
// frame the tests and are not counted among them.
class TestPlan : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void plot_of_a_known_target();
    void selection_changes_the_plot();
    void time_moves_only_the_now_line();
    void language_switch();
    void list_tooltips();
    void night_shades_tell_apart();
    void plot_follows_the_telescope_clock();
    void moon_answers_data();
    void moon_answers();
    void moon_on_the_plot();
    void hover_near_the_curve_data();
    void hover_near_the_curve();
    void telescope_dot_without_a_ring_at_night();
    void other_figures_data();
    void other_figures();

private:
    // Finds a line series by its object name. The result is null both when no series has the name
    // and when the one that has it is not a line, so area series such as the zone have to be
    // looked up in another way.
    QLineSeries *series(const char *name) const;
    // Reads the text from the label itself, so a test that compares it sees what the window shows
    // at that moment.
    QString answer() const { return plan->findChild<QLabel *>(QStringLiteral("zor_answer_lab"))->text(); }
    void read(const QByteArray &contents);

    // The test owns these objects; cleanup() deletes them. There is one entry for each line of the
    // file read, comment lines included, which is why a row number in the list also serves as an
    // index here.
    QList<ZOR_object *> objects;
    ZOR_object telescope;
    // Lives as long as the test class, not one test, so a report made in one test would still be
    // there in the next if init() did not call forget().
    ZOR_telescope_clock telescope_clock;
    std::unique_ptr<ListAndSky> joined;
    // Borrowed from joined and valid only until joined is reset; init() sets both pointers anew
    // for each test.
    ZOR_list *list = nullptr;
    ZOR_sky *sky = nullptr;
    std::unique_ptr<ZOR_plan> plan;
    QTemporaryDir dir;
};

void TestPlan::cleanupTestCase()
{
    // Runs once, after the last test. An empty function takes the place of the lambda installed by
    // init() or by the test that moves time on.
    set_wall_clock({});
}

void TestPlan::init()
{
    // The clock has to be in place before the widgets are built, since they may read the time as
    // soon as they exist. Setting it here also undoes the moving clock left by
    // time_moves_only_the_now_line().
    set_wall_clock([] { return fixed_now; });
    // The sidereal time comes from the same instant as the wall clock, so the two describe one
    // moment.
    local_sidereal_time = sidereal_time_at_instant(fixed_now);
    joined.reset(new ListAndSky(objects, telescope));
    list = joined->list();
    sky = joined->sky();
    telescope_clock.forget();
    // Built last because it is given the list's target list and the addresses of the telescope and
    // its clock, all of which have to exist by then.
    plan.reset(new ZOR_plan(nullptr, list->target_list(), &telescope, &telescope_clock));
}

void TestPlan::cleanup()
{
    // The order is the reverse of init(): the plan goes first, since it was built on the list's
    // targets, then the list and the sky, and only then the objects they were given.
    plan.reset();
    joined.reset();
    qDeleteAll(objects);
    objects.clear();
}

QLineSeries *TestPlan::series(const char *name) const
{
    // The chart is fetched again on each call and nothing is kept, because a change of selection
    // or figure may replace the series.
    const QChart *chart = plan->findChild<QChartView *>()->chart();
    for (QAbstractSeries *each : chart->series())
        if (each->objectName() == QLatin1String(name))
            return qobject_cast<QLineSeries *>(each);
    return nullptr;
}

void TestPlan::read(const QByteArray &contents)
{
    // The file is closed before the list is told to read it, so that the buffered bytes are on
    // disk by then. Each call writes the same name in the temporary directory and replaces the
    // earlier contents.
    QFile file(dir.filePath(QStringLiteral("targets.lst")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    QVERIFY(read_and_wait(list, file.fileName()));
}

void TestPlan::answers_data()
{
    QTest::addColumn<QVector<ZOR_interval>>("zone");
    QTest::addColumn<QVector<ZOR_interval>>("blind");
    QTest::addColumn<QString>("expected");
    // This instant lies on a whole minute, so offsets that are multiples of 60 come out unrounded.
    // For example now + 7800 is exactly 2 h 10 min ahead, and only the later rows with odd seconds
    // exercise the rounding.
    const double now = fixed_now;
    QTest::newRow("in the zone, sinking later")
        << QVector<ZOR_interval>{{now - 100, now + 7800}} << QVector<ZOR_interval>{}
        << QStringLiteral("In the zone now; leaves it at %1 (in 2 h 10 min), sinking below 80°").arg(at(now + 7800));
    QTest::newRow("enters later")
        << QVector<ZOR_interval>{{now + 3900, now + 9000}} << QVector<ZOR_interval>{}
        << QStringLiteral("Enters the zone at %1 (in 1 h 05 min)").arg(at(now + 3900));
    // The zone is interrupted by the blind spot, so it arrives as two intervals that meet the
    // blind one at both ends. The answer is expected to warn of the blind spot and not to report
    // the end of the first interval as leaving the zone.
    QTest::newRow("in the zone, then the blind spot")
        << QVector<ZOR_interval>{{now - 100, now + 600}, {now + 1500, now + 9000}}
        << QVector<ZOR_interval>{{now + 600, now + 1500}}
        << QStringLiteral("Within 5° of the zenith from %1 to %2: the telescope cannot follow it then")
               .arg(at(now + 600), at(now + 1500));
    QTest::newRow("in the blind spot now")
        << QVector<ZOR_interval>{{now + 720, now + 9000}} << QVector<ZOR_interval>{{now - 60, now + 720}}
        << QStringLiteral("Within 5° of the zenith until %1 (in 12 min): the telescope cannot follow it now")
               .arg(at(now + 720));
    // Rounded inward: an entry up to the next minute, an exit down.
    QTest::newRow("enters within a minute")
        << QVector<ZOR_interval>{{now + 3905, now + 9000}} << QVector<ZOR_interval>{}
        << QStringLiteral("Enters the zone at %1 (in 1 h 06 min)").arg(at(now + 3960));
    // 7859 s is 2 h 10 min 59 s; an exit goes down to 2 h 10 min, so the time shown is still one
    // at which the target is in the zone.
    QTest::newRow("leaves within a minute")
        << QVector<ZOR_interval>{{now - 100, now + 7859}} << QVector<ZOR_interval>{}
        << QStringLiteral("In the zone now; leaves it at %1 (in 2 h 10 min), sinking below 80°").arg(at(now + 7800));
    // The blind spot is widened where the zone is narrowed: its start at 659 s goes down to 600
    // and its end at 1501 s goes up to 1560. The times told thus cover the whole stretch in which
    // the telescope cannot follow.
    QTest::newRow("the blind spot within minutes")
        << QVector<ZOR_interval>{{now - 100, now + 659}, {now + 1501, now + 9000}}
        << QVector<ZOR_interval>{{now + 659, now + 1501}}
        << QStringLiteral("Within 5° of the zenith from %1 to %2: the telescope cannot follow it then")
               .arg(at(now + 600), at(now + 1560));
    // The end of the blind spot is also the next entry into the zone, so 661 s is rounded up to
    // 720 s and told as 12 minutes.
    QTest::newRow("out of the blind spot within a minute")
        << QVector<ZOR_interval>{{now + 661, now + 9000}} << QVector<ZOR_interval>{{now - 60, now + 661}}
        << QStringLiteral("Within 5° of the zenith until %1 (in 12 min): the telescope cannot follow it now")
               .arg(at(now + 720));
    QTest::newRow("never") << QVector<ZOR_interval>{} << QVector<ZOR_interval>{}
                           << QStringLiteral("Not in the zone in the next 24 hours");
    // The interval fills the whole window asked about, from now to now plus a day. Its end is
    // merely the end of the window, so no time of leaving may be told.
    QTest::newRow("all day") << QVector<ZOR_interval>{{now, now + seconds_per_day}} << QVector<ZOR_interval>{}
                             << QStringLiteral("In the zone throughout the next 24 hours");
}

void TestPlan::answers()
{
    QFETCH(QVector<ZOR_interval>, zone);
    QFETCH(QVector<ZOR_interval>, blind);
    QFETCH(QString, expected);
    // The intervals are set by hand and no target is computed. The test thus covers the wording
    // and rounding alone and does not depend on the site or the astronomy.
    ZOR_visibility visibility;
    visibility.in_zone = zone;
    visibility.blind_spot = blind;
    QCOMPARE(visibility_answer(visibility, fixed_now, fixed_now + seconds_per_day), expected);
}

// The curve is the target's Z over the plot's day, the zone and the blind
// spot are shaded at 5° and 80°, and the now line stands at now.
void TestPlan::plot_of_a_known_target()
{
    read(" 05 55 10.3  : +07 24 25   ; 2000.0 # Betelgeuse\n");
    sky->select_row(0);
    plan->show();
    QVERIFY(QTest::qWaitForWindowExposed(plan.get()));
    const ZOR_object *target = objects.first();
    QCOMPARE(answer(), visibility_answer(*target, fixed_now));

    QLineSeries *curve = series("zor_curve");
    QVERIFY(curve);
    const QVector<QPointF> points = curve->pointsVector();
    // One point each 5 minutes with both ends included: 24 × 12 steps need 289 points. The indices
    // 0, 100 and 288 used below are the first, one inside and the last.
    QCOMPARE(points.size(), 24 * 12 + 1);
    const double from = points.first().x() / 1000;
    // The plot starts on the whole hour before now, less one more hour. With now at 21:30 UTC it
    // starts at 20:00, 5400 s earlier, which lies between the two bounds of 3600 s and 7200 s.
    QVERIFY(from <= fixed_now - 3600 && from > fixed_now - 7200);
    QCOMPARE(points.last().x() / 1000, from + seconds_per_day);
    // The curve is that of the place of date.
    const ZOR_place of_date = *place_of_date(target->ra_sec, target->decl_arcsec, 2000.0, fixed_now);
    // The catalogue place is for 2000.0, and precession over almost 27 years moves it by more than
    // 30 s of right ascension. The check makes sure the two places differ enough for the
    // comparison below to tell which one was drawn.
    QVERIFY(std::fabs(of_date.ra_sec - target->ra_sec) > 30);
    // The planner reads the program's clock as apparent sidereal time; the
    // curve takes the equation of the equinoxes once, a day's change of it
    // moves Z by well under 1e-4°.
    for (const int i : {0, 100, 288}) {
        const double t = points.at(i).x() / 1000;
        QVERIFY(std::fabs(points.at(i).y()
                          - zenith_distance_at(of_date.ra_sec, of_date.decl_arcsec, apparent_sidereal_time_at_instant(t)) / 3600)
                < 1e-4);
    }
    // The zone is an area series, which series() would return as null, so it is taken by position.
    // That position also pins the drawing order: four series come before it.
    auto *zone = qobject_cast<QAreaSeries *>(plan->findChild<QChartView *>()->chart()->series().at(4));
    QVERIFY(zone);
    QCOMPARE(zone->objectName(), QStringLiteral("zor_zone"));
    QVector<double> heights;
    for (const QPointF &point : zone->upperSeries()->pointsVector())
        heights << point.y();
    // The values are compared exactly, which works because 5 and 80 have exact binary forms and
    // are expected to be put in as they are.
    QVERIFY(heights.contains(5.0) && heights.contains(80.0));
    const QVector<QPointF> now_points = series("zor_now")->pointsVector();
    QCOMPARE(now_points.size(), 2);
    QCOMPARE(now_points.first().x(), fixed_now * 1000);
    // No telescope marker until the link reports the telescope.
    QCOMPARE(qobject_cast<QXYSeries *>(plan->findChild<QChartView *>()->chart()->series().last())->count(), 0);
    // The plan holds the telescope's address, so writing the field changes what it sees, but the
    // marker is checked only after telescope_moved() has told it to look. The 30 × 3600 seconds of
    // arc are plotted as 30°.
    telescope.z_arcsec = 30 * 3600;
    plan->telescope_moved(true);
    // The expected points stand in parentheses because the preprocessor would otherwise take the
    // comma inside the braces for one between macro arguments.
    QCOMPARE(qobject_cast<QXYSeries *>(plan->findChild<QChartView *>()->chart()->series().last())->pointsVector(),
             (QVector<QPointF>{{fixed_now * 1000, 30}}));
}

void TestPlan::selection_changes_the_plot()
{
    read(" 05 55 10.3  : +07 24 25   ; 2000.0 # Betelgeuse\n# a comment\n 18 36 56.3  : +38 47 01   ; 2000.0 # Vega\n");
    plan->show();
    QVERIFY(QTest::qWaitForWindowExposed(plan.get()));
    QCOMPARE(answer(), QStringLiteral("Select an object in the list or on the sky"));
    // Before a selection there must be no curve at all, not merely an empty one: the lookup by
    // name has to come back null.
    QVERIFY(!series("zor_curve"));
    // A click in the list selects on the sky, and so in the plot.
    QListWidget *lines = list->findChild<QListWidget *>(QStringLiteral("zor_obj_lst"));
    // The click goes to the viewport, the child widget that receives a list's mouse events, at the
    // centre of the item's rectangle in the viewport's own coordinates.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier, lines->visualItemRect(lines->item(2)).center());
    QCOMPARE(sky->selected_row(), 2);
    const ZOR_object *vega = objects.at(2);
    QCOMPARE(answer(), visibility_answer(*vega, fixed_now));
    QVERIFY(series("zor_curve"));
    const double first_z = series("zor_curve")->pointsVector().first().y();
    sky->select_row(0);
    // A different first Z shows that the curve was drawn anew for the other star and that the
    // earlier points were not left standing.
    QVERIFY(series("zor_curve")->pointsVector().first().y() != first_z);
    // A comment line has no curve.
    sky->select_row(1);
    QVERIFY(!series("zor_curve"));
}

// A minute later the now line and the answer move on; the curve stays as it
// was drawn. Past the hour the plot moves on too.
void TestPlan::time_moves_only_the_now_line()
{
    read(" 18 36 56.3  : +38 47 01   ; 2000.0 # Vega\n");
    sky->select_row(0);
    plan->show();
    QVERIFY(QTest::qWaitForWindowExposed(plan.get()));
    QLineSeries *curve = series("zor_curve");
    const QVector<QPointF> drawn = curve->pointsVector();
    // Shared with the clock, which outlives this test if a check fails.
    const auto now = std::make_shared<double>(fixed_now + 60);
    set_wall_clock([now] { return *now; });
    // Hiding and showing makes the plan read the clock again, so the test need not wait for a real
    // minute to pass.
    plan->hide();
    plan->show();
    // Comparing the pointers, and not only the points, shows that the same series object is still
    // in the chart. At 21:31 the plot's starting hour is unchanged, so nothing calls for a new
    // curve.
    QCOMPARE(series("zor_curve"), curve);
    QCOMPARE(curve->pointsVector(), drawn);
    QCOMPARE(series("zor_now")->pointsVector().first().x(), *now * 1000);
    const ZOR_object *vega = objects.first();
    QCOMPARE(answer(), visibility_answer(*vega, *now));
    *now = fixed_now + 3 * 3600;
    plan->hide();
    plan->show();
    // Three hours on, at 00:30 UTC, the plot has to start later than before. The series is looked
    // up again instead of using curve, which may have been replaced when the plot was redrawn.
    QVERIFY(series("zor_curve")->pointsVector().first().x() > drawn.first().x());
}

void TestPlan::language_switch()
{
    QTranslator russian;
    QVERIFY(russian.load(QStringLiteral(ZOR_RUNTIME_DIR "/ZOR_Obj_List_ru_RU.qm")));
    // Installing the translator does not by itself change texts already set on the widgets.
    // retranslateUi() fetches them again, so it has to follow both the installation and the
    // removal.
    QCoreApplication::installTranslator(&russian);
    plan->retranslateUi();
    QCOMPARE(plan->windowTitle(), QStringLiteral("Видимость ZOR"));
    QCOMPARE(answer(), QStringLiteral("Выберите объект в списке или на небе"));
    // The figure chosen stays chosen, its words in the language.
    auto *selector = plan->findChild<QComboBox *>(QStringLiteral("zor_figure_cb"));
    // The enumerator's number is used as the combo box index, so the entries have to stay in the
    // order of ZOR_plot_figure.
    selector->setCurrentIndex(int(ZOR_plot_figure::airmass));
    plan->retranslateUi();
    QCOMPARE(selector->currentIndex(), int(ZOR_plot_figure::airmass));
    QCOMPARE(selector->currentText(), QStringLiteral("Воздушная масса"));
    auto *axis = plan->findChild<QChartView *>()->chart()->axes(Qt::Vertical).first();
    QCOMPARE(axis->titleText(), QStringLiteral("Воздушная масса"));
    QCoreApplication::removeTranslator(&russian);
    plan->retranslateUi();
    QCOMPARE(plan->windowTitle(), QStringLiteral("ZOR Visibility"));
    QCOMPARE(selector->currentText(), QStringLiteral("Airmass"));
    QCOMPARE(axis->titleText(), QStringLiteral("Airmass"));
}

void TestPlan::list_tooltips()
{
    read("# Autumn targets\n 18 36 56.3  : +38 47 01   ; 2000.0 # Vega\n");
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QListWidget *lines = list->findChild<QListWidget *>(QStringLiteral("zor_obj_lst"));
    // Sends the help event straight to the viewport, so no hover delay is involved, and returns an
    // empty string when no tip is up. Both the local and the global position are needed: the first
    // finds the item and the second places the tip.
    const auto tooltip_at = [&](int row) {
        const QPoint point = lines->visualItemRect(lines->item(row)).center();
        QHelpEvent event(QEvent::ToolTip, point, lines->viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(lines->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The comment line is asked first, while no tip has been shown yet, so that an empty result
    // cannot be confused with a tip still up from the other row.
    QCOMPARE(tooltip_at(0), QString());
    const ZOR_object *vega = objects.at(1);
    QCOMPARE(tooltip_at(1), visibility_answer(*vega, fixed_now));
}

// Under night vision the Sun's day and its four darker shades stay apart:
// each a clear step darker red than the one before (sampled below the zone).
void TestPlan::night_shades_tell_apart()
{
    ZOR_night_vision night_vision;
    night_vision.set(true);
    // QVERIFY and QCOMPARE return from the function when they fail; the guard switches night
    // vision off on that way out as well, so the following tests are not drawn in red.
    const auto day_again = qScopeGuard([&] { night_vision.set(false); });
    plan->resize(900, 500);
    plan->show();
    QVERIFY(QTest::qWaitForWindowExposed(plan.get()));
    auto *view = plan->findChild<QChartView *>();
    QChart *chart = view->chart();
    const QImage image = view->grab().toImage();
    // Works out the plot's start by the same rule as the plan, 20:00 UTC for this clock, so that
    // the darkness intervals cover exactly the day that is drawn.
    const double from = std::floor(fixed_now / 3600) * 3600 - 3600;
    const ZOR_sun_darkness darkness = sun_darkness(from, from + seconds_per_day);
    // The entries of below are nested thresholds, so the number of them that hold at an instant is
    // the level: 0 by day and one more for each threshold the Sun has sunk past.
    const auto level_at = [&](double t) {
        int level = 0;
        for (const QVector<ZOR_interval> &below : darkness.below)
            level += interval_at(below, t) != nullptr;
        return level;
    };
    // One more than a red channel can hold, so the first level passes through the same comparison.
    // It limits the day's shade to 204, since 204 × 5 = 1020 is within 256 × 4 = 1024.
    int previous_red = 256;
    for (int level = 0; level <= darkness_levels; ++level) {
        double t = from + 900;
        // Looks in 5 minute steps for a time with the same level 15 minutes before and after,
        // which keeps the sampled pixel off the edge between two shades. It also stays half an
        // hour from now, where the now line would be sampled instead. If no such time exists, the
        // loop runs to the end and the next check names the level.
        while (t < from + seconds_per_day - 900
               && (level_at(t - 900) != level || level_at(t) != level || level_at(t + 900) != level
                   || std::fabs(t - fixed_now) < 1800))
            t += 300;
        QVERIFY2(t < from + seconds_per_day - 900, qPrintable(QStringLiteral("no level %1").arg(level)));
        // Z = 85° lies outside the shaded zone, which ends at 80°. The now line serves only to say
        // which axes to map with; no target is selected here, so there is no curve to use.
        const QPointF position = chart->mapToPosition(QPointF(t * 1000, 85), series("zor_now"));
        const QPoint pixel = view->mapFromScene(chart->mapToScene(position));
        const QRgb colour = image.pixel(pixel);
        // The other channels may reach half the red plus a small allowance of 8, without which the
        // limit for a nearly black shade would be too tight: for red 10 they may be up to 12.
        QVERIFY2(qGreen(colour) < qRed(colour) / 2 + 8 && qBlue(colour) < qRed(colour) / 2 + 8, qPrintable(QColor(colour).name()));
        // A quarter darker, and by a step the dark-adapted eye still sees.
        QVERIFY2(qRed(colour) * 5 <= previous_red * 4 && qRed(colour) + 12 <= previous_red,
                 qPrintable(QStringLiteral("level %1: red %2 after %3").arg(level).arg(qRed(colour)).arg(previous_red)));
        // Both limits apply, and which is stricter depends on brightness. After a red of 100 the
        // ratio allows at most 80, while after 40 the fixed step allows at most 28 where the ratio
        // alone would accept 32.
        previous_red = qRed(colour);
    }
}

// A telescope whose sidereal clock is 3 h off the computer's: the plot is
// drawn by the telescope's clock and says so, and by the computer's again
// once the planner has gone back to it.
void TestPlan::plot_follows_the_telescope_clock()
{
    read(" 05 55 10.3  : +07 24 25   ; 2000.0 # Betelgeuse\n");
    sky->select_row(0);
    plan->show();
    QVERIFY(QTest::qWaitForWindowExposed(plan.get()));
    const ZOR_object *target = objects.first();
    auto *time_axis = qobject_cast<QDateTimeAxis *>(plan->findChild<QChartView *>()->chart()->axes(Qt::Horizontal).first());
    QVERIFY(time_axis);
    QVERIFY(time_axis->titleText().contains(QLatin1String("this computer's clock")));

    const ZOR_place of_date = *place_of_date(target->ra_sec, target->decl_arcsec, 2000.0, fixed_now);
    const double offset = 3 * 3600;
    // Reports a sidereal time 3 h ahead of the computed one at the same instant, wrapped to one
    // day. telescope_moved(true) then makes the plan take it up.
    telescope_clock.reported(fixed_now, std::fmod(apparent_sidereal_time_at_instant(fixed_now) + offset, seconds_per_day));
    plan->telescope_moved(true);
    QVERIFY2(time_axis->titleText().contains(QLatin1String("from the telescope")), qPrintable(time_axis->titleText()));
    const QVector<QPointF> points = series("zor_curve")->pointsVector();
    for (const int i : {0, 100, 288}) {
        const double t = points.at(i).x() / 1000;
        // The telescope's clock is carried from the one report at the sidereal rate, so the
        // expected value is extrapolated from now and not computed afresh at t. That is why the
        // tolerance is 1e-6° here and 1e-4° for the computer's clock. The first point lies 5400 s
        // before now, and the 10800 s offset keeps the argument of fmod positive.
        const double sidereal = std::fmod(apparent_sidereal_time_at_instant(fixed_now) + (t - fixed_now) * sidereal_seconds_per_solar_second + offset,
                                          seconds_per_day);
        QVERIFY(std::fabs(points.at(i).y() - zenith_distance_at(of_date.ra_sec, of_date.decl_arcsec, sidereal) / 3600) < 1e-6);
    }
    // The answer has to use the same clock as the curve, or the text and the plot would disagree
    // by three hours.
    QCOMPARE(answer(), visibility_answer(*target, fixed_now, ZOR_planner_clock(&telescope_clock)));

    telescope_clock.forget();
    plan->telescope_moved(false);
    QVERIFY(time_axis->titleText().contains(QLatin1String("this computer's clock")));
    const QPointF first = series("zor_curve")->pointsVector().first();
    QVERIFY(std::fabs(first.y()
                      - zenith_distance_at(of_date.ra_sec, of_date.decl_arcsec, apparent_sidereal_time_at_instant(first.x() / 1000)) / 3600)
            < 1e-4);
}

void TestPlan::moon_answers_data()
{
    QTest::addColumn<QVector<double>>("z_degrees");   // every 10 minutes from now
    QTest::addColumn<bool>("target_at_the_moon");
    QTest::addColumn<QString>("expected");
    const double t0 = fixed_now;
    // Ten minutes separate the samples, and the horizon is found between them by proportion: Z
    // goes from 85° at 1200 s to 95° at 1800 s and passes 90° halfway, at 1500 s.
    QTest::newRow("up and near, then sets") << QVector<double>{30, 60, 85, 95, 100} << true
                                            << "; Moon 0° away, 82 % lit, up until " + clock_text(t0 + 1500);
    QTest::newRow("up and far, all the while") << QVector<double>{30, 40, 50, 60, 70} << false
                                               << "; Moon 180° away, 82 % lit, up throughout";
    // The rise falls between 95° at 600 s and 85° at 1200 s, so at 900 s. No distance is expected
    // while the Moon is down, even though the target is at its very place.
    QTest::newRow("down, then rises") << QVector<double>{100, 95, 85, 80, 70} << true
                                      << "; Moon 82 % lit, below the horizon until " + clock_text(t0 + 900);
    QTest::newRow("down all the while") << QVector<double>{100, 110, 120, 110, 100} << true
                                        << "; Moon 82 % lit, below the horizon";
}

void TestPlan::moon_answers()
{
    QFETCH(QVector<double>, z_degrees);
    QFETCH(bool, target_at_the_moon);
    QFETCH(QString, expected);
    const ZOR_place moon_place{3600, 20 * 3600};
    QVector<ZOR_moon_sample> track;
    for (int i = 0; i < z_degrees.size(); ++i)
        track.append({fixed_now + i * 600, z_degrees.at(i) * 3600, moon_place, 0.82});
    // The other target is the point opposite the Moon: 43200 s is 12 h of right ascension, and the
    // declination changes sign. The distance is then 180° exactly, and 0° for the target at the
    // Moon.
    const ZOR_place target = target_at_the_moon ? moon_place : ZOR_place{3600 + 43200, -20 * 3600};
    QCOMPARE(moon_answer(track, target, fixed_now), expected);
}

// The Moon's curve for the plotted day, its label with the lit fraction over
// the plot beside the target's name, and its part in the answer.
void TestPlan::moon_on_the_plot()
{
    read(" 05 55 10.3  : +07 24 25   ; 2000.0 # Betelgeuse\n");
    sky->select_row(0);
    plan->show();
    QVERIFY(QTest::qWaitForWindowExposed(plan.get()));
    QLineSeries *moon = series("zor_moon");
    QVERIFY(moon);
    const QVector<QPointF> points = moon->pointsVector();
    const double from = points.first().x() / 1000;
    // The track is computed again with the plot's own start and a step of 600 s, so the points can
    // be compared one by one. Equal sizes are checked first, which makes the shared indices valid.
    const QVector<ZOR_moon_sample> track = moon_track(from, from + seconds_per_day, 600);
    QCOMPARE(points.size(), track.size());
    for (const int i : {0, 70, track.size() - 1})
        QVERIFY(std::fabs(points.at(i).y() - track.at(i).z_arcsec / 3600) < 1e-9);
    QVERIFY(moon->pen().style() == Qt::DashLine);
    const QString title = plan->findChild<QChartView *>()->chart()->title();
    QVERIFY2(title.startsWith(QLatin1String("Betelgeuse; dashed: the Moon, ")) && title.endsWith(QLatin1String(" % lit")),
             qPrintable(title));
    QCOMPARE(answer(), visibility_answer(*objects.first(), fixed_now));
    QVERIFY2(answer().contains(QLatin1String("; Moon ")), qPrintable(answer()));
}

void TestPlan::hover_near_the_curve_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("told");
    QTest::newRow("on the curve") << 0 << true;
    // Widget coordinates grow downwards, so the negative offset is above the curve.
    QTest::newRow("4 px above") << -4 << true;
    QTest::newRow("4 px below") << 4 << true;
    QTest::newRow("15 px off") << 15 << false;
}

// The pointer a few pixels off the target's curve tells its time and Z.
void TestPlan::hover_near_the_curve()
{
    QFETCH(int, offset);
    QFETCH(bool, told);
    read(" 05 55 10.3  : +07 24 25   ; 2000.0 # Betelgeuse\n");
    sky->select_row(0);
    plan->resize(900, 500);
    plan->show();
    QVERIFY(QTest::qWaitForWindowExposed(plan.get()));
    auto *view = plan->findChild<QChartView *>();
    QChart *chart = view->chart();
    QLineSeries *curve = series("zor_curve");
    // A point of the curve where it runs nearly level: its culmination or lowest point.
    const QVector<QPointF> points = curve->pointsVector();
    const auto lowest = std::min_element(points.cbegin(), points.cend(),
                                         [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    // At the turning point the curve runs level, so a vertical offset in pixels is also the
    // distance to the curve. On a steep stretch, 15 px up or down could still lie close to it. The
    // position passes from the chart to the scene and then to the view, whose viewport gets the
    // event.
    const QPoint on_curve = view->mapFromScene(chart->mapToScene(chart->mapToPosition(*lowest, curve)));
    QToolTip::hideText();
    QMouseEvent move(QEvent::MouseMove, on_curve + QPoint(0, offset), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QCOMPARE(QToolTip::isVisible(), told);
    if (told)
        QVERIFY2(QToolTip::text().endsWith(QStringLiteral("Z = %1°").arg(lowest->y(), 0, 'f', 1)),
                 qPrintable(QToolTip::text()));
    QToolTip::hideText();
}

// By day the dot may have its light ring; under night vision it is all one red.
void TestPlan::telescope_dot_without_a_ring_at_night()
{
    ZOR_night_vision night_vision;
    night_vision.set(true);
    const auto day_again = qScopeGuard([&] { night_vision.set(false); });
    plan->show();
    QVERIFY(QTest::qWaitForWindowExposed(plan.get()));
    // The telescope's marker is the last series in the chart, so it is drawn over the others. The
    // series is there without a report from the telescope, and its colours can be checked while it
    // has no point.
    auto *dot = qobject_cast<QScatterSeries *>(plan->findChild<QChartView *>()->chart()->series().last());
    QVERIFY(dot);
    QCOMPARE(dot->objectName(), QStringLiteral("zor_telescope"));
    QCOMPARE(dot->borderColor(), dot->color());
    QVERIFY(qGreen(dot->color().rgb()) < qRed(dot->color().rgb()) / 2);
}

void TestPlan::other_figures_data()
{
    QTest::addColumn<int>("figure");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("hover");
    const QString betelgeuse = QStringLiteral(" 05 55 10.3  : +07 24 25   ; 2000.0 # Betelgeuse\n");
    // Near the zenith: q jumps across ±180° and the rotation rate soars.
    const QString near_zenith = QStringLiteral(" 03 00 00    : +44 30 00   ; 2000.0 # Near the zenith\n");
    const QString circumpolar = QStringLiteral(" 12 00 00    : +75 00 00   ; 2000.0 # Circumpolar\n");
    // Pairs each of the three targets with each of the three figures other than Z, nine rows in
    // all.
    for (const auto &[name, place] : {std::pair{"Betelgeuse", betelgeuse}, std::pair{"near the zenith", near_zenith},
                                     std::pair{"circumpolar", circumpolar}}) {
        QTest::newRow(qPrintable(QStringLiteral("airmass, %1").arg(QLatin1String(name))))
            << int(ZOR_plot_figure::airmass) << place << QStringLiteral("airmass ");
        QTest::newRow(qPrintable(QStringLiteral("parallactic angle, %1").arg(QLatin1String(name))))
            << int(ZOR_plot_figure::parallactic_angle) << place << QStringLiteral("q = ");
        QTest::newRow(qPrintable(QStringLiteral("field rotation, %1").arg(QLatin1String(name))))
            << int(ZOR_plot_figure::field_rotation) << place << QStringLiteral("field rotation ");
    }
}

// Z by default; each other figure's points are the figure's values at their
// instants, on its own axis, over the Sun's shades alone; hovering tells one.
void TestPlan::other_figures()
{
    QFETCH(int, figure);
    QFETCH(QString, target);
    QFETCH(QString, hover);
    read(target.toUtf8());
    sky->select_row(0);
    plan->resize(900, 500);
    plan->show();
    QVERIFY(QTest::qWaitForWindowExposed(plan.get()));
    auto *selector = plan->findChild<QComboBox *>(QStringLiteral("zor_figure_cb"));
    QCOMPARE(selector->currentIndex(), int(ZOR_plot_figure::zenith_distance));
    // Asks by name alone whether a series is in the chart. Unlike series() it also finds areas,
    // and the zone is one.
    const auto shows = [this](const char *name) {
        const QList<QAbstractSeries *> all = plan->findChild<QChartView *>()->chart()->series();
        return std::any_of(all.cbegin(), all.cend(), [name](QAbstractSeries *each) { return each->objectName() == QLatin1String(name); });
    };
    QVERIFY(shows("zor_zone") && shows("zor_blind_spot") && shows("zor_moon"));

    selector->setCurrentIndex(figure);
    QVERIFY(!shows("zor_zone") && !shows("zor_blind_spot") && !shows("zor_moon"));
    QVERIFY(plan->findChild<QChartView *>()->chart()->series().first()->objectName() == QLatin1String("zor_dark_0"));
    auto *view = plan->findChild<QChartView *>();
    QChart *chart = view->chart();
    auto *axis = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).first());
    const ZOR_object *object = objects.first();
    const ZOR_place of_date = *place_of_date(object->ra_sec, object->decl_arcsec, 2000.0, fixed_now);
    const ZOR_planner_clock clock(&telescope_clock);
    int points = 0;
    QLineSeries *longest = nullptr;
    // A figure's curve may consist of several series that share one name, broken where the figure
    // has no value or jumps, so all of them are gathered here, not just the first that series()
    // would return.
    for (QAbstractSeries *each : chart->series()) {
        auto *piece = qobject_cast<QLineSeries *>(each);
        if (!piece || piece->objectName() != QLatin1String("zor_curve"))
            continue;
        if (!longest || piece->count() > longest->count())
            longest = piece;
        // Starting from the piece's own first point makes the first difference zero; later ones
        // compare neighbours within the piece, and jumps between pieces are not tested.
        double last = piece->at(0).y();
        for (const QPointF &point : piece->pointsVector()) {
            const std::optional<double> value = figure_value(
                ZOR_plot_figure(figure), altaz_figures_at(of_date.ra_sec, of_date.decl_arcsec, point.x() / 1000, clock));
            QVERIFY(value);
            QVERIFY2(std::fabs(point.y() - *value) < 1e-9, qPrintable(QStringLiteral("%1 against %2").arg(point.y()).arg(*value)));
            QVERIFY(point.y() >= axis->min() && point.y() <= axis->max());
            // No piece crosses the plot from +180° to −180°.
            QVERIFY(std::fabs(point.y() - last) < 90);
            last = point.y();
            ++points;
        }
    }
    // Without this check a chart with no curve would pass, as the loop above would have had
    // nothing to test. It also guarantees that longest is set before it is used below.
    QVERIFY(points > 100);
    QVERIFY(axis->titleText() != QStringLiteral("Zenith distance, degrees"));

    // The middle of the longest piece is far from the breaks, so the pointer is beside one piece
    // only.
    const QPointF middle = longest->at(longest->count() / 2);
    const QPoint on_curve = view->mapFromScene(chart->mapToScene(chart->mapToPosition(middle, longest)));
    QToolTip::hideText();
    QMouseEvent move(QEvent::MouseMove, on_curve, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QVERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(hover), qPrintable(QToolTip::text()));
    QToolTip::hideText();

    selector->setCurrentIndex(int(ZOR_plot_figure::zenith_distance));
    QVERIFY(shows("zor_zone"));
    QCOMPARE(axis->titleText(), QStringLiteral("Zenith distance, degrees"));
    // Back on Z the curve is one unbroken series of 289 points again, so the first one found by
    // name is the whole curve.
    QCOMPARE(series("zor_curve")->count(), 24 * 12 + 1);
}

// Widgets, charts and tooltips need a full QApplication, which this macro creates. The moc file is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestPlan)
#include "test_plan.moc"
