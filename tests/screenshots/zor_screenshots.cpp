// Makes the README's screenshots from the running program:
// zor_screenshots <folder> <list.lst>
// starts the telescope simulator, loads the list, points the telescope at the
// list's object best placed in the working zone, waits for it to track, and
// writes each window as a PNG file into the folder.

#include "app/log_model.h"
#include "app/zor_log_window.h"
#include "app/zor_obj_list.h"
#include "astro/angles.h"
#include "astro/zor_object.h"
#include "list/lst_format.h"
#include "list/zor_list.h"
#include "sky/zor_sky.h"

#include "main_window_driver.h"
#include "simulator_process.h"
#include "widget_lookup.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QtTest>
#include <QtWidgets>

#include <cmath>
#include <cstdio>

namespace {

// Walks the application's top-level widgets, shown or hidden, and returns the first that is a T.
// The list and sky windows are found this way after the main window is built. The pointer is
// borrowed, and a missing window aborts the program in qFatal, so callers need no null check.
template<typename T> T *top_level()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(widget))
            return found;
    qFatal("no such window");
}

bool save(QWidget *window, const QString &folder, const char *name)
{
    // The wait keeps the event loop running, so changes made by an action triggered just before
    // are painted before the window is grabbed.
    window->raise();
    QTest::qWait(300);
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    // QPixmap::save takes the image format from the .png suffix and overwrites an earlier picture
    // of the same name.
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The list line whose object stands nearest to 35° from the zenith now,
// among those that set (so that the status bar tells when it leaves the zone).
int best_placed(const QList<ZOR_object *> &records)
{
    int best = -1;
    double best_distance = 1e9;
    for (int i = 0; i < records.size(); ++i) {
        ZOR_object *record = records.at(i);
        // Skipped lines still count in i, so the result is a row of the list and not a rank among
        // the usable objects. The limit is 40° written in arc seconds.
        if (record->invalid || record->decl_arcsec > 40 * 3600)
            continue;
        double a = 0;
        double z = 0;
        horizontal_coords(record->ra_sec, record->decl_arcsec, a, z);
        // z comes back in arc seconds: 108000 is 30°, which gives a distance of 5. The strict
        // comparison below keeps the earlier line when two are equally near.
        const double distance = std::abs(z / 3600 - 35);
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The files beside the program are named after it.
    QCoreApplication::setApplicationName(QStringLiteral("ZOR_Obj_List"));
    // QApplication has already removed the options it knows, such as -platform, from argc and
    // argv, so only the program's own two arguments are counted. Wrong usage exits with 2,
    // failures at work with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: zor_screenshots <folder> <list.lst>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    SimulatorProcess simulator;
    // The folder is made first; if that fails, the simulator is not started at all.
    if (!QDir().mkpath(folder) || !simulator.start()) {
        std::fprintf(stderr, "cannot start the simulator or make %s\n", argv[1]);
        return 1;
    }

    ZOR_Obj_List window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the main window did not come up\n");
        return 1;
    }
    auto *list = top_level<ZOR_list>();
    auto *sky = top_level<ZOR_sky>();
    if (!read_and_wait(list, QString::fromLocal8Bit(argv[2])))
        return 1;

    auto *host = child_named<QLineEdit>(&window, "zor_host_edt");
    // The order follows an observer at work: the host first, then the password, since the level is
    // granted by the simulator that the host names.
    host->setText(simulator.host());
    QTest::keyClick(host, Qt::Key_Return);
    QTest::mouseClick(child_named<QPushButton>(&window, "zor_host_btn"), Qt::LeftButton);
    child_named<QLineEdit>(&window, "zor_passwd_edt")->setText(QStringLiteral("operate"));
    QTest::mouseClick(child_named<QPushButton>(&window, "zor_passwd_set_btn"), Qt::LeftButton);
    auto *slew = child_named<QPushButton>(&window, "zor_slew_btn");
    // The slew button becoming enabled is the sign that the password was accepted; it gets up to
    // 10 s.
    if (!wait_until([&] { return slew->isEnabled(); }, 10000)) {
        std::fprintf(stderr, "the simulator did not give level 4\n");
        return 1;
    }

    // As a double click, this puts the line's object into the form and selects it on the sky.
    auto *lines = list->findChild<QListWidget *>(QStringLiteral("zor_obj_lst"));
    // One record for each row, also for rows that hold no target, so that an index into records is
    // a row number of the list widget as well.
    QList<ZOR_object *> records;
    for (int i = 0; i < lines->count(); ++i) {
        records << new ZOR_object;
        const ZOR_lst_entry entry = parse_lst_line(lines->item(i)->text());
        if (entry.target) {
            records.last()->set_object(entry.name, entry.ra, entry.dec, entry.epoch);
            records.last()->invalid = false;
        }
    }
    QListWidgetItem *chosen = lines->item(best_placed(records));
    // The records served only for the choice and are freed here. The chosen item belongs to the
    // list widget and stays valid.
    qDeleteAll(records);
    lines->setCurrentItem(chosen);
    lines->scrollToItem(chosen);
    emit lines->itemDoubleClicked(chosen);
    // The slew comes after the double click, because the click is what fills the form with the
    // object to point at.
    QTest::mouseClick(slew, Qt::LeftButton);
    // The label's text is read again at each check, for up to two minutes of slewing.
    wait_until([&] { return child_named<QLabel>(&window, "zor_state_lab")->text() == QLatin1String("Tracking"); },
               120000);
    // The status bar's message has had its time; the zone field is back.
    QTest::qWait(3500);

    child_named<QAction>(&window, "actionZOR_Visibility")->trigger();
    child_named<QAction>(&window, "actionZOR_Tonight")->trigger();
    child_named<QAction>(&window, "actionHelp")->trigger();
    QWidget *tonight = top_level_named("ZOR_tonight");
    auto *computing = tonight->findChild<QProgressBar *>(QStringLiteral("computing_bar"));
    // The window of tonight's objects shows a progress bar while it computes; its picture is taken
    // once the bar is gone.
    wait_until([&] { return !computing->isVisible(); }, 10000);
    // From here on saved is the result of all pictures so far: after the first failure the &&
    // skips the later saves, while the actions between them still run.
    bool saved = save(&window, folder, "main_window") && save(list, folder, "list_window")
                 && save(sky, folder, "sky_telescope_view");
    child_named<QAction>(&window, "actionViewZOR")->trigger();
    saved = saved && save(sky, folder, "sky_all_sky");
    child_named<QAction>(&window, "actionMoon_and_Planets")->trigger();
    saved = saved && save(sky, folder, "sky_moon_and_planets");
    child_named<QAction>(&window, "actionNight_Vision")->trigger();
    saved = saved && save(sky, folder, "sky_moon_and_planets_night");
    // Triggering the same three actions again undoes them, so the following pictures show day
    // colours and the sky window is back in its telescope view.
    child_named<QAction>(&window, "actionNight_Vision")->trigger();
    child_named<QAction>(&window, "actionMoon_and_Planets")->trigger();
    child_named<QAction>(&window, "actionViewZOR")->trigger();
    saved = saved && save(top_level_named("ZOR_plan"), folder, "visibility_window")
            && save(top_level_named("ZOR_help"), folder, "help_window") && save(tonight, folder, "tonight_window");
    auto *figure = child_named<QComboBox>(top_level_named("ZOR_plan"), "zor_figure_cb");
    figure->setCurrentIndex(figure->findText(QStringLiteral("Field rotation rate")));
    saved = saved && save(top_level_named("ZOR_plan"), folder, "visibility_field_rotation");
    // Back to the first figure after the one picture of the field rotation.
    figure->setCurrentIndex(0);
    child_named<QAction>(&window, "actionNight_Vision")->trigger();
    saved = saved && save(sky, folder, "sky_night_vision") && save(&window, folder, "main_window_night_vision")
            && save(tonight, folder, "tonight_window_night_vision");
    child_named<QAction>(&window, "actionNight_Vision")->trigger();
    child_named<QAction>(&window, "actionZOR_Find")->trigger();
    QWidget *find = top_level_named("ZOR_find");
    // The name is only typed, with no Return key; the wait inside save gives the window time to
    // react to it.
    child_named<QLineEdit>(find, "find_name_edt")->setText(QStringLiteral("alf Lyr"));
    saved = saved && save(find, folder, "find_window");
    child_named<QAction>(&window, "actionZOR_Night_Log")->trigger();
    QWidget *log = top_level_named("ZOR_log_window");
    // The lookup by name returns a plain QWidget, so the cast relies on that name belonging to a
    // ZOR_log_window.
    auto *log_model = static_cast<ZOR_log_window *>(log)->model();
    // The log is loaded while the event loop runs, so the picture waits until loading has ended
    // and there is at least one row.
    wait_until([&] { return !log_model->loading() && log_model->rowCount() > 0; }, 10000);
    saved = saved && save(log, folder, "night_log_window");
    child_named<QAction>(&window, "actionAbout")->trigger();
    saved = saved && save(top_level_named("ZOR_about"), folder, "about_window");
    // Russian stands in for a system language without a translation.
    child_named<QAction>(&window, "actionNatLang")->trigger();
    saved = saved && save(tonight, folder, "tonight_window_russian") && save(&window, folder, "main_window_russian");
    child_named<QAction>(&window, "actionNatLang")->trigger();
    simulator.stop();
    // A script can rely on the exit code: 0 means that each picture was written.
    return saved ? 0 : 1;
}
