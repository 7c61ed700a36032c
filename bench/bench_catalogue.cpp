// The sky catalogue: how long loading it takes and how much memory it adds
// (targets 50 ms, 10 MB), and the longest look-up while names are typed
// letter by letter (target 5 ms a keystroke) and an exact one (1 ms).

#include "bench_support.h"

#include "astro/sky_catalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

// Returns 0 when all four figures are within their targets, and 1 when one is over or the
// catalogue cannot be read.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Taken from the executable's own directory, so the benchmark can be started from anywhere as
    // long as bin lies beside that directory.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/zor_catalogue.tsv");
    // Read after the application object exists, so Qt's own start-up is not counted as the
    // catalogue's memory.
    const double memory_before = resident_mb();
    QElapsedTimer clock;
    clock.start();
    QString error;
    const std::optional<ZOR_sky_catalogue> catalogue = ZOR_sky_catalogue::read(path, &error);
    const double load_ms = clock.nsecsElapsed() / 1e6;
    if (!catalogue) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The catalogue is still held here, so the difference includes what it keeps and not only what
    // the reading left behind.
    const double memory_added = resident_mb() - memory_before;
    std::printf("loading %d objects           %6.1f ms (target 50 ms), %.1f MB resident added (target 10 MB)\n",
                catalogue->size(), load_ms, memory_added);

    // Each name is looked up by every prefix: "HIP 71683" makes nine look-ups. The slowest single
    // one counts, because an average would hide one slow keystroke.
    double longest_key_ms = 0;
    for (const QString &name : {QStringLiteral("HD 172167"), QStringLiteral("Andromeda Galaxy"), QStringLiteral("alpha Lyrae"),
                                QStringLiteral("NGC 2346"), QStringLiteral("Туманность Ориона"), QStringLiteral("HIP 71683")})
        for (int typed = 1; typed <= name.size(); ++typed) {
            clock.restart();
            catalogue->find(name.left(typed), 20);
            longest_key_ms = std::max(longest_key_ms, clock.nsecsElapsed() / 1e6);
        }
    std::printf("longest look-up while typing       %6.2f ms (target 5 ms)\n", longest_key_ms);
    clock.restart();
    for (int i = 0; i < 1000; ++i)
        catalogue->find(QStringLiteral("alf Lyr"), 1);
    // Nanoseconds to milliseconds, then over the 1000 calls: 5 000 000 ns in all is 5 ms, or 0.005
    // ms a look-up.
    const double exact_ms = clock.nsecsElapsed() / 1e6 / 1000;
    std::printf("exact look-up                      %6.3f ms (target 1 ms)\n", exact_ms);
    return load_ms <= 50 && memory_added <= 10 && longest_key_ms <= 5 && exact_ms <= 1 ? 0 : 1;
}
