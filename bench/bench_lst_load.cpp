// Loading a 100 000-line .lst file into the list window, against merely
// reading the file's lines; and the memory the loaded list takes.

#include "bench_support.h"

#include "astro/angles.h"
#include "astro/zor_object.h"
#include "list/zor_list.h"
#include "main_window_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

const int catalogue_lines = 100000;

// The floor: the file's lines read and kept, as the list keeps them.
double read_lines_ms(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    QTextStream stream(&file);
    QStringList lines;
    while (!stream.atEnd())
        lines << stream.readLine();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (lines.size() != catalogue_lines)
        qFatal("read %d lines", int(lines.size()));
    return elapsed;
}

// Until the list window has painted once.
double load_ms(const QString &path)
{
    QList<ZOR_object *> objects;
    std::unique_ptr<ZOR_list> window(new ZOR_list(nullptr, &objects));
    window->show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    read_and_wait(window.get(), path);
    window->repaint();
    window->findChild<QListWidget *>(QStringLiteral("zor_obj_lst"))->viewport()->repaint();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    window.reset();
    qDeleteAll(objects);
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    local_sidereal_time = 30000;
    QTemporaryDir dir;
    const QString path = write_catalogue(dir.filePath(QStringLiteral("catalogue.lst")), catalogue_lines);

    // Memory first, while the process has loaded nothing yet.
    QList<ZOR_object *> objects;
    std::unique_ptr<ZOR_list> window(new ZOR_list(nullptr, &objects));
    window->show();
    QApplication::processEvents();
    const double before = resident_mb();
    read_and_wait(window.get(), path);
    window->repaint();
    QApplication::processEvents();
    const double added = resident_mb() - before;
    std::printf("resident memory added %8.1f MB  (target at most 45)\n", added);
    window.reset();
    qDeleteAll(objects);
    objects.clear();

    read_lines_ms(path);   // warm the file cache
    const double floor = median_ms(5, [&] { return read_lines_ms(path); });
    const double load = median_ms(5, [&] { return load_ms(path); });
    const double ratio = load / floor;
    std::printf("lines                 %d\n", catalogue_lines);
    std::printf("readLine, lines kept  %8.1f ms\n", floor);
    std::printf("load into the window  %8.1f ms\n", load);
    std::printf("ratio                 %8.2f  (target at most 4)\n", ratio);

    return ratio <= 4 && added <= 45 ? 0 : 1;
}
