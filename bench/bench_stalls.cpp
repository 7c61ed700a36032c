// How long each heavy action keeps the event loop from running: a 5 ms timer
// records the longest gap between its ticks while the action runs, and the
// action's wall time. Target: no pause over 100 ms.

#include "bench_support.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "list/target_list.h"
#include "list/zor_list.h"
#include "sky/zor_sky.h"
#include "main_window_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const int pause_target_ms = 100;

// Runs an action from the event loop, the probe ticking meanwhile; the
// action calls finished() when it is done, at once or later.
class StallProbe
{
public:
    // Blocks in its own event loop until the action has called finished() and a tick has followed,
    // then tells whether the longest gap was within the target. An action that does not call
    // finished() keeps the loop running for good.
    bool measure(const char *name, const std::function<void(const std::function<void()> &finished)> &action)
    {
        QEventLoop loop;
        QTimer tick;
        QElapsedTimer since_tick;
        QElapsedTimer wall;
        qint64 longest = 0;
        bool done = false;
        // A blocked loop delivers its tick late, so an action that holds it for 140 ms shows as a
        // gap of about 140 ms. The loop ends here and not in finished(), so that the gap the
        // action's last stretch made is recorded before quitting.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, since_tick.restart());
            if (done)
                loop.quit();
        });
        tick.start(5);
        since_tick.start();
        // A zero timer starts the action from inside exec(), the way a user's click would reach
        // it.
        QTimer::singleShot(0, [&] {
            // Closes the gap that was open before the action, so that it is not added to the
            // action's own first gap.
            longest = std::max(longest, since_tick.restart());
            wall.start();
            action([&] { done = true; });
        });
        loop.exec();
        // The wall time runs on to the tick that ended the loop, so it can exceed the action's own
        // by a few milliseconds.
        std::printf("%-44s %9.1f ms   longest pause %5lld ms\n", name, wall.nsecsElapsed() / 1e6,
                    static_cast<long long>(longest));
        return longest <= pause_target_ms;
    }
};

void write_long_line(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("# " + QByteArray(10 * 1024 * 1024, 'x') + "\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    local_sidereal_time = 30000;
    QTemporaryDir dir;
    const QString small = write_catalogue(dir.filePath(QStringLiteral("small.lst")), 100000);
    const QString large = write_catalogue(dir.filePath(QStringLiteral("large.lst")), 1000000);
    const QString long_line = dir.filePath(QStringLiteral("long_line.lst"));
    write_long_line(long_line);

    // The objects and the telescope are declared before the windows built on them, and so are
    // destroyed after them.
    QList<ZOR_object *> objects;
    ZOR_object telescope;
    telescope.invalid = false;
    telescope.a_arcsec = 20 * 3600;
    telescope.z_arcsec = 30 * 3600;
    ListAndSky windows(objects, telescope);
    ZOR_list *list = windows.list();
    ZOR_sky *sky = windows.sky();
    list->show();
    sky->show();
    sky->resize(550, 550);
    // A window not yet exposed may have nothing to paint, which would make the repaint figures
    // meaningless.
    if (!QTest::qWaitForWindowExposed(sky))
        return 1;
    auto *lines = list->findChild<QListWidget *>(QStringLiteral("zor_obj_lst"));

    StallProbe probe;
    bool within = true;
    const double memory_before = resident_mb();
    // Unlike &&, &= still calls measure() once a target has been missed, so the later actions run
    // and print their figures too.
    within &= probe.measure("read 100 000 lines", [&](auto finished) {
        read_and_wait(list, small);
        finished();
    });
    within &= probe.measure("sky repaint with 100 000 objects", [&](auto finished) {
        sky->repaint();
        finished();
    });
    // Emptied outside the probe, so the clearing is not counted in the next reading.
    list->on_zor_clr_lst_btn_clicked();
    within &= probe.measure("read 1 000 000 lines", [&](auto finished) {
        read_and_wait(list, large);
        finished();
    });
    const double memory_read = resident_mb();
    // Kept outside the action, because the action returns while the saving is still going on and
    // the slot needs the connection later.
    QMetaObject::Connection save_end;
    within &= probe.measure("save 1 000 000 lines", [&](auto finished) {
        // The slot takes its own copy of finished, as the action's parameter is gone by the time
        // the signal comes.
        save_end = QObject::connect(list, &ZOR_list::saving_finished, [&save_end, finished](int, bool) {
            // finished() refers to a flag inside the measure() call under way. Disconnecting first
            // keeps a later save from reaching that flag after the call has returned.
            QObject::disconnect(save_end);
            finished();
        });
        list->start_saving(dir.filePath(QStringLiteral("saved.lst")));
    });
    within &= probe.measure("clear 1 000 000 lines", [&](auto finished) {
        list->on_zor_clr_lst_btn_clicked();
        finished();
    });
    // The records go in slices, then the memory: measured once they have.
    QSignalSpy disposed(list->target_list(), &ZOR_target_list::disposed);
    // Waits only if the disposal is still going on: had it already ended, no further signal would
    // come and the wait would time out.
    if (list->target_list()->disposing() && !disposed.wait(60000))
        return 1;
    const double memory_cleared = resident_mb();
    within &= probe.measure("read a file that is one 10 MB line", [&](auto finished) {
        read_and_wait(list, long_line);
        finished();
    });
    within &= probe.measure("repaint the list with that line", [&](auto finished) {
        lines->viewport()->repaint();
        finished();
    });
    within &= probe.measure("select that line", [&](auto finished) {
        // A real click at the middle of the row, so that the figure takes in whatever the
        // selection sets off and not just a change of the current row.
        const QRect rect = lines->visualItemRect(lines->item(0));
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        finished();
    });
    within &= probe.measure("sky repaint with that line selected", [&](auto finished) {
        sky->repaint();
        finished();
    });
    std::printf("resident memory: %.0f MB before, %.0f MB with 1 000 000 lines, %.0f MB after clearing"
                " (target within 50 MB of before)\n",
                memory_before, memory_read, memory_cleared);
    // Judged against the reading before any file was read, so what reading, painting and saving
    // leave behind counts as well.
    within &= memory_cleared - memory_before <= 50;
    list->on_zor_clr_lst_btn_clicked();
    return within ? 0 : 1;
}
