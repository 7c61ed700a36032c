// The tonight table on a list read from a file: the wall time until every
// row is computed and the longest pause of the event loop meanwhile (a 5 ms
// timer's longest gap). Targets: a 1 000-line list ready within 1 s, no
// pause over 100 ms with 100 000 lines.

#include "bench_support.h"

#include "astro/zor_object.h"
#include "list/target_list.h"
#include "list/zor_list.h"
#include "main_window_driver.h"
#include "base/durations.h"
#include "plan/sky_clock.h"
#include "plan/tonight_model.h"
#include "plan/zor_tonight.h"
#include "sky/zor_sky.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// The result of one measured() run: the time from begin() until done() was seen to be true, and
// the longest gap between ticks in that time.
struct Figures
{
    double wall_ms = 0;
    qint64 longest_pause_ms = 0;
};

// Runs until done() says so, a 5 ms timer recording the longest gap.
Figures measured(const std::function<void()> &begin, const std::function<bool()> &done)
{
    Figures figures;
    QElapsedTimer wall;
    QElapsedTimer since_tick;
    QTimer tick;
    // A gap is noted only when the next tick arrives, so a pause is recorded once the event loop
    // runs again.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        figures.longest_pause_ms = std::max(figures.longest_pause_ms, since_tick.restart());
    });
    tick.start(5);
    since_tick.start();
    wall.start();
    begin();
    // Lets the overdue tick fire even when done() is true from the start. Without this round the
    // loop below would be skipped and a pause made by begin() itself would go unrecorded.
    QCoreApplication::processEvents();
    // qWait() runs the event loop between the checks, so the work and the ticks go on. The end is
    // noticed with a delay of about a millisecond.
    while (!done())
        QTest::qWait(1);
    figures.wall_ms = wall.nsecsElapsed() / 1e6;
    return figures;
}

// Shows the table for a list of the given length and waits until its rows are all computed.
Figures table_for(ZOR_list *list, ZOR_tonight *tonight, const QString &path)
{
    // Clearing, reading and hiding all come before measured(), so the figures cover only the span
    // from show() until the computing bar is gone.
    list->on_zor_clr_lst_btn_clicked();
    read_and_wait(list, path);
    tonight->hide();
    auto *bar = tonight->findChild<QProgressBar *>(QStringLiteral("computing_bar"));
    // The bar is first asked about after show() and one round of events, so it has to be visible
    // by then. A bar not yet shown would pass for a finished table.
    return measured([&] { tonight->show(); }, [&] { return !bar->isVisible(); });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The minute tick, five times a second.
    ZOR_durations quick;
    // Set before the table is made, so that the short tick is in force from its start.
    quick.plan_tick_ms = 200;
    set_durations(quick);
    QTemporaryDir dir;
    QList<ZOR_object *> objects;
    ZOR_object telescope;
    telescope.invalid = false;
    ListAndSky windows(objects, telescope);
    // The table receives a pointer to this clock, so it is declared first and outlives the table.
    const ZOR_telescope_clock no_telescope;
    ZOR_tonight tonight(nullptr, windows.list()->target_list(), windows.list(), &no_telescope);
    windows.list()->show();

    bool within = true;
    // Prints a figure and holds it to the pause target alone. The table sizes with a wall-time
    // target are checked separately below.
    auto report = [&within](const char *name, const Figures &figures) {
        std::printf("%-26s %8.1f ms                     longest pause %4lld ms (target 100 ms)\n", name,
                    figures.wall_ms, static_cast<long long>(figures.longest_pause_ms));
        within &= figures.longest_pause_ms <= 100;
    };
    // First, in a fresh process: what a million lines leave behind.
    auto *bar = tonight.findChild<QProgressBar *>(QStringLiteral("computing_bar"));
    // Taken with the windows made but no list read, as the figure to print beside the later one.
    const double memory_before = resident_mb();
    const QString million = write_catalogue(dir.filePath(QStringLiteral("million.lst")), 1000000);
    read_and_wait(windows.list(), million);
    tonight.show();
    // Used only to wait until the million rows are computed. Its figures are dropped, as the
    // clearing is what counts here.
    measured([] {}, [&] { return !bar->isVisible(); });
    // done() is true at once, so this times the clearing call and one round of events, and the
    // pause is how long they held the loop.
    report("clearing 1 000 000 lines", measured([&] { windows.list()->on_zor_clr_lst_btn_clicked(); },
                                                 [] { return true; }));
    // The records may outlast the clearing call, so the memory is read only after they are gone.
    // The spy is made before disposing() is asked, so that a signal in between is not lost.
    QSignalSpy disposed(windows.list()->target_list(), &ZOR_target_list::disposed);
    if (windows.list()->target_list()->disposing() && !disposed.wait(60000))
        return 1;
    const double memory_after = resident_mb();
    std::printf("resident memory after reading and clearing 1 000 000 lines with the table shown: %.0f MB"
                " (%.0f MB before; target 80 MB)\n",
                memory_after, memory_before);
    // The limit is on the whole process and not on the growth, which is why this part runs before
    // the other lists are read.
    within &= memory_after <= 80;

    // The catalogue is an argument, so it is written before table_for() begins and its writing is
    // not timed. The same holds for the larger lists below.
    const Figures small = table_for(windows.list(), &tonight,
                                    write_catalogue(dir.filePath(QStringLiteral("small.lst")), 1000));
    std::printf("table of 1 000 lines       %8.1f ms (target 1000 ms)   longest pause %4lld ms\n", small.wall_ms,
                static_cast<long long>(small.longest_pause_ms));
    within &= small.wall_ms <= 1000;
    const Figures large = table_for(windows.list(), &tonight,
                                    write_catalogue(dir.filePath(QStringLiteral("large.lst")), 100000));
    std::printf("table of 100 000 lines     %8.1f ms                     longest pause %4lld ms (target 100 ms)\n",
                large.wall_ms, static_cast<long long>(large.longest_pause_ms));
    within &= large.longest_pause_ms <= 100;
    auto *table = tonight.findChild<QTableView *>(QStringLiteral("tonight_table"));
    // The order stays set through the next table_for(), so the rows are computed while the table
    // is sorted by a column that the computing itself fills.
    table->sortByColumn(ZOR_tonight_model::leaves_column, Qt::AscendingOrder);
    const Figures sorted = table_for(windows.list(), &tonight,
                                     write_catalogue(dir.filePath(QStringLiteral("sorted.lst")), 100000));
    std::printf("the same, sorted by a time %8.1f ms                     longest pause %4lld ms (target 100 ms)\n",
                sorted.wall_ms, static_cast<long long>(sorted.longest_pause_ms));
    within &= sorted.longest_pause_ms <= 100;
    QElapsedTimer ticking;
    ticking.start();
    // With nothing to begin, this only watches the idle table for a second: at 200 ms a tick,
    // about five ticks.
    const Figures ticks = measured([] {}, [&] { return ticking.elapsed() > 1000; });
    std::printf("five minute ticks, sorted                                 longest pause %4lld ms (target 100 ms)\n",
                static_cast<long long>(ticks.longest_pause_ms));
    within &= ticks.longest_pause_ms <= 100;

    // What an observer does with a long table: each measured alone.
    auto *search = tonight.findChild<QLineEdit *>(QStringLiteral("search_edit"));
    // Each key is a pause of its own: the longest counts.
    Figures typing;
    // Each key is measured in a run of its own, so the seven wall times are added up while the
    // pause is the worst of the seven. One run over all the keys could join neighbouring pauses
    // into one.
    for (const QChar key : QStringLiteral("HD 1234")) {
        const Figures one = measured([&] { QTest::keyClick(search, key.toLatin1()); }, [] { return true; });
        typing.wall_ms += one.wall_ms;
        typing.longest_pause_ms = std::max(typing.longest_pause_ms, one.longest_pause_ms);
    }
    report("typing a name to search", typing);
    report("clearing the search", measured([&] { search->clear(); }, [] { return true; }));
    bool csv_done = false;
    // Connected before the saving starts, so its end cannot be missed. The flag is set whether or
    // not the saving succeeded, as only the time matters here.
    QObject::connect(&tonight, &ZOR_tonight::csv_saved, [&csv_done](bool) { csv_done = true; });
    report("saving it as CSV", measured([&] { tonight.save_csv(dir.filePath(QStringLiteral("tonight.csv"))); },
                                         [&] { return csv_done; }));
    const QString again = write_catalogue(dir.filePath(QStringLiteral("again.lst")), 100000);
    // The table stays shown while the list is emptied, and this is done outside the measurement so
    // that only the reading is timed.
    windows.list()->on_zor_clr_lst_btn_clicked();
    // Both conditions are needed: the bar may be hidden before the first rows arrive, and the last
    // rows may still be computing when the reading is over.
    report("reading while it is open", measured([&] { windows.list()->start_reading(again); },
                                                 [&] { return !windows.list()->reading_under_way() && !bar->isVisible(); }));
    // The list is left as it was, so the next figure is the cost of coming back to a table of
    // lines already read.
    tonight.hide();
    report("showing it again", measured([&] { tonight.show(); }, [&] { return !bar->isVisible(); }));

    // One missed target is enough for status 1, but the later measurements have still run and
    // printed their figures.
    return within ? 0 : 1;
}
