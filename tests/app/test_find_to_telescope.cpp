#include "app/zor_obj_list.h"
#include "astro/angles.h"
#include "astro/site.h"
#include "astro/zor_object.h"
#include "base/wall_clock.h"
#include "list/target_list.h"
#include "list/zor_list.h"
#include "plan/tonight_model.h"
#include "sky/sky_geometry.h"
#include "sky/zor_sky.h"

#include "canned_http_server.h"
#include "main_window_driver.h"
#include "program_settings.h"
#include "reference_precession.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

#include <cmath>
#include <memory>

namespace {

// The telescope's sidereal time in the state replies: Lyra and the Ring
// Nebula stand high in the south-east.
const double reported_sidereal_hours = 17.5;

QWidget *top_level(const char *name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name))
            return widget;
    return nullptr;
}

// A and Z by the plain spherical triangle, A from the south towards the
// west, for a place in degrees at a sidereal time in hours.
QPointF horizontal_degrees(double ra_degrees, double decl_degrees, double sidereal_hours)
{
    const double rad = M_PI / 180;
    const double hour_angle = (sidereal_hours * 15 - ra_degrees) * rad;
    const double phi = site_latitude_degrees() * rad;
    const double delta = decl_degrees * rad;
    const double z = std::acos(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hour_angle));
    const double a = std::atan2(std::cos(delta) * std::sin(hour_angle),
                                std::sin(phi) * std::cos(delta) * std::cos(hour_angle) - std::cos(phi) * std::sin(delta));
    double a_degrees = a / rad;
    if (a_degrees < 0)
        a_degrees += 360;
    return {a_degrees, z / rad};
}

// The mean place of the equinox of date of a J2000 place, by inverting the
// IAU 1976 precession (another model than the program's); nutation and
// aberration, under 40″, are left out.
QPointF mean_place_of_date(double ra_degrees, double decl_degrees, double epoch)
{
    double ra_sec = ra_degrees * 240, decl_arcsec = decl_degrees * 3600;
    for (int step = 0; step < 4; ++step) {
        const ZOR_place back = precessed_by_iau1976(ra_sec, decl_arcsec, epoch);
        ra_sec += ra_degrees * 240 - back.ra_sec;
        decl_arcsec += decl_degrees * 3600 - back.decl_arcsec;
    }
    return {ra_sec / 240, decl_arcsec / 3600};
}

} // namespace

// A target found by name reaches the telescope and the list at the
// catalogue's own place: the request's "RA"/"Dec", the inserted record, its
// mark on the sky and its Tonight row, each against the package's numbers.
class TestFindToTelescope : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void found_target_pointed_at_data();
    void found_target_pointed_at();
    void found_target_inserted();

private:
    template<typename T> T *child(const char *name) const { return driver->child<T>(name); }
    void report_state();
    void find(const QString &name);

    double now = 0;
    std::unique_ptr<CannedHttpServer> server;
    std::unique_ptr<MainWindowDriver> driver;
    QWidget *find_window = nullptr;
};

void TestFindToTelescope::initTestCase()
{
    QVERIFY(set_up_as_program("[link]\ndefault_password=pw\n"));
    now = double(QDateTime(QDate(2027, 1, 3), QTime(3, 0), Qt::UTC).toSecsSinceEpoch());
    set_wall_clock([this] { return now; });
    set_durations(test_durations());
}

void TestFindToTelescope::cleanupTestCase()
{
    set_durations(ZOR_durations());
    set_wall_clock({});
}

void TestFindToTelescope::init()
{
    server.reset(new CannedHttpServer);
    driver.reset(new MainWindowDriver(true));
    report_state();
    driver->window()->findChild<QAction *>(QStringLiteral("actionZOR_Find"))->trigger();
    find_window = top_level("ZOR_find");
    QVERIFY(find_window && find_window->isVisible());
}

void TestFindToTelescope::cleanup()
{
    if (driver)
        driver->close_window();
    driver.reset();
    server.reset();
    find_window = nullptr;
}

void TestFindToTelescope::report_state()
{
    server->set_answers({CannedHttpServer::ok(
        state_body(4, "Stopped", "Stime=" + QByteArray::number(reported_sidereal_hours, 'f', 6) + "\n"))});
    driver->set_host(server->host());
    QVERIFY(wait_until([&] {
        return !server->requests.isEmpty() && child<QPushButton>("zor_slew_btn")->isEnabled();
    }));
    child<QTimer>("get_timer")->stop();
}

void TestFindToTelescope::find(const QString &name)
{
    auto *edit = child_named<QLineEdit>(find_window, "find_name_edt");
    edit->clear();
    QTest::keyClicks(edit, name);
    QVERIFY(child_named<QListWidget>(find_window, "find_results")->count() > 0);
}

void TestFindToTelescope::found_target_pointed_at_data()
{
    // The package's own places (its stars.6.json and dsos.6.json).
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("ra_degrees");
    QTest::addColumn<double>("decl_degrees");
    QTest::newRow("a star") << "Vega" << "Vega" << 279.2347 << 38.7837;
    QTest::newRow("a nebula") << "M 57" << "Ring Nebula" << 283.3962 << 33.02918;
}

// Find, To Form, Send and Point: the request carries the catalogue's place.
void TestFindToTelescope::found_target_pointed_at()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(double, ra_degrees);
    QFETCH(double, decl_degrees);
    find(typed);
    QTest::mouseClick(child_named<QPushButton>(find_window, "find_to_form_btn"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("zor_obj_edt")->text(), name);
    child<QLineEdit>("zor_passwd_edt")->setText(QStringLiteral("pw"));

    server->set_answers({CannedHttpServer::ok("Pointing\nState=Ok\n")});
    const int before = server->requests.size();
    QTest::mouseClick(child<QPushButton>("zor_slew_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return server->requests.size() > before; }));
    const QString request = server->requests.at(before);
    QVERIFY2(request.startsWith(QLatin1String("GET /tcs/ctrl/zor_send.cgi?")), qPrintable(request));
    const QUrlQuery query(QUrl(request.mid(4)).query());
    QCOMPARE(query.queryItemValue(QStringLiteral("Cmd")), QStringLiteral("Slew"));
    const QString ra = query.queryItemValue(QStringLiteral("RA"));
    const QString dec = query.queryItemValue(QStringLiteral("Dec"));
    const QStringList h = ra.split(QLatin1Char(':'));
    const QStringList d = dec.split(QLatin1Char(':'));
    QCOMPARE(h.size(), 3);
    QCOMPARE(d.size(), 3);
    const double sent_ra = (h[0].toDouble() + h[1].toDouble() / 60 + h[2].toDouble() / 3600) * 15;
    const double sent_dec = (d[0].startsWith(QLatin1Char('-')) ? -1 : 1)
                            * (std::fabs(d[0].toDouble()) + d[1].toDouble() / 60 + d[2].toDouble() / 3600);
    QVERIFY2(std::fabs(sent_ra - ra_degrees) < 0.01 / 240, qPrintable(ra));
    QVERIFY2(std::fabs(sent_dec - decl_degrees) < 0.1 / 3600, qPrintable(dec));
    QVERIFY(!driver->err().contains("Wrong or Empty"));
}

// Insert to List: the record, its mark on the sky and its Tonight row are at
// the catalogue's place at once.
void TestFindToTelescope::found_target_inserted()
{
    const double ra_degrees = 283.3962, decl_degrees = 33.02918;   // M 57
    find(QStringLiteral("M 57"));
    QTest::mouseClick(child_named<QPushButton>(find_window, "find_insert_btn"), Qt::LeftButton);
    auto *list = qobject_cast<ZOR_list *>(top_level("ZOR_list"));
    QVERIFY(list);
    const ZOR_target_list *targets = list->target_list();
    QCOMPARE(targets->count(), 1);
    const ZOR_object *record = targets->record(0);
    QVERIFY(!record->invalid);
    QVERIFY(std::fabs(record->ra_sec - ra_degrees * 240) < 0.01);
    QVERIFY(std::fabs(record->decl_arcsec - decl_degrees * 3600) < 0.1);

    // The sky draws the J2000 place at the sidereal time reported.
    auto *sky = qobject_cast<ZOR_sky *>(top_level("ZOR_sky"));
    QVERIFY(sky);
    sky->repaint();
    const QPointF az = horizontal_degrees(ra_degrees, decl_degrees, reported_sidereal_hours);
    QVERIFY2(az.y() > 5 && az.y() < 80, "the fixture's target must stand in the zone");
    const QPoint expected = az_to_pixel(qMin(sky->width(), sky->height()), false, az.x() * 3600, az.y() * 3600);
    QVERIFY2((QPoint(record->sky_x, record->sky_y) - expected).manhattanLength() <= 2,
             qPrintable(QStringLiteral("(%1, %2) against (%3, %4)")
                            .arg(record->sky_x).arg(record->sky_y).arg(expected.x()).arg(expected.y())));

    // Tonight reckons with the place of date at the telescope's clock.
    driver->window()->findChild<QAction *>(QStringLiteral("actionZOR_Tonight"))->trigger();
    QWidget *tonight = top_level("ZOR_tonight");
    QVERIFY(tonight);
    auto *table = child_named<QTableView>(tonight, "tonight_table");
    auto *model = static_cast<ZOR_tonight_model *>(table->model());
    QVERIFY(wait_until([&] { return model->row_of_line(0) >= 0 && model->computed_rows() == 1; }));
    const int row = model->row_of_line(0);
    QCOMPARE(model->index(row, ZOR_tonight_model::name_column).data().toString(), QStringLiteral("Ring Nebula"));
    const double epoch = 2000 + (now - 946728000) / (365.25 * 86400);
    const QPointF of_date = mean_place_of_date(ra_degrees, decl_degrees, epoch);
    const double z_expected = horizontal_degrees(of_date.x(), of_date.y(), reported_sidereal_hours).y();
    const double z_shown = model->index(row, ZOR_tonight_model::z_now_column).data(ZOR_tonight_model::export_role).toDouble();
    QVERIFY2(std::fabs(z_shown - z_expected) < 0.02, qPrintable(QStringLiteral("%1 against %2").arg(z_shown).arg(z_expected)));
}

QTEST_MAIN(TestFindToTelescope)
#include "test_find_to_telescope.moc"
