// Makes the sky catalogue from the d3-celestial package's data folder:
//   zor_convert_catalogue <package>/data <output file>
// scripts/make_catalogue.sh fetches the package and runs it.

#include "astro/catalogue_conversion.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// An unreadable file is reported here and gives an empty array, the same value as a file that is
// empty. The caller gets no other sign of the failure.
QByteArray contents(const QString &folder, const char *name)
{
    QFile file(folder + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Cannot read %s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
        return QByteArray();
    }
    return file.readAll();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "Usage: zor_convert_catalogue <d3-celestial data folder> <output file>\n");
        return 2;
    }
    const QString folder = arguments.at(1);
    // The braces fill the fields by position, so this order must follow the struct's. All seven
    // files are tried even after a failure, so one run names every file that cannot be opened.
    const ZOR_catalogue_sources sources{contents(folder, "stars.8.json"),  contents(folder, "stars.14.json"),
                                        contents(folder, "starnames.json"), contents(folder, "dsos.20.json"),
                                        contents(folder, "dsonames.json"),  contents(folder, "messier.json"),
                                        contents(folder, "constellations.json")};
    QString error;
    // The catalogue is complete in memory before the output is opened, so a failed conversion
    // leaves an existing output file as it was.
    const QByteArray catalogue = converted_catalogue(sources, &error);
    if (catalogue.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QFile output(arguments.at(2));
    // QFile buffers its writes: a full disk may show only at the flush, after write() has reported
    // every byte.
    if (!output.open(QIODevice::WriteOnly) || output.write(catalogue) != catalogue.size() || !output.flush()) {
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(output.fileName()), qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
