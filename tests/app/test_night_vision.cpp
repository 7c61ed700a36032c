/*
 * Drives the program's real main window through its actions and widgets and checks what night
 * vision does to palettes, style sheets, icons and grabbed pixels. Qt Test calls init() and
 * cleanup() around each test function and each data row, so a test starts with a new window and
 * night vision off. The clock is held at one instant for the whole run, which lets pictures taken
 * at different moments be compared pixel by pixel. Tests that need a telescope's answer script it
 * on a local CannedHttpServer and then wait for the widgets to change.
 */
#include "gui/night_vision.h"
#include "app/zor_obj_list.h"
#include "astro/angles.h"
#include "base/wall_clock.h"
#include "sky/zor_sky.h"
#include "tcs/mode_policy.h"

#include "canned_http_server.h"
#include "modal_box_closer.h"
#include "program_settings.h"
#include "main_window_driver.h"
#include "widget_lookup.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

const char *const window_names[] = {"ZOR_Obj_List", "ZOR_list", "ZOR_sky", "ZOR_plan", "ZOR_help", "ZOR_about"};

// RGB32 keeps one 32-bit QRgb per pixel, which pixels() relies on when it reads scan lines, and it
// gives two pictures the same format before they are compared.
QImage picture(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage picture(const char *name)
{
    return picture(top_level_named(name));
}

// The pixels of a picture, row by row.
QVector<QRgb> pixels(const QImage &image)
{
    QVector<QRgb> all;
    all.reserve(image.width() * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The pointer counts in QRgb, so width() entries cover the pixels of a row and leave out
        // any padding after them. An image with another pixel size would be misread here.
        all.append(QVector<QRgb>(line, line + image.width()));
    }
    return all;
}

// The brightest red of a picture.
int brightest_red(const QImage &image)
{
    int brightest = 0;
    for (QRgb pixel : pixels(image))
        brightest = qMax(brightest, qRed(pixel));
    return brightest;
}

} // namespace

class TestNightVision : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void every_window_red_on_black_data();
    void every_window_red_on_black();
    void round_trip_restores_every_window();
    void button_sheets_follow_level();
    void mode_colours_at_night();
    void warning_field_at_night();
    void icons_and_separators_at_night();

private:
    template<typename T> T *child(const char *name) const { return driver->child<T>(name); }
    QAction *night_vision() const { return child<QAction>("actionNight_Vision"); }
    void show_every_window();

    // Owns the access to the main window; the raw pointer below only borrows from it and is valid
    // from init() to cleanup().
    std::unique_ptr<MainWindowDriver> driver;
    ZOR_Obj_List *window = nullptr;
};

void TestNightVision::initTestCase()
{
    QVERIFY(set_up_as_program("[link]\ndefault_password=pw\n"));
    // Nothing a window shows may move between two pictures.
    const double now = double(QDateTime(QDate(2026, 12, 17), QTime(1, 0), Qt::LocalTime).toMSecsSinceEpoch()) / 1000;
    // The instant is captured by value, because the function is still called after this method has
    // returned.
    set_wall_clock([now] { return now; });
}

void TestNightVision::cleanupTestCase()
{
    set_wall_clock({});
}

void TestNightVision::init()
{
    driver.reset(new MainWindowDriver(true));
    window = driver->window();
}

void TestNightVision::cleanup()
{
    // The palette belongs to the application: no test leaves night vision on.
    if (night_vision()->isChecked())
        night_vision()->trigger();
    // The action above is reached through the driver, so night vision has to go off before the
    // window closes and the driver is deleted.
    driver->close_window();
    window = nullptr;
    driver.reset();
}

// Every window up, with two objects on the sky and the first selected.
void TestNightVision::show_every_window()
{
    const double sidereal = local_sidereal_time;
    const struct
    {
        const char *name;
        double hour_angle;   // seconds of time
        const char *decl;
    } targets[] = {{"Near the zenith", -3600, "+43:39:00.0"}, {"South", 1800, "+10:00:00.0"}};
    for (const auto &target : targets) {
        child<QLineEdit>("zor_obj_edt")->setText(QString::fromLatin1(target.name));
        // Right ascension is sidereal time less hour angle. At a sidereal time of 18000 s (5 h),
        // the first target's -3600 gives 21600 s, 6 h, an hour east of the meridian; the second's
        // 1800 gives 16200 s, 4 h 30 min, half an hour west.
        child<QLineEdit>("zor_ra_edt")->setText(QString::fromLatin1(format_hms(sidereal - target.hour_angle)));
        child<QLineEdit>("zor_decl_edt")->setText(QString::fromLatin1(target.decl));
        child<QLineEdit>("zor_epoch_edt")->setText(QStringLiteral("2000.0"));
        child<QAction>("actionAdd_Object")->trigger();
    }
    qobject_cast<ZOR_sky *>(top_level_named("ZOR_sky"))->select_row(0);
    child<QAction>("actionZOR_Visibility")->trigger();
    child<QAction>("actionHelp")->trigger();
    child<QAction>("actionAbout")->trigger();
    for (const char *name : window_names)
        QVERIFY(QTest::qWaitForWindowExposed(top_level_named(name)));
}

void TestNightVision::every_window_red_on_black_data()
{
    QTest::addColumn<QByteArray>("name");
    // With a row per window, a failure names the window and does not keep the others from being
    // checked.
    for (const char *name : window_names)
        QTest::newRow(name) << QByteArray(name);
}

void TestNightVision::every_window_red_on_black()
{
    QFETCH(QByteArray, name);
    show_every_window();
    // The windows are already up when night vision comes on, so this covers the recolouring of
    // open windows.
    night_vision()->trigger();
    QWidget *top = top_level_named(name.constData());
    const QPalette night = night_vision_palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text})
        QCOMPARE(top->palette().color(role), night.color(role));
    // Red light only, on a dark ground.
    const QImage image = picture(name.constData());
    int dark = 0;
    int red = 0;
    for (QRgb pixel : pixels(image)) {
        QVERIFY2(qGreen(pixel) <= 150 && qBlue(pixel) <= 150, qPrintable(QColor(pixel).name()));
        // The comparison adds 1 or 0. qGray() weighs red by 11/32, so a pure red of 100 gives 34
        // and still counts as dark, while a pure red of 150 gives 51 and does not.
        dark += qGray(pixel) < 40;
        // For a red of 200 the green must be 99 or less. No pixel can count both as dark and as
        // red, since a red of 150 alone already gives a grey of 51.
        red += qRed(pixel) >= 150 && qGreen(pixel) < qRed(pixel) / 2;
    }
    // Mostly dark, with red lines or text on it.
    QVERIFY2(dark > image.width() * image.height() / 2, qPrintable(QString::number(dark)));
    QVERIFY2(red > 30, qPrintable(QString::number(red)));
}

void TestNightVision::round_trip_restores_every_window()
{
    show_every_window();
    QMap<QByteArray, QImage> day;
    for (const char *name : window_names)
        day[name] = picture(name);
    night_vision()->trigger();
    QVERIFY(night_vision()->isChecked());
    // Without this check the comparison after the second trigger would also pass if the action did
    // nothing at all.
    for (const char *name : window_names)
        QVERIFY2(picture(name) != day[name], name);
    night_vision()->trigger();
    for (const char *name : window_names)
        QVERIFY2(picture(name) == day[name], name);
    // The literal day sheets are compared, so a leftover of the night version would show even if
    // it looked much the same.
    QCOMPARE(child<QPushButton>("zor_send_btn")->styleSheet(), QStringLiteral("color: gray;"));
    QCOMPARE(child<QPushButton>("zor_host_btn")->styleSheet(), QStringLiteral("color: gray;"));
}

// The buttons' style sheets keep telling usable from unusable under night
// vision as the level changes, and are the usual ones again after it.
void TestNightVision::button_sheets_follow_level()
{
    CannedHttpServer server;
    server.set_answers({CannedHttpServer::ok("State=Ok\nLevel=2\nTelMode=Stopped\n")});
    // Night vision is on before the first reply, so the sheets checked below are set by a level
    // change at night and not by the switch itself.
    night_vision()->trigger();
    auto *host = child<QLineEdit>("zor_host_edt");
    host->setText(server.host());
    QTest::keyClick(host, Qt::Key_Return);
    QTest::mouseClick(child<QPushButton>("zor_host_btn"), Qt::LeftButton);
    auto *send = child<QPushButton>("zor_send_btn");
    auto *slew = child<QPushButton>("zor_slew_btn");
    QVERIFY(wait_until([&] { return send->isEnabled(); }));
    QVERIFY(!slew->isEnabled());
    const QString usable = night_vision_style_sheet(QStringLiteral("color: black;"));
    const QString unusable = night_vision_style_sheet(QStringLiteral("color: gray;"));
    // If both sheets came out equal at night, the comparisons below could not tell a usable button
    // from an unusable one.
    QVERIFY(usable != unusable);
    QCOMPARE(send->styleSheet(), usable);
    QCOMPARE(slew->styleSheet(), unusable);
    QCOMPARE(child<QPushButton>("zor_stop_btn")->styleSheet(), unusable);
    // The sheets may differ in text and still look alike, so the painted buttons are compared too:
    // with 140 on the unusable one, the usable one needs at least 201.
    QVERIFY2(brightest_red(picture(send)) > brightest_red(picture(slew)) + 60,
             "usable and unusable buttons look alike");
    // The state label shows the mode's colours as their reds.
    const auto *state_label = child<QLabel>("zor_state_lab");
    QCOMPARE(state_label->palette().color(QPalette::WindowText), night_vision_colour(QStringLiteral("Blue")));
    QCOMPARE(state_label->palette().color(QPalette::Window), night_vision_colour(QStringLiteral("Yellow")));

    // The new answer has to be in place before the click that fetches it. Level 4 makes the slew
    // button usable, which level 2 did not.
    server.set_answers({CannedHttpServer::ok("State=Ok\nLevel=4\nTelMode=Stopped\n")});
    QTest::mouseClick(child<QPushButton>("zor_get_btn"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return slew->isEnabled(); }));
    QCOMPARE(slew->styleSheet(), usable);

    night_vision()->trigger();
    // By day, the mode's own colours again.
    QCOMPARE(state_label->palette().color(QPalette::WindowText), QColor(QStringLiteral("Blue")));
    QCOMPARE(state_label->palette().color(QPalette::Window), QColor(QStringLiteral("Yellow")));
    QCOMPARE(send->styleSheet(), QStringLiteral("color: black;"));
    QCOMPARE(slew->styleSheet(), QStringLiteral("color: black;"));
    QCOMPARE(child<QPushButton>("zor_host_btn")->styleSheet(), QStringLiteral("color: black;"));
}

// Under night vision every mode still has a look of its own, in red only.
void TestNightVision::mode_colours_at_night()
{
    const QStringList modes = {"Stopped", "Stopping", "Pointing", "Waiting", "Seeking", "Tracking",
                               "Correction", "Testing", "Manual", "Off"};
    QList<ZOR_mode_colors> by_day;
    // The result is dereferenced unchecked, so a name added to the list must be one that
    // mode_colors() knows.
    for (const QString &mode : modes)
        by_day << *mode_colors(mode);
    by_day << unknown_state_colors();
    // Holds text and ground as a pair: two modes may share one of the colours, but an equal pair
    // collapses into one entry and leaves the set smaller than the 11 looks put in.
    QSet<QPair<QRgb, QRgb>> seen;
    for (const ZOR_mode_colors &colours : qAsConst(by_day)) {
        const QColor text = night_vision_colour(colours.text);
        const QColor ground = night_vision_colour(colours.background);
        // Integer division sets the bound: a red of 150 allows green and blue up to 37, and a red
        // of 0 allows only black.
        for (const QColor &colour : {text, ground})
            QVERIFY2(colour.green() <= colour.red() / 4 && colour.blue() <= colour.red() / 4, qPrintable(colour.name()));
        // Text and ground differ enough to read.
        QVERIFY2(std::abs(text.red() - ground.red()) >= 40, qPrintable(colours.text + QLatin1Char('/') + colours.background));
        seen.insert({text.rgb(), ground.rgb()});
    }
    QCOMPARE(seen.size(), by_day.size());
}

// The warning fields take a dim red ground at night, and their own by day.
void TestNightVision::warning_field_at_night()
{
    auto *age = child<QLabel>("zor_state_age_lab");
    CannedHttpServer server;
    server.set_answers({{500, "broken", CannedHttpServer::Kind::reply}});
    ModalBoxCloser closer;
    // Armed before the request goes out, because the failure brings up a modal box that would
    // otherwise wait for a user.
    closer.arm();
    driver->set_host(server.host());
    QVERIFY(wait_until([&] { return closer.seen; }, 15000));
    QCOMPARE(age->styleSheet(), warning_style_sheet(false));
    night_vision()->trigger();
    QCOMPARE(age->styleSheet(), warning_style_sheet(true));
    // Pins the colour itself; the comparison above only shows that the field uses whatever
    // warning_style_sheet() returns.
    QVERIFY(age->styleSheet().contains(QLatin1String("rgb(150, 24, 12)")));
    night_vision()->trigger();
    QCOMPARE(age->styleSheet(), warning_style_sheet(false));
}

// What the palette cannot reach: the warning box's icon turns red, and a
// menu's separators stay visible on the dark ground.
void TestNightVision::icons_and_separators_at_night()
{
    // Transparent pixels are skipped, as their colour is not seen. The margin of 8 lets near-black
    // greys pass: grey 16 is within 16 / 2 + 8 = 16, whereas grey 200 exceeds 108 and counts as
    // colour.
    const auto has_colour = [](const QImage &image) {
        for (QRgb pixel : pixels(image))
            if (qAlpha(pixel) > 0 && (qGreen(pixel) > qRed(pixel) / 2 + 8 || qBlue(pixel) > qRed(pixel) / 2 + 8))
                return true;
        return false;
    };
    QMenu menu;
    menu.addAction(QStringLiteral("Read"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Save"));
    const auto separator_seen = [&] {
        // The menu is never shown, so it is polished and sized by hand before its action geometry
        // is read.
        menu.ensurePolished();
        menu.resize(menu.sizeHint());
        const QImage image = menu.grab().toImage();
        const QRect line = menu.actionGeometry(menu.actions().at(1));
        const QRgb ground = image.pixel(2, line.top());
        int brightest = 0;
        // Where the line lies within the separator's height is up to the style, so the whole
        // middle column is searched for a pixel clearly brighter than the ground.
        for (int y = line.top(); y <= line.bottom(); ++y)
            brightest = std::max(brightest, qGray(image.pixel(line.center().x(), y)));
        return brightest >= qGray(ground) + 20;
    };
    // Shows that has_colour() does recognise the day icon; otherwise its negative answer at night
    // would prove nothing. A new box is built for each check, as a box takes its icon pixmap when
    // the icon is set.
    QVERIFY(has_colour(QMessageBox(QMessageBox::Warning, QString(), QString()).iconPixmap().toImage()));

    night_vision()->trigger();
    QVERIFY(!has_colour(QMessageBox(QMessageBox::Warning, QString(), QString()).iconPixmap().toImage()));
    const QIcon folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    QVERIFY(!has_colour(folder.pixmap(16, 16).toImage()));
    QVERIFY(separator_seen());

    night_vision()->trigger();
    QVERIFY(has_colour(QMessageBox(QMessageBox::Warning, QString(), QString()).iconPixmap().toImage()));
}

QTEST_MAIN(TestNightVision)
#include "test_night_vision.moc"
