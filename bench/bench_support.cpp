/*
 * Gives the benchmarks a memory reading from Linux's /proc and catalogue files to load. The
 * catalogue's numbers come from a fixed seed, so the same line count gives the same file on each
 * run and figures can be compared. The lines go through the list's own format functions.
 */
#include "bench_support.h"

#include "list/lst_format.h"

#include <QFile>
#include <QTextStream>

// The second field of statm is the resident size in pages, taken here as 4096 bytes: 25600 pages
// give 100 MB. Returns 0 where the file cannot be opened.
double resident_mb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toDouble() * 4096 / (1024 * 1024);
}

QString write_catalogue(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        qFatal("cannot write %s", qPrintable(path));
    QTextStream out(&file);
    quint32 seed = 12345;
    // The multiplication wraps at 32 bits by design. The low bits of such a generator repeat after
    // short periods, so the lowest eight are dropped before the remainder is taken.
    auto next = [&seed](int modulus) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(modulus));
    };
    for (int i = 0; i < lines; ++i) {
        if (i % 50 == 0) {
            out << comment_line_text(QStringLiteral("Field %1, observed by the night team").arg(i / 50)) << '\n';
            continue;
        }
        const QString ra = QStringLiteral("%1:%2:%3.%4")
                               .arg(next(24), 2, 10, QLatin1Char('0'))
                               .arg(next(60), 2, 10, QLatin1Char('0'))
                               .arg(next(60), 2, 10, QLatin1Char('0'))
                               .arg(next(10));
        const QString dec = QStringLiteral("%1%2:%3:%4")
                                .arg(next(2) ? QLatin1Char('+') : QLatin1Char('-'))
                                .arg(next(90), 2, 10, QLatin1Char('0'))
                                .arg(next(60), 2, 10, QLatin1Char('0'))
                                .arg(next(60), 2, 10, QLatin1Char('0'));
        out << object_line_text(QStringLiteral("HD %1").arg(100000 + i), ra, dec, QStringLiteral("2000.0")) << '\n';
    }
    return path;
}
